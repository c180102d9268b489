// The main window's reactions to the user events of the event channel (a user admitted to a team,
// leaving it or blocked, changed notification settings), the user left without a team, and the
// post composer that the top bar and the feed pages open.

#include "api/EventRecords.h"
#include "api/TeamRecords.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>

namespace {

// Shortest gap between two composer openings: with one opened at 10000 ms, a call at 11500 ms
// (1500 < 2000) does nothing and a call at 12000 ms opens another.
constexpr qint64 kComposerPauseMs = 2000;

}  // namespace

void MainWindow::OnEventUser(const get_events_Ret::Event* e)
{
    if (!e || !signedIn_)
        return;
    const auto type = e->type;
    // The cast below to Event_User relies on the event type lying in this range; any other type,
    // or no signed-in user, is ignored.
    if (type < get_events_Ret::et_user_password || type > get_events_Ret::et_user_changepush)
        return;
    const auto* event = static_cast<const get_events_Ret::Event_User*>(e);
    const bool mine = event->users.contains(HeadWidget::GetInstance()->GetMyUserIndex());
    WriteLog(2, "MainWindow::OnEventUser", "[type:%d, team:%llu, users:%d, mine:%d]", int(type), event->team,
             int(event->users.size()), int(mine));
    // The event names the signed-in user: their own approval loads the team list again unless the
    // no-team page was opened, leaving or being blocked drops that team, and the notifications are
    // refreshed either way.
    if (mine) {
        if (type == get_events_Ret::et_user_approval && !noTeamPageOpened_)
            RequestTeams(false, false);
        else if (type == get_events_Ret::et_user_exit || type == get_events_Ret::et_user_block)
            RemoveTeam(event->team);
        RefreshNotifications();
        return;
    }
    // Another user's approval sets the team's state to 2 and refreshes the whole organisation; a
    // team that TeamPool does not know changes nothing.
    if (type == get_events_Ret::et_user_approval) {
        if (team_info* team = TeamPool::GetTeam(event->team)) {
            team->state = 2;
            UpdateTeamAll();
        }
        return;
    }
    if (type != get_events_Ret::et_user_exit && type != get_events_Ret::et_user_block)
        return;
    // For another user's exit or block, each listed member found in the team gets this status
    // text, and the conversations list reloads only when one of its rooms has those users.
    const QString status = type == get_events_Ret::et_user_exit ? QStringLiteral("exit") : QStringLiteral("block");
    for (const quint64 index : event->users) {
        if (user_info* user = TeamPool::GetUser(event->team, index, 0))
            user->status = status;
    }
    RoomListDlg* rooms = GetRoomListDlg();
    if (rooms && rooms->HasRoomWithUsers(event->users))
        rooms->ReloadRooms();
}

void MainWindow::OnEventUserPush(const get_events_Ret::Event*)
{
    if (signedIn_)
        RequestUserAlert();
}

// Runs only while unlocked and with no team at all; otherwise it returns before hiding anything.
void MainWindow::CheckNoTeam(bool ask)
{
    if (appLocked_ || TeamPool::GetTeamCount() != 0)
        return;
    WriteLog(2, "MainWindow::CheckNoTeam", "[ask:%d]", int(ask));
    HeadWidget* head = HeadWidget::GetInstance();
    head->MarkNewsFeedStale();
    hide();
    // A colleagues window still owed has never been shown: nothing to hide, and none to make.
    if (changeViewWidget_)
        changeViewWidget_->hide();
    if (EditionConfig::GetInstance()->editionType_ != 0) {
        // Set before the delayed call because OnStartLogOut reads the reason from logoutReason_
        // when the 100 ms have passed.
        logoutReason_ = logout_drop;
        // Only while this session lasts: one that ended meanwhile has been logged out already.
        QTimer::singleShot(100, this, [this] {
            if (signedIn_)
                OnStartLogOut();
        });
        return;
    }
    if (ask) {
        const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
            nullptr, tr("notice"),
            tr("If you do not create the team,\nthen you can not use %1.\nDo you want terminate this application?")
                .arg(EditionConfig::GetProductName()),
            tr("cancel"), tr("Terminate"));
        // Only this answer ends the application; any other answer opens the team page like a call
        // without the question.
        if (answer == QMessageBox::No) {
            StartLogOut(logout_quit);
            return;
        }
    }
    noTeamPageOpened_ = true;
    head->OnTeamAction();
}

void MainWindow::ShowAddNewFeedDlg()
{
    const qint64 now = NowMs();
    if (lastComposerMs_ != 0 && now - lastComposerMs_ < kComposerPauseMs)
        return;
    lastComposerMs_ = now;
    HeadWidget* head = HeadWidget::GetInstance();
    QVector<feedgroups_info> groups;
    quint64 team = 0;
    quint64 selected = 0;
    head->GetFeedGroupList(groups, &team, &selected);
    feedgroups_info group;
    // A selected group (non-zero) that is found and not writable stops here; with no group
    // selected the composer opens without the check, though the pause is already counted.
    if (selected != 0 && head->GetFeedGroupInfo(selected, &group) && !group.writable) {
        MsgBox::Information(this, tr("Notice"), tr("Select group is no have to a permission."), QMessageBox::Ok);
        return;
    }
    // No parent: the window frees itself on close through WA_DeleteOnClose.
    auto* composer = new AddNewFeedDlg(nullptr);
    composer->setAttribute(Qt::WA_DeleteOnClose);
    if (MainFeedWidget* tab = head->GetFeedTab())
        tab->ConnectComposer(composer);
    composer->SetModifyMode(false);
    composer->SetFeedGroups(groups, selected);
    composer->show();
}
