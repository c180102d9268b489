/*
 * Starts the client: resources and feed tag pickers are registered before the application object
 * exists, then a chain of start-up checks runs, any of which can end the process before the login
 * dialog and event loop.
 */
#include "app/Application.h"
#include "feed/FeedTagPickers.h"
#include "main/MainWindow.h"
#include "resources/HolvikResources.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSystemTrayIcon>

int main(int argc, char* argv[])
{
    HolvikInitResources();
    RegisterFeedTagPickers();
    Application app(argc, argv);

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
    if (app.RunUpdater())
        return 0;
    if (!app.ShowAgreement())
        return 0;

    MainWindow* mainWindow = MainWindow::GetInstance();
    mainWindow->SetCommandSource(&app);
    mainWindow->ShowLoginDlg();
    const int code = app.exec();
    // The main window is deleted only after the event loop has returned.
    delete mainWindow;
    return code;
}
