// The picture pool: emoji set loading, thumbnail addresses, the memory and disk caches with their
// scrambled file format, and profile and file thumbnails fetched from the local service with every
// way a request can end; finally the organisation tree showing pictures through the pool.

#include "api/ApiReply.h"
#include "api/FileRecords.h"
#include "api/StorageRecords.h"
#include "app/CipherUtil.h"
#include "app/CommonUtilFolders.h"
#include "app/DpiUtil.h"
#include "image/PixPool.h"
#include "org/OrgSession.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/FreshProcess.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"
#include "tests/support/WorkerGate.h"

#include <QtCore/QBuffer>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>
#include <QtTest/QtTest>

#include <atomic>
#include <chrono>
#include <csignal>
#include <future>
#include <memory>
#include <sys/resource.h>

using namespace OrgFixture;

namespace {

// Team and department ids the fixture team is built with; kNoPicture is the user for whom the
// tests expect no profile address, no request and only the default picture.
const quint64 kTeam = 1;
const quint64 kDepartment = 13;
const quint64 kNoPicture = 104;
// Built with an explicit length of 8 so the array holds exactly the eight PNG signature bytes; the
// cache checks compare stored bytes against it both before and after unscrambling.
const QByteArray kPngSignature("\x89PNG\r\n\x1a\n", 8);

// Counts paint events so a test can tell whether the pool repainted the widget it was handed with
// a request; Shown() settles the widget and sets the count back to 0 first.
class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Hex of the SHA-256 of the UTF-8 text, used to rebuild the expected cache file name without going
// through PixPool::GetCacheFilePath.
QByteArray Sha256Hex(const QString& text)
{
    return QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex();
}

// A single solid colour keeps the pixel checks simple, also after lossy storage where only nearby
// values survive.
QPixmap Filled(int width, int height, const QColor& colour)
{
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

// Noise compresses badly: a picture whose file is surely larger than a few bytes.
QPixmap Noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // Fixed seed, so the picture is the same on every run; each step's upper 24 bits become the
    // pixel's RGB value.
    quint32 state = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1103515245u + 12345u;
            image.setPixel(x, y, state >> 8);
        }
    }
    return QPixmap::fromImage(image);
}

// Encodes the picture into memory as PNG; the result serves as a scripted service answer body and
// as input to DecodeAnswer.
QByteArray PngBytes(const QPixmap& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Converted to ARGB32 so that it compares equal to the pool's default picture converted the same
// way, whatever format the resource loads in.
QImage DefaultProfileImage()
{
    return QImage(QStringLiteral(":/Holvik/image/img_profile.png")).convertToFormat(QImage::Format_ARGB32);
}

// Hidden files are listed too, so a leftover file whose name starts with a dot still makes the
// list non-empty.
QStringList ThumbFolderEntries()
{
    return QDir(CommonUtil::GetThumbFolder()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// Runs against a LocalService and a signed-in session, with the organisation tree and the pool as
// its picture source; each test starts from an empty memory cache, no thumbnail folder and a fresh
// request object.
class TestPixPool : public QObject
{
    Q_OBJECT

private slots:
    // Runs once: the service and the session provider stay for the whole run, and the emoji
    // fixture is written into the two temporary folders before any test loads it.
    void initTestCase()
    {
        QVERIFY(InstallEnglish(english_));
        QVERIFY(StartService(service_));
        OrgSession::GetInstance()->SetProvider(&session_);
        QVERIFY(emojiDir_.isValid());
        QVERIFY(bareDir_.isValid());
        WriteEmojiFixture();
    }

    void init()
    {
        // Scale 1 makes a requested size of 80 give "r80x80" in addresses; the address tests
        // change it per row.
        DpiUtil::SetScaleFactorForTest(1.0f);
        // Puts back the time-outs that the delay and old-mark cases shorten.
        ApiReply::SetTimeoutsForTest(0, 0);
        ResetService(service_);
        SignIn(service_);
        // Memory cache and thumbnail folder are both emptied so no picture carries over from an
        // earlier test, in memory or on disk.
        PixPool::ClearAll();
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        // A new request object per test, so GetRequestCount counts only this test's requests.
        api_ = std::make_unique<Holvikapi>();
        TeamPool::Clear();
        QVector<user_info> users;
        // Users 102, 103 and kNoPicture take their profile address from the service's state, so
        // what each test fetches matches what the service serves.
        for (quint64 index : {quint64(102), quint64(103), kNoPicture}) {
            user_info user = User(kTeam, index, QStringLiteral("User %1").arg(index), kDepartment);
            user.profile_image = service_.State().User(index).value(QStringLiteral("profile_image")).toString();
            users.append(user);
        }
        // User 201's address sits on another host with a port, an encoded question mark and a
        // query; profileAddresses expects it kept with only the size segment inserted.
        user_info elsewhere = User(kTeam, 201, QStringLiteral("Elsewhere"), kDepartment);
        elsewhere.profile_image = QStringLiteral("https://img.test:8443/p/a%3Fb.png?x=1&y=%2B");
        users.append(elsewhere);
        StoreTeam(kTeam, QStringLiteral("Vrel Works"), {Department(kTeam, kDepartment, QStringLiteral("Desk"), 0)}, users);
    }

    void cleanup()
    {
        // Drops the request object first, then lets the service send whatever answer a test left
        // held, so no held connection carries into the next test.
        api_.reset();
        service_.ReleaseHeld();
    }

    // ---- emoji

    void emojiBeforeLoadingAndWithoutList()
    {
        IN_FRESH_PROCESS();  // the set is process-wide: once loaded it stays
        // Before any folder is loaded a lookup gives a null picture.
        QVERIFY(PixPool::GetInstance()->GetEmojiPixmap(0x1F600, QSize(18, 18)).isNull());
        PixPool::GetInstance()->LoadEmojiFolder(bareDir_.path());  // pictures but no "emoji.dat"
        // The bare folder holds a picture named for 1f600, yet without the list neither the images
        // nor the categories are filled.
        QVERIFY(PixPool::EmojiImages().isEmpty());
        QVERIFY(PixPool::emojiCategories_.isEmpty());
        QVERIFY(PixPool::GetInstance()->GetEmojiPixmap(0x1F600, QSize(18, 18)).isNull());
    }

    void emojiSet()
    {
        PixPool* pool = PixPool::GetInstance();
        pool->LoadEmojiFolder(emojiDir_.path());
        // The fixture list groups codes under numbered headers; " 1f601 " with its spaces still
        // counts, and the blank line before it adds nothing.
        QCOMPARE(PixPool::emojiCategories_.values(1), (QList<QString>{QStringLiteral("1f600"), QStringLiteral("1f601")}));
        QCOMPARE(PixPool::emojiCategories_.values(2), QList<QString>{QStringLiteral("1f332")});
        QCOMPARE(PixPool::emojiCategories_.size(), 3);  // nothing before the first header, under [0] or [8]
        // Only the three codes both listed and backed by a picture file appear: 1f44d and 1f44e
        // are listed without a file, and notes.png and the folder named 1f4a9 are not among the
        // keys.
        QCOMPARE(PixPool::EmojiImages().keys(), (QList<uint>{0x1F332, 0x1F600, 0x1F601}));
        // The fixture pictures are 36 x 36; asking for 18 x 18 returns that size.
        QCOMPARE(pool->GetEmojiPixmap(0x1F600, QSize(18, 18)).size(), QSize(18, 18));
        // ClearAll empties the thumbnail caches but not the emoji set: the same picture and all
        // three category entries are still there afterwards.
        PixPool::ClearAll();
        QCOMPARE(pool->GetEmojiPixmap(0x1F600, QSize(18, 18)).size(), QSize(18, 18));
        QCOMPARE(PixPool::emojiCategories_.size(), 3);
    }

    // A text painted while the set is still being decoded gets its picture at once instead of
    // waiting for the whole set (some 1,800 pictures at start-up).
    void emojiWhileTheSetIsDecoded()
    {
        // A promise shared with the hook lets the test hold the set's decoding and release it
        // later; the flag lives in a shared_ptr so the hook can still set it if it runs past this
        // function.
        auto release = std::make_shared<std::promise<void>>();
        const std::shared_future<void> released = release->get_future().share();
        // The set's decoding waits at the hook until released (or, with a fault, until the hook gives
        // up): a call that waited for the set would return only after the hook did.
        auto hookEnded = std::make_shared<std::atomic<bool>>(false);
        PixPool::SetEmojiDecodeHookForTest([released, hookEnded] {
            // The wait is bounded, so a set that never finishes cannot block the run for good.
            released.wait_for(std::chrono::milliseconds(10000 * TimeFactor()));
            *hookEnded = true;
        });
        PixPool* pool = PixPool::GetInstance();
        pool->LoadEmojiFolder(emojiDir_.path());
        // Asked while the hook still holds the set: it must come from the picture's own file.
        const QImage picture = pool->GetEmojiPixmap(0x1F601, QSize(18, 18)).toImage();
        // 1f44d is listed (under [0]) but has no file, so it stays null instead of waiting for the
        // set.
        const bool listedWithoutFile = pool->GetEmojiPixmap(0x1F44D, QSize(18, 18)).isNull();
        // Read before the release so it records whether both calls returned while the hook was
        // still waiting.
        const bool setStillHeld = !*hookEnded;
        // Released and unhooked before any check, because a failing QVERIFY returns at once and
        // would otherwise leave the hook in place and the decoding held.
        release->set_value();
        PixPool::SetEmojiDecodeHookForTest(nullptr);
        QVERIFY2(setStillHeld, "the pictures waited for the whole set");
        QCOMPARE(picture.size(), QSize(18, 18));
        // (9, 9) is the centre of the 18 x 18 result; the fixture pictures are plain yellow.
        QCOMPARE(picture.pixelColor(9, 9), QColor(Qt::yellow));
        QVERIFY(listedWithoutFile);
        // The set, once decoded, serves the same sizes.
        QCOMPARE(PixPool::EmojiImages().keys(), (QList<uint>{0x1F332, 0x1F600, 0x1F601}));
        QCOMPARE(pool->GetEmojiPixmap(0x1F600, QSize(18, 18)).size(), QSize(18, 18));
    }

    // ---- keys and caches

    void emptyKeyTouchesNothing()
    {
        // The folder is removed first so the checks can see that neither call creates it again.
        const QString folder = CommonUtil::GetThumbFolder();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(PixPool::GetThumbPixmap(QString(), true).isNull());
        QVERIFY(!QFileInfo::exists(folder));
        // The empty key counts as known, without touching the folder.
        QVERIFY(PixPool::HasThumb(QString()));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void emptyCacheFileCountsButShowsNothing()
    {
        const QString key = QStringLiteral("https://img.test/r80x80/empty.png");
        const QString path = PixPool::GetCacheFilePath(key);
        // The cache file name is the SHA-256 hex of the whole key, directly under the thumbnail
        // folder.
        QCOMPARE(path, CommonUtil::GetThumbFolder() + QLatin1Char('/') + QString::fromLatin1(Sha256Hex(key)));
        // Opening for writing creates a zero-byte file.
        QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QVERIFY(PixPool::HasThumb(key));
        QVERIFY(PixPool::GetThumbPixmap(key, true).isNull());
        // Unlike a file with unreadable contents (see fileWithoutPictureIsRemoved), an empty file
        // is kept.
        QVERIFY(QFileInfo::exists(path));
        // No request either: an empty file means "known, nothing to show".
        PixPool::GetInstance()->RequestThumbFile(api_.get(), key, nullptr);
        QCOMPARE(api_->GetRequestCount(), 0);
    }

    void addresses_data()
    {
        // Each row gives host, path, size and scale factor; the expected size segment is size
        // times factor, e.g. 80 × 1.5 = 120 gives "r120x120". An empty host or path or a size of 0
        // gives an empty address, port 443 is dropped while 8443 is kept, and '?', ' ' and '#' in
        // the path are percent-encoded as %3F, %20 and %23.
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        QTest::addColumn<float>("factor");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "img.test" << "/a/b.png" << 80 << 1.0f << "https://img.test/r80x80/a/b.png";
        QTest::newRow("empty host") << "" << "/a/b.png" << 80 << 1.0f << "";
        QTest::newRow("empty path") << "img.test" << "" << 80 << 1.0f << "";
        QTest::newRow("size 0") << "img.test" << "/a/b.png" << 0 << 1.0f << "";
        QTest::newRow("factor 1.5") << "img.test" << "/a/b.png" << 80 << 1.5f << "https://img.test/r120x120/a/b.png";
        QTest::newRow("host with its port") << "img.test:8443" << "/a.png" << 80 << 1.0f << "https://img.test:8443/r80x80/a.png";
        QTest::newRow("default port dropped") << "img.test:443" << "/a.png" << 80 << 1.0f << "https://img.test/r80x80/a.png";
        QTest::newRow("decoded question mark stays in the path") << "img.test" << "/a?b #c.png" << 40 << 1.0f
                                                                 << "https://img.test/r40x40/a%3Fb%20%23c.png";
    }
    void addresses()
    {
        QFETCH(QString, host);
        QFETCH(QString, path);
        QFETCH(int, size);
        QFETCH(float, factor);
        QFETCH(QString, expected);
        // Set before the calls, because the address takes its size from the scale factor.
        DpiUtil::SetScaleFactorForTest(factor);
        QCOMPARE(PixPool::MakeThumbUrl(host, path, size), expected);
        // The third argument, 77 here, changes the address in none of the rows.
        QCOMPARE(PixPool::GetThumbUrl(host, path, 77, size), expected);
    }

    void profileAddresses()
    {
        // Host the local service answers file requests on.
        const QString file = service_.Host(Role::File);
        // User 102's stored address carries "?v=3"; it stays after the path with the size segment
        // put before the path.
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, 102, 80), QStringLiteral("https://%1/r80x80/profile/102.png?v=3").arg(file));
        // User 103's path holds an encoded question mark, which stays encoded instead of starting
        // a query.
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, 103, 80), QStringLiteral("https://%1/r80x80/profile/aiko%3Fsmall.png").arg(file));
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, 201, 80), QStringLiteral("https://img.test:8443/r80x80/p/a%3Fb.png?x=1&y=%2B"));
        DpiUtil::SetScaleFactorForTest(1.5f);
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, 201, 80), QStringLiteral("https://img.test:8443/r120x120/p/a%3Fb.png?x=1&y=%2B"));
        // No address for the user without a picture, for an unknown user (999) or for size 0.
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, kNoPicture, 80), QString());
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, 999, 80), QString());
        QCOMPARE(PixPool::GetProfileThumbUrl(kTeam, 102, 0), QString());

        // Neither request is sent: the request object counts none, and once outstanding requests
        // are back the service has seen no file request.
        PixPool::GetInstance()->RequestProfileThumb(api_.get(), kTeam, kNoPicture, 80, nullptr);
        PixPool::GetInstance()->RequestProfileThumb(api_.get(), kTeam, 999, 80, nullptr);
        QCOMPARE(api_->GetRequestCount(), 0);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role::File), 0);
    }

    void cacheFileFormats_data()
    {
        // The format name decides the stored encoding: "png" in either case is stored as PNG, and
        // anything else (empty, JPG, BMP) is expected to be stored as JPEG after unscrambling.
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("png");
        QTest::newRow("png") << "png" << true;
        QTest::newRow("PNG") << "PNG" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("JPG") << "JPG" << false;
        QTest::newRow("BMP") << "BMP" << false;
    }
    void cacheFileFormats()
    {
        QFETCH(QString, format);
        QFETCH(bool, png);
        const QPixmap picture = Filled(30, 20, QColor(200, 40, 90));
        const QString path = PixPool::GetCacheFilePath(QStringLiteral("format ") + format);
        QVERIFY(PixPool::WriteCacheFile(path, format, picture));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        // On disk the bytes start with neither the PNG signature nor the JPEG start marker: the
        // file is scrambled.
        QVERIFY(!stored.startsWith(kPngSignature));
        QVERIFY(!stored.startsWith("\xFF\xD8"));
        QPixmap read;
        QVERIFY(PixPool::ReadCacheFile(path, read));
        QCOMPARE(read.size(), picture.size());
        const QImage readImage = read.toImage().convertToFormat(QImage::Format_RGB32);
        // PNG is lossless, so the pictures are equal pixel for pixel; JPEG is lossy, so only the
        // centre pixel (15, 10) is checked, within 3 per channel.
        if (png) {
            QCOMPARE(readImage, picture.toImage().convertToFormat(QImage::Format_RGB32));
        } else {
            const QColor centre = readImage.pixelColor(15, 10);
            QVERIFY(qAbs(centre.red() - 200) <= 3 && qAbs(centre.green() - 40) <= 3 && qAbs(centre.blue() - 90) <= 3);
        }
        QCOMPARE(PixPool::LoadCacheFile(path).size(), picture.size());
        // Unscrambling with kCacheSeed reveals the signature of the format chosen above.
        QVERIFY(SignatureOf(path, png));
    }

    void storePixmapFlags()
    {
        const QString key = QStringLiteral("https://img.test/r80x80/store.png");
        const QString path = PixPool::GetCacheFilePath(key);
        // A null picture is refused and leaves nothing behind.
        QVERIFY(!PixPool::StorePixmap(key, QPixmap(), true, true));
        QVERIFY(!PixPool::HasThumb(key));
        // Of the two flags, the first writes the cache file and the second keeps the picture in
        // memory: with both false the call succeeds, yet nothing is kept and the folder stays
        // empty.
        QVERIFY(PixPool::StorePixmap(key, Filled(8, 8, Qt::red), false, false));
        QVERIFY(!PixPool::HasThumb(key));
        QVERIFY(ThumbFolderEntries().isEmpty());

        QVERIFY(PixPool::StorePixmap(key, Filled(8, 8, Qt::red), false, true));
        QVERIFY(PixPool::HasThumb(key));
        // Memory only: no file, so after ClearAll the key is unknown again.
        QVERIFY(!QFileInfo::exists(path));
        PixPool::ClearAll();
        QVERIFY(!PixPool::HasThumb(key));

        QVERIFY(PixPool::StorePixmap(key, Filled(8, 8, Qt::red), true, false));
        // The key ends in ".png", yet StorePixmap stores the file as JPEG.
        QVERIFY(SignatureOf(path, false));  // stored as JPEG
        QVERIFY(PixPool::HasThumb(key));
        // The picture is read from the file; the false argument does not keep it in memory, which
        // is why removing the file makes the key unknown.
        QCOMPARE(PixPool::GetThumbPixmap(key, false).size(), QSize(8, 8));
        QVERIFY(QFile::remove(path));
        QVERIFY(!PixPool::HasThumb(key));  // read without keeping it in memory
    }

    // Pictures in memory are bounded: the least recently used go beyond the bound, one with a cache
    // file comes back from it, and the shared default picture counts nothing.
    void memoryBoundedByLimit()
    {
        // Each 80 × 80 picture at 4 bytes per pixel is 25,600 bytes, 25 KiB.
        PixPool::SetThumbMemoryLimitForTest(100);  // KiB: four 80 x 80 pictures of 25 KiB
        const auto key = [](int i) { return QStringLiteral("https://img.test/r80x80/bound/%1.png").arg(i); };
        // Only key 0 also gets a cache file; keys 1 to 3 are kept in memory only.
        QVERIFY(PixPool::StorePixmap(key(0), Filled(80, 80, Qt::red), true, true));
        for (int i = 1; i <= 3; ++i)
            QVERIFY(PixPool::StorePixmap(key(i), Filled(80, 80, Qt::green), false, true));
        // With this use the order from least recently used is 0, 2, 3, 1.
        QVERIFY(!PixPool::GetThumbPixmap(key(1), false).isNull());  // used: stays longer than 2 and 3
        // Without a library object the default picture is kept for the colleague: it evicts nothing.
        PixPool::GetInstance()->RequestProfileThumb(nullptr, kTeam, 102, 80, nullptr);
        // The default picture is kept under the profile address, yet the four stored keys are all
        // still in memory.
        const QString defaultUrl = PixPool::GetProfileThumbUrl(kTeam, 102, 80);
        QVERIFY(PixPool::HasThumb(defaultUrl));
        for (int i = 0; i <= 3; ++i)
            QVERIFY(PixPool::HasThumb(key(i)));
        // 4 and 5 make six pictures, 150 KiB over a 100 KiB bound: the two least recently used, 0
        // and then 2, leave memory, leaving 3, 1, 4 and 5 at exactly 100 KiB.
        QVERIFY(PixPool::StorePixmap(key(4), Filled(80, 80, Qt::blue), false, true));
        QVERIFY(PixPool::StorePixmap(key(5), Filled(80, 80, Qt::blue), false, true));
        QVERIFY(!PixPool::HasThumb(key(2)));  // least recently used: gone from memory, no file
        QVERIFY(PixPool::HasThumb(key(1)));
        QVERIFY(PixPool::HasThumb(key(4)));
        QVERIFY(PixPool::HasThumb(key(5)));
        // The first one left memory but has its cache file.
        QVERIFY(PixPool::HasThumb(key(0)));
        QCOMPARE(PixPool::GetThumbPixmap(key(0), true).size(), QSize(80, 80));
        // Resets the test limit so later tests are not bounded by 100 KiB.
        PixPool::SetThumbMemoryLimitForTest(0);
    }

    void failedWriteLeavesNoFile()
    {
        // A good file is written first and its bytes kept, so the test can show that a failed
        // replacement leaves it untouched.
        const QString path = PixPool::GetCacheFilePath(QStringLiteral("replace me"));
        QVERIFY(PixPool::WriteCacheFile(path, QStringLiteral("png"), Filled(4, 4, Qt::blue)));
        QFile before(path);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray old = before.readAll();
        before.close();

        // A disk that takes no more than 64 bytes per file.
        rlimit saved{};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 64;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        // The 64 × 64 noise picture encodes to far more than 64 bytes, so both the replacement and
        // the new file must fail.
        const bool replaced = PixPool::WriteCacheFile(path, QStringLiteral("png"), Noise(64));
        const bool fresh = PixPool::WriteCacheFile(path + QStringLiteral("-new"), QStringLiteral("png"), Noise(64));
        // Limit and signal handler are restored before any check, so a failing check cannot leave
        // the cap in place for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        QVERIFY(!replaced);
        QVERIFY(!fresh);
        // Only the original file remains: neither failed write left a partial or temporary file,
        // hidden ones included.
        QCOMPARE(ThumbFolderEntries(), QStringList{QFileInfo(path).fileName()});
        QFile after(path);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QCOMPARE(after.readAll(), old);

        // A directory where the file should be.
        const QString blocked = PixPool::GetCacheFilePath(QStringLiteral("blocked"));
        QVERIFY(QDir().mkpath(blocked));
        QVERIFY(!PixPool::WriteCacheFile(blocked, QStringLiteral("png"), Filled(4, 4, Qt::blue)));
        QCOMPARE(ThumbFolderEntries(), QStringList{QFileInfo(path).fileName()});
    }

    void fileWithoutPictureIsRemoved()
    {
        const QString key = QStringLiteral("https://img.test/r80x80/damaged.png");
        const QString path = PixPool::GetCacheFilePath(key);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 300 bytes of 'x' give no picture once unscrambled.
        file.write(QByteArray(300, 'x'));
        file.close();
        // Before reading, the file alone makes the key count as present.
        QVERIFY(PixPool::HasThumb(key));
        QVERIFY(PixPool::GetThumbPixmap(key, true).isNull());
        // Reading finds no picture and deletes the file.
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!PixPool::HasThumb(key));  // so the next paint fetches it again

        QPixmap read;
        // On a path that cannot be opened the read fails and the out-parameter stays null.
        QVERIFY(!PixPool::ReadCacheFile(path, read));  // gone: cannot be opened
        QVERIFY(read.isNull());
    }

    void replaceAndPreview()
    {
        const QString path = PixPool::GetCacheFilePath(QStringLiteral("original"));
        // ReplaceCacheFile only acts on an existing file; on a missing one it creates nothing.
        PixPool::ReplaceCacheFile(path, QStringLiteral("png"), Filled(5, 5, Qt::green));
        QVERIFY(!QFileInfo::exists(path));  // nothing to replace
        QVERIFY(PixPool::WriteCacheFile(path, QStringLiteral("png"), Filled(5, 5, Qt::green)));
        PixPool::ReplaceCacheFile(path, QStringLiteral("png"), Filled(7, 7, Qt::green));
        QCOMPARE(PixPool::LoadCacheFile(path).size(), QSize(7, 7));
        QVERIFY(PixPool::FileExists(path));

        // A preview needs a non-empty name and a non-null picture; either missing is refused.
        QVERIFY(!PixPool::SetPreviewPixmap(QString(), Filled(3, 3, Qt::red)));
        QVERIFY(!PixPool::SetPreviewPixmap(QStringLiteral("a.png"), QPixmap()));
        QVERIFY(PixPool::SetPreviewPixmap(QStringLiteral("a.png"), Filled(3, 3, Qt::red)));
        QCOMPARE(PixPool::GetPreviewPixmap(QStringLiteral("a.png")).size(), QSize(3, 3));
        QVERIFY(PixPool::GetPreviewPixmap(QString()).isNull());
        // ClearAll empties the previews too.
        PixPool::ClearAll();
        QVERIFY(PixPool::GetPreviewPixmap(QStringLiteral("a.png")).isNull());
    }

    // ---- profile thumbnails from the service

    void twoRowsOneRequest()
    {
        // Both widgets are settled first, so any paint counted later comes from the pool.
        PaintCounter first;
        PaintCounter second;
        QVERIFY(Shown(first) && Shown(second));
        PixPool* pool = PixPool::GetInstance();
        // Two rows for the same user while the first request is outstanding: the second adds no
        // request.
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, &first);
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, &second);
        QCOMPARE(api_->GetRequestCount(), 1);

        const QString url = PixPool::GetProfileThumbUrl(kTeam, 102, 80);
        // The picture must reach memory before the repaint is checked.
        QTRY_VERIFY(!PixPool::GetThumbPixmap(url, true).isNull());
        QTRY_COMPARE(first.paints, 1);
        // The one answer's repaints are done with it; no other answer is on its way.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(first.paints, 1);
        // Only the widget handed with the request that was sent is repainted; the second is not
        // told.
        QCOMPARE(second.paints, 0);
        const auto requests = service_.Requests(Role::File);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        // The stored address's "?v=3" reaches the service as part of the request target.
        QCOMPARE(requests.first().target, QByteArray("/r80x80/profile/102.png?v=3"));

        // The file name is rebuilt from the SHA-256 of the address, independently of
        // GetCacheFilePath.
        const QString path = CommonUtil::GetThumbFolder() + QLatin1Char('/') + QString::fromLatin1(Sha256Hex(url));
        QVERIFY(QFileInfo::exists(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Stored scrambled: the file does not start with the PNG signature.
        QVERIFY(!file.read(8).startsWith(kPngSignature));
        QPixmap read;
        QVERIFY(PixPool::ReadCacheFile(path, read));
        QCOMPARE(read.size(), QSize(80, 80));
        QCOMPARE(pool->GetProfileThumb(kTeam, 102, 80).size(), QSize(80, 80));

        // Cached now: no second request, also after log-out (from disk).
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, &first);
        PixPool::ClearAll();
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, &first);
        // Zero for both: the first request is answered from memory, the second from the cache file
        // after ClearAll.
        QCOMPARE(api_->GetRequestCount(), 0);
        QCOMPARE(pool->GetProfileThumb(kTeam, 102, 80).size(), QSize(80, 80));
    }

    void encodedPathReachesTheService()
    {
        PixPool::GetInstance()->RequestProfileThumb(api_.get(), kTeam, 103, 80, nullptr);
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        // The encoded '?' stays encoded on the wire, so the service sees it as part of the path,
        // not as a query.
        QCOMPARE(service_.Requests(Role::File).first().target, QByteArray("/r80x80/profile/aiko%3Fsmall.png"));
        const QString url = PixPool::GetProfileThumbUrl(kTeam, 103, 80);
        QTRY_VERIFY(!PixPool::GetThumbPixmap(url, true).isNull());
        QVERIFY(QFileInfo::exists(PixPool::GetCacheFilePath(url)));
    }

    void widgetAndPoolGoneBeforeTheAnswer()
    {
        // The service holds a dark cyan picture back until released.
        Answer held(Response::Text(PngBytes(Filled(80, 80, Qt::darkCyan)), 200, "image/png"));
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/r80x80/profile/102.png"), held);
        auto* widget = new PaintCounter;
        QVERIFY(Shown(*widget));
        PixPool::GetInstance()->RequestProfileThumb(api_.get(), kTeam, 102, 80, widget);
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        // Widget and pool go away while the request is still unanswered.
        delete widget;
        PixPool::ReleaseInstance();
        service_.ReleaseHeld();
        const QString url = PixPool::GetProfileThumbUrl(kTeam, 102, 80);
        // Once released, the answer is still written to the cache file, and reading it gives the
        // dark cyan picture.
        QTRY_VERIFY(QFileInfo::exists(PixPool::GetCacheFilePath(url)));
        QCOMPARE(PixPool::GetThumbPixmap(url, true).toImage().pixelColor(40, 40), QColor(Qt::darkCyan));
    }

    void profileFailuresShowTheDefault_data()
    {
        // Three failures: a 500 error, a connection closed without an answer, and an answer
        // delayed 1500 ms past a 500 ms time-out.
        QTest::addColumn<QString>("failure");
        QTest::newRow("500") << "500";
        QTest::newRow("closed connection") << "closed";
        QTest::newRow("delay past the time-out") << "delay";
    }
    void profileFailuresShowTheDefault()
    {
        QFETCH(QString, failure);
        Answer answer(Response::Error(500, "server_error"));
        if (failure == QLatin1String("closed")) {
            answer = Answer(Response::Text(QByteArray()));
            answer.mode = Response::Close;
        } else if (failure == QLatin1String("delay")) {
            ApiReply::SetTimeoutsForTest(500, 0);
            answer = Answer(Response::Text(QByteArray(), 200, "image/png"));
            answer.delayMs = 1500;
        }
        service_.Script(Role::File, "GET", QStringLiteral("/r80x80/profile/102.png"), answer);
        PixPool* pool = PixPool::GetInstance();
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        const QString url = PixPool::GetProfileThumbUrl(kTeam, 102, 80);
        // Waits until the address counts as held, here with the default picture.
        QTRY_VERIFY_WITH_TIMEOUT(PixPool::HasThumb(url), 10000);
        QCOMPARE(pool->GetProfileThumb(kTeam, 102, 80).toImage().convertToFormat(QImage::Format_ARGB32), DefaultProfileImage());
        // The default picture is kept in memory only, never written as the cache file.
        QVERIFY(!QFileInfo::exists(PixPool::GetCacheFilePath(url)));
        // How many file requests the service has seen so far, so the later wait asks for exactly
        // one more.
        const int sent = service_.RequestCount(Role::File);

        // Shown from memory until log-out; afterwards the service is asked again.
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        QCOMPARE(api_->GetRequestCount(), 0);
        // ClearAll drops the default, and with the scripts gone the next request gets the
        // service's real 80 × 80 picture.
        PixPool::ClearAll();
        service_.ClearScripts();
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        QVERIFY(service_.WaitForRequests(Role::File, sent + 1, 10000));
        QTRY_COMPARE(pool->GetProfileThumb(kTeam, 102, 80).size(), QSize(80, 80));
    }

    void refusedRequestShowsTheDefault()
    {
        // With no access token the request is refused before anything is sent; the default picture
        // is in memory straight away, with no waiting, and there is no file or service request.
        Holvikapi::SetAccessToken(QString());
        PixPool::GetInstance()->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        const QString url = PixPool::GetProfileThumbUrl(kTeam, 102, 80);
        QCOMPARE(PixPool::GetThumbPixmap(url, true).toImage().convertToFormat(QImage::Format_ARGB32), DefaultProfileImage());
        QVERIFY(!QFileInfo::exists(PixPool::GetCacheFilePath(url)));
        QCOMPARE(service_.RequestCount(Role::File), 0);
    }

    void cancelledStoresNothing()
    {
        // The held answer keeps the request outstanding while the test reports it cancelled by
        // hand.
        Answer held(Response::Text(QByteArray(), 200, "image/png"));
        held.mode = Response::Hold;
        service_.Script(Role::File, "GET", QStringLiteral("/r80x80/profile/102.png"), held);
        PixPool* pool = PixPool::GetInstance();
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        const QString url = PixPool::GetProfileThumbUrl(kTeam, 102, 80);

        // What the library reports for a request cancelled under it.
        get_thumb_profile_Ret cancelled;
        // The finished callback is called directly with the cancelled result and the request's
        // address, as the library would report it.
        cancelled.http_result = 6;
        cancelled.arg.request_url = url;
        PixPool::_get_thumb_profile_finished_callback(pool, &cancelled);
        // Unlike the failures above, a cancellation stores nothing, not even the default.
        QVERIFY(!PixPool::HasThumb(url));

        // The mark went with it: the next paint asks again.
        service_.ClearScripts();
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        QVERIFY(service_.WaitForRequests(Role::File, 2, 10000));
    }

    void silentEndsReleaseTheMark_data()
    {
        // Five ends that bring no picture: an empty 200 body, a 304 without a body, the request
        // object destroyed, the request object cleared, and a mark older than the held request's
        // time-out with its retry.
        QTest::addColumn<QString>("end");
        QTest::newRow("empty body") << "empty";
        QTest::newRow("not modified without a body") << "304";
        QTest::newRow("request object destroyed") << "destroyed";
        QTest::newRow("request object cleared") << "cleared";
        QTest::newRow("mark older than a request with its retry") << "old";
    }
    void silentEndsReleaseTheMark()
    {
        QFETCH(QString, end);
        Answer answer(Response::Text(QByteArray(), 200, "image/png"));
        // The 304 and empty-body cases answer at once; the other three hold the answer so the
        // request is still outstanding when it ends.
        if (end == QLatin1String("304"))
            answer = Answer(Response::Empty(304));
        else if (end != QLatin1String("empty"))
            answer.mode = Response::Hold;
        // The script answers only the first request, so the second gets the service's picture,
        // which the check at the end expects at 80 × 80.
        answer.times = 1;
        service_.Script(Role::File, "GET", QStringLiteral("/r80x80/profile/102.png"), answer);
        PixPool* pool = PixPool::GetInstance();
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));

        // While the first request runs, a second paint sends nothing.
        if (answer.mode == Response::Hold) {
            pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
            QCOMPARE(api_->GetRequestCount(), 1);
        }
        // "destroyed" replaces the object, destroying the one holding the request; "cleared" keeps
        // the object but clears it.
        if (end == QLatin1String("destroyed"))
            api_ = std::make_unique<Holvikapi>();
        else if (end == QLatin1String("cleared"))
            api_->Clear();
        // The held request keeps its own, longer timer. The shortened one still lets the next
        // request reach the service on a loaded machine.
        const int shortenedMs = HeldAnswerTimeoutMs();
        // For "old" only the shortened time-out is set, and the held request stays outstanding;
        // every other case waits until the request object has nothing outstanding.
        if (end == QLatin1String("old"))
            ApiReply::SetTimeoutsForTest(shortenedMs, 0);
        else
            QTRY_COMPARE(api_->GetRequestCount(), 0);
        // For example, with a shortened interval of 300 ms the wait is 2 × 300 + 50 = 650 ms; the
        // other cases wait 250 ms.
        QTest::qWait(end == QLatin1String("old") ? 2 * shortenedMs + 50 : 250);  // past twice the shortened interval

        // In each case the mark is gone: this request reaches the service and the picture arrives.
        pool->RequestProfileThumb(api_.get(), kTeam, 102, 80, nullptr);
        QVERIFY(service_.WaitForRequests(Role::File, 2, 10000));
        QTRY_COMPARE(pool->GetProfileThumb(kTeam, 102, 80).size(), QSize(80, 80));
    }

    // ---- file thumbnails

    void fileThumbnails()
    {
        // A file thumbnail address at size 64 gives "r64x64" before the path.
        const QString url = PixPool::MakeThumbUrl(service_.Host(Role::File), QStringLiteral("/thumb/f-1.png"), 64);
        service_.Script(Role::File, "GET", QStringLiteral("/r64x64/thumb/f-1.png"), Answer(Response::Error(500, "server_error")), QString());
        PaintCounter view;
        QVERIFY(Shown(view));
        PixPool* pool = PixPool::GetInstance();
        // On a failed file thumbnail nothing is kept: no memory entry, no file and no repaint,
        // unlike a failed profile picture, which shows the default.
        pool->RequestThumbFile(api_.get(), url, &view);
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        QTRY_COMPARE(api_->GetRequestCount(), 0);
        QVERIFY(!PixPool::HasThumb(url));
        QVERIFY(ThumbFolderEntries().isEmpty());
        QCOMPARE(view.paints, 0);

        service_.ClearScripts();
        // With the script cleared, asking again reaches the service, and the picture is stored in
        // memory and on disk and the view repainted once.
        pool->RequestThumbFile(api_.get(), url, &view);
        QVERIFY(service_.WaitForRequests(Role::File, 2, 10000));
        QTRY_COMPARE(PixPool::GetThumbPixmap(url, true).size(), QSize(64, 64));
        QTRY_COMPARE(view.paints, 1);
        QVERIFY(QFileInfo::exists(PixPool::GetCacheFilePath(url)));
        QCOMPARE(service_.Requests(Role::File).last().target, QByteArray("/r64x64/thumb/f-1.png"));
    }

    // A feed page hands an answered thumbnail to the pool's workers and stores the picture when it
    // comes back. A decode still on a worker at a log-out belongs to the session that asked for
    // it: the page, still there, is not told, and the next session's memory cache stays without it.
    void decodeHeldAcrossSignOut_data()
    {
        QTest::addColumn<bool>("signedOut");
        QTest::newRow("same session") << false;
        QTest::newRow("signed out and in again meanwhile") << true;
    }
    void decodeHeldAcrossSignOut()
    {
        QFETCH(bool, signedOut);
        // The gate stops each decode on the worker until Open, so the test can sign out while a
        // decode is held.
        WorkerGate gate;
        PixPool::SetDecodeHookForTest(gate.Hook());
        // The scope guard unhooks on every way out, a failing check included.
        const auto unhook = qScopeGuard([] { PixPool::SetDecodeHookForTest(nullptr); });

        const QString url = PixPool::MakeThumbUrl(service_.Host(Role::File), QStringLiteral("/thumb/held.png"), 64);
        QObject page;
        int told = 0;
        // The callback stores into memory only (false for the disk), so a cache file found later
        // can only come from DecodeAnswer itself.
        PixPool::DecodeAnswer(url, PngBytes(Filled(64, 64, Qt::darkGreen)), &page, [&told, url](QImage image) {
            ++told;
            PixPool::StorePixmap(url, QPixmap::fromImage(std::move(image)), false, true);
        });
        // The decode has reached the gate before the session changes.
        QTRY_COMPARE(gate.Arrived(), 1);
        if (signedOut) {
            // ClearAll followed by signing in as user 102 makes a new session while the decode is
            // still held.
            PixPool::ClearAll();
            SignIn(service_, 102);
        }
        gate.Open();
        // Waits until every decode has finished before the checks.
        PixPool::WaitForDecodesForTest();
        QCOMPARE(told, signedOut ? 0 : 1);
        QCOMPARE(PixPool::HeldThumb(url).isNull(), signedOut);
        // The disk cache, shared by the sessions of this account, has it either way.
        QVERIFY(QFileInfo::exists(PixPool::GetCacheFilePath(url)));
    }

    // ---- the organisation tree with the pool as its picture source

    void treeShowsProfilePictures()
    {
        // Installs the pool as the tree's picture source; the tree's rows then ask the pool for
        // their pictures.
        ProfilePictureSource::Install(PixPool::GetInstance());
        DepartmentTree tree;
        tree.setHeaderHidden(true);
        tree.resize(400, 300);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.InitAllDepartment(Teams());
        // Expanding the department shows its users, and the service receives two file requests:
        // one for 102 and one for 103.
        tree.FindDepartmentItem(kTeam, kDepartment)->setExpanded(true);
        QVERIFY(service_.WaitForRequests(Role::File, 2, 10000));
        QTRY_VERIFY(!PixPool::GetInstance()->GetProfileThumb(kTeam, 102, 80).isNull());
        QTRY_VERIFY(!PixPool::GetInstance()->GetProfileThumb(kTeam, 103, 80).isNull());
        QStringList targets;
        for (const auto& request : service_.Requests(Role::File))
            targets << QString::fromLatin1(request.target);
        // Sorted, since the order the two requests arrive in is not fixed.
        targets.sort();
        QCOMPARE(targets, (QStringList{QStringLiteral("/r80x80/profile/102.png?v=3"),
                                       QStringLiteral("/r80x80/profile/aiko%3Fsmall.png")}));

        // The row paints the fetched picture; the row without one keeps the default.
        const QColor fetched = PixPool::GetInstance()->GetProfileThumb(kTeam, 102, 80).toImage().pixelColor(40, 40);
        QTRY_VERIFY(RowShows(tree, 102, fetched));
        QVERIFY(!RowShows(tree, kNoPicture, fetched));
        // The source is uninstalled and the pool released before the check, so later tests start
        // without it.
        ProfilePictureSource::Install(nullptr);
        PixPool::ReleaseInstance();
        QCOMPARE(ProfilePictureSource::Get(), nullptr);
    }

    void releasedPoolWithdrawsAsSource()
    {
        ProfilePictureSource::Install(PixPool::GetInstance());
        // Releasing the pool withdraws it as the source even without Install(nullptr).
        PixPool::ReleaseInstance();
        QCOMPARE(ProfilePictureSource::Get(), nullptr);
    }

private:
    void WriteEmojiFixture()
    {
        // The list has 1f9ff before any header, 1f600 and a space-padded 1f601 under [1], 1f332
        // under [2], 1f44d under [0] and 1f44e under [8].
        QFile list(emojiDir_.filePath(QStringLiteral("emoji.dat")));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("1f9ff\n[1]\n1f600\n\n 1f601 \n[2]\n1f332\n[0]\n1f44d\n[8]\n1f44e\n");
        list.close();
        // Pictures for three listed codes, plus notes.png, which is not a listed code; the folder
        // 1f4a9 is a directory, not a picture.
        for (const char* name : {"1f600.png", "1f601.png", "1f332.png", "notes.png"})
            QVERIFY(Filled(36, 36, Qt::yellow).save(emojiDir_.filePath(QString::fromLatin1(name))));
        QVERIFY(QDir(emojiDir_.path()).mkdir(QStringLiteral("1f4a9")));
        // The bare folder gets only a picture, with no list.
        QVERIFY(Filled(36, 36, Qt::yellow).save(bareDir_.filePath(QStringLiteral("1f600.png"))));
    }

    // Shown and settled: no paint for a while, so that later paints come from the pool.
    static bool Shown(PaintCounter& widget)
    {
        widget.resize(40, 40);
        widget.show();
        if (!QTest::qWaitForWindowExposed(&widget))
            return false;
        // Up to 30 rounds of 100 ms, 3 seconds at most, ending at the first round without a paint.
        for (int rounds = 0; rounds < 30; ++rounds) {
            const int before = widget.paints;
            QTest::qWait(100);
            if (widget.paints == before)
                break;
        }
        // Counting restarts here, so the caller sees only paints that come after.
        widget.paints = 0;
        return true;
    }

    static bool SignatureOf(const QString& path, bool png)
    {
        QFile file(path);
        // An unopenable file counts as having no signature.
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray stored = file.readAll();
        QByteArray plain(stored.size(), Qt::Uninitialized);
        // Unscrambled with the pool's cache seed, then checked for the PNG signature or the JPEG
        // start marker.
        CipherUtil::UnscrambleBytes(plain.data(), stored.constData(), stored.size(), PixPool::kCacheSeed);
        return png ? plain.startsWith(kPngSignature) : plain.startsWith("\xFF\xD8");
    }

    // True when some pixel of the user's row is within a few steps of the colour.
    static bool RowShows(DepartmentTree& tree, quint64 user, const QColor& colour)
    {
        // Without a row for the user there is nothing to compare.
        QTreeWidgetItem* item = tree.FindUserItem(kTeam, user, 0);
        if (!item)
            return false;
        const QRect row = tree.visualItemRect(item);
        // Grabs only the row's area of the viewport.
        const QImage shot = tree.viewport()->grab(row).toImage();
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // Each channel may differ by up to 6 from the colour.
                if (qAbs(pixel.red() - colour.red()) <= 6 && qAbs(pixel.green() - colour.green()) <= 6 &&
                    qAbs(pixel.blue() - colour.blue()) <= 6)
                    return true;
            }
        }
        return false;
    }

    QTranslator english_;
    // One service for the whole run; init resets it and signs in again before every test.
    LocalService service_;
    Session session_;
    // Replaced in init, so request counts start at zero in each test.
    std::unique_ptr<Holvikapi> api_;
    // emojiDir_ holds the list with its pictures, bareDir_ pictures without a list.
    QTemporaryDir emojiDir_;
    QTemporaryDir bareDir_;
};

// Creates the application the widget tests need and runs every private slot as a test.
QTEST_MAIN(TestPixPool)
#include "tst_pixpool.moc"
