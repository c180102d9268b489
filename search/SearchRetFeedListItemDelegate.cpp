/*
 * Lays out and paints one post hit row. LayoutAt, the override the base delegate uses, accepts
 * only post hits and passes them to LayoutOf. LayoutOf computes every rectangle and elided string
 * for a row size and caches them in the item's mutable layout. PaintParts then draws from that
 * layout, reading only the post text and the time from the hit itself. The search word is picked
 * out with the base delegate's keyword_.
 */
#include "search/SearchRetFeedListItemDelegate.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"
#include "search/SearchRetFeedListItem.h"
#include "search/SearchRowPaint.h"
#include "search/SearchStyle.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyleOptionViewItem>

using DpiUtil::Scale;
using namespace SearchStyle;
using namespace SearchRowPaint;

SearchRetFeedListItemDelegate::SearchRetFeedListItemDelegate(QObject* parent)
    : SearchRetItemDelegate(parent)
    , arrowPixmap_(CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/img_arrow.png")))
{
    // whiteBackground_ is a flag of the base delegate; setting it gives feed rows the white
    // background.
    whiteBackground_ = true;
}

const search_row_layout& SearchRetFeedListItemDelegate::LayoutOf(const SearchRetFeedListItem& item, const QWidget* list,
                                                                 const QSize& row) const
{
    search_row_layout& l = item.layout_;
    // A layout made for the same width and height is reused as it is, and any other size rebuilds
    // everything. A changed user name, department or group name therefore appears only after the
    // row size changes.
    if (l.width == row.width() && l.height == row.height())
        return l;
    // Resetting first stops fields that only some paths set, such as the department, from carrying
    // over from the previous size.
    l = search_row_layout();
    l.width = row.width();
    l.height = row.height();
    const QRect r(QPoint(0, 0), row);
    l.pictureKey = PixPool::GetProfileThumbUrl(item.team, item.user, kProfileThumbSize);
    l.picture = QRect(r.left() + Scale(kRowIndent), r.top() + Scale(kRowIndent), Scale(kFeedPictureSide),
                      Scale(kFeedPictureSide));

    const QFont nameFont = ListFont(list, 9, true);
    const QRect nameArea(QPoint(l.picture.right() + Scale(kRowIndent), r.top() + Scale(kRowIndent)),
                         QPoint(r.right(), l.picture.bottom()));
    // The name is elided to the space right of the picture and then measured, so the parts after
    // it start where the drawn name ends.
    l.name = CommonUtil::ElideTextWithFont(nameFont, TeamPool::GetUserName(item.team, item.user), Qt::ElideRight,
                                           nameArea.width());
    l.nameRect = QFontMetrics(nameFont).boundingRect(nameArea, Qt::AlignLeft | Qt::AlignTop, l.name);

    // The arrow follows the department when the user has one, and the name otherwise.
    QRect anchor = l.nameRect;
    const QString department = TeamPool::GetUserDepartmentName(item.team, item.user);
    if (!department.isEmpty()) {
        const QFont font = ListFont(list, 8, false);
        // The department starts 5 scaled pixels after the name and may run up to the row's right
        // indent.
        l.departmentArea = QRect(QPoint(l.nameRect.right() + Scale(5), l.nameRect.top()),
                                 QPoint(r.right() - Scale(kRowIndent), l.nameRect.bottom()));
        l.department = CommonUtil::ElideTextWithFont(font, department, Qt::ElideRight, l.departmentArea.width());
        l.departmentRect = QFontMetrics(font).boundingRect(l.departmentArea, Qt::AlignLeft | Qt::AlignTop, l.department);
        anchor = l.departmentRect;
    }
    // The arrow is centred vertically on its anchor and uses the pixmap's own size.
    l.arrowRect = QRect(anchor.right() + Scale(5), anchor.center().y() - arrowPixmap_.height() / 2, arrowPixmap_.width(),
                        arrowPixmap_.height());
    // The group name ends 10 pixels (unscaled) before the right edge.
    l.groupRect = QRect(QPoint(l.arrowRect.left() + arrowPixmap_.width() + Scale(5), l.nameRect.top()),
                        QPoint(r.right() - 10, l.nameRect.bottom()));
    l.groupName = CommonUtil::ElideTextWithFont(nameFont, item.groupname, Qt::ElideRight, l.groupRect.width());

    const int textLeft = l.picture.right() + Scale(kRowIndent);
    // The text box starts 5 below the name and is kFeedTextHeight high. For example, with the
    // name's bottom at 40 and a height of 36 at scale 1, it spans rows 45 to 80.
    l.textRect = QRect(QPoint(textLeft, l.nameRect.bottom() + Scale(5)),
                       QPoint(r.right() - Scale(kTextRightGap), l.nameRect.bottom() + Scale(5) + Scale(kFeedTextHeight) - 1));
    // The time and the team badge share the remaining space, from 6 below the text down to the
    // bottom indent; the helper fills timeArea and the badge fields.
    LayOutTimeAndBadge(l, list,
                       QRect(QPoint(textLeft, l.textRect.bottom() + Scale(6)),
                             QPoint(r.right() - Scale(kRowIndent), r.bottom() - Scale(kRowIndent))),
                       8, true, item.created, item.team, r.right());
    return l;
}

const search_row_layout* SearchRetFeedListItemDelegate::LayoutAt(QListWidgetItem* item, const QWidget* list,
                                                                  const QSize& row) const
{
    // Returns null for any row that is not a post hit.
    const auto* hit = dynamic_cast<const SearchRetFeedListItem*>(item);
    return hit ? &LayoutOf(*hit, list, row) : nullptr;
}

void SearchRetFeedListItemDelegate::PaintParts(QPainter* painter, const QWidget* list, QListWidgetItem* item,
                                               const search_row_layout& l) const
{
    // Assumes a post hit, the only kind of row LayoutAt lays out.
    const auto* hit = static_cast<const SearchRetFeedListItem*>(item);
    const QFont nameFont = ListFont(list, 9, true);
    CommonUtil::DrawTextWithFont(painter, l.nameRect, Qt::AlignLeft | Qt::AlignTop, l.name, nameFont, TextColor());
    if (!l.department.isEmpty())
        CommonUtil::DrawTextWithFont(painter, l.departmentRect, Qt::AlignLeft | Qt::AlignTop, l.department,
                                     ListFont(list, 8, false), GreyTextColor());
    if (!arrowPixmap_.isNull())
        painter->drawPixmap(l.arrowRect.topLeft(), arrowPixmap_);
    CommonUtil::DrawTextWithFont(painter, l.groupRect, Qt::AlignLeft | Qt::AlignTop, l.groupName, nameFont, TextColor());
    // The post's full content is drawn, not an elided copy, with the keyword picked out by
    // PaintText.
    PaintText(painter, list, l.textRect, hit->content, keyword_);
    // The relative time is formatted at paint time, so it is current on each repaint; only its
    // area is cached.
    CommonUtil::DrawTextWithFont(painter, l.timeArea, Qt::AlignLeft | Qt::AlignTop,
                                 CommonUtil::FormatRelativeTime(uint(hit->created)), ListFont(list, 8, true),
                                 GreyTextColor(), true);
}
