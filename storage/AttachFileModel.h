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

#include "api/FileRecords.h"
#include "api/Holvikapi.h"
#include "storage/StorageFileRoles.h"

#include <QtCore/QAbstractItemModel>
#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtGui/QPixmap>

struct common_Ret;

class AttachFileModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles {
        FileRole = StorageFileRoles::FileRole,  // the row's file_info
        ExpiredRole,                   // bool: owner -1 or id "AA"
        SharedRole,                    // bool: used by a post, chat or note
    };

    explicit AttachFileModel(QObject* parent = nullptr);
    ~AttachFileModel() override;

    // "%0|%1|%2|%3|%4": id, post, message, reply and note.
    static QString MakeKey(const file_info& file);
    static bool IsExpired(const file_info& file);

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Merges one page; returns the rows appended.
    int AddFiles(const QVector<file_info>& files);
    void Clear();
    void ClearThumbs();
    // Removes every row whose id is one of the files' ids.
    void RemoveFiles(const QVector<file_info>& files);
    file_info GetFileInfo(const QModelIndex& index) const;
    QVector<file_info> GetFiles() const { return files_; }
    // The rows first .. first + count - 1 are on screen: queues their missing thumbnails.
    void RequestThumbnails(int first, int count);

    // The thumbnail address of a file at the manager's size; empty without host or path.
    static QString ThumbUrl(const file_info& file);
    bool HasThumb(const QString& url) const { return thumbs_.contains(url); }
    QPixmap GetThumb(const QString& url) const { return thumbs_.value(url); }
    // Holvikapi of the thumbnails (tests count its requests).
    Holvikapi* ThumbApi() { return &api_; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool RequestThumb(const file_info& file);
    void StoreThumb(const QString& url, const QPixmap& pixmap);
    void RebuildKeys(int fromRow);
    static void _get_thumb_file_finished_callback(void* context, common_Ret* result);

    QStringList headers_;
    QVector<file_info> files_;
    QMap<QString, int> keyIndex_;
    QPixmap errorIcon_;
    QPixmap shareIcon_;
    int thumbTimerId_ = 0;
    int visibleFirst_ = 0;
    int visibleLast_ = 0;
    QMap<QString, QPixmap> thumbs_;
    QMap<QString, file_info> pendingThumbs_;
    Holvikapi api_{nullptr};
};
