/*
 * Builds a frameless, always-on-top tool window holding ten fixed-size swatch buttons in a two-row
 * grid, and turns a click on any of them into one colour signal. The constructor calls BuildForm
 * first, because the buttons it wires up exist only after it. Each button i reaches the slot that
 * calls Apply(i), which emits the colour KitStyle gives for that index and closes the window.
 * Escape, deactivation and Apply all end in close().
 */
#include "widgets/ColorPickWidget.h"

#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QEvent>
#include <QtCore/QRect>
#include <QtGui/QKeySequence>
#include <QtGui/QPainter>
#include <QtGui/QPen>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QSizePolicy>

namespace {

const int kSwatchSize = 14;

}  // namespace

ColorPickWidget::ColorPickWidget(QWidget* parent)
    : QWidget(parent)
{
    BuildForm();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);

    // The slots are listed in index order so that button i reaches Apply(i); for example, the
    // button at index 3 calls OnButtonColor04, which calls Apply(3).
    typedef void (ColorPickWidget::*Slot)();
    static const Slot kSlots[10] = {
        &ColorPickWidget::OnButtonColor01, &ColorPickWidget::OnButtonColor02,
        &ColorPickWidget::OnButtonColor03, &ColorPickWidget::OnButtonColor04,
        &ColorPickWidget::OnButtonColor05, &ColorPickWidget::OnButtonColor06,
        &ColorPickWidget::OnButtonColor07, &ColorPickWidget::OnButtonColor08,
        &ColorPickWidget::OnButtonColor09, &ColorPickWidget::OnButtonColor10};
    for (int i = 0; i < 10; ++i) {
        // Every swatch loads from the same image; only the second argument changes, stepping by 15
        // per index.
        buttons_[i]->SetSkinPixmap(
            CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_html_editor.png"),
                                         15 * i, 100, kSwatchSize, kSwatchSize),
            true);
        connect(buttons_[i], &QSkinButton::clicked, this, kSlots[i]);
    }

    auto* escape = new QAction(this);
    escape->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(escape, &QAction::triggered, this, &QWidget::close);
    addAction(escape);

    // Scaling runs last so that it covers the finished tree of buttons and layouts.
    DpiUtil::ScaleWidgetTree(this);
}

void ColorPickWidget::BuildForm()
{
    setObjectName(QStringLiteral("ColorPickWidget"));
    // Size, minimum and maximum are equal, so the popup never resizes.
    resize(110, 65);
    setMinimumSize(110, 65);
    setMaximumSize(110, 65);

    verticalLayout_ = new QVBoxLayout(this);
    verticalLayout_->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout_->setSpacing(0);
    verticalLayout_->setContentsMargins(0, 0, 0, 0);
    widget_ = new QWidget(this);
    widget_->setObjectName(QStringLiteral("widget"));
    gridLayout_ = new QGridLayout(widget_);
    gridLayout_->setObjectName(QStringLiteral("gridLayout"));
    gridLayout_->setSpacing(0);
    gridLayout_->setContentsMargins(5, 3, 5, 3);
    for (int i = 0; i < 10; ++i) {
        auto* button = new QSkinButton(widget_);
        button->setObjectName(QStringLiteral("btnColor%1_").arg(i + 1, 2, 10, QLatin1Char('0')));
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        button->setMinimumSize(kSwatchSize, kSwatchSize);
        button->setMaximumSize(kSwatchSize, kSwatchSize);
        // Indices 0–4 fill row 0 and 5–9 fill row 1; for example, index 7 lands at row 1, column
        // 2.
        gridLayout_->addWidget(button, i / 5, i % 5);
        buttons_[i] = button;
    }
    verticalLayout_->addWidget(widget_);
}

void ColorPickWidget::Apply(int swatch)
{
    // The signal goes out before close(), so one click both delivers the colour and dismisses the
    // popup.
    emit sig_ApplyColor(KitStyle::PickerSwatch(swatch));
    close();
}

void ColorPickWidget::OnButtonColor01() { Apply(0); }
void ColorPickWidget::OnButtonColor02() { Apply(1); }
void ColorPickWidget::OnButtonColor03() { Apply(2); }
void ColorPickWidget::OnButtonColor04() { Apply(3); }
void ColorPickWidget::OnButtonColor05() { Apply(4); }
void ColorPickWidget::OnButtonColor06() { Apply(5); }
void ColorPickWidget::OnButtonColor07() { Apply(6); }
void ColorPickWidget::OnButtonColor08() { Apply(7); }
void ColorPickWidget::OnButtonColor09() { Apply(8); }
void ColorPickWidget::OnButtonColor10() { Apply(9); }

bool ColorPickWidget::event(QEvent* event)
{
    // Losing activation, as when another window is clicked, closes the popup; the event still goes
    // on to QWidget.
    if (event->type() == QEvent::WindowDeactivate)
        close();
    return QWidget::event(event);
}

void ColorPickWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Active from the first show, so that Escape reaches it and leaving it closes it.
    if (!activated_) {
        activated_ = true;
        activateWindow();
    }
}

// The painter lives in its own scope so that it is finished before the base paint runs on the same
// widget.
void ColorPickWidget::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), KitStyle::White());
        painter.setPen(QPen(KitStyle::FrameGrey(), 1));
        // The border rectangle is shrunk by one pixel on the right and bottom so that a 1-pixel
        // pen stays inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    QWidget::paintEvent(event);
}
