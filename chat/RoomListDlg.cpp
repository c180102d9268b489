#include "chat/RoomListDlg.h"

RoomListDlg::RoomListDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomListDlg"));
}

void RoomListDlg::StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage& message)
{
    QStringList ids;
    for (const quint64 user : users)
        ids.append(QString::number(user));
    QStringList files;
    for (const QUrl& file : message.files)
        files.append(file.fileName());
    recorder_.Record(QStringLiteral("StartChat:%1,%2,%3,%4")
                         .arg(team)
                         .arg(room)
                         .arg(ids.join(QLatin1Char('|')), files.join(QLatin1Char('|'))));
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
