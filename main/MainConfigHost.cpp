/*
 * Serves ConfigHost calls by passing settings changes on to the main window, the head widget, the
 * tray, and the room and colleague views, each looked up at call time. The object registers itself
 * as the global ConfigHost when built. On destruction it clears that slot only if the slot still
 * holds it, so a newer host stays installed. Windows found through MainWindow::FindInstance are
 * skipped when absent, while calls through HeadWidget::GetInstance need that instance to exist.
 */
#include "main/MainConfigHost.h"

#include "api/FeedGroupRecords.h"
#include "chat/RoomListDlg.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "org/DepartmentDlg.h"
#include "profile/UserExtra.h"

namespace {

// Reaches the colleague dialog through main window and change view; if any link is missing it
// returns null.
DepartmentDlg* ColleagueView()
{
    MainWindow* window = MainWindow::FindInstance();
    ChangeViewWidget* view = window ? window->GetChangeViewWidget() : nullptr;
    return view ? view->GetDepartmentDlg() : nullptr;
}

}  // namespace

MainConfigHost::MainConfigHost()
{
    ConfigHost::Set(this);
}

MainConfigHost::~MainConfigHost()
{
    if (ConfigHost::Get() == this)
        ConfigHost::Set(nullptr);
}

void MainConfigHost::SetGroupListSide(bool left)
{
    if (HeadWidget* head = HeadWidget::GetInstance())
        head->SetGroupListSide(left);
}

void MainConfigHost::RetranslateTray()
{
    if (TrayManager* tray = TrayManager::GetInstance())
        tray->Retranslate();
}

void MainConfigHost::RefreshRoomList()
{
    MainWindow* window = MainWindow::FindInstance();
    if (RoomListDlg* rooms = window ? window->GetRoomListDlg() : nullptr)
        rooms->RefreshView();
}

void MainConfigHost::RepaintColleagueTree()
{
    if (DepartmentDlg* colleagues = ColleagueView())
        colleagues->RepaintTree();
}

void MainConfigHost::ReloadColleagueTree()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->ReloadColleagueTree();
}

bool MainConfigHost::SaveFavorites()
{
    DepartmentDlg* colleagues = ColleagueView();
    if (!colleagues)
        return false;
    colleagues->SaveFavorites(false);
    // The call returns true only when a save is still pending. Only then is the bookmark signal
    // relayed as sig_favoritesSaved, and UniqueConnection keeps repeated calls from relaying it
    // twice.
    if (!colleagues->IsSavePending())
        return false;
    connect(colleagues, &DepartmentDlg::sig_put_user_bookmark, this, &ConfigHost::sig_favoritesSaved,
            Qt::UniqueConnection);
    return true;
}

void MainConfigHost::RefreshUserAlert()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->OnEventUserPush(nullptr);
}

bool MainConfigHost::CanUseDocumentStore()
{
    const user_extra* extra = HeadWidget::GetInstance()->GetMyUserExtra();
    // A missing extra profile counts as no access.
    return extra && extra->can_use_vorn;
}

QVector<feedgroups_info> MainConfigHost::FeedGroupList()
{
    QVector<feedgroups_info> groups;
    quint64 team = 0;
    quint64 feedGroup = 0;
    // Only the group list is returned; the team and feed group outputs are dropped.
    HeadWidget::GetInstance()->GetFeedGroupList(groups, &team, &feedGroup);
    return groups;
}

bool MainConfigHost::GetFeedGroupInfo(quint64 feedGroup, feedgroups_info* info)
{
    return HeadWidget::GetInstance()->GetFeedGroupInfo(feedGroup, info);
}

void MainConfigHost::UpdateFeedGroupInfo(const feedgroups_info& info)
{
    HeadWidget::GetInstance()->UpdateFeedGroupInfo(info);
}

void MainConfigHost::ReloadNewsFeed()
{
    HeadWidget::GetInstance()->ReloadFeeds();
}

void MainConfigHost::ApplyIdleThreshold()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->StartIdleTimer();
}
