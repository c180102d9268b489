/*
 * Owns the tray menu and tray icon of the one TrayManager that GetInstance returns. Init must run
 * first: it builds the menu and wires its entries to the main window and the top bar. It can also
 * create the icon. Retranslate and UpdateMenu do nothing before Init, and the icon uses its menu.
 * The icon picture follows GetIconState, which is worked out from sign-in, app lock, unread feeds
 * and presence, and UpdateIcon replaces the picture only when that state changes. Icon activations
 * refresh the menu or open the windows, and a clicked balloon goes to PushNotifier.
 */
#include "main/TrayManager.h"

#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/Presence.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "events/PushNotifier.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/TeamPool.h"
#include "platform/TrayHost.h"

#include <QtGui/QIcon>
#include <QtWidgets/QAction>
#include <QtWidgets/QMenu>

namespace {

// In the order of the pictures (not of the states).
const char* const kPictureNames[6] = {"icon_main.ico",      "icon_logout.ico",    "icon_new.ico",
                                      "icon_empty.ico",     "icon_new_empty.ico", "icon_lock.ico"};
// The picture of each state.
constexpr int kPictureOfState[6] = {1, 0, 3, 2, 4, 5};
// Position of icon_lock.ico in kPictureNames; the constructor falls back to the common lock
// picture when the edition's folder yields none.
constexpr int kLockPicture = 5;

}  // namespace

TrayManager* TrayManager::GetInstance()
{
    // A function-local static with no parent, created on the first call.
    static TrayManager tray;
    return &tray;
}

TrayManager::TrayManager(QObject* parent)
    : QObject(parent)
{
    const QString folder = EditionConfig::GetInstance()->GetResourceFolder();
    for (int i = 0; i < 6; ++i)
        pictures_[i] = LoadPicture(QStringLiteral(":/Holvik/image/%1%2").arg(folder, QLatin1String(kPictureNames[i])));
    if (pictures_[kLockPicture].isNull())
        pictures_[kLockPicture] = LoadPicture(QStringLiteral(":/Holvik/image/icon_lock.ico"));
}

QPixmap TrayManager::LoadPicture(const QString& path) const
{
    // 32 pixels for any scale factor above 1, such as 1.25, otherwise 16.
    const int size = DpiUtil::ScaleFactor() > 1.0 ? 32 : 16;
    return CommonUtil::LoadIcoIcon(path).pixmap(size, size, QIcon::Normal, QIcon::Off);
}

QAction* TrayManager::AddAction(const char* name)
{
    // Parented to the menu's parent, the window given to Init, not to the menu itself.
    auto* action = new QAction(menu_->parent());
    action->setObjectName(QLatin1String(name));
    menu_->addAction(action);
    return action;
}

void TrayManager::Init(QWidget* mainWindow, bool withIcon)
{
    menu_ = new QMenu(mainWindow);
    menu_->setObjectName(QStringLiteral("trayMenu_"));
    mainAction_ = AddAction("trayMainAction_");
    colleaguesAction_ = AddAction("trayColleaguesAction_");
    conversationsAction_ = AddAction("trayConversationsAction_");
    menu_->addSeparator();
    versionAction_ = AddAction("trayVersionAction_");
    lockAction_ = AddAction("trayLockAction_");
    logoutAction_ = AddAction("trayLogoutAction_");
    quitAction_ = AddAction("trayQuitAction_");
    Retranslate();
    // Every host shows the menu on its own; the entries follow the state each time.
    connect(menu_, &QMenu::aboutToShow, this, &TrayManager::UpdateMenu);
    // Version and quit stay enabled; the other entries wait for UpdateMenu to judge the session.
    for (QAction* action : {mainAction_, colleaguesAction_, conversationsAction_, lockAction_, logoutAction_})
        action->setEnabled(false);

    // The window is being built: it is reached through the argument, not the singleton.
    if (auto* window = qobject_cast<MainWindow*>(mainWindow))
        connect(mainAction_, &QAction::triggered, window, &MainWindow::OnTrayShowMainAction);
    // Connected once, to the top bar that exists when Init runs.
    HeadWidget* head = HeadWidget::GetInstance();
    connect(colleaguesAction_, &QAction::triggered, head, &HeadWidget::OnDepartmentViewAction);
    connect(conversationsAction_, &QAction::triggered, head, &HeadWidget::OnRoomViewAction);
    connect(versionAction_, &QAction::triggered, head, &HeadWidget::OnVersionAction);
    connect(lockAction_, &QAction::triggered, head, &HeadWidget::OnAppLockAction);
    connect(logoutAction_, &QAction::triggered, head, &HeadWidget::OnLogOutAction);
    connect(quitAction_, &QAction::triggered, head, &HeadWidget::OnQuitAction);
    if (withIcon)
        CreateTrayIcon(mainWindow);
}

void TrayManager::Retranslate()
{
    if (!menu_)
        return;
    mainAction_->setText(tr("Main Window"));
    colleaguesAction_->setText(tr("Colleagues Window"));
    conversationsAction_->setText(tr("Conversations Window"));
    versionAction_->setText(tr("Version"));
    lockAction_->setText(tr("Switch to lock mode"));
    logoutAction_->setText(tr("Log out"));
    quitAction_->setText(tr("Quit"));
}

void TrayManager::CreateTrayIcon()
{
    CreateTrayIcon(MainWindow::GetInstance());
}

void TrayManager::CreateTrayIcon(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    trayIcon_ = new QSystemTrayIcon(mainWindow);
    trayIcon_->setObjectName(QStringLiteral("trayIcon_"));
    trayIcon_->setContextMenu(menu_);
    trayIcon_->setToolTip(EditionConfig::GetProductName());
    // Asked once now, as Qt asks when it picks the host.
    if (!TrayHost::ReportsDoubleClicks())
        WriteLog(2, "TrayManager::CreateTrayIcon", "the tray host reports no double clicks: one click opens the windows");
    // Recorded so UpdateIcon can tell whether the picture needs replacing.
    shownState_ = GetIconState(qobject_cast<MainWindow*>(mainWindow));
    trayIcon_->setIcon(MakeIcon(shownState_));
    trayIcon_->setVisible(true);
    connect(trayIcon_, &QSystemTrayIcon::activated, this, &TrayManager::OnActivate);
    connect(trayIcon_, &QSystemTrayIcon::messageClicked, this, &TrayManager::OnMessageClicked);
}

void TrayManager::UpdateIcon()
{
    if (!trayIcon_)
        return;
    const int state = GetIconState(MainWindow::GetInstance());
    // Setting the same picture again only repaints the tray cell, which on a tray without an alpha
    // channel first reads its background back from the display: every presence answer did that.
    if (state == shownState_ && !trayIcon_->icon().isNull())
        return;
    shownState_ = state;
    trayIcon_->setIcon(MakeIcon(state));
}

int TrayManager::GetIconState(MainWindow* window)
{
    // Checked in order, so signed out wins over lock and lock wins over unread. For example,
    // signed in, unlocked, three unread feeds and inactive presence give state_new_empty.
    if (!window || !window->IsSignedIn())
        return state_logout;
    if (MainWindow::IsAppLocked())
        return state_lock;
    const bool unread = window->GetInformFeedCount() > 0;
    if (IsPresenceActive())
        return unread ? state_new : state_main;
    return unread ? state_new_empty : state_empty;
}

QIcon TrayManager::MakeIcon(int state) const
{
    // An unknown state gives an empty icon, and UpdateIcon's null check then makes it try again on
    // its next call.
    if (state < 0 || state > 5)
        return QIcon();
    return QIcon(pictures_[kPictureOfState[state]]);
}

void TrayManager::UpdateMenu()
{
    if (!menu_)
        return;
    MainWindow* window = MainWindow::GetInstance();
    const bool signedIn = window->IsSignedIn();
    const bool open = signedIn && !MainWindow::IsAppLocked();
    logoutAction_->setEnabled(signedIn);
    for (QAction* action : {mainAction_, colleaguesAction_, conversationsAction_, lockAction_})
        action->setEnabled(open);
    // Signed in with no teams still leaves log out and lock enabled; only the three window entries
    // turn off.
    if (signedIn && TeamPool::GetTeamCount() == 0) {
        for (QAction* action : {mainAction_, colleaguesAction_, conversationsAction_})
            action->setEnabled(false);
    }
}

void TrayManager::OpenWindowsByTrayType()
{
    MainWindow* window = MainWindow::GetInstance();
    UserConfig* config = UserConfig::GetInstance();
    // Mode 1 whenever no one is signed in or there is no user config; otherwise the user's chosen
    // tray open type.
    const int mode = window->IsSignedIn() && config ? config->TrayOpenType() : 1;
    window->ShowMainWindow(mode);
}

void TrayManager::ShowMessage(const QString& title, const QString& text, int icon, int durationMs)
{
    // The int icon is cast straight to QSystemTrayIcon::MessageIcon; without a tray icon nothing
    // is shown.
    if (trayIcon_)
        trayIcon_->showMessage(title, text, QSystemTrayIcon::MessageIcon(icon), durationMs);
}

void TrayManager::OnActivate(QSystemTrayIcon::ActivationReason reason)
{
    // A host without double clicks (StatusNotifierItem): its one activation is the double click.
    if (reason == QSystemTrayIcon::Trigger && !TrayHost::ReportsDoubleClicks())
        reason = QSystemTrayIcon::DoubleClick;
    // Only context and double-click activations act; a single click on a host that reports double
    // clicks, and a middle click, are ignored.
    switch (reason) {
    case QSystemTrayIcon::Context:
        UpdateMenu();
        break;
    case QSystemTrayIcon::DoubleClick:
        UpdateIcon();
        OpenWindowsByTrayType();
        break;
    default:
        break;
    }
}

void TrayManager::OnMessageClicked()
{
    // Any clicked balloon opens the main window through PushNotifier, whatever message it showed.
    PushNotifier::GetInstance()->ShowMainWindow();
}
