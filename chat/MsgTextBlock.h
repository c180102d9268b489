#pragma once

// A block of plain text laid out once and drawn many times: the lines, places and bounding
// rectangle that QPainter::drawText and QFontMetrics::boundingRect give for the same text, font,
// width and flags (left or centred, top or vertically centred, word-wrapped or wrapped anywhere),
// without laying the text out again on every paint. Drawing skips the lines outside the clip, so
// a long system line (an invitation of 500 people) costs only its visible lines.

#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtGui/QFont>
#include <QtGui/QTextLayout>

class QPainter;

class MsgTextBlock
{
public:
    MsgTextBlock(const QString& text, const QFont& font, int width, int flags);

    bool Matches(const QString& text, const QFont& font, int width, int flags) const;
    // Where the text lies inside `area` (whose width the block was laid out for).
    QRect BoundingRect(const QRect& area) const;
    // Draws the lines that meet the clip (in the painter's coordinates) in the colour, clipped to
    // `area` as drawText clips.
    void Draw(QPainter* painter, const QRect& area, const QColor& color, const QRectF& clip) const;
    int Length() const { return text_.size(); }

private:
    QString text_;
    QFont font_;
    int width_;
    int flags_;
    QTextLayout layout_;
    qreal height_ = 0;
    qreal naturalWidth_ = 0;
};
