// The formatting toolbar of the note composer and the set-up of its body and send row.

#include "note/NewNoteWidget.h"

#include "app/CommonUtilPixmap.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "image/EmojiPickWidget.h"
#include "note/NoteStyle.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/ContentsFormat.h"
#include "chat/ImageAttachList.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinColorButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QTextDocument>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>

namespace {
// Sprite sheets that the toolbar and send-row buttons are cut from.
const QString kEditorSprite = QStringLiteral(":/Holvik/image/btn_html_editor.png");
const QString kFileSprite = QStringLiteral(":/Holvik/image/btn_file_capture.png");

// Loads the region rect of the sprite at path through LoadScaledPixmap.
QPixmap Cut(const QString& path, const QRect& rect)
{
    return CommonUtil::LoadScaledPixmap(path, rect.x(), rect.y(), rect.width(), rect.height());
}

// Names a tool widget and gives it a pointing-hand cursor. It returns the widget, so creating,
// naming and assigning fit in one expression.
template <class T>
T* Tool(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    widget->setCursor(Qt::PointingHandCursor);
    return widget;
}

// Cuts four square frames from a horizontal strip of kFileSprite, kFrameStep apart and starting at
// the strip's top-left, and passes them in order to the button's four skin states. For a strip at
// x = 100 and a step of 40, the frames start at x 100, 140, 180 and 220.
void SetFrames(TabCountButton* button, const QRect& strip)
{
    const int side = NoteStyle::kSendRowButtonSide;
    QPixmap frames[4];
    for (int i = 0; i < 4; ++i)
        frames[i] = Cut(kFileSprite, QRect(strip.x() + i * NoteStyle::kFrameStep, strip.y(), side, side));
    button->SetSkinPixmaps(frames[0], frames[1], frames[2], frames[3]);
}

// Returns 0 when no EditionConfig exists.
int EditionType()
{
    const EditionConfig* edition = EditionConfig::GetInstance();
    return edition ? edition->editionType_ : 0;
}
}  // namespace

// Builds the formatting row: the size combo, the color button, three toggles, the emoji button, a
// spacer and the clear-style button. It then sets up the body editor. These ui_ widgets are
// created here in code, so their pointers are valid only after this has run.
void NewNoteWidget::SetUpToolbar()
{
    auto* layout = new QHBoxLayout(ui_.toolboxWidget_);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setSpacing(6);
    layout->setContentsMargins(5, 5, 10, 5);

    ui_.cbSize_ = Tool(new QSkinComboBox(ui_.toolboxWidget_), "cbSize_");
    ui_.cbSize_->setFixedSize(NoteStyle::SizeComboSize());
    ui_.cbSize_->setFont(FontHelper(ui_.cbSize_).SetPointSize(NoteStyle::kToolFontPoints, true).SetBold(true).Font());
    // After 6, 8 and 10, only standard sizes of 14 or more are added, so no other size below 14
    // appears.
    QStringList sizes{QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10")};
    for (const int size : QFontDatabase::standardSizes()) {
        if (size >= 14)
            sizes << QString::number(size);
    }
    ui_.cbSize_->addItems(sizes);
    // Selects the default size. If that size isn't in the list, findText returns -1 and the
    // selection is cleared.
    ui_.cbSize_->setCurrentIndex(ui_.cbSize_->findText(QString::number(DefaultContentFontSize)));
    // A string-based connect: OnToolSize receives the chosen text.
    connect(ui_.cbSize_, SIGNAL(activated(QString)), this, SLOT(OnToolSize(QString)));

    ui_.btnColor_ = Tool(new QSkinColorButton(ui_.toolboxWidget_), "btnColor_");
    ui_.btnColor_->setFixedSize(NoteStyle::ColorButtonSize());
    ui_.btnColor_->SetSkinPixmap(Cut(kEditorSprite, NoteStyle::ColorToolFrames()), false);
    ui_.btnColor_->SetColor(NoteStyle::FirstTextColor());
    connect(ui_.btnColor_, &QPushButton::clicked, this, &NewNoteWidget::OnToolColor);

    // One row per toggle button: where its pointer is stored, its object name, its sprite region,
    // its shortcut and its handler. Adding a toggle takes one more row.
    const struct {
        QSkinToggleButton** button;
        const char* name;
        QRect frames;
        QKeySequence key;
        void (NewNoteWidget::*slot)();
    } toggles[] = {{&ui_.btnBold_, "btnBold_", NoteStyle::BoldToolFrames(), QKeySequence(Qt::CTRL | Qt::Key_B), &NewNoteWidget::OnToolBold},
                   {&ui_.btnUnderLine_, "btnUnderLine_", NoteStyle::UnderlineToolFrames(), QKeySequence(Qt::CTRL | Qt::Key_U), &NewNoteWidget::OnToolUnderline},
                   {&ui_.btnStrikeOut_, "btnStrikeOut_", NoteStyle::StrikeToolFrames(), QKeySequence(Qt::CTRL | Qt::Key_T), &NewNoteWidget::OnToolStrikeOut}};
    // The combo and color button go in before the toggles so the layout matches the toolbar's
    // left-to-right order.
    layout->addWidget(ui_.cbSize_);
    layout->addWidget(ui_.btnColor_);
    for (const auto& toggle : toggles) {
        auto* button = Tool(new QSkinToggleButton(ui_.toolboxWidget_), toggle.name);
        button->setFixedSize(NoteStyle::kToggleToolSide, NoteStyle::kToggleToolSide);
        button->SetSkinPixmap(Cut(kEditorSprite, toggle.frames));
        button->setCheckable(true);
        button->setChecked(false);
        button->setShortcut(toggle.key);
        connect(button, &QPushButton::clicked, this, toggle.slot);
        *toggle.button = button;
        layout->addWidget(button);
    }

    ui_.emojiButton_ = Tool(new QSkinButton(ui_.toolboxWidget_), "emojiButton_");
    ui_.emojiButton_->setFixedSize(NoteStyle::ColorButtonSize());
    ui_.emojiButton_->SetSkinPixmap(Cut(kEditorSprite, NoteStyle::EmojiToolFrames()), false);
    connect(ui_.emojiButton_, &QPushButton::clicked, this, &NewNoteWidget::ToggleEmojiPicker);
    layout->addWidget(ui_.emojiButton_);
    // The spacer pushes the clear-style button to the right edge.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui_.clearButton_ = Tool(new QPushButton(ui_.toolboxWidget_), "clearButton_");
    ui_.clearButton_->setStyleSheet(NoteStyle::ClearButtonSheet());
    ui_.clearButton_->setText(tr("Clear style"));
    // Wide enough for the translated text in the toolbar's font.
    const int clearWidth = ui_.clearButton_->fontMetrics().horizontalAdvance(ui_.clearButton_->text()) +
                           NoteStyle::kClearButtonPadding;
    ui_.clearButton_->setFixedSize(qMax(NoteStyle::ClearButtonSize().width(), clearWidth),
                                   NoteStyle::ClearButtonSize().height());
    connect(ui_.clearButton_, &QPushButton::clicked, ui_.inputEdit_, &ContentsEdit::OnClearStyle);
    layout->addWidget(ui_.clearButton_);

    // The editor gets the default point size, plain-text paste, no auto formatting and image
    // support.
    ContentsEdit* body = ui_.inputEdit_;
    QFont font = body->font();
    font.setPointSize(DefaultContentFontSize);
    body->setFont(font);
    body->SetIgnoreTextScale(true);
    body->SetTagListMode(0);
    body->SetTagWidgetParent(this);
    body->document()->setDocumentMargin(NoteStyle::kBodyDocumentMargin);
    // With rich text refused, pasted or dropped rich text comes in as plain text.
    body->setAcceptRichText(false);
    body->setAutoFormatting(QTextEdit::AutoNone);
    body->SetAcceptImage(true);
    const int edition = EditionType();
    // Cloud attaching from the editor is off for edition types 3 and 4.
    body->cloudAttach_ = edition != 3 && edition != 4;
    // Clears the undo history, so the user cannot undo the setup steps.
    body->ClearUndoRedo();
    // Keeps the toolbar in step with the format under the cursor.
    connect(body, &QTextEdit::currentCharFormatChanged, this, &NewNoteWidget::CurrentCharFormatChanged);
}

// Builds the bottom row: file, cloud and capture buttons on the left, then the reservation
// controls and Send on the right. It ends by setting the tab chain.
void NewNoteWidget::SetUpSendRow()
{
    auto* layout = new QHBoxLayout(ui_.sendBoxWidget_);
    layout->setObjectName(QStringLiteral("horizontalLayout_3"));
    layout->setSpacing(6);
    layout->setContentsMargins(10, 10, 10, 10);
    const int side = NoteStyle::kSendRowButtonSide;

    ui_.fileButton_ = Tool(new TabCountButton(ui_.sendBoxWidget_), "fileButton_");
    ui_.fileButton_->setFixedSize(side, side);
    SetFrames(ui_.fileButton_, NoteStyle::FileButtonFrames());
    ui_.fileButton_->setToolTip(tr("File attach button"));
    ui_.fileButton_->setCheckable(false);
    connect(ui_.fileButton_, &QPushButton::clicked, this, &NewNoteWidget::OnFileButtonClicked);

    ui_.cloudButton_ = Tool(new TabCountButton(ui_.sendBoxWidget_), "cloudButton_");
    ui_.cloudButton_->setFixedSize(side, side);
    SetFrames(ui_.cloudButton_, NoteStyle::CloudButtonFrames());
    ui_.cloudButton_->setToolTip(tr("Cloud attach button"));
    ui_.cloudButton_->setCheckable(false);
    connect(ui_.cloudButton_, &QPushButton::clicked, this, &NewNoteWidget::ShowCloudDlg);
    // The editor can also ask for the cloud dialog, through the same slot as the button.
    connect(ui_.inputEdit_, &ContentsEdit::sig_AttachCloud, this, &NewNoteWidget::ShowCloudDlg);

    ui_.captureButton_ = Tool(new QSkinButton(ui_.sendBoxWidget_), "captureButton_");
    ui_.captureButton_->setFixedSize(side, side);
    ui_.captureButton_->SetSkinPixmap(Cut(kFileSprite, NoteStyle::CaptureButtonFrames()), false);
    ui_.captureButton_->setText(QString());
    ui_.captureButton_->setToolTip(tr("Screen Capture button"));
    connect(ui_.captureButton_, &QPushButton::clicked, this, &NewNoteWidget::ShowCaptureWidget);
    // The lambda passes the signal's non-const pixmap reference on to OnAttatchImage.
    connect(ui_.inputEdit_, &ContentsEdit::sig_AttachImage, this, [this](QPixmap& pixmap) { OnAttatchImage(pixmap); });

    // The date button and the cancel button start hidden. OnSelectedReserveDateTime shows them
    // once a time is picked, and cancelling hides them again.
    ui_.reserveDateButton_ = Tool(new QPushButton(ui_.sendBoxWidget_), "reserveDateButton_");
    ui_.reserveDateButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui_.reserveDateButton_->setMinimumHeight(NoteStyle::kReserveHeight);
    ui_.reserveDateButton_->setFocusPolicy(Qt::StrongFocus);
    ui_.reserveDateButton_->setAcceptDrops(true);
    ui_.reserveDateButton_->setStyleSheet(NoteStyle::ReserveDateSheet());
    ui_.reserveDateButton_->setText(tr("Reserve Date"));
    ui_.reserveButton_ = Tool(new QPushButton(ui_.sendBoxWidget_), "reserveButton_");
    ui_.reserveButton_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui_.reserveButton_->setFixedHeight(NoteStyle::kReserveHeight);
    ui_.reserveButton_->setFocusPolicy(Qt::StrongFocus);
    // Right-to-left direction puts the icon after the text.
    ui_.reserveButton_->setLayoutDirection(Qt::RightToLeft);
    ui_.reserveButton_->setStyleSheet(NoteStyle::ReserveSheet());
    ui_.reserveButton_->setIcon(QIcon(QStringLiteral(":/Holvik/image/ico_note_reservation_off.png")));
    ui_.reserveButton_->setText(tr("Reserve Send"));
    ui_.cancelReserveButton_ = new QSkinButton(ui_.sendBoxWidget_);
    ui_.cancelReserveButton_->setObjectName(QStringLiteral("cancelReserveButton_"));
    ui_.cancelReserveButton_->setFixedSize(NoteStyle::kCancelReserveSide, NoteStyle::kCancelReserveSide);
    ui_.cancelReserveButton_->setStyleSheet(QStringLiteral("border:none"));
    ui_.cancelReserveButton_->setIcon(QIcon(QStringLiteral(":/Holvik/image/ico_note_cancle.png")));
    connect(ui_.reserveButton_, &QPushButton::clicked, this, &NewNoteWidget::OnClickedReserveButton);
    connect(ui_.cancelReserveButton_, &QPushButton::clicked, this, &NewNoteWidget::OnClickedCancelReserveButton);
    connect(ui_.reserveDateButton_, &QPushButton::clicked, this, &NewNoteWidget::OnClickedReserveDateButton);
    ui_.cancelReserveButton_->hide();
    ui_.reserveDateButton_->hide();

    ui_.sendButton_ = Tool(new QSkinButton(ui_.sendBoxWidget_), "sendButton_");
    ui_.sendButton_->setFixedSize(NoteStyle::SendButtonSize());
    // Alt+S sends the note.
    ui_.sendButton_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    ui_.sendButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_round_blue_s.png")), false);
    ui_.sendButton_->SetStretchWidths(15, 1, 15);
    ui_.sendButton_->SetFontPointSize(NoteStyle::kToolFontPoints);
    ui_.sendButton_->SetFontBold(true);
    ui_.sendButton_->SetTextColor(NoteStyle::SendTextColor());
    ui_.sendButton_->setText(tr("Send"));
    connect(ui_.sendButton_, &QPushButton::clicked, this, &NewNoteWidget::OnSendButtonClicked);

    // Edition 3 relabels the cloud button and edition 4 hides it. These are the same two editions
    // that turn cloudAttach_ off.
    const int edition = EditionType();
    if (edition == 3)
        ui_.cloudButton_->setToolTip(tr("Open VORN folder"));
    else if (edition == 4)
        ui_.cloudButton_->hide();

    layout->addWidget(ui_.fileButton_);
    layout->addWidget(ui_.cloudButton_);
    layout->addWidget(ui_.captureButton_);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(ui_.reserveDateButton_);
    layout->addWidget(ui_.reserveButton_);
    layout->addWidget(ui_.cancelReserveButton_);
    layout->addWidget(ui_.sendButton_);

    // Tab order runs from the team combo through the title, body and attachments to the send row,
    // and ends in the formatting toolbar.
    setTabOrder(ui_.teamCombo_, ui_.addUserButton_);
    setTabOrder(ui_.addUserButton_, ui_.titleEdit_);
    setTabOrder(ui_.titleEdit_, ui_.inputEdit_);
    setTabOrder(ui_.inputEdit_, ui_.fileListWidgetToggleBtn_);
    setTabOrder(ui_.fileListWidgetToggleBtn_, ui_.fileListWidget_);
    setTabOrder(ui_.fileListWidget_, ui_.fileButton_);
    setTabOrder(ui_.fileButton_, ui_.cloudButton_);
    setTabOrder(ui_.cloudButton_, ui_.captureButton_);
    setTabOrder(ui_.captureButton_, ui_.sendButton_);
    setTabOrder(ui_.sendButton_, ui_.cbSize_);
    setTabOrder(ui_.cbSize_, ui_.btnColor_);
    setTabOrder(ui_.btnColor_, ui_.btnBold_);
    setTabOrder(ui_.btnBold_, ui_.btnUnderLine_);
    setTabOrder(ui_.btnUnderLine_, ui_.btnStrikeOut_);
    setTabOrder(ui_.btnStrikeOut_, ui_.emojiButton_);
    setTabOrder(ui_.emojiButton_, ui_.clearButton_);
}

// All toolbar formatting goes through ContentsFormat::Merge on the body editor.
void NewNoteWidget::ApplyCharFormat(const QTextCharFormat& format)
{
    ContentsFormat::Merge(ui_.inputEdit_, format);
}

void NewNoteWidget::OnToolBold()
{
    // A checkable button has already changed its checked state when clicked fires, so the new
    // state is the one applied.
    ApplyCharFormat(ContentsFormat::Bold(ui_.btnBold_->isChecked()));
}

void NewNoteWidget::OnToolUnderline()
{
    ApplyCharFormat(ContentsFormat::Underline(ui_.btnUnderLine_->isChecked()));
}

void NewNoteWidget::OnToolStrikeOut()
{
    ApplyCharFormat(ContentsFormat::StrikeOut(ui_.btnStrikeOut_->isChecked()));
}

void NewNoteWidget::OnToolSize(QString p)
{
    QTextCharFormat format;
    // The format is applied only when PointSize accepts the text.
    if (ContentsFormat::PointSize(p, &format))
        ApplyCharFormat(format);
}

void NewNoteWidget::ApplyColor(const QColor& color)
{
    // Applies the color to the text and updates the button's swatch to match.
    ApplyCharFormat(ContentsFormat::Foreground(color));
    ui_.btnColor_->SetColor(color);
}

void NewNoteWidget::OnToolColor()
{
    // While colorPickWidget_ is non-null, clicks are ignored. The popup has no parent, is deleted
    // on close and opens at the button's bottom-left corner.
    if (colorPickWidget_)
        return;
    auto* popup = new ColorPickWidget(nullptr);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    colorPickWidget_ = popup;
    connect(popup, &ColorPickWidget::sig_ApplyColor, this, [this](QColor color) { ApplyColor(color); });
    popup->move(ui_.btnColor_->mapToGlobal(ui_.btnColor_->rect().bottomLeft()));
    popup->show();
}

void NewNoteWidget::ToggleEmojiPicker()
{
    // Tag widgets are hidden first. A second click closes the open picker and clears the pointer.
    // Otherwise a new parentless picker, deleted on close, sends the emoji pixmaps straight to the
    // editor.
    ui_.inputEdit_->HideTagWidgets();
    if (emojiPickWidget_) {
        emojiPickWidget_->close();
        emojiPickWidget_ = nullptr;
        return;
    }
    auto* popup = new EmojiPickWidget(nullptr);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    emojiPickWidget_ = popup;
    connect(popup, &EmojiPicker::sig_InsertEmojiPixmap, ui_.inputEdit_, &ContentsEdit::OnInsertEmojiPixmap);
    // The popup opens at the button's left edge on its last pixel row, so it touches the button.
    popup->move(ui_.emojiButton_->mapToGlobal(QPoint(0, ui_.emojiButton_->height() - 1)));
    popup->show();
}

void NewNoteWidget::CurrentCharFormatChanged(QTextCharFormat format)
{
    // Only mirrors the format in the toolbar. setChecked does not emit clicked, so syncing never
    // applies a format again.
    SyncToolbarWithFont(format.font());
    ui_.btnColor_->SetColor(format.foreground().color());
}

void NewNoteWidget::SyncToolbarWithFont(const QFont& font)
{
    // The point size is truncated to an int, so 10.5 looks up "10". A size that isn't in the list
    // clears the combo's selection.
    ui_.cbSize_->setCurrentIndex(ui_.cbSize_->findText(QString::number(int(font.pointSizeF()))));
    // Any weight above Normal counts as bold.
    ui_.btnBold_->setChecked(font.weight() > QFont::Normal);
    ui_.btnUnderLine_->setChecked(font.underline());
    ui_.btnStrikeOut_->setChecked(font.strikeOut());
}
