#pragma once

#include "api/MessageRecords.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QStyledItemDelegate>

// Paints a room of the storage chat-room list: the other member's picture for a one-to-one
// room, else the person or group picture, and the room's name (grey for a room left).
class StorageChatRoomListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit StorageChatRoomListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The room's picture: the other member's for a one-to-one room once the pool holds it, else
    // the person or group picture.
    QPixmap RoomPicture(const room_info& room) const;

private:
    QPixmap personPixmap_;
    QPixmap groupPixmap_;
};
