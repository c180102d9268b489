/*
 * The colleagues-and-conversations window: two tab buttons switch one page area between the
 * department tree and the room list, both created once as frameless children and shown one at a
 * time. Requests from the room list and from keyboard shortcuts are passed to the top bar or the
 * main window, each looked up when it is needed. Presence refreshes are throttled to one per 3
 * seconds by a one-shot timer. Closing only hides the window unless ForceClose ran, and when the
 * user keeps the layout, geometry and offset from the main window are saved on hide and restored
 * on show.
 */
#include "main/ChangeViewWidget.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/UserConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/RoomListDlg.h"
#include "chat/WindowAttention.h"
#include "events/PushNotifier.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "org/DepartmentDlg.h"
#include "widgets/KitStyle.h"
#include "widgets/MagnetFrame.h"
#include "widgets/QSkinTabButton.h"
#include "widgets/TabCountButton.h"

#include <QtGui/QCloseEvent>
#include <QtWidgets/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kPresenceThrottleMs = 3000;

}  // namespace

ChangeViewWidget::ChangeViewWidget(QWidget* parent)
    : QWidget(parent)
{
    BuildForm();
    // The row picks the frame row of the chat-menu image sheet; the offset, in unscaled pixels,
    // moves each image left (-20 and -50).
    SetupViewButton(ui.viewButton1_, 0, -20);
    SetupViewButton(ui.viewButton2_, 1, -50);
    ui.viewButton2_->SetCountOffset(QPoint(0, -9));
    SetTexts();

    viewButtonGroup_ = new QButtonGroup(this);
    viewButtonGroup_->setObjectName(QStringLiteral("viewButtonGroup_"));
    // The ids 0 and 1 are what OnSelectView maps to the department page and the room list.
    viewButtonGroup_->addButton(ui.viewButton1_, 0);
    viewButtonGroup_->addButton(ui.viewButton2_, 1);
    connect(viewButtonGroup_, &QButtonGroup::idClicked, this, &ChangeViewWidget::OnSelectView);

    departmentDlg_ = new DepartmentDlg(ui.viewBaseWidget_);
    roomListDlg_ = new RoomListDlg(ui.viewBaseWidget_);
    for (QWidget* page : {static_cast<QWidget*>(departmentDlg_), static_cast<QWidget*>(roomListDlg_)}) {
        // Clearing Qt::Window makes these plain child pages of viewBaseWidget_; they stay hidden
        // until SetCurrentView places one in the layout.
        page->setWindowFlags((page->windowFlags() & ~Qt::Window) | Qt::FramelessWindowHint);
        page->setAttribute(Qt::WA_DeleteOnClose);
        page->hide();
    }
    roomListDlg_->SetHost(this);
    // The top bar is looked up on every request; without one the request is dropped.
    connect(roomListDlg_, &RoomListDlg::sig_SearchContents, this, [] {
        if (HeadWidget* head = HeadWidget::FindInstance())
            head->ShowSearchWidget(0, QString(), 0);
    });
    connect(roomListDlg_, &RoomListDlg::sig_ShowNoteBox, this, [] {
        if (HeadWidget* head = HeadWidget::FindInstance())
            head->ShowNoteBoxDlg(true);
    });
    // Connected only if a main window already exists while this widget is being built.
    if (MainWindow* window = MainWindow::FindInstance())
        connect(window, &MainWindow::sig_unLock, roomListDlg_, &RoomListDlg::OnUnLock);

    // Shortcuts are added as actions on this widget: Ctrl+F focuses the visible search, Tab swaps
    // the pages, Escape clears a search or closes.
    const struct
    {
        QKeySequence keys;
        void (ChangeViewWidget::*slot)();
    } shortcuts[] = {{QKeySequence(Qt::CTRL | Qt::Key_F), &ChangeViewWidget::OnFocusDepartmentSearch},
                     {QKeySequence(Qt::Key_Tab), &ChangeViewWidget::OnToggleChangeViewTab},
                     {QKeySequence(Qt::Key_Escape), &ChangeViewWidget::OnEscapeKeyPressed}};
    for (const auto& shortcut : shortcuts) {
        auto* action = new QAction(this);
        action->setShortcut(shortcut.keys);
        connect(action, &QAction::triggered, this, shortcut.slot);
        addAction(action);
    }

    setWindowTitle(tr("ChangeViewCaption"));
    CommonUtil::SetMenuStyle(this);
    magnetFrame_ = new MagnetFrame(this);
    DpiUtil::ScaleWidgetTree(this);
}

void ChangeViewWidget::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ChangeViewWidget"));
    resize(300, 570);
    setMinimumSize(280, 400);
    setWindowTitle(tr("Colleagues&Conversations"));
    ui.verticalLayout = new QVBoxLayout(this);
    ui.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    ui.verticalLayout->setSpacing(0);
    ui.verticalLayout->setContentsMargins(0, 0, 0, 0);

    ui.buttonGroupWidget_ = new QWidget(this);
    ui.buttonGroupWidget_->setObjectName(QStringLiteral("buttonGroupWidget_"));
    ui.buttonGroupWidget_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Equal minimum and maximum heights pin the tab strip at 65 pixels.
    ui.buttonGroupWidget_->setMinimumHeight(65);
    ui.buttonGroupWidget_->setMaximumHeight(65);
    ui.horizontalLayout_2 = new QHBoxLayout(ui.buttonGroupWidget_);
    ui.horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    ui.horizontalLayout_2->setSpacing(0);
    ui.horizontalLayout_2->setContentsMargins(0, 0, 0, 0);
    ui.viewButton1_ = new QSkinTabButton(ui.buttonGroupWidget_);
    ui.viewButton1_->setObjectName(QStringLiteral("viewButton1_"));
    ui.viewButton2_ = new TabCountButton(ui.buttonGroupWidget_);
    ui.viewButton2_->setObjectName(QStringLiteral("viewButton2_"));
    // The upcast lets both buttons share one initializer list; the TabCountButton keeps its own
    // count drawing.
    for (QSkinTabButton* button : {ui.viewButton1_, static_cast<QSkinTabButton*>(ui.viewButton2_)}) {
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        button->setMinimumSize(0, 0);
        button->setCheckable(true);
        ui.horizontalLayout_2->addWidget(button);
    }

    ui.viewBaseWidget_ = new QWidget(this);
    ui.viewBaseWidget_->setObjectName(QStringLiteral("viewBaseWidget_"));
    ui.viewBaseWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    ui.viewBaseWidgetLayout_ = new QVBoxLayout(ui.viewBaseWidget_);
    ui.viewBaseWidgetLayout_->setObjectName(QStringLiteral("viewBaseWidgetLayout_"));
    ui.viewBaseWidgetLayout_->setSpacing(0);
    ui.viewBaseWidgetLayout_->setContentsMargins(0, 0, 0, 0);

    ui.verticalLayout->addWidget(ui.buttonGroupWidget_);
    ui.verticalLayout->addWidget(ui.viewBaseWidget_);
}

void ChangeViewWidget::SetupViewButton(QSkinTabButton* button, int row, int offset)
{
    button->SetTextVisible(true);
    button->SetUncheckedTextColor(KitStyle::BrandPale());
    button->SetCheckedTextColor(KitStyle::White());
    button->SetTextPointSize(9);
    button->SetTextBold(true, true);
    button->SetBackgroundColor(KitStyle::Brand());
    button->SetSkinPixmapPair(KitStyle::LoadFrame(KitStyle::kChatMenu, 1, row),
                              KitStyle::LoadFrame(KitStyle::kChatMenu, 0, row));
    button->SetImageSize(DpiUtil::Scale(KitStyle::kChatMenu.width), DpiUtil::Scale(KitStyle::kChatMenu.height));
    button->SetImageOffset(QPoint(DpiUtil::Scale(offset), 0));
}

void ChangeViewWidget::SetTexts()
{
    ui.viewButton1_->setText(tr("Partner"));
    ui.viewButton1_->setToolTip(tr("Partner tooltip(viewbutton1)"));
    ui.viewButton2_->setText(tr("Conversation"));
    ui.viewButton2_->setToolTip(tr("Conversation tooltip(viewbutton2)"));
}

void ChangeViewWidget::SelectView(int id)
{
    OnSelectView(id);
}

void ChangeViewWidget::OnSelectView(int buttonId)
{
    // An id without a button leaves everything unchanged.
    QAbstractButton* chosen = viewButtonGroup_->button(buttonId);
    if (!chosen)
        return;
    // The checked state is set by hand, so a call through SelectView, not only a click, updates
    // both buttons.
    for (QAbstractButton* button : viewButtonGroup_->buttons()) {
        button->setChecked(false);
        button->update();
    }
    chosen->setChecked(true);
    chosen->update();
    SetCurrentView(buttonId == 0 ? static_cast<QWidget*>(departmentDlg_) : static_cast<QWidget*>(roomListDlg_));
    FocusVisibleSearch(true);
    // No refresh is made during the first show, or while the 3-second window of the last refresh
    // is still running.
    if (!firstShow_ && presenceTimer_ == 0)
        RefreshPresence();
}

void ChangeViewWidget::SetCurrentView(QWidget* view)
{
    if (!view)
        return;
    // The old page leaves the layout and hides only if it differs from the new one and is in the
    // layout; choosing the current page again just shows it.
    if (currentView_ && currentView_ != view && ui.viewBaseWidgetLayout_->indexOf(currentView_) >= 0) {
        ui.viewBaseWidgetLayout_->removeWidget(currentView_);
        currentView_->hide();
    }
    // The layout holds at most one page at a time, inserted at index 0.
    if (ui.viewBaseWidgetLayout_->indexOf(view) < 0)
        ui.viewBaseWidgetLayout_->insertWidget(0, view);
    currentView_ = view;
    view->show();
}

DepartmentDlg* ChangeViewWidget::GetDepartmentDlg() const
{
    return departmentDlg_;
}

RoomListDlg* ChangeViewWidget::GetRoomListDlg() const
{
    return roomListDlg_;
}

void ChangeViewWidget::FocusVisibleSearch(bool clear)
{
    // Both pages are checked because only a visible one should take focus; the clear flag decides
    // whether its search text is emptied.
    if (departmentDlg_ && departmentDlg_->isVisible())
        departmentDlg_->FocusSearchEdit(clear);
    if (roomListDlg_ && roomListDlg_->isVisible())
        roomListDlg_->FocusSearchEdit(clear);
}

void ChangeViewWidget::OnFocusDepartmentSearch()
{
    FocusVisibleSearch(false);
}

void ChangeViewWidget::OnToggleChangeViewTab()
{
    // Example: with the department page visible, Tab selects id 1 (the room list); otherwise it
    // selects id 0.
    if (departmentDlg_ && roomListDlg_)
        SelectView(departmentDlg_->isVisible() ? 1 : 0);
}

void ChangeViewWidget::OnEscapeKeyPressed()
{
    // Escape first empties a non-empty search on the visible page; only when the search is empty
    // does it close the main window (if this one is attached to it) or this window.
    if (departmentDlg_ && departmentDlg_->isVisible() && !departmentDlg_->IsSearchEmpty()) {
        departmentDlg_->FocusSearchEdit(true);
        return;
    }
    if (roomListDlg_ && roomListDlg_->isVisible() && !roomListDlg_->IsSearchEmpty()) {
        roomListDlg_->FocusSearchEdit(true);
        return;
    }
    MainWindow* window = MainWindow::FindInstance();
    if (window && window->IsAttachedWindow(this))
        window->close();
    else
        close();
}

void ChangeViewWidget::OnLanguageChanged()
{
    setWindowTitle(tr("ChangeViewCaption"));
    SetTexts();
}

void ChangeViewWidget::changeEvent(QEvent* event)
{
    // Retranslates before passing the event on to the base class.
    if (event->type() == QEvent::LanguageChange)
        OnLanguageChanged();
    QWidget::changeEvent(event);
}

void ChangeViewWidget::RefreshPresence()
{
    // A call inside the 3-second window does nothing; presenceRequests_ counts only refreshes that
    // were made.
    if (presenceTimer_ != 0)
        return;
    // Precise: a coarse timer may end up to 5% early, inside the 3 s.
    presenceTimer_ = startTimer(kPresenceThrottleMs, Qt::PreciseTimer);
    ++presenceRequests_;
    if (MainWindow* window = MainWindow::FindInstance())
        window->RestartPresenceTimer();
}

void ChangeViewWidget::timerEvent(QTimerEvent* event)
{
    // Timers other than the presence timer go to the base class.
    if (event->timerId() != presenceTimer_ || presenceTimer_ == 0) {
        QWidget::timerEvent(event);
        return;
    }
    // One-shot: killed on its first tick. Example: a refresh at 0 s blocks a page switch at 2 s,
    // and a switch at 3.1 s refreshes again.
    killTimer(presenceTimer_);
    presenceTimer_ = 0;
}

bool ChangeViewWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        FocusVisibleSearch(false);
        // X11 reports no presses on the window frame: a spontaneous activation raises the group.
        if (event->spontaneous() && magnetFrame_)
            magnetFrame_->RaiseAttachedWindows();
    }
    return QWidget::event(event);
}

void ChangeViewWidget::ForceClose()
{
    // The flag makes closeEvent accept rather than hide; favourites are saved before the pages
    // close.
    forceClose_ = true;
    if (departmentDlg_)
        departmentDlg_->SaveFavorites(true);
    close();
}

void ChangeViewWidget::RefreshViews()
{
    const MainWindow* window = MainWindow::FindInstance();
    if (!window || !window->IsSignedIn())
        return;
    departmentDlg_->RepaintTree();
    roomListDlg_->RefreshOpenRooms();
}

void ChangeViewWidget::PlaceBesideMainWindow()
{
    PlaceBesideMainWindow(MainWindow::FindInstance());
}

void ChangeViewWidget::PlaceBesideMainWindow(QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    // Takes the main window's height, keeps its own width, and puts its top-left at the main
    // frame's right edge and top.
    resize(width(), mainWindow->height());
    const QRect frame = mainWindow->frameGeometry();
    move(frame.right(), frame.top());
}

void ChangeViewWidget::SetConversationsCount(int count)
{
    // The count is stored and drawn on the conversation tab.
    conversationsCount_ = count;
    ui.viewButton2_->SetCount(count);
    ui.viewButton2_->update();
}

// The head goes with the main window: a count that comes later (the list still loading) makes
// no new one, which would start a session's services again.
void ChangeViewWidget::SetConversationsBadge(int count)
{
    if (HeadWidget* head = HeadWidget::FindInstance())
        head->SetConversationsBadge(count);
}

void ChangeViewWidget::NotifyNewMessage(const RoomListEntry& entry)
{
    const MainWindow* window = MainWindow::FindInstance();
    if (!window || !window->IsSignedIn())
        return;
    // The popup is shown for every message while signed in; a chat window is opened and alerted
    // only when the room has none open.
    PushNotifier::GetInstance()->ShowMessagePopup(entry);
    if (roomListDlg_->FindChattingDlg(entry.room))
        return;
    if (ChattingDlg* chat = roomListDlg_->OpenChatRoom(entry.room, true, ChatOpenInfo()))
        WindowAttention::Alert(chat);
}

bool ChangeViewWidget::IsAppLocked() const
{
    return MainWindow::IsAppLocked();
}

bool ChangeViewWidget::SelectBackupFolder(QWidget* parent, QString* folder)
{
    HeadWidget* head = HeadWidget::FindInstance();
    // Returns false when there is no top bar.
    return head && head->SelectDownloadFolder(parent, folder);
}

void ChangeViewWidget::closeEvent(QCloseEvent* event)
{
    // A forced close closes both pages (they delete themselves on close) and lets this window
    // close.
    if (forceClose_) {
        if (departmentDlg_)
            departmentDlg_->close();
        if (roomListDlg_)
            roomListDlg_->close();
        event->accept();
        return;
    }
    // A normal close is refused: the main window updates its attached frames and this window only
    // hides.
    event->ignore();
    if (MainWindow* window = MainWindow::FindInstance())
        window->UpdateAttachedFrames();
    hide();
}

void ChangeViewWidget::hideEvent(QHideEvent* event)
{
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->MaintainLayout()) {
        config->SetChangeViewGeometry(saveGeometry());
        MainWindow* window = MainWindow::FindInstance();
        // A window that is not attached saves the offset (0, 0), which showEvent reads as no
        // offset and leaves the restored geometry as it is.
        const QPoint offset = window && window->IsAttachedWindow(this) ? window->GetAttachedOffset(this) : QPoint();
        config->SetChangeViewPosX(offset.x());
        config->SetChangeViewPosY(offset.y());
    }
    QWidget::hideEvent(event);
}

void ChangeViewWidget::showEvent(QShowEvent* event)
{
    // While the app is locked, any show is undone at once.
    if (MainWindow::IsAppLocked()) {
        hide();
        return;
    }
    if (firstShow_) {
        roomListDlg_->hide();
        const int colleagueView = 0;
        // Emitting idClicked runs OnSelectView(0) through the group's connection; firstShow_ is
        // still true at that point, so the colleague page appears without a presence refresh.
        emit viewButtonGroup_->idClicked(colleagueView);
        firstShow_ = false;
    } else {
        // Later shows refresh presence, subject to the 3-second throttle.
        RefreshPresence();
    }
    UserConfig* config = UserConfig::GetInstance();
    const QByteArray geometry = config && config->MaintainLayout() ? config->ChangeViewGeometry() : QByteArray();
    if (!geometry.isEmpty()) {
        CommonUtil::RestoreGeometry(this, geometry);
        const int x = config->ChangeViewPosX();
        const int y = config->ChangeViewPosY();
        QWidget* mainWindow = MainWindow::FindInstance();
        // Example: a saved offset of (300, 0) puts the window 300 pixels right of the main frame's
        // top-left; (0, 0) keeps the restored position.
        if ((x != 0 || y != 0) && mainWindow)
            move(mainWindow->frameGeometry().topLeft() + QPoint(x, y));
    } else {
        PlaceBesideMainWindow();
    }
    QWidget::showEvent(event);
    // Runs last, so a restored or computed position that lies off the desktop is pulled back onto
    // a screen.
    if (CommonUtil::IsOutsideDesktop(this))
        CommonUtil::MoveIntoScreen(this);
}
