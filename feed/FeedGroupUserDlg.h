#pragma once

#include "app/CallRecorder.h"
#include "feed/FeedListModel.h"

#include <QtWidgets/QDialog>

// The member dialog of a feed group. This recording placeholder is an empty dialog that keeps the
// group record it was handed until the real member list replaces it.
class FeedGroupUserDlg : public QDialog
{
    Q_OBJECT

public:
    explicit FeedGroupUserDlg(QWidget* parent = nullptr);

    // E.g. "SetFeedGroup:701".
    void SetFeedGroup(const FeedGroupHeader& group);
    const FeedGroupHeader& Group() const { return group_; }
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    FeedGroupHeader group_;
    CallRecorder recorder_{"FeedGroupUserDlg"};
};
