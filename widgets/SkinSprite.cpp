/*
 * Implements the shared sprite helpers. The loaders cut or join pictures into a pixmap plus a list
 * of frame rectangles, and the paint helpers pick one of those frames by index. The state tests
 * read the live cursor position and mouse buttons on each call rather than from an event. That is
 * why TrackButtonEvent only sets the cursor and the tool tip and asks for a repaint, and
 * PushButtonFrame then chooses the frame while painting.
 */
#include "widgets/SkinSprite.h"

#include "app/CommonUtilWindow.h"

#include <QtCore/QEvent>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QWidget>

namespace SkinSprite {

// Frame i starts at i * (frameWidth + gap). For example, 4 frames 20 wide with gap 1 start at x 0,
// 21, 42 and 63.
QList<QRect> Split(const QPixmap& sprite, int count, int frameWidth, int gap)
{
    QList<QRect> frames;
    for (int i = 0; i < count; ++i)
        frames.append(QRect(i * (frameWidth + gap), 0, frameWidth, sprite.height()));
    return frames;
}

QList<QRect> SplitButtonStrip(const QPixmap& sprite, bool single)
{
    if (single) {
        QList<QRect> frames;
        for (int i = 0; i < 4; ++i)
            frames.append(sprite.rect());
        return frames;
    }
    // The three one-pixel gaps are subtracted before dividing. A strip 83 wide gives frames 20
    // wide ending at column 82. A strip 85 wide also gives 20-wide frames and leaves its last two
    // columns unused.
    return Split(sprite, 4, (sprite.width() - 3) / 4, 1);
}

QPixmap Join(const QList<QPixmap>& pictures, QList<QRect>* frames)
{
    frames->clear();
    int width = 0;
    for (const QPixmap& picture : pictures)
        width += picture.width();
    // An empty list gives a 0 x 0 pixmap and no frames.
    const int height = pictures.isEmpty() ? 0 : pictures.first().height();
    QPixmap joined(width, height);
    joined.fill(Qt::transparent);
    QPainter painter(&joined);
    int x = 0;
    for (const QPixmap& picture : pictures) {
        painter.drawPixmap(x, 0, picture);
        frames->append(QRect(QPoint(x, 0), picture.size()));
        x += picture.width();
    }
    // Ends painting before the pixmap is returned, so the drawing is finished when the caller gets
    // it.
    painter.end();
    return joined;
}

bool LoadAll(const QStringList& paths, QList<QPixmap>* pictures)
{
    // Collects into a local list, so a failure part way leaves the caller's list as it was.
    QList<QPixmap> loaded;
    for (const QString& path : paths) {
        const QPixmap picture(path);
        if (picture.isNull())
            return false;
        loaded.append(picture);
    }
    *pictures = loaded;
    return true;
}

QRect CentreOnPoint(const QRect& area, int w, int h)
{
    QRect target(0, 0, w, h);
    // QRect::moveCenter rounds through the inclusive right edge. For an area 10 wide at x 0 and w
    // 3, the centre is 4 and the left edge is 3, one pixel left of what CentreByHalves gives (10 /
    // 2 - 3 / 2 = 4).
    target.moveCenter(area.center());
    return target;
}

QRect CentreByHalves(const QRect& area, int w, int h)
{
    return QRect(area.left() + area.width() / 2 - w / 2, area.top() + area.height() / 2 - h / 2, w, h);
}

bool IsUnderCursor(const QWidget* widget)
{
    // frameSize includes the window frame for a top-level widget; for a child widget it equals the
    // widget's size.
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->frameSize()).contains(QCursor::pos());
}

bool IsLeftButtonHeld()
{
    // Reads the application's current button state, not the state of any one event.
    return QGuiApplication::mouseButtons() & Qt::LeftButton;
}

ButtonFrame PushButtonFrame(const QWidget* widget)
{
    // Disabled is tested first, so a disabled button under a held cursor still shows its disabled
    // frame.
    if (!widget->isEnabled())
        return kDisabledFrame;
    if (IsUnderCursor(widget))
        return IsLeftButtonHeld() ? kPressedFrame : kHoverFrame;
    return kNormalFrame;
}

void TrackButtonEvent(QWidget* widget, QEvent* event, const QCursor& hoverCursor,
                      const QString& toolTip, bool cursorWhenDisabled)
{
    switch (event->type()) {
    case QEvent::Enter:
        // The geometry is checked again because the cursor may already have left by the time the
        // Enter event is handled.
        if ((cursorWhenDisabled || widget->isEnabled()) && IsUnderCursor(widget))
            widget->setCursor(hoverCursor);
        if (!toolTip.isEmpty())
            CommonUtil::ShowToolTip(QCursor::pos(), toolTip);
        widget->update();
        break;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::EnabledChange:
        widget->update();
        break;
    default:
        break;
    }
}

void DrawWidgetPrimitive(QWidget* widget, QPainter* painter)
{
    QStyleOption option;
    option.initFrom(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, painter, widget);
}

void DrawFocusRect(QWidget* widget, QPainter* painter)
{
    QStyleOptionFocusRect option;
    option.initFrom(widget);
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, painter, nullptr);
}

void PaintIndicatorButton(QAbstractButton* button, QPainter* painter, const QRect& indicator,
                          const QPixmap& sprite, const QList<QRect>& frames,
                          const QColor& textColor, double opacity)
{
    const bool enabled = button->isEnabled();
    const bool checked = button->isChecked();
    // Enabled unchecked gives 0, enabled checked 1, disabled checked 2, disabled unchecked 3.
    // `frames` must therefore hold at least four rectangles.
    const int index = enabled ? (checked ? 1 : 0) : (checked ? 2 : 3);

    // Save and restore keep the opacity and the smoothing away from the text drawn after the
    // indicator.
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->setOpacity(opacity);
    painter->drawPixmap(indicator, sprite.copy(frames.at(index)));
    painter->restore();

    const QRect r = button->rect();
    const QRect area(QPoint(indicator.right() + 6, r.top()), QPoint(r.right(), r.bottom()));
    QRect bounds = painter->boundingRect(area, Qt::AlignLeft | Qt::AlignTop, button->text());
    // Moves the text block so that its middle sits on the button's middle. For a button with top 0
    // and bottom 19, and text 14 high, the middle is 9 and the top becomes 9 - 6 = 3.
    bounds.moveTop((r.top() + r.bottom()) / 2 - (bounds.bottom() - bounds.top()) / 2);
    painter->save();
    if (textColor.isValid())
        painter->setPen(textColor);
    painter->drawText(bounds, Qt::AlignLeft | Qt::AlignVCenter, button->text());
    painter->restore();
}

bool LoadIndicatorFiles(const QStringList& paths, bool fallBackToSecond, QPixmap* sprite,
                        QList<QRect>* frames)
{
    QList<QPixmap> pictures;
    for (int i = 0; i < paths.size(); ++i) {
        QPixmap picture(paths.at(i));
        if (picture.isNull()) {
            if (i < 2 || !fallBackToSecond)
                return false;
            // Index 1 always exists here, because i >= 2 means the first two pictures loaded.
            picture = pictures.at(1);
        }
        pictures.append(picture);
    }
    *sprite = Join(pictures, frames);
    return true;
}

}  // namespace SkinSprite
