#pragma once

#include "events/RoomEventReceiver.h"

#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ChattingDlg;

// The conversations list, owner of the chat windows. This recording placeholder takes the room
// events and keeps the chat windows it opened until the real list replaces it.
class RoomListDlg : public QWidget, public RoomEventReceiver
{
    Q_OBJECT

public:
    explicit RoomListDlg(QWidget* parent = nullptr);
    ~RoomListDlg() override;

    // Opens (or finds) the chat window of a room; it is deleted on close.
    ChattingDlg* OpenChatRoom(quint64 room);
    ChattingDlg* FindChattingDlg(quint64 room) const;
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) override;

public slots:
    void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) override;

private:
    QMap<quint64, QPointer<ChattingDlg>> chatWindows_;
};
