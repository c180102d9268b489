#include "chat/RoomListDlg.h"

RoomListDlg::RoomListDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomListDlg"));
}

void RoomListDlg::ReloadRooms()
{
    recorder_.Record(QStringLiteral("ReloadRooms"));
}

void RoomListDlg::RefreshOpenRooms()
{
    recorder_.Record(QStringLiteral("RefreshOpenRooms"));
}

void RoomListDlg::RemoveRoom(quint64 team)
{
    recorder_.Record(QStringLiteral("RemoveRoom:%1").arg(team));
}

bool RoomListDlg::HasRoomWithUsers(const QVector<quint64>& users)
{
    recorder_.Record(QStringLiteral("HasRoomWithUsers:%1").arg(users.size()));
    return false;
}

void RoomListDlg::CollectVisibleUsers(QMap<quint64, QSet<quint64>>&)
{
    recorder_.Record(QStringLiteral("CollectVisibleUsers"));
}

void RoomListDlg::CollectOpenChatUsers(QMap<quint64, QSet<quint64>>&)
{
    recorder_.Record(QStringLiteral("CollectOpenChatUsers"));
}

void RoomListDlg::SetNotifyBadge(int count)
{
    recorder_.Record(QStringLiteral("SetNotifyBadge:%1").arg(count));
}
