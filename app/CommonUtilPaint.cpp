/*
 * Paints the small decorations of rows and empty views: text in a sized font, count and text
 * badges built from a skin image, presence icons, a video play mark, rounded and stretched frames,
 * circular profile pictures, and a placeholder picture with a caption. Skins and icons are loaded
 * on first use into function-local statics and then kept. Circular crops are kept in the global
 * QPixmapCache, keyed by source pixmap and size. Most drawing functions wrap their work in save
 * and restore, so the caller's pen, font, clip and hints survive. Fonts are built by FontHelper
 * from the painter.
 */
#include "app/CommonUtilPaint.h"

#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "app/ItemColors.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilPixmap.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPixmapCache>
#include <QtWidgets/QWidget>

namespace {

// Both badge skins load this image, but each keeps its own static copy.
const char* const badgeSkinPath = ":/Holvik/image/bg_noti.png";

// The badge rectangle is one pixel taller on the oldest Windows releases; never the case here.
bool IsLegacyWindows()
{
    return false;
}

QFont PainterFont(QPainter* painter, int pointSize, bool bold)
{
    // Takes the painter's current font and changes only its point size and weight.
    return FontHelper(painter).SetPointSize(pointSize, true).SetBold(bold).Font();
}

// Caps taken from the skin's ends, the one column after the left cap repeated in between.
void DrawBadge(QPainter* painter, const QPixmap& skin, int pointSize, const QPoint& position,
               const QString& text, int textWidth, int cap)
{
    painter->save();
    const QFont font = PainterFont(painter, pointSize, true);
    const int h = skin.height();
    // The canvas is the text width plus 12 pixels wide and as tall as the skin. For example, with
    // a text width of 20 and a cap of 6, the canvas is 32 wide: the caps fill columns 0–5 and
    // 26–31, and columns 6–25 repeat skin column 6.
    QPixmap canvas(textWidth + 12, h);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        const int w = canvas.width();
        p.drawPixmap(QRect(0, 0, cap, h), skin, QRect(0, 0, cap, h));
        // One source column stretched without smoothing equals that column copied to each.
        if (w - 2 * cap > 0)
            p.drawPixmap(QRect(cap, 0, w - 2 * cap, h), skin, QRect(cap, 0, 1, h));
        p.drawPixmap(QRect(w - cap, 0, cap, h), skin, QRect(skin.width() - cap, 0, cap, h));
    }
    painter->drawPixmap(position, canvas);
    painter->setFont(font);
    painter->setPen(ItemColors::White());
    const QRect area(position, canvas.size());
    QRect textRect = painter->boundingRect(area, Qt::AlignCenter, text);
    // Moves the centred text up by one pixel within the badge.
    textRect.translate(0, -1);
    painter->drawText(textRect, Qt::AlignCenter, text);
    painter->restore();
}

QPixmap& CountBadgeSkin()
{
    static QPixmap skin;
    // When loading fails, the skin stays null and the load is retried on the next call. The badge
    // drawers check for null and draw nothing in that case.
    if (skin.isNull())
        skin = CommonUtil::LoadScaledPixmap(QString::fromLatin1(badgeSkinPath));
    return skin;
}

QPixmap& TextBadgeSkin()
{
    static QPixmap skin;
    if (skin.isNull())
        skin = CommonUtil::LoadScaledPixmap(QString::fromLatin1(badgeSkinPath));
    return skin;
}

QPixmap PresencePicture(int state)
{
    static QPixmap on, mobile, uninstall;
    // States 1 to 3 each have an icon that is loaded once. Any other state gives a null pixmap,
    // which DrawPresenceIcon skips.
    switch (state) {
    case 1:
        if (on.isNull())
            on = QPixmap(QStringLiteral(":/Holvik/image/icon_state_on.png"));
        return on;
    case 2:
        if (mobile.isNull())
            mobile = QPixmap(QStringLiteral(":/Holvik/image/icon_state_mobile.png"));
        return mobile;
    case 3:
        if (uninstall.isNull())
            uninstall = QPixmap(QStringLiteral(":/Holvik/image/icon_state_uninstall.png"));
        return uninstall;
    default:
        return QPixmap();
    }
}

}  // namespace

namespace CommonUtil {

QRect DrawText(QPainter* painter, const QRect& rect, int flags, const QString& text, int pointSize,
               bool bold, const QColor& color, bool elide, bool wantBoundingRect)
{
    // A null painter or empty text draws nothing and returns an empty rectangle.
    if (!painter || text.isEmpty())
        return QRect();
    return DrawTextWithFont(painter, rect, flags, text, PainterFont(painter, pointSize, bold), color,
                            elide, wantBoundingRect);
}

QRect DrawTextWithFont(QPainter* painter, const QRect& rect, int flags, const QString& text,
                       const QFont& font, const QColor& color, bool elide, bool wantBoundingRect)
{
    if (!painter || text.isEmpty())
        return QRect();
    const QString shown =
        elide ? CommonUtil::ElideTextWithFont(font, text, Qt::ElideRight, rect.width()) : text;
    painter->save();
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(rect, flags, shown);
    painter->restore();
    if (!wantBoundingRect)
        return QRect();
    // The bounding rectangle is measured from the elided text, with the same font and flags used
    // for drawing.
    painter->save();
    painter->setFont(font);
    const QRect bounding = painter->boundingRect(rect, flags, shown);
    painter->restore();
    return bounding;
}

void DrawCountBadge(QPainter* painter, int pointSize, const QPoint& position, int count, int capWidth)
{
    if (!painter || count < 1)
        return;
    const QPixmap& skin = CountBadgeSkin();
    if (skin.isNull())
        return;
    // Counts of 100 and above show "99+". Counts of 1 to 9 are measured as "N", so a badge for 1
    // is as wide as a badge for 7.
    const QString text = count < 100 ? QString::number(count) : QStringLiteral("99+");
    const QFontMetrics metrics(PainterFont(painter, pointSize, true));
    // One-digit badges all get the same width.
    const int width = metrics.horizontalAdvance(count < 10 ? QStringLiteral("N") : text);
    DrawBadge(painter, skin, pointSize, position, text, width, capWidth);
}

void DrawTextBadge(QPainter* painter, int pointSize, const QPoint& position, const QString& text,
                   int capWidth)
{
    if (!painter || text.isEmpty())
        return;
    const QPixmap& skin = TextBadgeSkin();
    if (skin.isNull())
        return;
    const QFontMetrics metrics(PainterFont(painter, pointSize, true));
    DrawBadge(painter, skin, pointSize, position, text, metrics.horizontalAdvance(text), capWidth);
}

QPixmap MakeBadgePixmap(QPainter* painter, const QPixmap& skin, int count, int leftWidth,
                        int middleWidth, int rightWidth)
{
    if (!painter || skin.isNull())
        return QPixmap();
    const QFont font = PainterFont(painter, 7, false);
    // The middle width comes from the number's bounding rectangle at 7 points, regardless of the
    // caller's pen or font.
    const int w = CommonUtil::TextBoundingRectWithFont(font, QRect(0, 0, 200, 200),
                                                   Qt::AlignLeft | Qt::AlignTop, QString::number(count))
                      .width();
    const int h = skin.height();
    QPixmap result(rightWidth + w + leftWidth, h);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.drawPixmap(QRect(0, 0, leftWidth, h), skin, QRect(0, 0, leftWidth, h));
    // Middle slices are drawn one pixel apart, each `middleWidth` wide, so with a `middleWidth`
    // above 1 neighbouring slices overlap.
    for (int i = 0; i < w; ++i)
        p.drawPixmap(QRect(leftWidth + i, 0, middleWidth, h), skin, QRect(leftWidth, 0, middleWidth, h));
    // The right cap ends one pixel before the pixmap's edge, so the last column stays transparent.
    p.drawPixmap(QRect(result.width() - 1 - rightWidth, 0, rightWidth, h), skin,
                 QRect(skin.width() - rightWidth, 0, rightWidth, h));
    p.end();
    return result;
}

QRect TextBadgeRect(const QRect& textRect)
{
    QRect badge = textRect;
    // Grows the text rectangle by 8 on the left, 9 on the right and 3 at the top and bottom. For
    // example, (10,10)-(29,19) becomes (2,7)-(38,22).
    badge.setLeft(textRect.left() - 8);
    badge.setTop(textRect.top() - 3);
    badge.setRight(textRect.right() + 9);
    badge.setBottom(textRect.bottom() + (IsLegacyWindows() ? 4 : 3));
    return badge;
}

void DrawPresenceIcon(QPainter* painter, const QRect& rect, int state)
{
    if (!painter || state == 0)
        return;
    const QPixmap picture = PresencePicture(state);
    if (picture.isNull())
        return;
    // The icon is aligned to the bottom-right corner of `rect`.
    painter->drawPixmap(rect.right() - picture.width(), rect.bottom() - picture.height(), picture);
}

void DrawVideoPlayIcon(QPainter* painter, const QRect& rect, int width, int height)
{
    if (!painter || rect.right() < rect.left() || rect.bottom() < rect.top())
        return;
    static QPixmap play;
    // The play icon is loaded once and then reused.
    if (play.isNull())
        play = LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_video.png"));
    painter->save();
    const QPoint center((rect.left() + rect.right()) / 2, (rect.top() + rect.bottom()) / 2);
    // A non-positive size draws the icon at its own size. Otherwise it is scaled into `width` ×
    // `height` with smooth transformation, centred on `rect`.
    if (width <= 0 || height <= 0) {
        painter->drawPixmap(center.x() - play.width() / 2, center.y() - play.height() / 2, play);
    } else {
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRect(center.x() - width / 2, center.y() - height / 2, width, height), play);
    }
    painter->restore();
}

void DrawRoundedRect(QPainter* painter, const QColor& borderColor, int penWidth, int radius,
                     const QRect& rect, const QColor& fillColor)
{
    if (!painter)
        return;
    const QPen pen(QBrush(borderColor), penWidth);
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing);
    painter->setPen(pen);
    // Insets by half the pen width so the stroke stays inside `rect`. For example, a width of 100
    // with a pen of 3 starts at x+1, is 97 wide, and is then shifted by half a pixel.
    QRectF r(rect.left() + penWidth / 2, rect.top() + penWidth / 2, rect.width() - penWidth,
             rect.height() - penWidth);
    // Odd pens are centred on pixel centres so thin lines stay sharp.
    if (penWidth % 2 == 1)
        r.translate(0.5, 0.5);
    // This first pass uses whatever brush the painter already has. When `fillColor` is valid, a
    // second pass fills the shape and strokes the border again over the fill.
    painter->drawRoundedRect(r, radius, radius, Qt::AbsoluteSize);
    if (fillColor.isValid()) {
        painter->setBrush(QBrush(fillColor, Qt::SolidPattern));
        painter->drawRoundedRect(r, radius, radius, Qt::AbsoluteSize);
    }
    painter->restore();
}

void DrawStretchedPixmap(QPainter* painter, const QRect& rect, const QPixmap& skin, int leftWidth,
                         int middleWidth, int rightWidth)
{
    // A null rectangle or skin, or a zero width for any part, draws nothing.
    if (!painter || rect.isNull() || skin.isNull() || leftWidth == 0 || middleWidth == 0 ||
        rightWidth == 0)
        return;
    const int h = rect.height();
    QPixmap canvas(rect.size());
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.drawPixmap(QRect(0, 0, leftWidth, h), skin, QRect(0, 0, leftWidth, h));
        // For example, a rectangle 50 wide with caps of 10 gives count 29. When `middleWidth` is
        // 1, the right cap covers x 39–48 and column 49 stays transparent.
        const int count = qMax(0, rect.width() - 1 - leftWidth - rightWidth);
        // With a one-pixel middle, a single stretched draw replaces `count` separate copies.
        if (middleWidth == 1 && count > 0) {
            p.drawPixmap(QRect(leftWidth, 0, count, h), skin, QRect(leftWidth, 0, 1, h));
        } else {
            for (int i = 0; i < count; ++i) {
                p.drawPixmap(QRect(leftWidth + i * middleWidth, 0, middleWidth, h), skin,
                             QRect(leftWidth, 0, middleWidth, h));
            }
        }
        p.drawPixmap(QRect(leftWidth + count * middleWidth, 0, rightWidth, h), skin,
                     QRect(skin.width() - rightWidth, 0, rightWidth, h));
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing);
    // The canvas has the size of `rect`, so this draw does not scale it.
    painter->drawPixmap(rect, canvas);
    painter->restore();
}

void DrawCircularPixmap(QPainter* painter, const QRect& rect, const QPixmap& pixmap)
{
    if (!painter)
        return;
    // Profile pictures are cropped and shrunk once per size, not on every paint of their row.
    const QString key = QStringLiteral("holvik-circle:%1:%2x%3")
                            .arg(pixmap.cacheKey())
                            .arg(rect.width())
                            .arg(rect.height());
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = CropPixmapCenter(pixmap, rect.width(), rect.height());
        // A failed crop draws nothing and is not cached.
        if (picture.isNull())
            return;
        QPixmapCache::insert(key, picture);
    }
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(rect);
    // ReplaceClip discards the caller's clip only until the restore below.
    painter->setClipPath(ellipse, Qt::ReplaceClip);
    painter->drawPixmap(rect, picture);
    painter->restore();
}

void PaintPlaceholder(QWidget* widget, const QPixmap& pixmap, const QString& text,
                      PlaceholderStyle style)
{
    if (!widget || pixmap.isNull() || text.isEmpty())
        return;
    // Opens its own QPainter on the widget, so this is meant to be called from that widget's paint
    // event.
    QPainter painter(widget);
    const QRect r = widget->rect();
    painter.fillRect(r, style.backgroundColor);
    // The picture is centred horizontally at the top. The caption area starts one pixel above the
    // picture's bottom edge, plus the scaled spacing, and the caption is centred and elided to the
    // widget's width.
    painter.drawPixmap((r.left() + r.right()) / 2 - pixmap.width() / 2, 0, pixmap);
    const QRect textArea(QPoint(r.left(), pixmap.height() - 1 + DpiUtil::Scale(style.spacing)),
                         QPoint(r.right(), r.bottom()));
    DrawTextWithFont(&painter, textArea, Qt::AlignCenter, text, style.font, style.textColor, true,
                     false);
}

}  // namespace CommonUtil
