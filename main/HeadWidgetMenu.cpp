// The top bar's main menu: its entries, what each does, the windows it opens at most once (the
// version and preferences dialogs and the service's make-team, invite and notices pages) and
// how they are closed at log-out.

#include "main/HeadWidget.h"

#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "config/MainConfigDlg.h"
#include "feed/groups/FeedGroupOrderingDlg.h"
#include "login/VersionDlg.h"
#include "main/ChangeViewWidget.h"
#include "main/MainWindow.h"
#include "main/TeamLinkMenu.h"
#include "main/WebAddress.h"
#include "main/WebModule.h"
#include "main/WebModuleLibrary.h"
#include "main/WebWindow.h"
#include "org/TeamPool.h"
#include "profile/UserExtra.h"
#include "search/SearchWidget.h"
#include "widgets/MsgBox.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QEvent>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace {

// "<address>?<name>=<value>" with the value percent-encoded; an address that is not a valid
// absolute one gives an invalid URL.
QUrl AddressWithQuery(const QString& address, const char* name, const QString& value)
{
    // Only the value is percent-encoded, so a value "a b&c" becomes "a%20b%26c"; the address and
    // the name are used as given.
    const QString text = QStringLiteral("%1?%2=%3")
                             .arg(address, QLatin1String(name), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    // StrictMode leaves a malformed text invalid. An address with no scheme, such as "notices",
    // parses as relative and is turned into an empty QUrl, which later fails to open.
    const QUrl url(text, QUrl::StrictMode);
    return url.isRelative() ? QUrl() : url;
}

// Raises and activates the window when it is open.
bool RaiseOpen(QWidget* window)
{
    // A QPointer whose window was deleted converts to null here. Callers then get false and make a
    // fresh window.
    if (!window)
        return false;
    window->raise();
    window->activateWindow();
    return true;
}

void Close(QWidget* window)
{
    if (window)
        window->close();
}

}  // namespace

// Adds the action members as they stand, and they start null. They must be made before this runs.
void HeadWidget::CreateMenus()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    mainMenu_ = new QMenu(this);
    mainMenu_->setObjectName(QStringLiteral("mainMenu_"));
    linkMenu_ = new TeamLinkMenu(tr("link"), mainMenu_);
    linkMenu_->setObjectName(QStringLiteral("linkMenu_"));
    mainMenu_->addMenu(linkMenu_);
    // Shown once a team has a link (RefreshTeamLinks).
    linkMenu_->menuAction()->setVisible(false);
    mainMenu_->addSeparator();
    // Edition type 4 has no notices entry.
    if (edition->editionType_ != 4)
        mainMenu_->addAction(noticesAction_);
    if (!edition->GetSupportUrl().isEmpty())
        mainMenu_->addAction(supportAction_);
    if (!edition->GetNewTeamUrl().isEmpty())
        mainMenu_->addAction(makeTeamAction_);
    mainMenu_->addSeparator();

    toolMenu_ = new QMenu(mainMenu_);
    toolMenu_->setObjectName(QStringLiteral("toolMenu_"));
    toolMenu_->addAction(searchAction_);
    toolMenu_->addSeparator();
    toolMenu_->addAction(colleaguesAction_);
    toolMenu_->addAction(conversationsAction_);
    if (edition->IsNoteEnabled())
        toolMenu_->addAction(noteAction_);
    toolMenu_->addAction(notifyAction_);
    mainMenu_->addMenu(toolMenu_);

    // At most the first two launchers get a menu entry. StartLauncher is only reached with index 0
    // or 1, so any further launcher is ignored.
    const QList<EditionLauncher> launchers = edition->GetLaunchers();
    if (!launchers.isEmpty()) {
        mainMenu_->addAction(launchers.at(0).label, this, &HeadWidget::OnCustomerMenu1Action);
        if (launchers.size() > 1)
            mainMenu_->addAction(launchers.at(1).label, this, &HeadWidget::OnCustomerMenu2Action);
    }
    // With a homepage, the homepage and version entries share a submenu. Without one, the version
    // entry sits directly in the main menu.
    if (!edition->GetHomepageUrl().isEmpty()) {
        infoMenu_ = new QMenu(mainMenu_);
        infoMenu_->setObjectName(QStringLiteral("infoMenu_"));
        infoMenu_->addAction(homepageAction_);
        infoMenu_->addAction(aboutAction_);
        mainMenu_->addMenu(infoMenu_);
    } else {
        mainMenu_->addAction(aboutAction_);
    }
    mainMenu_->addSeparator();
    mainMenu_->addAction(configAction_);
    mainMenu_->addAction(lockAction_);
    mainMenu_->addAction(logoutAction_);
    mainMenu_->addAction(quitAction_);
    // The tool and info submenus are made without titles, and their texts are set here.
    RetitleMenus();
}

// Rebuilds the whole link submenu from the team pool on each call. Clearing first keeps a team
// from being listed twice.
void HeadWidget::RefreshTeamLinks()
{
    QList<team_info> teams;
    TeamPool::GetTeamList(teams);
    linkMenu_->Clear();
    const QString loginId = MainWindow::GetInstance()->GetUserId();
    bool added = false;
    for (const team_info& team : qAsConst(teams)) {
        // A team needs a link address and a positive width and height. A team with width 0 is
        // skipped.
        if (team.direct_url.isEmpty() || team.direct_width <= 0 || team.direct_height <= 0)
            continue;
        linkMenu_->AddLink(team.index, team.name, loginId, team.direct_url, team.direct_width, team.direct_height);
        added = true;
    }
    // The submenu is hidden again when no team qualified.
    SetTeamLinksVisible(added);
}

void HeadWidget::SetTeamLinksVisible(bool visible)
{
    linkMenu_->menuAction()->setVisible(visible);
}

// ---- menu actions

void HeadWidget::OnAppLockAction()
{
    MainWindow::GetInstance()->StartAppLock();
}

// The automatic-login token and flag are cleared before the log-out starts, so the next start asks
// for a sign-in.
void HeadWidget::OnLogOutAction()
{
    GlobalConfig* config = GlobalConfig::GetInstance();
    config->SetAutoLoginToken(QString());
    config->SetAutoLogin(false);
    MainWindow::GetInstance()->StartLogOut(MainWindow::logout_user);
}

void HeadWidget::OnQuitAction()
{
    // Quitting schedules a log-out with the quit reason rather than starting it here.
    MainWindow::GetInstance()->ScheduleLogOut(MainWindow::logout_quit);
}

void HeadWidget::OnSupportAction()
{
    WebAddress::OpenInDesktop(QUrl(EditionConfig::GetInstance()->GetSupportUrl(), QUrl::StrictMode));
}

void HeadWidget::OnHomePageAction()
{
    WebAddress::OpenInDesktop(QUrl(EditionConfig::GetInstance()->GetHomepageUrl(), QUrl::StrictMode));
}

void HeadWidget::OnVersionAction()
{
    VersionDlg::ShowFor(this, versionDlg_);
}

void HeadWidget::OnOptionAction()
{
    // An open preferences dialog is reused, not duplicated.
    if (RaiseOpen(configDlg_))
        return;
    configDlg_ = new MainConfigDlg(this);
    // Deleted on close, which sets the QPointer back to null, so the next call makes a new dialog.
    configDlg_->setAttribute(Qt::WA_DeleteOnClose);
    configDlg_->show();
    RaiseOpen(configDlg_);
}

void HeadWidget::ShowPermissionMessage(QWidget* parent)
{
    MsgBox::Information(parent, tr("Notice"), tr("You do not have permission."), QMessageBox::Ok);
}

QWidget* HeadWidget::OpenServicePage(const QUrl& url, const QString& title, const QSize& size, bool withToken)
{
    // The host check comes before anything is created, so a token never reaches a page that is not
    // a service web host.
    if (withToken && !WebAddress::IsServiceWebUrl(url)) {
        // The address itself is not logged: it carries the token.
        WriteLog(1, "HeadWidget::OpenServicePage", "not a service web page: nothing opened");
        return nullptr;
    }
    WebModule* module = WebModuleLibrary::Get();
    QWidget* view = module ? module->NewView() : nullptr;
    WebWindow* page = qobject_cast<WebWindow*>(view);
    // Without the web module, or when its view is not a WebWindow, the view is deleted and the
    // caller gets null.
    if (!page) {
        delete view;
        return nullptr;
    }
    view->setAttribute(Qt::WA_DeleteOnClose);
    // For example "<product> - Make Team".
    view->setWindowTitle(QStringLiteral("%1 - %2").arg(EditionConfig::GetProductName(), title));
    if (size.isValid())
        view->setFixedSize(size);
    page->SetScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAsNeeded);
    // A page that fails to open is deleted here, so the caller only ever holds a shown-ready
    // WebWindow or null.
    if (!page->OpenPage(url)) {
        delete view;
        return nullptr;
    }
    return view;
}

void HeadWidget::OnTeamAction()
{
    const QString address = EditionConfig::GetInstance()->GetNewTeamUrl();
    if (address.isEmpty())
        return;
    // The right is checked before an open page is raised, so without it even an open page is not
    // brought forward.
    if (!GetMyUserExtra()->can_make_team) {
        ShowPermissionMessage(this);
        return;
    }
    if (RaiseOpen(teamMakeView_))
        return;
    // The page reads the access token from its address: only a service web host gets it.
    teamMakeView_ = OpenServicePage(AddressWithQuery(address, "token", Holvikapi::GetAccessToken()), tr("Make Team"),
                                    QSize(DpiUtil::Scale(600), DpiUtil::Scale(560)), true);
    if (!teamMakeView_)
        return;
    // The cast cannot fail here, because OpenServicePage returns only views that are WebWindows.
    qobject_cast<WebWindow*>(teamMakeView_)->ConnectUrlChanged(this, [this](const QUrl& url) { OnTeamUrlChanged(url); });
    // When the page closes, for any reason, the team list is requested again, so a newly made team
    // shows up.
    connect(teamMakeView_.data(), &QObject::destroyed, this, &HeadWidget::OnDestroyedTeamMakeView);
    teamMakeView_->show();
    // The page is shown first and then brought to the front.
    CommonUtil::BringWindowToFront(teamMakeView_, true);
}

void HeadWidget::OnTeamUrlChanged(const QUrl& url)
{
    if (url.toString().indexOf(QLatin1String("/complete")) > 0)
        Close(teamMakeView_);
}

void HeadWidget::OnDestroyedTeamMakeView(QObject*)
{
    // Does nothing when there is no main window, for example while the application is shutting
    // down.
    if (MainWindow* window = MainWindow::FindInstance())
        window->RequestTeams(true, true);
}

void HeadWidget::ShowTeamInviteView(quint64 team)
{
    const QString address = EditionConfig::GetInstance()->GetInviteUrl();
    if (address.isEmpty())
        return;
    if (RaiseOpen(teamInviteView_))
        return;
    // The team index becomes a path segment. Team 42 gives "<invite address>/42?token=…".
    const QString teamAddress = address + QLatin1Char('/') + QString::number(team);
    teamInviteView_ = OpenServicePage(AddressWithQuery(teamAddress, "token", Holvikapi::GetAccessToken()),
                                      tr("Invite Team"), QSize(DpiUtil::Scale(600), DpiUtil::Scale(550)), true);
    if (!teamInviteView_)
        return;
    qobject_cast<WebWindow*>(teamInviteView_)->ConnectUrlChanged(this,
                                                                 [this](const QUrl& url) { OnInviteUrlChanged(url); });
    // Unlike the make-team page, closing this page does not reload the team list.
    teamInviteView_->show();
}

void HeadWidget::OnInviteUrlChanged(const QUrl& url)
{
    if (url.toString().indexOf(QLatin1String("/complete")) > 0)
        Close(teamInviteView_);
}

void HeadWidget::OnNoticeAction()
{
    // A missing right shows a message even before the device is worked out.
    if (!GetMyUserExtra()->can_view_notice) {
        ShowPermissionMessage(this);
        return;
    }
    const QString device = GetNoticeDevice();
    if (device.isEmpty())
        return;
    const QUrl url = AddressWithQuery(EditionConfig::GetInstance()->GetNoticeUrl(), "device", device);
    // Edition type 3 keeps a single in-app page. If it is already open it is raised and reloaded
    // instead of being opened again.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        if (RaiseOpen(noticeView_)) {
            qobject_cast<WebWindow*>(noticeView_)->ReloadPage();
        } else {
            // No token is added, so the service-host check is skipped. The invalid size keeps the
            // page's own size.
            noticeView_ = OpenServicePage(url, tr("notices"), QSize(), false);
            if (!noticeView_)
                return;
            UserConfig* config = UserConfig::GetInstance();
            const QByteArray geometry = config ? config->NoticeDlgSize() : QByteArray();
            // The stored geometry is used only when the user keeps layouts and a geometry was
            // saved before.
            if (config && config->MaintainLayout() && !geometry.isEmpty())
                CommonUtil::RestoreGeometry(noticeView_, geometry);
            // The filter saves the page's geometry when it closes.
            noticeView_->installEventFilter(this);
            noticeView_->show();
        }
    } else if (!WebAddress::OpenInDesktop(url)) {
        return;
    }
    MainWindow* window = MainWindow::FindInstance();
    // Only while signed in: the checked time is stored as an ISO text and the badge is cleared.
    if (window && window->IsSignedIn()) {
        if (UserConfig* config = UserConfig::GetInstance())
            config->SetNoticeCheckedTime(QDateTime::currentDateTime().toString(Qt::ISODate));
        SetNoticeCount(0);
    }
}

bool HeadWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Stored while the page is still whole: closing deletes it.
    if (event->type() == QEvent::Close && watched == noticeView_.data()) {
        if (UserConfig* config = UserConfig::GetInstance())
            config->SetNoticeDlgSize(noticeView_->saveGeometry());
    }
    // The event is passed on, so the close goes ahead as normal.
    return QWidget::eventFilter(watched, event);
}

void HeadWidget::OnCustomerMenu1Action()
{
    StartLauncher(0);
}

void HeadWidget::OnCustomerMenu2Action()
{
    StartLauncher(1);
}

void HeadWidget::StartLauncher(int index)
{
    const QList<EditionLauncher> launchers = EditionConfig::GetInstance()->GetLaunchers();
    // An index past the list does nothing; with one launcher, the second entry is never made
    // anyway.
    if (index >= launchers.size())
        return;
    QString program = launchers.at(index).program;
    // "%applicationdir%" in the program path becomes this executable's folder.
    program.replace(QLatin1String("%applicationdir%"), QCoreApplication::applicationDirPath());
    QString argument = launchers.at(index).arguments;
    // "%userid%" in the argument becomes the signed-in login id.
    argument.replace(QLatin1String("%userid%"), MainWindow::GetInstance()->GetUserId());
    // One argument, no shell; the outcome is not reported.
    auto* process = new QProcess(this);
    process->start(program, {argument}, QIODevice::ReadWrite);
}

void HeadWidget::OnMinimizeWindowAction()
{
    QWidget* window = QApplication::activeWindow();
    // Only windows that show a minimise button are minimised.
    if (window && (window->windowFlags() & Qt::WindowMinimizeButtonHint))
        window->showMinimized();
}

void HeadWidget::OnCloseWindowAction()
{
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    // A full-screen window first returns to normal size instead of closing.
    if (window->isFullScreen()) {
        window->showNormal();
        return;
    }
    MainWindow* main = MainWindow::GetInstance();
    // An attached change-view window closes the main window itself, not only its own window.
    if (qobject_cast<ChangeViewWidget*>(window) && main->IsAttachedWindow(window))
        main->close();
    else
        window->close();
}

void HeadWidget::OnQuickChattAction()
{
    MainWindow::GetInstance()->ShowQuickChat();
}

void HeadWidget::CloseChildWindows()
{
    // Each QPointer converts to a raw pointer when the list is built. Windows already closed are
    // null and skipped by Close, and delete-on-close windows are deleted as they close.
    linkMenu_->CloseAllViews();
    for (QWidget* window : std::initializer_list<QWidget*>{teamMakeView_, teamInviteView_, noticeView_, versionDlg_,
                                                           searchWidget_, configDlg_, orderingDlg_})
        Close(window);
}
