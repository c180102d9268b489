#pragma once

// Paints the rows of the conversations list and gives their height: the room's picture with the
// colleague's presence, the room name with the member count of a group and the alerts-off mark,
// the time of the last message, the unread badge, the last message and the team's label. A row of
// a room the user has left takes no height unless the user shows left rooms. PaintRoom is the one
// painter of a room row; the quick-chat rows call it too. Names and messages are plain text.

#include <QtCore/QRect>
#include <QtWidgets/QStyledItemDelegate>

struct room_info;

class RoomListItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The parent is the list view whose rows it paints (UserIconRect asks it).
    explicit RoomListItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The picture of a row in the view's coordinates: a Scale(40) square 10 pixels in from the
    // row's top-left corner; (0, 0, -1, -1) for an invalid index.
    QRect UserIconRect(const QModelIndex& index) const;

    static void PaintRoom(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect,
                          const QRect& iconRect, const room_info* room);
};
