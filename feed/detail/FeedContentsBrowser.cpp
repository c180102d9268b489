/*
 * Shows the post body read-only and ties clicks, hovering and shading to the TagRange records
 * given by SetTagRanges. HitTestTag walks the ranges in order and asks BoxOf for each one. BoxOf
 * keeps a cache in boxes_: first a vertical band built from two cursor rectangles, then the exact
 * rectangles of the range, measured only when the point falls in that band. WatchLayout empties
 * the cache whenever the text, the layout object, a layout pass or the document size changes.
 * Mouse move, mouse release and paint all go through HitTestTag to pick the cursor, report hover
 * and clicks, and shade the range under the pointer.
 */
#include "feed/detail/FeedContentsBrowser.h"

#include "app/CommonUtilMarkup.h"
#include "feed/detail/DetailReplyStyle.h"
#include "widgets/ContentsDocument.h"

#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

#include <climits>

FeedContentsBrowser::FeedContentsBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // The document is replaced before WatchLayout runs, because the connections are made to this
    // document and to its layout.
    setDocument(new ContentsDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    WatchLayout();
}

void FeedContentsBrowser::WatchLayout()
{
    QTextDocument* text = document();
    connect(text, &QTextDocument::contentsChanged, this, [this] { DropBoxes(); });
    // A new layout object replaces the one connected below, so WatchLayout connects again for it;
    // UniqueConnection keeps a repeated call from connecting the same layout twice.
    connect(text, &QTextDocument::documentLayoutChanged, this, [this] {
        DropBoxes();
        WatchLayout();
    });
    // Every layout pass (a new width, a font, the lazy layout of the rest of the text) reports an
    // update of the laid-out area.
    if (QAbstractTextDocumentLayout* layout = text->documentLayout()) {
        connect(layout, &QAbstractTextDocumentLayout::update, this, [this] { DropBoxes(); }, Qt::UniqueConnection);
        connect(layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] { DropBoxes(); },
                Qt::UniqueConnection);
    }
}

void FeedContentsBrowser::DropBoxes() const
{
    boxes_.clear();
}

void FeedContentsBrowser::SetTagRanges(const QVector<TagRange>& ranges)
{
    // A vector that shares its data with the stored one, such as the one handed out by
    // TagRanges(), changes nothing, so the cache is kept.
    if (ranges.isSharedWith(tagRanges_))
        return;
    tagRanges_ = ranges;
    DropBoxes();
}

const FeedContentsBrowser::RangeBox& FeedContentsBrowser::BoxOf(int index, const QPoint& point) const
{
    // After DropBoxes empties the cache, the first lookup makes one default box per range (not
    // banded, top 0, bottom -1).
    if (boxes_.size() != tagRanges_.size())
        boxes_ = QVector<RangeBox>(tagRanges_.size());
    RangeBox& box = boxes_[index];
    const TagRange& range = tagRanges_.at(index);
    QTextDocument* text = document();
    if (!box.banded) {
        // The lines from the range's first character to its end: two cursor rectangles.
        box.banded = true;
        QTextCursor cursor(text);
        // Both positions are clamped to the last valid cursor position, characterCount() - 1, so a
        // range end past the text still gives a rectangle.
        cursor.setPosition(qBound(0, range.start, text->characterCount() - 1));
        const QRect first = CommonUtil::DocumentCursorRect(text, cursor);
        cursor.setPosition(qBound(0, range.end, text->characterCount() - 1));
        const QRect last = CommonUtil::DocumentCursorRect(text, cursor);
        if (first.isNull() || last.isNull()) {
            // Not measurable this way: always measured in full.
            box.top = INT_MIN;
            box.bottom = INT_MAX;
        } else {
            box.top = qMin(first.top(), last.top());
            box.bottom = qMax(first.bottom(), last.bottom());
        }
    }
    // A box is measured at most once per layout; a point outside the band leaves rects empty, and
    // such a range cannot match.
    if (!box.measured && point.y() >= box.top && point.y() <= box.bottom) {
        box.measured = true;
        CommonUtil::TextRangeRects(text, range.start, range.end, box.rects);
    }
    return box;
}

bool FeedContentsBrowser::HitTestTag(const QPoint& point, TagRange& tag) const
{
    for (int i = 0; i < tagRanges_.size(); ++i) {
        const RangeBox& box = BoxOf(i, point);
        // The cheap band test comes first; an unmeasured box has empty rects and is skipped.
        if (point.y() < box.top || point.y() > box.bottom || !CommonUtil::AnyRectContains(box.rects, point))
            continue;
        const TagRange& range = tagRanges_.at(i);
        tag.kind = range.kind;
        tag.start = range.start;
        tag.end = range.end;
        tag.text = range.text;
        tag.id = range.id;
        tag.rects = box.rects;
        return true;
    }
    return false;
}

void FeedContentsBrowser::mousePressEvent(QMouseEvent* e)
{
    QTextBrowser::mousePressEvent(e);
    pressPos_ = e->pos();
}

void FeedContentsBrowser::mouseReleaseEvent(QMouseEvent* e)
{
    QTextBrowser::mouseReleaseEvent(e);
    // A receiver of sig_TagClicked may run a nested loop that delivers another release, and that
    // release is dropped. The Clear destructor resets the flag on every way out.
    if (clickBusy_)
        return;
    clickBusy_ = true;
    struct Clear
    {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{clickBusy_};
    TagRange tag;
    // Only a release at the exact press position counts as a click, so dragging to select text
    // reports no tag.
    if (e->pos() == pressPos_ && HitTestTag(e->pos(), tag))
        emit sig_TagClicked(tag);
}

void FeedContentsBrowser::mouseMoveEvent(QMouseEvent* e)
{
    QTextBrowser::mouseMoveEvent(e);
    // Over plain text the arrow becomes an I-beam; the hand left by a tag stays until the branch
    // below resets it.
    if (viewport()->cursor().shape() == Qt::ArrowCursor)
        viewport()->setCursor(Qt::IBeamCursor);
    TagRange tag;
    if (HitTestTag(e->pos(), tag)) {
        viewport()->setCursor(Qt::PointingHandCursor);
        emit sig_TagOver(e->pos(), tag);
        if (CommonUtil::AnyRectContains(tag.rects, e->pos())) {
            hover_ = true;
            viewport()->update();
        }
        return;
    }
    // Leaving a tag restores the arrow, repaints to remove the shading and reports hover with an
    // empty TagRange.
    if (!tagRanges_.isEmpty() && hover_) {
        viewport()->setCursor(Qt::ArrowCursor);
        hover_ = false;
        viewport()->update();
        emit sig_TagOver(e->pos(), TagRange());
    }
}

void FeedContentsBrowser::wheelEvent(QWheelEvent* e)
{
    // Ctrl+wheel is ignored here so that it goes on to the parent rather than zooming the text.
    if (e->modifiers() == Qt::ControlModifier) {
        e->ignore();
        return;
    }
    QTextEdit::wheelEvent(e);
}

void FeedContentsBrowser::paintEvent(QPaintEvent* e)
{
    QTextBrowser::paintEvent(e);
    if (tagRanges_.isEmpty())
        return;
    TagRange tag;
    // The shading follows the global pointer position rather than the event, so any repaint shades
    // the range currently under the pointer.
    if (!HitTestTag(mapFromGlobal(QCursor::pos()), tag))
        return;
    QPainter painter(viewport());
    for (const QRect& rect : tag.rects)
        painter.fillRect(rect, DetailReplyStyle::TagHover());
}
