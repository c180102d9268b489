// The chat window's form, its room state (input enabled or not, the input area of a bot
// conversation), the event filter of its parts and closing. Loading is in ChattingDlgLoad.cpp, the
// title strip in ChattingDlgTitle.cpp.

#include "chat/ChattingDlg.h"

#include "api/UserRecords.h"
#include "app/CommonUtil.h"
#include "app/DialogPositioner.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/GlobalConfig.h"
#include "app/ResourceFolders.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "chat/BottomButtonsWidget.h"
#include "chat/MessageActions.h"
#include "chat/MsgAttachWidget.h"
#include "chat/MsgListView.h"
#include "chat/RoomMenuWidget.h"
#include "chat/TranslucentMsgNoticeDlg.h"
#include "image/EmojiPickWidget.h"
#include "image/EmoticonPickWidget.h"
#include "image/PreViewDlg.h"
#include "image/ScreenCaptureWidget.h"
#include "org/OrgHost.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "rooms/MsgListModel.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/DatePickWidget.h"
#include "widgets/KitStyle.h"
#include "widgets/MsgBox.h"
#include "widgets/QSkinButton.h"
#include "widgets/ScrollButtonWidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

// A reference bound to the timelines' own lock, so every chat window and every RoomTimeline take
// the one mutex.
QMutex& ChattingDlg::listMutex_ = RoomTimeline::listMutex_;

namespace {

// A close that has to wait (a modal child, outstanding requests) is tried again after this long.
constexpr int kCloseRetryMs = 500;

// A side window keeps its size; its bottom edge goes to the window's, and it sits right of the
// window when the window is on the left half of its screen, else left of it.
void PlaceBeside(QWidget* side, QWidget* window)
{
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int frame = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QRect outer = window->frameGeometry();
    QRect placed(QPoint(0, 0), side->size());
    // The side window's bottom edge goes to the window's bottom, less the frame and title bar.
    // Example: outer bottom 700, frame 2 and title bar 30 put it at 668.
    placed.moveBottom(outer.bottom() - frame - titleBar);
    // Example with outer left 100, right 900 and frame 2: on the left half the side's left edge
    // goes to 898, otherwise its right edge goes to 98.
    if (CommonUtil::IsOnLeftHalfOfScreen(window))
        placed.moveLeft(outer.right() - frame);
    else
        placed.moveRight(outer.left() - frame);
    side->move(placed.topLeft());
}

// A member of the team that is a bot (known by its user record).
bool IsBotMember(quint64 team, quint64 user)
{
    const user_info* member = TeamPool::GetUser(team, user);
    // The record must carry the asked index as well as the bot mark; a null record, or one for
    // another index, counts as no bot.
    return member && member->index == user && member->is_bot;
}

// The rectangle of the chat window opened last while one is open: the next one cascades from it.
QRect g_lastChatRect;

}  // namespace

// The scroll-button callback wires each strip it is handed to this window's click and destroyed
// slots, so the window hears both without holding the strip.
ChattingDlg::ChattingDlg(quint64 team, QWidget* parent)
    : QWidget(parent),
      team_(team),
      rooms_(team, this),
      scrollButtons_([this](ScrollButtonWidget* strip) {
          connect(strip, &ScrollButtonWidget::itemClicked, this, &ChattingDlg::OnScrollButtonListWidgetItemClicked);
          connect(strip, &QObject::destroyed, this, &ChattingDlg::OnScrollButtonListWidgetDestroyed);
      })
{
    // Every later step reads ui_ widgets, so the form is built before anything else.
    ui_.setupUi(this);
    // The library object and the upload queue are members and also the window's children (found
    // among them by name and type).
    api_.setObjectName(QStringLiteral("api_"));
    api_.setParent(this);
    uploads_.setParent(this);
    // Needs api_ and the list view, hence after setupUi. It is parented to the window, so ~QWidget
    // deletes it with the other children.
    loader_ = new ChatPageLoader(&api_, ui_.msgListView_, team, this);
    RoomTimeline* timeline = loader_->GetTimeline();
    // The timeline's pages reach one of two callbacks by `first`: the opening load or a later
    // page.
    connect(timeline, &RoomTimeline::sig_PageLoaded, this, [this](const get_messages_Ret& ret, bool first) {
        if (first)
            _get_messages_first_finished_callback(ret);
        else
            _get_messages_finished_callback(ret);
    });
    connect(timeline, &RoomTimeline::sig_LatestMessage, this, [this](const msg_info& msg) {
        // A single latest message is wrapped as a one-message page, so it goes through the same
        // callback shape as pages.
        get_messages_Ret ret;
        ret.msgs = {msg};
        _get_last_message_finished_callback(ret);
    });
    connect(timeline, &RoomTimeline::sig_LastMessage, this, &ChattingDlg::UpdateLastMessage);
    connect(timeline, &RoomTimeline::sig_Posted, this, &ChattingDlg::_post_message_finished_callback);

    // The title buttons and their shortcuts.
    connect(ui_.searchButton_, &QPushButton::clicked, this, &ChattingDlg::OnRoomSearchAction);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F));
    connect(find, &QAction::triggered, this, &ChattingDlg::OnRoomSearchAction);
    addAction(find);
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_W));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    connect(ui_.optionButton_, &QPushButton::clicked, this, &ChattingDlg::OnMenuButtonClicked);
    connect(ui_.fileViewButton_, &QPushButton::clicked, this, &ChattingDlg::OnFileViewButtonClicked);
    // Lets eventFilter paint the title strip and catch clicks on its avatar.
    ui_.titleWidget_->installEventFilter(this);

    // The list's clicks and paging signals.
    MsgListView* view = ui_.msgListView_;
    // The room is read through a guarded pointer: once the window is gone, the actions get room 0
    // instead of reading a deleted window.
    view->GetActions()->SetChatRoom([self = QPointer<ChattingDlg>(this)] { return self ? self->room_().room : 0; });
    connect(view->GetActions(), &MessageActions::sig_BotAnswer, this, &ChattingDlg::SendTextWithExtra);
    // A change to the shown messages can change what the last message asks of the input area.
    connect(view->GetActions(), &MessageActions::sig_MessagesChanged, this, &ChattingDlg::UpdateInputMode);
    connect(view, &MsgListView::sig_ScrollEnd, this, &ChattingDlg::OnMsgListViewScrollEnd);
    connect(view, &MsgListView::sig_VerticalScrollTop, this, &ChattingDlg::OnMsgListViewScrollTop);
    connect(view, &MsgListView::sig_FileUploadCancel, this, &ChattingDlg::OnFileUploadCancel);
    connect(view, &MsgListView::sig_SendFailMsgClicked, this, &ChattingDlg::OnSendFailMsgClicked);

    GlobalConfig* global = GlobalConfig::GetInstance();
    // The extra input box shows only in debug mode; with no global config it stays hidden.
    ui_.extraInputEdit_->setVisible(global && global->IsDebugMode());
    // The input box: its tag pickers ask this room's team; its keys and paints come here first.
    ui_.inputText_->teamIndex_ = team_;
    ui_.inputText_->installEventFilter(this);
    // Keys are filtered on the edit itself, but paints on its viewport, where the edit's contents
    // are drawn.
    ui_.inputText_->viewport()->installEventFilter(this);
    connect(ui_.inputText_, &ContentsEdit::sig_EscapeKey, this, &QWidget::close);
    connect(ui_.inputText_, &ContentsEdit::sig_AttachImage, this, &ChattingDlg::OnAttachImage);
    connect(ui_.inputText_, &ContentsEdit::sig_AttachCloud, this, &ChattingDlg::OnCloudButtonClicked);
    // The event filter raises this signal for a bare Enter, so the key and the send button take
    // one path.
    connect(this, &ChattingDlg::sig_ReturnKeyPressed, this, &ChattingDlg::OnSendButtonClicked);

    connect(ui_.sendButton_, &QPushButton::clicked, this, &ChattingDlg::OnSendButtonClicked);
    auto* sendAction = new QAction(this);
    sendAction->setShortcut(QKeySequence(Qt::ALT + Qt::Key_S));
    // Alt+S fires only while the focus is in this window or one of its children, not from another
    // chat window.
    sendAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(sendAction, &QAction::triggered, this, &ChattingDlg::OnSendButtonClicked);
    addAction(sendAction);

    ui_.inputWidget_->installEventFilter(this);
    ui_.attachButtonWidget_->installEventFilter(this);
    connect(ui_.fileButton_, &QPushButton::clicked, this, &ChattingDlg::OnFileButtonClicked);
    connect(ui_.cloudButton_, &QPushButton::clicked, this, &ChattingDlg::OnCloudButtonClicked);
    connect(ui_.captureButton_, &QPushButton::clicked, this, &ChattingDlg::OnCaptureButtonClicked);
    // The upload queue turns the three file sources on and off together.
    connect(&uploads_, &ChatUploadQueue::sig_SourcesEnabled, this, [this](bool enabled) {
        for (QSkinButton* button : {ui_.fileButton_, ui_.cloudButton_, ui_.captureButton_})
            button->setEnabled(enabled);
    });

    connect(ui_.inputWidgetToggle_, &QPushButton::clicked, this, &ChattingDlg::OnInputWidgetToggle);
    ui_.bottomButtonsWidget_->SetOwner(this);
    connect(ui_.datePickWidget_, &DatePickWidget::sig_selected, this, &ChattingDlg::OnClickedDate);
    connect(ui_.emojiButton_, &QPushButton::clicked, this, &ChattingDlg::OnEmojiPick);

    CreateActions();
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    EditionConfig* edition = EditionConfig::GetInstance();
    // Drops are taken only when the edition allows them; with no edition there are none.
    setAcceptDrops(edition && edition->dragAndDrop_);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape, Ctrl+W and the input box's escape signal all go through close() and so through
    // closeEvent's checks.
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    // The edition's emoticons (a picker that lives as long as the window) and cloud entry.
    const int type = edition ? edition->editionType_ : 0;
    // Without a custom image folder the emoticon button is hidden and no picker is made. The
    // picker has no parent, so the destructor deletes it.
    if (!ResourceFolders::Locate(QStringLiteral("image/custom")).isEmpty()) {
        if (type == 3) {
            ui_.emoticonButton_->setFixedSize(34, 34);
            ui_.emoticonButton_->SetSkinPixmap(
                QPixmap(QStringLiteral(":/Holvik/image/%1/btn_sticker.png").arg(edition->GetResourceFolder())), false);
        } else {
            ui_.emoticonButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_emoticon.png")), false);
        }
        connect(ui_.emoticonButton_, &QPushButton::clicked, this, &ChattingDlg::OnEmoticonPick);
        ui_.emoticonPicker_ = new EmoticonPickWidget(nullptr);
        connect(ui_.emoticonPicker_, &EmoticonPickWidget::sig_EmoticonPixmap, this, &ChattingDlg::OnEmoticonImage);
    } else {
        ui_.emoticonButton_->hide();
    }
    // Type 3 renames the cloud button and type 4 hides it; both turn off cloud attaching in the
    // input box.
    if (type == 3) {
        ui_.cloudButton_->setToolTip(tr("Open VORN folder"));
        ui_.inputText_->cloudAttach_ = false;
    } else if (type == 4) {
        ui_.cloudButton_->hide();
        ui_.inputText_->cloudAttach_ = false;
    }

    QCoreApplication* app = QCoreApplication::instance();
    // The string-based connect is made only when the application declares the signal; without it
    // the window never retranslates.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));

    // Scaling comes before the splitter is finished and the window placed, so both use scaled
    // sizes.
    DpiUtil::ScaleWidgetTree(this);
    ui_.FinishSplitter();
    CommonUtil::SetMenuStyle(this);
    // All chat windows share g_lastChatRect through the positioner, which is how a new window
    // cascades from the open one.
    positioner_ = new DialogPositioner(this, &g_lastChatRect);
    // Centred, or cascaded from the open chat window, whether or not the user keeps layouts; the
    // kept geometry only when the user does.
    UserConfig* config = UserConfig::GetInstance();
    // Passing an empty array when layouts are not kept leaves the positioner to centre or cascade.
    positioner_->Place(config && config->MaintainLayout() ? config->ChattingDlgGeometry() : QByteArray());
}

ChattingDlg::~ChattingDlg()
{
    // Marked closing first, so any answer or signal that arrives while the window is torn down is
    // dropped.
    closing_ = true;
    loader_->GetTimeline()->SetClosing();
    ui_.titleWidget_->removeEventFilter(this);
    ui_.inputText_->removeEventFilter(this);
    ui_.inputText_->viewport()->removeEventFilter(this);
    ui_.inputWidget_->removeEventFilter(this);
    // The filters go before the children are destroyed, so no event of a dying child reaches
    // eventFilter of a half-destroyed window.
    ui_.attachButtonWidget_->removeEventFilter(this);
    // Deleting through a null guarded pointer does nothing, so a picker that already closed is not
    // touched.
    delete emojiPicker_.data();
    // This picker has no parent, so nothing else deletes it.
    delete ui_.emoticonPicker_;
    // Gone before the members: their destroyed signals reach this window's slots (the cloud
    // chooser is a child, which ~QWidget would delete after this window's part is gone).
    scrollButtons_.Delete();
    delete cloudDlg_.data();
    rooms_.Release();
}

void ChattingDlg::CreateActions()
{
    // These texts are set again in OnLanguageChanged; a key changed here must change there too.
    ui_.searchAction_ = new QAction(tr("SearchRoomMessage"), this);
    connect(ui_.searchAction_, &QAction::triggered, this, &ChattingDlg::OnRoomSearchAction);
    ui_.exitAction_ = new QAction(tr("ExitChattingRoom"), this);
    connect(ui_.exitAction_, &QAction::triggered, this, &ChattingDlg::OnExitRoomAction);
    ui_.joinAction_ = new QAction(tr("JoinChattingRoom"), this);
    connect(ui_.joinAction_, &QAction::triggered, this, &ChattingDlg::OnJoinRoomAction);
    ui_.alertAction_ = new QAction(tr("NotificationOff"), this);
    ui_.alertAction_->setCheckable(true);
    connect(ui_.alertAction_, &QAction::triggered, this, &ChattingDlg::OnSetAlert);
    ui_.resendAction_ = new QAction(tr("ReSendFailMsg"), this);
    connect(ui_.resendAction_, &QAction::triggered, this, &ChattingDlg::OnFailMsgResendAction);
    ui_.removeFailAction_ = new QAction(tr("RemoveFailMsg"), this);
    connect(ui_.removeFailAction_, &QAction::triggered, this, &ChattingDlg::OnRemoveFailMsgAction);
}

const room_info& ChattingDlg::room_() const
{
    // A reference into the room controller: valid as long as rooms_ lives, and it changes when
    // SetRoom or UpdateRoomInfo write the record.
    return rooms_.Room();
}

void ChattingDlg::SetRoom(RoomStore* store, const room_info& room)
{
    RoomStore* before = rooms_.Store();
    rooms_.SetRoom(store, room);
    // Connections follow the store. When SetRoom keeps the same store, the users-loaded connection
    // already exists and no duplicate is made.
    if (rooms_.Store() == before)
        return;
    // On the first call there is no earlier store to disconnect.
    if (before)
        disconnect(before, &RoomStore::sig_usersLoaded, this, nullptr);
    // The organisation's users can arrive after the window decided what stands under the
    // messages (a bot is known by its user record only): a bot room that was not greeted for
    // that reason decides again and greets. Other windows keep their input (and its focus).
    connect(rooms_.Store(), &RoomStore::sig_usersLoaded, this, [this] {
        // It acts only once the messages are loaded, for a bot room not yet greeted, and not while
        // closing.
        if (closing_ || !loaded_ || botInitDone_ || !IsBotRoom())
            return;
        UpdateInputMode();
        RequestBotInit();
    });
}

// ---- room state

void ChattingDlg::UpdateRoomInfo(const room_info& entry, RoomStore::Fields fields)
{
    // An entry with room 0 names no room and changes nothing.
    if (entry.room == 0)
        return;
    rooms_.Update(entry, fields);
    rooms_.TakeLastMessage(entry, fields);
    // Input enabling is worked out again only when the state group of fields came in. State 0 or a
    // blocked peer disables it.
    if (fields & RoomStore::State)
        SetInputEnable(room_().state != 0 && !IsSendBlocked());
    UpdateTitle();
}

void ChattingDlg::RepaintAll()
{
    update();
    ui_.titleWidget_->update();
    ui_.msgListView_->viewport()->update();
    RepaintRoomMenu();
}

void ChattingDlg::RepaintRoomMenu()
{
    if (roomMenu_)
        roomMenu_->update();
}

bool ChattingDlg::IsEmojiPickerVisible() const
{
    return emojiPicker_ && emojiPicker_->isVisible();
}

void ChattingDlg::SetPendingMessage(const ChatOpenInfo& info)
{
    // Only stored here; SendPendingMessage sends it once the first page is in.
    pendingText_ = info.text;
    pendingTextFromOutside_ = info.fromOtherProcess;
    pendingFiles_ = info.files;
    pendingMessageId_ = info.messageIndex;
}

void ChattingDlg::SetInputEnable(bool val)
{
    ui_.inputText_->setEnabled(val);
    ui_.extraInputEdit_->setEnabled(val);
    ui_.sendButton_->setEnabled(val);
    // Leaving the room is disabled together with the input.
    ui_.exitAction_->setEnabled(val);
    ui_.attachButtonWidget_->setEnabled(val);
    ui_.sendButton_->SetTextColor(val ? KitStyle::White() : KitStyle::Grey173());
    // Both colours follow `val`, so a disabled send button shows grey text and an enabled one
    // white.
    ui_.sendButton_->SetDisabledTextColor(val ? KitStyle::White() : KitStyle::Grey173());
    ui_.sendButton_->update();
}

bool ChattingDlg::IsSendBlocked() const
{
    // Only a private room (type 1) whose users list holds exactly one user can be blocked.
    // Example: a group room, or a private room listing two users, returns false.
    if (room_().roomtype != 1 || room_().users.size() != 1)
        return false;
    const user_info* member = TeamPool::GetUser(room_().team, room_().users.first());
    return member && member->status == QLatin1String("block");
}

bool ChattingDlg::IsBotRoom() const
{
    // Only private rooms count; a group with a bot member is not a bot room here.
    if (room_().roomtype != 1)
        return false;
    for (const quint64 user : room_().users) {
        if (IsBotMember(room_().team, user))
            return true;
    }
    return false;
}

// ---- the input area after the last message

void ChattingDlg::UpdateInputMode()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    const bool groupsAlike = edition && edition->editionType_ == 3;
    // Inactive rooms, blocked peers and group rooms keep their input area untouched. Group rooms
    // are an exception under edition type 3, where they are treated like private ones.
    if (room_().state == 0 || IsSendBlocked() || (room_().roomtype == 2 && !groupsAlike))
        return;
    // Read before any widget is hidden or shown, since the layout change below can move the list.
    const bool atBottom = IsScrolledToBottom();
    // Painting is held while several widgets swap. Every path below reaches the matching
    // setUpdatesEnabled(true), as nothing returns in between.
    setUpdatesEnabled(false);
    // Cleared on every pass; only the plain-input branch for a bot asking for text sets it again.
    botTextId_.clear();

    msg_info record;
    const msg_info* last = nullptr;
    // When the last message is not in the list, its record stands in, but only types 1, 2 and 5.
    // Any other type leaves `last` null and the plain input shows.
    if (!IsLastMessageShown()) {
        record = LastMessageRecord();
        if (record.type == 1 || record.type == 2 || record.type == 5)
            last = &record;
    } else {
        last = ui_.msgListView_->LastShownMessage();
    }
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    // With no last message, or one of my own, nothing from another member or bot is considered.
    const bool fromOther = last && last->user != me;
    // Only a bot may replace the text input: another member's extras leave it in place.
    const bool fromBot = fromOther && IsBotMember(room_().team, last->user);
    // A bot's calendar request replaces every input with the date picker, reset to the request's
    // id and range.
    if (fromBot && last->extras.calendar) {
        ui_.inputWidget_->hide();
        ui_.attachButtonWidget_->hide();
        ui_.bottomButtonsWidget_->hide();
        ui_.datePickWidget_->Reset();
        ui_.datePickWidget_->SetContextText(last->extras.id);
        ui_.datePickWidget_->SetRangeSelection(last->extras.range);
        ui_.datePickWidget_->show();
        ui_.datePickWidget_->setFocus();
        if (atBottom)
            ScrolltoLast();
    } else if (fromBot && !last->extras.input_buttons.isEmpty()) {
        ui_.inputWidget_->hide();
        ui_.attachButtonWidget_->hide();
        ui_.datePickWidget_->hide();
        ui_.bottomButtonsWidget_->SetButtons(last->extras.input_buttons, last->msg);
        ui_.bottomButtonsWidget_->show();
        ui_.bottomButtonsWidget_->setFocus();
        if (atBottom)
            ScrolltoLast();
    } else {
        // Plain input. A bot that asked for free text gets its request id remembered, so the next
        // typed text can answer it.
        if (fromBot && last->extras.text_input)
            botTextId_ = last->extras.id;
        ui_.datePickWidget_->hide();
        ui_.bottomButtonsWidget_->hide();
        ui_.inputWidget_->show();
        ui_.attachButtonWidget_->show();
        ui_.inputText_->setFocus();
    }
    // The scroll strip reads the last message only when it came from a bot; otherwise it gets
    // null.
    scrollButtons_.Show(fromBot ? last : nullptr, ui_.msgListView_);
    setUpdatesEnabled(true);
}

void ChattingDlg::OnBottomButtonClicked(const extra_button_info& button)
{
    ui_.msgListView_->HandleBotButton(button);
}

void ChattingDlg::CloseRoomMenu()
{
    if (roomMenu_) {
        // The closed menu goes later; its destroyed signal must not clear a successor.
        disconnect(roomMenu_, &QObject::destroyed, this, &ChattingDlg::OnMenuDlgDestroyed);
        roomMenu_->close();
    }
    // Forgotten even when the menu was already gone, so the next open makes a new one.
    roomMenu_ = nullptr;
}

void ChattingDlg::CloseEmojiPicker()
{
    if (emojiPicker_)
        emojiPicker_->close();
    emojiPicker_ = nullptr;
}

void ChattingDlg::CloseRoomSearch()
{
    if (roomSearch_) {
        disconnect(roomSearch_, &QObject::destroyed, this, &ChattingDlg::OnRoomSearchWidgetDestroyed);
        roomSearch_->close();
    }
    roomSearch_ = nullptr;
}

// ---- events

bool ChattingDlg::event(QEvent* e)
{
    // Activation is ignored once closing has begun.
    if (e->type() == QEvent::WindowActivate && !closing_) {
        ui_.inputText_->setFocus();
        if (loaded_) {
            // The first activation after loading places the window once; later activations skip
            // it.
            if (!positioned_) {
                positioned_ = true;
                PositionInitially();
            }
            // A report is sent when one is pending or the room still counts new messages. Example:
            // newcount 3 with no pending report logs the mismatch, then reports.
            if (readReportPending_ || room_().newcount > 0) {
                if (!readReportPending_)
                    WriteLog(1, "ChattingDlg::event", "IsNeedReadConfirm not matched! newcount[%d]", room_().newcount);
                ReportRead();
                readReportPending_ = false;
            }
        }
    }
    return QWidget::event(e);
}

bool ChattingDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_.titleWidget_) {
        // Returning false after PaintTitleBar lets the title widget's own paint run too.
        if (event->type() == QEvent::Paint)
            PaintTitleBar();
        else if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) &&
                 titleStrip_.IsAvatarClick(ui_.titleWidget_, room_(), event))
            OrgSession::GetInstance()->ShowUserProfile(this, room_().team, room_().users.first(), 0);
        return false;
    }
    if (watched == ui_.inputText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // Return or keypad Enter with neither Ctrl nor Shift sends and is swallowed. With Ctrl or
        // Shift it goes on to the edit; Alt alone still sends.
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            emit sig_ReturnKeyPressed();
            return true;
        }
        return false;
    }
    // In any state but 1 the viewport is filled grey and the paint is consumed, so the edit's
    // contents are not drawn.
    if (watched == ui_.inputText_->viewport() && event->type() == QEvent::Paint && room_().state != 1) {
        QPainter painter(ui_.inputText_->viewport());
        painter.fillRect(ui_.inputText_->viewport()->rect(), KitStyle::Grey230());
        return true;
    }
    if (watched == ui_.inputWidget_ && event->type() == QEvent::Paint) {
        QPainter painter(ui_.inputWidget_);
        // The background goes first and the event is passed on, so the widget's own paint lands
        // over it.
        painter.fillRect(ui_.inputWidget_->rect(), room_().state == 1 ? KitStyle::White() : KitStyle::Grey248());
        return false;
    }
    if (watched == ui_.attachButtonWidget_ && event->type() == QEvent::Paint) {
        QPainter painter(ui_.attachButtonWidget_);
        painter.fillRect(ui_.attachButtonWidget_->rect(), KitStyle::White());
        painter.setPen(KitStyle::Grey217());
        // A white bar with a one-pixel grey line along its top edge.
        painter.drawLine(0, 0, ui_.attachButtonWidget_->width(), 0);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void ChattingDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts loading; a later show, after hiding, does not load again.
    if (shown_)
        return;
    shown_ = true;
    StartRoomLoad();
}

void ChattingDlg::ApplyRoomLayout()
{
    UpdateTitle();
    SetInputEnable(room_().state != 0 && !IsSendBlocked());
    // Active rooms (state 1) show the options button and others show the file view button, never
    // both.
    ui_.optionButton_->setVisible(room_().state == 1);
    ui_.fileViewButton_->setVisible(room_().state != 1);
    // The list gets the height less 79 and the input 80. Example: height 600 asks for 521 and 80,
    // which the splitter fits to its space.
    ui_.splitter_->setSizes({height() - 79, 80});
    // The chat windows send no usage analytics: their screen view goes to the log only.
    WriteLog(2, "ChattingDlg::ApplyRoomLayout", "screen view %s cd1=%llu",
             room_().roomtype == 1 ? "Private_Conversations" : "Group_Conversations", room_().team);
}

void ChattingDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scrollButtons_.Fit();
}

void ChattingDlg::timerEvent(QTimerEvent* event)
{
    // Only the read timer is handled here; any other timer goes to the base class.
    if (event->timerId() != readTimerId_) {
        QWidget::timerEvent(event);
        return;
    }
    // The timer is killed on its first tick, so it acts once per start; 0 in readTimerId_ means
    // none is running.
    killTimer(readTimerId_);
    readTimerId_ = 0;
    RequestReadCounts(false);
}

// ---- closing

void ChattingDlg::closeEvent(QCloseEvent* event)
{
    // The waiting checks run only on a first close while signed in; otherwise the window tears
    // down at once.
    if (!closing_ && OrgSession::GetInstance()->IsSignedIn()) {
        if (uploads_.IsBusy()) {
            // The question box runs its own event loop, in which the window can be deleted; the
            // guard stops the method touching it afterwards.
            const QPointer<ChattingDlg> self(this);
            const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
                this, tr("Notice"), tr("There is a file being transferred. Are you sure you want to cancel the transfer?"),
                tr("yes"), tr("no"));
            if (!self)
                return;
            // Declined: the window stays open as it was, its room listed again when it must be.
            if (answer != QMessageBox::Yes) {
                event->ignore();
                return;
            }
            uploads_.Cancel();
        }
        // A modal child is closed first, and the close is tried again after kCloseRetryMs with
        // input disabled.
        if (CommonUtil::CloseActiveModalChild(this)) {
            // The window closes once the dialog has gone.
            rooms_.StopRelisting();
            SetInputEnable(false);
            event->ignore();
            QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
            return;
        }
        // Only the tag list closes.
        if (ui_.inputText_->HideTagWidgets()) {
            event->ignore();
            return;
        }
        // From here the window closes, at once or after the retries below.
        rooms_.StopRelisting();
        // Outstanding requests delay the close by kCloseRetryMs, up to 3 times in all. The count
        // grows only while requests remain, and a fourth try closes anyway.
        if (api_.GetRequestCount() > 0 && ++closeRetries_ <= 3) {
            SetInputEnable(false);
            event->ignore();
            QTimer::singleShot(kCloseRetryMs, this, &QWidget::close);
            return;
        }
    }
    // Reached on every path that goes on to close, including the ones that skipped the checks
    // above.
    rooms_.StopRelisting();
    PrepareClose();
    // The side windows go before the window (each deletes itself when closed).
    for (QWidget* side : {captureWidget_.data(), cloudDlg_.data(), previewDlg_.data()}) {
        if (side)
            side->close();
    }
    QWidget::closeEvent(event);
}

void ChattingDlg::PrepareClose()
{
    // Set here and again in the destructor, so answers stop as soon as the close is accepted.
    closing_ = true;
    loader_->GetTimeline()->SetClosing();
    // A running read timer is killed, so no read-count request starts after the close.
    if (readTimerId_ != 0) {
        killTimer(readTimerId_);
        readTimerId_ = 0;
    }
    CloseRoomMenu();
    CloseEmojiPicker();
    CloseRoomSearch();
    ui_.msgListView_->CloseImageViewer();
    UserConfig* config = UserConfig::GetInstance();
    // The geometry is saved only when the user keeps layouts, matching what the constructor reads
    // back.
    if (config && config->MaintainLayout())
        config->SetChattingDlgGeometry(saveGeometry());
}

// ---- attachments

// The screen capture overlay: made once, shown and activated again while it is open.
void ChattingDlg::OnCaptureButtonClicked()
{
    ui_.inputText_->HideTagWidgets();
    // A fresh overlay is made only when none is open. Its destroyed slot clears the pointer, so
    // the click after a capture makes a new one.
    if (!captureWidget_) {
        auto* capture = new ScreenCaptureWidget();
        capture->setAttribute(Qt::WA_DeleteOnClose);
        connect(capture, &ScreenCaptureWidget::sig_CaptureImage, this, &ChattingDlg::OnCaptureImage);
        connect(capture, &QObject::destroyed, this, &ChattingDlg::OnCaptureDestroyed);
        captureWidget_ = capture;
    }
    captureWidget_->show();
    captureWidget_->activateWindow();
}

void ChattingDlg::ShowImagePreview(QPixmap& pixmap)
{
    // The earlier preview deletes itself on close, so only one is ever open.
    if (previewDlg_)
        previewDlg_->close();
    auto* preview = new PreViewDlg(pixmap, nullptr);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("%1 (%2)").arg(tr("image transfer"), titleText_));
    // OnSendImageFile takes a non-const reference, so the lambda hands it its own copy of the
    // picture.
    connect(preview, &PreViewDlg::sig_send, this, [this](QPixmap picture) { OnSendImageFile(picture); });
    connect(preview, &QObject::destroyed, this, &ChattingDlg::OnPreViewDlgDestroyed);
    previewDlg_ = preview;
    PlaceBeside(preview, this);
    preview->show();
}

// The emoticon picker opens above its button, 21 pixels in from the button's left edge.
void ChattingDlg::OnEmoticonPick()
{
    ui_.inputText_->HideTagWidgets();
    if (!ui_.emoticonPicker_ || ui_.emoticonPicker_->isVisible())
        return;
    const QPoint corner = ui_.emoticonButton_->mapToGlobal(ui_.emoticonButton_->rect().bottomLeft());
    // Example: the button's bottom-left at (300, 800) and a picker 200 high place it at (321,
    // 601). Its bottom row then sits on the button's bottom row.
    ui_.emoticonPicker_->move(corner.x() + 21, corner.y() - ui_.emoticonPicker_->height() + 1);
    ui_.emoticonPicker_->show();
    ui_.emoticonPicker_->activateWindow();
}

// The cloud picker of the room's team beside the window (raised while it is open); edition type
// 3 keeps its files in the customer's document store, which the top bar's cloud button opens.
void ChattingDlg::OnCloudButtonClicked()
{
    // No picker or folder opens once the window is closing.
    if (closing_)
        return;
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        OrgHost* host = OrgSession::GetInstance()->GetHost();
        if (!host || !host->CanUseDocumentStore()) {
            MsgBox::Information(this, tr("Confirm"), tr("You do not have permission."), QMessageBox::Ok);
            return;
        }
        UserConfig* config = UserConfig::GetInstance();
        // Without a user config the folder is empty, fails the directory check and shows the
        // failure message.
        QString folder = config ? config->VornPathTarget(tr("VornDefaultPath")) : QString();
        CommonUtil::RemoveTrailingSlash(folder);
        // Only an existing folder is handed to the file manager.
        if (!QFileInfo(folder).isDir() || !CommonUtil::OpenExplorerAtPath(folder))
            MsgBox::Information(this, tr("Confirm"), tr("Failed to open vorn folder.\nIn Preferences Please check the path."),
                                QMessageBox::Ok);
        return;
    }
    // An open chooser is raised instead of a second one being made.
    if (cloudDlg_) {
        cloudDlg_->raise();
        cloudDlg_->activateWindow();
        return;
    }
    // The chooser is the window's child and deletes itself on close; the destructor deletes one
    // still open before the members go.
    auto* cloud = new MyCloudDlg(this, team_, this);
    cloud->setAttribute(Qt::WA_DeleteOnClose);
    connect(cloud, &MyCloudDlg::sig_cloudAttach, this, [this](QVector<file_info> files) { OnCloudAttach(files); });
    connect(cloud, &QObject::destroyed, this, &ChattingDlg::OnCloudDlgDestroyed);
    cloudDlg_ = cloud;
    PlaceBeside(cloud, this);
    cloud->show();
}

void ChattingDlg::OnCaptureDestroyed(QObject*) { captureWidget_ = nullptr; }
void ChattingDlg::OnPreViewDlgDestroyed(QObject*) { previewDlg_ = nullptr; }
// Only the open menu and search window stay connected (a replaced one is disconnected when it is
// closed), so nothing here reads the guarded pointer of an object that is half destroyed.
void ChattingDlg::OnMenuDlgDestroyed(QObject*)
{
    // Only the connected (current) menu reaches here, so a successor is never cleared.
    roomMenu_ = nullptr;
}
void ChattingDlg::OnRoomSearchWidgetDestroyed(QObject*)
{
    roomSearch_ = nullptr;
}
void ChattingDlg::OnCloudDlgDestroyed(QObject*) { cloudDlg_ = nullptr; }

void ChattingDlg::OnLanguageChanged()
{
    // retranslateUi covers only the form's own texts; the actions made in CreateActions and the
    // title are set again below.
    ui_.retranslateUi(this);
    ui_.searchAction_->setText(tr("SearchRoomMessage"));
    ui_.exitAction_->setText(tr("ExitChattingRoom"));
    ui_.joinAction_->setText(tr("JoinChattingRoom"));
    ui_.alertAction_->setText(tr("NotificationOff"));
    ui_.resendAction_->setText(tr("ReSendFailMsg"));
    ui_.removeFailAction_->setText(tr("RemoveFailMsg"));
    UpdateTitle();
}
