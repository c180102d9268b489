#pragma once

// The attachment list of a post, a reply or a note. This recording placeholder lists the files'
// names, one FeedFileListItem each, keeps what it was given, and offers the operations the reply
// input and the reply rows use (display options, pending uploads, the row's remove button as
// RemoveRow) until the post detail page's file list replaces it.

#include "api/FileRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QModelIndex>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QListWidget>

class FeedFileListItem;

class FeedFileList : public QListWidget
{
    Q_OBJECT

public:
    explicit FeedFileList(QWidget* parent = nullptr);

    // Display options, set before use.
    void SetCheckBoxVisible(bool visible) { checkBoxVisible_ = visible; }
    void SetHeaderVisible(bool visible) { headerVisible_ = visible; }
    void SetOpenOnClick(bool open) { openOnClick_ = open; }
    void SetRemoveButtonVisible(bool visible) { removeButtonVisible_ = visible; }
    void SetDownloadButtonVisible(bool visible) { downloadButtonVisible_ = visible; }
    void SetSaveCloudButtonVisible(bool visible) { saveCloudButtonVisible_ = visible; }
    bool IsHeaderVisible() const { return headerVisible_; }
    bool IsRemoveButtonVisible() const { return removeButtonVisible_; }
    bool IsDownloadButtonVisible() const { return downloadButtonVisible_; }
    bool IsSaveCloudButtonVisible() const { return saveCloudButtonVisible_; }

    void SetTeamIndex(quint64 team);
    void SetTeam(quint64 team) { team_ = team; }
    void SetFeedGroup(quint64 feedGroup) { feedGroup_ = feedGroup; }
    quint64 GetTeam() const { return team_; }
    quint64 GetFeedGroup() const { return feedGroup_; }
    void SetKeyword(const QString& keyword);

    // Appends a row; a local path makes it a pending upload.
    void AddFile(const file_info& file, const QString& localPath = QString());
    void Clear();
    QVector<file_info> Files() const;
    FeedFileListItem* Item(int row) const;
    // 50 per file row, 35 for the header row when shown, 5 less for a single row without header;
    // 0 without rows. Scaled for the screen.
    int GetListHeight() const;
    // The server ids of the rows, in row order; rows without id are left out.
    QStringList GetFileIds() const;
    // The first row that still waits for its upload, or null.
    FeedFileListItem* NextPendingUpload() const;

    // The row's remove button: sig_ItemUploadCancel first, then a row whose progress is 0 or
    // 100 goes (sig_ItemRemoved follows), a row in the middle of its upload goes back to 0 %.
    void RemoveRow(int row);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

signals:
    // The files the user chose to keep in the cloud; the vector lives only during the emission.
    void sig_saveCloudFils(QVector<file_info>& files);
    void sig_ItemUploadCancel(QModelIndex index);
    void sig_ItemRemoved();

private:
    quint64 team_ = 0;
    quint64 feedGroup_ = 0;
    bool checkBoxVisible_ = false;
    bool headerVisible_ = false;
    bool openOnClick_ = true;
    bool removeButtonVisible_ = false;
    bool downloadButtonVisible_ = false;
    bool saveCloudButtonVisible_ = false;
    CallRecorder recorder_{"FeedFileList"};
};
