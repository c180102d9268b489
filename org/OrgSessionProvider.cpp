/*
 * Default bodies for the optional calls of OrgSessionProvider: each does nothing or answers false,
 * null, empty or 0, so a provider overrides only what it offers. The pure calls (own user, own
 * teams, profile window, new note, the two feeds) are left to the subclass.
 */
#include "org/OrgSessionProvider.h"

#include "org/OrgSession.h"

OrgSessionProvider::~OrgSessionProvider() = default;

void OrgSessionProvider::ShowFeedDetail(quint64, quint64, int) {}

void OrgSessionProvider::ShowSharedFiles(quint64, quint64, quint64, const QString&) {}

void OrgSessionProvider::ShowProfileEdit() {}

void OrgSessionProvider::RequestMyProfile() {}

void OrgSessionProvider::AnnounceProfiles(const QVector<user_info>& users)
{
    // Reaches listeners through the process-wide OrgSession instance, so an override that does not
    // call this base must notify those views itself.
    emit OrgSession::GetInstance()->sig_ProfileChanged(users);
}

bool OrgSessionProvider::SelectImageFile(QWidget*, QString*)
{
    return false;
}

bool OrgSessionProvider::SelectDownloadFolder(QWidget*, QString*)
{
    return false;
}

QObject* OrgSessionProvider::FeedTab() const
{
    return nullptr;
}

QVector<room_info> OrgSessionProvider::GetTeamRooms(quint64) const
{
    return {};
}

QString OrgSessionProvider::GetRoomDisplayName(const room_info& room) const
{
    // Answers only the room's own name, even when it is empty.
    return room.name;
}

QVector<feedgroups_info> OrgSessionProvider::GetFeedGroups() const
{
    return {};
}

quint64 OrgSessionProvider::GetTeamStorageCapacity(quint64) const
{
    return 0;
}

void OrgSessionProvider::OpenChatRoomAt(quint64, quint64)
{
}

void OrgSessionProvider::OpenDocumentFolder() {}

void OrgSessionProvider::OpenWebMyPage(quint64)
{
}

void OrgSessionProvider::SendScreenView(const QString&, quint64)
{
}
