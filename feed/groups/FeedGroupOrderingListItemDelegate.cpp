/*
 * Paints the rows of the favourite ordering list from each row's own record, fetched through list_
 * rather than from the model's display data. The constructor loads every picture once. DragFrame
 * cuts the three handle states out of one sprite. sizeHint gives every valid row the viewport's
 * width and the scaled row height. paint draws the background, the round cover, the name on the
 * left, the team badge on the right, then the handle and the frame lines.
 */
#include "feed/groups/FeedGroupOrderingListItemDelegate.h"

#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "feed/groups/FeedGroupOrderingListItem.h"
#include "feed/groups/FeedGroupStyle.h"
#include "image/PixPool.h"
#include "org/TeamPool.h"

#include <QtGui/QPainter>
#include <QtWidgets/QListWidget>

using namespace FeedGroupStyle;

namespace {

// States 0, 1 and 2 take the 20×20 parts at x 0, 21 and 42 of the sprite.
QPixmap DragFrame(int state)
{
    const QRect part = FeedGroupStyle::DragPart(state);
    return CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/btn_fav_drag.png"), part.x(), part.y(),
                                        part.width(), part.height());
}

}  // namespace

FeedGroupOrderingListItemDelegate::FeedGroupOrderingListItemDelegate(QListWidget* list)
    : QStyledItemDelegate(list), list_(list)
{
    defaultCoverPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/cover_01.png"));
    teamLabelPixmap_ = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/team_label_gray.png"));
    dragPixmap_ = DragFrame(0);
    dragHoverPixmap_ = DragFrame(1);
    dragSelectedPixmap_ = DragFrame(2);
}

QRect FeedGroupOrderingListItemDelegate::GetCoverRect(const QRect& row) const
{
    const int size = DpiUtil::Scale(kCoverSize);
    // The cover is centred vertically, and its left offset kEdge is not scaled. Example: a row
    // spanning y 0–39 with a scaled size of 20 gives top y 19 − 10 = 9.
    return QRect(row.left() + kEdge, (row.top() + row.bottom()) / 2 - size / 2, size, size);
}

QSize FeedGroupOrderingListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Returns an invalid size when there is no list or no valid index; an option with an invalid
    // rect gets 20×20.
    if (!list_ || !index.isValid())
        return QSize(-1, -1);
    if (!option.rect.isValid())
        return QSize(20, 20);
    if (!list_->item(index.row()))
        return QSize(-1, -1);
    // The width follows the viewport, so each row spans the visible width.
    return QSize(list_->viewport()->width(), DpiUtil::Scale(kOrderingRowHeight));
}

void FeedGroupOrderingListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const
{
    if (!list_ || !option.rect.isValid() || !index.isValid())
        return;
    // A row not of the ordering item class is left unpainted, background included.
    const auto* item = dynamic_cast<const FeedGroupOrderingListItem*>(list_->item(index.row()));
    if (!item)
        return;
    const feedgroups_info& info = item->Info();
    const QRect row = option.rect;
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->save();
    painter->fillRect(row, hovered ? RowHover() : RowBackground());

    const QRect cover = GetCoverRect(row);
    const QString key = PixPool::GetThumbUrl(info.thumbnail.host, info.thumbnail.path, 0, kCoverThumbSize);
    // An empty key skips the lookup; a missing thumbnail falls back to the default cover.
    const QPixmap thumb = key.isEmpty() ? QPixmap() : PixPool::GetThumbPixmap(key, true);
    CommonUtil::DrawCircularPixmap(painter, cover, thumb.isNull() ? defaultCoverPixmap_ : thumb);

    const int x1 = cover.right() + kEdge;
    // The span between the cover and the handle's reserve is split: the name gets the left
    // two-thirds less kEdge, and the team label the right third. Example: x1 40 and x2 259 give
    // width 220, a name up to 176 and a label from 186.
    const int x2 = row.right() - kDragReserve - dragPixmap_.width();
    const int width = x2 - x1 + 1;
    const QRect name(QPoint(x1, row.top()), QPoint(x1 + (2 * width) / 3 - kEdge, row.bottom()));
    CommonUtil::DrawText(painter, name, Qt::AlignLeft | Qt::AlignVCenter, info.groupname, kNamePointSize, false,
                         NameText(), true);

    const QRect labelArea(QPoint(x2 - width / 3, row.top()), QPoint(x2, row.bottom()));
    const QString teamName = CommonUtil::ElideText(kTeamLabelPointSize, false, TeamPool::GetTeamName(info.team),
                                                   Qt::ElideRight, labelArea.width());
    // The badge and its text are drawn only when the elided team name has text.
    if (!teamName.isEmpty()) {
        const int flags = Qt::AlignRight | Qt::AlignVCenter;
        const QRect bounding = CommonUtil::TextBoundingRect(kTeamLabelPointSize, false, labelArea, flags, teamName);
        CommonUtil::DrawStretchedPixmap(painter, CommonUtil::TextBadgeRect(bounding), teamLabelPixmap_, kTeamLabelCap, 1,
                                        kTeamLabelCap);
        CommonUtil::DrawText(painter, labelArea, flags, teamName, kTeamLabelPointSize, false, TeamLabelText());
    }

    // Selected wins over hovered, and hovered over normal.
    const QPixmap& handle = (option.state & QStyle::State_Selected) ? dragSelectedPixmap_
                            : hovered                               ? dragHoverPixmap_
                                                                    : dragPixmap_;
    painter->drawPixmap(row.right() - handle.width() - kDragRight, (row.top() + row.bottom()) / 2 - handle.width() / 2,
                        handle);

    painter->setPen(Line());
    // Only the first row draws its top line; each later row relies on the bottom line above it, so
    // no line is doubled.
    if (index.row() == 0)
        painter->drawLine(row.topLeft(), row.topRight());
    painter->drawLine(row.bottomLeft(), row.bottomRight());
    painter->drawLine(row.topLeft(), row.bottomLeft());
    painter->drawLine(row.topRight(), row.bottomRight());
    painter->restore();
}
