#pragma once

// What the skinned controls share: cutting a sprite into state frames, joining separate state
// pictures into one sprite, the two ways of centring a frame, and the live state tests that
// every paint makes (cursor over the widget, left button held).

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QPixmap>

class QAbstractButton;
class QCursor;
class QEvent;
class QPainter;
class QWidget;

namespace SkinSprite {

// `count` frames `frameWidth` wide and as high as the sprite, `gap` pixels apart.
QList<QRect> Split(const QPixmap& sprite, int count, int frameWidth, int gap);
// The four-state strip of a push button: (W - 3) / 4 wide frames one pixel apart, or, for a
// single picture, the whole picture four times.
QList<QRect> SplitButtonStrip(const QPixmap& sprite, bool single);
// The pictures side by side at y 0 on a transparent pixmap as wide as all of them and as high
// as the first; each frame is its picture's own rectangle.
QPixmap Join(const QList<QPixmap>& pictures, QList<QRect>* frames);
// Loads every path as it is (no scaling); false when one does not load, `pictures` then untouched.
bool LoadAll(const QStringList& paths, QList<QPixmap>* pictures);

// A w x h rectangle on the centre point of `area` ((W - 1) / 2 - (w - 1) / 2).
QRect CentreOnPoint(const QRect& area, int w, int h);
// A w x h rectangle at W / 2 - w / 2, H / 2 - h / 2 of `area`.
QRect CentreByHalves(const QRect& area, int w, int h);

// The cursor lies in the widget's frame-sized rectangle at its global top-left.
bool IsUnderCursor(const QWidget* widget);
bool IsLeftButtonHeld();

// The four frames of a push-button strip.
enum ButtonFrame { kNormalFrame = 0, kHoverFrame = 1, kPressedFrame = 2, kDisabledFrame = 3 };
// Disabled; else under the cursor, pressed while the left button is held; else normal.
ButtonFrame PushButtonFrame(const QWidget* widget);

// Events that change what a skinned button shows: on enter the hover cursor (over an enabled
// widget, or over any when `cursorWhenDisabled`) and the tool tip; enter, leave, press, release
// and enabled changes repaint, since the frame is chosen at paint time.
void TrackButtonEvent(QWidget* widget, QEvent* event, const QCursor& hoverCursor,
                      const QString& toolTip, bool cursorWhenDisabled = false);

// The style's widget primitive, so that a style-sheet background shows.
void DrawWidgetPrimitive(QWidget* widget, QPainter* painter);
void DrawFocusRect(QWidget* widget, QPainter* painter);

// Check and radio buttons: the frame for the checked and enabled state (0 unchecked, 1 checked,
// 2 checked and disabled, 3 unchecked and disabled) drawn smoothly into the indicator at the
// opacity, then the text beside it, centred vertically, in `textColor` when that is valid.
void PaintIndicatorButton(QAbstractButton* button, QPainter* painter, const QRect& indicator,
                          const QPixmap& sprite, const QList<QRect>& frames,
                          const QColor& textColor, double opacity);
// The four indicator pictures of check and radio buttons. The first two must load; a third or
// fourth that does not load is the second one again when `fallBackToSecond`, else a failure.
bool LoadIndicatorFiles(const QStringList& paths, bool fallBackToSecond, QPixmap* sprite,
                        QList<QRect>* frames);

}  // namespace SkinSprite
