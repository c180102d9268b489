/*
 * Lays out and paints the sender's name, the message text, the department and the time of a
 * message hit. LayoutOf rebuilds the item's mutable layout_ only when the row size differs from
 * the one it was built for, so repeated paints reuse the same rects. LayoutAt rejects items of
 * other types, which lets PaintParts cast without checking. The rects stack downwards right of the
 * picture: name, then text 5 scaled pixels below it, then time 5 below the text; the department
 * sits right of the name.
 */
#include "search/SearchRetMsgListItemDelegate.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchRowPaint.h"
#include "search/SearchStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QStyleOptionViewItem>

using DpiUtil::Scale;
using namespace SearchStyle;
using namespace SearchRowPaint;

SearchRetMsgListItemDelegate::SearchRetMsgListItemDelegate(QObject* parent)
    : SearchRetItemDelegate(parent)
{
}

const search_row_layout& SearchRetMsgListItemDelegate::LayoutOf(const SearchRetMsgListItem& item, const QWidget* list,
                                                                const QSize& row) const
{
    search_row_layout& l = item.layout_;
    // Example: a row laid out at 400x97 and then painted at 500x97 misses here, and every field is
    // rebuilt for width 500.
    if (l.width == row.width() && l.height == row.height())
        return l;
    // The reset ensures that no rect or text from the previous size survives into the new layout.
    l = search_row_layout();
    l.width = row.width();
    l.height = row.height();
    const QRect r(QPoint(0, 0), row);
    l.pictureKey = PixPool::GetProfileThumbUrl(item.team, item.user, kProfileThumbSize);
    // The picture's corner is 10 pixels in, not scaled.
    l.picture = QRect(r.left() + kRowIndent, r.top() + kRowIndent, Scale(kMsgPictureSide), Scale(kMsgPictureSide));

    // The name is never elided: the department starts after its whole width.
    const QRect nameArea(QPoint(l.picture.right() + Scale(kRowIndent), r.top() + Scale(kRowIndent)),
                         QPoint(r.right(), l.picture.bottom()));
    l.name = TeamPool::GetUserName(item.team, item.user);
    // The measuring font must match the one PaintParts draws the name with (ListFont 9, bold), or
    // the painted name would not fit nameRect.
    l.nameRect = QFontMetrics(ListFont(list, 9, true)).boundingRect(nameArea, Qt::AlignLeft | Qt::AlignTop, l.name);

    const int textLeft = l.picture.right() + Scale(kRowIndent);
    // The text's top follows the measured name's bottom, so a taller name pushes the text and the
    // time down.
    const int textTop = l.nameRect.bottom() + Scale(5);
    l.textRect = QRect(QPoint(textLeft, textTop),
                       QPoint(r.right() - Scale(kTextRightGap), textTop + Scale(kMsgTextHeight + Scale(2)) - 1));

    l.department = TeamPool::GetUserDepartmentName(item.team, item.user);
    // Unlike the text, the department's top is fixed at Scale(11) from the row's top rather than
    // taken from the name rect.
    l.departmentArea = QRect(QPoint(l.nameRect.right() + Scale(kRowIndent), r.top() + Scale(11)),
                             QPoint(r.right() - Scale(kRowIndent), l.picture.bottom()));

    const int timeTop = l.textRect.bottom() + Scale(5);
    // The time's area starts under the text and reaches a full row height below that; the team,
    // the creation time and the row's right edge go along for the time and badge layout.
    LayOutTimeAndBadge(l, list, QRect(QPoint(textLeft, timeTop), QPoint(r.right(), timeTop + r.height() - 1)), 9, false,
                       item.created, item.team, r.right());
    return l;
}

const search_row_layout* SearchRetMsgListItemDelegate::LayoutAt(QListWidgetItem* item, const QWidget* list,
                                                                 const QSize& row) const
{
    const auto* hit = dynamic_cast<const SearchRetMsgListItem*>(item);
    // A null result makes the base paint skip the row.
    return hit ? &LayoutOf(*hit, list, row) : nullptr;
}

void SearchRetMsgListItemDelegate::PaintParts(QPainter* painter, const QWidget* list, QListWidgetItem* item,
                                              const search_row_layout& l) const
{
    // The static_cast holds because paint calls this only after LayoutAt has accepted the item as
    // a SearchRetMsgListItem.
    const auto* hit = static_cast<const SearchRetMsgListItem*>(item);
    CommonUtil::DrawTextWithFont(painter, l.nameRect, Qt::AlignLeft | Qt::AlignTop, l.name, ListFont(list, 9, true),
                                 TextColor());
    // keyword_ is read at paint time, so a new keyword shows on the next paint without a new
    // layout.
    PaintText(painter, list, l.textRect, hit->content, keyword_);
    CommonUtil::DrawTextWithFont(painter, l.departmentArea, Qt::AlignLeft | Qt::AlignTop, l.department,
                                 ListFont(list, 8, false), GreyTextColor());
    // The relative time is formatted on each paint, so its wording can change while its cached
    // rect stays the same.
    CommonUtil::DrawTextWithFont(painter, l.timeArea, Qt::AlignLeft | Qt::AlignTop,
                                 CommonUtil::FormatRelativeTime(uint(hit->created)), ListFont(list, 9, false),
                                 GreyTextColor(), true);
}
