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
#include "chat/ScrollButtonListItem.h"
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

QMutex& ChattingDlg::listMutex_ = RoomTimeline::listMutex_;
int ChattingDlg::closeRetryMs_ = 500;
int ChattingDlg::readCountMs_ = 1000;

namespace {

// A side window keeps its size; its bottom edge goes to the window's, and it sits right of the
// window when the window is on the left half of its screen, else left of it.
void PlaceBeside(QWidget* side, QWidget* window)
{
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const int frame = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const QRect outer = window->frameGeometry();
    QRect placed(QPoint(0, 0), side->size());
    placed.moveBottom(outer.bottom() - frame - titleBar);
    if (CommonUtil::IsOnLeftHalfOfScreen(window))
        placed.moveLeft(outer.right() - frame);
    else
        placed.moveRight(outer.left() - frame);
    side->move(placed.topLeft());
}

// The rectangle of the chat window opened last while one is open: the next one cascades from it.
QRect g_lastChatRect;

// The font family of the chat editor; fontconfig stands in a CJK font of the system for it.
QString EditorFontFamily()
{
    return QString::fromUtf8("\xEB\xA7\x91\xEC\x9D\x80 \xEA\xB3\xA0\xEB\x94\x95");
}

// The frame of an unscaled sprite sheet.
QPixmap Part(const QPixmap& image, const KitStyle::SpriteSheet& sheet, int index)
{
    return image.copy(KitStyle::FrameRect(sheet, index));
}

QSkinButton* MakeButton(QWidget* parent, const char* name, int width, int height)
{
    auto* button = new QSkinButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, height);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QString FileNames(const QList<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& url : urls)
        names.append(url.fileName());
    return names.join(QLatin1Char('|'));
}

}  // namespace

void ChattingDlg::SetDelaysForTest(int closeRetryMs, int readCountMs)
{
    closeRetryMs_ = closeRetryMs > 0 ? closeRetryMs : 500;
    readCountMs_ = readCountMs > 0 ? readCountMs : 1000;
}

ChattingDlg::ChattingDlg(quint64 team, QWidget* parent)
    : QWidget(parent),
      team_(team),
      rooms_(team, this)
{
    SetupUi();
    loader_ = new ChatPageLoader(&api_, msgListView_, team, this);
    RoomTimeline* timeline = loader_->GetTimeline();
    connect(timeline, &RoomTimeline::sig_PageLoaded, this, [this](const get_messages_Ret& ret, bool first) {
        if (first)
            _get_messages_first_finished_callback(ret);
        else
            _get_messages_finished_callback(ret);
    });
    connect(timeline, &RoomTimeline::sig_LatestMessage, this, [this](const msg_info& msg) {
        get_messages_Ret ret;
        ret.msgs = {msg};
        _get_last_message_finished_callback(ret);
    });
    connect(timeline, &RoomTimeline::sig_LastMessage, this, &ChattingDlg::UpdateLastMessage);
    connect(timeline, &RoomTimeline::sig_Posted, this, &ChattingDlg::_post_message_finished_callback);
    SetupTitleButtons();
    titleWidget_->installEventFilter(this);
    titleWidget_->setMouseTracking(true);

    AttachMsgListView(msgListView_);

    GlobalConfig* global = GlobalConfig::GetInstance();
    extraInputEdit_->setVisible(global && global->IsDebugMode());
    SetupEditor();

    sendButton_->setFocusProxy(inputText_);
    sendButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_okay.png")), false);
    sendButton_->SetTextColor(Qt::white);
    sendButton_->SetFontBold(true);
    sendButton_->SetFontPointSize(10);
    connect(sendButton_, &QPushButton::clicked, this, &ChattingDlg::OnSendButtonClicked);
    auto* sendAction = new QAction(this);
    sendAction->setShortcut(QKeySequence(Qt::ALT + Qt::Key_S));
    sendAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(sendAction, &QAction::triggered, this, &ChattingDlg::OnSendButtonClicked);
    addAction(sendAction);

    inputWidget_->installEventFilter(this);
    attachButtonWidget_->installEventFilter(this);
    SetupAttachButtons();

    const QPixmap botChange(QLatin1String(KitStyle::kBotChange.picture));
    botChangePixmaps_[0] = Part(botChange, KitStyle::kBotChange, 0);
    botChangePixmaps_[1] = Part(botChange, KitStyle::kBotChange, 1);
    inputWidgetToggle_->SetSkinPixmap(botChangePixmaps_[1], false);
    connect(inputWidgetToggle_, &QPushButton::clicked, this, &ChattingDlg::OnInputWidgetToggle);
    inputWidgetToggle_->hide();
    bottomButtonsWidget_->SetOwner(this);
    bottomButtonsWidget_->hide();
    connect(datePickWidget_, &DatePickWidget::sig_selected, this, &ChattingDlg::OnClickedDate);
    datePickWidget_->hide();
    emojiButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_emoticon.png")), false);
    connect(emojiButton_, &QPushButton::clicked, this, &ChattingDlg::OnEmojiPick);

    CreateActions();
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    EditionConfig* edition = EditionConfig::GetInstance();
    setAcceptDrops(edition && edition->dragAndDrop_);
    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);
    ApplyEdition();

    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));

    DpiUtil::ScaleWidgetTree(this);
    splitter_->setOrientation(Qt::Vertical);
    splitter_->setHandleWidth(DpiUtil::Scale(3));
    splitter_->setStyleSheet(QStringLiteral("QSplitter::handle{ background-color: white; border: 1px solid %1; "
                                            "width: 5px; }QSplitter::handle { image: "
                                            "url(:/Holvik/image/divider_w.png); }")
                                 .arg(KitStyle::Sheet(KitStyle::Line())));
    CommonUtil::SetMenuStyle(this);
    positioner_ = new DialogPositioner(this, &g_lastChatRect);
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->MaintainLayout())
        positioner_->Place(config->ChattingDlgGeometry());
}

ChattingDlg::~ChattingDlg()
{
    closing_ = true;
    GetTimeline()->SetClosing();
    titleWidget_->removeEventFilter(this);
    inputText_->removeEventFilter(this);
    inputText_->viewport()->removeEventFilter(this);
    inputWidget_->removeEventFilter(this);
    attachButtonWidget_->removeEventFilter(this);
    delete emojiPicker_.data();
    delete emoticonPicker_;
    // Gone before the members: its destroyed signal reaches this window's slot.
    delete scrollButtons_.data();
    rooms_.Release();
}

void ChattingDlg::SetupUi()
{
    setObjectName(QStringLiteral("ChattingDlg"));
    resize(400, 440);
    setMinimumSize(400, 440);
    setMouseTracking(true);

    verticalLayout_2_ = new QVBoxLayout(this);
    verticalLayout_2_->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2_->setSpacing(0);
    verticalLayout_2_->setContentsMargins(0, 0, 0, 0);

    titleWidget_ = new QWidget(this);
    titleWidget_->setObjectName(QStringLiteral("titleWidget_"));
    titleWidget_->setFixedHeight(60);
    auto* titleLayout = new QHBoxLayout(titleWidget_);
    titleLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleLayout->setSpacing(5);
    const QMargins margins = titleLayout->contentsMargins();
    titleLayout->setContentsMargins(margins.left(), margins.top(), 10, margins.bottom());
    titleLayout->addItem(new QSpacerItem(228, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    searchButton_ = MakeButton(titleWidget_, "searchButton_", 30, 30);
    optionButton_ = MakeButton(titleWidget_, "optionButton_", 30, 30);
    fileViewButton_ = MakeButton(titleWidget_, "fileViewButton_", 30, 30);
    titleLayout->addWidget(searchButton_);
    titleLayout->addWidget(optionButton_);
    titleLayout->addWidget(fileViewButton_);
    verticalLayout_2_->addWidget(titleWidget_);

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->setObjectName(QStringLiteral("splitter_"));
    splitter_->setLineWidth(0);
    splitter_->setChildrenCollapsible(false);
    splitter_->setStyleSheet(
        QStringLiteral("QSplitter::handle{background-color: %1;}").arg(KitStyle::Sheet(KitStyle::Line())));

    msgListView_ = new MsgListView(splitter_);
    msgListView_->setObjectName(QStringLiteral("msgListView_"));
    msgListView_->setMinimumSize(250, 120);
    msgListView_->setMouseTracking(true);
    msgListView_->setFrameShape(QFrame::NoFrame);
    msgListView_->setFrameShadow(QFrame::Plain);
    msgListView_->setLineWidth(0);
    msgListView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    msgListView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    msgListView_->setSelectionMode(QAbstractItemView::MultiSelection);
    msgListView_->setIconSize(QSize(32, 32));
    msgListView_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    msgListView_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    inputWidget_ = new QWidget(splitter_);
    inputWidget_->setObjectName(QStringLiteral("inputWidget_"));
    auto* inputLayout = new QHBoxLayout(inputWidget_);
    inputLayout->setObjectName(QStringLiteral("horizontalLayout"));
    inputLayout->setSpacing(0);
    inputLayout->setContentsMargins(0, 0, 0, 0);
    QFont editorFont;
    editorFont.setFamily(EditorFontFamily());
    inputText_ = new ContentsEdit(inputWidget_);
    inputText_->setObjectName(QStringLiteral("inputText_"));
    inputText_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    inputText_->setFont(editorFont);
    inputText_->setFrameShape(QFrame::NoFrame);
    inputText_->setFrameShadow(QFrame::Plain);
    inputText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputLayout->addWidget(inputText_);
    extraInputEdit_ = new ContentsEdit(inputWidget_);
    extraInputEdit_->setObjectName(QStringLiteral("extraInputEdit_"));
    extraInputEdit_->setFont(editorFont);
    extraInputEdit_->setFrameShape(QFrame::Box);
    extraInputEdit_->setFrameShadow(QFrame::Plain);
    extraInputEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    extraInputEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    extraInputEdit_->setHtml(QString());
    inputLayout->addWidget(extraInputEdit_);
    sendWidget_ = new QWidget(inputWidget_);
    sendWidget_->setObjectName(QStringLiteral("sendWidget_"));
    auto* sendLayout = new QVBoxLayout(sendWidget_);
    sendLayout->setObjectName(QStringLiteral("verticalLayout_3"));
    sendLayout->setContentsMargins(0, 0, 0, 0);
    sendLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    sendButton_ = new QSkinButton(sendWidget_);
    sendButton_->setObjectName(QStringLiteral("sendButton_"));
    sendButton_->setFixedSize(80, 60);
    QFont bold = sendButton_->font();
    bold.setBold(true);
    sendButton_->setFont(bold);
    sendLayout->addWidget(sendButton_);
    inputLayout->addWidget(sendWidget_);
    verticalLayout_2_->addWidget(splitter_);

    bottomButtonsWidget_ = new BottomButtonsWidget(this);
    bottomButtonsWidget_->setObjectName(QStringLiteral("bottomButtonsWidget_"));
    verticalLayout_2_->addWidget(bottomButtonsWidget_);
    datePickWidget_ = new DatePickWidget(this);
    datePickWidget_->setObjectName(QStringLiteral("datePickWidget_"));
    verticalLayout_2_->addWidget(datePickWidget_);

    attachButtonWidget_ = new MsgAttachWidget(this);
    attachButtonWidget_->setObjectName(QStringLiteral("attachButtonWidget_"));
    attachButtonWidget_->setFixedHeight(50);
    attachButtonWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* attachLayout = new QHBoxLayout(attachButtonWidget_);
    attachLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    attachLayout->setSpacing(6);
    attachLayout->setContentsMargins(8, 0, 15, 0);
    fileButton_ = MakeButton(attachButtonWidget_, "fileButton_", 34, 34);
    cloudButton_ = MakeButton(attachButtonWidget_, "cloudButton_", 34, 34);
    captureButton_ = MakeButton(attachButtonWidget_, "captureButton_", 34, 34);
    attachLayout->addWidget(fileButton_);
    attachLayout->addWidget(cloudButton_);
    attachLayout->addWidget(captureButton_);
    attachLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    inputWidgetToggle_ = MakeButton(attachButtonWidget_, "inputWidgetToggle_", 20, 20);
    emoticonButton_ = MakeButton(attachButtonWidget_, "emoticonButton_", 16, 16);
    emojiButton_ = MakeButton(attachButtonWidget_, "emojiButton_", 16, 16);
    attachLayout->addWidget(inputWidgetToggle_);
    attachLayout->addWidget(emoticonButton_);
    attachLayout->addWidget(emojiButton_);
    verticalLayout_2_->addWidget(attachButtonWidget_);
    RetranslateUi();
}

void ChattingDlg::RetranslateUi()
{
    sendButton_->setText(tr("Send"));
    inputWidgetToggle_->setText(QString());
}

void ChattingDlg::SetupTitleButtons()
{
    const QPixmap room(QLatin1String(KitStyle::kChatTitleButtons.picture));
    searchButton_->SetSkinPixmap(Part(room, KitStyle::kChatTitleButtons, 0), false);
    optionButton_->SetSkinPixmap(Part(room, KitStyle::kChatTitleButtons, 1), false);
    fileViewButton_->SetSkinPixmap(Part(room, KitStyle::kChatTitleButtons, 2), false);
    searchButton_->setShortcut(QKeySequence(Qt::Key_F3));
    connect(searchButton_, &QPushButton::clicked, this, &ChattingDlg::OnRoomSearchAction);
    auto* find = new QAction(this);
    find->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_F));
    connect(find, &QAction::triggered, this, &ChattingDlg::OnRoomSearchAction);
    addAction(find);
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_W));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    connect(optionButton_, &QPushButton::clicked, this, &ChattingDlg::OnMenuButtonClicked);
    connect(fileViewButton_, &QPushButton::clicked, this, &ChattingDlg::OnFileViewButtonClicked);
}

void ChattingDlg::SetupEditor()
{
    inputText_->document()->setDocumentMargin(10);
    inputText_->document()->setDefaultFont(FontHelper(inputText_->document()).SetPointSize(10, true).Font());
    inputText_->clear();
    inputText_->teamIndex_ = team_;
    inputText_->setAcceptRichText(false);
    inputText_->setAutoFormatting(QTextEdit::AutoNone);
    inputText_->tagTypes_ = 2;  // the post-tag picker only
    inputText_->SetIgnoreTextScale(false);
    inputText_->SetAcceptImage(true);
    inputText_->cloudAttach_ = true;
    inputText_->SetTagWidgetParent(this);
    inputText_->installEventFilter(this);
    inputText_->viewport()->installEventFilter(this);
    CommonUtil::SetScrollBarStyle(inputText_);
    connect(inputText_, &ContentsEdit::sig_EscapeKey, this, &QWidget::close);
    connect(inputText_, &ContentsEdit::sig_AttachImage, this, &ChattingDlg::OnAttachImage);
    connect(inputText_, &ContentsEdit::sig_AttachCloud, this, &ChattingDlg::OnCloudButtonClicked);
    connect(this, &ChattingDlg::sig_ReturnKeyPressed, this, &ChattingDlg::OnSendButtonClicked);
}

void ChattingDlg::SetupAttachButtons()
{
    const QPixmap strip(QLatin1String(KitStyle::kChatAttachButtons.picture));
    fileButton_->SetSkinPixmap(Part(strip, KitStyle::kChatAttachButtons, 0), false);
    cloudButton_->SetSkinPixmap(Part(strip, KitStyle::kChatAttachButtons, 1), false);
    captureButton_->SetSkinPixmap(Part(strip, KitStyle::kChatAttachButtons, 2), false);
    fileButton_->setToolTip(tr("File attach button"));
    cloudButton_->setToolTip(tr("Attach From Cloud"));
    captureButton_->setToolTip(tr("Screen Capture button"));
    connect(fileButton_, &QPushButton::clicked, this, &ChattingDlg::OnFileButtonClicked);
    connect(cloudButton_, &QPushButton::clicked, this, &ChattingDlg::OnCloudButtonClicked);
    connect(captureButton_, &QPushButton::clicked, this, &ChattingDlg::OnCaptureButtonClicked);
    connect(&uploads_, &ChatUploadQueue::sig_SourcesEnabled, this, [this](bool enabled) {
        for (QSkinButton* button : {fileButton_, cloudButton_, captureButton_})
            button->setEnabled(enabled);
    });
}

void ChattingDlg::CreateActions()
{
    searchAction_ = new QAction(tr("SearchRoomMessage"), this);
    connect(searchAction_, &QAction::triggered, this, &ChattingDlg::OnRoomSearchAction);
    exitAction_ = new QAction(tr("ExitChattingRoom"), this);
    connect(exitAction_, &QAction::triggered, this, &ChattingDlg::OnExitRoomAction);
    joinAction_ = new QAction(tr("JoinChattingRoom"), this);
    connect(joinAction_, &QAction::triggered, this, &ChattingDlg::OnJoinRoomAction);
    alertAction_ = new QAction(tr("NotificationOff"), this);
    alertAction_->setCheckable(true);
    connect(alertAction_, &QAction::triggered, this, &ChattingDlg::OnSetAlert);
    resendAction_ = new QAction(tr("ReSendFailMsg"), this);
    connect(resendAction_, &QAction::triggered, this, &ChattingDlg::OnFailMsgResendAction);
    removeFailAction_ = new QAction(tr("RemoveFailMsg"), this);
    connect(removeFailAction_, &QAction::triggered, this, &ChattingDlg::OnRemoveFailMsgAction);
}

void ChattingDlg::ApplyEdition()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    const int type = edition ? edition->editionType_ : 0;
    if (!ResourceFolders::Locate(QStringLiteral("image/custom")).isEmpty()) {
        if (type == 3) {
            emoticonButton_->setFixedSize(34, 34);
            emoticonButton_->SetSkinPixmap(
                QPixmap(QStringLiteral(":/Holvik/image/%1/btn_sticker.png").arg(edition->GetResourceFolder())), false);
        } else {
            emoticonButton_->SetSkinPixmap(QPixmap(QStringLiteral(":/Holvik/image/btn_emoticon.png")), false);
        }
        connect(emoticonButton_, &QPushButton::clicked, this, &ChattingDlg::OnEmoticonPick);
        emoticonPicker_ = new EmoticonPickWidget(nullptr);
        connect(emoticonPicker_, &EmoticonPickWidget::sig_EmoticonPixmap, this, &ChattingDlg::OnEmoticonImage);
    } else {
        emoticonButton_->hide();
    }
    if (type == 3) {
        cloudButton_->setToolTip(tr("Open VORN folder"));
        inputText_->cloudAttach_ = false;
    } else if (type == 4) {
        cloudButton_->hide();
        inputText_->cloudAttach_ = false;
    }
}

void ChattingDlg::AttachMsgListView(MsgListView* view)
{
    view->GetActions()->SetChatRoom([self = QPointer<ChattingDlg>(this)] { return self ? self->GetRoom() : 0; });
    connect(view->GetActions(), &MessageActions::sig_BotAnswer, this, &ChattingDlg::SendTextWithExtra);
    connect(view->GetActions(), &MessageActions::sig_MessagesChanged, this, &ChattingDlg::UpdateInputMode);
    connect(view, &MsgListView::sig_ScrollEnd, this, &ChattingDlg::OnMsgListViewScrollEnd);
    connect(view, &MsgListView::sig_VerticalScrollTop, this, &ChattingDlg::OnMsgListViewScrollTop);
    connect(view, &MsgListView::sig_FileUploadCancel, this, &ChattingDlg::OnFileUploadCancel);
    connect(view, &MsgListView::sig_SendFailMsgClicked, this, &ChattingDlg::OnSendFailMsgClicked);
}

const room_info& ChattingDlg::room_() const
{
    return rooms_.Room();
}

void ChattingDlg::SetRoom(RoomStore* store, const room_info& room)
{
    rooms_.SetRoom(store, room);
    lastMessage_ = msg_info();
    TakeLastMessage(room, RoomStore::AllFields);
}

void ChattingDlg::TakeLastMessage(const room_info& from, RoomStore::Fields fields)
{
    if (fields & RoomStore::LastMessage) {
        lastMessage_.msg = from.msg;
        lastMessage_.user = from.user;
    }
    if (fields & RoomStore::Content) {
        lastMessage_.content = from.content;
        lastMessage_.len = uint(qMax(0, from.len));
        lastMessage_.cut = from.cut;
        lastMessage_.file = from.file;
    }
    if (fields & RoomStore::MsgType)
        lastMessage_.type = from.msgtype;
    if (fields & RoomStore::Created)
        lastMessage_.created = from.created;
}

MsgListModel* ChattingDlg::GetModel() const
{
    return loader_->Model();
}

bool ChattingDlg::IsActive() const
{
    return activeForTest_ >= 0 ? activeForTest_ != 0 : isActiveWindow();
}

// ---- room state

void ChattingDlg::UpdateRoomInfo(const room_info& entry, RoomStore::Fields fields)
{
    if (entry.room == 0)
        return;
    rooms_.Update(entry, fields);
    TakeLastMessage(entry, fields);
    if (fields & RoomStore::State)
        SetInputEnable(room_().state != 0 && !IsSendBlocked());
    UpdateTitle();
}

void ChattingDlg::RepaintAll()
{
    update();
    titleWidget_->update();
    msgListView_->viewport()->update();
    RepaintRoomMenu();
}

void ChattingDlg::RepaintRoomMenu()
{
    if (roomMenu_)
        roomMenu_->update();
}

bool ChattingDlg::IsEmojiPickerVisible() const
{
    return emojiPickerVisibleForTest_ || (emojiPicker_ && emojiPicker_->isVisible());
}

void ChattingDlg::SetPendingMessage(const ChatOpenInfo& info)
{
    pendingText_ = info.text;
    pendingTextFromOutside_ = info.fromOtherProcess;
    pendingFiles_ = info.files;
    pendingMessageId_ = info.messageIndex;
}

void ChattingDlg::SetInputEnable(bool val)
{
    inputText_->setEnabled(val);
    extraInputEdit_->setEnabled(val);
    sendButton_->setEnabled(val);
    exitAction_->setEnabled(val);
    attachButtonWidget_->setEnabled(val);
    sendButton_->SetTextColor(val ? QColor(Qt::white) : KitStyle::Grey173());
    sendButton_->SetDisabledTextColor(val ? QColor(Qt::white) : KitStyle::Grey173());
    sendButton_->update();
}

bool ChattingDlg::IsSendBlocked() const
{
    if (room_().roomtype != 1 || room_().users.size() != 1)
        return false;
    const user_info* member = TeamPool::GetUser(room_().team, room_().users.first());
    return member && member->status == QLatin1String("block");
}

bool ChattingDlg::IsBotUser(quint64 user) const
{
    const user_info* member = TeamPool::GetUser(room_().team, user);
    return member && member->index == user && member->is_bot;
}

bool ChattingDlg::IsBotRoom() const
{
    if (room_().roomtype != 1)
        return false;
    for (const quint64 user : room_().users) {
        if (IsBotUser(user))
            return true;
    }
    return false;
}

// ---- the input area after the last message

void ChattingDlg::UpdateInputMode()
{
    EditionConfig* edition = EditionConfig::GetInstance();
    const bool groupsAlike = edition && edition->editionType_ == 3;
    if (room_().state == 0 || IsSendBlocked() || (room_().roomtype == 2 && !groupsAlike))
        return;
    const bool atBottom = IsScrolledToBottom();
    setUpdatesEnabled(false);
    botTextId_.clear();

    msg_info record;
    const msg_info* last = nullptr;
    if (lastMessage_.msg != 0 && lastMessage_.msg != GetTimeline()->LastMessageId(false)) {
        record = LastMessageRecord();
        if (record.type == 1 || record.type == 2 || record.type == 5)
            last = &record;
    } else {
        last = msgListView_->LastShownMessage();
    }
    const quint64 me = OrgSession::GetInstance()->GetMyUserIndex();
    const bool fromOther = last && last->user != me;
    // Only a bot may replace the text input: another member's extras leave it in place.
    const bool fromBot = fromOther && IsBotUser(last->user);
    if (fromBot && last->extras.calendar) {
        inputWidget_->hide();
        attachButtonWidget_->hide();
        bottomButtonsWidget_->hide();
        datePickWidget_->Reset();
        datePickWidget_->SetContextText(last->extras.id);
        datePickWidget_->SetRangeSelection(last->extras.range);
        datePickWidget_->show();
        datePickWidget_->setFocus();
        if (atBottom)
            ScrolltoLast();
    } else if (fromBot && !last->extras.input_buttons.isEmpty()) {
        inputWidget_->hide();
        attachButtonWidget_->hide();
        datePickWidget_->hide();
        bottomButtonsWidget_->SetButtons(last->extras.input_buttons, last->msg);
        bottomButtonsWidget_->show();
        bottomButtonsWidget_->setFocus();
        if (atBottom)
            ScrolltoLast();
    } else {
        if (fromBot && last->extras.text_input)
            botTextId_ = last->extras.id;
        datePickWidget_->hide();
        bottomButtonsWidget_->hide();
        inputWidget_->show();
        attachButtonWidget_->show();
        inputText_->setFocus();
    }
    UpdateScrollButtons(fromBot ? last : nullptr);
    setUpdatesEnabled(true);
}

void ChattingDlg::UpdateScrollButtons(const msg_info* msg)
{
    if (!msg || msg->extras.scroll_buttons.isEmpty()) {
        if (scrollButtons_) {
            scrollButtons_->hide();
            scrollButtons_->Clear();
        }
        msgListView_->SetBottomSpace(0);
        return;
    }
    if (!scrollButtons_) {
        scrollButtons_ = new ScrollButtonWidget(msgListView_);
        scrollButtonsObject_ = scrollButtons_.data();
        scrollButtons_->setMaximumHeight(DpiUtil::Scale(100));
        connect(scrollButtons_, &ScrollButtonWidget::itemClicked, this,
                &ChattingDlg::OnScrollButtonListWidgetItemClicked);
        connect(scrollButtons_, &QObject::destroyed, this, &ChattingDlg::OnScrollButtonListWidgetDestroyed);
    }
    scrollButtons_->Clear();
    for (const extra_button_info& button : msg->extras.scroll_buttons)
        scrollButtons_->AddItem(new ScrollButtonListItem(button));
    scrollButtons_->show();
    scrollButtons_->AdjustGeometry();
    scrollButtons_->ScrollToStart();
    msgListView_->SetBottomSpace(scrollButtons_->height());
}

void ChattingDlg::OnBottomButtonClicked(const extra_button_info& button)
{
    msgListView_->HandleBotButton(button);
}

void ChattingDlg::CloseRoomMenu()
{
    if (roomMenu_) {
        // The closed menu goes later; its destroyed signal must not clear a successor.
        disconnect(roomMenu_, &QObject::destroyed, this, &ChattingDlg::OnMenuDlgDestroyed);
        roomMenu_->close();
    }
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
    if (e->type() == QEvent::WindowActivate && !closing_) {
        inputText_->setFocus();
        if (loaded_) {
            if (!positioned_) {
                positioned_ = true;
                PositionInitially();
            }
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
    if (watched == titleWidget_) {
        if (event->type() == QEvent::Paint)
            PaintTitleBar();
        else if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonPress) &&
                 titleStrip_.IsAvatarClick(titleWidget_, room_(), event))
            OrgSession::GetInstance()->ShowUserProfile(this, room_().team, room_().users.first(), 0);
        return false;
    }
    if (watched == inputText_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && !(key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            emit sig_ReturnKeyPressed();
            return true;
        }
        return false;
    }
    if (watched == inputText_->viewport() && event->type() == QEvent::Paint && room_().state != 1) {
        QPainter painter(inputText_->viewport());
        painter.fillRect(inputText_->viewport()->rect(), KitStyle::Grey230());
        return true;
    }
    if (watched == inputWidget_ && event->type() == QEvent::Paint) {
        QPainter painter(inputWidget_);
        painter.fillRect(inputWidget_->rect(), room_().state == 1 ? QColor(Qt::white) : KitStyle::Grey248());
        return false;
    }
    if (watched == attachButtonWidget_ && event->type() == QEvent::Paint) {
        QPainter painter(attachButtonWidget_);
        painter.fillRect(attachButtonWidget_->rect(), Qt::white);
        painter.setPen(KitStyle::Grey217());
        painter.drawLine(0, 0, attachButtonWidget_->width(), 0);
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void ChattingDlg::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    StartRoomLoad();
}

void ChattingDlg::ApplyRoomLayout()
{
    UpdateTitle();
    SetInputEnable(room_().state != 0 && !IsSendBlocked());
    optionButton_->setVisible(room_().state == 1);
    fileViewButton_->setVisible(room_().state != 1);
    splitter_->setSizes({height() - 79, 80});
    // Usage analytics of the chat windows are not wired yet: the screen view goes to the log.
    WriteLog(2, "ChattingDlg::ApplyRoomLayout", "screen view %s cd1=%llu",
             room_().roomtype == 1 ? "Private_Conversations" : "Group_Conversations", room_().team);
}

void ChattingDlg::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (scrollButtons_ && scrollButtons_->isVisible())
        scrollButtons_->AdjustGeometry();
}

void ChattingDlg::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != readTimerId_) {
        QWidget::timerEvent(event);
        return;
    }
    killTimer(readTimerId_);
    readTimerId_ = 0;
    RequestReadCounts(false);
}

// ---- closing

void ChattingDlg::closeEvent(QCloseEvent* event)
{
    closeAsked_ = true;
    if (!closing_ && OrgSession::GetInstance()->IsSignedIn()) {
        if (uploads_.IsBusy()) {
            const QPointer<ChattingDlg> self(this);
            const QMessageBox::StandardButton answer = MsgBox::QuestionWithTexts(
                this, tr("Notice"), tr("There is a file being transferred. Are you sure you want to cancel the transfer?"),
                tr("yes"), tr("no"));
            if (!self)
                return;
            if (answer != QMessageBox::Yes) {
                event->ignore();
                return;
            }
            uploads_.Cancel();
        }
        if (CommonUtil::CloseActiveModalChild(this)) {
            SetInputEnable(false);
            event->ignore();
            QTimer::singleShot(closeRetryMs_, this, &QWidget::close);
            return;
        }
        if (inputText_->HideTagWidgets()) {
            event->ignore();
            return;
        }
        if (api_.GetRequestCount() > 0 && ++closeRetries_ <= 3) {
            SetInputEnable(false);
            event->ignore();
            QTimer::singleShot(closeRetryMs_, this, &QWidget::close);
            return;
        }
    }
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
    closing_ = true;
    GetTimeline()->SetClosing();
    if (readTimerId_ != 0) {
        killTimer(readTimerId_);
        readTimerId_ = 0;
    }
    CloseRoomMenu();
    CloseEmojiPicker();
    CloseRoomSearch();
    msgListView_->CloseImageViewer();
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->MaintainLayout())
        config->SetChattingDlgGeometry(saveGeometry());
}

// ---- attachments

// The screen capture overlay: made once, shown and activated again while it is open.
void ChattingDlg::OnCaptureButtonClicked()
{
    inputText_->HideTagWidgets();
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

// A captured picture goes through the drawing preview when the user wants one, else it is sent
// as it is.
void ChattingDlg::OnCaptureImage(QPixmap pixmap)
{
    if (pixmap.isNull() || closing_ || RefuseWhileBusy())
        return;
    UserConfig* config = UserConfig::GetInstance();
    if (config && config->PreViewChattImage())
        ShowImagePreview(pixmap);
    else
        OnSendImageFile(pixmap);
}

void ChattingDlg::ShowImagePreview(QPixmap& pixmap)
{
    if (previewDlg_)
        previewDlg_->close();
    auto* preview = new PreViewDlg(pixmap, nullptr);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("%1 (%2)").arg(tr("image transfer"), titleText_));
    connect(preview, &PreViewDlg::sig_send, this, [this](QPixmap picture) { OnSendImageFile(picture); });
    connect(preview, &QObject::destroyed, this, &ChattingDlg::OnPreViewDlgDestroyed);
    previewDlg_ = preview;
    PlaceBeside(preview, this);
    preview->show();
}

// The emoticon picker opens above its button, 21 pixels in from the button's left edge.
void ChattingDlg::OnEmoticonPick()
{
    inputText_->HideTagWidgets();
    if (!emoticonPicker_ || emoticonPicker_->isVisible())
        return;
    const QPoint corner = emoticonButton_->mapToGlobal(emoticonButton_->rect().bottomLeft());
    emoticonPicker_->move(corner.x() + 21, corner.y() - emoticonPicker_->height() + 1);
    emoticonPicker_->show();
    emoticonPicker_->activateWindow();
}

// The cloud picker of the room's team beside the window (raised while it is open); edition type
// 3 keeps its files in the customer's document store, which the top bar's cloud button opens.
void ChattingDlg::OnCloudButtonClicked()
{
    if (closing_)
        return;
    if (EditionConfig::GetInstance()->editionType_ == 3) {
        OrgHost* host = OrgSession::GetInstance()->GetHost();
        if (!host || !host->CanUseDocumentStore()) {
            MsgBox::Information(this, tr("Confirm"), tr("You do not have permission."), QMessageBox::Ok);
            return;
        }
        UserConfig* config = UserConfig::GetInstance();
        QString folder = config ? config->VornPathTarget(tr("VornDefaultPath")) : QString();
        CommonUtil::RemoveTrailingSlash(folder);
        // Only an existing folder is handed to the file manager.
        if (!QFileInfo(folder).isDir() || !CommonUtil::OpenExplorerAtPath(folder))
            MsgBox::Information(this, tr("Confirm"), tr("Failed to open vorn folder.\nIn Preferences Please check the path."),
                                QMessageBox::Ok);
        return;
    }
    if (cloudDlg_) {
        cloudDlg_->raise();
        cloudDlg_->activateWindow();
        return;
    }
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
    roomMenu_ = nullptr;
}
void ChattingDlg::OnRoomSearchWidgetDestroyed(QObject*)
{
    roomSearch_ = nullptr;
}
void ChattingDlg::OnCloudDlgDestroyed(QObject*) { cloudDlg_ = nullptr; }

void ChattingDlg::OnLanguageChanged()
{
    RetranslateUi();
    searchAction_->setText(tr("SearchRoomMessage"));
    exitAction_->setText(tr("ExitChattingRoom"));
    joinAction_->setText(tr("JoinChattingRoom"));
    alertAction_->setText(tr("NotificationOff"));
    resendAction_->setText(tr("ReSendFailMsg"));
    removeFailAction_->setText(tr("RemoveFailMsg"));
    UpdateTitle();
}
