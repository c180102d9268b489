#pragma once

#include "app/CallRecorder.h"

#include <QtWidgets/QDialog>

// The dialog that creates a feed group. This recording placeholder is an empty dialog that keeps
// the preselected team; a test makes it report a created group (sig_ReloadFeedGroupList) as the
// real dialog does after the service made the group.
class FeedGroupNameDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FeedGroupNameDlg(QWidget* parent = nullptr);

    // E.g. "SetDefaultTeam:2".
    void SetDefaultTeam(quint64 team);
    quint64 DefaultTeam() const { return team_; }
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_ReloadFeedGroupList(qulonglong team, qulonglong feedgroup);

private:
    quint64 team_ = 0;
    CallRecorder recorder_{"FeedGroupNameDlg"};
};
