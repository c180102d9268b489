#include "chat/ChattingDlg.h"

#include "api/MessageRecords.h"
#include "chat/MsgListView.h"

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

void ChattingDlg::AttachMsgListView(MsgListView* view)
{
    view->chatWindow_ = this;
    connect(view, &MsgListView::sig_ScrollEnd, this, &ChattingDlg::OnMsgListViewScrollEnd);
    connect(view, &MsgListView::sig_VerticalScrollTop, this, &ChattingDlg::OnMsgListViewScrollTop);
    connect(view, &MsgListView::sig_FileUploadCancel, this, &ChattingDlg::OnFileUploadCancel);
    connect(view, &MsgListView::sig_SendFailMsgClicked, this, &ChattingDlg::OnSendFailMsgClicked);
}

void ChattingDlg::OnMsgListViewScrollEnd()
{
    recorder_.Record(QStringLiteral("OnMsgListViewScrollEnd"));
}

void ChattingDlg::OnMsgListViewScrollTop()
{
    recorder_.Record(QStringLiteral("OnMsgListViewScrollTop"));
}

void ChattingDlg::OnFileUploadCancel(QModelIndex index)
{
    recorder_.Record(QStringLiteral("OnFileUploadCancel:%1").arg(index.row()));
}

void ChattingDlg::OnSendFailMsgClicked(QModelIndex index)
{
    recorder_.Record(QStringLiteral("OnSendFailMsgClicked:%1").arg(index.row()));
}

void ChattingDlg::UpdateInputMode()
{
    recorder_.Record(QStringLiteral("UpdateInputMode"));
}

void ChattingDlg::SendTextWithExtra(const QString& text, const extra_info& extra)
{
    recorder_.Record(QStringLiteral("SendTextWithExtra:%1,%2,%3").arg(text, extra.type, extra.id));
}
