#pragma once

// The conversation list page of the colleagues and conversations window. This small stand-in is an
// empty page that records the calls it gets, among them the chats that other windows ask it to
// open and the room events of the event channel, and keeps the chat windows it opened, until the
// real room list replaces it.

#include "app/CallRecorder.h"
#include "events/RoomEventReceiver.h"
#include "org/PendingMessage.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QVector>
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
    void ReloadRooms();
    void RefreshOpenRooms();
    // Closes the team's chat windows and drops its rooms.
    void RemoveRoom(quint64 team);
    bool HasRoomWithUsers(const QVector<quint64>& users);
    void CollectVisibleUsers(QMap<quint64, QSet<quint64>>& users);
    void CollectOpenChatUsers(QMap<quint64, QSet<quint64>>& users);
    void SetNotifyBadge(int count);
    // What the real list knows from its rooms, given by tests here: the members of the listed
    // (and visible) rooms per team, and the peers of the open one-to-one chats per team.
    void SetListedRoomUsers(const QMap<quint64, QSet<quint64>>& users) { listedRoomUsers_ = users; }
    void SetOpenChatUsers(const QMap<quint64, QSet<quint64>>& users) { openChatUsers_ = users; }

    // Opens (or finds) the chat window of a room; it is deleted on close.
    ChattingDlg* OpenChatRoom(quint64 room);
    ChattingDlg* FindChattingDlg(quint64 room) const;
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64 room) override;

    // E.g. "StartChat:<team>,<room>,<user>|<user>,<file>|<file>", "RemoveRoom:2",
    // "OnEventUpdateRoomMsg:501,9".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

public slots:
    void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) override;
    void OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) override;

private:
    void RecordEvent(const char* slot, const get_events_Ret::Event_Chat* e);

    CallRecorder recorder_{"RoomListDlg"};
    QMap<quint64, QPointer<ChattingDlg>> chatWindows_;
    QMap<quint64, QSet<quint64>> listedRoomUsers_;
    QMap<quint64, QSet<quint64>> openChatUsers_;
};
