// The end of a session and the application lock: one log-out path with a reason, lock mode and
// its end, the automatic lock.

#include "app/BusyGuard.h"
#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "app/Presence.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatWidget.h"
#include "edition/CustomData.h"
#include "events/AlertStore.h"
#include "events/NotifyWidget.h"
#include "image/PixPool.h"
#include "login/LoginDlg.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/TrayManager.h"
#include "note/NoteWidget.h"
#include "org/TeamPool.h"
#include "transfer/P2P_SessionWidget.h"
#include "widgets/MagnetFrame.h"
#include "widgets/MsgBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

namespace {

bool g_lockScreenGuard = false;
std::function<void()> g_quitForTest;
// HoldLogOutStepForTest: held, and a step came due while held.
bool g_logOutStepHeld = false;
bool g_logOutStepOwed = false;

// Closes the open modal window, if there is one; true when there was.
bool CloseModalWidget()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    modal->close();
    return true;
}

}  // namespace

void MainWindow::StartLogOut(int reason)
{
    logoutReason_ = reason;
    WriteLog(2, "MainWindow::StartLogOut", "[reason:%d]", reason);
    BusyGuard busy(&busy_);
    busy_ = true;
    if (CloseModalWidget()) {
        QTimer::singleShot(100, this, &MainWindow::OnStartLogOut);
        return;
    }
    if (reason != logout_quit)
        LoginDlg::GetInstance()->ResetAfterLogout();
    if (signedIn_) {
        EndSession();
        if (CheckConnection(Holvikapi::GetAuthHost())) {
            SendPresence(0, true);
            RestartTimer(afterLogOutTimer_, 2000);
        } else {
            AfterLogOut(reason, QStringLiteral("MainWindow::StartLogOut"));
        }
        return;
    }
    if (reason == logout_quit) {
        EndSession();
        QuitApplication();
    }
}

void MainWindow::ScheduleLogOut(int reason)
{
    logoutReason_ = reason;
    QTimer::singleShot(100, this, &MainWindow::OnStartLogOut);
}

void MainWindow::OnStartLogOut()
{
    StartLogOut(logoutReason_);
}

void MainWindow::OnLogOutStepDue()
{
    if (g_logOutStepHeld) {
        g_logOutStepOwed = true;
        return;
    }
    OnAfterLogOut();
}

void MainWindow::HoldLogOutStepForTest(bool held)
{
    g_logOutStepHeld = held;
    MainWindow* window = FindInstance();
    if (held || !g_logOutStepOwed || !window)
        return;
    g_logOutStepOwed = false;
    window->OnAfterLogOut();
}

void MainWindow::OnAfterLogOut()
{
    if (logoutReason_ != 0)
        AfterLogOut(logoutReason_, QStringLiteral("MainWindow::OnAfterLogOut"));
}

void MainWindow::EndSession()
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    if (signedIn_) {
        GAnalyticsEndSession();
        userId_.clear();
        if (LoginDlg* dialog = LoginDlg::FindInstance())
            dialog->SetSsoLoggedIn(false);
        GAnalyticsSetUserId(QString());
    }
    signedIn_ = false;
    appLocked_ = false;
    // What a lock of this session hid stays with it.
    lockHidden_.clear();
    // A refresh under way is dropped with the session's requests.
    tokenRefreshPending_ = false;
    // So is a rebuild owed to this session's organisation: rebuilt at the next sign-in before its
    // teams are in, the tree would look built and the first load would not build it.
    treeStale_ = false;
    // The session's notice check neither reaches the service any more nor marks the next session.
    DropNoticeCheck();
    SetPresenceActive(false);
    if (CustomData* customData = EditionConfig::GetInstance()->GetCustomData())
        customData->Stop();
    HeadWidget::GetInstance()->EndSession();
    MagnetFrame::DetachAll();
    CloseSessionWindows();
    update();
    hide();
    PixPool::ClearAll();
    // A session that ended before its colleague tree was built leaves no preloaded picture behind.
    CommonUtil::DropPreloadedPictures();
    TeamPool::Clear();
    StopTimer(idleTimer_);
    StopTimer(presenceTimer_);
    StopTimer(teamRefreshTimer_);
    // Room, feed-group and note alerts: the next account inherits nothing.
    AlertStore::GetInstance()->Reset();
    HeadWidget::GetInstance()->SetLogoutEnabled(false);
    TrayManager::GetInstance()->UpdateIcon();
}

void MainWindow::CloseSessionWindows()
{
    HeadWidget::GetInstance()->CloseSessionViews();
    if (changeViewWidget_)
        changeViewWidget_->ForceClose();
    changeViewWidget_ = nullptr;
    changeViewOwed_ = false;
    if (notifyWidget_)
        notifyWidget_->ForceClose();
    notifyWidget_ = nullptr;
    QuickChatWidget::ReleaseInstance();
    P2P_SessionWidget::ReleaseInstance();
}

void MainWindow::AfterLogOut(int reason, const QString& tag)
{
    WriteLog(2, "MainWindow::AfterLogOut", "from %ls [reason:%d]", qUtf16Printable(tag), reason);
    // The log-out ends here, whichever way it came: its step two seconds on would end a later one.
    StopTimer(afterLogOutTimer_);
    g_logOutStepOwed = false;
    logoutReason_ = 0;
    if (reason == logout_quit) {
        QuitApplication();
        return;
    }
    Holvikapi::SetAccessToken(QString());
    Holvikapi::SetTokenType(QString());
    Holvikapi::SetRefreshToken(QString());
    Holvikapi::SetExpiresIn(0);
    api_.Clear();
    ShowLoginDlg();
    ShowLogoutMessage(reason);
}

void MainWindow::ShowLogoutMessage(int reason)
{
    QString text;
    switch (reason) {
    case logout_network:
        text = tr("You are disconnected.\nCheck internet connection.");
        break;
    case logout_password:
    case logout_token:
        text = tr("Session is expired. Retry login.");
        break;
    case logout_multilogin:
        text = tr("You have been signed out of another PC and forcibly logged out.");
        break;
    case logout_drop:
        text = tr("Session is dropped. logout.");
        break;
    default:
        return;
    }
    LoginDlg* dialog = LoginDlg::FindInstance();
    QWidget* parent = dialog && dialog->isVisible() ? dialog : nullptr;
    MsgBox::Information(parent, EditionConfig::GetProductName(), text, QMessageBox::Ok, QMessageBox::NoButton);
}

void MainWindow::QuitApplication()
{
    if (LoginDlg* dialog = LoginDlg::FindInstance())
        dialog->close();
    if (g_quitForTest)
        g_quitForTest();
    else
        QCoreApplication::quit();
}

void MainWindow::SetQuitForTest(std::function<void()> quit)
{
    g_quitForTest = std::move(quit);
}

void MainWindow::StartAppLock()
{
    WriteLog(2, "MainWindow::StartAppLock", "%s", "");
    BusyGuard busy(&busy_);
    busy_ = true;
    if (!signedIn_)
        return;
    appLocked_ = true;
    if (CloseModalWidget()) {
        QTimer::singleShot(100, this, &MainWindow::OnStartAppLock);
        return;
    }
    LoginDlg* dialog = LoginDlg::GetInstance();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window == this || window == dialog || !window->isVisible() || window->isModal()
            || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip
            || window->inherits("QSystemTrayIconSys"))
            continue;
        // Chat and note windows come back minimised, the others as they were.
        const bool minimised = qobject_cast<ChattingDlg*>(window) || qobject_cast<NoteWidget*>(window);
        lockHidden_.append({window, minimised});
        window->hide();
    }
    hide();
    ShowLockScreen();
    TrayManager::GetInstance()->UpdateIcon();
    HeadWidget::GetInstance()->UpdateSessionActions();
}

void MainWindow::RestoreLockHiddenWindows()
{
    const auto hidden = lockHidden_;
    lockHidden_.clear();
    for (const auto& entry : hidden) {
        if (!entry.first)
            continue;
        if (entry.second)
            entry.first->showMinimized();
        else
            entry.first->show();
    }
}

void MainWindow::OnStartAppLock()
{
    StartAppLock();
}

void MainWindow::ShowLockScreen()
{
    if (g_lockScreenGuard)
        return;
    BusyGuard guard(&g_lockScreenGuard);
    g_lockScreenGuard = true;
    LoginDlg* dialog = LoginDlg::GetInstance();
    ConnectLoginDlg();
    dialog->SetLockMode(true);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

void MainWindow::EndAppLock()
{
    appLocked_ = false;
    LoginDlg::GetInstance()->hide();
    emit sig_unLock();
    if (!busy_) {
        if (!signedIn_)
            ShowLoginDlg();
        else if (appLocked_)
            ShowLockScreen();
        else if (TeamPool::GetTeamCount() != 0)
            BringSessionWindowsToFront();
    }
    if (firstShow_) {
        UpdateAttachedFrames();
        HeadWidget::GetInstance()->ReloadFeeds();
    }
    SetPresenceActive(false);
    CheckIdle(true);
    TrayManager::GetInstance()->UpdateIcon();
    HeadWidget::GetInstance()->UpdateSessionActions();
    if (!appLocked_ && TeamPool::GetTeamCount() == 0)
        CheckNoTeam(false);
    ProcessCommand();
}
