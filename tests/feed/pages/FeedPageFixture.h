#pragma once

// What the feed page tests share on top of FeedFixture: the local service with the sample data
// (signed in as Mina Park, 101), the organisation of the sample's two teams, the page's requests
// as the service recorded them, scripted pages of posts, and a desktop shell that records the
// pages it is asked to open.

#include "tests/feed/list/FeedFixture.h"
#include "support/ServiceFixture.h"
#include "tests/support/RequestsBack.h"

#include "feed/pages/CustomFeedWidget.h"
#include "platform/DesktopShell.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace FeedPageFixture {

using namespace FeedFixture;

// The sample's news feed for Mina Park: group 701's 25 posts, 827 down to 804, then 801.
constexpr quint64 kNewest = 827;

inline void StoreTeams(int count, const QString& secondName = QStringLiteral("Partners"))
{
    StoreOrganisation();
    if (count > 1) {
        team_info team;
        team.index = 2;
        team.name = secondName;
        team.state = 1;
        TeamPool::InsertTeam(team);
    }
}

// The get_feeds requests the service received, raw targets in order.
inline QStringList FeedRequests(const LocalService& service)
{
    QStringList targets;
    for (const auto& request : service.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feeds/.*")))
        targets << QString::fromLatin1(request.target);
    return targets;
}

inline QString FeedsPath(int direction, quint64 anchor, const QString& query = QString())
{
    return QStringLiteral("/feeds/10/%1/%2?%3filecount=20&filetype=media").arg(direction).arg(anchor).arg(query);
}

// A post of the service's answer.
inline QJsonObject PostJson(quint64 feed, quint64 team = kTeam, quint64 user = kAnn)
{
    return QJsonObject{{QStringLiteral("feed"), qint64(feed)},       {QStringLiteral("type"), 1},
                       {QStringLiteral("user"), qint64(user)},       {QStringLiteral("team"), qint64(team)},
                       {QStringLiteral("feedgroup"), 70},            {QStringLiteral("groupname"), QStringLiteral("Design")},
                       {QStringLiteral("content"), QStringLiteral("post %1").arg(feed)},
                       {QStringLiteral("len"), QStringLiteral("post %1").arg(feed).size()},
                       {QStringLiteral("created"), qint64(kCreated + feed)}};
}

inline Answer Page(const QVector<quint64>& feeds, quint64 team = kTeam)
{
    QJsonArray posts;
    for (const quint64 feed : feeds)
        posts.append(PostJson(feed, team));
    return Answer(Response::Json(QJsonObject{{QStringLiteral("feeds"), posts}}));
}

// The post numbers of the rows, and "k" with the kind for the other rows: "k6 9 8 k2".
inline QString Rows(const FeedListModel* model)
{
    QStringList rows;
    for (int i = 0; i < model->rowCount(); ++i) {
        const FeedRow* row = model->RowAt(i);
        rows << (row->feed ? QString::number(row->feed) : QStringLiteral("k%1").arg(row->kind));
    }
    return rows.join(QLatin1Char(' '));
}

inline bool WaitForRows(const FeedListModel* model, int count, int timeoutMs = 10000)
{
    return LocalService::SpinUntil([&] { return model->rowCount() == count; }, timeoutMs);
}

class RecordingShell : public DesktopShell
{
public:
    bool OpenUrl(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    void ShowItem(const QString&) override {}
    QStringList opened;
};

}  // namespace FeedPageFixture
