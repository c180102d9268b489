#pragma once

#include "app/CallRecorder.h"
#include "feed/FeedListModel.h"

#include <QtWidgets/QDialog>

// The settings dialog of a feed group. This recording placeholder is an empty dialog that keeps
// the group record it was opened with until the real settings pages replace it.
class FGConfigDlg : public QDialog
{
    Q_OBJECT

public:
    FGConfigDlg(const FeedGroupHeader& group, QWidget* parent = nullptr);

    const FeedGroupHeader& Group() const { return group_; }
    // E.g. "FGConfigDlg:701".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    FeedGroupHeader group_;
    CallRecorder recorder_{"FGConfigDlg"};
};
