#pragma once

// What the signed-in session lends the windows below the main folder (OrgSession's provider):
// the own user and teams, the rooms of a team and their names, a team's storage quota and the
// chat request for a room are answered here, from the session's stores; what only a window can
// do (the profile, note, feed and shared-files windows, the choosers, loading and announcing the
// own profiles) goes to the top bar while there is one, and is nothing (0, false, empty) without
// it. AppSession owns the one object and registers it. GUI thread only.

#include "org/OrgSessionProvider.h"

class OwnProfileStore;
class RoomStore;

class SessionServices : public OrgSessionProvider
{
public:
    SessionServices(RoomStore* rooms, OwnProfileStore* profiles) : rooms_(rooms), profiles_(profiles) {}

    quint64 GetMyUserIndex() const override;
    QVector<quint64> GetMyTeamIndexes() const override;

    void ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization) override;
    void ShowNewNote(quint64 team, const QVector<quint64>& users) override;
    void ShowPersonalFeed(quint64 team, quint64 user) override;
    void ShowTeamFeed(quint64 team) override;
    void ShowFeedDetail(quint64 feed, quint64 reply, int flag) override;
    void ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text) override;
    void ShowProfileEdit() override;
    void RequestMyProfile() override;
    void AnnounceProfiles(const QVector<user_info>& users) override;
    bool SelectImageFile(QWidget* parent, QString* path) override;

    bool SelectDownloadFolder(QWidget* parent, QString* folder) override;
    QObject* FeedTab() const override;
    QVector<room_info> GetTeamRooms(quint64 team) const override;
    QString GetRoomDisplayName(const room_info& room) const override;
    QVector<feedgroups_info> GetFeedGroups() const override;
    quint64 GetTeamStorageCapacity(quint64 team) const override;
    void OpenChatRoomAt(quint64 room, quint64 msg) override;
    void OpenWebMyPage(quint64 team) override;
    void OpenDocumentFolder() override;
    void SendScreenView(const QString& screen, quint64 team) override;

private:
    RoomStore* rooms_;
    OwnProfileStore* profiles_;
};
