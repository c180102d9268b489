/*
 * Asks for one line of text in a fixed 350x180 dialog, with a caption and a character counter
 * painted above the input edit and Apply and Cancel below. SetText loads the initial text. Apply
 * stores the trimmed plain contents and ends the dialog with QMessageBox::Ok; Cancel ends it with
 * QMessageBox::Cancel and leaves the text as set, and GetText returns the stored text. An optional
 * button opens an emoji picker built by KitServices, tracked by two pointers that the picker's
 * destruction clears. Closing while the picker is open first closes the picker, then retries after
 * a delay.
 */
#include "widgets/SimpleTextEditDlg.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilStyle.h"
#include "app/DpiUtil.h"
#include "widgets/ContentsEdit.h"
#include "widgets/EmojiPicker.h"
#include "widgets/KitServices.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPainter>
#include <QtGui/QTextCursor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QSpacerItem>

namespace {

const int kDefaultCloseDelayMs = 1000;
// Shared by every dialog in the process, so SetCloseDelayForTest changes it for all of them.
int g_closeDelayMs = kDefaultCloseDelayMs;

QString PlainContents(ContentsEdit* edit)
{
    // The tag ranges that GetPlainContents reports are discarded; only the text is used.
    QVector<TagRange> ignored;
    return edit->GetPlainContents(ignored);
}

}  // namespace

SimpleTextEditDlg::SimpleTextEditDlg(QWidget* parent)
    : QDialog(parent)
{
    BuildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // When inputWidget_ paints, eventFilter draws the caption and counter.
    inputWidget_->installEventFilter(this);

    inputEdit_->SetTagWidgetParent(this);
    inputEdit_->SetIgnoreTextScale(false);
    inputEdit_->tagTypes_ = 0;
    inputEdit_->singleLine_ = true;
    inputEdit_->maxLength_ = kMaxLength;
    CommonUtil::SetBaseColorAndMargins(inputEdit_, KitStyle::InputFill(), 10, 5, 30, 5);
    connect(inputEdit_, &QTextEdit::textChanged, this, &SimpleTextEditDlg::OnInputEditTextChanged);

    KitStyle::ApplySkin(cancelButton_, KitStyle::RoundWhiteSmall());
    connect(cancelButton_, &QSkinButton::clicked, this, &SimpleTextEditDlg::OnCancelButtonClicked);
    KitStyle::ApplySkin(applyButton_, KitStyle::RoundBlueSmall());
    connect(applyButton_, &QSkinButton::clicked, this, &SimpleTextEditDlg::OnApplyButtonClicked);
    emojiButton_->SetSkinPixmap(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_emoticon.png")),
                                false);
    connect(emojiButton_, &QSkinButton::clicked, this, &SimpleTextEditDlg::OnEmojiPick);
    // Hidden until SetEmoticonButtonVisible shows it.
    emojiButton_->hide();

    // Focus starts on Cancel; SetText later moves it to the edit.
    cancelButton_->setFocus();
    DpiUtil::ScaleWidgetTree(this);
}

SimpleTextEditDlg::~SimpleTextEditDlg()
{
    // An open picker is closed along with the dialog.
    CloseEmojiPicker();
}

void SimpleTextEditDlg::BuildForm()
{
    setObjectName(QStringLiteral("SimpleTextEditDlg"));
    setFixedSize(350, 180);
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    inputWidget_ = new QWidget(this);
    inputWidget_->setObjectName(QStringLiteral("inputWidget_"));
    inputWidget_->setFixedHeight(130);
    auto* verticalLayout2 = new QVBoxLayout(inputWidget_);
    verticalLayout2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout2->setSpacing(6);
    verticalLayout2->setContentsMargins(30, -1, 30, 20);  // -1: the style's default
    // The expanding spacer pushes the edit row to the bottom of the 130-pixel area, leaving the
    // top free for the painted caption and counter.
    verticalLayout2->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto* row = new QWidget(inputWidget_);
    row->setObjectName(QStringLiteral("widget"));
    auto* horizontalLayout2 = new QHBoxLayout(row);
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    horizontalLayout2->setSpacing(6);
    horizontalLayout2->setContentsMargins(0, 0, 0, 0);
    inputEdit_ = new ContentsEdit(row);
    inputEdit_->setObjectName(QStringLiteral("inputEdit_"));
    inputEdit_->setFixedHeight(30);
    inputEdit_->setFrameShape(QFrame::NoFrame);
    inputEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputEdit_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputEdit_->setLineWrapMode(QTextEdit::NoWrap);
    inputEdit_->setAcceptRichText(false);
    horizontalLayout2->addWidget(inputEdit_);
    emojiButton_ = new QSkinButton(row);
    emojiButton_->setObjectName(QStringLiteral("emojiButton_"));
    emojiButton_->setFixedSize(16, 16);
    horizontalLayout2->addWidget(emojiButton_);
    verticalLayout2->addWidget(row);
    verticalLayout->addWidget(inputWidget_);

    auto* buttonWidget = new QWidget(this);
    buttonWidget->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* horizontalLayout = new QHBoxLayout(buttonWidget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(10);
    horizontalLayout->setContentsMargins(-1, 0, -1, 20);
    // Spacers on both sides centre Apply and Cancel in the row.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    applyButton_ = new QSkinButton(buttonWidget);
    applyButton_->setObjectName(QStringLiteral("applyButton_"));
    applyButton_->setFixedSize(90, 30);
    applyButton_->setText(tr("Apply"));
    horizontalLayout->addWidget(applyButton_);
    cancelButton_ = new QSkinButton(buttonWidget);
    cancelButton_->setObjectName(QStringLiteral("cancelButton_"));
    cancelButton_->setFixedSize(90, 30);
    cancelButton_->setText(tr("Cancel"));
    horizontalLayout->addWidget(cancelButton_);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addWidget(buttonWidget);
}

void SimpleTextEditDlg::SetText(const QString& text)
{
    text_ = text;
    inputEdit_->SetPlainContents(text, QVector<quint64>(), true);
    // The cursor goes to the end so typing continues after the loaded text.
    inputEdit_->moveCursor(QTextCursor::End);
    inputEdit_->setFocus();
}

QString SimpleTextEditDlg::GetText() const
{
    return text_;
}

void SimpleTextEditDlg::SetEmoticonButtonVisible(const bool& visible)
{
    emojiButton_->setVisible(visible);
}

void SimpleTextEditDlg::SetCloseDelayForTest(int ms)
{
    // A negative delay restores the default of 1000 ms; 0 is kept.
    g_closeDelayMs = ms < 0 ? kDefaultCloseDelayMs : ms;
}

void SimpleTextEditDlg::OnApplyButtonClicked()
{
    text_ = PlainContents(inputEdit_).trimmed();
    done(QMessageBox::Ok);
}

void SimpleTextEditDlg::OnCancelButtonClicked()
{
    done(QMessageBox::Cancel);
}

void SimpleTextEditDlg::OnInputEditTextChanged()
{
    if (PlainContents(inputEdit_).isEmpty())
        inputEdit_->setPlaceholderText(placeholder_);
    // Repainting at once keeps the painted counter in step with the text.
    inputWidget_->repaint();
}

void SimpleTextEditDlg::OnEmojiPick()
{
    // A second press on the button closes the open picker.
    if (emojiPicker_) {
        CloseEmojiPicker();
        return;
    }
    const auto& create = KitServices::Get().createEmojiPicker;
    EmojiPicker* picker = create ? create() : nullptr;
    // Nothing opens when no factory is registered or the factory returns null.
    if (!picker)
        return;
    emojiPicker_ = picker;
    emojiPickerObject_ = picker;
    // Closing the picker deletes it, and its destroyed signal then clears both pointers here.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &QObject::destroyed, this, &SimpleTextEditDlg::OnEmojiDlgDestroyed);
    connect(picker, &EmojiPicker::sig_InsertEmojiPixmap, inputEdit_, &ContentsEdit::OnInsertEmojiPixmap);
    // The picker's bottom edge on the button's, 21 pixels right of the button's left edge.
    const QPoint anchor = emojiButton_->mapToGlobal(QPoint(0, 0));
    // Example: a 16-pixel button at global (500, 300) and a 200-pixel picker give (521, 116), so
    // both bottom rows lie at 315.
    picker->move(anchor.x() + 21, anchor.y() + (emojiButton_->height() - 1) - (picker->height() - 1));
    picker->show();
    picker->activateWindow();
}

// The dying picker is only a QObject by now: its guarded pointer is not read.
void SimpleTextEditDlg::OnEmojiDlgDestroyed(QObject* object)
{
    if (object && object == emojiPickerObject_) {
        emojiPickerObject_ = nullptr;
        emojiPicker_.clear();
    }
}

void SimpleTextEditDlg::CloseEmojiPicker()
{
    if (!emojiPicker_)
        return;
    EmojiPicker* picker = emojiPicker_.data();
    // Both pointers are cleared before close, so the destroyed handler finds no match and a
    // retried close sees no picker.
    emojiPicker_ = nullptr;
    emojiPickerObject_ = nullptr;
    picker->close();
}

bool SimpleTextEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == inputWidget_ && event->type() == QEvent::Paint) {
        PaintCaptionAndCounter();
        // Returning true stops inputWidget_'s own paint handling.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SimpleTextEditDlg::PaintCaptionAndCounter()
{
    QPainter painter(inputWidget_);
    const QRect area = inputWidget_->rect();
    const QRect captionRect(QPoint(0, area.top() + DpiUtil::Scale(30)), QPoint(area.width() - 1, area.bottom()));
    CommonUtil::DrawText(&painter, captionRect, Qt::AlignTop | Qt::AlignHCenter, caption_, 9, true, KitStyle::Black());
    // With 12 characters the counter reads "(12/", then kMaxLength and a closing parenthesis. It
    // is drawn 50 scaled pixels down, 20 below the caption.
    const QString counter =
        QStringLiteral("(%1/%2)").arg(PlainContents(inputEdit_).length()).arg(kMaxLength);
    const QRect counterRect(QPoint(0, area.top() + DpiUtil::Scale(50)), QPoint(area.width() - 1, area.bottom()));
    CommonUtil::DrawText(&painter, counterRect, Qt::AlignTop | Qt::AlignHCenter, counter, 9, true,
                         KitStyle::FaintText());
}

void SimpleTextEditDlg::closeEvent(QCloseEvent* event)
{
    if (!emojiPicker_) {
        QDialog::closeEvent(event);
        return;
    }
    CloseEmojiPicker();
    // The first close is refused while the picker is open. The timer, tied to this dialog, calls
    // close again after g_closeDelayMs; with the picker gone, the base close then runs.
    event->ignore();
    QTimer::singleShot(g_closeDelayMs, this, &QWidget::close);
}

void SimpleTextEditDlg::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.fillRect(rect(), KitStyle::White());
}
