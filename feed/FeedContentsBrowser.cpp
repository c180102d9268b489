/*
 * Shows post text in a ContentsDocument and makes the stored tag ranges interactive. HitTestTag
 * maps a point to the first range whose laid-out rectangles contain it. Mouse moves switch the
 * cursor and emit sig_TagOver, a release at the press point emits sig_TagClicked, and painting
 * shades the range under the cursor.
 */
#include "feed/FeedContentsBrowser.h"

#include "app/CommonUtilMarkup.h"
#include "widgets/ContentsDocument.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QWheelEvent>

FeedContentsBrowser::FeedContentsBrowser(QWidget* parent) : QTextBrowser(parent)
{
    setDocument(new ContentsDocument(this));
    // Links are not followed, so clicks are left to the tag handling here.
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

void FeedContentsBrowser::SetTagRanges(const QVector<TagRange>& ranges)
{
    // A vector that shares its data with tagRanges_ is skipped; an equal vector with separate data
    // is still assigned.
    if (ranges.isSharedWith(tagRanges_))
        return;
    tagRanges_ = ranges;
}

bool FeedContentsBrowser::HitTestTag(const QPoint& point, TagRange& tag) const
{
    // Rectangles are recomputed from the document on every call, so they follow relayout. The
    // first range that matches wins.
    for (const TagRange& range : tagRanges_) {
        QVector<QRect> rects;
        CommonUtil::TextRangeRects(document(), range.start, range.end, rects);
        if (!CommonUtil::AnyRectContains(rects, point))
            continue;
        tag.kind = range.kind;
        tag.start = range.start;
        tag.end = range.end;
        tag.text = range.text;
        tag.id = range.id;
        tag.rects = rects;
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
    // clickBusy_ blocks a release that re-enters while a tag click is being emitted. The Clear
    // guard resets the flag on every return path.
    if (clickBusy_)
        return;
    clickBusy_ = true;
    struct Clear
    {
        bool& flag;
        ~Clear() { flag = false; }
    } clear{clickBusy_};
    TagRange tag;
    // Only a release at the exact press position counts, so a drag that ends on a tag is not a
    // click.
    if (e->pos() == pressPos_ && HitTestTag(e->pos(), tag))
        emit sig_TagClicked(tag);
}

void FeedContentsBrowser::mouseMoveEvent(QMouseEvent* e)
{
    QTextBrowser::mouseMoveEvent(e);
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
    // After leaving a tag, the cursor is reset and an empty TagRange is sent once; hover_ keeps it
    // from repeating.
    if (!tagRanges_.isEmpty() && hover_) {
        viewport()->setCursor(Qt::ArrowCursor);
        hover_ = false;
        viewport()->update();
        emit sig_TagOver(e->pos(), TagRange());
    }
}

void FeedContentsBrowser::wheelEvent(QWheelEvent* e)
{
    // Ctrl+wheel is ignored, so it passes to the parent instead of scrolling or zooming the text.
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
    if (!HitTestTag(mapFromGlobal(QCursor::pos()), tag))
        return;
    QPainter painter(viewport());
    for (const QRect& rect : tag.rects)
        painter.fillRect(rect, QColor(128, 128, 128, 50));
}
