/*
 * Builds and runs the program's message box: three stacked rows (icon, text, buttons) in a fixed
 * 330×215 form, with the message held in a QTextDocument rather than a label. The icon and text
 * rows have no painting of their own: the dialog's event filter catches their Paint events and
 * draws them. The static entry points pack their arguments into a msgbox_call, and Run either
 * hands that call to the test hook or fills a new box and execs it. Every button sits in one
 * QButtonGroup whose ids are QMessageBox standard values, so a click ends exec with that value.
 * FitToText runs on show to size the box to the laid-out text and centre it on the parent.
 */
#include "widgets/MsgBox.h"

#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QTextFrame>
#include <QtWidgets/QAction>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSizePolicy>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

namespace {

// A function-local static, so the hook exists on first use whatever the static initialisation
// order; it stays empty until SetHookForTest assigns one.
MsgBox::Hook& TestHook()
{
    static MsgBox::Hook hook;
    return hook;
}

struct StandardLabel
{
    QMessageBox::StandardButton id;
    const char* text;
};

// Other standard buttons get an empty label.
const StandardLabel kStandardLabels[] = {
    {QMessageBox::Ok, QT_TRANSLATE_NOOP("MsgBox", "Ok")},
    {QMessageBox::Yes, QT_TRANSLATE_NOOP("MsgBox", "Yes")},
    {QMessageBox::No, QT_TRANSLATE_NOOP("MsgBox", "No")},
    {QMessageBox::Close, QT_TRANSLATE_NOOP("MsgBox", "Close")},
    {QMessageBox::Cancel, QT_TRANSLATE_NOOP("MsgBox", "Cancel")},
    {QMessageBox::Apply, QT_TRANSLATE_NOOP("MsgBox", "Apply")},
};

const int kFirstStandardButton = QMessageBox::Ok;
// AddStandardButtons doubles its id from kFirstStandardButton until it passes this value, so only
// single-bit flags up to here get buttons.
const int kLastStandardButton = 0x8000000;

// yes_text and no_text stay empty and modeless stays false, so Run adds standard buttons unless a
// caller fills the texts afterwards.
msgbox_call Call(QWidget* parent, const QString& title, const QString& text,
                 QMessageBox::StandardButtons buttons)
{
    msgbox_call call;
    call.parent = parent;
    call.title = title;
    call.text = text;
    call.buttons = buttons;
    return call;
}

// The ID selector matches only the widget with that object name, so the white background does not
// cascade to its children, such as the buttons.
QString WhiteBackground(const char* objectName)
{
    return QStringLiteral("QWidget#%1{ background-color: %2; }")
        .arg(QLatin1String(objectName), KitStyle::Sheet(KitStyle::White()));
}

}  // namespace

MsgBox::MsgBox(QWidget* parent)
    : QDialog(parent)
    , defaultIcon_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_alert.png")))
    , icon_(defaultIcon_)
{
    // Must run before the filters are installed, because it creates iconWidget_ and textWidget_;
    // the filters route their Paint events to PaintIcon and PaintText.
    BuildForm();
    iconWidget_->installEventFilter(this);
    textWidget_->installEventFilter(this);

    document_.setDocumentMargin(0);
    document_.setDefaultFont(FontHelper(&document_).SetPointSize(10, true).SetBold(true).Font());
    QTextOption option = document_.defaultTextOption();
    option.setAlignment(Qt::AlignCenter);
    document_.setDefaultTextOption(option);

    // The group is parented to buttonWidget_, so it is deleted with the form. idClicked passes the
    // id given to addButton, which is a StandardButton value for the built-in buttons.
    buttonGroup_ = new QButtonGroup(buttonWidget_);
    connect(buttonGroup_, &QButtonGroup::idClicked, this, &MsgBox::OnButtonClicked);

    // Added to the dialog itself, so Ctrl+C reaches it without needing a focused text widget.
    auto* copy = new QAction(tr("Copy"), this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(copy, &QAction::triggered, this, &MsgBox::OnTextCopy);
    addAction(copy);

    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    DpiUtil::ScaleWidgetTree(this);
}

MsgBox::~MsgBox() = default;

void MsgBox::BuildForm()
{
    // Equal minimum and maximum fix the form size; FitToText later changes the minimum width and
    // the height.
    resize(330, 215);
    setMinimumSize(330, 215);
    setMaximumSize(330, 215);

    verticalLayout_ = new QVBoxLayout(this);
    verticalLayout_->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_->setSpacing(0);
    verticalLayout_->setContentsMargins(1, 0, 1, 1);

    iconWidget_ = new QWidget(this);
    iconWidget_->setObjectName(QStringLiteral("iconWidget_"));
    iconWidget_->setMinimumSize(0, 75);
    iconWidget_->setMaximumSize(QWIDGETSIZE_MAX, 75);
    iconWidget_->setStyleSheet(WhiteBackground("iconWidget_"));

    textWidget_ = new QWidget(this);
    textWidget_->setObjectName(QStringLiteral("textWidget_"));
    textWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    textWidget_->setStyleSheet(WhiteBackground("textWidget_"));

    buttonWidget_ = new QWidget(this);
    buttonWidget_->setObjectName(QStringLiteral("buttonWidget_"));
    buttonWidget_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    buttonWidget_->setMinimumHeight(54);
    buttonWidget_->setMaximumHeight(54);
    buttonWidget_->setStyleSheet(WhiteBackground("buttonWidget_"));

    horizontalLayout_ = new QHBoxLayout(buttonWidget_);
    horizontalLayout_->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout_->setSpacing(0);
    horizontalLayout_->setContentsMargins(0, 0, 0, 27);
    // The buttons go between two expanding spacers, so that the row is centred.
    horizontalLayout_->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // This trailing spacer stays last: PlaceButtonInRow inserts in front of it and RemoveButton
    // never removes it.
    horizontalLayout_->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    verticalLayout_->addWidget(iconWidget_);
    verticalLayout_->addWidget(textWidget_);
    verticalLayout_->addWidget(buttonWidget_);
}

QMessageBox::StandardButton MsgBox::Information(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    // The default button is accepted only to match QMessageBox's signature.
    Q_UNUSED(defaultButton);
    return Run(Call(parent, title, text, buttons), nullptr);
}

QMessageBox::StandardButton MsgBox::Question(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons)
{
    return Information(parent, title, text, buttons, QMessageBox::NoButton);
}

QMessageBox::StandardButton MsgBox::InformationWithIcon(QWidget* parent, const QString& title,
                                                        const QString& text,
                                                        QMessageBox::StandardButtons buttons,
                                                        QMessageBox::StandardButton defaultButton,
                                                        const QPixmap& icon)
{
    Q_UNUSED(defaultButton);
    return Run(Call(parent, title, text, buttons), &icon);
}

// If both texts are empty, Run falls back to the standard Yes and No with their translated labels.
QMessageBox::StandardButton MsgBox::QuestionWithTexts(QWidget* parent, const QString& title,
                                                      const QString& text, const QString& yesText,
                                                      const QString& noText)
{
    msgbox_call call = Call(parent, title, text, QMessageBox::Yes | QMessageBox::No);
    call.yes_text = yesText;
    call.no_text = noText;
    return Run(call, nullptr);
}

QMessageBox::StandardButton MsgBox::Run(const msgbox_call& call, const QPixmap* icon)
{
    // With a hook set, no window is created and the hook's answer is returned unchanged.
    if (TestHook())
        return TestHook()(call);
    // Held by a guard, not on the stack: a parent deleted while the box runs deletes the box.
    QPointer<MsgBox> box = new MsgBox(call.parent);
    box->setWindowTitle(call.title);
    // A null pointer keeps the default icon; a non-null pointer to a null pixmap also resets to it
    // through SetIcon.
    if (icon)
        box->SetIcon(*icon);
    box->SetText(call.text);
    // Either text being non-empty selects custom buttons: yes "Save" with no "" gives a Yes
    // labelled Save and a No with an empty label.
    if (call.yes_text.isEmpty() && call.no_text.isEmpty()) {
        box->AddStandardButtons(call.buttons);
    } else {
        box->PlaceButtonInRow(box->MakeButton(call.yes_text, QMessageBox::Yes));
        box->PlaceButtonInRow(box->MakeButton(call.no_text, QMessageBox::No));
    }
    // exec returns the id that OnButtonClicked passed to done.
    const int result = box->exec();
    // If the parent's deletion already removed the box, data() is null and the delete does
    // nothing.
    delete box.data();
    // Rejected (Escape, the close box) and a failed run both read as Cancel.
    if (result == 0 || result == -1)
        return QMessageBox::Cancel;
    // A clicked Yes (0x4000) comes back as QMessageBox::Yes.
    return static_cast<QMessageBox::StandardButton>(result);
}

void MsgBox::SetHookForTest(Hook hook)
{
    // Assigning an empty function makes TestHook() test false, which turns the hook off.
    TestHook() = std::move(hook);
}

void MsgBox::SetText(const QString& text)
{
    // The trimmed text is what gets stored, so FitToText and OnTextCopy both see it without
    // leading or trailing white space.
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        document_.setPlainText(trimmed);
}

void MsgBox::SetIcon(const QPixmap& icon)
{
    icon_ = icon.isNull() ? defaultIcon_ : icon;
}

void MsgBox::AddStandardButtons(QMessageBox::StandardButtons buttons)
{
    // Buttons come in ascending flag order: Ok | Yes | No gives Ok (0x400), then Yes (0x4000),
    // then No (0x10000).
    for (int id = kFirstStandardButton; id <= kLastStandardButton; id <<= 1) {
        if (buttons & id)
            AddStandardButton(static_cast<QMessageBox::StandardButton>(id));
    }
}

// A standard button missing from kStandardLabels is still added, with an empty label.
void MsgBox::AddStandardButton(QMessageBox::StandardButton id)
{
    if (id == QMessageBox::NoButton)
        return;
    QString label;
    // The table ids are distinct, so at most one entry matches even though the loop does not
    // break.
    for (const StandardLabel& entry : kStandardLabels) {
        if (entry.id == id)
            label = tr(entry.text);
    }
    PlaceButtonInRow(MakeButton(label, id));
}

// The button is registered in the group under `id` but not yet placed; callers pass it to
// PlaceButtonInRow.
QAbstractButton* MsgBox::MakeButton(const QString& label, int id)
{
    auto* button = new QSkinButton(buttonWidget_);
    buttonGroup_->addButton(button, id);
    button->setText(label);
    button->SetSkinPixmap(
        CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_round_white_s.png")), false);
    button->SetStretchWidths(15, 1, 15);
    button->SetFontPointSize(9);
    button->SetFontBold(false);
    button->SetTextColor(KitStyle::Black());
    // Buttons are made after the constructor's ScaleWidgetTree has run, so their height is scaled
    // here.
    button->setMinimumHeight(DpiUtil::Scale(30));
    button->setMaximumHeight(DpiUtil::Scale(30));
    return button;
}

// A null button is ignored. Adding it to the row's layout makes buttonWidget_ its parent.
void MsgBox::AddButton(QAbstractButton* button, int id)
{
    if (!button)
        return;
    buttonGroup_->addButton(button, id);
    PlaceButtonInRow(button);
}

// The button leaves the group and the row and is hidden, but it is not deleted.
void MsgBox::RemoveButton(int id)
{
    QAbstractButton* button = buttonGroup_->button(id);
    if (!button)
        return;
    buttonGroup_->removeButton(button);
    const int index = horizontalLayout_->indexOf(button);
    if (index >= 0) {
        // Deleting the layout item does not delete the button widget it held.
        delete horizontalLayout_->takeAt(index);
        // The gap that followed the button goes with it.
        QLayoutItem* gap = horizontalLayout_->itemAt(index);
        // Checking index < count() - 1 keeps the trailing spacer. With [spacer, A, gap, B, gap,
        // spacer], removing A at index 1 leaves the gap at 1 with count 5, so it is removed as
        // well.
        if (gap && gap->spacerItem() && index < horizontalLayout_->count() - 1)
            delete horizontalLayout_->takeAt(index);
    }
    button->hide();
}

void MsgBox::PlaceButtonInRow(QAbstractButton* button)
{
    // The centring spacers make the layout report Qt::Horizontal; any other answer means that
    // arrangement is gone, and the button is simply appended.
    if (horizontalLayout_->expandingDirections() != Qt::Horizontal) {
        horizontalLayout_->addWidget(button);
        return;
    }
    // Before the trailing spacer: the button, then a 4-pixel gap.
    horizontalLayout_->insertWidget(horizontalLayout_->count() - 1, button);
    horizontalLayout_->insertSpacerItem(horizontalLayout_->count() - 1,
                                        new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
}

// With a hook set, the hook gets the call with modeless set and its answer is ignored. Otherwise
// show() returns at once, and the Ok button's done() later hides the box.
void MsgBox::ShowModeless(const QString& title, const QString& text)
{
    if (TestHook()) {
        msgbox_call call = Call(parentWidget(), title, text, QMessageBox::Ok);
        call.modeless = true;
        TestHook()(call);
        return;
    }
    setWindowTitle(title);
    SetText(text);
    AddStandardButton(QMessageBox::Ok);
    show();
}

void MsgBox::OnButtonClicked(int buttonID)
{
    done(buttonID);
}

void MsgBox::OnTextCopy()
{
    const QString rule = QStringLiteral("---------------------------");
    // The copy holds title and text, each on its own line, between dashed rules.
    const QString copied = QStringLiteral("%1\n%2\n%1\n%3\n%1")
                               .arg(rule, windowTitle(), document_.toPlainText());
    QGuiApplication::clipboard()->setText(copied);
}

// Returning true ends handling of the row's Paint event once the dialog has drawn it.
bool MsgBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        if (watched == iconWidget_) {
            PaintIcon(iconWidget_);
            return true;
        }
        if (watched == textWidget_) {
            PaintText(textWidget_);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MsgBox::paintEvent(QPaintEvent* event)
{
    // The rows paint themselves through the event filter.
    Q_UNUSED(event);
}

void MsgBox::showEvent(QShowEvent* event)
{
    // Runs before the base class, so the size and position are set before the window appears.
    FitToText();
    QDialog::showEvent(event);
}

void MsgBox::FitToText()
{
    const QString text = document_.toPlainText().trimmed();
    if (text.isEmpty())
        return;
    const int width = CommonUtil::TextBoundingRect(10, true, rect(), Qt::AlignCenter, text).width();
    // A one-line text that fits widens the box beyond its form width; a longer one wraps.
    if (width < DpiUtil::Scale(500))
        setMinimumWidth(width + 60);

    // The 20-pixel inset on each side matches PaintText's width − 40 and its 20-pixel shift, so
    // the height measured here is the one that gets painted.
    const QRect area = textWidget_->rect().adjusted(20, 0, -20, 0);
    document_.setTextWidth(area.width());
    const QRect laidOut =
        document_.documentLayout()->frameBoundingRect(document_.rootFrame()).toRect();
    // With rows of 75 and 54 pixels and text 40 pixels high, the box is fixed at 189.
    const int height = iconWidget_->height() + buttonWidget_->height() + laidOut.height() + 20;
    setMinimumHeight(height);
    setMaximumHeight(height);

    if (QWidget* parent = parentWidget()) {
        const QPoint origin = parent->mapToGlobal(QPoint(0, 0));
        // Centre-on-centre with integer rounding: parent at x 100 and 400 wide, box 330 wide,
        // gives (200 + 399) / 2 − 164 = 135.
        const int x = (2 * origin.x() + parent->width() - 1) / 2 - (this->width() - 1) / 2;
        const int y = (2 * origin.y() + parent->height() - 1) / 2 - (this->height() - 1) / 2;
        move(x, y);
    }
}

void MsgBox::PaintIcon(QWidget* row)
{
    QPainter painter(row);
    const QRect r = row->rect();
    // Centred horizontally, 27 pixels below the row's top: in a row spanning 0–327, a 48-pixel
    // icon starts at 163 − 23 = 140.
    const int left = (r.left() + r.right()) / 2 - (icon_.width() - 1) / 2;
    painter.drawPixmap(left, r.top() + 27, icon_);
}

void MsgBox::PaintText(QWidget* area)
{
    const qreal width = area->width() - 40;
    // Setting the same width again would lay the text out again on every paint.
    if (document_.textWidth() != width)
        document_.setTextWidth(width);
    QPainter painter(area);
    painter.translate(20, area->rect().top());
    document_.drawContents(&painter);
}
