/*
 * The program's single main window, built by GetInstance or, without a tray icon at first, by
 * PrepareInstance, which also wires up the login dialog. The constructor creates the host objects
 * that let the other modules reach it. StartSession turns a sign-in into a running session: it
 * clears the clip folder, starts the top bar, and spreads the colleagues window, the notification
 * panel and the emoji set over later event-loop turns. It also starts the idle, presence and team
 * timers that timerEvent dispatches. The signedIn_, appLocked_ and busy_ flags gate every show
 * path.
 */
#include "main/MainWindow.h"

#include "api/UserRecords.h"
#include "app/BusyGuard.h"
#include "app/CommandSource.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FileIconTable.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "app/Presence.h"
#include "app/ApiCallLater.h"
#include "app/UserConfig.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "edition/CustomData.h"
#include "events/AlertStore.h"
#include "events/NotifyWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "image/PixPool.h"
#include "login/LoginDlg.h"
#include "main/AppSession.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainOrgHost.h"
#include "main/MainImageHost.h"
#include "main/MainTransferHost.h"
#include "main/MainBackupHost.h"
#include "main/MainConfigHost.h"
#include "main/MainNoteHost.h"
#include "main/MainSearchHost.h"
#include "main/MainPushHost.h"
#include "main/TrayManager.h"
#include "org/DepartmentDlg.h"
#include "org/TeamPool.h"
#include "platform/KeyHookLibrary.h"
#include "transfer/P2P_SessionWidget.h"
#include "widgets/KitStyle.h"
#include "widgets/MagnetFrame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QShowEvent>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>

namespace {

// The one main window, set when it is built and cleared by its destructor; FindInstance returns it
// without building.
MainWindow* g_mainWindow = nullptr;
// Set while ShowLoginDlg runs, so that a call reached from inside it returns at once.
bool g_loginDlgGuard = false;

// The longest wait for the main window's first paint before the colleagues window comes up anyway.
const int kColleaguesAfterMainMs = 250;

// The emoji set (hundreds of pictures decoded on worker threads, some 10 MB held and twice that
// while they are converted) is no part of the login window: it is decoded while the sign-in's
// answer is awaited, or when a session starts without a sign-in through the dialog.

// The latest the tray icon of a prepared main window waits for the login window's first paint.
const int kTrayIconAfterLoginWindowMs = 500;

void LoadEmojiSetOnce()
{
    // The static flag makes every call after the first return at once, so both the sign-in request
    // and the session start can ask for the set.
    static bool started = false;
    if (started)
        return;
    started = true;
    PixPool::GetInstance()->LoadEmoji();
}

// Readied beside the GUI thread while a sign-in's answer is awaited, each once per process: the
// feed tab, made with the answer, finds its pictures decoded, and the first picture read without
// a format the image-format plugins loaded.
void ReadySessionAhead()
{
    CommonUtil::PreloadResourcePictures(MainFeedWidget::SessionPictures());
    CommonUtil::LoadImageFormatsBeside();
    LoadEmojiSetOnce();
}

}  // namespace

// One lock flag for the whole process, read through the static IsAppLocked by hosts that hold no
// window pointer.
bool MainWindow::appLocked_ = false;

MainWindow* MainWindow::GetInstance()
{
    // The window is built on first use; later calls return the same one, including one built by
    // PrepareInstance.
    if (!g_mainWindow)
        g_mainWindow = new MainWindow;
    return g_mainWindow;
}

MainWindow* MainWindow::FindInstance()
{
    return g_mainWindow;
}

MainWindow* MainWindow::PrepareInstance()
{
    if (!g_mainWindow)
        g_mainWindow = new MainWindow(false);
    // The dialog is made here if needed, because ConnectLoginDlg only looks it up and returns
    // without one.
    LoginDlg::GetInstance();
    g_mainWindow->ConnectLoginDlg();
    return g_mainWindow;
}

MainWindow::MainWindow(bool withTrayIcon)
    : QMainWindow(nullptr)
{
    setObjectName(QStringLiteral("MainWindow"));
    // The top bar is the central widget, and the destructor finds it there again to end its event
    // thread.
    setCentralWidget(HeadWidget::GetInstance());
    // The library and the event thread post their notices (forced log-outs) here.
    Holvikapi::SetMainWindow(this);
    setStyleSheet(QStringLiteral("QMainWindow{border: 1px solid %1;}").arg(KitStyle::Sheet(KitStyle::White())));
    CommonUtil::SetMenuStyle(this);
    FileIconTable::Load();
    GAnalyticsInitialize();
    magnetFrame_ = new MagnetFrame(this);
    setMinimumSize(DpiUtil::Scale(610), DpiUtil::Scale(400));
    resize(DpiUtil::Scale(900), DpiUtil::Scale(600));
    setWindowTitle(EditionConfig::GetProductName());
    TrayManager::GetInstance()->Init(this, withTrayIcon);
    // The hosts given this window keep its pointer, so the destructor resets most of them before
    // the rest of the window is torn down.
    orgHost_.reset(new MainOrgHost(this));
    pushHost_.reset(new MainPushHost(this));
    noteHost_.reset(new MainNoteHost);
    backupHost_.reset(new MainBackupHost);
    searchHost_.reset(new MainSearchHost(this));
    configHost_.reset(new MainConfigHost);
    imageHost_.reset(new MainImageHost);
    transferHost_.reset(new MainTransferHost(this));
    CreateShortcuts();
    ConnectSystemEvents();
    InitKeyHook();
    // A direct connection runs the handler inside the system's session-end request, before that
    // request returns.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::OnSystemSessionOut, Qt::DirectConnection);
    // One connection for every lock: each unlock brings back what its lock hid.
    connect(this, &MainWindow::sig_unLock, this, &MainWindow::RestoreLockHiddenWindows);
    // Windows that store presence codes tell the store, which tells us.
    connect(TeamPool::GetInstance(), &TeamPool::sig_UserStatesChanged, this, &MainWindow::RefreshUserStatusViews);
}

MainWindow::~MainWindow()
{
    // The event thread reads this window's address: it ends first.
    if (auto* head = qobject_cast<HeadWidget*>(centralWidget()))
        head->FinalEventThread();
    // Withdrawing the hosts first stops other modules from reaching this window while the rest of
    // it is released.
    pushHost_.reset();
    noteHost_.reset();
    searchHost_.reset();
    imageHost_.reset();
    transferHost_.reset();
    orgHost_.reset();
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    // No report of the hook reaches this window once it goes.
    KeyHookLibrary::GetInstance()->Finalize();
    Holvikapi::SetMainWindow(nullptr);
    // The colleagues window and the panel were made without a parent, so they are deleted here.
    delete changeViewWidget_;
    delete notifyWidget_;
    if (LoginDlg* dialog = LoginDlg::FindInstance())
        dialog->SetHost(nullptr);
    PixPool::ReleaseInstance();
    TeamPool::ReleaseInstance();
    // Cleared only while it still names this window, so FindInstance returns null afterwards.
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

bool MainWindow::IsAppLocked()
{
    return appLocked_;
}

void MainWindow::ConnectLoginDlg()
{
    LoginDlg* dialog = LoginDlg::FindInstance();
    // The dynamic property marks a dialog that is already wired, so repeated calls from
    // PrepareInstance and every ShowLoginDlg add no duplicate connections.
    if (!dialog || dialog->property("holvikConnected").toBool())
        return;
    dialog->setProperty("holvikConnected", true);
    dialog->SetHost(this);
    HeadWidget* head = HeadWidget::GetInstance();
    connect(dialog, &LoginDlg::sig_StartSession, this, &MainWindow::StartSession);
    connect(dialog, &LoginDlg::sig_SignInRequested, this, &ReadySessionAhead);
    connect(dialog, &LoginDlg::sig_EndAppLock, this, &MainWindow::EndAppLock);
    connect(dialog, &LoginDlg::sig_ScheduleLogOut, this, &MainWindow::ScheduleLogOut);
    connect(dialog, &LoginDlg::sig_ClearCommand, this, [this] {
        if (commandSource_)
            commandSource_->ClearCommand();
    });
    connect(dialog, &LoginDlg::sig_NoticeAction, head, &HeadWidget::OnNoticeAction);
    connect(dialog, &LoginDlg::sig_SupportAction, head, &HeadWidget::OnSupportAction);
    connect(dialog, &LoginDlg::sig_HomePageAction, head, &HeadWidget::OnHomePageAction);
    connect(dialog, &LoginDlg::sig_VersionAction, head, &HeadWidget::OnVersionAction);
    connect(dialog, &LoginDlg::sig_LogOutAction, head, &HeadWidget::OnLogOutAction);
    connect(dialog, &LoginDlg::sig_QuitAction, head, &HeadWidget::OnQuitAction);
}

int MainWindow::ShowLoginDlg()
{
    // Returns when a call is already running, for example one reached again from inside show().
    if (g_loginDlgGuard)
        return 0;
    BusyGuard guard(&g_loginDlgGuard);
    g_loginDlgGuard = true;
    if (signedIn_)
        return 0;
    // Resetting these makes the next showing of the main window restore the saved layout again.
    firstShow_ = true;
    layoutPrepared_ = false;
    LoginDlg* dialog = LoginDlg::GetInstance();
    ConnectLoginDlg();
    dialog->SetLockMode(false);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    WriteLog(2, "MainWindow::ShowLoginDlg", "shown");
    // Without a tray icon, one is made once the login window has painted, or after
    // kTrayIconAfterLoginWindowMs at the latest, so making it does not hold up that first paint.
    if (!TrayManager::GetInstance()->GetTrayIcon()) {
        CommonUtil::RunAfterFirstPaint(dialog, this, [this] {
            // Checked again, because an icon may have been made during the wait.
            if (!TrayManager::GetInstance()->GetTrayIcon())
                TrayManager::GetInstance()->CreateTrayIcon(this);
            WriteLog(2, "MainWindow::ShowLoginDlg/afterPaint", "tray icon");
        }, kTrayIconAfterLoginWindowMs);
    }
    // The tray helper is started only while the global config records no earlier run.
    if (!GlobalConfig::GetInstance()->PrevExecute()) {
        StartTrayHelper();
        GlobalConfig::GetInstance()->SetPrevExecute(true);
    }
    return 0;
}

void MainWindow::StartTrayHelper()
{
    const QString program = EditionConfig::GetInstance()->GetTrayHelperFolder() + QStringLiteral("/Quillon");
    // A missing or non-executable helper is logged and skipped, and the sign-in goes on without
    // it.
    if (!QFileInfo(program).isExecutable()) {
        WriteLog(1, "MainWindow::StartTrayHelper", "[ERROR] tray helper not found (%ls)", qUtf16Printable(program));
        return;
    }
    auto* helper = new QProcess(this);
    // The helper's only argument is this program's file name; the QProcess is a child of the
    // window.
    helper->start(program, {QFileInfo(QCoreApplication::applicationFilePath()).fileName()}, QIODevice::ReadWrite);
}

void MainWindow::StartSession(const QString& id, bool startLocked)
{
    WriteLog(2, "id", "[%ls]", qUtf16Printable(id));
    userId_ = id;
    // Usage events carry the hex SHA-256 of the id, not the id itself.
    GAnalyticsSetUserId(CommonUtil::HashToHex(id, QCryptographicHash::Sha256));
    // An empty path would be the current folder: then nothing is deleted.
    const QString clipFolder = CommonUtil::GetClipFolder();
    if (!clipFolder.isEmpty())
        QDir(clipFolder).removeRecursively();
    HeadWidget* head = HeadWidget::GetInstance();
    // Log-out stays disabled while the session starts and is enabled again below.
    head->SetLogoutEnabled(false);
    head->StartSession();
    signedIn_ = true;
    LoginDlg::GetInstance()->hide();

    bool locked = false;
    // A locked start needs a config and an auto-lock time above 0; with 0 the session starts
    // unlocked.
    if (startLocked && UserConfig::GetInstance() && UserConfig::GetInstance()->AutoLockTime() > 0) {
        StartAppLock();
        locked = true;
    }
    // The colleagues window is made a turn later (or on first use), and the notification panel, the
    // quick chat and the emoji set a turn after it (the panel also on first use): made together with
    // the feed tab, they held the GUI thread through the whole sign-in answer.
    if (!changeViewWidget_)
        changeViewOwed_ = true;
    QTimer::singleShot(kNextTurnMs, this, [this] {
        // A log-out during the wait leaves signedIn_ false, so the deferred work is skipped.
        if (!signedIn_)
            return;
        GetChangeViewWidget();
        QTimer::singleShot(kNextTurnMs, this, [this] {
            if (!signedIn_)
                return;
            GetNotifyWidget();
            QuickChatWidget::GetInstance();
            LoadEmojiSetOnce();
        });
    });
    EditionConfig* edition = EditionConfig::GetInstance();
    // A port of 0 means no peer-to-peer listening.
    if (edition->p2pPort_ != 0)
        P2P_SessionWidget::GetInstance()->SocketListen(edition->p2pPort_);
    head->SetLogoutEnabled(true);
    head->RestartFeedScrollTimers();
    StartIdleTimer();
    StopTimer(presenceTimer_);
    // Presence is requested at once, and then every presenceRefreshIntervalMs_ after.
    RequestPresence();
    RestartTimer(presenceTimer_, edition->presenceRefreshIntervalMs_);
    RestartTimer(teamRefreshTimer_, edition->teamRefreshIntervalMs_);
    SetPresenceActive(false);
    CheckIdle(true);
    RequestUserAlert();
    if (CustomData* customData = edition->GetCustomData())
        customData->Start();
    // signedIn_ is checked again after the calls above; teams are requested with a first argument
    // of false when the session started locked.
    if (signedIn_)
        RequestTeams(!locked, false);
}

void MainWindow::RestartTimer(int& timerId, int intervalMs)
{
    // The old timer is killed first, so one id field never leaves two timers running.
    StopTimer(timerId);
    timerId = startTimer(intervalMs);
}

bool MainWindow::SessionTimersRunning() const
{
    // 0 marks a stopped timer in each timer field.
    return idleTimer_ != 0 || presenceTimer_ != 0 || teamRefreshTimer_ != 0;
}

void MainWindow::StopTimer(int& timerId)
{
    if (timerId != 0)
        killTimer(timerId);
    // Zeroing the id keeps timerEvent from matching a dead id, since each branch there also tests
    // id != 0.
    timerId = 0;
}

bool MainWindow::CheckConnection(const QString& host)
{
    // The "//" prefix makes QUrl read the text as an authority, so name:8443 connects to port 8443
    // and a bare name to 443.
    const QUrl url(QStringLiteral("//") + host);
    QTcpSocket socket;
    socket.connectToHost(url.host(), quint16(url.port(443)), QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
    // Blocks the calling thread for up to 5000 ms.
    if (!socket.waitForConnected(5000)) {
        WriteLog(1, "MainWindow::CheckConnection", "[ERROR]connectToHost [%d]", int(socket.error()));
        return false;
    }
    {
        // The mutex guards localIp_, which GetLocalIp may read from another thread.
        QMutexLocker lock(&localIpMutex_);
        // The local end of a working connection is the address the route to that host uses, kept
        // for GetLocalIp.
        localIp_ = socket.localAddress().toString();
    }
    socket.close();
    return true;
}

QString MainWindow::GetLocalIp() const
{
    // An edition that names the peer-to-peer address reports that one (two programs on one machine).
    const QString p2pAddress = P2P_SessionWidget::ConfiguredAddress();
    if (!p2pAddress.isEmpty())
        return p2pAddress;
    QMutexLocker lock(&localIpMutex_);
    return localIp_;
}

void MainWindow::ShowSessionWindows()
{
    // A window's first paint fills a new backing store, which costs about as much as building the
    // window: the main window's store is made and filled a turn after the answer that asked for it,
    // the window comes up the turn after, and the colleagues window once the main window has
    // painted, so that no one turn holds the GUI thread for all.
    QTimer::singleShot(kNextTurnMs, this, [this] {
        if (!signedIn_)
            return;
        PrepareFirstShow();
        QTimer::singleShot(kNextTurnMs, this, &MainWindow::ShowMainWindowFirst);
    });
}

void MainWindow::ShowMainWindowFirst()
{
    if (!signedIn_)
        return;
    // Whether the window was already up decides whether there is a first paint to wait for before
    // the colleagues window.
    const bool shown = isVisible();
    CommonUtil::BringWindowToFront(this, true);
    // The flag makes BringColleaguesWindowBeside act once, whether the timer or a direct call
    // reaches it first.
    colleaguesPending_ = true;
    if (shown || !isVisible())
        BringColleaguesWindowBeside();  // no first paint to wait for
    else
        QTimer::singleShot(kColleaguesAfterMainMs, this, &MainWindow::BringColleaguesWindowBeside);
}

void MainWindow::PrepareFirstShow()
{
    if (isVisible())
        return;
    // The layout is restored at most once per login showing, and showEvent skips its own restore
    // while layoutPrepared_ is set.
    if (firstShow_ && !layoutPrepared_) {
        RestoreWindowLayout();
        layoutPrepared_ = true;
    }
    CommonUtil::PrepareBackingStore(this);
}

void MainWindow::BringColleaguesWindowBeside()
{
    if (!colleaguesPending_)
        return;
    colleaguesPending_ = false;
    // The session windows come forward only while not busy, signed in, unlocked and with at least
    // one team; the attached frames are updated in every case.
    if (!busy_ && signedIn_ && !appLocked_ && TeamPool::GetTeamCount() != 0)
        BringSessionWindowsToFront();
    UpdateAttachedFrames();
}

void MainWindow::BringSessionWindowsToFront()
{
    if (ChangeViewWidget* colleagues = GetChangeViewWidget()) {
        // A hidden colleagues window is first placed beside the main window.
        if (!colleagues->isVisible())
            colleagues->PlaceBesideMainWindow(this);
        CommonUtil::BringWindowToFront(colleagues, false);
    }
    CommonUtil::BringWindowToFront(this, true);
}

int MainWindow::ShowMainWindow(int mode)
{
    WriteLog(2, "MainWindow::ShowMainWindow", "mode %d", mode);
    if (busy_)
        return 0;
    if (!signedIn_) {
        ShowLoginDlg();
        return 0;
    }
    if (appLocked_) {
        ShowLockScreen();
        return 0;
    }
    // Only modes 1 to 3 act, and only with teams. Mode 1 raises the colleagues window, and mode 2
    // raises it only when it is attached and visible; both then raise the main window last. Mode 3
    // raises the main window when it is attached and brings the colleagues window up last.
    if (TeamPool::GetTeamCount() == 0 || mode < 1 || mode > 3)
        return 0;
    QWidget* colleagues = GetChangeViewWidget();
    const bool attached = colleagues && MagnetFrame::IsAttached(colleagues);
    if (colleagues) {
        if (mode == 1 || (mode == 2 && attached && colleagues->isVisible()))
            CommonUtil::BringWindowToFront(colleagues, false);
        else if (mode == 3 && attached)
            CommonUtil::BringWindowToFront(this, false);
    }
    if (mode == 3)
        CommonUtil::BringWindowToFront(colleagues, true);
    else
        CommonUtil::BringWindowToFront(this, true);
    return 0;
}

void MainWindow::OnTrayShowMainAction()
{
    ShowMainWindow(2);
}

int MainWindow::ProcessCommand()
{
    if (busy_)
        return 0;
    // Without a colleagues window the command is left as it is and the main window is shown
    // instead.
    ChangeViewWidget* views = GetChangeViewWidget();
    if (!views) {
        WriteLog(2, "MainWindow::ProcessCommand", "no session windows");
        return ShowMainWindow(1);
    }
    if (appLocked_) {
        ShowLockScreen();
        return 0;
    }
    DepartmentDlg* colleagues = views->GetDepartmentDlg();
    // The command stays unread until the tree has items, so a later call can still carry it out.
    if (!colleagues->HasTreeItems()) {
        WriteLog(2, "MainWindow::ProcessCommand", "kept until the organisation is loaded");
        return 0;
    }
    quint64 team = 0;
    QString account;
    // Nothing is cleared on these early returns.
    if (!commandSource_ || !commandSource_->ReadCommand(&team, &account) || team == 0 || account.isEmpty())
        return 0;
    // Cleared before the lookup, so an account that is not found is not tried again.
    commandSource_->ClearCommand();
    WriteLog(2, "MainWindow::ProcessCommand", "chat [team:%llu]", team);
    const quint64 user = DepartmentDlg::FindUserByAccount(colleagues->GetTree(), team, account);
    // An account not in the tree falls back to showing the main window.
    if (user != 0)
        colleagues->OpenChatting(team, user, PendingMessage());
    else
        ShowMainWindow(1);
    return 0;
}

bool MainWindow::IsAttachedWindow(QWidget* window) const
{
    return MagnetFrame::IsAttached(window);
}

QPoint MainWindow::GetAttachedOffset(QWidget* window) const
{
    return MagnetFrame::GetAttachedOffset(window);
}

void MainWindow::UpdateAttachedFrames()
{
    magnetFrame_->UpdateAttachedFrames();
}

ChangeViewWidget* MainWindow::GetChangeViewWidget() const
{
    // Built lazily here, even from const getters, once StartSession has marked it owed.
    if (changeViewOwed_)
        const_cast<MainWindow*>(this)->MakeChangeViewWidget();
    return changeViewWidget_;
}

void MainWindow::MakeChangeViewWidget()
{
    changeViewOwed_ = false;
    changeViewWidget_ = new ChangeViewWidget(nullptr);
    changeViewWidget_->setAttribute(Qt::WA_DeleteOnClose);
    // The session's rooms: the list and its chat windows read the one store.
    changeViewWidget_->GetRoomListDlg()->SetStore(AppSession::GetInstance()->GetRoomStore());
}

NotifyWidget* MainWindow::GetNotifyWidget() const
{
    // Built on first use only while signed in; otherwise this returns null.
    if (!notifyWidget_ && signedIn_)
        const_cast<MainWindow*>(this)->MakeNotifyWidget();
    return notifyWidget_;
}

void MainWindow::MakeNotifyWidget()
{
    notifyWidget_ = new NotifyWidget(nullptr);
    notifyWidget_->setAttribute(Qt::WA_DeleteOnClose);
    // Each count change refreshes the tray icon and the badges through OnUpdateNewsCount.
    connect(notifyWidget_, &NotifyWidget::sig_updateNews, this, &MainWindow::OnUpdateNewsCount);
}

RoomListDlg* MainWindow::GetRoomListDlg() const
{
    const ChangeViewWidget* views = GetChangeViewWidget();
    return views ? views->GetRoomListDlg() : nullptr;
}

int MainWindow::GetInformFeedCount() const
{
    // 0 while the panel has not been built, because this getter never builds it.
    return notifyWidget_ ? notifyWidget_->GetInformFeedCount() : 0;
}

void MainWindow::ReloadColleagueTree()
{
    if (ChangeViewWidget* views = GetChangeViewWidget())
        views->GetDepartmentDlg()->ReloadTree();
}

void MainWindow::RefreshNotifications()
{
    if (notifyWidget_)
        notifyWidget_->Refresh();
}

void MainWindow::ShowNotifyWidgetAt(int x, int y)
{
    NotifyWidget* panel = GetNotifyWidget();
    if (!panel)
        return;
    // The panel's right edge goes to x: with x = 1200 and width 300 it starts at 900, and the
    // frame width corrects this once shown.
    panel->move(x - panel->width(), y);
    panel->show();
    // The panel has a title bar: its frame is known once shown.
    panel->move(x - panel->frameGeometry().width(), y);
}

void MainWindow::ShowQuickChat()
{
    QuickChatWidget::GetInstance()->ShowQuickChat();
}

void MainWindow::OnUpdateNewsCount()
{
    if (!notifyWidget_)
        return;
    TrayManager::GetInstance()->UpdateIcon();
    HeadWidget* head = HeadWidget::GetInstance();
    // The notify badge sums the feed and watch counts; the note count goes to both the note badge
    // and the room list.
    head->SetNotifyBadge(notifyWidget_->GetInformFeedCount() + notifyWidget_->GetInformWatchCount());
    head->SetNoteBadge(notifyWidget_->GetNoteCount());
    if (ChangeViewWidget* views = GetChangeViewWidget())
        views->GetRoomListDlg()->SetNotifyBadge(notifyWidget_->GetNoteCount());
}

void MainWindow::showEvent(QShowEvent* event)
{
    // Before sign-in the event is swallowed and the base handler is not run.
    if (!signedIn_)
        return;
    if (appLocked_) {
        // While locked, the window hides itself on the next turn rather than inside the show
        // event.
        QTimer::singleShot(0, this, &QWidget::hide);
        return;
    }
    QMainWindow::showEvent(event);
    if (!firstShow_)
        return;
    // The layout work runs only on the first showing after ShowLoginDlg set firstShow_.
    firstShow_ = false;
    if (!layoutPrepared_)
        RestoreWindowLayout();
    // Reset so that the next login's first showing prepares the layout again.
    layoutPrepared_ = false;
    ChangeViewWidget* colleagues = GetChangeViewWidget();
    if (colleagues && MagnetFrame::IsAttached(colleagues))
        CommonUtil::BringWindowToFront(colleagues, false);
    if (CommonUtil::IsOutsideDesktop(this))
        CommonUtil::MoveIntoScreen(this);
}

void MainWindow::RestoreWindowLayout()
{
    UserConfig* config = UserConfig::GetInstance();
    const QSize defaultSize(DpiUtil::Scale(900), DpiUtil::Scale(600));
    // Without a config, or with MaintainLayout off, each first showing uses the scaled 900 by 600
    // default.
    if (!config || !config->MaintainLayout()) {
        resize(defaultSize);
        return;
    }
    const QByteArray geometry = config->MainWindowGeometry();
    if (!geometry.isEmpty())
        CommonUtil::RestoreGeometry(this, geometry);
    else
        resize(defaultSize);
    const QByteArray state = config->MainWindowState();
    if (!state.isEmpty()) {
        // restoreState can change the size, so the size from the geometry is put back afterwards.
        const QSize size = this->size();
        restoreState(state, 0);
        resize(size);
    }
}

void MainWindow::hideEvent(QHideEvent* event)
{
    UserConfig* config = UserConfig::GetInstance();
    // The layout is saved only with teams and a config that keeps layouts, so hiding without a
    // session leaves the saved layout alone.
    if (TeamPool::HasTeams() && config && config->MaintainLayout()) {
        config->SetMainWindowState(saveState(0));
        config->SetMainWindowGeometry(saveGeometry());
    }
    QMainWindow::hideEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The program keeps running in the tray.
    hide();
    // Ignoring the close keeps the window and its session alive.
    event->ignore();
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event)
{
    // Ignored, so the main window shows no context menu of its own.
    event->ignore();
}

void MainWindow::timerEvent(QTimerEvent* event)
{
    const int id = event->timerId();
    // Each branch also tests id != 0, since a stopped timer's field holds 0.
    if (id == teamRefreshTimer_ && id != 0)
        RefreshTeams();
    else if (id == presenceTimer_ && id != 0)
        RequestPresence();
    else if (id == idleTimer_ && id != 0)
        CheckIdle(false);
    else if (id == spareTimer_ && id != 0)
        StopTimer(spareTimer_);
    else if (id == afterLogOutTimer_ && id != 0) {
        // The log-out step timer fires once: it is stopped before its step runs.
        StopTimer(afterLogOutTimer_);
        OnLogOutStepDue();
    }
    QMainWindow::timerEvent(event);
}

