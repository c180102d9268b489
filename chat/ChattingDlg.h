#pragma once

#include "app/CallRecorder.h"
#include "events/ChatWindowEventReceiver.h"

#include <QtCore/QModelIndex>
#include <QtWidgets/QWidget>

class MsgListView;
struct extra_info;

// The chat window of one room. This recording placeholder takes the room's events until the real
// chat window replaces it.
class ChattingDlg : public QWidget, public ChatWindowEventReceiver
{
    Q_OBJECT

public:
    explicit ChattingDlg(quint64 room, QWidget* parent = nullptr);

    quint64 GetRoom() const { return room_; }
    // E.g. "OnEventUpdateRecentMsgs:9,102", "OnSendFailMsgClicked:3".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

    // Makes this the list's chat window and takes its signals, as the window's form will.
    void AttachMsgListView(MsgListView* view);
    // What the message list asks of its chat window.
    void UpdateInputMode();
    void SendTextWithExtra(const QString& text, const extra_info& extra);

public slots:
    void OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user) override;
    void OnEventUpdateReadCount() override;
    void OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg) override;
    // The message list's signals.
    void OnMsgListViewScrollEnd();
    void OnMsgListViewScrollTop();
    void OnFileUploadCancel(QModelIndex index);
    void OnSendFailMsgClicked(QModelIndex index);

private:
    quint64 room_;
    CallRecorder recorder_{"ChattingDlg"};
};
