// The windows any part of the program opens through the feed tab: colleagues' profile windows
// (one per team, user and organisation), the own-profile editor, the member dialog of a feed group
// and the dialog that creates one. Each is deleted on close and forgotten through its destroyed
// signal.

#include "feed/tab/MainFeedWidget.h"

#include "app/EditionConfig.h"
#include "app/TrackedWindow.h"
#include "feed/compose/AddNewFeedDlg.h"
#include "feed/groups/FeedGroupNameDlg.h"
#include "feed/groups/FeedGroupUserDlg.h"
#include "feed/list/FeedHost.h"
#include "login/AgreementDlg.h"
#include "profile/ProfileDlg.h"
#include "profile/ProfileEditWidget.h"
#include "widgets/MsgBox.h"

namespace {

void BringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

void MainFeedWidget::ConnectComposer(AddNewFeedDlg* composer)
{
    composer->SetTabHost(this, Host());
    // The opener may have made the same connections: each is made once.
    connect(this, &MainFeedWidget::sig_close, composer, &AddNewFeedDlg::forceClose, Qt::UniqueConnection);
    connect(composer, &AddNewFeedDlg::sig_PostFeed, this, &MainFeedWidget::OnLoadRecentFeeds, Qt::UniqueConnection);
    connect(composer, &AddNewFeedDlg::sig_PutFeed, this, &MainFeedWidget::ModifyFeedDetail, Qt::UniqueConnection);
}

FeedGroupUserDlg* MainFeedWidget::GetGroupUserDlg() const
{
    return groupUserDlg_;
}

FeedGroupNameDlg* MainFeedWidget::GetGroupNameDlg() const
{
    return groupNameDlg_;
}

void MainFeedWidget::OnCreateGroupBtn()
{
    ShowCreateFeedGroupDlg(0);
}

void MainFeedWidget::ShowCreateFeedGroupDlg(quint64 team)
{
    if (host_ && !host_->CanCreateFeedGroup()) {
        MsgBox::Information(this, tr("Notice"), tr("You do not have permission."), QMessageBox::Ok);
        return;
    }
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        AgreementDlg agreement(this);
        if (agreement.exec() != QDialog::Accepted)
            return;
    }
    if (groupNameDlg_) {
        BringToFront(groupNameDlg_);
        return;
    }
    auto* dialog = new FeedGroupNameDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &FeedGroupNameDlg::sig_ReloadFeedGroupList, this, &MainFeedWidget::OnReloadFeedGroupList);
    connect(dialog, &QObject::destroyed, this, &MainFeedWidget::OnFeedGroupNameDlgDestroyed);
    dialog->SetHost(host_.get());
    dialog->SetDefaultTeam(team);
    groupNameDlg_ = dialog;
    dialog->show();
}

void MainFeedWidget::ShowFeedGroupUsers(const FeedGroupHeader& group)
{
    if (FeedGroupUserDlg* open = ReleaseTrackedWindow(groupUserDlg_, this))
        open->close();
    auto* dialog = new FeedGroupUserDlg(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->SetHost(host_.get());
    dialog->SetFeedGroup(group);
    connect(dialog, &FeedGroupUserDlg::sig_ReloadGroupInfo, this, &MainFeedWidget::ReloadGroupInfo);
    connect(dialog, &QObject::destroyed, this, &MainFeedWidget::OnDestroyedGroupUserDlg);
    groupUserDlg_ = dialog;
    dialog->show();
}

void MainFeedWidget::ShowUserProfile(QWidget* parent, quint64 team, quint64 user, quint64 organization)
{
    ProfileDlg* window = profileWindows_.Show(parent, this, team, user, organization);
    if (window && !profileDlgs_.contains(window))
        AddProfileWindow(window);
}

void MainFeedWidget::ShowProfileEdit()
{
    if (profileEditor_) {
        BringToFront(profileEditor_);
        return;
    }
    auto* editor = new ProfileEditWidget(nullptr);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &QObject::destroyed, this, &MainFeedWidget::OnProfileEditDestroyed);
    profileEditor_ = editor;
    editor->show();
}

void MainFeedWidget::RefreshUserProfiles()
{
    profileWindows_.Refresh();
}

void MainFeedWidget::AddProfileWindow(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &QObject::destroyed, this, &MainFeedWidget::OnUserProfileDestroyed);
    profileDlgs_.append(window);
}

void MainFeedWidget::CloseProfileWindows()
{
    // Each close reports back through OnUserProfileDestroyed later: walk a copy.
    const QVector<QPointer<QWidget>> windows = profileDlgs_;
    profileDlgs_.clear();
    for (const QPointer<QWidget>& window : windows) {
        if (window)
            window->close();
    }
}

void MainFeedWidget::OnUserProfileDestroyed(QObject* obj)
{
    profileDlgs_.erase(std::remove_if(profileDlgs_.begin(), profileDlgs_.end(),
                                      [obj](const QPointer<QWidget>& window) { return !window || window == obj; }),
                       profileDlgs_.end());
}

// The two dialog slots below run from ~QWidget, when the window is no longer of its own class:
// they clear the guard without reading it (app/TrackedWindow.h). A replaced member dialog is
// released first, and a new group dialog is made only while none is open.
void MainFeedWidget::OnDestroyedGroupUserDlg(QObject*)
{
    groupUserDlg_.clear();
}

void MainFeedWidget::OnProfileEditDestroyed(QObject* obj)
{
    if (profileEditor_.data() == obj)
        profileEditor_ = nullptr;
}

void MainFeedWidget::OnFeedGroupNameDlgDestroyed(QObject*)
{
    groupNameDlg_.clear();
}
