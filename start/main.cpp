#include "feed/compose/FeedTagPickers.h"
#include "image/PixPool.h"
#include "login/LoginDlg.h"
#include "main/MainWindow.h"
#include "platform/HeapSettings.h"
#include "resources/HolvikResources.h"
#include "start/Application.h"
#include "start/KitRegistration.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSystemTrayIcon>

int main(int argc, char* argv[])
{
    HeapSettings::Apply();
    // A widget program draws without OpenGL: Qt's xcb plugin would otherwise load and probe the
    // GL stack at start, which costs more than the rest of the start-up.
    if (qEnvironmentVariableIsEmpty("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    HolvikInitResources();
    RegisterFeedTagPickers();
    RegisterKitServices();
    Application app(argc, argv);
    ProfilePictureSource::Install(PixPool::GetInstance());

    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        QMessageBox::critical(nullptr, QObject::tr("ERROR"), QObject::tr("Can't support tray icon."),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return 1;
    }
    if (app.IsRunning())
        return 0;
    if (!app.InitializeLanguage())
        return 0;
    app.InitializeFont();
    // The update check makes the login's windows during its pause: they go unseen when the
    // program ends before the login.
    if (app.RunUpdater() || !app.ShowAgreement()) {
        delete MainWindow::FindInstance();
        delete LoginDlg::FindInstance();
        return 0;
    }

    MainWindow* mainWindow = app.GetMainWindow();
    mainWindow->ShowLoginDlg();
    const int code = app.exec();
    delete mainWindow;
    return code;
}
