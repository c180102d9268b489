#pragma once

// The program's icon in the tray: its picture tells whether someone is signed in, whether the
// application is locked, whether the presence is active and whether unread notifications wait; its
// menu offers the windows and the sign-in commands; a double click opens the windows the user
// chose; the program's balloons are shown through it. One per process (GetInstance), built by the
// main window's constructor (the icon of a main window made ahead of the login comes with the login
// window); menu, actions and icon are children of the main window.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtGui/QPixmap>
#include <QtWidgets/QSystemTrayIcon>

class MainWindow;
class QAction;
class QIcon;
class QMenu;
class QWidget;

class TrayManager : public QObject
{
    Q_OBJECT

public:
    // Tray states, in the order of the pictures.
    enum IconState
    {
        state_logout = 0,
        state_main = 1,
        state_empty = 2,
        state_new = 3,
        state_new_empty = 4,
        state_lock = 5,
    };

    static TrayManager* GetInstance();

    // Builds the menu and its seven actions, then the icon unless `withIcon` is false
    // (CreateTrayIcon makes it later); once, by the main window.
    void Init(QWidget* mainWindow, bool withIcon = true);
    void CreateTrayIcon(QWidget* mainWindow);
    void CreateTrayIcon();
    // The picture of the main window's current state; nothing before the icon exists.
    void UpdateIcon();
    static int GetIconState(MainWindow* window);
    QIcon MakeIcon(int state) const;
    // Enables the entries from the sign-in, lock and team state; run when the menu is asked for.
    void UpdateMenu();
    void OpenWindowsByTrayType();
    void ShowMessage(const QString& title, const QString& text, int icon, int durationMs);
    void Retranslate();

    QSystemTrayIcon* GetTrayIcon() const { return trayIcon_; }
    QMenu* GetMenu() const { return menu_; }
    // The state whose picture the icon shows now; -1 before the icon exists.
    int ShownState() const { return shownState_; }

public slots:
    void OnActivate(QSystemTrayIcon::ActivationReason reason);
    void OnMessageClicked();

private:
    explicit TrayManager(QObject* parent = nullptr);
    QAction* AddAction(const char* name);
    QPixmap LoadPicture(const QString& path) const;

    QMenu* menu_ = nullptr;
    QAction* mainAction_ = nullptr;
    QAction* colleaguesAction_ = nullptr;
    QAction* conversationsAction_ = nullptr;
    QAction* versionAction_ = nullptr;
    QAction* lockAction_ = nullptr;
    QAction* logoutAction_ = nullptr;
    QAction* quitAction_ = nullptr;
    // main, logout, new, empty, new-empty, lock
    QPixmap pictures_[6];
    // Owned by the main window it was made for.
    QPointer<QSystemTrayIcon> trayIcon_;
    int shownState_ = -1;
};
