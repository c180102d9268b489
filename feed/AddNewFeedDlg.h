#pragma once

#include "api/FeedGroupRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

// The post composer. This recording placeholder is an empty window that records how it was set up
// until the real composer replaces it.
class AddNewFeedDlg : public QWidget
{
    Q_OBJECT

public:
    explicit AddNewFeedDlg(QWidget* parent = nullptr);

    void SetModifyMode(bool modify);
    void SetFeedGroups(const QVector<feedgroups_info>& groups, quint64 selected);

    // E.g. "SetModifyMode:0", "SetFeedGroups:2,7".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    // A new post was sent to the feed group; a post was edited.
    void sig_PostFeed(qlonglong feedgroup);
    void sig_PutFeed(qulonglong feed);

public slots:
    // Closes the composer without asking (the feed tab is going).
    void forceClose();

private:
    CallRecorder recorder_{"AddNewFeedDlg"};
};
