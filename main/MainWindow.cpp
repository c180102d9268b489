#include "main/MainWindow.h"

#include "api/ApiCallTo.h"
#include "api/CustomEventNotify.h"
#include "api/EventRecords.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "api/TokenRecords.h"
#include "app/CommandSource.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/Presence.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "events/AlertStore.h"
#include "events/NotifyWidget.h"
#include "events/PlaceholderCalls.h"
#include "main/HeadWidget.h"
#include "main/MainOrgHost.h"
#include "org/TeamPool.h"

#include <QtCore/QMutex>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
MainWindow* g_mainWindow = nullptr;
bool g_appLocked = false;
QMutex g_localIpMutex;
QString g_localIp;
}  // namespace

MainWindow* MainWindow::GetInstance()
{
    if (!g_mainWindow)
        g_mainWindow = new MainWindow;
    return g_mainWindow;
}

MainWindow::MainWindow()
    : QWidget(nullptr)
{
    setObjectName(QStringLiteral("MainWindow_"));
    // The library posts its notices (network failures, forced logout) to the main window.
    Holvikapi::SetMainWindow(this);
    api_ = new Holvikapi(this);
    statusLabel_ = new QLabel(this);
    statusLabel_->setObjectName(QStringLiteral("statusLabel_"));
    statusLabel_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel_);
    setWindowTitle(EditionConfig::GetProductName());
    resize(320, 480);
    layout->addWidget(HeadWidget::GetInstance());
    roomListDlg_ = new RoomListDlg(this);
    roomListDlg_->hide();
    orgHost_.reset(new MainOrgHost(this));
    // Windows that store presence codes tell the store, which tells us.
    connect(TeamPool::GetInstance(), &TeamPool::sig_UserStatesChanged, this, &MainWindow::RefreshUserStatusViews);
}

MainWindow::~MainWindow()
{
    delete notifyWidget_.data();
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    TeamPool::ReleaseInstance();
}

void MainWindow::Record(const QString& call)
{
    calls_.append(call);
    PlaceholderCalls::Record(QStringLiteral("MainWindow::") + call);
    WriteLog(1, "MainWindow", "%ls", qUtf16Printable(call));
}

void MainWindow::ShowLoginDlg()
{
    Record(QStringLiteral("ShowLoginDlg"));
    CheckService();
}

void MainWindow::CheckService()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    Holvikapi::SetDispatcherInfo(api_version_v3, edition->GetDispatcherHost());
    get_server_Arg arg;
    if (!ApiCallTo(api_, &Holvikapi::get_server, arg, this, &MainWindow::OnServerInfo))
        statusLabel_->setText(tr("The service cannot be asked."));
}

void MainWindow::OnServerInfo(const get_server_Ret& ret)
{
    WriteLog(1, "MainWindow::OnServerInfo", "http_result %d, %d server group(s)", ret.http_result,
             int(ret.groups.size()));
    if (ret.http_result == 0)
        statusLabel_->setText(tr("Connected to the service: %n server group(s).", nullptr, int(ret.groups.size())));
    else
        statusLabel_->setText(tr("The service cannot be reached (%1).").arg(ret.http_result));
}

void MainWindow::ShowMainWindow(int mode)
{
    Record(QStringLiteral("ShowMainWindow:%1").arg(mode));
    if (mode == 1) {
        show();
        raise();
        activateWindow();
    }
}

void MainWindow::RefreshUserStatusViews()
{
    Record(QStringLiteral("RefreshUserStatusViews"));
}

void MainWindow::ProcessCommand()
{
    // A command only opens a conversation; it never sends anything by itself.
    quint64 team = 0;
    QString account;
    if (commandSource_ && commandSource_->ReadCommand(&team, &account)) {
        commandSource_->ClearCommand();
        Record(QStringLiteral("ProcessCommand:%1,%2").arg(team).arg(account));
        return;
    }
    Record(QStringLiteral("ProcessCommand"));
}

void MainWindow::StartSession(const QString& userId, bool startLocked)
{
    Record(QStringLiteral("StartSession:%1").arg(int(startLocked)));
    userId_ = userId;
    HeadWidget* head = HeadWidget::GetInstance();
    head->SetLogoutEnabled(false);
    head->StartSession();
    signedIn_ = true;
    if (!notifyWidget_) {
        notifyWidget_ = new NotifyWidget;
        notifyWidget_->setAttribute(Qt::WA_DeleteOnClose);
    }
    head->SetLogoutEnabled(true);
}

void MainWindow::StartLogOut(int reason)
{
    Record(QStringLiteral("StartLogOut:%1").arg(reason));
    if (!signedIn_)
        return;
    signedIn_ = false;
    HeadWidget::GetInstance()->EndSession();
    if (notifyWidget_)
        notifyWidget_->ForceClose();
    notifyWidget_ = nullptr;
    AlertStore::GetInstance()->Reset();
    userId_.clear();
}

bool MainWindow::IsAppLocked()
{
    return g_appLocked;
}

void MainWindow::StartAppLock()
{
    g_appLocked = true;
    HeadWidget::GetInstance()->UpdateSessionActions();
}

void MainWindow::EndAppLock()
{
    g_appLocked = false;
    HeadWidget::GetInstance()->UpdateSessionActions();
    emit sig_unLock();
}

QString MainWindow::GetLocalIp()
{
    QMutexLocker lock(&g_localIpMutex);
    return g_localIp;
}

void MainWindow::SetLocalIp(const QString& address)
{
    QMutexLocker lock(&g_localIpMutex);
    g_localIp = address;
}

RoomListDlg* MainWindow::GetRoomListDlg() const
{
    return roomListDlg_;
}

NotifyWidget* MainWindow::GetNotifyWidget() const
{
    return notifyWidget_;
}

void MainWindow::ShowNotifyWidgetAt(int x, int y)
{
    Record(QStringLiteral("ShowNotifyWidgetAt:%1,%2").arg(x).arg(y));
    if (!notifyWidget_)
        return;
    // The frame is known once the window is.
    notifyWidget_->show();
    notifyWidget_->move(x - notifyWidget_->frameGeometry().width() + 1, y);
}

void MainWindow::OpenWebMyPage(quint64 team)
{
    Record(QStringLiteral("OpenWebMyPage:%1").arg(team));
}

void MainWindow::GAnalyticsSendEvent(const QString& category, const QString& action, const QString& label,
                                     const QVariantMap&)
{
    if (EditionConfig::GetInstance()->analyticsEnabled_)
        WriteLog(1, "MainWindow::GAnalyticsSendEvent", "[eventCategory:%ls, eventAction:%ls, eventLabel:%ls]",
                 qUtf16Printable(category), qUtf16Printable(action), qUtf16Printable(label));
    Record(QStringLiteral("GAnalyticsSendEvent:%1,%2,%3").arg(category, action, label));
}

void MainWindow::OnEventRefresh()
{
    WriteLog(2, "MainWindow::OnEventRefresh", "init:%d", int(signedIn_));
    Record(QStringLiteral("OnEventRefresh"));
}

void MainWindow::OnEventUser(const get_events_Ret::Event* e)
{
    Record(QStringLiteral("OnEventUser:%1").arg(int(e->type)));
}

void MainWindow::OnEventUserPush(const get_events_Ret::Event* e)
{
    Record(QStringLiteral("OnEventUserPush:%1").arg(int(e->type)));
}

void MainWindow::OnToken()
{
    WriteLog(2, "MainWindow::OnToken", "init:%d", int(signedIn_));
    Record(QStringLiteral("OnToken"));
    // Every poll answered 401 asks again: one refresh is enough.
    if (!signedIn_ || tokenRefreshPending_)
        return;
    post_token_refresh_Arg arg;
    arg.user_id = userId_;
    arg.refresh_token = Holvikapi::GetRefreshToken();
    tokenRefreshPending_ = ApiCallTo(api_, &Holvikapi::post_token_refresh, arg, this, &MainWindow::OnTokenRefreshed);
    if (!tokenRefreshPending_) {
        post_token_refresh_Ret failed;
        failed.http_result = -1;
        OnTokenRefreshed(failed);
    }
}

void MainWindow::OnTokenRefreshed(const post_token_refresh_Ret& ret)
{
    tokenRefreshPending_ = false;
    if (!signedIn_)
        return;
    if (ret.http_result != 0 || ret.access_token.isEmpty()) {
        WriteLog(1, "MainWindow::OnToken", "[ERROR] GET TOKEN");
        if (GlobalConfig* config = GlobalConfig::GetInstance()) {
            config->SetAutoLoginToken(QString());
            config->SetAutoLogin(false);
        }
        StartLogOut(6);
        return;
    }
    put_events_Arg presence;
    presence.state = IsPresenceActive() ? 1 : 0;
    ApiCallTo(api_, &Holvikapi::put_events, presence, this, &MainWindow::OnPresenceReported);
    HeadWidget::GetInstance()->StartTokenTimer();
}

void MainWindow::OnPresenceReported(const put_events_Ret& ret)
{
    WriteLog(2, "MainWindow::OnPresenceReported", "[result:%d, state:%d]", ret.http_result, ret.state);
}

bool MainWindow::event(QEvent* e)
{
    if (e->type() != CustomEventNotify::EventType)
        return QWidget::event(e);
    const int code = static_cast<CustomEventNotify*>(e)->code;
    Record(QStringLiteral("CustomEventNotify:%1").arg(code));
    // Network trouble logs out; the account's own end also forgets the saved sign-in.
    static const QMap<int, int> reasons{{nt_event_logout, 3}, {nt_api_logout, 3}, {nt_user_password, 4},
                                        {nt_user_multilogin, 5}, {nt_user_drop, 7}};
    if (code >= nt_user_password) {
        if (GlobalConfig* config = GlobalConfig::GetInstance()) {
            config->SetAutoLoginToken(QString());
            config->SetAutoLogin(false);
        }
    }
    if (reasons.contains(code))
        StartLogOut(reasons.value(code));
    return true;
}
