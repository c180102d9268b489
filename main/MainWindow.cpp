#include "main/MainWindow.h"

#include "api/Holvikapi.h"
#include "app/Application.h"
#include "app/EditionConfig.h"
#include "app/Log.h"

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
    setWindowTitle(EditionConfig::GetProductName());
    resize(320, 480);
}

MainWindow::~MainWindow()
{
    if (g_mainWindow == this)
        g_mainWindow = nullptr;
}

void MainWindow::Record(const QString& call)
{
    calls_.append(call);
    WriteLog(1, "MainWindow", "%ls", qUtf16Printable(call));
}

void MainWindow::ShowLoginDlg()
{
    Record(QStringLiteral("ShowLoginDlg"));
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

void MainWindow::ProcessCommand()
{
    // A command only opens a conversation; it never sends anything by itself.
    quint64 team = 0;
    QString account;
    Application* app = Application::Instance();
    if (app && app->ReadCommand(&team, &account)) {
        app->ClearCommand();
        Record(QStringLiteral("ProcessCommand:%1,%2").arg(team).arg(account));
        return;
    }
    Record(QStringLiteral("ProcessCommand"));
}
