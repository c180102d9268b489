/*
 * Paints a colour-swatch button from a four-frame skin sprite, choosing the frame from the push
 * button's state, then draws a filled circle in the chosen colour and, where it applies, a focus
 * rectangle. SetSkinPixmap stores the sprite and its split, and paintEvent reads both. While the
 * split has not produced exactly four rectangles, the stock push button is painted instead. Every
 * event first passes through SkinSprite::TrackButtonEvent with a pointing-hand cursor and the
 * stored tool-tip text.
 */
#include "widgets/QSkinColorButton.h"

#include "app/DpiUtil.h"
#include "widgets/SkinSprite.h"

#include <QtGui/QBrush>
#include <QtGui/QCursor>
#include <QtGui/QPainter>

QSkinColorButton::QSkinColorButton(QWidget* parent)
    : QPushButton(parent)
{
}

bool QSkinColorButton::SetSkinPixmap(const QPixmap& sprite, bool single)
{
    sprite_ = sprite;
    // Whatever the split returns replaces frames_, and paintEvent checks how many rectangles there
    // are before using any of them.
    frames_ = SkinSprite::SplitButtonStrip(sprite, single);
    return true;
}

void QSkinColorButton::SetColor(const QColor& color)
{
    color_ = color;
    repaint();
}

void QSkinColorButton::SetToolTipText(const QString& text)
{
    toolTipText_ = text;
}

bool QSkinColorButton::event(QEvent* event)
{
    SkinSprite::TrackButtonEvent(this, event, QCursor(Qt::PointingHandCursor), toolTipText_);
    return QPushButton::event(event);
}

void QSkinColorButton::paintEvent(QPaintEvent* event)
{
    if (frames_.size() != 4) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    SkinSprite::DrawWidgetPrimitive(this, &painter);
    const SkinSprite::ButtonFrame frame = SkinSprite::PushButtonFrame(this);
    // The source rectangle of the chosen frame is stretched over the whole widget, whatever the
    // sprite cell's own size.
    painter.drawPixmap(rect(), sprite_, frames_.at(frame));

    // A button without a colour yet shows no swatch.
    if (color_.isValid()) {
        // Saving and restoring keeps the antialiasing, pen and brush set for the circle from
        // reaching the focus rectangle drawn afterwards.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(color_);
        painter.setBrush(QBrush(color_, Qt::SolidPattern));
        // The circle sits in the left part of the button. For a 60x30 button where scaling leaves
        // values unchanged, rect (0,0)-(59,29) adjusted by (6,5,-20,-5) gives x 6..39 and y 5..24.
        painter.drawEllipse(rect().adjusted(DpiUtil::Scale(6), DpiUtil::Scale(5),
                                            DpiUtil::Scale(-20), DpiUtil::Scale(-5)));
        painter.restore();
    }
    // Only the normal and hover frames get the focus rectangle.
    if ((frame == SkinSprite::kNormalFrame || frame == SkinSprite::kHoverFrame) && hasFocus())
        SkinSprite::DrawFocusRect(this, &painter);
}
