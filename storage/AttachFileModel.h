#pragma once

// The stashed files of the attached-files manager, one row per file in four columns ("name",
// "share", "date", "size"), in the order the pages arrived. A file that a later page brings again
// (same key: id, post, message, reply, note) updates its row instead of adding one. The model
// also fetches the thumbnails of the rows last reported visible, through its own library object.
//
// Contract: the window clears the model (Clear and ClearThumbs) before every fresh first page and
// merges each page with AddFiles; rows leave through RemoveFiles (contiguous runs in one removal
// each). The roles below carry what the delegate paints; data() of the four columns gives the
// display texts and decorations. GUI thread only.

#include "storage/StorageRowModel.h"

class AttachFileModel : public StorageRowModel
{
    Q_OBJECT

public:
    enum Roles {
        FileRole = StorageFileRoles::FileRole,  // the row's file_info
        ExpiredRole,                   // bool: owner -1 or id "AA"
        SharedRole,                    // bool: used by a post, chat or note
    };

    explicit AttachFileModel(QObject* parent = nullptr);

    static bool IsExpired(const file_info& file);

    QVariant data(const QModelIndex& index, int role) const override;

    // Merges one page; returns the rows appended.
    int AddFiles(QVector<file_info> files) { return MergeFiles(files); }
    void Clear() { ClearRows(); }
    void ClearThumbs() { ClearThumbnails(); }
    // Removes every row whose id is one of the files' ids.
    void RemoveFiles(const QVector<file_info>& files);
    using StorageRowModel::GetFileInfo;
    QVector<file_info> GetFiles() const { return files_; }
    // The rows first .. first + count - 1 are on screen: queues their missing thumbnails.
    void RequestThumbnails(int first, int count) { QueueVisibleThumbnails(first, count); }

    // The thumbnail address of a file at the manager's size; empty without host or path.
    static QString ThumbUrl(const file_info& file);

private:
    void RebuildKeys(int fromRow);

    QPixmap errorIcon_;
    QPixmap shareIcon_;
};
