#pragma once

// The image viewer for files stored on the service (attachments of messages, posts, replies and
// notes, cloud files). Given a file it shows the best picture it has without waiting (the cached
// original, else a cached thumbnail), fetches what is missing with its own library object, and
// shows a file card for files that are not pictures. It adds paging (the list is the subclass's),
// opening the file, saving it to the computer or to the cloud, and the file's place in the
// shared-files window.
//
// Originals up to 100 MiB are downloaded into the image folder under the SHA-256 of
// "<team>|<id>|<size>" in the picture pool's cache format; larger pictures show their 1024-pixel
// thumbnail, videos their 500-pixel one with the play sign.
//
// An original is decoded and written again in the cache format on a worker thread; a picture of
// more than 100 megapixels is not decoded (the picture placeholder shows).
//
// Busy (an original or a thumbnail on its way, or an original being decoded) refuses paging and
// postpones closing in steps of 500 ms until it has ended; the retry has the window as context.

#include "image/ImageViewer.h"

#include "app/WaitCursor.h"
#include "image/PictureFile.h"

#include <memory>

class Holvikapi;
struct get_file_Ret;
struct get_thumb_file_Ret;
struct post_storage_files_Ret;

class ServerImageViewer : public ImageViewer
{
    Q_OBJECT

public:
    explicit ServerImageViewer(QWidget* parent = nullptr);
    ~ServerImageViewer() override;

    void SetTeam(quint64 team) { team_ = team; }
    quint64 Team() const { return team_; }
    void ShowFile(file_info file);

    bool IsBusy() const { return busy_; }
    Holvikapi* Api() const { return api_.get(); }
    // Same id and the same message, post, reply and note.
    static bool IsSameFile(const file_info& a, const file_info& b);
    static QString OriginalCachePath(quint64 team, const file_info& file);

    // Largest original downloaded for viewing; thumbnail sizes of pictures and videos.
    static constexpr quint64 kMaxOriginalBytes = 104857600;
    // A cached original larger than this is read and decoded off the GUI thread.
    static constexpr quint64 kMaxSyncCacheBytes = 4 * 1024 * 1024;
    static constexpr int kPictureThumbSize = 1024;
    static constexpr int kVideoThumbSize = 500;

public slots:
    void OnButtonPrev();
    void OnButtonNext();
    void OnButtonOpen();
    void OnButtonSaveToPc();
    void OnButtonSaveToCloud();
    void OnButtonFileView();

protected:
    void InitMenu() override;
    void UpdateView() override;
    void OpenFile() override;
    void GoNext() override;
    void GoPrevious() override;
    virtual void ShowPrevious() = 0;
    virtual void ShowNext() = 0;
    virtual void UpdateNavigation() = 0;

    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool CanPage() const;
    // The cached thumbnail, else null with the original's download started.
    QPixmap ThumbnailOrDownload(const file_info& file, const QString& path);
    void LoadCachedOriginal(const file_info& file, const QString& path);
    void DownloadOriginal(const file_info& file, const QString& path);
    void DecodeOriginal(const file_info& file, const QString& path);
    // What a worker makes of an original before it shows: the decoded picture, its halvings and
    // its copy at the size the window paints it (ImageViewer::FittedCopy).
    struct prepared_original
    {
        PictureFile::Loaded decoded;
        QVector<QImage> reductions;
        QImage fitted;
    };
    // On the worker: the halvings and the fitted copy of `prepared.decoded` for `window`.
    static void PrepareOriginal(prepared_original& prepared, const QSize& window);
    void OnOriginalDecoded(const file_info& file, const prepared_original& prepared);
    void RequestThumbnail(const file_info& file, const QString& url);
    void DownloadFile(bool open);
    // The picture of a video thumbnail with the play sign over it.
    static QPixmap WithPlaySign(const QPixmap& thumbnail);
    QString ThumbUrl(const file_info& file, int size) const;

    void _get_file_finished_callback(const get_file_Ret& ret);
    void _get_thumb_file_finished_callback(const get_thumb_file_Ret& ret);
    void _post_storage_files_finished_callback(const post_storage_files_Ret& ret);

    quint64 team_ = 0;
    bool busy_ = false;
    bool downloading_ = false;  // guards DownloadFile against re-entry (its folder choice may wait)
    bool showingFiles_ = false;
    WaitCursor waitCursor_{true};
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* cloudAction_ = nullptr;
    QPixmap filePlaceholder_;
    QPixmap picturePlaceholder_;
    std::unique_ptr<Holvikapi> api_;
};
