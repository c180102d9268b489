#pragma once

// The elements every list delegate paints: text, badges, presence dots, frames, skins stretched
// to any width, round profile pictures, the video play button and the notice of an empty list.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QPixmap>

class QPainter;
class QWidget;

// How an empty list paints its notice (CommonUtil::PaintPlaceholder).
struct PlaceholderStyle
{
    QFont font;
    QColor textColor;
    QColor backgroundColor;
    int spacing = 0;  // between picture and text, in 96-dpi pixels
};

namespace CommonUtil {

QRect DrawText(QPainter* painter, const QRect& rect, int flags, const QString& text, int pointSize,
               bool bold, const QColor& color, bool elide = false, bool wantBoundingRect = false);
QRect DrawTextWithFont(QPainter* painter, const QRect& rect, int flags, const QString& text,
                       const QFont& font, const QColor& color, bool elide = false,
                       bool wantBoundingRect = false);
// A red badge with the count ("99+" from 100 on); nothing below 1.
void DrawCountBadge(QPainter* painter, int pointSize, const QPoint& position, int count, int capWidth);
void DrawTextBadge(QPainter* painter, int pointSize, const QPoint& position, const QString& text,
                   int capWidth);
QPixmap MakeBadgePixmap(QPainter* painter, const QPixmap& skin, int count, int leftWidth,
                        int middleWidth, int rightWidth);
QRect TextBadgeRect(const QRect& textRect);
// Presence 1 on, 2 mobile, 3 not installed, in the rectangle's bottom-right corner; 0 nothing.
void DrawPresenceIcon(QPainter* painter, const QRect& rect, int state);
void DrawVideoPlayIcon(QPainter* painter, const QRect& rect, int width, int height);
void DrawRoundedRect(QPainter* painter, const QColor& borderColor, int penWidth, int radius,
                     const QRect& rect, const QColor& fillColor);
void DrawStretchedPixmap(QPainter* painter, const QRect& rect, const QPixmap& skin, int leftWidth,
                         int middleWidth, int rightWidth);
void DrawCircularPixmap(QPainter* painter, const QRect& rect, const QPixmap& pixmap);
void PaintPlaceholder(QWidget* widget, const QPixmap& pixmap, const QString& text,
                      PlaceholderStyle style);

}  // namespace CommonUtil
