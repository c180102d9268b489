#include "chat/ChattingDlg.h"

#include "chat/MsgListView.h"

#include <QtCore/QStringList>

namespace {

QString FileNames(const QList<QUrl>& urls)
{
    QStringList names;
    for (const QUrl& url : urls)
        names.append(url.fileName());
    return names.join(QLatin1Char('|'));
}

}  // namespace

ChattingDlg::ChattingDlg(quint64 team, QWidget* parent)
    : QWidget(parent),
      team_(team)
{
    setObjectName(QStringLiteral("ChattingDlg"));
    resize(400, 440);
}

void ChattingDlg::UpdateRoomInfo(RoomListEntry& entry)
{
    recorder_.Record(QStringLiteral("UpdateRoomInfo:%1,%2").arg(entry.room).arg(entry.mask, 0, 16));
    CopyMaskedRoomFields(entry, room_);
    entry.mask = 0;
}

void ChattingDlg::RepaintAll()
{
    recorder_.Record(QStringLiteral("RepaintAll"));
    update();
}

void ChattingDlg::SetPendingMessage(const ChatOpenInfo& info)
{
    recorder_.Record(
        QStringLiteral("SetPendingMessage:%1,%2,%3").arg(info.text, FileNames(info.files)).arg(info.messageIndex));
}

void ChattingDlg::OnDropFile(const QList<QUrl>& urls)
{
    recorder_.Record(QStringLiteral("OnDropFile:%1").arg(FileNames(urls)));
}

void ChattingDlg::SendTextWithExtra(const QString& text, const extra_info&)
{
    recorder_.Record(QStringLiteral("SendTextWithExtra:%1").arg(text));
}

void ChattingDlg::ShowMessage(quint64 msgIndex, bool load)
{
    recorder_.Record(QStringLiteral("ShowMessage:%1,%2").arg(msgIndex).arg(int(load)));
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

void ChattingDlg::UpdateInputMode()
{
    recorder_.Record(QStringLiteral("UpdateInputMode"));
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
