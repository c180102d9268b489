#pragma once

// The attachment list of a post or a note. This recording placeholder lists the files' names, one
// row each, and keeps what it was given until the post detail page's file list replaces it.

#include "api/FileRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QListWidget>

class FeedFileList : public QListWidget
{
    Q_OBJECT

public:
    explicit FeedFileList(QWidget* parent = nullptr);

    void SetTeamIndex(quint64 team);
    void SetKeyword(const QString& keyword);
    void AddFile(const file_info& file);
    void Clear();
    const QVector<file_info>& Files() const { return files_; }
    int GetListHeight() const;
    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    // The files the user chose to keep in the cloud; the vector lives only during the emission.
    void sig_saveCloudFils(QVector<file_info>& files);

private:
    QVector<file_info> files_;
    CallRecorder recorder_{"FeedFileList"};
};
