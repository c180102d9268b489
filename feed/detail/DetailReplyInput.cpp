/*
 * Builds and runs the reply input. BuildForm lays out the editor, the register button, the
 * attachment list, the separator and the button bar; SetUpEditor and SetUpButtons then wire them,
 * and the edition config decides drag and drop and the cloud button. Hosts give it context through
 * SetTeam, SetFeedGroup, SetParentReply or SetEditReply, and ResetInput ends any submission and
 * clears that context. The capture and emoji windows are parentless top-level windows that delete
 * themselves on close; every tool window is tracked by a guarded pointer that its destroyed signal
 * clears. AdjustHeight and FitFileRows size the input around the attachment list.
 */
#include "feed/detail/DetailReplyInput.h"

#include "api/UserRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "feed/detail/DetailReplyItemWidget.h"
#include "feed/detail/DetailReplyStyle.h"
#include "feed/detail/FeedDetailView.h"
#include "feed/detail/FeedFileList.h"
#include "feed/list/FeedHost.h"
#include "image/EmojiPickWidget.h"
#include "image/PreViewDlg.h"
#include "image/ScreenCaptureWidget.h"
#include "org/TeamPool.h"
#include "storage/MyCloudDlg.h"
#include "widgets/ContentsEdit.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

namespace {
// Re-entry guard for AdjustHeight: a nested call made while a height change is under way returns
// at once. It is shared by every instance.
bool adjustingInputHeight = false;
}

DetailReplyInput::DetailReplyInput(QWidget* parent)
    : QWidget(parent)
{
    // BuildForm must come first, because every later step uses the widgets it creates.
    BuildForm();
    const EditionConfig* edition = EditionConfig::GetInstance();
    // Drops are accepted only when the edition config exists and enables drag and drop.
    setAcceptDrops(edition && edition->dragAndDrop_);
    SetUpEditor();
    SetUpButtons();
    submitAction_ = new QAction(this);
    submitAction_->setShortcut(QKeySequence(Qt::ALT + Qt::Key_S));
    // With WidgetWithChildrenShortcut, Alt+S fires only while focus is inside this input, so
    // several inputs in one window do not compete for it.
    submitAction_->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(submitAction_);
    connect(submitAction_, &QAction::triggered, this, &DetailReplyInput::OnRegistButtonClicked);
    // Here the attachment list only shows attachments with a remove button: it has no checkboxes,
    // no header and no click-to-open, and it starts hidden.
    fileList_->SetCheckBoxVisible(false);
    fileList_->SetHeaderVisible(false);
    fileList_->SetOpenOnClick(false);
    fileList_->SetRemoveButtonVisible(true);
    fileList_->hide();
    connect(fileList_, &FeedFileList::sig_ItemRemoved, this, &DetailReplyInput::OnFileItemRemoved);
    connect(fileList_, &FeedFileList::sig_ItemUploadCancel, this, &DetailReplyInput::OnFileUploadCancel);
    // The filter on the input itself lets all of its own events through; the one on `line` takes
    // over the separator's painting.
    installEventFilter(this);
    line->installEventFilter(this);
    // With no edition config the type is 0, both branches are skipped, and the cloud button stays
    // as SetUpButtons left it. Types 3 and 4 turn off cloud attaching from the editor.
    const int type = edition ? edition->editionType_ : 0;
    if (type == 3) {
        cloudButton_->setToolTip(tr("VORN folder path"));
        inputEdit_->cloudAttach_ = false;
    } else if (type == 4) {
        cloudButton_->hide();
        inputEdit_->cloudAttach_ = false;
    }
}

DetailReplyInput::~DetailReplyInput()
{
    // Nothing of a running submission may reach a half-destroyed input.
    uploadApi_.Clear();
    api_.Clear();
    // Tool windows have no parent, so they are closed here. LetGoOf disconnects them first, so
    // their destroyed signals never reach this half-destroyed object.
    CloseToolWindows();
}

void DetailReplyInput::BuildForm()
{
    using namespace DetailReplyStyle;
    setObjectName(QStringLiteral("DetailReplyInput"));
    resize(InputSize());
    setMinimumHeight(kInputMinHeight);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(1, 1, 1, 1);
    widget_ = new QWidget(this);
    widget_->setObjectName(QStringLiteral("widget_"));
    widget_->setStyleSheet(InputBackgroundSheet());
    verticalLayout_2 = new QVBoxLayout(widget_);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(9);
    QMargins margins = verticalLayout_2->contentsMargins();
    // Only the top and bottom margins become 9; left and right keep the layout's defaults.
    verticalLayout_2->setContentsMargins(margins.left(), 9, margins.right(), 9);
    widget_3 = new QWidget(widget_);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    widget_3->setMinimumHeight(kEditAreaMinHeight);
    horizontalLayout = new QHBoxLayout(widget_3);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(6);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    inputEdit_ = new ContentsEdit(widget_3);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setMinimumHeight(kEditMinHeight);
    inputEdit_->setFrameShape(QFrame::NoFrame);
    inputEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // AdjustIgnored: the editor's height comes from AdjustHeight and the layouts, not from its
    // contents.
    inputEdit_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    horizontalLayout->addWidget(inputEdit_);
    registButton_ = new QSkinButton(widget_3);
    registButton_->setObjectName(QStringLiteral("registButton_"));
    registButton_->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    registButton_->setMinimumSize(RegistMinSize());
    // The maximum width equals the minimum, so the register button keeps its width while the row
    // grows.
    registButton_->setMaximumWidth(RegistMinSize().width());
    registButton_->setText(tr("Register"));
    horizontalLayout->addWidget(registButton_);
    verticalLayout_2->addWidget(widget_3);
    fileListLayout_ = new QVBoxLayout();
    fileListLayout_->setObjectName(QStringLiteral("fileListLayout_"));
    fileListLayout_->setSpacing(0);
    fileListLayout_->setContentsMargins(0, 0, 0, 0);
    fileList_ = new FeedFileList(widget_);
    fileList_->setObjectName(QStringLiteral("fileList_"));
    fileList_->setFrameShape(QFrame::NoFrame);
    fileListLayout_->addWidget(fileList_);
    verticalLayout_2->addLayout(fileListLayout_);
    verticalLayout->addWidget(widget_);
    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFixedHeight(1);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(LineSheet());
    verticalLayout->addWidget(line);
    buttonsBase_ = new QWidget(this);
    buttonsBase_->setObjectName(QStringLiteral("buttonsBase_"));
    buttonsBase_->setMinimumSize(ButtonBarMinSize());
    buttonsBase_->setMaximumHeight(ButtonBarMinSize().height());
    buttonsBase_->setStyleSheet(InputBackgroundSheet());
    horizontalLayout_2 = new QHBoxLayout(buttonsBase_);
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout_2->setSpacing(6);
    horizontalLayout_2->setContentsMargins(kButtonBarMargin, kButtonBarMargin, kButtonBarMargin, kButtonBarMargin);
    // Each tool button is square, fixed in size and appended in call order. The calls below
    // therefore give the left-to-right order: file, cloud, capture, an expanding spacer, then
    // emoji at the right end.
    auto makeTool = [this](const char* name, int size) {
        auto* button = new QSkinButton(buttonsBase_);
        button->setObjectName(QString::fromLatin1(name));
        button->setFixedSize(size, size);
        horizontalLayout_2->addWidget(button);
        return button;
    };
    fileButton_ = makeTool("fileButton_", kToolButtonSize);
    cloudButton_ = makeTool("cloudButton_", kToolButtonSize);
    captureButton_ = makeTool("captureButton_", kToolButtonSize);
    horizontalLayout_2->addItem(new QSpacerItem(50, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    emojiButton_ = makeTool("emojiButton_", kEmojiButtonSize);
    verticalLayout->addWidget(buttonsBase_);
}

void DetailReplyInput::SetUpEditor()
{
    using namespace DetailReplyStyle;
    inputEdit_->setFont(FontHelper(inputEdit_).SetPointSize(kEditFontPoints, true).Font());
    // Tag popups get the top-level window as their parent. SetParentReply and SetEditReply set it
    // again, since the window may differ by then.
    inputEdit_->SetTagWidgetParent(window());
    inputEdit_->setAcceptRichText(false);
    inputEdit_->setAutoFormatting(QTextEdit::AutoNone);
    inputEdit_->SetIgnoreTextScale(false);
    inputEdit_->SetAcceptImage(true);
    inputEdit_->cloudAttach_ = true;
    CommonUtil::SetScrollBarStyle(inputEdit_);
    // The lambda passes the signal's pixmap reference on to OnCaptureImage, which takes the pixmap
    // by value.
    connect(inputEdit_, &ContentsEdit::sig_AttachImage, this, [this](QPixmap& pixmap) { OnCaptureImage(pixmap); });
    connect(inputEdit_, &ContentsEdit::sig_AttachCloud, this, &DetailReplyInput::OnCloudButtonClicked);
}

void DetailReplyInput::SetUpButtons()
{
    using namespace DetailReplyStyle;
    // Focus given to the register button goes to the editor instead.
    registButton_->setFocusProxy(inputEdit_);
    registButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(RegistPicture()), false);
    registButton_->SetFontPointSize(kRegistFontPoints);
    registButton_->SetFontBold(true);
    registButton_->SetTextColor(RegistText());
    connect(registButton_, &QPushButton::clicked, this, &DetailReplyInput::OnRegistButtonClicked);

    // A button's state pictures sit side by side in one strip: state n is the row rectangle moved
    // right by n times kToolCellStep, so state 2 lies 2 * kToolCellStep to the right of state 0.
    const auto cell = [](const QRect& row, int state) {
        return CommonUtil::LoadScaledPixmapRect(ToolButtonsPicture(), row.translated(state * kToolCellStep, 0));
    };
    fileButton_->SetSkinPixmaps(cell(FileButtonRow(), 0), cell(FileButtonRow(), 1), cell(FileButtonRow(), 2),
                                cell(FileButtonRow(), 3));
    fileButton_->setToolTip(tr("File attach button"));
    cloudButton_->SetSkinPixmaps(cell(CloudButtonRow(), 0), cell(CloudButtonRow(), 1), cell(CloudButtonRow(), 2),
                                 cell(CloudButtonRow(), 3));
    cloudButton_->setToolTip(tr("Cloud attach button"));
    captureButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmapRect(ToolButtonsPicture(), CaptureStrip()), false);
    captureButton_->setToolTip(tr("Screen Capture button"));
    emojiButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(EmojiButtonPicture()), false);
    connect(fileButton_, &QPushButton::clicked, this, &DetailReplyInput::OnFileButtonClicked);
    connect(cloudButton_, &QPushButton::clicked, this, &DetailReplyInput::OnCloudButtonClicked);
    connect(captureButton_, &QPushButton::clicked, this, &DetailReplyInput::OnCaptureButtonClicked);
    connect(emojiButton_, &QPushButton::clicked, this, &DetailReplyInput::OnEmojiPick);
}

quint64 DetailReplyInput::MyUserIndex() const
{
    // 0 until SetHost gives a host, so SetParentReply then compares authors with 0.
    return host_ ? host_->GetMyUserIndex() : 0;
}

MyCloudDlg* DetailReplyInput::GetCloudDlg() const
{
    return cloudDlg_;
}

ScreenCaptureWidget* DetailReplyInput::GetCaptureWidget() const
{
    return captureWidget_;
}

PreViewDlg* DetailReplyInput::GetPreViewDlg() const
{
    return previewDlg_;
}

EmojiPickWidget* DetailReplyInput::GetEmojiPicker() const
{
    return emojiPicker_;
}

// ---- host operations ----

void DetailReplyInput::SetDetailView(FeedDetailView* view)
{
    detailView_ = view;
    // Queued: the view scrolls from the event loop, after the emitting call has returned.
    if (view)
        connect(this, &DetailReplyInput::sig_ScrollToWidget, view, &FeedDetailView::OnScrollToWidget, Qt::QueuedConnection);
}

void DetailReplyInput::SetTeam(quint64 team)
{
    team_ = team;
    // The editor and the file list keep their own copies of the team, so all three are set
    // together.
    inputEdit_->teamIndex_ = team;
    fileList_->SetTeam(team);
}

void DetailReplyInput::SetFeedGroup(quint64 feedGroup, const QString& groupName)
{
    feedGroup_ = feedGroup;
    groupName_ = groupName;
    inputEdit_->feedGroupIndex_ = feedGroup;
    fileList_->SetFeedGroup(feedGroup);
}

void DetailReplyInput::SetParentReply(const reply_info& reply)
{
    // Any previously prefilled mention and attachments are dropped first.
    mentionName_.clear();
    HideFiles();
    // The new reply is filed under reply.parent. When the answered reply is not that parent itself
    // and another user wrote it, its author is prefilled as a mention.
    parentReply_ = reply.parent;
    if (reply.reply != reply.parent && reply.user != MyUserIndex()) {
        const user_info* author = TeamPool::GetUser(team_, reply.user, 0);
        // Only an approved author with a name is mentioned. User 7 gives the text "@{7,<name>} "
        // with 7 as the tagged id.
        if (author && !author->name.isEmpty() && author->status == QLatin1String("approval")) {
            inputEdit_->SetPlainContents(QStringLiteral("@{%1,%2} ").arg(reply.user).arg(author->name), {reply.user}, true);
            // Kept so that HasUnsentContent can tell a box holding only this mention from real
            // text.
            mentionName_ = author->name;
            inputEdit_->moveCursor(QTextCursor::End);
            inputEdit_->ResetCharFormat();
        }
    }
    inputEdit_->SetTagWidgetParent(window());
}

void DetailReplyInput::SetEditReply(const reply_info& reply)
{
    mentionName_.clear();
    // Kept whole so the edit dialog can read it back through GetEditReply.
    editReply_ = reply;
    QVector<quint64> ids;
    // The tagged users are split on "|" into ids, which are passed along with the content.
    CommonUtil::SplitIds(reply.tagusers, QStringLiteral("|"), ids);
    inputEdit_->SetPlainContents(reply.content, ids, true);
    inputEdit_->moveCursor(QTextCursor::End);
    inputEdit_->ResetCharFormat();
    if (!reply.files.isEmpty()) {
        ShowFiles(reply.files, QString());
        // Called only after the files are shown, so the host row or the input's least height
        // allows for the list.
        ReLayOutHostRow();
    } else {
        HideFiles();
    }
    inputEdit_->SetTagWidgetParent(window());
}

void DetailReplyInput::SetLayoutMode(int mode)
{
    using namespace DetailReplyStyle;
    // Mode 0 hides the register button and removes the inner spacing. Modes 1 and 2 only give the
    // button a fixed size scaled for DPI and show it. Any other value changes nothing.
    switch (mode) {
    case 0:
        inputEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        inputEdit_->setContentsMargins(EditMarginsMode0());
        verticalLayout_2->setContentsMargins(0, 0, 0, 0);
        verticalLayout_2->setSpacing(0);
        fileListLayout_->setContentsMargins(FileListMarginsMode0());
        registButton_->hide();
        break;
    case 1:
        registButton_->setFixedSize(DpiUtil::Scale(RegistSizeMode1().width()), DpiUtil::Scale(RegistSizeMode1().height()));
        registButton_->show();
        break;
    case 2:
        registButton_->setFixedSize(DpiUtil::Scale(RegistSizeMode2().width()), DpiUtil::Scale(RegistSizeMode2().height()));
        registButton_->show();
        break;
    default:
        break;
    }
}

void DetailReplyInput::SetBorderVisible(bool visible)
{
    borderVisible_ = visible;
    update();
}

void DetailReplyInput::ResetInput()
{
    // The submission ends before the context is cleared, so its late answers are dropped rather
    // than applied to the emptied input.
    AbortSubmit();
    inputEdit_->clear();
    team_ = 0;
    feedGroup_ = 0;
    feed_ = 0;
    inputEdit_->teamIndex_ = 0;
    inputEdit_->feedGroupIndex_ = 0;
    editReply_.Clear();
    HideFiles();
}

void DetailReplyInput::SetInputEnabled(bool enabled)
{
    // Disabled as widgets: a disabled input stays so until it is enabled on purpose.
    for (QWidget* control : {static_cast<QWidget*>(inputEdit_), static_cast<QWidget*>(registButton_),
                             static_cast<QWidget*>(fileButton_), static_cast<QWidget*>(cloudButton_),
                             static_cast<QWidget*>(captureButton_), static_cast<QWidget*>(emojiButton_)})
        control->setEnabled(enabled);
}

void DetailReplyInput::GetContents(QString& text, QVector<TagRange>& ranges) const
{
    // The editor fills ranges alongside the plain text it returns.
    text = inputEdit_->GetPlainContents(ranges);
}

QStringList DetailReplyInput::GetFileIds() const
{
    return fileList_->GetFileIds();
}

void DetailReplyInput::AdjustHeight()
{
    using namespace DetailReplyStyle;
    if (adjustingInputHeight)
        return;
    adjustingInputHeight = true;
    // Updates are off while child heights change, so the in-between sizes are never painted.
    setUpdatesEnabled(false);
    fileList_->updateGeometry();
    // The list's items are laid out first, so GetListHeight is read for the rows it holds now.
    fileList_->doItemsLayout();
    fileList_->setFixedHeight(fileList_->GetListHeight());
    inputEdit_->setFixedHeight(DpiUtil::Scale(kRowEditHeight));
    const int files = fileList_->isHidden() ? 0 : fileList_->height();
    // A visible list 40 pixels high makes the input Scale(kRowInputHeight) + 40. A hidden list, or
    // one of height 0, gives Scale(kRowInputHeightEmpty).
    setFixedHeight(files > 0 ? DpiUtil::Scale(kRowInputHeight) + files : DpiUtil::Scale(kRowInputHeightEmpty));
    setUpdatesEnabled(true);
    adjustingInputHeight = false;
}

void DetailReplyInput::FitFileRows()
{
    // An input of fixed height (inside a reply row) is sized by its row.
    if (maximumHeight() != QWIDGETSIZE_MAX)
        return;
    // base is the least height without the list, since filesExtra_ holds what was added before: a
    // minimum of 120 with 30 added gives a base of 90.
    const int base = minimumHeight() - filesExtra_;
    // Both layouts are invalidated so that totalMinimumSize counts the list's current size.
    verticalLayout_2->invalidate();
    verticalLayout->invalidate();
    const int needed = verticalLayout->totalMinimumSize().height();
    // A base of 90 with 130 needed gives an extra of 40. A hidden list gives 0, so the height
    // added before is given back.
    const int extra = fileList_->isHidden() ? 0 : qMax(0, needed - base);
    const int delta = extra - filesExtra_;
    // No change since the last fit leaves the minimum and the splitter alone.
    if (delta == 0)
        return;
    filesExtra_ = extra;
    setMinimumHeight(base + extra);
    auto* splitter = qobject_cast<QSplitter*>(parentWidget());
    const int at = splitter ? splitter->indexOf(this) : -1;
    // Outside a splitter, or as its first pane with no pane above to take from, only the minimum
    // height changes.
    if (at <= 0)
        return;
    // The pane grows by the attachment row and gives it back when the row goes; the pane above
    // makes up the difference.
    QList<int> sizes = splitter->sizes();
    // A pane of 200 with a delta of 40 and a new minimum of 130 becomes 240, and the pane above
    // shrinks by 40. A delta of -40 makes the pane 160 and gives the 40 back to the pane above.
    const int pane = qMax(sizes.at(at) + delta, base + extra);
    sizes[at - 1] -= pane - sizes.at(at);
    sizes[at] = pane;
    splitter->setSizes(sizes);
}

bool DetailReplyInput::IsToolWindowOpen() const
{
    // A hidden input counts as having nothing open, whatever its tool windows do.
    if (isHidden())
        return false;
    // A running submission counts like an open window; the emoji picker does not count.
    return submitting_ || cloudDlg_ || captureWidget_ || previewDlg_;
}

bool DetailReplyInput::HasUnsentContent() const
{
    if (isHidden())
        return false;
    // Any attachment counts as unsent content, even when the text is empty.
    if (fileList_->count() > 0)
        return true;
    QString text;
    QVector<TagRange> ranges;
    GetContents(text, ranges);
    if (text.trimmed().isEmpty())
        return false;
    if (mentionName_.isEmpty())
        return true;
    // After trimming, text equal to the prefilled mention name counts as nothing to lose.
    return inputEdit_->toPlainText().trimmed() != mentionName_;
}

void DetailReplyInput::CloseToolWindows()
{
    // data() gives raw pointers, null for windows already gone. All four are gathered before any
    // is closed, and each is checked.
    for (QWidget* window : {static_cast<QWidget*>(emojiPicker_.data()), static_cast<QWidget*>(captureWidget_.data()),
                            static_cast<QWidget*>(cloudDlg_.data()), static_cast<QWidget*>(previewDlg_.data())}) {
        if (window)
            LetGoOf(window);
    }
    // Cleared here, because LetGoOf disconnected the destroyed handlers that would otherwise clear
    // them.
    emojiPicker_ = nullptr;
    captureWidget_ = nullptr;
    cloudDlg_ = nullptr;
    previewDlg_ = nullptr;
}

// ---- slots ----

void DetailReplyInput::SetEditFocus()
{
    inputEdit_->setFocus(Qt::OtherFocusReason);
    // Asks the detail view to scroll to the button bar at the bottom of the input.
    emit sig_ScrollToWidget(buttonsBase_);
}

void DetailReplyInput::OnRegistButtonClicked()
{
    // Alt+S reaches this slot even when the controls are disabled, so the editor's enabled state
    // is checked here.
    if (!inputEdit_->isEnabled())
        return;
    // Open mention or tag popups are closed before the submission starts.
    inputEdit_->HideTagWidgets();
    StartSubmit();
}

// A tool window let go of is closed and no longer heard of: the destruction handlers below then
// only ever hear of the window the input holds, and never read a guarded pointer of a window that
// is half destroyed (a widget tells of its end before its guards are cleared).
void DetailReplyInput::LetGoOf(QWidget* window)
{
    // Only this input's slots on the window's destroyed signal are removed. Windows created here
    // with WA_DeleteOnClose then delete themselves.
    disconnect(window, &QObject::destroyed, this, nullptr);
    window->close();
}

void DetailReplyInput::OnCloudDlgDestroyed(QObject*)
{
    cloudDlg_ = nullptr;
}

void DetailReplyInput::OnCaptureDestroyed(QObject*)
{
    captureWidget_ = nullptr;
}

void DetailReplyInput::OnPreViewDlgDestroyed(QObject*)
{
    previewDlg_ = nullptr;
}

void DetailReplyInput::OnEmojiDlgDestroyed(QObject*)
{
    emojiPicker_ = nullptr;
}

void DetailReplyInput::OnCaptureButtonClicked()
{
    inputEdit_->HideTagWidgets();
    // One capture window at a time: a later click shows and activates the existing one.
    if (!captureWidget_) {
        auto* capture = new ScreenCaptureWidget();
        // Deletes itself on close, and OnCaptureDestroyed then clears the pointer.
        capture->setAttribute(Qt::WA_DeleteOnClose);
        captureWidget_ = capture;
        connect(capture, &ScreenCaptureWidget::sig_CaptureImage, this, &DetailReplyInput::OnCaptureImage);
        connect(capture, &QObject::destroyed, this, &DetailReplyInput::OnCaptureDestroyed);
    }
    captureWidget_->show();
    captureWidget_->activateWindow();
}

void DetailReplyInput::OnEmojiPick()
{
    inputEdit_->HideTagWidgets();
    // The emoji button toggles: a click while the picker is open closes it.
    if (emojiPicker_) {
        LetGoOf(emojiPicker_);
        emojiPicker_ = nullptr;
        return;
    }
    // No parent, so the picker is a separate top-level window, closed by CloseToolWindows, by the
    // button or by the destructor.
    auto* picker = new EmojiPickWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    emojiPicker_ = picker;
    connect(picker, &QObject::destroyed, this, &DetailReplyInput::OnEmojiDlgDestroyed);
    // Chosen emoji go straight to the editor.
    connect(picker, &EmojiPickWidget::sig_InsertEmojiPixmap, inputEdit_, &ContentsEdit::OnInsertEmojiPixmap);
    const QPoint button = emojiButton_->mapToGlobal(QPoint(0, 0));
    // The picker's bottom lines up with the button's bottom. A button at (100, 500) that is 30
    // high, with a picker 200 high, gives y = 500 + 30 - 200 = 330.
    picker->move(button.x() + DetailReplyStyle::kEmojiPickerOffsetX, button.y() + emojiButton_->height() - picker->height());
    picker->show();
}

// ---- events ----

bool DetailReplyInput::eventFilter(QObject* watched, QEvent* event)
{
    // Replaces the separator's own painting with one line along its bottom; returning true keeps
    // QFrame from painting it.
    if (watched == line && event->type() == QEvent::Paint) {
        QPainter painter(line);
        painter.setPen(DetailReplyStyle::InputLine());
        painter.drawLine(line->rect().bottomLeft(), line->rect().bottomRight());
        return true;
    }
    // Every other event, including the input's own, passes on unchanged.
    return false;
}

void DetailReplyInput::paintEvent(QPaintEvent*)
{
    // Without a border nothing is painted here; the children paint themselves.
    if (!borderVisible_)
        return;
    QPainter painter(this);
    painter.setPen(QPen(DetailReplyStyle::InputLine(), 1));
    // Shrinking by one pixel on the right and bottom keeps the 1-pixel frame inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void DetailReplyInput::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown again: enabled, unless a submission still runs.
    if (!submitting_)
        SetInputEnabled(true);
}
