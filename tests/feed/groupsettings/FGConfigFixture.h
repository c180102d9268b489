#pragma once

// What the feed-group settings tests share: the sample's groups as the group page hands them to
// the dialog, a host that records the top bar's services the pages call, the dialog made and shown
// with that host, and the request bodies the service received.

#include "tests/feed/tab/FeedTabFixture.h"

#include "feed/groupsettings/FGConfigDlg.h"

#include <QtCore/QJsonDocument>

namespace FGConfigFixture {

using namespace FeedTabFixture;

class ConfigHost : public RecordingHost
{
public:
    void ReloadFixedFeedGroups() override { calls << QStringLiteral("ReloadFixedFeedGroups"); }
    void RequestFeedGroupInfo(quint64 feedGroup) override
    {
        calls << QStringLiteral("RequestFeedGroupInfo:%1").arg(feedGroup);
    }
    void ReloadGroupInfo() override { calls << QStringLiteral("ReloadGroupInfo"); }
    void DropFeedGroup(quint64 feedGroup) override
    {
        calls << QStringLiteral("DropFeedGroup:%1").arg(feedGroup);
        if (onDrop)
            onDrop();
    }
    void SetFeedGroupName(quint64 feedGroup, const QString& name) override
    {
        calls << QStringLiteral("SetFeedGroupName:%1,%2").arg(feedGroup).arg(name);
    }
    void RefreshNotifications() override { calls << QStringLiteral("RefreshNotifications"); }
    void UpdateFeedGroupInfo(const feedgroups_info& info) override
    {
        calls << QStringLiteral("UpdateFeedGroupInfo:%1,watch%2,feed%3,reply%4")
                     .arg(info.feedgroup)
                     .arg(int(info.watchfeed))
                     .arg(int(info.alert.alertfeed))
                     .arg(int(info.alert.alertreply));
    }
    bool SelectImageFile(QWidget*, QString* path) override
    {
        calls << QStringLiteral("SelectImageFile");
        *path = chosenImage;
        return !chosenImage.isEmpty();
    }
    std::function<void()> onDrop;
    QString chosenImage;
};

// The record of group `feedGroup` as the group page fetched it, with the given role.
inline feedgroup_info Group(quint64 feedGroup = kAnnouncements, int membertype = 2)
{
    feedgroup_info info;
    info.team = kTeam;
    info.feedgroup = feedGroup;
    info.groupname = QStringLiteral("Announcements");
    info.usercount = 9;
    info.membertype = membertype;
    info.alert.feedgroup = feedGroup;
    info.alert.alerttype = 1;
    info.alert.alertfeed = true;
    info.alert.alertreply = false;
    return info;
}

// The bodies of the service's requests matching `path`, parsed.
inline QList<QJsonObject> Bodies(const LocalService& service, const QByteArray& method, const QString& path)
{
    QList<QJsonObject> bodies;
    for (const auto& request : service.RequestsMatching(LocalService::Role::Edge, method, path))
        bodies << QJsonDocument::fromJson(request.body).object();
    return bodies;
}

inline QStringList Targets(const LocalService& service, const QByteArray& method, const QString& path)
{
    QStringList targets;
    for (const auto& request : service.RequestsMatching(LocalService::Role::Edge, method, path))
        targets << QString::fromLatin1(request.target);
    return targets;
}

}  // namespace FGConfigFixture
