#pragma once

// One row of a FeedFileList: the header row ("Select All" and the buttons for the ticked rows) or
// a file row with the file's record, its local path while it waits to be uploaded and the upload
// progress in percent. The row of a deleted file (no owner) can never be ticked.

#include "api/FileRecords.h"

#include <QtWidgets/QListWidgetItem>

class FeedFileListItem : public QListWidgetItem
{
public:
    // `localPath` empty: a file the service holds already (it has an id).
    explicit FeedFileListItem(const file_info& file, const QString& localPath = QString(), bool header = false);

    bool IsHeader() const { return isHeader_; }
    bool IsDeleted() const { return !isHeader_ && file_.owner == kAllOnesId; }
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
    // Changes the tick only of a row that may be ticked.
    virtual void SetCheck(Qt::CheckState state);

private:
    void Repaint();

    file_info file_;
    QString localPath_;
    bool isHeader_ = false;
    int progress_ = 100;
};
