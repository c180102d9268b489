#pragma once

// The process-wide store of pictures that list rows and viewers paint over and over: file
// thumbnails and colleagues' profile pictures (in memory until log-out, on disk across runs), the
// preview of an image being uploaded, and the emoji set with the picker's category lists.
//
// While it exists it is the emoji picture source of text painting.
//
// Every cache is static and shared by all callers, and so are the functions that only use them;
// the object gives the library callbacks a context and is the organisation rows' picture source.
// Releasing it while downloads run is harmless. GUI thread only.
//
// A row paints like this (the repaint after the download finds the picture cached):
//
//     const QString url = pool->GetProfileThumbUrl(team, user, 80);
//     QPixmap photo = pool->GetThumbPixmap(url, true);
//     if (photo.isNull()) {
//         pool->RequestProfileThumb(api, team, user, 80, view->viewport());
//         photo = placeholder;
//     }
//
// Disk cache: one file per key in the private thumb folder, named by the SHA-256 of the key and
// holding the encoded picture passed through the byte scrambler (a file format, not a secret).

#include "app/EmojiPictureSource.h"
#include "org/ProfilePictureSource.h"

#include <QtCore/QByteArray>
#include <QtCore/QCache>
#include <QtCore/QHash>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPixmap>

#include <functional>

class Holvikapi;
class QThreadPool;
class QWidget;
struct common_Ret;

class PixPool : public QObject, public EmojiPictureSource, public ProfilePictureSource
{
    Q_OBJECT

public:
    static PixPool* GetInstance();
    // Deletes the object (and withdraws it as the profile picture source); the caches stay.
    static void ReleaseInstance();

    // Empties the thumbnail and preview caches and forgets pending downloads (log-out). The
    // emoji and the disk files stay.
    static void ClearAll();

    // Reads the emoji set installed beside the program ("image/emoji" of the program folder).
    void LoadEmoji();
    // Reads an emoji set from the given folder: "emoji.dat" and one picture per code point.
    void LoadEmojiFolder(const QString& folder);
    // The emoji picture of the code point fitted into size, then scaled for the screen; null
    // when the code point has no picture. While the set is still being decoded, the one picture
    // is read alone: a painted text never waits for the whole set.
    QPixmap GetEmojiPixmap(uint code, const QSize& size) override;
    // Test seam: runs on the decoding thread before a set is decoded (an empty function: none).
    static void SetEmojiDecodeHookForTest(std::function<void()> hook);
    // Changes whenever the emoji set is (re)loaded, so that laid-out text can be kept meanwhile.
    int EmojiSetGeneration() const override { return emojiGeneration_; }

    // "https://<host>/r<s>x<s><path>" with s the size scaled for the screen; a host may carry
    // ":port". Empty when the host or the path is empty or the size is not positive.
    static QString MakeThumbUrl(const QString& host, const QString& path, int size);
    static QString GetThumbUrl(const QString& host, const QString& path, quint64 fileId, int size);
    // The thumbnail address of the user's profile picture (its host, port, path and query kept);
    // empty when the user is unknown or has no picture.
    static QString GetProfileThumbUrl(quint64 team, quint64 user, int size);

    // Path of the key's cache file (the thumb folder is created when missing).
    static QString GetCacheFilePath(const QString& key);
    // In memory or on disk (an empty file counts); true for an empty key, which is never fetched.
    static bool HasThumb(const QString& key);
    // From memory, else from a non-empty cache file (kept in memory when asked); null otherwise.
    static QPixmap GetThumbPixmap(const QString& key, bool keepInMemory);
    // False for a null picture; otherwise into memory and/or the cache file (JPEG), true.
    static bool StorePixmap(const QString& key, const QPixmap& picture, bool toDisk, bool toMemory);
    // The pictures kept in memory take at most this many KiB: beyond it the least recently used go
    // (a picture with a cache file is read from it again, one kept only in memory is fetched
    // again). The shared default profile picture counts nothing.
    static constexpr int kThumbMemoryKb = 48 * 1024;
    // Test seam: another bound in KiB; 0 restores kThumbMemoryKb.
    static void SetThumbMemoryLimitForTest(int kb);

    // The preview of an image being uploaded, by file name.
    static QPixmap GetPreviewPixmap(const QString& key);
    static bool SetPreviewPixmap(const QString& key, const QPixmap& picture);

    static bool FileExists(const QString& path);
    // False only when the file cannot be opened. A file that holds bytes but no picture is
    // removed, so that the picture is fetched again.
    static bool ReadCacheFile(const QString& path, QPixmap& picture);
    static QPixmap LoadCacheFile(const QString& path);
    // The picture of a cache file as an image (null when absent or no picture); any thread.
    static QImage ReadCacheImage(const QString& path);
    // "png" (any case) as PNG, anything else as JPEG of quality 100. Written beside the target and
    // renamed on success: a failed write leaves the old file, or none, and no temporary.
    static bool WriteCacheFile(const QString& path, const QString& format, const QPixmap& picture);
    // The same from an image: touches no pixmap, so it may run on a worker thread.
    static bool WriteCacheImage(const QString& path, const QString& format, const QImage& image);
    // Already encoded picture bytes, scrambled and written like the above; any thread.
    static bool WriteCacheBytes(const QString& path, const QByteArray& encoded);
    // Writes the image only where an existing file could be removed first; any thread.
    static bool ReplaceCacheImage(const QString& path, const QString& format, const QImage& image);
    // Writes the picture only where an existing file could be removed first.
    static void ReplaceCacheFile(const QString& path, const QString& format, const QPixmap& picture);

    // Fetch through the caller's library object unless cached or on its way; the widget is
    // repainted when the picture arrives (and may be deleted meanwhile).
    void RequestProfileThumb(Holvikapi* api, quint64 team, quint64 user, int size, QWidget* widget) override;
    void RequestThumbFile(Holvikapi* api, const QString& url, QWidget* widget);
    static void RemovePending(const QString& url);
    // For a viewer that fetches a picture itself: decodes the answered bytes on a worker thread
    // and writes them to the disk cache under `url`; `done` then runs on the GUI thread with the
    // picture (null when the bytes hold none), unless `receiver` is gone or the caches were
    // cleared (log-out) by then. Nothing is kept in memory here.
    static void DecodeAnswer(const QString& url, const QByteArray& body, QObject* receiver,
                             std::function<void(QImage)> done);
    // The picture held in memory under `key`, or null (the disk is not read).
    static QPixmap HeldThumb(const QString& key);
    // Reads and decodes the disk cache file of `key` on a worker thread; `done` then runs on the
    // GUI thread with the picture (null when there is none), unless `receiver` is gone or the
    // caches were cleared by then.
    static void ReadCachedLater(const QString& key, QObject* receiver, std::function<void(QImage)> done);
    // Test seams: `hook` runs on the worker before each later decode or cache read (an empty
    // function: none); the wait returns once every one has ended and its answer been handled.
    static void SetDecodeHookForTest(std::function<void()> hook);
    static void WaitForDecodesForTest();

    // ProfilePictureSource: the cached thumbnail, never fetched here.
    QPixmap GetProfileThumb(quint64 team, quint64 user, int size) override;

    static void _get_thumb_profile_finished_callback(void* context, common_Ret* result);
    static void _get_thumb_file_finished_callback(void* context, common_Ret* result);

    // The emoji pictures by code point (a null picture for a file that could not be read); the
    // set is decoded off the GUI thread after LoadEmoji, and the first call after it waits for it.
    static const QMap<uint, QImage>& EmojiImages();
    static QMultiMap<int, QString> emojiCategories_;

    // The byte scrambler's seed of every cache file; changing it makes earlier files unreadable
    // (they are then removed and fetched again).
    static const quint16 kCacheSeed;

private:
    static QMap<uint, QImage> emojiImages_;
    // The picture file of each code point of the set last loaded.
    static QHash<uint, QString> emojiPaths_;
    // The picture of one code point: from the decoded set, or read alone while it is decoded.
    static QImage EmojiImage(uint code);

    // Who a download waits for and since when: a mark whose library object is gone, holds no
    // request any more, or is older than a request and its retry may take, blocks nothing.
    struct PendingMark
    {
        QPointer<Holvikapi> api;
        qint64 sinceMs = 0;
    };

    PixPool();
    ~PixPool() override;

    static QString BuildThumbUrl(const QString& host, int port, const QString& decodedPath, const QString& query,
                                 int size);
    // True when the address is on its way; a stale mark is dropped instead.
    static bool IsPending(const QString& url);
    static void MarkPending(const QString& url, Holvikapi* api);
    // The pending address that an answer belongs to (the library reports the address as it went
    // out), its mark removed.
    static QString TakePending(const QString& issuedUrl);
    // Decodes an answer on a worker thread, writes its cache file there, then stores the picture
    // under the address and repaints the widget on the GUI thread; false when the body is empty.
    static bool StoreAnswer(const QString& url, const QByteArray& body, QObject* widget);
    static void FinishAnswer(const QString& url, const QImage& image, int generation, QObject* widget);
    // Runs `work` on a worker thread, then hands its picture to `then` on the GUI thread.
    static void RunBeside(std::function<QImage()> work, std::function<void(QImage)> then);
    // The work of decoding an answer's bytes and writing them to the cache file of `url`.
    static std::function<QImage()> DecodeAndWrite(const QString& url, const QByteArray& body);
    // `done`, called only while `receiver` exists and the caches were not cleared since.
    static std::function<void(QImage)> ForThisSession(QObject* receiver, std::function<void(QImage)> done);
    static QThreadPool* DecodeThreads();
    static QPixmap DefaultProfilePixmap();

    // Into the bounded memory cache.
    static void KeepThumb(const QString& key, const QPixmap& picture);

    static QCache<QString, QPixmap> thumbCache_;
    static QStringList pendingUrls_;
    static QHash<QString, PendingMark> pendingMarks_;
    static QMap<QString, QPixmap> previewCache_;
    // Fitted and screen-scaled emoji: text painting asks for the same few sizes on every paint.
    static QHash<QString, QPixmap> emojiSizedCache_;
    // Answers on a worker thread; ClearAll moves the generation on, so that late ones are dropped.
    static QSet<QString> decodingUrls_;
    static int clearGeneration_;
    static int emojiGeneration_;
    static PixPool* instance_;
};
