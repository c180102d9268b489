#pragma once

// One attachment row of a FeedFileList: the file's record, its local path while it waits to be
// uploaded, and the upload progress in percent. This recording placeholder shows the file's name
// with the progress until the post detail page's attachment rows replace it.

#include "api/FileRecords.h"

#include <QtWidgets/QListWidgetItem>

class FeedFileListItem : public QListWidgetItem
{
public:
    // `localPath` empty: a file the service holds already (it has an id).
    explicit FeedFileListItem(const file_info& file, const QString& localPath = QString());

    const file_info& GetFile() const { return file_; }
    // Takes the service's record of an uploaded file (it now has an id).
    void SetFile(const file_info& file);
    QString GetLocalPath() const { return localPath_; }
    int GetProgress() const { return progress_; }
    // Stores the upload progress and repaints the row; 100 ends the upload and forgets the local
    // path.
    void SetProgress(int percent);
    // No server id yet, and the local path names an existing regular file (no link, no folder).
    bool IsPendingUpload() const;

private:
    void UpdateText();

    file_info file_;
    QString localPath_;
    int progress_ = 0;
};
