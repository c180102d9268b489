/*
 * Draws each header section itself and turns short left clicks on sortable columns into sort
 * requests. sortOrders_ is shared state, and its keys are the sortable columns. paintSection reads
 * it for the hover fill and arrow, mouseMoveEvent for the cursor, and mouseReleaseEvent to decide
 * whether to emit. SetSortOrder only changes entries that are already present. A click runs from
 * mousePressEvent, which records the press position, to mouseReleaseEvent, which measures how far
 * the mouse travelled since then.
 */
#include "widgets/QSkinHeaderView.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "widgets/KitStyle.h"

#include <QtCore/QRect>
#include <QtCore/QVariant>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

namespace {
// A press and release this far apart are a drag or a resize, not a click.
const int kClickTravel = 20;
}  // namespace

QSkinHeaderView::QSkinHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
    , descendingArrow_(KitStyle::LoadPart(KitStyle::kSortArrowsPicture, KitStyle::SortDescendingRect()))
    , ascendingArrow_(KitStyle::LoadPart(KitStyle::kSortArrowsPicture, KitStyle::SortAscendingRect()))
{
    // With tracking on, move events arrive without a button held, so the cursor can change as the
    // mouse passes over sortable columns.
    setAttribute(Qt::WA_MouseTracking);
}

void QSkinHeaderView::SetSortOrder(int column, SkinSortOrder order)
{
    // A column absent from the map leaves every order as it was, including the arrow on another
    // column.
    if (!sortOrders_.contains(column))
        return;
    // Every other registered column is reset to SortNone, so at most one column carries an arrow.
    for (auto it = sortOrders_.begin(); it != sortOrders_.end(); ++it)
        it.value() = it.key() == column ? order : SortNone;
}

QSize QSkinHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    // The height always comes from sectionHeight_, whatever the base class computes.
    size.setHeight(sectionHeight_);
    return size;
}

void QSkinHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // An empty or inverted rectangle has nothing to paint.
    if (rect.left() > rect.right() || rect.top() > rect.bottom())
        return;
    painter->fillRect(rect, backgroundColor_);
    const QString text =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                : QString();
    const QRect textRect = rect.adjusted(10, 0, 0, 0);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    const auto order = sortOrders_.constFind(logicalIndex);
    // A column that is not sortable gets plain text, with no hover fill and no arrow.
    if (order == sortOrders_.constEnd()) {
        CommonUtil::DrawText(painter, textRect, flags, text, textPointSize_, textBold_, textColor_,
                             true);
        return;
    }

    // The cursor position is read at paint time, so the hover fill follows the mouse only as often
    // as the header repaints.
    if (rect.contains(mapFromGlobal(QCursor::pos())))
        painter->fillRect(rect, COLOR_LIST_ITEM_SELECTED_BG);
    // An elided text leaves room for its arrow, so that the arrow stays inside the section.
    const QSize arrow = descendingArrow_.size();
    QRect sortedTextRect = textRect;
    if (order.value() != SortNone)
        sortedTextRect.setRight(textRect.right() - 5 - arrow.width());
    const QRect drawn = CommonUtil::DrawText(painter, sortedTextRect, flags, text, textPointSize_,
                                             textBold_, textColor_, true, true);
    if (order.value() == SortNone)
        return;
    // The arrow starts 5 pixels after the drawn text, not at the rectangle's end. For top 0,
    // bottom 24 and a 6-pixel arrow, y = 12 - 3 + 1 = 10.
    const QRect arrowRect(drawn.right() + 5,
                          (rect.top() + rect.bottom()) / 2 - arrow.height() / 2 + 1,
                          arrow.width(), arrow.height());
    painter->drawPixmap(arrowRect,
                        order.value() == SortDescending ? descendingArrow_ : ascendingArrow_);
}

void QSkinHeaderView::mousePressEvent(QMouseEvent* event)
{
    QHeaderView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        pressPos_ = event->pos();
}

void QSkinHeaderView::mouseReleaseEvent(QMouseEvent* event)
{
    QHeaderView::mouseReleaseEvent(event);
    // The index is taken before the checks. Outside any section it is -1, which finds no entry
    // unless -1 was registered.
    const int index = logicalIndexAt(event->pos());
    // A move of 20 or more counts as a drag. A press at (10,5) and release at (25,8) give 15 + 3 =
    // 18, which is a click; a release at (30,5) gives 20, which is not.
    if (event->button() != Qt::LeftButton ||
        (event->pos() - pressPos_).manhattanLength() >= kClickTravel)
        return;
    const auto order = sortOrders_.constFind(index);
    if (order == sortOrders_.constEnd())
        return;
    // Descending asks for ascending; none or ascending asks for descending. The stored order stays
    // unchanged until the owner calls SetSortOrder.
    emit sig_headerClicked(index, order.value() == SortDescending ? SortAscending : SortDescending);
}

void QSkinHeaderView::mouseMoveEvent(QMouseEvent* event)
{
    QHeaderView::mouseMoveEvent(event);
    // Outside any section the index is -1, so the arrow cursor is shown unless -1 was registered.
    setCursor(sortOrders_.contains(logicalIndexAt(event->pos())) ? Qt::PointingHandCursor
                                                                  : Qt::ArrowCursor);
}

void QSkinHeaderView::leaveEvent(QEvent* event)
{
    QHeaderView::leaveEvent(event);
    // Resets the cursor on leave because no move event over a non-sortable column will follow.
    setCursor(Qt::ArrowCursor);
}
