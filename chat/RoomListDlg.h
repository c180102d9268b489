#pragma once

// PLACEHOLDER until the conversations list is built: it records the chats that other windows ask
// it to open.

#include "org/PendingMessage.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class RoomListDlg : public QWidget
{
    Q_OBJECT

public:
    explicit RoomListDlg(QWidget* parent = nullptr);

    // Opens a chat with the users of the team (room 0: a listed room with those members, else a
    // new one); the pending message goes to its chat window.
    void StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message);

    // "StartChat:<team>,<room>,<user>|<user>,<file>|<file>" per call.
    QStringList RecordedCalls() const { return calls_; }

private:
    QStringList calls_;
};
