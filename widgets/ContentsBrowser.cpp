/*
 * A read-only text browser that lays out its document without frame, scrollbars or margins and
 * hit-tests stored tag ranges against the mouse. The owner hands ranges over with SetTagRanges and
 * sizes the widget from GetDocumentHeight. Mouse moves reach eventFilter through the viewport,
 * which sets the cursor, repaints and emits hover signals; paintEvent tints the range under the
 * pointer after the base paint. A press and release close together make a click.
 */
#include "widgets/ContentsBrowser.h"

#include "widgets/ContentsDocument.h"
#include "widgets/KitStyle.h"

#include <QtCore/QEvent>
#include <QtCore/QMetaType>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QColor>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtGui/QTextOption>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollBar>

namespace {

const int clickSlack = 20;  // press and release closer than this (Manhattan) make a click

}  // namespace

ContentsBrowser::ContentsBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Registered by name so that TagRange values can travel in signals over queued connections.
    qRegisterMetaType<TagRange>("TagRange");
    setDocument(new ContentsDocument(this));
    document()->setDocumentMargin(0);
    document()->setIndentWidth(0);
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(QTextOption::WrapAnywhere);
    document()->setDefaultTextOption(option);
    setFrameShape(QFrame::NoFrame);
    // The browser never follows links itself; clicks come out only as this class's own signals.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    // The viewport receives the mouse, so the filter goes on it; tracking lets moves arrive
    // without a button held.
    viewport()->installEventFilter(this);
    setAttribute(Qt::WA_MouseTracking);
    viewport()->setMouseTracking(true);
}

void ContentsBrowser::SetTagRanges(const QVector<TagRange>& ranges)
{
    tagRanges_ = ranges;
}

int ContentsBrowser::GetDocumentHeight()
{
    // Setting a width lays the whole text out again, even the same width.
    if (document()->textWidth() != qreal(width()))
        document()->setTextWidth(width());
    return static_cast<int>(document()->size().height());
}

TagRange ContentsBrowser::HitTestTag(const QPoint& point) const
{
    QTextDocument* text = document();
    // The highest position a range may end at, because characterCount also counts the final block
    // separator.
    const int last = text->characterCount() - 1;
    QAbstractTextDocumentLayout* layout = text->documentLayout();
    // Viewport y of the document's top (the same shift cursorRect applies).
    const int shift = verticalScrollBar()->value();
    for (const TagRange& range : tagRanges_) {
        // Ranges that are negative, reversed or reach past the text are skipped rather than
        // measured.
        if (range.start < 0 || range.end < range.start || range.end > last)
            continue;
        // A range's rectangles lie within the lines of its blocks: a point above or below them
        // cannot hit it, and measuring a cursor shapes its whole line (500 mentions cost 45 ms a
        // paint).
        const QRectF first = layout->blockBoundingRect(text->findBlock(range.start));
        const QRectF end = layout->blockBoundingRect(text->findBlock(range.end));
        // There is a 1-pixel slack above and below. When a block rect is null, this shortcut is
        // skipped and the range falls through to measuring.
        if (!first.isNull() && !end.isNull() &&
            (point.y() < int(first.top()) - shift - 1 || point.y() > int(end.bottom()) - shift + 1))
            continue;
        QTextCursor at(text);
        at.setPosition(range.start);
        QRect r1 = cursorRect(at);
        at.setPosition(range.end);
        QRect r2 = cursorRect(at);
        // When both ends are on one line, a single rectangle spans the two caret rects; for
        // example, carets at x 40 and x 80 with the same top give one area covering both.
        if (r1.top() == r2.top()) {
            const QRect area = r1.united(r2);
            if (area.contains(point)) {
                TagRange hit = range;
                hit.rects.append(area);
                return hit;
            }
            continue;
        }
        // Wrapped: from the start to the right edge, and from the left edge to the end.
        r1.setRight(static_cast<int>(text->textWidth() - 5.0) - 1);
        r2 = QRect(QPoint(0, r2.top()), QPoint(r2.left() - 1, r2.bottom()));
        if (r1.contains(point) || r2.contains(point)) {
            TagRange hit = range;
            hit.rects.append(r1);
            hit.rects.append(r2);
            return hit;
        }
    }
    return TagRange();
}

bool ContentsBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == viewport() && event->type() == QEvent::MouseMove) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->pos();
        const TagRange hit = HitTestTag(pos);
        // Over a tag: a pointing hand, the hover signal with a global point, and a repaint so that
        // paintEvent tints it.
        if (!hit.rects.isEmpty()) {
            viewport()->setCursor(Qt::PointingHandCursor);
            emit sig_TagOver(viewport()->mapToGlobal(pos), hit);
            for (const QRect& rect : hit.rects) {
                if (rect.contains(pos)) {
                    tagHover_ = true;
                    viewport()->repaint();
                }
            }
        } else if (!tagRanges_.isEmpty() && tagHover_) {
            // Leaving a tag is handled once: tagHover_ drops, so later moves over plain text skip
            // this branch.
            tagHover_ = false;
            viewport()->setCursor(Qt::ArrowCursor);
            viewport()->repaint();
            emit sig_TagOver(pos, TagRange());
        }
        // The arrow left by the branch above, or by default, becomes a text cursor over plain
        // text.
        if (viewport()->cursor().shape() == Qt::ArrowCursor)
            viewport()->setCursor(Qt::IBeamCursor);
    }
    return QTextBrowser::eventFilter(watched, event);
}

void ContentsBrowser::mousePressEvent(QMouseEvent* e)
{
    QTextBrowser::mousePressEvent(e);
    pressPoint_ = e->pos();
}

void ContentsBrowser::mouseReleaseEvent(QMouseEvent* e)
{
    QTextBrowser::mouseReleaseEvent(e);
    if (pressPoint_.isNull())
        return;
    // For example, a press at (10,10) and release at (20,18) give 10 + 8 = 18 < 20, which is a
    // click; a release at (25,18) gives 23 and reports nothing. Every click emits the text signal,
    // even when it also hit a tag.
    if ((e->pos() - pressPoint_).manhattanLength() < clickSlack) {
        const TagRange hit = HitTestTag(pressPoint_);
        if (!hit.rects.isEmpty())
            emit sig_TagClicked(hit);
        emit sig_TextClicked(toPlainText());
    }
    // Cleared so that a release with no press recorded here reports nothing.
    pressPoint_ = QPoint();
}

void ContentsBrowser::wheelEvent(QWheelEvent* e)
{
    if (e->modifiers() == Qt::ControlModifier) {
        e->ignore();  // no zoom; the parent scrolls
        return;
    }
    QTextBrowser::wheelEvent(e);
}

void ContentsBrowser::paintEvent(QPaintEvent* e)
{
    QTextBrowser::paintEvent(e);
    // The pointer's present position decides the tint, not the last mouse event, so any repaint
    // tints the range now under the pointer.
    const TagRange hit = HitTestTag(viewport()->mapFromGlobal(QCursor::pos()));
    if (hit.rects.isEmpty())
        return;
    QPainter painter(viewport());
    for (const QRect& rect : hit.rects)
        painter.fillRect(rect, KitStyle::HoverTint());
}
