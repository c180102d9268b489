#pragma once

// What the two storage file models share (the shared-files list and the attached-files manager):
// flat rows of file_info in arrival order under four column titles, pages merged by file key (a
// known file replaces its row, announced by dataChanged, and is taken out of the page), and the
// thumbnails of the rows last reported visible, fetched 10 ms later through the model's own
// library object and kept under the address the model built.
//
// A thumbnail limit above 0 keeps at most that many pictures: the least recently painted go
// first and are asked again when their rows are seen. GUI thread only.

#include "api/FileRecords.h"
#include "api/Holvikapi.h"
#include "storage/StorageFileRoles.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QPixmap>

struct common_Ret;

class StorageRowModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    StorageRowModel(int thumbSize, QObject* parent);
    ~StorageRowModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // A copy of the row; a default record (owner all ones) outside the rows.
    file_info GetFileInfo(int row) const;
    file_info GetFileInfo(const QModelIndex& index) const;
    QVector<file_info> GetFileList() const { return files_; }
    // Empties the thumbnail cache (a new listing, or the window going away).
    void ClearThumbnails();

    // The file's thumbnail address at the model's size; empty without host or path.
    QString ThumbUrl(const file_info& file) const;
    bool HasThumb(const QString& url) const { return thumbnails_.contains(url); }
    QPixmap GetThumb(const QString& url) const { return thumbnails_.value(url); }
    int ThumbCount() const { return thumbnails_.size(); }
    // The library object of the model's picture requests (tests count its requests).
    Holvikapi* ThumbApi() { return &api_; }

protected:
    // Merges one page: known files replace their rows and leave the page, a file twice in the
    // page stays once, the rest is appended. Returns the rows appended.
    int MergeFiles(QVector<file_info>& files);
    // Removes every row and key.
    void ClearRows();
    // The rows first .. first + count - 1 are on screen: their missing thumbnails are queued;
    // OnRowSeen runs for each row with a file.
    void QueueVisibleThumbnails(int first, int count);
    virtual void OnRowSeen(const file_info& file);
    // The thumbnail of an image or video row as an icon; a null variant while there is none.
    QVariant ThumbIcon(const file_info& file) const;
    void SetThumbLimit(int limit) { thumbLimit_ = limit; }
    void SetThumbnail(const QString& url, const QPixmap& pixmap);

    void timerEvent(QTimerEvent* event) override;

    QStringList headerTitles_;
    QVector<file_info> files_;
    QMap<QString, int> fileRows_;
    Holvikapi api_{nullptr};

private:
    bool RequestThumbnail(const file_info& file);
    static void _get_thumb_file_finished_callback(void* context, common_Ret* result);

    int thumbSize_;
    int thumbLimit_ = 0;
    int thumbTimerId_ = 0;
    int firstVisibleRow_ = 0;
    int lastVisibleRow_ = 0;
    QMap<QString, QPixmap> thumbnails_;
    QMap<QString, file_info> pendingThumbs_;
    // Paint order of the thumbnails (for the limit).
    mutable QHash<QString, quint64> thumbUse_;
    mutable quint64 useClock_ = 0;
};
