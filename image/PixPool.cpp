/*
 * Process-wide picture store held in static members, with one instance registered as the emoji
 * source. Emoji are listed from a folder and decoded by an async task, while single files are
 * decoded on demand until that task is done. Thumbnails have addresses built here. They are kept
 * in a QCache costed in kilobytes and in scrambled disk files named after the SHA-256 of their
 * address. Downloads are tracked as pending, decoded and written on a two-thread pool, and handed
 * back to the GUI thread by a queued call. clearGeneration_ drops results that reach a session
 * which has since been cleared.
 */
#include "image/PixPool.h"

#include "api/ApiReply.h"
#include "api/FileRecords.h"
#include "api/StorageRecords.h"
#include "api/Holvikapi.h"
#include "api/UserRecords.h"
#include "app/CipherUtil.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilText.h"
#include "app/DpiUtil.h"
#include "app/ResourceFolders.h"
#include "base/Log.h"
#include "image/CellPictureLoader.h"
#include "org/TeamPool.h"

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPair>
#include <QtCore/QSaveFile>
#include <QtCore/QThread>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <future>
#include <thread>
#include <vector>

namespace {

// Milliseconds on a monotonic clock that starts at the first call; only differences between calls,
// the ages of pending marks, are used.
qint64 NowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The build renders the emoji set as PNG files.
const QByteArray kEmojiFormat = QByteArrayLiteral("png");

// The pictures of the emoji files, decoded on a few threads (a set of some 1,800 emoji is read
// while the sign-in's answer is awaited): each measured first, without going through the pixmap
// cache, which the skins use.
std::vector<QImage> DecodeImages(const QStringList& paths)
{
    // One slot per path, and each worker writes only its own indexes, so the vector needs no lock.
    std::vector<QImage> images(size_t(paths.size()));
    const auto decode = [&paths, &images](int first, int step) {
        for (int i = first; i < paths.size(); i += step)
            images[size_t(i)] = CellPictureLoader::ReadPicture(paths.at(i), kEmojiFormat);
    };
    // Between one and four threads. With a single core, or fewer than 64 files, everything is
    // decoded on the calling thread.
    const int workers = qBound(1, QThread::idealThreadCount(), 4);
    if (workers == 1 || paths.size() < 64) {
        decode(0, 1);
        return images;
    }
    std::vector<std::thread> threads;
    // Worker w takes files w, w + workers, and so on; with four workers and 1,800 files each
    // decodes 450.
    for (int w = 1; w < workers; ++w)
        threads.emplace_back(decode, w, workers);
    // The calling thread takes share 0 itself instead of waiting idle.
    decode(0, workers);
    for (std::thread& thread : threads)
        thread.join();
    return images;
}

// The emoji set being decoded (started by LoadEmojiFolder, taken by EmojiImages): start-up does
// not wait for some 1,800 pictures that only a painted emoji or the picker needs.
std::future<QMap<uint, QImage>> g_emojiDecoding;
// Optional callbacks, run on the worker before its decoding starts: the first by the emoji task,
// the second by each RunBeside job.
std::function<void()> g_emojiDecodeHook;
std::function<void()> g_decodeHook;

// In the screen's pixel format, so that making a picture of it later copies nothing more.
QImage DecodeEmoji(const QString& path)
{
    // Used by EmojiImage for one file while the whole set is still being decoded.
    return CellPictureLoader::ReadPicture(path, kEmojiFormat).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QByteArray Encode(const QImage& picture, const char* format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // An empty array means the buffer did not open or the picture could not be encoded; callers
    // test for that.
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, format, quality))
        return QByteArray();
    return bytes;
}

// The address as the library reports it back, in the form this pool builds: fully encoded,
// without the default HTTPS port.
QString NormalUrl(const QString& text)
{
    QUrl url(text, QUrl::TolerantMode);
    if (url.scheme() == QLatin1String("https") && url.port() == 443)
        url.setPort(-1);
    return url.toString(QUrl::FullyEncoded);
}

}  // namespace

const quint16 PixPool::kCacheSeed = 0x5A3C;
QMap<uint, QImage> PixPool::emojiImages_;
QHash<uint, QString> PixPool::emojiPaths_;
QMultiMap<int, QString> PixPool::emojiCategories_;
// Each entry's cost is set by KeepThumb in kilobytes, so kThumbMemoryKb caps the memory the
// thumbnails hold.
QCache<QString, QPixmap> PixPool::thumbCache_(PixPool::kThumbMemoryKb);
QStringList PixPool::pendingUrls_;
QHash<QString, PixPool::PendingMark> PixPool::pendingMarks_;
QMap<QString, QPixmap> PixPool::previewCache_;
QHash<QString, QPixmap> PixPool::emojiSizedCache_;
QSet<QString> PixPool::decodingUrls_;
// Counts ClearAll calls; work started under an older number is dropped when it finishes.
int PixPool::clearGeneration_ = 0;
int PixPool::emojiGeneration_ = 0;
PixPool* PixPool::instance_ = nullptr;

// The instance is the registered emoji source. The destructor also uninstalls it as profile
// source, but only if it is the one installed.
PixPool::PixPool()
{
    EmojiPictureSource::Register(this);
}

PixPool::~PixPool()
{
    EmojiPictureSource::Unregister(this);
    if (ProfilePictureSource::Get() == this)
        ProfilePictureSource::Install(nullptr);
}

PixPool* PixPool::GetInstance()
{
    // Made on first use. ReleaseInstance deletes it, but the static caches outlive it.
    if (!instance_)
        instance_ = new PixPool();
    return instance_;
}

void PixPool::ReleaseInstance()
{
    delete instance_;
    instance_ = nullptr;
}

void PixPool::ClearAll()
{
    // The generation is raised first so that decodes still running for the old session are ignored
    // when they finish. Emoji data and the cache files on disk are kept.
    ++clearGeneration_;
    decodingUrls_.clear();
    thumbCache_.clear();
    pendingUrls_.clear();
    pendingMarks_.clear();
    previewCache_.clear();
}

void PixPool::LoadEmoji()
{
    const QString folder = ResourceFolders::Locate(QStringLiteral("image/emoji"));
    // An empty result means the emoji folder was found neither beside the program nor in the data
    // folders; nothing is loaded.
    if (folder.isEmpty()) {
        WriteLog(1, "PixPool::LoadEmoji", "[ERROR] no emoji folder beside the program or in the data folders");
        return;
    }
    LoadEmojiFolder(folder);
}

void PixPool::LoadEmojiFolder(const QString& folder)
{
    QFile list(folder + QStringLiteral("/emoji.dat"));
    if (!list.open(QIODevice::ReadOnly)) {
        WriteLog(1, "PixPool::LoadEmoji", "no emoji list in %ls", qUtf16Printable(folder));
        return;
    }
    // Empty lines are skipped, and each line is simplified later, so a trailing "\r" from CRLF
    // files goes too.
    const QStringList lines =
        QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    emojiCategories_.clear();
    emojiImages_.clear();
    QVector<QPair<int, QString>> entries;
    int category = 0;
    for (const QString& line : lines) {
        // A line with a bracket sets the category to the number left once the brackets go ("[3]"
        // gives 3). Lines before any header have category 0, and they and any category outside 1
        // to 7 are dropped.
        if (line.contains(QLatin1Char('['))) {
            QString number = line;
            number.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            category = number.toInt();
            continue;
        }
        if (category >= 1 && category <= 7)
            entries.append(qMakePair(category, line.simplified()));
    }
    // values(category) lists the newest insertion first: inserted backwards, it gives file order.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry)
        emojiCategories_.insert(entry->first, entry->second);

    QVector<uint> codes;
    QStringList paths;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo& info : files) {
        if (info.fileName() == QLatin1String("emoji.dat"))
            continue;
        bool ok = false;
        // Files are named by their hex code: "1f600.png" gives 0x1F600. Names that are not hex,
        // and the list file, are skipped.
        const uint code = info.completeBaseName().toUInt(&ok, 16);
        if (!ok)
            continue;
        codes.append(code);
        paths.append(info.filePath());
    }
    // Decoded off the GUI thread. In listing order, so that a later file of the same code
    // replaces an earlier one. (An earlier decoding still running is waited for here.)
    emojiPaths_.clear();
    for (int i = 0; i < codes.size(); ++i)
        emojiPaths_.insert(codes.at(i), paths.at(i));
    // The task captures copies of the codes and paths, so it never reads the static members. Null
    // pictures stay null after conversion.
    g_emojiDecoding = std::async(std::launch::async, [codes, paths, hook = g_emojiDecodeHook] {
        if (hook)
            hook();
        const std::vector<QImage> images = DecodeImages(paths);
        QMap<uint, QImage> decoded;
        for (int i = 0; i < codes.size(); ++i)
            decoded.insert(codes.at(i), images[size_t(i)].convertToFormat(QImage::Format_ARGB32_Premultiplied));
        return decoded;
    });
    // Sized copies of the previous set would no longer match, so they go; emojiGeneration_ counts
    // the loads.
    emojiSizedCache_.clear();
    ++emojiGeneration_;
}

const QMap<uint, QImage>& PixPool::EmojiImages()
{
    // The first call after a load blocks until the decode ends. get() leaves the future invalid,
    // so later calls return the stored map.
    if (g_emojiDecoding.valid())
        emojiImages_ = g_emojiDecoding.get();
    return emojiImages_;
}

void PixPool::SetEmojiDecodeHookForTest(std::function<void()> hook)
{
    g_emojiDecodeHook = std::move(hook);
}

QImage PixPool::EmojiImage(uint code)
{
    // While the set is not ready, only the asked-for file is decoded, so the caller does not
    // block. A code with no file gives a null picture.
    if (g_emojiDecoding.valid() && g_emojiDecoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const auto path = emojiPaths_.constFind(code);
        return path != emojiPaths_.constEnd() ? DecodeEmoji(*path) : QImage();
    }
    return EmojiImages().value(code);
}

QPixmap PixPool::GetEmojiPixmap(uint code, const QSize& size)
{
    const QString key = QStringLiteral("%1:%2x%3@%4")
                            .arg(code, 0, 16)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(static_cast<double>(DpiUtil::ScaleFactor()));
    const auto sized = emojiSizedCache_.constFind(key);
    if (sized != emojiSizedCache_.constEnd())
        return *sized;
    const QImage found = EmojiImage(code);
    // A missing emoji is not cached, so a later call after loading finds it.
    if (found.isNull())
        return QPixmap();
    QPixmap picture = QPixmap::fromImage(found);
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture = CommonUtil::ScalePixmap(picture);
    emojiSizedCache_.insert(key, picture);
    return picture;
}

// ---- addresses

QString PixPool::BuildThumbUrl(const QString& host, int port, const QString& decodedPath, const QString& query,
                               int size)
{
    if (host.isEmpty() || decodedPath.isEmpty() || size <= 0)
        return QString();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    // setHost leaves the host empty when it rejects the name, which ends the build here.
    if (url.host().isEmpty())
        return QString();
    if (port > 0 && port != 443)
        url.setPort(port);
    const QString prefix = QStringLiteral("/r%1x%1").arg(DpiUtil::Scale(size));
    const QString path = decodedPath.startsWith(QLatin1Char('/')) ? decodedPath : QLatin1Char('/') + decodedPath;
    // Decoded: a "?" or "#" of the picture's path stays in the path.
    url.setPath(prefix + path, QUrl::DecodedMode);
    if (!query.isEmpty())
        url.setQuery(query, QUrl::TolerantMode);
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

QString PixPool::MakeThumbUrl(const QString& host, const QString& path, int size)
{
    // A host from a file record may carry its port ("files.example:8443", "[::1]:8443").
    QString name = host;
    int port = -1;
    // The port is split off only at a colon after "]" in a bracketed host, or at the single colon
    // of a plain one, so a bare "::1" stays whole. "[::1]:8443" gives "::1" and 8443. A value
    // outside 1 to 65535 leaves the host as given.
    const int colon = host.lastIndexOf(QLatin1Char(':'));
    const bool bracketed = host.startsWith(QLatin1Char('['));
    if (colon > 0 && (bracketed ? colon > host.lastIndexOf(QLatin1Char(']')) : host.indexOf(QLatin1Char(':')) == colon)) {
        bool ok = false;
        const int value = host.mid(colon + 1).toInt(&ok);
        if (ok && value > 0 && value < 65536) {
            name = host.left(colon);
            port = value;
        }
    }
    if (bracketed && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return BuildThumbUrl(name, port, path, QString(), size);
}

QString PixPool::GetThumbUrl(const QString& host, const QString& path, quint64 fileId, int size)
{
    // Only the host, path and size shape the address.
    Q_UNUSED(fileId);
    return MakeThumbUrl(host, path, size);
}

QString PixPool::GetProfileThumbUrl(quint64 team, quint64 user, int size)
{
    const user_info* info = TeamPool::GetUser(team, user, 0);
    if (!info || info->profile_image.isEmpty())
        return QString();
    // The profile picture's own address is rebuilt with the size prefix before its path, keeping
    // host, port and query.
    const QUrl picture(info->profile_image, QUrl::TolerantMode);
    return BuildThumbUrl(picture.host(QUrl::FullyDecoded), picture.port(), picture.path(QUrl::FullyDecoded),
                         picture.hasQuery() ? picture.query(QUrl::FullyEncoded) : QString(), size);
}

// ---- memory and disk caches

QString PixPool::GetCacheFilePath(const QString& key)
{
    // Named by the SHA-256 hex of the key. An empty folder gives an empty path, which every cache
    // function treats as no disk cache.
    const QString folder = CommonUtil::GetThumbFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + CommonUtil::HashToHex(key, QCryptographicHash::Sha256);
}

bool PixPool::HasThumb(const QString& key)
{
    // An empty key counts as held, so no request is sent for it. Memory is checked first, then the
    // disk.
    if (key.isEmpty() || thumbCache_.contains(key))
        return true;
    const QString path = GetCacheFilePath(key);
    return !path.isEmpty() && FileExists(path);
}

QPixmap PixPool::GetThumbPixmap(const QString& key, bool keepInMemory)
{
    if (key.isEmpty())
        return QPixmap();
    if (const QPixmap* cached = thumbCache_.object(key))
        return *cached;
    const QString path = GetCacheFilePath(key);
    if (path.isEmpty())
        return QPixmap();
    const QFileInfo file(path);
    // A missing or empty cache file gives a null picture without being read.
    if (!file.isFile() || file.size() <= 0)
        return QPixmap();
    QPixmap picture;
    ReadCacheFile(path, picture);
    if (keepInMemory && !picture.isNull())
        KeepThumb(key, picture);
    return picture;
}

void PixPool::KeepThumb(const QString& key, const QPixmap& picture)
{
    // Every cached default profile picture shares the one picture buffer, so it costs 0. Others
    // cost their bytes in KB, at least 1: 96 x 96 at 32 bits is 36,864 bytes, so 36.
    const bool shared = picture.cacheKey() == DefaultProfilePixmap().cacheKey();
    const qint64 bytes = qint64(picture.width()) * picture.height() * picture.depth() / 8;
    thumbCache_.insert(key, new QPixmap(picture), shared ? 0 : int(qMax<qint64>(1, bytes / 1024)));
}

void PixPool::SetThumbMemoryLimitForTest(int kb)
{
    thumbCache_.setMaxCost(kb > 0 ? kb : kThumbMemoryKb);
}

bool PixPool::StorePixmap(const QString& key, const QPixmap& picture, bool toDisk, bool toMemory)
{
    if (picture.isNull())
        return false;
    if (toMemory)
        KeepThumb(key, picture);
    if (toDisk && !key.isEmpty())
        WriteCacheFile(GetCacheFilePath(key), QString(), picture);  // a failure only costs a fetch
    return true;
}

QPixmap PixPool::GetPreviewPixmap(const QString& key)
{
    // Preview pictures have no size bound; they are cleared only by ClearAll.
    return key.isEmpty() ? QPixmap() : previewCache_.value(key);
}

bool PixPool::SetPreviewPixmap(const QString& key, const QPixmap& picture)
{
    if (key.isEmpty() || picture.isNull())
        return false;
    previewCache_.insert(key, picture);
    return true;
}

bool PixPool::FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

bool PixPool::ReadCacheFile(const QString& path, QPixmap& picture)
{
    // False only when the file cannot be opened. An empty file returns true with a null picture,
    // and a file that does not decode is deleted, so the picture is fetched again.
    picture = QPixmap();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray stored = file.readAll();
    file.close();
    if (stored.isEmpty())
        return true;
    QByteArray bytes(stored.size(), Qt::Uninitialized);
    CipherUtil::UnscrambleBytes(bytes.data(), stored.constData(), stored.size(), kCacheSeed);
    if (!picture.loadFromData(bytes)) {
        WriteLog(1, "PixPool::ReadCacheFile", "removed a cache file that holds no picture");
        QFile::remove(path);
    }
    return true;
}

QImage PixPool::ReadCacheImage(const QString& path)
{
    // The QImage twin of ReadCacheFile, for workers. It leaves undecodable files in place.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QImage();
    const QByteArray stored = file.readAll();
    QByteArray bytes(stored.size(), Qt::Uninitialized);
    CipherUtil::UnscrambleBytes(bytes.data(), stored.constData(), stored.size(), kCacheSeed);
    return QImage::fromData(bytes);
}

QPixmap PixPool::LoadCacheFile(const QString& path)
{
    QPixmap picture;
    ReadCacheFile(path, picture);
    return picture;
}

bool PixPool::WriteCacheFile(const QString& path, const QString& format, const QPixmap& picture)
{
    return WriteCacheImage(path, format, picture.toImage());
}

bool PixPool::ReplaceCacheImage(const QString& path, const QString& format, const QImage& image)
{
    // Writes only after the old file is gone; if the removal fails, nothing is written.
    if (path.isEmpty() || image.isNull() || !QFile::remove(path))
        return false;
    return WriteCacheImage(path, format, image);
}

bool PixPool::WriteCacheImage(const QString& path, const QString& format, const QImage& picture)
{
    if (path.isEmpty() || picture.isNull())
        return false;
    // PNG when the format says so, in any case; otherwise, or if PNG encoding fails, JPEG at
    // quality 100.
    const bool png = format.compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
    QByteArray encoded = png ? Encode(picture, "PNG", -1) : Encode(picture, "JPG", 100);
    if (encoded.isEmpty())
        encoded = Encode(picture, "JPG", 100);
    if (encoded.isEmpty())
        return false;
    return WriteCacheBytes(path, encoded);
}

bool PixPool::WriteCacheBytes(const QString& path, const QByteArray& encoded)
{
    if (path.isEmpty() || encoded.isEmpty())
        return false;
    QByteArray bytes(encoded.size(), Qt::Uninitialized);
    CipherUtil::ScrambleBytes(bytes.data(), encoded.constData(), encoded.size(), kCacheSeed);
    // QSaveFile writes to a temporary file and puts it in place only on commit, so readers never
    // see half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Flushed and checked before the commit, which would otherwise rename a cut-short file into
    // place; without a commit the temporary goes with the object.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return file.commit();
}

void PixPool::ReplaceCacheFile(const QString& path, const QString& format, const QPixmap& picture)
{
    if (path.isEmpty() || picture.isNull() || !QFile::remove(path))
        return;
    WriteCacheFile(path, format, picture);
}

// ---- downloads

bool PixPool::IsPending(const QString& url)
{
    // An address counts as on its way while its answer is being decoded, or while it is listed. A
    // listed address with no mark counts as pending.
    if (decodingUrls_.contains(url))
        return true;
    if (!pendingUrls_.contains(url))
        return false;
    const auto found = pendingMarks_.constFind(url);
    if (found == pendingMarks_.constEnd())
        return true;
    // The library drops some requests without a callback (Clear() or the death of the caller's
    // object): such a mark must not block the address for good.
    const PendingMark& mark = *found;
    const bool stale = mark.api.isNull() || mark.api->GetRequestCount() == 0 ||
                       NowMs() - mark.sinceMs > 2 * qint64(ApiReply::RequestTimeout());
    if (!stale)
        return true;
    RemovePending(url);
    return false;
}

void PixPool::MarkPending(const QString& url, Holvikapi* api)
{
    // The list may hold the same address more than once; the mark is replaced by the newest one.
    pendingUrls_.append(url);
    PendingMark mark;
    mark.api = api;
    mark.sinceMs = NowMs();
    pendingMarks_.insert(url, mark);
}

void PixPool::RemovePending(const QString& url)
{
    // Removes one occurrence; the mark stays while another occurrence is still listed.
    pendingUrls_.removeOne(url);
    if (!pendingUrls_.contains(url))
        pendingMarks_.remove(url);
}

QString PixPool::TakePending(const QString& issuedUrl)
{
    QString url = NormalUrl(issuedUrl);
    if (!pendingUrls_.contains(url)) {
        for (const QString& pending : qAsConst(pendingUrls_)) {
            if (NormalUrl(pending) == url) {
                url = pending;
                break;
            }
        }
    }
    RemovePending(url);
    return url;
}

QPixmap PixPool::DefaultProfilePixmap()
{
    // Loaded once. Copies share its cache key, which KeepThumb compares.
    static const QPixmap picture(QStringLiteral(":/Holvik/image/img_profile.png"));
    return picture;
}

bool PixPool::StoreAnswer(const QString& url, const QByteArray& body, QObject* widget)
{
    if (body.isEmpty()) {
        WriteLog(1, "PixPool::StoreAnswer", "the answer holds no picture (0 bytes)");
        return false;
    }
    // Decoding a picture and writing its cache file took 10-130 ms each on the GUI thread, and a
    // page of thumbnails arrives back to back: both run on a worker, and the address stays on its
    // way (IsPending) until the picture is in memory.
    const int generation = clearGeneration_;
    // True means the work is queued, not that a picture was found; the address stays pending until
    // FinishAnswer.
    decodingUrls_.insert(url);
    QPointer<QObject> view(widget);
    // The QPointer turns a widget deleted in the meantime into null before FinishAnswer gets it.
    RunBeside(DecodeAndWrite(url, body), [url, generation, view](const QImage& image) { FinishAnswer(url, image, generation, view.data()); });
    return true;
}

void PixPool::DecodeAnswer(const QString& url, const QByteArray& body, QObject* receiver,
                           std::function<void(QImage)> done)
{
    // The same decode and write, but the picture goes to `done`, and decodingUrls_ is not touched.
    RunBeside(DecodeAndWrite(url, body), ForThisSession(receiver, std::move(done)));
}

QPixmap PixPool::HeldThumb(const QString& key)
{
    // Memory only; unlike GetThumbPixmap it never reads the disk.
    const QPixmap* held = thumbCache_.object(key);
    return held ? *held : QPixmap();
}

void PixPool::ReadCachedLater(const QString& key, QObject* receiver, std::function<void(QImage)> done)
{
    const QString path = GetCacheFilePath(key);
    // The path is worked out on the calling thread; only the read and the decode run on the pool.
    RunBeside([path] { return ReadCacheImage(path); }, ForThisSession(receiver, std::move(done)));
}

std::function<QImage()> PixPool::DecodeAndWrite(const QString& url, const QByteArray& body)
{
    // The received bytes are written as they are, without re-encoding, and only when they decode.
    const QString path = GetCacheFilePath(url);
    return [body, path] {
        const QImage image = QImage::fromData(body);
        if (!image.isNull() && !path.isEmpty())
            WriteCacheBytes(path, body);  // a failure only costs a fetch
        return image;
    };
}

std::function<void(QImage)> PixPool::ForThisSession(QObject* receiver, std::function<void(QImage)> done)
{
    // Receiver and generation are captured now and checked when the result comes back.
    QPointer<QObject> guard(receiver);
    const int generation = clearGeneration_;
    return [guard, generation, done](QImage image) {
        // Log-out in between: the picture belongs to the session that asked for it (its receiver
        // would store it into the emptied caches).
        if (guard && generation == clearGeneration_)
            done(std::move(image));
    };
}

void PixPool::SetDecodeHookForTest(std::function<void()> hook)
{
    g_decodeHook = std::move(hook);
}

void PixPool::WaitForDecodesForTest()
{
    // Waits for the pool, then delivers the queued calls the workers posted to the application
    // object.
    DecodeThreads()->waitForDone();
    QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
}

void PixPool::RunBeside(std::function<QImage()> work, std::function<void(QImage)> then)
{
    // The work runs on the pool. Its result goes to `then` through a queued call on the
    // application object, which runs on that object's thread; with no application, the result is
    // dropped.
    DecodeThreads()->start([work, then, hook = g_decodeHook] {
        if (hook)
            hook();
        QImage image = work();
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Handed on as the only reference, so that a pixmap made of it takes its pixels in place
        // (a copy would leave the decoded block free in the worker's heap).
        QMetaObject::invokeMethod(
            app, [image = std::move(image), then]() mutable { then(std::move(image)); }, Qt::QueuedConnection);
    });
}

void PixPool::FinishAnswer(const QString& url, const QImage& image, int generation, QObject* widget)
{
    // Log-out in between: the picture belongs to the session that asked for it.
    if (generation != clearGeneration_)
        return;
    // The generation check comes first, because ClearAll has already emptied decodingUrls_ for an
    // old session.
    decodingUrls_.remove(url);
    if (image.isNull()) {
        WriteLog(1, "PixPool::StoreAnswer", "the answer holds no picture");
        return;
    }
    KeepThumb(url, QPixmap::fromImage(image));
    // Repaints the widget that asked, so it picks the picture up from the cache.
    if (QWidget* view = qobject_cast<QWidget*>(widget))
        view->update();
}

QThreadPool* PixPool::DecodeThreads()
{
    // Two threads: pictures arrive a few at a time, and the GUI keeps the other cores.
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool(QCoreApplication::instance());
        threads->setMaxThreadCount(2);
        threads->setExpiryTimeout(5000);
        return threads;
    }();
    return pool;
}

void PixPool::RequestProfileThumb(Holvikapi* api, quint64 team, quint64 user, int size, QWidget* widget)
{
    const QString url = GetProfileThumbUrl(team, user, size);
    // Nothing is sent when the user has no picture address, when the thumbnail is already in
    // memory or on disk, or when a request for it is still pending.
    if (url.isEmpty() || HasThumb(url))
        return;
    get_thumb_profile_Arg arg;
    arg.request_url = url;
    arg.team = team;
    arg.user = user;
    arg.widget = widget;
    if (IsPending(url))
        return;
    MarkPending(url, api);
    // When no request goes out, the default picture is kept in memory only.
    if (!api || !api->get_thumb_profile(arg, this, &PixPool::_get_thumb_profile_finished_callback)) {
        RemovePending(url);
        // Until log-out the rows show the default picture; the next session asks again.
        StorePixmap(url, DefaultProfilePixmap(), false, true);
    }
}

void PixPool::RequestThumbFile(Holvikapi* api, const QString& url, QWidget* widget)
{
    if (HasThumb(url))
        return;
    get_thumb_file_Arg arg;
    arg.request_url = url;
    arg.widget = widget;
    if (IsPending(url))
        return;
    MarkPending(url, api);
    // On failure only the pending mark is removed; no default is stored, so the next call tries
    // again.
    if (!api || !api->get_thumb_file(arg, this, &PixPool::_get_thumb_file_finished_callback))
        RemovePending(url);
}

void PixPool::_get_thumb_profile_finished_callback(void* context, common_Ret* result)
{
    Q_UNUSED(context);  // the pool may be released by now: only the static caches are used
    auto* ret = static_cast<get_thumb_profile_Ret*>(result);
    // A result of 0 carries the body. Results other than 6, 204 and 304 keep the default picture
    // in memory until ClearAll; those three store nothing, so the next request asks again.
    const QString url = TakePending(ret->arg.request_url);
    if (ret->http_result == 0)
        StoreAnswer(url, ret->data, ret->arg.widget.data());
    else if (ret->http_result != 6 && ret->http_result != 204 && ret->http_result != 304)
        StorePixmap(url, DefaultProfilePixmap(), false, true);
}

void PixPool::_get_thumb_file_finished_callback(void* context, common_Ret* result)
{
    Q_UNUSED(context);
    auto* ret = static_cast<get_thumb_file_Ret*>(result);
    // Only a result of 0 stores anything; otherwise HasThumb stays false and the next request asks
    // again.
    const QString url = TakePending(ret->arg.request_url);
    if (ret->http_result == 0)
        StoreAnswer(url, ret->data, ret->arg.widget.data());
}

QPixmap PixPool::GetProfileThumb(quint64 team, quint64 user, int size)
{
    // The profile thumbnail from memory or disk, then kept in memory; null while it has not been
    // fetched.
    return GetThumbPixmap(GetProfileThumbUrl(team, user, size), true);
}
