/*
 * Answers the org-side provider calls for the signed-in session. The own user, teams and rooms
 * come from the OwnProfileStore and RoomStore given at construction, or from TeamPool. Anything
 * that needs a window goes to the top bar that HeadWidget::FindInstance looks up afresh on each
 * call, so without one the call does nothing or returns false, nullptr or an empty list. Page and
 * analytics calls go to MainWindow::GetInstance without that check. Both store pointers must stay
 * valid for as long as the object is used.
 */
#include "main/SessionServices.h"

#include "api/TeamRecords.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/TeamPool.h"
#include "profile/OwnProfileStore.h"
#include "rooms/RoomNames.h"
#include "rooms/RoomStore.h"

// ---- the own user: the session's own-profile store

quint64 SessionServices::GetMyUserIndex() const
{
    return profiles_->GetMyUserIndex();
}

QVector<quint64> SessionServices::GetMyTeamIndexes() const
{
    return profiles_->GetTeamIndexes();
}

void SessionServices::RequestMyProfile()
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->RequestMyProfile();
}

// Unlike the other top-bar calls this one is not dropped when there is no top bar: it falls back
// to the base provider's own implementation.
void SessionServices::AnnounceProfiles(const QVector<user_info>& users)
{
    // The top bar's signal reaches its own profiles and OrgSession's listeners.
    if (HeadWidget* head = HeadWidget::FindInstance())
        emit head->sig_ProfileChanged(users);
    else
        OrgSessionProvider::AnnounceProfiles(users);
}

// ---- windows the top bar opens

void SessionServices::ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowUserProfile(parent, team, user, organization);
}

void SessionServices::ShowNewNote(quint64 team, const QVector<quint64>& users)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowNewNote(team, users);
}

void SessionServices::ShowPersonalFeed(quint64 team, quint64 user)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowPersonalFeed(team, user);
}

void SessionServices::ShowTeamFeed(quint64 team)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowTeamFeed(team);
}

void SessionServices::ShowFeedDetail(quint64 feed, quint64 reply, int flag)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowFeedDetail(feed, reply, flag);
}

void SessionServices::ShowSharedFiles(quint64 team, quint64 feedGroup, quint64 room, const QString& text)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowSharedFiles(team, feedGroup, room, text);
}

void SessionServices::ShowProfileEdit()
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->ShowProfileEdit();
}

bool SessionServices::SelectImageFile(QWidget* parent, QString* path)
{
    HeadWidget* head = HeadWidget::FindInstance();
    // False both when no top bar exists and when the chooser itself returns false; filling path is
    // left to the top bar.
    return head && head->SelectImageFile(parent, path);
}

bool SessionServices::SelectDownloadFolder(QWidget* parent, QString* folder)
{
    HeadWidget* head = HeadWidget::FindInstance();
    return head && head->SelectDownloadFolder(parent, folder);
}

QObject* SessionServices::FeedTab() const
{
    const HeadWidget* head = HeadWidget::FindInstance();
    return head ? head->GetFeedTab() : nullptr;
}

QVector<feedgroups_info> SessionServices::GetFeedGroups() const
{
    QVector<feedgroups_info> groups;
    if (const HeadWidget* head = HeadWidget::FindInstance()) {
        quint64 team = 0;
        quint64 feedGroup = 0;
        // The current team and feed group come back through these two outputs and are thrown away;
        // only the list is returned, and it is empty without a top bar.
        head->GetFeedGroupList(groups, &team, &feedGroup);
    }
    return groups;
}

void SessionServices::OpenDocumentFolder()
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->OpenDocumentFolder();
}

// ---- the main window's pages

void SessionServices::OpenWebMyPage(quint64 team)
{
    MainWindow::GetInstance()->OpenWebMyPage(team);
}

void SessionServices::SendScreenView(const QString& screen, quint64 team)
{
    // The team travels as the single extra parameter, under the key "cd1".
    MainWindow::GetInstance()->GAnalyticsSendScreen(screen, {{QStringLiteral("cd1"), QVariant(team)}});
}

// ---- rooms and teams, from the session's stores

QVector<room_info> SessionServices::GetTeamRooms(quint64 team) const
{
    QVector<room_info> rooms;
    // Keeps the rooms of the given team in the order ForEachListed visits them; a team with no
    // listed rooms gives an empty vector.
    rooms_->ForEachListed([&](const room_info& room) {
        if (room.team == team)
            rooms.append(room);
    });
    return rooms;
}

QString SessionServices::GetRoomDisplayName(const room_info& room) const
{
    return RoomNames::MakeRoomName(room.team, room.name, room.users);
}

quint64 SessionServices::GetTeamStorageCapacity(quint64 team) const
{
    // An unknown team reports a capacity of 0, the same as a team whose quota is 0.
    const team_info* found = TeamPool::GetTeam(team);
    return found ? found->storage_capacity : 0;
}

void SessionServices::OpenChatRoomAt(quint64 room, quint64 msg)
{
    // The request carries a PendingMessage with empty text and an empty second argument, so only
    // the message index msg travels with the room.
    rooms_->RequestOpen(room, PendingMessage(QString(), {}, msg));
}
