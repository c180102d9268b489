#pragma once

// The chat window's side menu of room actions and members. This small stand-in records what the
// chat window asks of it until the real menu replaces it.

#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class ChattingDlg;

class RoomMenuWidget : public QWidget
{
    Q_OBJECT

public:
    RoomMenuWidget(QWidget* parent, ChattingDlg* owner);

    void SetMembers(const QVector<quint64>& members);
    void DisableInviteButton();
    void RepaintAlertButton();
    ChattingDlg* Owner() const { return owner_; }

    // E.g. "SetMembers:3", "RepaintAlertButton".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_ShowProfile(qulonglong user);

private:
    ChattingDlg* owner_;
    CallRecorder recorder_{"RoomMenuWidget"};
};
