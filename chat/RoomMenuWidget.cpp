/*
 * Builds the chat window's drop-down menu and paints most of it by hand. The constructor lays out
 * the form, loads the icon frames and decides which optional buttons to show. It then installs
 * this widget as the event filter of the strip and of each visible button, so eventFilter and
 * PaintWatched draw them in place of their own painting. Button clicks either close the menu and
 * emit a signal that the constructor forwards to the owning ChattingDlg, or call the conversations
 * list through QuickChatHost. messageBoxOpen_ is shared by Ask, OnUserIconClicked and event(), so
 * a question or profile window does not close the menu when it takes activation. RequestPresence
 * fetches presence through api_, and its callback stores the result in TeamPool.
 */
#include "chat/RoomMenuWidget.h"

#include "api/ApiCallTo.h"
#include "api/MessageRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
#include "app/ApiCallLater.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "chat/UserListWidget.h"
#include "chat/UserListWidgetItem.h"
#include "events/AlertStore.h"
#include "org/OrgSession.h"
#include "org/ProfilePictureSource.h"
#include "org/TeamPool.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QCursor>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

// room_ points into the owner's room and is null without an owner, so every method below checks it
// before use.
RoomMenuWidget::RoomMenuWidget(QWidget* parent, ChattingDlg* owner)
    : QWidget(parent),
      room_(owner ? &owner->room_() : nullptr),
      owner_(owner)
{
    // Must run first: it creates every button and the list that the lines below label and connect.
    BuildForm();
    // These pixmaps are only drawn by PaintWatched, which draws a null one at zero size.
    fileViewPixmap_ = KitStyle::LoadFrame(KitStyle::kRoomMenu, 0);
    alertOnPixmap_ = KitStyle::LoadFrame(KitStyle::kRoomMenu, 1);
    alertOffPixmap_ = KitStyle::LoadFrame(KitStyle::kRoomMenu, 2);
    namePixmap_ = KitStyle::LoadFrame(KitStyle::kRoomMenu, 3);
    invitePixmap_ = KitStyle::LoadFrame(KitStyle::kRoomInvitation, 0);
    inviteHoverPixmap_ = KitStyle::LoadFrame(KitStyle::kRoomInvitation, 1);
    inviteDisabledPixmap_ = KitStyle::LoadFrame(KitStyle::kRoomInvitation, 3);

    fileButton_->setText(tr("File View"));
    nameButton_->setText(tr("Change Room Name"));
    inviteButton_->setText(tr("UserAdd"));
    // Without a room the label falls back to "Exit".
    if (EditionConfig::GetInstance()->LeavesRoomsForGood())
        outButton_->setText(tr("RemoveChattingRoom"));
    else
        outButton_->setText(room_ && room_->roomtype == 1 ? tr("Hide") : tr("Exit"));

    // Each widget in this list is painted by PaintWatched through eventFilter; optional buttons
    // join it only when they stay visible.
    QList<QWidget*> watched{buttonWidget_, fileButton_, alertButton_, nameButton_, inviteButton_, outButton_};
    if (EditionConfig::GetInstance()->backup_) {
        backupButton_->setText(tr("RoomBackupDlg"));
        connect(backupButton_, &QPushButton::clicked, this, &RoomMenuWidget::OnBackupButtonClicked);
        watched << backupButton_;
    } else {
        backupButton_->hide();
    }
    // The new-conversation request passes room_->users on, so the button is offered only when the
    // room has nonzero team, room and state, roomtype 2 and at least two users.
    if (room_ && room_->team != 0 && room_->room != 0 && room_->state != 0 && room_->roomtype == 2 &&
        room_->users.size() >= 2) {
        newButton_->setText(tr("New conversations with these members"));
        connect(newButton_, &QPushButton::clicked, this, &RoomMenuWidget::OnNewButtonClicked);
        watched << newButton_;
    } else {
        newButton_->hide();
    }
    for (QWidget* widget : qAsConst(watched))
        widget->installEventFilter(this);

    connect(fileButton_, &QPushButton::clicked, this, &RoomMenuWidget::OnFileViewButtonClicked);
    // Signal-to-signal connections: the strip's alert and name buttons re-emit the menu's own
    // signals, which reach the owner only through the connects further down.
    connect(alertButton_, &QPushButton::clicked, this, &RoomMenuWidget::sig_AlertOnOff);
    connect(nameButton_, &QPushButton::clicked, this, &RoomMenuWidget::sig_ChangeName);
    connect(inviteButton_, &QPushButton::clicked, this, &RoomMenuWidget::OnInviteButtonClicked);
    connect(outButton_, &QPushButton::clicked, this, &RoomMenuWidget::OnOutButtonClicked);
    userList_->setMouseTracking(true);
    connect(userList_, &UserListWidget::sig_UserIconClicked, this, &RoomMenuWidget::OnUserIconClicked);
    // When scrolling stops, OnListScrollStop asks for the pictures of the rows in view.
    connect(userList_, &UserListWidget::sig_scrollStop, this, &RoomMenuWidget::OnListScrollStop);
    setWindowFlags(Qt::FramelessWindowHint);
    // Checked first because a string-based connect to a slot the owner lacks fails at run time
    // with a warning.
    if (owner && owner->metaObject()->indexOfSlot("OnShowProfile(qulonglong)") >= 0)
        connect(this, SIGNAL(sig_ShowProfile(qulonglong)), owner, SLOT(OnShowProfile(qulonglong)));
    if (owner) {
        connect(this, &RoomMenuWidget::sig_AlertOnOff, owner, &ChattingDlg::OnAlertOnOffButtonClicked);
        connect(this, &RoomMenuWidget::sig_ChangeName, owner, &ChattingDlg::OnChangeNameButtonClicked);
        connect(this, &RoomMenuWidget::sig_ExitRoom, owner, &ChattingDlg::OnExitRoomAction);
        connect(this, &RoomMenuWidget::sig_JoinRoom, owner, &ChattingDlg::OnJoinRoomAction);
        connect(this, &RoomMenuWidget::sig_FileView, owner, &ChattingDlg::OnFileViewAction);
    }
    // The action is added to this widget, so Escape closes the menu while it has focus.
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    // Called last, so that every child built above is part of the tree it receives.
    DpiUtil::ScaleWidgetTree(this);
}

RoomMenuWidget::~RoomMenuWidget() = default;

// Square buttons belong to the icon strip, others to the menu itself; the caller adds each one to
// a layout. With fixedSquare a height of 70 gives a 70 by 70 button.
QPushButton* RoomMenuWidget::AddButton(const char* name, int height, bool fixedSquare)
{
    auto* button = new QPushButton(fixedSquare ? buttonWidget_ : this);
    button->setObjectName(QLatin1String(name));
    if (fixedSquare)
        button->setFixedSize(height, height);
    else
        button->setFixedHeight(height);
    return button;
}

// The items stack with no spacing inside 1-pixel margins of a 380 by 384 panel: 70 for the strip,
// 50 for invite and 40 for each lower button. With everything shown, the list keeps about 382 − 70
// − 50 − 120 = 142 pixels, and hidden buttons take no room.
void RoomMenuWidget::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("RoomMenuWidget"));
    setFixedSize(380, 384);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setFixedHeight(70);
    auto* strip = new QHBoxLayout(buttonWidget_);
    strip->setObjectName(QStringLiteral("horizontalLayout"));
    strip->setSpacing(0);
    strip->setContentsMargins(0, 0, 0, 0);
    fileButton_ = AddButton("fileButton_", 70, true);
    alertButton_ = AddButton("alertButton_", 70, true);
    nameButton_ = AddButton("nameButton_", 70, true);
    strip->addWidget(fileButton_);
    strip->addWidget(alertButton_);
    strip->addWidget(nameButton_);
    inviteButton_ = AddButton("inviteButton_", 50, false);
    inviteButton_->setMinimumHeight(50);
    // Lifts the fixed height of 50 that AddButton set, so only the minimum stays.
    inviteButton_->setMaximumHeight(QWIDGETSIZE_MAX);
    userList_ = new UserListWidget(this);
    userList_->setObjectName(QStringLiteral("userList_"));
    userList_->setMinimumSize(0, 0);
    userList_->setFrameShape(QFrame::NoFrame);
    newButton_ = AddButton("newButton_", 40, false);
    backupButton_ = AddButton("backupButton_", 40, false);
    outButton_ = AddButton("outButton_", 40, false);
    outButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    layout->addWidget(buttonWidget_);
    layout->addWidget(inviteButton_);
    layout->addWidget(userList_);
    layout->addWidget(newButton_);
    layout->addWidget(backupButton_);
    layout->addWidget(outButton_);
}

// Rebuilds the list from scratch: first a row for the current user, then one row per given member,
// sorted by name with QString's case-sensitive comparison ("Bob" sorts before "alice"). std::sort
// is not stable, so rows with equal names can come in any order.
void RoomMenuWidget::SetMembers(QVector<quint64> members)
{
    // All these buttons end up enabled afterwards, which also re-enables an invite button turned
    // off earlier by DisableInviteButton.
    const QList<QPushButton*> buttons{alertButton_, nameButton_, outButton_, backupButton_, newButton_, inviteButton_};
    for (QPushButton* button : buttons)
        button->setEnabled(false);
    userList_->clear();
    // Without a room, rows use team 0.
    const quint64 team = room_ ? room_->team : 0;
    auto* me = new UserListWidgetItem(userList_);
    me->team = team;
    me->user = OrgSession::GetInstance()->GetMyUserIndex();
    QVector<QPair<QString, quint64>> named;
    named.reserve(members.size());
    for (const quint64 member : qAsConst(members))
        named.append(qMakePair(TeamPool::GetUserName(team, member), member));
    std::sort(named.begin(), named.end(),
              [](const QPair<QString, quint64>& a, const QPair<QString, quint64>& b) { return a.first < b.first; });
    for (const auto& entry : qAsConst(named)) {
        auto* row = new UserListWidgetItem(userList_);
        row->team = team;
        row->user = entry.second;
    }
    for (QPushButton* button : buttons)
        button->setEnabled(true);
    // repaint draws the viewport at once, not at the next event loop pass.
    userList_->viewport()->repaint();
}

void RoomMenuWidget::RepaintAlertButton()
{
    alertButton_->repaint();
}

// PaintWatched then draws the disabled icon, grey text and no hover highlight; the next SetMembers
// turns the button on again.
void RoomMenuWidget::DisableInviteButton()
{
    inviteButton_->setEnabled(false);
    inviteButton_->repaint();
}

// Without a room the text is also "ON".
QString RoomMenuWidget::AlertText() const
{
    return room_ && !AlertStore::GetInstance()->IsRoomAlertOn(room_->room) ? QStringLiteral("OFF")
                                                                              : QStringLiteral("ON");
}

// The flag stays set while the modal box runs, so the deactivation it causes does not close the
// menu in event().
bool RoomMenuWidget::Ask(const QString& question)
{
    messageBoxOpen_ = true;
    const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(this, tr("Confirm"), question, tr("yes"), tr("no"));
    messageBoxOpen_ = false;
    // Every other answer, including yes, counts as a yes.
    return answer != QMessageBox::No && answer != QMessageBox::Cancel;
}

// alive guards against the menu being deleted while the modal question ran its own event loop. The
// menu closes on either answer, before the owner acts on the exit.
void RoomMenuWidget::OnOutButtonClicked()
{
    if (!room_)
        return;
    const QPointer<RoomMenuWidget> alive(this);
    const bool yes = Ask(EditionConfig::GetInstance()->LeavesRoomsForGood() ? tr("Are you sure you want to remove the selected chat room from the list?")
                                         : tr("change to the exit room and conversations are not deleted.\nDo you exit the chatting room?"));
    if (!alive)
        return;
    close();
    if (yes)
        emit sig_ExitRoom();
}

// The menu stays open here. The request carries the room's team and users, an empty name and a
// default ChatOpenInfo.
void RoomMenuWidget::OnNewButtonClicked()
{
    QuickChatHost* host = QuickChatWidget::GetHost();
    RoomListDlg* rooms = host ? host->GetRoomListDlg() : nullptr;
    if (rooms && room_)
        rooms->RequestNewRoom(room_->team, room_->users, QString(), ChatOpenInfo());
}

// A no closes the menu; a yes leaves it open and passes a one-room list to the conversations list.
// owner_.data() is null if the chat window is gone.
void RoomMenuWidget::OnBackupButtonClicked()
{
    const QPointer<RoomMenuWidget> alive(this);
    const bool yes = Ask(tr("Are you sure you want to back up the selected chat rooms?"));
    if (!alive)
        return;
    if (!yes) {
        close();
        return;
    }
    QuickChatHost* host = QuickChatWidget::GetHost();
    RoomListDlg* rooms = host ? host->GetRoomListDlg() : nullptr;
    if (rooms && room_)
        rooms->BackupRooms(owner_.data(), QVector<room_info>{*room_});
}

// Closes before emitting, so the owner's invite window opens with the menu already closed.
void RoomMenuWidget::OnInviteButtonClicked()
{
    close();
    emit sig_JoinRoom();
}

void RoomMenuWidget::OnFileViewButtonClicked()
{
    close();
    emit sig_FileView(QString());
}

// Rows that are not UserListWidgetItem are ignored. The emit runs the connected slot before
// returning, so the flag also covers a profile window that takes activation during it.
void RoomMenuWidget::OnUserIconClicked(QListWidgetItem* item)
{
    const auto* row = dynamic_cast<UserListWidgetItem*>(item);
    if (!row)
        return;
    messageBoxOpen_ = true;
    emit sig_ShowProfile(row->user);
    messageBoxOpen_ = false;
}

// Rows are clamped to the list. For example, a first row of 3, an invalid last index and 10 rows
// request rows 3 to 9. Nothing is requested without a picture source, and hidden rows are skipped.
void RoomMenuWidget::OnListScrollStop(QModelIndex firstIndex, QModelIndex lastIndex)
{
    // The whole visible range in one pass: nothing in it can reenter this slot.
    const int count = userList_->count();
    if (!firstIndex.isValid() || firstIndex.row() >= count)
        return;
    const int last = lastIndex.isValid() && lastIndex.row() < count ? lastIndex.row() : count - 1;
    ProfilePictureSource* pictures = ProfilePictureSource::Get();
    for (int row = firstIndex.row(); row <= last && pictures; ++row) {
        const auto* item = dynamic_cast<UserListWidgetItem*>(userList_->item(row));
        if (item && !item->isHidden())
            pictures->RequestProfileThumb(&api_, item->team, item->user, 80, userList_->viewport());
    }
}

// Sends one request for all room users; an empty user list sends nothing.
void RoomMenuWidget::RequestPresence()
{
    if (!room_ || room_->users.isEmpty())
        return;
    get_user_pcstatus_team_Arg arg;
    arg.team = room_->team;
    arg.users = room_->users;
    ApiCallTo(&api_, &Holvikapi::get_user_pcstatus_team, arg, this,
              &RoomMenuWidget::_get_user_pcstatus_team_finished_callback);
}

// A non-zero http_result drops the reply. Otherwise TeamPool stores the states, listeners are
// notified and the list repaints with the new states.
void RoomMenuWidget::_get_user_pcstatus_team_finished_callback(const get_user_pcstatus_team_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    TeamPool::SetUserStates(ret.team_index, ret.users, ret.users_mobile);
    TeamPool::NotifyUserStatesChanged();
    userList_->viewport()->update();
}

// The delayed request is made once per menu. The timer is tied to this, so it does not fire after
// the menu is destroyed.
void RoomMenuWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!firstShow_)
        return;
    firstShow_ = false;
    QTimer::singleShot(1000, this, &RoomMenuWidget::RequestPresence);
}

// Losing activation closes the menu unless a question or profile is open. The event still reaches
// QWidget either way.
bool RoomMenuWidget::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate && !messageBoxOpen_)
        close();
    return QWidget::event(event);
}

// While a modal child exists, the close is refused and tried again every 500 ms until
// CommonUtil::CloseActiveModalChild reports nothing left to close.
void RoomMenuWidget::closeEvent(QCloseEvent* event)
{
    if (CommonUtil::CloseActiveModalChild(this)) {
        event->ignore();
        QTimer::singleShot(500, this, &QWidget::close);
        return;
    }
    event->accept();
}

void RoomMenuWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    KitStyle::PaintFramedPanel(&painter, rect());
}

// Compares the widget's global frame rectangle with the current pointer, so each paint shows the
// hover state at that moment.
bool RoomMenuWidget::IsUnderCursor(QWidget* widget) const
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->frameSize()).contains(QCursor::pos());
}

// Enter and Leave only set the hand or arrow cursor on the buttons, not on the strip, and pass on.
// Paint is consumed, so the watched widget's own painting never runs.
bool RoomMenuWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (widget != buttonWidget_ && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        widget->setCursor(event->type() == QEvent::Enter ? Qt::PointingHandCursor : Qt::ArrowCursor);
        return false;
    }
    if (event->type() != QEvent::Paint)
        return false;
    PaintWatched(widget);
    return true;
}

// Draws each watched widget according to which one it is: the strip, a strip button, the invite
// button or a lower text button.
void RoomMenuWidget::PaintWatched(QWidget* widget)
{
    QPainter painter(widget);
    const QRect r = widget->rect();
    const auto line = [&painter, &r](bool top) {
        painter.setPen(KitStyle::Line());
        painter.drawLine(r.left(), top ? r.top() : r.bottom(), r.right(), top ? r.top() : r.bottom());
    };
    if (widget == buttonWidget_) {
        painter.fillRect(r, KitStyle::Grey240());
        line(false);
        return;
    }
    const bool hover = IsUnderCursor(widget);
    // A strip button gets its icon centred 10 pixels below its top and its label 5 pixels under
    // the icon. For example, a button spanning x 0 to 69 with a 24-pixel icon places it at 34 − 11
    // = 23, so it spans 23 to 46.
    if (widget == fileButton_ || widget == alertButton_ || widget == nameButton_) {
        painter.fillRect(r, hover ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_GRAY_BG);
        const bool on = AlertText() == QLatin1String("ON");
        QPixmap icon = widget == fileButton_ ? fileViewPixmap_ : widget == nameButton_ ? namePixmap_
                                                                : on                   ? alertOnPixmap_
                                                                                       : alertOffPixmap_;
        // Divides by the device pixel ratio to get the logical size, for example 48 by 48 at ratio
        // 2 is drawn as 24 by 24.
        const QSize size = icon.isNull() ? QSize(0, 0) : icon.size() / icon.devicePixelRatio();
        const QRect place((r.left() + r.right()) / 2 - (size.width() - 1) / 2, r.top() + 10, size.width(), size.height());
        painter.drawPixmap(place, icon);
        const QRect label(QPoint(r.left(), place.bottom() + 5), QPoint(r.right(), r.bottom()));
        if (widget == alertButton_)
            CommonUtil::DrawText(&painter, label, Qt::AlignTop | Qt::AlignHCenter, AlertText(), 9, false,
                                 KitStyle::Brand());
        else
            CommonUtil::DrawText(&painter, label, Qt::AlignTop | Qt::AlignHCenter, static_cast<QPushButton*>(widget)->text(),
                                 9, false, KitStyle::Black());
        line(false);
        return;
    }
    // The invite icon sits 10 pixels from the left and is centred vertically; the text starts 15
    // pixels past the icon. The hover highlight only shows while the button is enabled.
    if (widget == inviteButton_) {
        const bool enabled = inviteButton_->isEnabled();
        painter.fillRect(r, enabled && hover ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
        const QPixmap& icon = !enabled ? inviteDisabledPixmap_ : hover ? inviteHoverPixmap_ : invitePixmap_;
        const QSize size = icon.isNull() ? QSize(0, 0) : icon.size() / icon.devicePixelRatio();
        const QRect place(r.left() + 10, (r.top() + r.bottom()) / 2 - size.height() / 2, size.width(), size.height());
        painter.drawPixmap(place, icon);
        CommonUtil::DrawText(&painter, QRect(QPoint(place.right() + 15, r.top()), r.bottomRight()),
                             Qt::AlignLeft | Qt::AlignVCenter, inviteButton_->text(), 9, true,
                             enabled ? KitStyle::Black() : KitStyle::CoolGrey160());
        line(false);
        return;
    }
    // The lower buttons get their separator on top and their text centred.
    painter.fillRect(r, hover ? COLOR_LIST_ITEM_SELECTED_BG : COLOR_LIST_ITEM_BG);
    line(true);
    CommonUtil::DrawText(&painter, r, Qt::AlignCenter, static_cast<QPushButton*>(widget)->text(), 9, false, KitStyle::Black());
}
