#include "chat/ChattingDlg.h"

#include "events/PlaceholderCalls.h"

ChattingDlg::ChattingDlg(quint64 room, QWidget* parent)
    : QWidget(parent),
      room_(room)
{
    setObjectName(QStringLiteral("ChattingDlg"));
}

void ChattingDlg::OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user)
{
    PlaceholderCalls::Record(
        QStringLiteral("ChattingDlg::OnEventUpdateRecentMsgs:%1:%2,%3").arg(room_).arg(msgIndex).arg(user));
}

void ChattingDlg::OnEventUpdateReadCount()
{
    PlaceholderCalls::Record(QStringLiteral("ChattingDlg::OnEventUpdateReadCount:%1").arg(room_));
}

void ChattingDlg::OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg)
{
    PlaceholderCalls::Record(
        QStringLiteral("ChattingDlg::OnEventRetrieveMsg:%1:%2,%3,%4").arg(room_).arg(team).arg(room).arg(msg));
}
