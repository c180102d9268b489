#pragma once

// The cloud file dialog of one team (storage file lists, attached-files manager and cloud file
// chooser). This small stand-in records what it is asked and offers no file until the real
// dialog replaces it.

#include "api/FileRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class QTreeView;

class MyCloudDlg : public QWidget
{
    Q_OBJECT

public:
    MyCloudDlg(QWidget* owner, quint64 team, QWidget* parent = nullptr);
    ~MyCloudDlg() override;

    // The tree the user drags files from; null in this stand-in.
    QTreeView* GetFileTree() const { return nullptr; }
    // The chosen files; `folder` is set when a folder was among them.
    QVector<file_info> GetSelectedFiles(bool& folder);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    void sig_cloudAttach(QVector<file_info> files);

private:
    CallRecorder recorder_{"MyCloudDlg"};
};
