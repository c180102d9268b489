/*
 * Lays a plain text out once with QTextLayout at a given width and draws the stored lines later.
 * The constructor prepares the text, breaks it into lines and records the total height and the
 * widest line. BoundingRect and Draw both place the block from those two values, centring it
 * horizontally or vertically as the flags ask. Matches tells a caller whether a block built
 * earlier fits new arguments.
 */
#include "chat/MsgTextBlock.h"

#include <QtCore/QtMath>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

namespace {

// The text as drawText lays it out: line feeds break lines, returns and tabs are blanks, and
// only the first of several length variants counts.
QString Prepared(const QString& text)
{
    QString prepared = text;
    const int variants = prepared.indexOf(QChar(ushort(0x9c)));
    if (variants >= 0)
        prepared.truncate(variants);
    for (QChar& c : prepared) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            c = QChar::LineSeparator;
    }
    return prepared;
}

}  // namespace

MsgTextBlock::MsgTextBlock(const QString& text, const QFont& font, int width, int flags)
    : text_(text),
      font_(font),
      width_(width),
      flags_(flags)
{
    const QString prepared = Prepared(text);
    const QFontMetricsF metrics(font);
    // Empty text still reports one line's height, but with no lines created Draw paints nothing.
    if (prepared.isEmpty()) {
        height_ = metrics.height();
        return;
    }
    QTextOption option;
    option.setWrapMode(flags & Qt::TextWrapAnywhere ? QTextOption::WrapAnywhere : QTextOption::WordWrap);
    option.setAlignment(Qt::AlignLeft);
    layout_.setText(prepared);
    layout_.setFont(font);
    layout_.setTextOption(option);
    layout_.setCacheEnabled(true);
    const qreal lineWidth = qMax<qreal>(0, width);
    const qreal leading = metrics.leading();
    // Starting at minus the leading puts the first line at y 0, and each later line starts at the
    // previous bottom plus the leading, rounded up; with leading 1.5 and a line height of 14.2,
    // line two starts at ceil(15.7) = 16.
    qreal height = -leading;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(lineWidth);
        // Lines start on whole pixels.
        height = qCeil(height + leading);
        // A centred line is shifted by half its unused width: width 200 and advance 150 give x 25.
        const qreal x = flags & Qt::AlignHCenter ? (width - line.horizontalAdvance()) / 2 : 0;
        line.setPosition(QPointF(x, height));
        height += line.ascent() + line.descent();
        naturalWidth_ = qMax(naturalWidth_, line.naturalTextWidth());
    }
    layout_.endLayout();
    height_ = height;
}

bool MsgTextBlock::Matches(const QString& text, const QFont& font, int width, int flags) const
{
    // The ints are compared before the string and the font.
    return width == width_ && flags == flags_ && text == text_ && font == font_;
}

QRect MsgTextBlock::BoundingRect(const QRect& area) const
{
    const qreal x = flags_ & Qt::AlignHCenter ? (area.width() - naturalWidth_) / 2 : 0;
    const qreal y = flags_ & Qt::AlignVCenter ? (area.height() - height_) / 2 : 0;
    return QRectF(area.x() + x, area.y() + y, naturalWidth_, height_).toAlignedRect();
}

void MsgTextBlock::Draw(QPainter* painter, const QRect& area, const QColor& color, const QRectF& clip) const
{
    // An invalid clip stands for the whole area.
    const QRectF visible = clip.isValid() ? clip.intersected(QRectF(area)) : QRectF(area);
    if (!painter || layout_.lineCount() == 0 || visible.isEmpty())
        return;
    const qreal y = flags_ & Qt::AlignVCenter ? (area.height() - height_) / 2 : 0;
    painter->save();
    if (!(flags_ & Qt::TextDontClip))
        painter->setClipRect(area, Qt::IntersectClip);
    painter->setPen(color);
    layout_.draw(painter, QPointF(area.x(), area.y() + y), {}, visible);
    painter->restore();
}
