#include "chat/RoomListDlg.h"

#include "chat/ChattingDlg.h"

#include <QtCore/QUrl>

RoomListDlg::RoomListDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RoomListDlg"));
}

RoomListDlg::~RoomListDlg()
{
    for (const QPointer<ChattingDlg>& window : qAsConst(chatWindows_))
        delete window.data();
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
    for (const QSet<quint64>& members : qAsConst(listedRoomUsers_)) {
        for (const quint64 user : users) {
            if (members.contains(user))
                return true;
        }
    }
    return false;
}

namespace {

void AddUsers(const QMap<quint64, QSet<quint64>>& from, QMap<quint64, QSet<quint64>>& to)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        to[it.key()].unite(it.value());
}

}  // namespace

void RoomListDlg::CollectVisibleUsers(QMap<quint64, QSet<quint64>>& users)
{
    recorder_.Record(QStringLiteral("CollectVisibleUsers"));
    AddUsers(listedRoomUsers_, users);
}

void RoomListDlg::CollectOpenChatUsers(QMap<quint64, QSet<quint64>>& users)
{
    recorder_.Record(QStringLiteral("CollectOpenChatUsers"));
    AddUsers(openChatUsers_, users);
}

void RoomListDlg::SetNotifyBadge(int count)
{
    recorder_.Record(QStringLiteral("SetNotifyBadge:%1").arg(count));
}

ChattingDlg* RoomListDlg::OpenChatRoom(quint64 room)
{
    if (ChattingDlg* open = FindChattingDlg(room))
        return open;
    auto* window = new ChattingDlg(room);
    window->setAttribute(Qt::WA_DeleteOnClose);
    chatWindows_.insert(room, window);
    return window;
}

ChattingDlg* RoomListDlg::FindChattingDlg(quint64 room) const
{
    return chatWindows_.value(room).data();
}

ChatWindowEventReceiver* RoomListDlg::FindChatWindowReceiver(quint64 room)
{
    return FindChattingDlg(room);
}

void RoomListDlg::RecordEvent(const char* slot, const get_events_Ret::Event_Chat* e)
{
    recorder_.Record(QStringLiteral("%1:%2,%3").arg(QLatin1String(slot)).arg(e->room).arg(e->msg));
}

void RoomListDlg::OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) { RecordEvent("OnEventUpdateRoomMsg", e); }
void RoomListDlg::OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) { RecordEvent("OnEventUpdateReadCount", e); }
void RoomListDlg::OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) { RecordEvent("OnEventUpdateRoomState", e); }
