/*
 * Paints a flat push button: an optional background fill, thin lines along the top and bottom, and
 * an icon with its text beside it, centred as one block. The owner's public fields choose the
 * icon, the colours and whether the top line is drawn.
 */
#include "widgets/MsgButton.h"

#include "widgets/KitStyle.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

MsgButton::MsgButton(QWidget* parent)
    : QPushButton(parent)
{
}

void MsgButton::LoadPixmap(const QString& path)
{
    if (!path.isEmpty())
        pixmap_ = QPixmap(path);
}

void MsgButton::enterEvent(QEvent* event)
{
    // Shows a pointing hand while the mouse is over the button.
    setCursor(Qt::PointingHandCursor);
    QPushButton::enterEvent(event);
}

void MsgButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    const QRect r = rect();
    if (backgroundColor_.isValid())
        painter.fillRect(r, backgroundColor_);
    painter.setPen(KitStyle::Line());
    if (!bottomLineOnly_)
        painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.bottomLeft(), r.bottomRight());

    // Icon and text are composed apart first, so that the pair can be centred as one.
    QImage canvas(size(), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter composer(&canvas);
    composer.setFont(font());
    const int middle = (r.top() + r.bottom()) / 2;
    const QRect iconRect(r.left(), middle - (pixmap_.height() - 1) / 2, pixmap_.width(),
                         pixmap_.height());
    composer.drawPixmap(iconRect.topLeft(), pixmap_);
    QRect textRect = composer.boundingRect(r, Qt::AlignLeft | Qt::AlignTop, text());
    // The text starts 6 pixels right of the icon and is vertically centred on the same middle
    // line.
    textRect.moveTo(iconRect.right() + 6, middle - (textRect.height() - 1) / 2);
    if (textColor_.isValid())
        composer.setPen(textColor_);
    composer.drawText(textRect, Qt::AlignLeft | Qt::AlignTop, text());
    composer.end();

    const QRect content = iconRect.united(textRect);
    // Only the block's left edge moves, so its top stays where it was composed: in a 100-pixel
    // button, a 60-pixel block starts at 20.
    painter.drawImage(QPoint(r.left() + (r.width() - content.width()) / 2, content.top()),
                      canvas.copy(content));
}
