// The post composer's editor, its formatting tool row and pickers, and the button row.

#include "feed/compose/AddNewFeedDlg.h"

#include "app/CommonUtilPixmap.h"
#include "app/FontHelper.h"
#include "chat/ImageAttachList.h"
#include "feed/compose/ComposerStyle.h"
#include "image/EmojiPickWidget.h"
#include "widgets/ColorPickWidget.h"
#include "widgets/ContentsEdit.h"
#include "widgets/ContentsFormat.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinColorButton.h"
#include "widgets/QSkinComboBox.h"
#include "widgets/QSkinToggleButton.h"
#include "widgets/TabCountButton.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QFontMetrics>
#include <QtGui/QTextDocument>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QSpacerItem>

namespace {
// Cuts the part of the image at `path` that `rect` marks by passing the rect's position and size
// to CommonUtil::LoadScaledPixmap. Every sprite frame in this file comes through here, except the
// post button's whole picture.
QPixmap Cut(const char* path, const QRect& rect)
{
    return CommonUtil::LoadScaledPixmap(QLatin1String(path), rect.x(), rect.y(), rect.width(), rect.height());
}

// Names the widget and gives it the pointing-hand cursor. It returns the same pointer, so
// creating, naming and storing a tool fit in one expression.
template <class T>
T* Tool(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    widget->setCursor(Qt::PointingHandCursor);
    return widget;
}

// Four frames side by side from `first` on (normal, hover, checked, checked-hover).
void SetAttachFrames(TabCountButton* button, const QRect& first)
{
    // Frame i is `first` moved right by i steps of kAttachFrameStep. With a step of s, the four
    // frames start at 0, s, 2s and 3s pixels to the right of `first`.
    QPixmap frames[4];
    for (int i = 0; i < 4; ++i)
        frames[i] = Cut(ComposerStyle::kAttachSprite, first.translated(i * ComposerStyle::kAttachFrameStep, 0));
    button->SetSkinPixmaps(frames[0], frames[1], frames[2], frames[3]);
}
}  // namespace

// Readies the input editor. Rich text is refused, so pasted or dropped text arrives plain, and
// formatting only comes from the tool row through MergeFormat. Images are still accepted and
// reported through sig_AttachImage.
void AddNewFeedDlg::SetUpEditor()
{
    ContentsEdit* editor = ui_.inputEdit_;
    editor->setFont(FontHelper(editor).SetPointSize(ComposerStyle::kEditorFontPoints, false).Font());
    editor->SetTagWidgetParent(this);
    editor->document()->setDocumentMargin(ComposerStyle::kEditorDocumentMargin);
    editor->setAcceptRichText(false);
    editor->setAutoFormatting(QTextEdit::AutoNone);
    editor->SetIgnoreTextScale(true);
    editor->SetAcceptImage(true);
    editor->cloudAttach_ = true;
    // Runs after all settings are made, so the undo history starts from the configured editor.
    editor->ClearUndoRedo();
    connect(editor, &ContentsEdit::sig_EscapeKey, this, &AddNewFeedDlg::OnEditEscape);
    connect(editor, &ContentsEdit::sig_AttachImage, this, [this](QPixmap& pix) { OnCaptureImage(pix); });
    connect(editor, &ContentsEdit::sig_AttachCloud, this, &AddNewFeedDlg::OnCloudButtonClicked);
    // Keeps the tool row in step with the text at the cursor (see CurrentCharFormatChanged).
    connect(editor, &QTextEdit::currentCharFormatChanged, this, &AddNewFeedDlg::CurrentCharFormatChanged);
}

// Builds the formatting row in code, from left to right in the order the widgets are added: size
// combo, color button, bold/underline/strike toggles and emoji button, then an expanding spacer
// that pushes the clear-style button to the right edge.
void AddNewFeedDlg::SetUpToolRow()
{
    auto* layout = new QHBoxLayout(ui_.toolWidget_);
    layout->setObjectName(QStringLiteral("horizontalLayout_2"));
    layout->setSpacing(6);
    // Keeps the layout's default left margin but sets top and bottom to 0 and uses the style's
    // right margin.
    const QMargins standard = layout->contentsMargins();
    layout->setContentsMargins(standard.left(), 0, ComposerStyle::kToolRowRightMargin, 0);

    ui_.cbSize_ = Tool(new QSkinComboBox(ui_.toolWidget_), "cbSize_");
    ui_.cbSize_->setFixedSize(ComposerStyle::SizeComboSize());
    ui_.cbSize_->setFont(FontHelper(ui_.cbSize_).SetPointSize(ComposerStyle::kToolFontPoints, true).SetBold(true).Font());
    // Sizes are 6, 8 and 10, then each standard size above 13 in the database's order. If
    // standardSizes() yields 12, 14, 16, then 12 is dropped and 14 and 16 follow 10.
    QStringList sizes{QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10")};
    for (const int size : QFontDatabase::standardSizes()) {
        if (size > 13)
            sizes << QString::number(size);
    }
    ui_.cbSize_->addItems(sizes);
    // "10" is always in the list, so findText never returns -1 here.
    ui_.cbSize_->setCurrentIndex(ui_.cbSize_->findText(QStringLiteral("10")));
    // Connects by signature string and passes the chosen text, which OnToolSize parses.
    connect(ui_.cbSize_, SIGNAL(activated(QString)), this, SLOT(OnToolSize(QString)));
    layout->addWidget(ui_.cbSize_);

    ui_.btnColor_ = Tool(new QSkinColorButton(ui_.toolWidget_), "btnColor_");
    ui_.btnColor_->setFixedSize(ComposerStyle::WideToolSize());
    ui_.btnColor_->SetSkinPixmap(Cut(ComposerStyle::kEditorSprite, ComposerStyle::ColorToolFrames()), false);
    ui_.btnColor_->SetColor(ComposerStyle::FirstTextColor());
    connect(ui_.btnColor_, &QPushButton::clicked, this, &AddNewFeedDlg::OnToolColor);
    layout->addWidget(ui_.btnColor_);

    // One entry per toggle: the ui_ pointer to fill, its object name, its sprite frames and its
    // slot. The loop builds the three buttons alike.
    const struct {
        QSkinToggleButton** button;
        const char* name;
        QRect frames;
        void (AddNewFeedDlg::*slot)();
    } toggles[] = {{&ui_.btnBold_, "btnBold_", ComposerStyle::BoldToolFrames(), &AddNewFeedDlg::OnToolBold},
                   {&ui_.btnUnderLine_, "btnUnderLine_", ComposerStyle::UnderlineToolFrames(), &AddNewFeedDlg::OnToolUnderline},
                   {&ui_.btnStrikeOut_, "btnStrikeOut_", ComposerStyle::StrikeToolFrames(), &AddNewFeedDlg::OnToolStrikeOut}};
    for (const auto& toggle : toggles) {
        auto* button = Tool(new QSkinToggleButton(ui_.toolWidget_), toggle.name);
        button->setFixedSize(ComposerStyle::kToggleToolSide, ComposerStyle::kToggleToolSide);
        button->SetSkinPixmap(Cut(ComposerStyle::kEditorSprite, toggle.frames));
        button->setCheckable(true);
        button->setChecked(false);
        connect(button, &QPushButton::clicked, this, toggle.slot);
        *toggle.button = button;
        layout->addWidget(button);
    }

    ui_.emojiButton_ = Tool(new QSkinButton(ui_.toolWidget_), "emojiButton_");
    ui_.emojiButton_->setFixedSize(ComposerStyle::WideToolSize());
    ui_.emojiButton_->SetSkinPixmap(Cut(ComposerStyle::kEditorSprite, ComposerStyle::EmojiToolFrames()), false);
    connect(ui_.emojiButton_, &QPushButton::clicked, this, &AddNewFeedDlg::OnEmojiPick);
    layout->addWidget(ui_.emojiButton_);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    ui_.clearButton_ = Tool(new QSkinButton(ui_.toolWidget_), "clearButton_");
    ui_.clearButton_->setFixedSize(ComposerStyle::ClearButtonSize());
    ui_.clearButton_->SetTextColor(ComposerStyle::ClearText());
    ui_.clearButton_->SetHoverTextColor(ComposerStyle::ClearHoverText());
    ui_.clearButton_->SetBackgroundColor(ComposerStyle::PanelFill());
    ui_.clearButton_->SetHoverBackgroundColor(ComposerStyle::PanelFill());
    ui_.clearButton_->SetFontPointSize(ComposerStyle::kToolFontPoints);
    ui_.clearButton_->setText(tr("Clear Style"));
    // Wide enough for the translated text in its font.
    QFont clearFont = ui_.clearButton_->font();
    clearFont.setPointSize(ComposerStyle::kToolFontPoints);
    // The width is the text's advance plus padding, but never less than the default width. For
    // example, an 80 px text with 20 px padding gives 100, and a default of 90 then yields 100.
    const int clearWidth = QFontMetrics(clearFont).horizontalAdvance(ui_.clearButton_->text()) +
                           ComposerStyle::kClearButtonPadding;
    ui_.clearButton_->setFixedWidth(qMax(ComposerStyle::ClearButtonSize().width(), clearWidth));
    // Goes straight to the editor, without passing through MergeFormat.
    connect(ui_.clearButton_, &QPushButton::clicked, ui_.inputEdit_, &ContentsEdit::OnClearStyle);
    layout->addWidget(ui_.clearButton_);
}

// Builds the bottom row. The attach buttons (file, cloud, capture) go on the left, then an
// expanding spacer, the push toggle, a fixed spacer and the post button. The widgets are created
// first and only added to the layout at the end, in that order.
void AddNewFeedDlg::SetUpButtonRow()
{
    auto* layout = new QHBoxLayout(ui_.buttonWidget_);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(ComposerStyle::kButtonRowSide, 0, ComposerStyle::kButtonRowSide, 0);
    const int side = ComposerStyle::kAttachButtonSide;

    ui_.imageButton_ = Tool(new TabCountButton(ui_.buttonWidget_), "imageButton_");
    ui_.imageButton_->setFixedSize(side, side);
    SetAttachFrames(ui_.imageButton_, ComposerStyle::FileButtonFrame());
    // The button has checked frames from SetAttachFrames, but it is used as a plain click button.
    ui_.imageButton_->setCheckable(false);
    ui_.imageButton_->setToolTip(tr("File attach button"));
    connect(ui_.imageButton_, &QPushButton::clicked, this, &AddNewFeedDlg::OnImageButtonClicked);

    ui_.cloudButton_ = Tool(new TabCountButton(ui_.buttonWidget_), "cloudButton_");
    ui_.cloudButton_->setFixedSize(side, side);
    SetAttachFrames(ui_.cloudButton_, ComposerStyle::CloudButtonFrame());
    ui_.cloudButton_->setCheckable(false);
    ui_.cloudButton_->setToolTip(tr("Cloud attach button"));
    connect(ui_.cloudButton_, &QPushButton::clicked, this, &AddNewFeedDlg::OnCloudButtonClicked);

    ui_.captureButton_ = Tool(new QSkinButton(ui_.buttonWidget_), "captureButton_");
    ui_.captureButton_->setFixedSize(side, side);
    ui_.captureButton_->SetSkinPixmap(Cut(ComposerStyle::kAttachSprite, ComposerStyle::CaptureButtonFrames()), false);
    ui_.captureButton_->setText(QString());
    ui_.captureButton_->setToolTip(tr("Screen Capture button"));
    connect(ui_.captureButton_, &QPushButton::clicked, this, &AddNewFeedDlg::OnCaptureButtonClicked);

    ui_.forcingPushButton_ = Tool(new QSkinToggleButton(ui_.buttonWidget_), "forcingPushButton_");
    ui_.forcingPushButton_->setFixedSize(ComposerStyle::kPushToggleSide, ComposerStyle::kPushToggleSide);
    ui_.forcingPushButton_->SetSkinPixmapFile(QLatin1String(ComposerStyle::kPushTogglePicture));
    ui_.forcingPushButton_->setCheckable(true);
    ui_.forcingPushButton_->setChecked(false);
    ui_.forcingPushButton_->setToolTip(tr("Compulsory notification"));
    connect(ui_.forcingPushButton_, &QPushButton::clicked, this, &AddNewFeedDlg::OnForcingPushButtonClicked);

    ui_.writetButton_ = Tool(new QSkinButton(ui_.buttonWidget_), "writetButton_");
    ui_.writetButton_->setFixedSize(ComposerStyle::PostButtonSize());
    ui_.writetButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QLatin1String(ComposerStyle::kPostButtonPicture)), false);
    ui_.writetButton_->SetStretchWidths(15, 1, 15);
    ui_.writetButton_->SetFontPointSize(ComposerStyle::kToolFontPoints);
    ui_.writetButton_->SetFontBold(true);
    ui_.writetButton_->SetTextColor(ComposerStyle::PostButtonText());
    ui_.writetButton_->setText(tr("Post"));
    connect(ui_.writetButton_, &QPushButton::clicked, this, &AddNewFeedDlg::OnWriteFeedButtonClicked);

    // This toggle comes from ui_ and is only set up here. It is not added to this row's layout.
    ui_.imageWidgetToggleBtn_->setCheckable(true);
    ui_.imageWidgetToggleBtn_->setChecked(false);
    ui_.imageWidgetToggleBtn_->setText(QString());

    layout->addWidget(ui_.imageButton_);
    layout->addWidget(ui_.cloudButton_);
    layout->addWidget(ui_.captureButton_);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(ui_.forcingPushButton_);
    // Kept in ui_ so the gap before the post button can be reached after setup.
    ui_.pushLabelSpacer_ = new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->addItem(ui_.pushLabelSpacer_);
    layout->addWidget(ui_.writetButton_);
}

// ---- formatting

void AddNewFeedDlg::MergeFormat(const QTextCharFormat& format)
{
    // Every formatting slot below applies its change through this one call.
    ContentsFormat::Merge(ui_.inputEdit_, format);
}

void AddNewFeedDlg::OnToolBold()
{
    // clicked is emitted after a checkable button flips, so isChecked() is already the new state.
    MergeFormat(ContentsFormat::Bold(ui_.btnBold_->isChecked()));
}

void AddNewFeedDlg::OnToolUnderline()
{
    MergeFormat(ContentsFormat::Underline(ui_.btnUnderLine_->isChecked()));
}

void AddNewFeedDlg::OnToolStrikeOut()
{
    MergeFormat(ContentsFormat::StrikeOut(ui_.btnStrikeOut_->isChecked()));
}

void AddNewFeedDlg::OnToolSize(QString p)
{
    QTextCharFormat format;
    // If the text is not a size that PointSize accepts, nothing is merged.
    if (ContentsFormat::PointSize(p, &format))
        MergeFormat(format);
}

void AddNewFeedDlg::OnToolColor()
{
    // While a picker is open, another click on the color button does nothing.
    if (colorPicker_)
        return;
    // The picker is a parentless top-level window. It is placed at the color button's bottom-left
    // corner in screen coordinates and deletes itself when closed.
    auto* picker = new ColorPickWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    colorPicker_ = picker;
    connect(picker, &ColorPickWidget::sig_ApplyColor, this, &AddNewFeedDlg::OnApplyColor);
    picker->move(ui_.btnColor_->mapToGlobal(ui_.btnColor_->rect().bottomLeft()));
    picker->show();
}

void AddNewFeedDlg::OnApplyColor(QColor col)
{
    MergeFormat(ContentsFormat::Foreground(col));
    // Both the text and the button's swatch take the chosen color.
    ui_.btnColor_->SetColor(col);
}

// Shows the format under the cursor in the tool row. The setChecked calls do not emit clicked, so
// the sync never merges a format back into the editor.
void AddNewFeedDlg::CurrentCharFormatChanged(QTextCharFormat format)
{
    const QFont font = format.font();
    // Exact sizes only: a size the list does not hold selects nothing.
    ui_.cbSize_->setCurrentIndex(ui_.cbSize_->findText(QString::number(font.pointSizeF())));
    // Any weight above Normal counts as bold, so Medium or DemiBold text also checks the toggle.
    ui_.btnBold_->setChecked(font.weight() > QFont::Normal);
    ui_.btnUnderLine_->setChecked(font.underline());
    ui_.btnStrikeOut_->setChecked(font.strikeOut());
    ui_.btnColor_->SetColor(format.foreground().color());
}

// Toggles the emoji picker. Tag widgets are hidden first. A click while the picker is open closes
// it and clears emojiPicker_ instead of opening a new one.
void AddNewFeedDlg::OnEmojiPick()
{
    ui_.inputEdit_->HideTagWidgets();
    if (emojiPicker_) {
        emojiPicker_->close();
        emojiPicker_ = nullptr;
        return;
    }
    auto* picker = new EmojiPickWidget(nullptr);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    emojiPicker_ = picker;
    // The picked emoji goes straight into the editor, without passing through the dialog.
    connect(picker, &EmojiPicker::sig_InsertEmojiPixmap, ui_.inputEdit_, &ContentsEdit::OnInsertEmojiPixmap);
    picker->move(ui_.emojiButton_->mapToGlobal(ui_.emojiButton_->rect().bottomLeft()));
    picker->show();
}

void AddNewFeedDlg::OnEditEscape()
{
    // Escape in the editor only hides the tag widgets.
    ui_.inputEdit_->HideTagWidgets();
}
