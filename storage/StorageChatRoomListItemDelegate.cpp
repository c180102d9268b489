/*
 * Paints one chat room per row of the storage source list. RoomPicture picks the row's picture.
 * StorageSourceRowPainter lays out the row and returns the area for the text. The name is written
 * there in a colour chosen by the room's state.
 */
#include "storage/StorageChatRoomListItemDelegate.h"

#include "app/CommonUtilPixmap.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "storage/StorageChatRoomListWidget.h"
#include "storage/StorageChatRoomListWidgetItem.h"
#include "storage/StorageSourceRowPainter.h"
#include "storage/StorageStyle.h"

#include <QtGui/QPainter>

StorageChatRoomListItemDelegate::StorageChatRoomListItemDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , personPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::PersonPicture())))
    , groupPixmap_(CommonUtil::LoadScaledPixmap(QLatin1String(StorageStyle::GroupPicture())))
{
}

QSize StorageChatRoomListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!option.widget || !index.isValid())
        return QSize(-1, -1);
    return StorageSourceRowPainter::RowSize(option);
}

QPixmap StorageChatRoomListItemDelegate::RoomPicture(const room_info& room) const
{
    QPixmap picture;
    // Only a room of type 1 with exactly one listed user asks the pool for a profile thumbnail; a
    // null result falls back below.
    if (room.roomtype == 1 && room.users.size() == 1)
        picture = PixPool::GetThumbPixmap(
            PixPool::GetProfileThumbUrl(room.team, room.users.first(), StorageStyle::kRoomPictureSize), true);
    if (picture.isNull())
        picture = room.roomtype == 2 ? groupPixmap_ : personPixmap_;
    return picture;
}

void StorageChatRoomListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const
{
    const auto* list = qobject_cast<const StorageChatRoomListWidget*>(option.widget);
    const auto* item = list ? static_cast<const StorageChatRoomListWidgetItem*>(list->item(index.row())) : nullptr;
    if (!item || !index.isValid())
        return;
    const room_info room = item->GetRoomKey();
    const QPixmap picture = RoomPicture(room);
    painter->save();
    // PaintRow draws the background and picture and returns the rectangle left for the name.
    const QRect text = StorageSourceRowPainter::PaintRow(painter, option, picture, 0);
    const OrgSessionProvider* provider = OrgSession::GetInstance()->GetProvider();
    // A room whose state is 0 is written in the left-room colour; without a session provider the
    // stored room name is used.
    StorageSourceRowPainter::PaintName(painter, option, text, provider ? provider->GetRoomDisplayName(room) : room.name,
                                       room.state != 0 ? StorageStyle::SourceText() : StorageStyle::SourceLeftText());
    painter->restore();
}
