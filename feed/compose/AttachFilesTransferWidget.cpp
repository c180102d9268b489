/*
 * Builds the upload row shown over an attachment. A horizontal layout holds a progress bar between
 * two spacers, and SetType reshapes the spacers for each row kind. The row paints a veil over
 * itself. An event filter paints the bar instead of the style, using FilledWidth for the filled
 * part. Others move the bar and set the cancel flag.
 */
#include "feed/compose/AttachFilesTransferWidget.h"

#include "feed/compose/ComposerStyle.h"

#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QSpacerItem>

AttachFilesTransferWidget::AttachFilesTransferWidget(QWidget* parent)
    : AttachTransferRow(parent)
{
    setObjectName(QStringLiteral("AttachFilesTransferWidget"));
    resize(ComposerStyle::TransferRowSize());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    layout_ = new QHBoxLayout(this);
    layout_->setObjectName(QStringLiteral("horizontalLayout"));
    layout_->setSpacing(0);
    layout_->setContentsMargins(ComposerStyle::kTransferMargin, 0, ComposerStyle::kTransferMargin, 0);
    // Both spacers start at zero width; SetType gives them their real sizes.
    leading_ = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    trailing_ = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);

    transferProgress_ = new QProgressBar(this);
    transferProgress_->setObjectName(QStringLiteral("transferProgress_"));
    transferProgress_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    transferProgress_->setMinimumSize(0, ComposerStyle::kTransferBarHeight);
    transferProgress_->setMaximumSize(QWIDGETSIZE_MAX, ComposerStyle::kTransferBarHeight);
    transferProgress_->setRange(0, 100);
    transferProgress_->setTextVisible(false);
    // The filter lets this row paint the bar itself (see eventFilter).
    transferProgress_->installEventFilter(this);

    layout_->addItem(leading_);
    layout_->addWidget(transferProgress_);
    layout_->addItem(trailing_);
}

AttachFilesTransferWidget::~AttachFilesTransferWidget() = default;

void AttachFilesTransferWidget::SetType(int type)
{
    type_ = type;
    // Type 1 keeps both spacers at zero width, so the bar spans the row between the margins. Types
    // 2 and 3 let the leading spacer expand, cap the bar's width and fix the trailing gap, which
    // pushes the bar to the right. Any other type keeps the current layout, but type_ is still
    // stored.
    if (type == 1) {
        leading_->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Expanding);
        trailing_->changeSize(0, 20, QSizePolicy::Fixed, QSizePolicy::Expanding);
        transferProgress_->setMaximumWidth(QWIDGETSIZE_MAX);
    } else if (type == 2 || type == 3) {
        leading_->changeSize(0, 20, QSizePolicy::Expanding, QSizePolicy::Expanding);
        transferProgress_->setMaximumWidth(ComposerStyle::kTransferShortBarWidth);
        trailing_->changeSize(ComposerStyle::kTransferShortBarGap, 20, QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        return;
    }
    // The layout is invalidated because changing a spacer's size does not by itself make the
    // layout recompute.
    layout_->invalidate();
}

int AttachFilesTransferWidget::FilledWidth(qint64 value, qint64 maximum, int width)
{
    // These guards prevent a division by zero and keep negative values from giving a negative
    // width.
    if (maximum <= 0 || value <= 0 || width <= 0)
        return 0;
    // Overfull values are clamped to the full width, and the result is truncated: value 250 of
    // 1000 on a 90-pixel bar gives 22.5, which becomes 22.
    const double filled = double(qMin(value, maximum)) * (double(width) / double(maximum));
    return int(filled);
}

void AttachFilesTransferWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // The veil covers the whole row, and the child bar paints over it.
    painter.fillRect(rect(), ComposerStyle::TransferVeil());
}

bool AttachFilesTransferWidget::eventFilter(QObject* watched, QEvent* event)
{
    // Every other object or event goes to the base filter.
    if (watched != transferProgress_ || event->type() != QEvent::Paint)
        return AttachTransferRow::eventFilter(watched, event);
    QPainter painter(transferProgress_);
    const QRect bar = transferProgress_->rect();
    painter.fillRect(bar, ComposerStyle::TransferTrack());
    // 64-bit arithmetic: the list's range is fixed, but a caller may set any.
    const int filled = FilledWidth(qint64(transferProgress_->value()) - transferProgress_->minimum(),
                                   qint64(transferProgress_->maximum()) - transferProgress_->minimum(), bar.width());
    if (filled > 0)
        painter.fillRect(QRect(bar.left(), bar.top(), filled, bar.height()), ComposerStyle::TransferFill());
    // Returning true stops the progress bar from painting itself over this drawing.
    return true;
}
