#pragma once

// The conversation list page of the colleagues and conversations window. This small stand-in is an
// empty page that records the calls it gets, among them the chats that other windows ask it to
// open, until the real room list replaces it.

#include "app/CallRecorder.h"
#include "org/PendingMessage.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class RoomListDlg : public QWidget
{
    Q_OBJECT

public:
    explicit RoomListDlg(QWidget* parent = nullptr);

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

    // E.g. "StartChat:<team>,<room>,<user>|<user>,<file>|<file>", "RemoveRoom:2".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"RoomListDlg"};
};
