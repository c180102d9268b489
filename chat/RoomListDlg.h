#pragma once

// The conversation list page of the colleagues and conversations window. This small stand-in is an
// empty page that records the calls it gets until the real room list replaces it.

#include "app/CallRecorder.h"

#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class RoomListDlg : public QWidget
{
    Q_OBJECT

public:
    explicit RoomListDlg(QWidget* parent = nullptr);

    void ReloadRooms();
    void RefreshOpenRooms();
    // Closes the team's chat windows and drops its rooms.
    void RemoveRoom(quint64 team);
    bool HasRoomWithUsers(const QVector<quint64>& users);
    void CollectVisibleUsers(QMap<quint64, QSet<quint64>>& users);
    void CollectOpenChatUsers(QMap<quint64, QSet<quint64>>& users);
    void SetNotifyBadge(int count);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"RoomListDlg"};
};
