/*
 * Builds and runs the strip across the top of the main window: a 65-pixel bar holding the
 * own-profile widget, six customer buttons, the view tabs and the menu button, over a base widget
 * that holds the feed tab while a session runs. One instance is shared through GetInstance and
 * FindInstance. StartSession creates the feed tab with its HeadFeedHost and starts the application
 * session; EndSession removes the tab, clears pending API answers, ends the event thread and stops
 * the session. Note events update the note box and, for other users' notes, fetch a summary that
 * ends in a popup and a minimised note viewer.
 */
#include "main/HeadWidget.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/NoteRecords.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilShell.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "edition/HCustomBtnController_base.h"
#include "events/AlertStore.h"
#include "events/PushNotifier.h"
#include "events/ResponseEventThread.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/HeadFeedHost.h"
#include "main/AppSession.h"
#include "main/ChangeViewWidget.h"
#include "main/HeadProfileHost.h"
#include "main/MainWindow.h"
#include "main/TeamLinkMenu.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteEventStore.h"
#include "note/NoteWidget.h"
#include "org/OrgSession.h"
#include "profile/MyProfileWidget.h"
#include "profile/OwnProfileStore.h"
#include "profile/UserExtra.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>
#include <QtWidgets/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QVBoxLayout>

#include <memory>

namespace {

// The shared instance: set by the first GetInstance call and cleared by the destructor only when
// it points to the object being destroyed.
HeadWidget* g_headWidget = nullptr;

// Gives a pointer as an integer for the %llu log fields, so a missing event thread logs as 0.
quint64 Number(const void* pointer)
{
    return quint64(reinterpret_cast<quintptr>(pointer));
}

const QString kNewNoticesIcon = QStringLiteral(":/Holvik/image/menu_new.png");
constexpr int kButtonSize = 34;

bool SignedIn()
{
    const MainWindow* window = MainWindow::FindInstance();
    return window && window->IsSignedIn();
}

}  // namespace

// Creates the top bar without a parent on the first call; FindInstance never creates and returns
// null before that.
HeadWidget* HeadWidget::GetInstance()
{
    if (!g_headWidget)
        g_headWidget = new HeadWidget;
    return g_headWidget;
}

HeadWidget* HeadWidget::FindInstance()
{
    return g_headWidget;
}

HeadWidget::HeadWidget()
    : QWidget(nullptr),
      api_(new Holvikapi(nullptr))
{
    // SetupForm must run first: it creates feedsBaseWidget_ and the profile widget that the next
    // steps use.
    SetupForm();
    // StartSession and EndSession add and remove the feed tab through feedsBaseWidget_->layout(),
    // so this layout has to exist before any session; zero spacing and margins let the tab fill
    // the area.
    auto* feedsLayout = new QHBoxLayout(feedsBaseWidget_);
    feedsLayout->setObjectName(QStringLiteral("feedsBaseWidgetLayout"));
    feedsLayout->setSpacing(0);
    feedsLayout->setContentsMargins(0, 0, 0, 0);

    connect(this, &HeadWidget::sig_ProfileChanged, profileWidget_, &MyProfileWidget::OnProfileChanged);
    // The top bar owns the host through a unique_ptr and the profile widget only borrows it; the
    // destructor takes it back from the widget before the unique_ptr releases it.
    profileHost_ = std::make_unique<HeadProfileHost>(this);
    profileWidget_->SetHost(profileHost_.get());
    profileWidget_->SetStore(AppSession::GetInstance()->GetProfileStore());
    AppSession::GetInstance()->ProvideServices();
    // Signal to signal: each profile change the top bar announces is passed on as OrgSession's own
    // sig_ProfileChanged.
    connect(this, &HeadWidget::sig_ProfileChanged, OrgSession::GetInstance(), &OrgSession::sig_ProfileChanged);
    const NoteEventStore* notes = AppSession::GetInstance()->GetNoteEvents();
    connect(notes, &NoteEventStore::sig_NewNote, this, &HeadWidget::OnEventNewNote);
    connect(notes, &NoteEventStore::sig_ReadNote, this, &HeadWidget::OnEventReadNote);
    connect(notes, &NoteEventStore::sig_RemoveNote, this, &HeadWidget::OnEventRemoveNote);
    connect(notes, &NoteEventStore::sig_RemoveNoteAll, this, &HeadWidget::OnEventRemoveNoteAll);

    // Order matters: InitTabButtons gives the tabs their tooltips before ApplyTabShortcuts appends
    // the key names, and the cloud tooltip set below for edition type 3 overrides the one
    // InitTabButtons set.
    CreateActions();
    InitTabButtons();
    ApplyTabShortcuts();
    CreateMenus();
    const int editionType = EditionConfig::GetInstance()->editionType_;
    // Edition type 3 retitles the cloud button, matching OnCloudAction, which opens the document
    // folder for that type; type 4 hides the button.
    if (editionType == 3)
        cloudButton_->setToolTip(tr("Open VORN folder"));
    else if (editionType == 4)
        cloudButton_->hide();
    DpiUtil::ScaleWidgetTree(this);
    // The application object offers the signal when it is the program's own.
    QObject* app = QCoreApplication::instance();
    // Connected by name with the SIGNAL/SLOT macros because the signal is only known at run time;
    // checking indexOfSignal first avoids a failed connect on an application object without it.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
}

HeadWidget::~HeadWidget()
{
    FinalEventThread();
    delete api_;
    // profileHost_ is destroyed after this body, while the profile widget, a child, is deleted
    // later by the QWidget destructor; clearing the host here keeps the widget from holding a
    // freed host in between.
    profileWidget_->SetHost(nullptr);
    AppSession::GetInstance()->WithdrawServices();
    // Only the shared instance clears the global, so deleting any other HeadWidget leaves it
    // alone.
    if (g_headWidget == this)
        g_headWidget = nullptr;
}

// ---- form

void HeadWidget::SetupForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HeadWidget"));
    resize(678, 537);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(0, 0);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setMinimumSize(0, 65);
    // Minimum and maximum height are both 65, so the strip keeps that height; 16777215 is Qt's
    // largest widget size, leaving the width free.
    buttonWidget_->setMaximumSize(16777215, 65);
    buttonWidget_->setStyleSheet(QStringLiteral("background: %1").arg(KitStyle::Sheet(KitStyle::Brand())));
    auto* strip = new QHBoxLayout(buttonWidget_);
    strip->setObjectName(QStringLiteral("horizontalLayout"));
    strip->setSpacing(5);
    strip->setContentsMargins(0, 0, 15, 0);

    profileWidget_ = new MyProfileWidget(buttonWidget_);
    profileWidget_->setObjectName(QStringLiteral("profileWidget_"));
    profileWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    strip->addWidget(profileWidget_);
    static const char* const customerNames[6] = {"customerBtn1_", "customerBtn2_", "customerBtn3_",
                                                 "customerBtn4_", "customerBtn5_", "customerBtn6_"};
    // All six customer buttons are built now and hidden at the end of this method;
    // InitCustomerButtons decides later which to show.
    for (int i = 0; i < 6; ++i)
        customerBtn_[i] = AddButton(strip, customerNames[i]);
    customerBtnBar_ = AddBar(strip, "customerBtnBar_");
    departmentButton_ = AddButton(strip, "departmentButton_");
    roomButton_ = AddButton(strip, "roomButton_");
    noteButton_ = AddButton(strip, "noteButton_");
    notifyButton_ = AddButton(strip, "notifyButton_");
    searchButton_ = AddButton(strip, "searchButton_");
    AddBar(strip, "line_2");
    fileViewButton_ = AddButton(strip, "fileViewButton_");
    cloudButton_ = AddButton(strip, "cloudButton_");
    AddBar(strip, "line_3");
    menuButton_ = AddButton(strip, "menuButton_");
    verticalLayout->addWidget(buttonWidget_);

    feedsBaseWidget_ = new QWidget(this);
    feedsBaseWidget_->setObjectName(QStringLiteral("feedsBaseWidget_"));
    feedsBaseWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    feedsBaseWidget_->setMinimumSize(0, 0);
    verticalLayout->addWidget(feedsBaseWidget_);

    for (QSkinButton* button : CustomerButtons())
        button->setText(QString());
    noteButton_->setText(QString());
    // Hidden, with their bar, until InitCustomerButtons runs, so an edition without such buttons
    // never shows an empty group.
    for (QWidget* hidden : CustomerButtons())
        hidden->hide();
    customerBtnBar_->hide();
}

QSkinButton* HeadWidget::AddButton(QHBoxLayout* strip, const char* name)
{
    auto* button = new QSkinButton(buttonWidget_);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSize, kButtonSize);
    strip->addWidget(button);
    return button;
}

QFrame* HeadWidget::AddBar(QHBoxLayout* strip, const char* name)
{
    auto* bar = new QFrame(buttonWidget_);
    bar->setObjectName(QLatin1String(name));
    // A plain vertical line in a 4 by 26 box, coloured with the brand's head-bar colour.
    bar->setFixedSize(4, 26);
    bar->setFrameShape(QFrame::VLine);
    bar->setFrameShadow(QFrame::Plain);
    bar->setStyleSheet(QStringLiteral("color: %1").arg(KitStyle::Sheet(KitStyle::BrandHeadBar())));
    strip->addWidget(bar);
    return bar;
}

QList<QSkinButton*> HeadWidget::CustomerButtons() const
{
    // Index i holds customerBtn_[i], the order that OnCustomerButton's index, HeadCustomerRect and
    // the controller's InitButtons all rely on.
    return {customerBtn_[0], customerBtn_[1], customerBtn_[2], customerBtn_[3], customerBtn_[4], customerBtn_[5]};
}

// ---- actions, tab buttons, menus

QAction* HeadWidget::MakeAction(void (HeadWidget::*slot)())
{
    // Parented to the top bar, so each action is deleted with it; the slot runs on every trigger,
    // from a menu or a shortcut.
    auto* action = new QAction(this);
    connect(action, &QAction::triggered, this, slot);
    return action;
}

void HeadWidget::CreateActions()
{
    conversationsAction_ = MakeAction(&HeadWidget::OnRoomViewAction);
    colleaguesAction_ = MakeAction(&HeadWidget::OnDepartmentViewAction);
    logoutAction_ = MakeAction(&HeadWidget::OnLogOutAction);
    lockAction_ = MakeAction(&HeadWidget::OnAppLockAction);
    quitAction_ = MakeAction(&HeadWidget::OnQuitAction);
    supportAction_ = MakeAction(&HeadWidget::OnSupportAction);
    makeTeamAction_ = MakeAction(&HeadWidget::OnTeamAction);
    homepageAction_ = MakeAction(&HeadWidget::OnHomePageAction);
    aboutAction_ = MakeAction(&HeadWidget::OnVersionAction);
    noticesAction_ = MakeAction(&HeadWidget::OnNoticeAction);
    searchAction_ = MakeAction(&HeadWidget::OnSearchWidgetAction);
    configAction_ = MakeAction(&HeadWidget::OnOptionAction);
    notifyAction_ = MakeAction(&HeadWidget::OnNotifyAction);
    noteAction_ = MakeAction(&HeadWidget::OnNoteAction);
    SetActionTexts();
    // Logout starts disabled; UpdateSessionActions enables it once a main window reports a
    // signed-in user.
    logoutAction_->setEnabled(false);
    lockAction_->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_L));
    searchAction_->setShortcut(QKeySequence(Qt::Key_F3));
    configAction_->setShortcut(QKeySequence(Qt::Key_F4));
    // Added to the top bar so their shortcuts work while its window is active; the other actions
    // get no shortcut here.
    addActions({lockAction_, searchAction_, configAction_, colleaguesAction_, conversationsAction_, noteAction_,
                notifyAction_});
}

void HeadWidget::SetActionTexts()
{
    conversationsAction_->setText(tr("conversations"));
    colleaguesAction_->setText(tr("colleagues"));
    logoutAction_->setText(tr("logout"));
    lockAction_->setText(tr("switch to lock mode"));
    quitAction_->setText(tr("quit"));
    supportAction_->setText(tr("customer support"));
    makeTeamAction_->setText(tr("make team"));
    homepageAction_->setText(tr("homepage"));
    aboutAction_->setText(tr("about"));
    noticesAction_->setText(tr("notices"));
    searchAction_->setText(tr("search"));
    configAction_->setText(tr("config"));
    notifyAction_->setText(tr("notify"));
    noteAction_->setText(tr("Note"));
}

void HeadWidget::InitTabButtons()
{
    struct Tab
    {
        QSkinButton* button;
        QRect frame;
        void (HeadWidget::*slot)();
    };
    // Picks one row's frame from the head-menu sprite; every view tab uses the same picture with
    // its own frame.
    const auto row = [](KitStyle::HeadMenuRow r) { return KitStyle::FrameRect(KitStyle::kHeadMenu, r); };
    const Tab tabs[] = {{departmentButton_, row(KitStyle::kHeadDepartment), &HeadWidget::OnDepartmentViewAction},
                        {roomButton_, row(KitStyle::kHeadRoom), &HeadWidget::OnRoomViewAction},
                        {noteButton_, row(KitStyle::kHeadNote), &HeadWidget::OnNoteAction},
                        {notifyButton_, row(KitStyle::kHeadNotify), &HeadWidget::OnNotifyAction},
                        {searchButton_, row(KitStyle::kHeadSearch), &HeadWidget::OnSearchWidgetAction},
                        {fileViewButton_, row(KitStyle::kHeadFiles), &HeadWidget::OnFilesAction},
                        {cloudButton_, row(KitStyle::kHeadCloud), &HeadWidget::OnCloudAction},
                        {menuButton_, row(KitStyle::kHeadMenuButton), &HeadWidget::OnMenuAction}};
    for (const Tab& tab : tabs)
        SetSkinRow(tab.button, QLatin1String(KitStyle::kHeadMenu.picture), tab.frame, tab.slot);
    // The customer buttons take their sprite from the edition's image path and their frames from
    // HeadCustomerRect by index.
    const QString customerSprite =
        EditionConfig::GetInstance()->GetEditionImagePath(QLatin1String(KitStyle::kHeadMenuCustomer.picture));
    const Tab customers[] = {{customerBtn_[0], KitStyle::HeadCustomerRect(0), &HeadWidget::OnCustomerBtn1Action},
                             {customerBtn_[1], KitStyle::HeadCustomerRect(1), &HeadWidget::OnCustomerBtn2Action},
                             {customerBtn_[2], KitStyle::HeadCustomerRect(2), &HeadWidget::OnCustomerBtn3Action},
                             {customerBtn_[3], KitStyle::HeadCustomerRect(3), &HeadWidget::OnCustomerBtn4Action},
                             {customerBtn_[4], KitStyle::HeadCustomerRect(4), &HeadWidget::OnCustomerBtn5Action},
                             {customerBtn_[5], KitStyle::HeadCustomerRect(5), &HeadWidget::OnCustomerBtn6Action}};
    for (const Tab& tab : customers)
        SetSkinRow(tab.button, customerSprite, tab.frame, tab.slot);
    SetTabToolTips();
    // Overrides the search tooltip SetTabToolTips just set with one translated string; on a
    // language change SetTabToolTips builds it again as "search" plus " (F3)".
    searchButton_->setToolTip(tr("search (F3)"));
}

void HeadWidget::SetSkinRow(QSkinButton* button, const QString& sprite, const QRect& frame,
                            void (HeadWidget::*slot)())
{
    // The image area is a square of the frame's height, the width ignored: a 40 by 34 frame gives
    // a 34 by 34 square before DpiUtil scaling.
    button->SetImageSize(DpiUtil::Scale(frame.height()), DpiUtil::Scale(frame.height()));
    const QPixmap skin = CommonUtil::LoadScaledPixmapRect(sprite, frame);
    // A null pixmap, from a missing sprite or frame, leaves the button's skin as it was; the click
    // is still connected.
    if (!skin.isNull())
        button->SetSkinPixmap(skin, false);
    connect(button, &QSkinButton::clicked, this, slot);
}

void HeadWidget::SetTabToolTips()
{
    departmentButton_->setToolTip(tr("colleagues"));
    roomButton_->setToolTip(tr("conversations"));
    noteButton_->setToolTip(tr("Note"));
    notifyButton_->setToolTip(tr("notifications"));
    searchButton_->setToolTip(tr("search") + QStringLiteral(" (F3)"));
    fileViewButton_->setToolTip(tr("storage Files"));
    cloudButton_->setToolTip(tr("cloud"));
    menuButton_->setToolTip(tr("menu"));
}

void HeadWidget::ApplyTabShortcuts()
{
    // Appends " (key)" to whatever tooltip the button has, so it must follow a fresh
    // SetTabToolTips; run twice in a row it would give "colleagues (F6) (F6)".
    const auto suffix = [](QWidget* button, const char* key) {
        button->setToolTip(button->toolTip() + QStringLiteral(" (") + QLatin1String(key) + QLatin1Char(')'));
    };
    colleaguesAction_->setShortcut(QKeySequence(Qt::Key_F6));
    conversationsAction_->setShortcut(QKeySequence(Qt::Key_F7));
    suffix(departmentButton_, "F6");
    suffix(roomButton_, "F7");
    // With notes enabled F6 to F9 go to colleagues, conversations, note and notifications; without
    // them the note shortcut is cleared, notifications take F8 and the note tooltip gets no key.
    if (EditionConfig::GetInstance()->IsNoteEnabled()) {
        noteAction_->setShortcut(QKeySequence(Qt::Key_F8));
        notifyAction_->setShortcut(QKeySequence(Qt::Key_F9));
        suffix(noteButton_, "F8");
        suffix(notifyButton_, "F9");
    } else {
        noteAction_->setShortcut(QKeySequence());
        notifyAction_->setShortcut(QKeySequence(Qt::Key_F8));
        suffix(notifyButton_, "F8");
    }
}

void HeadWidget::RetitleMenus()
{
    linkMenu_->setTitle(tr("link"));
    toolMenu_->setTitle(tr("tool"));
    if (infoMenu_)
        infoMenu_->setTitle(tr("info"));
}

void HeadWidget::OnLanguageChanged()
{
    SetActionTexts();
    SetTabToolTips();
    ApplyTabShortcuts();
    RetitleMenus();
}

// ---- badges, customer buttons, session actions

void HeadWidget::SetConversationsBadge(int count)
{
    roomButton_->SetBadgeCount(count);
    roomButton_->update();
}

void HeadWidget::SetNoteBadge(int count)
{
    noteButton_->SetBadgeCount(count);
    noteButton_->update();
    // The note box, when open, is repainted with the new count as well.
    if (noteBox_)
        noteBox_->update();
}

void HeadWidget::SetNotifyBadge(int count)
{
    notifyButton_->SetBadgeCount(count);
    notifyButton_->update();
}

void HeadWidget::SetNoticeCount(int count)
{
    noticeCount_ = count;
    // Any positive count shows the letter N on the menu button and the new-notices icon on the
    // notices action; zero or less clears both.
    menuButton_->SetBadgeText(count > 0 ? QStringLiteral("N") : QString());
    noticesAction_->setIcon(count > 0 ? QIcon(kNewNoticesIcon) : QIcon());
    menuButton_->update();
}

void HeadWidget::InitCustomerButtons()
{
    const QList<QSkinButton*> buttons = CustomerButtons();
    HCustomBtnController_base* controller = EditionConfig::GetInstance()->GetCustomButtonController();
    // Without an edition controller all six buttons and their bar stay hidden.
    if (!controller) {
        for (QSkinButton* button : buttons)
            button->hide();
        customerBtnBar_->hide();
        return;
    }
    controller->InitButtons(buttons);
    controller->UpdateButtons();
    ShowCustomerButtonBar();
}

void HeadWidget::UpdateCustomerButtonBar()
{
    if (HCustomBtnController_base* controller = EditionConfig::GetInstance()->GetCustomButtonController())
        controller->UpdateButtons();
    ShowCustomerButtonBar();
}

void HeadWidget::ShowCustomerButtonBar()
{
    bool anyShown = false;
    // isHidden, not isVisible, so a button the controller left shown counts even while the top bar
    // itself is hidden; for example buttons 2 and 5 shown gives a visible bar.
    for (QSkinButton* button : CustomerButtons())
        anyShown = anyShown || !button->isHidden();
    customerBtnBar_->setVisible(anyShown);
}

void HeadWidget::OnCustomerButton(int index)
{
    // The index 0 to 5 goes to the edition controller; with none, a click does nothing.
    if (HCustomBtnController_base* controller = EditionConfig::GetInstance()->GetCustomButtonController())
        controller->OnClickButton(index);
}

void HeadWidget::OnCustomerBtn1Action() { OnCustomerButton(0); }
void HeadWidget::OnCustomerBtn2Action() { OnCustomerButton(1); }
void HeadWidget::OnCustomerBtn3Action() { OnCustomerButton(2); }
void HeadWidget::OnCustomerBtn4Action() { OnCustomerButton(3); }
void HeadWidget::OnCustomerBtn5Action() { OnCustomerButton(4); }
void HeadWidget::OnCustomerBtn6Action() { OnCustomerButton(5); }

void HeadWidget::UpdateSessionActions()
{
    const bool signedIn = SignedIn();
    logoutAction_->setEnabled(signedIn);
    lockAction_->setEnabled(signedIn && !MainWindow::IsAppLocked());
}

void HeadWidget::SetLogoutEnabled(bool enabled)
{
    logoutAction_->setEnabled(enabled);
    UpdateSessionActions();
}

// ---- tab buttons

void HeadWidget::OnDepartmentViewAction()
{
    // Brings up the main window, then turns the colleagues window, if there is one, to its
    // colleague page (0); OnRoomViewAction does the same with page 1.
    MainWindow::GetInstance()->ShowMainWindow(3);
    if (ChangeViewWidget* colleagues = MainWindow::GetInstance()->GetChangeViewWidget())
        colleagues->OnSelectView(0);
}

void HeadWidget::OnRoomViewAction()
{
    MainWindow::GetInstance()->ShowMainWindow(3);
    if (ChangeViewWidget* colleagues = MainWindow::GetInstance()->GetChangeViewWidget())
        colleagues->OnSelectView(1);
}

void HeadWidget::OnNoteAction()
{
    ShowNoteBoxDlg(true);
}

void HeadWidget::OnNotifyAction()
{
    // The corner past the last pixel: the panel ends where the button ends.
    const QPoint corner = notifyButton_->mapToGlobal(QPoint(notifyButton_->width(), notifyButton_->height()));
    // The panel is placed 10 scaled pixels below the button's bottom-right corner.
    MainWindow::GetInstance()->ShowNotifyWidgetAt(corner.x(), corner.y() + DpiUtil::Scale(10));
}

void HeadWidget::OnSearchWidgetAction()
{
    ShowSearchWidget(1, QString(), 0);
}

void HeadWidget::OnFilesAction()
{
    // Zero team, feed group and room and empty text are passed; the storage analytics event
    // follows.
    ShowSharedFiles(0, 0, 0, QString());
    MainWindow::GetInstance()->GAnalyticsSendEvent(QStringLiteral("11_Main"), QStringLiteral("1101_Storage"),
                                                   QStringLiteral("110101_SharedFiles"), {});
}

void HeadWidget::OnCloudAction()
{
    // For edition type 3 the cloud button opens the local document folder and sends no analytics
    // event; other types open the web page for team 0.
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        OpenDocumentFolder();
        return;
    }
    MainWindow::GetInstance()->OpenWebMyPage(0);
    MainWindow::GetInstance()->GAnalyticsSendEvent(QStringLiteral("11_Main"), QStringLiteral("1101_Storage"),
                                                   QStringLiteral("110102_Cloud"), {});
}

void HeadWidget::OpenDocumentFolder()
{
    // Without can_use_vorn the user only gets a message and no folder opens.
    if (!GetMyUserExtra()->can_use_vorn) {
        MsgBox::Information(this, tr("Confirm"), tr("You do not have permission."));
        return;
    }
    UserConfig* config = UserConfig::GetInstance();
    // With no user configuration the translated default path is used as it is.
    QString folder = config ? config->VornPathTarget(tr("VornDefaultPath")) : tr("VornDefaultPath");
    // The trailing slash is removed before the path goes to the file browser; a failed open shows
    // a message pointing at the preferences.
    CommonUtil::RemoveTrailingSlash(folder);
    if (!CommonUtil::OpenExplorerAtPath(folder))
        MsgBox::Information(this, tr("Confirm"), tr("Failed to open vorn folder.\nIn Preferences Please check the path."));
}

void HeadWidget::OnMenuAction()
{
    const QPoint corner = menuButton_->mapToGlobal(menuButton_->rect().bottomLeft());
    // The menu opens 150 scaled pixels left of and 10 below the button's bottom-left corner.
    mainMenu_->popup(corner + QPoint(-DpiUtil::Scale(150), DpiUtil::Scale(10)));
}

MainFeedWidget* HeadWidget::GetFeedTab() const
{
    return feedTab_;
}

quint64 HeadWidget::GetMyUserIndex() const
{
    return AppSession::GetInstance()->GetProfileStore()->GetMyUserIndex();
}

QVector<quint64> HeadWidget::GetMyTeamIndexes() const
{
    return AppSession::GetInstance()->GetProfileStore()->GetTeamIndexes();
}

QVector<user_info> HeadWidget::GetMyProfiles() const
{
    return AppSession::GetInstance()->GetProfileStore()->GetProfiles();
}

QString HeadWidget::GetMyName() const
{
    return AppSession::GetInstance()->GetProfileStore()->GetMyName();
}

user_extra* HeadWidget::GetMyUserExtra() const
{
    return AppSession::GetInstance()->GetProfileStore()->GetUserExtra();
}

void HeadWidget::RequestMyProfile()
{
    profileWidget_->RequestProfile();
}

void HeadWidget::RemoveTeamProfile(quint64 team)
{
    profileWidget_->RemoveTeamProfile(team);
}

void HeadWidget::CheckNewNotices()
{
    if (MainWindow* window = MainWindow::FindInstance())
        window->GetHolvikNotice();
}

bool HeadWidget::IsTeamAdmin(quint64 team) const
{
    // False with no admin URL in the edition or for team 0; otherwise the profile widget decides.
    if (EditionConfig::GetInstance()->GetAdminUrl().isEmpty() || team == 0)
        return false;
    return profileWidget_->IsTeamAdmin(team);
}

// ---- session

void HeadWidget::CreateUserConfig(const QString& userId)
{
    ::CreateUserConfig(userId);
}

bool HeadWidget::StartSession()
{
    // A second call while the feed tab exists does nothing; each path returns true.
    if (feedTab_)
        return true;
    // The user's configuration is created for the main window's user id before the feed tab is
    // built.
    CreateUserConfig(MainWindow::GetInstance()->GetUserId());
    feedTab_ = new MainFeedWidget(this);
    feedTab_->SetHost(std::make_unique<HeadFeedHost>(this));
    // With WA_DeleteOnClose, the close() in EndSession also deletes the tab.
    feedTab_->setAttribute(Qt::WA_DeleteOnClose);
    // Changed names and pictures are fetched again for the rows in view.
    connect(this, &HeadWidget::sig_ProfileChanged, feedTab_, &MainFeedWidget::OnProfileChanged);
    feedsBaseWidget_->layout()->addWidget(feedTab_);
    feedTab_->show();
    // The customer buttons are hidden at session start, and the note button too when notes are
    // disabled; InitCustomerButtons can show customer buttons again.
    for (QSkinButton* button : CustomerButtons())
        button->hide();
    customerBtnBar_->hide();
    if (!EditionConfig::GetInstance()->IsNoteEnabled())
        noteButton_->hide();
    AppSession::GetInstance()->Start();
    return true;
}

void HeadWidget::InitEventThread()
{
    const char* const scope = "HeadWidget::InitEventThread";
    AppSession* session = AppSession::GetInstance();
    WriteLog(1, scope, "start [eventThread_:%llu]", Number(session->GetEventThread()));
    // Does nothing, after logging the address, when an event thread already exists.
    if (session->GetEventThread())
        return;
    session->InitEventThread();
    WriteLog(1, scope, "finish [eventThread_:%llu]", Number(session->GetEventThread()));
}

void HeadWidget::FinalEventThread()
{
    const char* const scope = "HeadWidget::FinalEventThread";
    AppSession* session = AppSession::GetInstance();
    WriteLog(1, scope, "start [eventThread_:%llu]", Number(session->GetEventThread()));
    if (!session->GetEventThread())
        return;
    // `waited` is what the session's FinalEventThread reports, logged as success or fail; with no
    // event thread there is nothing to end.
    const bool waited = session->FinalEventThread();
    WriteLog(1, scope, "finish [eventThread_:%llu, waited:%s]", Number(session->GetEventThread()),
             waited ? "success" : "fail");
}

ResponseEventThread* HeadWidget::GetEventThread() const
{
    return AppSession::GetInstance()->GetEventThread();
}

void HeadWidget::StartTokenTimer()
{
    AppSession::GetInstance()->StartTokenTimer();
}

void HeadWidget::EndSession()
{
    if (feedTab_) {
        // Taken out of the layout before the close deletes it; the pointer is cleared whether or
        // not a tab existed.
        feedsBaseWidget_->layout()->removeWidget(feedTab_);
        feedTab_->close();
    }
    feedTab_ = nullptr;
    // Answers still on their way belong to the session that ends.
    api_->Clear();
    FinalEventThread();
    AppSession::GetInstance()->Stop();
    profileWidget_->Reset();
    UpdateSessionActions();
}

// ---- note events

void HeadWidget::OnEventNewNote(const get_events_Ret::Event_Note* e)
{
    if (!SignedIn())
        return;
    if (noteBox_)
        noteBox_->OnEventNewNote(e);
    // A summary is fetched only when the note alert setting is 1 and someone else wrote the note;
    // the open note box has already seen it either way.
    if (AlertStore::GetInstance()->noteAlert_ != 1 || e->user == GetMyUserIndex())
        return;
    get_note_summary_Arg arg;
    arg.note = e->note;
    // Asynchronous: the answer arrives later at _get_note_summary_finished_callback.
    ApiCallTo(api_, &Holvikapi::get_note_summary, arg, this, &HeadWidget::_get_note_summary_finished_callback);
}

void HeadWidget::OnEventReadNote(const get_events_Ret::Event_Note* e)
{
    if (SignedIn() && noteBox_)
        noteBox_->OnEventReadNote(e);
}

void HeadWidget::OnEventRemoveNote(const get_events_Ret::Event_Note* e)
{
    if (SignedIn() && noteBox_)
        noteBox_->OnEventRemoveNote(e);
}

void HeadWidget::OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e)
{
    if (SignedIn() && noteBox_)
        noteBox_->OnEventRemoveNoteAll(e);
}

void HeadWidget::_get_note_summary_finished_callback(const get_note_summary_Ret& ret)
{
    // Sign-in and authorship are checked again because the answer comes later; a failed request,
    // http_result not 0, shows nothing.
    if (!SignedIn() || ret.http_result != 0 || ret.note.user == GetMyUserIndex())
        return;
    PushNotifier::GetInstance()->ShowNotePopup(ret.note);
    ShowReceivedNote(ret.note);
}

void HeadWidget::ShowReceivedNote(const notes_info& note)
{
    // No viewer outside a session, for note 0, or when noteViewers_ already holds one for this
    // note, so an open viewer is not duplicated.
    if (!feedTab_ || note.note == 0 || noteViewers_.value(note.note))
        return;
    NoteWidget* viewer = NewNoteViewer(note.note);
    viewer->SetNoteInfo(note);
    // Unlocked, the viewer shows minimised at once; locked, it waits for sig_unLock.
    if (!MainWindow::IsAppLocked()) {
        viewer->showMinimized();
        return;
    }
    // Shown once the lock ends, and only that once.
    auto unlocked = std::make_shared<QMetaObject::Connection>();
    *unlocked = connect(MainWindow::GetInstance(), &MainWindow::sig_unLock, viewer, [viewer, unlocked] {
        QObject::disconnect(*unlocked);
        viewer->showMinimized();
    });
}
