#include "chat/ChattingDlg.h"

ChattingDlg::ChattingDlg(quint64 room, QWidget* parent)
    : QWidget(parent),
      room_(room)
{
    setObjectName(QStringLiteral("ChattingDlg"));
}

void ChattingDlg::OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user)
{
    recorder_.Record(QStringLiteral("OnEventUpdateRecentMsgs:%1,%2").arg(msgIndex).arg(user));
}

void ChattingDlg::OnEventUpdateReadCount()
{
    recorder_.Record(QStringLiteral("OnEventUpdateReadCount"));
}

void ChattingDlg::OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg)
{
    recorder_.Record(QStringLiteral("OnEventRetrieveMsg:%1,%2,%3").arg(team).arg(room).arg(msg));
}
