/*
 * Paints a push button from a sprite cut into four state rectangles. The skin setters fill sprite_
 * and frames_, and every other setter only stores a value that the next paint reads. paintEvent
 * picks the state frame, then draws the fill, the frame, the text (the keyword bold) and the
 * badges in that order. With any frame count but four, the base class paints and only the count
 * badge is added. event hands every event, with the hover cursor and tool-tip text, to a shared
 * tracker before the base handling.
 */
#include "widgets/QSkinButton.h"

#include "app/CommonUtilPaint.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "widgets/SkinSprite.h"

#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPen>

QSkinButton::QSkinButton(QWidget* parent)
    : QPushButton(parent)
{
}

bool QSkinButton::SetSkinPixmap(const QPixmap& sprite, bool single)
{
    sprite_ = sprite;
    // frames_ is replaced whatever the split yields; paintEvent uses the skin only when it holds
    // four rectangles.
    frames_ = SkinSprite::SplitButtonStrip(sprite, single);
    return true;
}

bool QSkinButton::SetSkinPixmaps(const QPixmap& normal, const QPixmap& hover, const QPixmap& pressed,
                                 const QPixmap& disabled)
{
    // The four pictures become one sprite, and their rectangles are written to frames_ in the
    // order given.
    sprite_ = SkinSprite::Join({normal, hover, pressed, disabled}, &frames_);
    return true;
}

bool QSkinButton::SetSkinPixmapFiles(const QString& normalPath, const QString& hoverPath,
                                     const QString& pressedPath, const QString& disabledPath)
{
    const QString disabled = disabledPath.isEmpty() ? normalPath : disabledPath;
    QList<QPixmap> pictures;
    // A failed load returns before sprite_ and frames_ are touched, so the previous skin stays.
    if (!SkinSprite::LoadAll({normalPath, hoverPath, pressedPath, disabled}, &pictures))
        return false;
    sprite_ = SkinSprite::Join(pictures, &frames_);
    return true;
}

void QSkinButton::SetFontBold(bool bold)
{
    setFont(FontHelper(this).SetBold(bold).Font());
}

void QSkinButton::SetFontPointSize(int size)
{
    setFont(FontHelper(this).SetPointSize(size, true).Font());
}

void QSkinButton::SetTextVisible(bool visible)
{
    textVisible_ = visible;
}

void QSkinButton::SetImageSize(int width, int height)
{
    imageWidth_ = width;
    imageHeight_ = height;
}

void QSkinButton::SetImagePos(const QPoint& position)
{
    imagePos_ = position;
}

void QSkinButton::SetTextPos(const QPoint& position)
{
    textPos_ = position;
}

void QSkinButton::SetTextColor(const QColor& color)
{
    textColor_ = color;
}

void QSkinButton::SetHoverTextColor(const QColor& color)
{
    hoverTextColor_ = color;
}

void QSkinButton::SetDisabledTextColor(const QColor& color)
{
    disabledTextColor_ = color;
}

void QSkinButton::SetBackgroundColor(const QColor& color)
{
    backgroundColor_ = color;
}

void QSkinButton::SetHoverBackgroundColor(const QColor& color)
{
    hoverBackgroundColor_ = color;
}

void QSkinButton::SetToolTipText(const QString& text)
{
    toolTipText_ = text;
}

void QSkinButton::SetTextAlignment(int alignment)
{
    textAlignment_ = alignment;
}

void QSkinButton::SetHighlightText(const QString& keyword)
{
    highlightText_ = keyword;
}

void QSkinButton::SetHighlightColor(const QColor& color)
{
    highlightColor_ = color;
}

void QSkinButton::SetStretchWidths(int left, int middle, int right)
{
    stretchLeft_ = left;
    stretchMiddle_ = middle;
    stretchRight_ = right;
}

void QSkinButton::SetBadgeCount(int count)
{
    badgeCount_ = count;
}

void QSkinButton::SetBadgeX(int x)
{
    badgeX_ = x;
}

void QSkinButton::SetBadgeText(const QString& text)
{
    badgeText_ = text;
}

bool QSkinButton::event(QEvent* event)
{
    SkinSprite::TrackButtonEvent(this, event, hoverCursor_, toolTipText_);
    return QPushButton::event(event);
}

void QSkinButton::paintEvent(QPaintEvent* event)
{
    if (frames_.size() != 4) {
        QPushButton::paintEvent(event);
        if (badgeCount_ > 0) {
            QPainter painter(this);
            PaintBadges(painter);
        }
        return;
    }

    QPainter painter(this);
    SkinSprite::DrawWidgetPrimitive(this, &painter);
    const SkinSprite::ButtonFrame frame = SkinSprite::PushButtonFrame(this);
    // A pressed button counts as hovered here, so it takes the hover fill and the hover text
    // colour.
    const bool hover = frame == SkinSprite::kHoverFrame || frame == SkinSprite::kPressedFrame;
    const QColor& fill = hover ? hoverBackgroundColor_ : backgroundColor_;
    // Colours start invalid, so nothing is filled until a fill colour is set; a disabled button is
    // never filled.
    if (frame != SkinSprite::kDisabledFrame && fill.isValid())
        painter.fillRect(rect(), fill);
    PaintFrame(painter, frame);
    PaintText(painter, hover ? TextMode::Hover : TextMode::Normal);
    PaintBadges(painter);
    // The focus rectangle is drawn only over the normal and hover frames.
    if ((frame == SkinSprite::kNormalFrame || frame == SkinSprite::kHoverFrame) && hasFocus())
        SkinSprite::DrawFocusRect(this, &painter);
}

QRect QSkinButton::FrameTarget(int frame) const
{
    QRect target = rect();
    // The default size of -1 draws the frame over the whole button.
    if (imageWidth_ >= 0 && imageHeight_ >= 0) {
        // Normal and hover frames centre on the centre point, pressed and disabled ones by
        // halves: the two differ by a pixel when the sizes differ in parity.
        target = (frame == SkinSprite::kNormalFrame || frame == SkinSprite::kHoverFrame)
                     ? SkinSprite::CentreOnPoint(rect(), imageWidth_, imageHeight_)
                     : SkinSprite::CentreByHalves(rect(), imageWidth_, imageHeight_);
    }
    // A null point, (0, 0), counts as unset, so the frame cannot be placed exactly at the origin.
    if (!imagePos_.isNull())
        target.moveTopLeft(imagePos_);
    return target;
}

void QSkinButton::PaintFrame(QPainter& painter, int frame)
{
    const QRect target = FrameTarget(frame);
    const QRect source = frames_.at(frame);
    // Only when all three widths are non-zero is the frame's slice copied out and stretched;
    // otherwise it is scaled into the target.
    if (stretchLeft_ != 0 && stretchMiddle_ != 0 && stretchRight_ != 0) {
        CommonUtil::DrawStretchedPixmap(&painter, target, sprite_.copy(source), stretchLeft_,
                                        stretchMiddle_, stretchRight_);
    } else {
        painter.drawPixmap(target, sprite_, source);
    }
}

void QSkinButton::PaintText(QPainter& painter, TextMode mode)
{
    const QString shown = text().trimmed();
    if (!textVisible_ || shown.isEmpty())
        return;
    QRect area = rect();
    if (!textPos_.isNull())
        area.moveTopLeft(textPos_);
    // An alignment of 0 falls back to centring.
    const int flags = textAlignment_ != 0 ? textAlignment_ : int(Qt::AlignCenter);

    painter.save();
    painter.setFont(font());
    if (!highlightText_.isEmpty()) {
        PaintHighlightedText(painter, shown, area, flags);
    } else {
        const QColor& color = mode == TextMode::Hover ? hoverTextColor_ : textColor_;
        if (color.isValid())
            painter.setPen(color);
        // A set disabled colour overrides the normal or hover colour whenever the button is
        // disabled.
        if (disabledTextColor_.isValid() && !isEnabled())
            painter.setPen(disabledTextColor_);
        painter.drawText(area, flags, shown);
    }
    painter.restore();
}

void QSkinButton::PaintHighlightedText(QPainter& painter, const QString& text, const QRect& area,
                                       int flags)
{
    const QFont plainFont = font();
    QFont boldFont = plainFont;
    boldFont.setWeight(QFont::Bold);
    QColor plainColor = textColor_;
    if (disabledTextColor_.isValid() && !isEnabled())
        plainColor = disabledTextColor_;
    const QPen startPen = painter.pen();

    // The line in pieces: the plain runs and each occurrence of the keyword (bold).
    struct Piece
    {
        QString text;
        bool bold;
        int width;
    };
    QVector<Piece> pieces;
    // Cuts the text at each occurrence of the keyword. For example, "abcab" with keyword "ab"
    // gives bold "ab", plain "c", bold "ab". PaintText calls this only with a non-empty keyword;
    // an empty one would never advance `from`.
    int from = 0;
    for (;;) {
        const int found = text.indexOf(highlightText_, from, Qt::CaseSensitive);
        if (found < 0)
            break;
        if (found > from)
            pieces.append({text.mid(from, found - from), false, 0});
        pieces.append({highlightText_, true, 0});
        from = found + highlightText_.size();
    }
    if (from < text.size())
        pieces.append({text.mid(from), false, 0});

    // Each piece starts at the last pixel column of the one before. The bold pieces make the line
    // wider than its plain measure: it is placed by its width as drawn (measured on the device
    // painted on), so that a right-aligned line still ends at the area's right edge.
    constexpr int kPieceFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip;
    int lineWidth = 0;
    for (Piece& piece : pieces) {
        piece.width = QFontMetrics(piece.bold ? boldFont : plainFont, painter.device())
                          .boundingRect(QRect(0, 0, area.width(), area.height()), kPieceFlags, piece.text)
                          .width();
        lineWidth += piece.width;
    }
    // Pieces overlap by one column at each join. With widths 20, 8 and 20, the line is 48 - 2 = 46
    // pixels wide.
    lineWidth -= qMax(0, pieces.size() - 1);
    // Gives only the vertical placement: the line's top and height as the plain text would be laid
    // out.
    const QRect whole = painter.boundingRect(area, flags, text);
    int x = area.left();
    // For example, an area from column 0, 100 wide, has right 99; x = 100 - 46 = 54, so the last
    // drawn column is 99.
    if (flags & Qt::AlignRight)
        x = area.right() + 1 - lineWidth;
    else if (flags & Qt::AlignHCenter)
        x = area.left() + (area.width() - lineWidth) / 2;

    for (const Piece& piece : pieces) {
        painter.setFont(piece.bold ? boldFont : plainFont);
        const QColor& color = piece.bold ? highlightColor_ : plainColor;
        // An invalid colour leaves the pen the painter had on entry.
        painter.setPen(color.isValid() ? QPen(color) : startPen);
        QRect drawn;
        painter.drawText(QRect(x, whole.top(), qMax(1, piece.width), whole.height()), kPieceFlags, piece.text, &drawn);
        // The next piece starts on this piece's last drawn column, which is the overlap subtracted
        // above.
        x = drawn.right();
    }
}

void QSkinButton::PaintBadges(QPainter& painter)
{
    if (badgeCount_ != 0) {
        int x = badgeX_;
        // Wider counts move left: 3 pixels for two digits, 9 for three or more. For example, a
        // badge x of 16 with count 150 becomes 7 before scaling.
        if (badgeCount_ >= 10)
            x -= 3;
        if (badgeCount_ >= 100)
            x -= 6;
        CommonUtil::DrawCountBadge(&painter, 7, QPoint(DpiUtil::Scale(x), 0), badgeCount_, 9);
    }
    // The text badge is drawn only on a skinned button, always at x 16 scaled.
    if (!badgeText_.isEmpty() && frames_.size() == 4)
        CommonUtil::DrawTextBadge(&painter, 7, QPoint(DpiUtil::Scale(16), 0), badgeText_, 9);
}
