#pragma once

// The files of the shared-files window: one chat room, one feed group or one search, page by page
// in the order the server sent them (no sorting here). Columns name, owner, date and size; the
// decorations are the type icon or thumbnail (error icon for a file without owner) and the owner's
// picture. The window sets the source ids, hands every page to AppendFiles and reports the rows
// on screen with SetVisibleRange, which fetches their thumbnails and owner pictures.
//
// At most kThumbLimit thumbnails are kept (the least recently painted leave first). Clear also
// drops the model's requests still on their way. GUI thread only.

#include "storage/StorageRowModel.h"

#include <QtCore/QPointer>

class QWidget;

class StorageFileModel : public StorageRowModel
{
    Q_OBJECT
    Q_PROPERTY(quint64 teamId_ MEMBER teamId_)
    Q_PROPERTY(quint64 roomId_ MEMBER roomId_)
    Q_PROPERTY(quint64 feedGroupId_ MEMBER feedGroupId_)
    Q_PROPERTY(int totalCount_ MEMBER totalCount_)
    Q_PROPERTY(int loadedCount_ MEMBER loadedCount_)

public:
    static constexpr int kThumbLimit = 400;

    explicit StorageFileModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

    // Adds one page asked from offset; total is the server's count of the listing. Files already
    // listed replace their rows and are taken out of files. Returns the rows appended.
    int AppendFiles(int offset, QVector<file_info>& files, int total);
    // Removes every row, zeroes the counters and drops the requests on their way; the source ids
    // and the thumbnails stay.
    void Clear();
    // True when one of the rows is a file without owner (a row outside the model counts).
    bool HasDeletedFile(const QModelIndexList& indexes) const;
    // The rows first .. first + count - 1 are on screen; viewport is repainted when an owner
    // picture arrives.
    void SetVisibleRange(int first, int count, QWidget* viewport);
    void UpdateHeaderTitles();

    quint64 teamId_ = 0;
    quint64 roomId_ = 0;
    quint64 feedGroupId_ = 0;
    int totalCount_ = 0;
    int loadedCount_ = 0;

protected:
    void OnRowSeen(const file_info& file) override;

private:
    QPixmap errorPixmap_;
    QPixmap defaultProfilePixmap_;
    QPointer<QWidget> viewport_;
};
