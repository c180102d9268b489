#pragma once

// What the preference pages need of the main window and the tray, which live in a folder above
// this one. The main window installs its host with ConfigHost::Set while it lives; without one the
// pages only store their settings.

#include <QtCore/QObject>
#include <QtCore/QVector>

struct feedgroups_info;

class ConfigHost : public QObject
{
    Q_OBJECT

public:
    ~ConfigHost() override;

    // Moves the feed tab's group list (when the feed tab exists).
    virtual void SetGroupListSide(bool left) = 0;
    // Sets the tray menu's texts again after a language switch.
    virtual void RetranslateTray() = 0;
    // The conversations list rebuilds its rows (left rooms shown or hidden).
    virtual void RefreshRoomList() = 0;
    // The colleague tree repaints (job title, position, status message shown or hidden).
    virtual void RepaintColleagueTree() = 0;
    // The colleague tree is built again (favourites shown or left out).
    virtual void ReloadColleagueTree() = 0;
    // Sends the favourites being edited to the server without waiting; true when a save went out,
    // in which case sig_favoritesSaved follows with its answer.
    virtual bool SaveFavorites() = 0;
    // The main window reads the account's alert settings again (the note alert changed).
    virtual void RefreshUserAlert() = 0;
    // The signed-in user may use the customer's document store (edition type 3).
    virtual bool CanUseDocumentStore() = 0;
    // The feed tab's group records in display order, a header record (feed group 0) before each
    // team's groups; empty while there is no feed tab.
    virtual QVector<feedgroups_info> FeedGroupList() = 0;
    // The feed tab's record of the group; false when it is not listed.
    virtual bool GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info) = 0;
    virtual void UpdateFeedGroupInfo(const feedgroups_info& info) = 0;
    // The news feed loads again from its first page.
    virtual void ReloadNewsFeed() = 0;
    // The presence check takes the stored idle time again.
    virtual void ApplyIdleThreshold() = 0;

    // Not owned; null removes the host.
    static void Set(ConfigHost* host);
    static ConfigHost* Get();

signals:
    void sig_favoritesSaved();
};
