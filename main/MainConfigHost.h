#pragma once

#include "config/ConfigHost.h"

// The main window's side of ConfigHost: the preference pages reach the feed tab, the tray, the
// conversations list, the colleague tree and the presence check through it. The main window owns
// it and installs it while it lives.
class MainConfigHost : public ConfigHost
{
    Q_OBJECT

public:
    MainConfigHost();
    ~MainConfigHost() override;

    void SetGroupListSide(bool left) override;
    void RetranslateTray() override;
    void RefreshRoomList() override;
    void RepaintColleagueTree() override;
    void ReloadColleagueTree() override;
    bool SaveFavorites() override;
    void RefreshUserAlert() override;
    bool CanUseDocumentStore() override;
    QVector<feedgroups_info> FeedGroupList() override;
    bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) override;
    void UpdateFeedGroupInfo(const feedgroups_info& info) override;
    void ReloadNewsFeed() override;
    void ApplyIdleThreshold() override;
};
