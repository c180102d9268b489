#include "chat/RoomListDlg.h"

#include "base/Log.h"
#include "chat/ChattingDlg.h"
#include "events/PlaceholderCalls.h"

#include <QtCore/QUrl>

namespace {
void Record(const char* slot, const get_events_Ret::Event_Chat* e)
{
    PlaceholderCalls::Record(QStringLiteral("RoomListDlg::%1:%2:%3").arg(QLatin1String(slot)).arg(e->room).arg(e->msg));
}
}  // namespace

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
    const QString call = QStringLiteral("StartChat:%1,%2,%3,%4")
                             .arg(team)
                             .arg(room)
                             .arg(ids.join(QLatin1Char('|')), files.join(QLatin1Char('|')));
    calls_.append(call);
    WriteLog(1, "RoomListDlg", "%ls", qUtf16Printable(call));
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

void RoomListDlg::OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) { Record("OnEventUpdateRoomMsg", e); }
void RoomListDlg::OnEventUpdateReadCount(const get_events_Ret::Event_Chat* e) { Record("OnEventUpdateReadCount", e); }
void RoomListDlg::OnEventUpdateRoomState(const get_events_Ret::Event_Chat* e) { Record("OnEventUpdateRoomState", e); }
