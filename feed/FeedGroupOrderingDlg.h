#pragma once

#include "api/FeedGroupRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QDialog>

// The ordering dialog of the favourite feed groups. This recording placeholder keeps the groups
// it is given until the real dialog replaces it.
class FeedGroupOrderingDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FeedGroupOrderingDlg(QWidget* parent = nullptr);

    void SetFeedGroups(const QVector<feedgroups_info>& groups);
    // E.g. "SetFeedGroups:3".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"FeedGroupOrderingDlg"};
};
