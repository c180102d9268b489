#include "main/MainWindow.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "app/CommandSource.h"
#include "app/EditionConfig.h"
#include "base/Log.h"
#include "chat/RoomListDlg.h"
#include "main/HeadWidget.h"
#include "main/MainOrgHost.h"
#include "org/TeamPool.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {
MainWindow* g_mainWindow = nullptr;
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
    HeadWidget::GetInstance();
    roomListDlg_ = new RoomListDlg(this);
    roomListDlg_->hide();
    orgHost_.reset(new MainOrgHost(this));
    // Windows that store presence codes tell the store, which tells us.
    connect(TeamPool::GetInstance(), &TeamPool::sig_UserStatesChanged, this, &MainWindow::RefreshUserStatusViews);
}

MainWindow::~MainWindow()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
    TeamPool::ReleaseInstance();
}

void MainWindow::Record(const QString& call)
{
    calls_.append(call);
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

RoomListDlg* MainWindow::GetRoomListDlg() const
{
    return roomListDlg_;
}

void MainWindow::GAnalyticsSendEvent(const QString& category, const QString& action, const QString& label,
                                     const QVariantMap&)
{
    if (EditionConfig::GetInstance()->analyticsEnabled_)
        WriteLog(1, "MainWindow::GAnalyticsSendEvent", "[eventCategory:%ls, eventAction:%ls, eventLabel:%ls]",
                 qUtf16Printable(category), qUtf16Printable(action), qUtf16Printable(label));
    Record(QStringLiteral("GAnalyticsSendEvent:%1,%2,%3").arg(category, action, label));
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
