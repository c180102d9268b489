#pragma once

// PLACEHOLDER until the conversations list is built: it records the chats that other windows ask
// it to open and the room events that reach it, and keeps the chat windows it opened.

#include "events/RoomEventReceiver.h"
#include "org/PendingMessage.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class ChattingDlg;

class RoomListDlg : public QWidget, public RoomEventReceiver
{
    Q_OBJECT

public:
    explicit RoomListDlg(QWidget* parent = nullptr);
    ~RoomListDlg() override;

    // Opens a chat with the users of the team (room 0: a listed room with those members, else a
    // new one); the pending message goes to its chat window.
    void StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message);

    // Opens (or finds) the chat window of a room; it is deleted on close.
    ChattingDlg* OpenChatRoom(quint64 room);
    ChattingDlg* FindChattingDlg(quint64 room) const;
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) override;

    // "StartChat:<team>,<room>,<user>|<user>,<file>|<file>" per call.
    QStringList RecordedCalls() const { return calls_; }

public slots:
    void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) override;

private:
    QStringList calls_;
    QMap<quint64, QPointer<ChattingDlg>> chatWindows_;
};
