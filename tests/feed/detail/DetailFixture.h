#pragma once

// What the detail page tests share on top of FeedTabFixture: posts and attachments added to the
// local service's data for one test, and a detail view made on its own with a recording host.

#include "tests/feed/tab/FeedTabFixture.h"

#include "feed/detail/FeedDetailView.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <memory>

namespace DetailFixture {

using namespace FeedTabFixture;

// Announcements (701) of team 1, where Mina Park (101) is a member.
constexpr quint64 kGroup = 701;

// A file of the service's data; `type` "image", "video" or "normal"; owner -1 for a deleted one.
inline QJsonObject FileJson(const LocalService& service, const QString& id, const QString& type, qint64 owner = 104,
                            int width = 320, int height = 200)
{
    QJsonObject file{{QStringLiteral("id"), id},     {QStringLiteral("owner"), owner},
                     {QStringLiteral("type"), type}, {QStringLiteral("name"), id + QStringLiteral(".bin")},
                     {QStringLiteral("size"), 1000}, {QStringLiteral("feedgroup"), qint64(kGroup)}};
    if (type != QLatin1String("normal"))
        file.insert(QStringLiteral("thumbnail"),
                    QJsonObject{{QStringLiteral("host"), service.Host(LocalService::Role::File)},
                                {QStringLiteral("path"), QStringLiteral("/feed/%1.png").arg(id)},
                                {QStringLiteral("width"), width},
                                {QStringLiteral("height"), height}});
    return file;
}

// Adds a post of 701 by Ann Lee (104) with the given files (added to the data's "files").
inline void AddPost(LocalService& service, quint64 feed, int type, const QString& content,
                    const QVector<QJsonObject>& files = {}, const QJsonArray& reads = {},
                    const QJsonArray& likes = {})
{
    QJsonArray ids;
    for (QJsonObject file : files) {
        file.insert(QStringLiteral("feed"), qint64(feed));
        service.State().Append(QStringLiteral("files"), file);
        ids.append(file.value(QStringLiteral("id")));
    }
    service.State().Append(QStringLiteral("posts"),
                           QJsonObject{{QStringLiteral("feed"), qint64(feed)},
                                       {QStringLiteral("feedgroup"), qint64(kGroup)},
                                       {QStringLiteral("team"), 1},
                                       {QStringLiteral("user"), 104},
                                       {QStringLiteral("type"), type},
                                       {QStringLiteral("content"), content},
                                       {QStringLiteral("len"), content.size()},
                                       {QStringLiteral("created"), 1765602100},
                                       {QStringLiteral("push"), false},
                                       {QStringLiteral("tagfeeds"), QString()},
                                       {QStringLiteral("tagusers"), QString()},
                                       {QStringLiteral("likes"), likes},
                                       {QStringLiteral("reads"), reads},
                                       {QStringLiteral("watchers"), QJsonArray()},
                                       {QStringLiteral("files"), ids}});
}

// The edge GET targets of the service, in order, without the version prefix's number.
inline QStringList EdgeGets(const LocalService& service, const QString& pathRegex = QStringLiteral("/v[0-9]+/feed.*"))
{
    QStringList targets;
    for (const auto& request : service.RequestsMatching(LocalService::Role::Edge, "GET", pathRegex))
        targets << QString::fromLatin1(request.target);
    return targets;
}

inline int ThumbGets(const LocalService& service, const QString& id = QStringLiteral(".*"))
{
    return service.RequestsMatching(LocalService::Role::File, "GET", QStringLiteral("/r500x500/feed/%1\\.png").arg(id))
        .size();
}

// A view on its own (no feed tab) with the given host, 606 x 700, not shown yet.
inline std::unique_ptr<FeedDetailView> MakeDetailView(quint64 feed, FeedHost* host)
{
    auto view = std::make_unique<FeedDetailView>(feed);
    view->SetHost(host);
    view->resize(606, 700);
    return view;
}

inline bool WaitDetailLoaded(FeedDetailView* view)
{
    return LocalService::SpinUntil([&] { return view->IsLoaded() && !view->IsLoading(); }, 10000);
}

// The feed group's rights were asked for (the last request of a load).
inline bool WaitDetailGroup(const LocalService& service)
{
    return LocalService::SpinUntil(
        [&] { return !EdgeGets(service, QStringLiteral("/v[0-9]+/feedgroup/.*")).isEmpty(); }, 10000);
}

}  // namespace DetailFixture
