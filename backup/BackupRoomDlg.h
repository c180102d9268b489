#pragma once

#include "api/MessageRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

// The dialog that exports chat rooms to local files, made with the rooms and the destination
// folder. This recording placeholder keeps what it was opened with until the real dialog
// replaces it.
class BackupRoomDlg : public QDialog
{
    Q_OBJECT

public:
    BackupRoomDlg(const QVector<room_info>& rooms, const QString& folder, QWidget* parent = nullptr);

    // E.g. "BackupRoomDlg:501|502,/home/me/Downloads".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"BackupRoomDlg"};
};
