// What the main window hears from the system: the library's and the event thread's notices, the
// desktop session (sleep, lock, shutdown), the keyboard hook's reports, the window's own
// activation; its shortcuts, the two web requests made with the user's credentials, and the
// folder box of the debug shortcut.

#include "api/CustomEventNotify.h"
#include "api/TokenRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilWindow.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/HttpTransfer.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "chat/QuickChatWidget.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/TeamPool.h"
#include "platform/DesktopShell.h"
#include "platform/KeyHookEvent.h"
#include "platform/KeyHookLibrary.h"
#include "platform/SystemEventSource.h"
#include "widgets/MagnetFrame.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QGuiApplication>
#include <QtGui/QSessionManager>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

// When set, NowMs returns this clock's value instead of the hook's clock, so double-press timing
// can be driven by hand.
std::function<qint64()> g_clockForTest;

// File name looked up in the edition's key hook folder, and only on the xcb platform.
const char* const kHookLibraryName = "libDorrel.so";
// Deadline of the notice request in GetHolvikNotice; when it passes, the request is aborted and
// its manager deleted.
constexpr int kNoticeWaitMs = 3000;
// Longest time EndSystemSession waits for the reply to the off_line PC status.
constexpr int kSessionEndWaitMs = 2000;

// A press 51 to 249 ms after the previous one makes a double press.
bool IsDoublePress(qint64 now, qint64 previous)
{
    // The difference is taken as unsigned and 51 is subtracted, so one comparison tests 51 to 249.
    // A gap of 100 gives 49, a double press. A gap of 30, or a negative one, wraps to a huge
    // value, and 250 gives 199; neither is a double press.
    return quint32(quint32(now - previous) - 51u) <= 198u;
}

}  // namespace

// Time used for press gaps. A hook report with no press time and every quick-key check read it.
qint64 MainWindow::NowMs()
{
    if (g_clockForTest)
        return g_clockForTest();
    // The clock of the keyboard hook's press times; never 0, the value of "no press yet".
    return KeyHookEvent::ClockMs();
}

void MainWindow::SetClockForTest(std::function<qint64()> clock)
{
    g_clockForTest = std::move(clock);
}

bool MainWindow::event(QEvent* event)
{
    const QEvent::Type type = event->type();
    // A hook report is consumed here and never reaches the base class. A press time of 0 is
    // replaced by the current time.
    if (type == KeyHookEvent::EventType()) {
        const auto* report = static_cast<KeyHookEvent*>(event);
        OnKeyHookEvent(report->message, report->key, report->pressMs != 0 ? report->pressMs : NowMs());
        return true;
    }
    if (type == QEvent::WinIdChange) {
        WriteLog(2, "MainWindow::event", "QEvent::WinIdChange");
        // A new native window id initializes the hook again against this window.
        InitKeyHook();
    } else if (type == QEvent::NonClientAreaMouseButtonPress || (type == QEvent::WindowActivate && event->spontaneous())) {
        // X11 reports no presses on the title bar: a window activated by the user raises the
        // windows attached to it too.
        magnetFrame_->RaiseAttachedWindows();
    } else if (type == QEvent::Paint && colleaguesPending_) {
        // The main window's first paint: the colleagues window follows a turn later.
        QTimer::singleShot(kNextTurnMs, this, &MainWindow::BringColleaguesWindowBeside);
    } else if (type == CustomEventNotify::EventType) {
        const int code = static_cast<CustomEventNotify*>(event)->code;
        // Logout notices from the event thread or the library end the session as a network loss.
        if (code == nt_event_logout || code == nt_api_logout) {
            WriteLog(1, "MainWindow::event", "StartLogOut(logout_network) [ne->type_:%d]", code);
            StartLogOut(logout_network);
        } else if (code == nt_user_password || code == nt_user_multilogin || code == nt_user_drop) {
            // The auto-login token and the auto-login flag are cleared, so the next start does not
            // sign in with the old credentials. The log-out reason follows the code.
            GlobalConfig* config = GlobalConfig::GetInstance();
            config->SetAutoLoginToken(QString());
            config->SetAutoLogin(false);
            StartLogOut(code == nt_user_password ? logout_password
                                                 : code == nt_user_multilogin ? logout_multilogin : logout_drop);
        }
    }
    // Every event except a hook report reaches the base class, including the ones handled above.
    return QMainWindow::event(event);
}

// ---- the desktop session

void MainWindow::ConnectSystemEvents()
{
    // Without a system event source, nothing is connected and sleep, lock and shutdown go unseen.
    SystemEventSource* source = SystemEventSource::GetInstance();
    if (!source)
        return;
    connect(source, &SystemEventSource::sig_Suspend, this, &MainWindow::OnPowerSuspend);
    connect(source, &SystemEventSource::sig_Resume, this, &MainWindow::OnPowerResume);
    connect(source, &SystemEventSource::sig_SessionLockChanged, this, &MainWindow::OnSessionLockChange);
    // A shutdown from the source takes the same path as a session end from the session manager.
    connect(source, &SystemEventSource::sig_Shutdown, this, &MainWindow::EndSystemSession);
}

// Logs what the session manager reports, then ends the session like a system shutdown.
void MainWindow::OnSystemSessionOut(QSessionManager& manager)
{
    QString restarts;
    for (const QString& command : manager.restartCommand())
        restarts += QStringLiteral("(%1)").arg(command);
    QString discards;
    for (const QString& command : manager.discardCommand())
        discards += QStringLiteral("(%1)").arg(command);
    WriteLog(2, "MainWindow::OnSystemSessionOut",
             "[id:%ls, key:%ls, Interaction:%d, ErrorInteraction:%d, hint:%d, phase2:%d, restarts:%ls, discards:%ls]",
             qUtf16Printable(manager.sessionId()), qUtf16Printable(manager.sessionKey()),
             int(manager.allowsInteraction()), int(manager.allowsErrorInteraction()), int(manager.restartHint()),
             int(manager.isPhase2()), qUtf16Printable(restarts), qUtf16Printable(discards));
    EndSystemSession();
}

void MainWindow::EndSystemSession()
{
    // Read before the log-out starts, so the wait below depends on the sign-in state at entry.
    const bool reporting = signedIn_;
    StartLogOut(logout_quit);
    close();
    changeViewOwed_ = false;
    // The colleagues view is closed outright instead of being left for a normal close.
    if (changeViewWidget_)
        changeViewWidget_->ForceClose();
    if (!reporting)
        return;
    // The presence report and the PC status after it may leave before the session goes.
    QEventLoop wait;
    bool answered = false;
    // answered only tells the log whether the signal or the timeout ended the wait.
    connect(this, &MainWindow::sig_LogoutApiComplete, &wait, [&wait, &answered] {
        answered = true;
        wait.quit();
    });
    QTimer::singleShot(kSessionEndWaitMs, &wait, &QEventLoop::quit);
    // User input is held back while the loop runs, so only replies and timers are processed during
    // the wait.
    wait.exec(QEventLoop::ExcludeUserInputEvents);
    WriteLog(2, "MainWindow::EndSystemSession", "[reportsAnswered:%d]", int(answered));
}

// ---- keyboard hook

void MainWindow::InitKeyHook()
{
    KeyHookLibrary* hook = KeyHookLibrary::GetInstance();
    // The library is loaded at most once; later calls skip straight to initializing it.
    if (!hook->IsLoaded()) {
        // The hook watches an X display; without one nothing is loaded.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            hook->Load(QDir(EditionConfig::GetInstance()->GetKeyHookFolder()).filePath(QLatin1String(kHookLibraryName)));
        WriteLog(2, "MainWindow::InitKeyHook", "KeyHook [%d,%d,%d,%d]", int(hook->IsLoaded()), int(hook->HasInitialize()),
                 int(hook->HasFinalize()), int(hook->HasSetKey()));
    }
    if (!hook->IsLoaded())
        return;
    // Initialize runs on every call, so a new window id also rebinds the loaded hook.
    hook->Initialize(this);
    // The hook watches key 20 together with a second key chosen by the edition type.
    const int mainKey = EditionConfig::GetInstance()->editionType_ == 3 ? 18 : 19;
    hook->SetKeys({20, mainKey});
}

void MainWindow::OnKeyHookEvent(int message, int key, qint64 now)
{
    UserConfig* config = UserConfig::GetInstance();
    // Message 2025 opens the quick chat on a double press. It is ignored when signed out, when the
    // app is locked, without a user config, or with quick chat off.
    if (message == 2025) {
        if (!signedIn_ || appLocked_ || !config || !config->EnableQuickChat())
            return;
        WriteLog(2, "MainWindow::nativeEvent", "WM_USER_QUICK_CHAT [%d]", key);
        const bool twice = IsDoublePress(now, lastQuickChatMs_);
        // The press time is recorded on every press, so a third press pairs with the second.
        lastQuickChatMs_ = now;
        if (twice)
            QuickChatWidget::GetInstance()->ShowQuickChat();
    } else if (message == 2026) {
        if (!signedIn_ || !config || !config->EnableQuickMain())
            return;
        WriteLog(2, "MainWindow::nativeEvent", "WM_USER_QUICK_MAIN [%d]", key);
        const bool twice = IsDoublePress(now, lastQuickMainMs_);
        lastQuickMainMs_ = now;
        if (twice)
            ShowMainWindow(1);
    } else if (message == 2027) {
        if (!signedIn_)
            return;
        WriteLog(2, "MainWindow::nativeEvent", "WM_USER_QUICK_KEY [%d]", key);
        // Message 2027 needs two presses of the same key within the double-press gap.
        const bool twice = IsDoublePress(now, lastKeyMs_) && key == lastKey_;
        lastKey_ = key;
        lastKeyMs_ = now;
        // Key and time are recorded before this test, so a missing config still updates the press
        // history.
        if (!twice || !config)
            return;
        // Keys 18 and 19 run the main quick key unless busy_ is set. Key 20 opens the quick chat
        // unless the app is locked.
        if ((key == 18 || key == 19) && config->EnableQuickMain() && !busy_)
            OnQuickMainKey();
        else if (key == 20 && !appLocked_ && config->EnableQuickChat())
            QuickChatWidget::GetInstance()->ShowQuickChat();
    }
}

// Signed out, it shows the login dialog; locked, it shows the lock screen. Otherwise, with at
// least one team, it raises the windows; with no team it does nothing.
void MainWindow::OnQuickMainKey()
{
    if (!signedIn_) {
        ShowLoginDlg();
    } else if (appLocked_) {
        ShowLockScreen();
    } else if (TeamPool::GetTeamCount() != 0) {
        ChangeViewWidget* colleagues = GetChangeViewWidget();
        // An attached, visible colleagues window is raised first, so the main window ends up on
        // top of it.
        if (colleagues && MagnetFrame::IsAttached(colleagues) && colleagues->isVisible())
            CommonUtil::BringWindowToFront(colleagues, false);
        CommonUtil::BringWindowToFront(this, true);
    }
}

// ---- shortcuts

void MainWindow::CreateShortcuts()
{
    // Each entry becomes one QAction. Backspace and Alt+Left both go back.
    const struct
    {
        QKeySequence key;
        const char* name;
        void (MainWindow::*slot)();
    } shortcuts[] = {
        {QKeySequence(Qt::CTRL + Qt::Key_F), "searchShortcut_", &MainWindow::OnSearchAction},
        {QKeySequence(Qt::Key_Escape), "escapeShortcut_", &MainWindow::OnEscapeKeyPressed},
        {QKeySequence(Qt::Key_Backspace), "backspaceShortcut_", &MainWindow::OnBackspaceKeyPressed},
        {QKeySequence(Qt::ALT + Qt::Key_Left), "backShortcut_", &MainWindow::OnBackspaceKeyPressed},
        {QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_D), "debugShortcut_", &MainWindow::OnDebugAction},
    };
    for (const auto& shortcut : shortcuts) {
        // The action is a child of the window, so it lives as long as the window. Its object name
        // lets it be found by that name.
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(shortcut.name));
        action->setShortcut(shortcut.key);
        addAction(action);
        connect(action, &QAction::triggered, this, shortcut.slot);
    }
}

// The first press shows the detail search. A press while it has focus, or when it is absent,
// focuses the group search.
void MainWindow::OnSearchAction()
{
    MainFeedWidget* feedTab = HeadWidget::GetInstance()->GetFeedTab();
    if (!feedTab)
        return;
    QLineEdit* detailSearch = feedTab->GetDetailSearchEdit();
    if (detailSearch && detailSearch != focusWidget())
        feedTab->ShowDetailSearch();
    else
        feedTab->FocusGroupSearch();
}

// Escape undoes the innermost state first, in this order: the tag popup, a visible detail search,
// a non-empty group search. Only then does it close the window.
void MainWindow::OnEscapeKeyPressed()
{
    HeadWidget* head = HeadWidget::GetInstance();
    if (head->CloseTagPopup())
        return;
    if (MainFeedWidget* feedTab = head->GetFeedTab()) {
        QLineEdit* detailSearch = feedTab->GetDetailSearchEdit();
        if (detailSearch && detailSearch->isVisible()) {
            feedTab->CloseDetailSearch();
            return;
        }
        if (!feedTab->GetGroupSearchEdit()->text().trimmed().isEmpty()) {
            feedTab->ClearGroupSearch();
            return;
        }
    }
    close();
}

void MainWindow::OnBackspaceKeyPressed()
{
    HeadWidget::GetInstance()->DetailGoBack();
}

void MainWindow::OnDebugAction()
{
    const QString app = QCoreApplication::applicationDirPath();
    const QString config = QFileInfo(GlobalConfig::GetInstance()->fileName()).absolutePath();
    const QString temp = CommonUtil::GetUserDataRoot();
    // NoButton keeps the standard buttons out, so only the three folder buttons are offered.
    QMessageBox box(QMessageBox::Question, QString(),
                    QStringLiteral("# app\t: %1\n\n# config\t: %2\n\n# temp\t: %3\n\n(^_^)?").arg(app, config, temp),
                    QMessageBox::NoButton, this);
    box.setObjectName(QStringLiteral("debugFolderBox_"));
    QPushButton* appButton = box.addButton(QStringLiteral("app"), QMessageBox::ActionRole);
    QPushButton* configButton = box.addButton(QStringLiteral("config"), QMessageBox::ActionRole);
    QPushButton* tempButton = box.addButton(QStringLiteral("temp"), QMessageBox::ActionRole);
    box.setDefaultButton(appButton);
    box.exec();
    // Closing the box without a folder button leaves folder empty, and nothing is opened.
    QString folder;
    if (box.clickedButton() == appButton)
        folder = app;
    else if (box.clickedButton() == configButton)
        folder = config;
    else if (box.clickedButton() == tempButton)
        folder = temp;
    if (!folder.isEmpty())
        DesktopShell::GetInstance()->OpenUrl(QUrl::fromLocalFile(folder));
}

// ---- web requests with the user's credentials

void MainWindow::OpenWebMyPage(quint64 team)
{
    // While a token request is waiting, further calls are ignored.
    if (waitCursor_.IsStarted())
        return;
    waitCursor_.Start();
    get_sso_token_Arg arg;
    arg.team = team;
    if (ApiCallLater(&api_, &Holvikapi::get_sso_token, arg, this, &MainWindow::OnSsoTokenReply))
        return;
    // A request that is not issued is answered here as a failure. The cursor still stops, and the
    // page opens without a token.
    get_sso_token_Ret none;
    none.http_result = -1;
    none.arg = arg;
    OnSsoTokenReply(none);
}

void MainWindow::OnSsoTokenReply(const get_sso_token_Ret& ret)
{
    if (waitCursor_.IsStarted())
        waitCursor_.Stop();
    EditionConfig* edition = EditionConfig::GetInstance();
    QUrl page(edition->GetCloudUrl());
    QString path = page.path();
    if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Example: a cloud path of "/app/" becomes "/app/my", and for team 42 "/app/my/42".
    path += QStringLiteral("/my");
    if (ret.arg.team != 0)
        path += QLatin1Char('/') + QString::number(ret.arg.team);
    page.setPath(path);
    // With a token, the web base path gets "/sso/" and the encoded token. The fully encoded page
    // then goes into redirect_to, encoded once more.
    if (!ret.sso_token.isEmpty()) {
        // The token is one path segment; the page goes into the query, encoded whole.
        QUrl signedIn(edition->GetWebBaseUrl());
        QString base = signedIn.path();
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        signedIn.setPath(base + QStringLiteral("/sso/") + QString::fromLatin1(QUrl::toPercentEncoding(ret.sso_token)),
                         QUrl::StrictMode);
        signedIn.setQuery(QStringLiteral("redirect_to=")
                              + QString::fromLatin1(QUrl::toPercentEncoding(page.toString(QUrl::FullyEncoded))),
                          QUrl::StrictMode);
        page = signedIn;
    }
    WriteLog(2, "MainWindow::_get_sso_token_finished_callback", "[team:%llu, token:%d]", ret.arg.team,
             int(!ret.sso_token.isEmpty()));
    // Without a token, the plain page is opened, so the user may have to sign in on the web.
    DesktopShell::GetInstance()->OpenUrl(page);
}

void MainWindow::GetHolvikNotice()
{
    const char* const scope = "MainWindow::GetHolvikNotice";
    // Any earlier check is dropped first, so only one runs at a time, and none runs when signed
    // out or without a device.
    DropNoticeCheck();
    if (!signedIn_)
        return;
    UserConfig* config = UserConfig::GetInstance();
    const QString time = config ? config->NoticeCheckedTime() : QString();
    const QString device = HeadWidget::GetInstance()->GetNoticeDevice();
    if (device.isEmpty())
        return;
    QUrl url(EditionConfig::GetInstance()->GetNoticeUrl() + QStringLiteral("/new"));
    // Both values are percent-encoded and set in StrictMode, so the query keeps its separators. An
    // empty time is sent as an empty value.
    url.setQuery(QStringLiteral("device=%1&time=%2")
                     .arg(QString::fromLatin1(QUrl::toPercentEncoding(device)),
                          QString::fromLatin1(QUrl::toPercentEncoding(time))),
                 QUrl::StrictMode);
    QNetworkRequest request(url);
    HttpTransfer::ApplyTrust(request);
    // Each check gets its own manager, owned by the window and recorded in noticeCheck_ for
    // DropNoticeCheck.
    auto* manager = new QNetworkAccessManager(this);
    noticeCheck_ = manager;
    QNetworkReply* reply = manager->get(request);
    Holvikapi::CountRequestOnItsWay(reply);
    // The deadline timer is a child of the manager, so deleting the manager also removes the
    // timer.
    auto* deadline = new QTimer(manager);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, manager, [reply, manager, scope] {
        WriteLog(1, scope, "error (%d)", int(QNetworkReply::OperationCanceledError));
        // The finished handler is disconnected before the abort, so the abort does not run it. The
        // manager is deleted later.
        disconnect(reply, &QNetworkReply::finished, manager, nullptr);
        reply->abort();
        reply->manager()->deleteLater();
    });
    connect(reply, &QNetworkReply::finished, manager, [this, reply, manager, scope] {
        // The manager, and the reply and timer with it, is deleted later on every branch below.
        manager->deleteLater();
        if (reply->error() != QNetworkReply::NoError) {
            WriteLog(1, scope, "error (%d)", int(reply->error()));
            return;
        }
        const QByteArray body = reply->readAll();
        if (body.isEmpty()) {
            WriteLog(1, scope, "error Data is empty1");
            return;
        }
        const QJsonObject answer = QJsonDocument::fromJson(body).object();
        if (answer.isEmpty()) {
            WriteLog(1, scope, "error Data is empty2");
            return;
        }
        // The answer can arrive after a log-out; the count is shown only while signed in.
        if (signedIn_)
            HeadWidget::GetInstance()->SetNoticeCount(answer.value(QStringLiteral("count")).toInt());
    });
    // Started only after both handlers are connected.
    deadline->start(kNoticeWaitMs);
}

// Deleting a null pointer does nothing, so this is harmless when no check is running.
void MainWindow::DropNoticeCheck()
{
    // Not called from the check's own callbacks: the manager can go at once, and its reply with it.
    delete noticeCheck_.data();
}
