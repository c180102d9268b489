#pragma once

#include "app/CallRecorder.h"
#include "events/ChatWindowEventReceiver.h"

#include <QtWidgets/QWidget>

// The chat window of one room. This recording placeholder takes the room's events until the real
// chat window replaces it.
class ChattingDlg : public QWidget, public ChatWindowEventReceiver
{
    Q_OBJECT

public:
    explicit ChattingDlg(quint64 room, QWidget* parent = nullptr);

    quint64 GetRoom() const { return room_; }
    // E.g. "OnEventUpdateRecentMsgs:9,102".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

public slots:
    void OnEventUpdateRecentMsgs(qulonglong msgIndex, qulonglong user) override;
    void OnEventUpdateReadCount() override;
    void OnEventRetrieveMsg(qulonglong team, qulonglong room, qulonglong msg) override;

private:
    quint64 room_;
    CallRecorder recorder_{"ChattingDlg"};
};
