/*
 * Checks CommonUtil's file and folder helpers: unique and timestamped names, file type and
 * extension, trailing slashes, deletion of old files, private per-user folders, refusal of
 * symlinked or foreign-owned folders, cache sizes and clearing, write probes, attachment
 * summaries, and turning URLs into local files. Path-only helpers work inside dir_. The user
 * folders live under the real generic cache location, so state there carries over between tests.
 * Tests that touch the same folders therefore only assert what earlier tests cannot change.
 */
#include "api/FileRecords.h"
#include "app/CommonUtilFolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/stat.h>
#include <unistd.h>

class TestFolders : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void uniquePathNumbersTakenNames();
    void uniquePathKeepsOutsideNamesInside_data();
    void uniquePathKeepsOutsideNamesInside();
    void timestampedPath();
    void fileType_data();
    void fileType();
    void fileExtension_data();
    void fileExtension();
    void slashes();
    void deleteOldFiles();
    void userFoldersArePrivate();
    void symlinkedFolderIsRefused();
    void foreignFolderIsRefused();
    void clearCacheAndSizes();
    void dirWritable();
    void attachmentSummary_data();
    void attachmentSummary();
    void localFilesSkipLinks();

private:
    // Created when the test object is built and removed when it is destroyed. It is shared by
    // every test, so each test works in its own subfolder.
    QTemporaryDir dir_;
    QString Touch(const QString& name, const QByteArray& data = QByteArray("x"));
};

// Creates any missing parent folders, then writes data. The path is returned even if the open
// fails, so such a failure shows up in the checks that follow.
QString TestFolders::Touch(const QString& name, const QByteArray& data)
{
    const QString path = dir_.path() + QLatin1Char('/') + name;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

void TestFolders::init()
{
    QVERIFY(dir_.isValid());
}

// A free name is returned as is. For a taken name, the counter is inserted before the last dot and
// raised past numbers already in use: a.b.c gives a.b(1).c, and a name without a dot such as
// README gets (1) appended.
void TestFolders::uniquePathNumbersTakenNames()
{
    const QString d = dir_.path() + QStringLiteral("/u");
    QDir().mkpath(d);
    const QString report = d + QStringLiteral("/report.pdf");
    QCOMPARE(CommonUtil::MakeUniqueFilePath(report), report);
    Touch(QStringLiteral("u/report.pdf"));
    QCOMPARE(CommonUtil::MakeUniqueFilePath(report), d + QStringLiteral("/report(1).pdf"));
    Touch(QStringLiteral("u/report(1).pdf"));
    QCOMPARE(CommonUtil::MakeUniqueFilePath(report), d + QStringLiteral("/report(2).pdf"));

    Touch(QStringLiteral("u/a.b.c"));
    QCOMPARE(CommonUtil::MakeUniqueFilePath(d + QStringLiteral("/a.b.c")), d + QStringLiteral("/a.b(1).c"));
    Touch(QStringLiteral("u/README"));
    QCOMPARE(CommonUtil::MakeUniqueFilePath(d + QStringLiteral("/README")), d + QStringLiteral("/README(1)"));
    // A folder of that name counts as taken too.
    QDir().mkpath(d + QStringLiteral("/sub"));
    QCOMPARE(CommonUtil::MakeUniqueFilePath(d + QStringLiteral("/sub")), d + QStringLiteral("/sub(1)"));
    QCOMPARE(CommonUtil::MakeUniqueFilePath(QString()), QString());
}

// The rows expect the name to become a single component inside the folder. Slashes, backslashes,
// reserved characters and control characters turn into '_', and ".", ".." and an empty name become
// "_".
void TestFolders::uniquePathKeepsOutsideNamesInside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("parents") << "../../x" << ".._.._x";
    QTest::newRow("absolute") << "/etc/passwd" << "_etc_passwd";
    QTest::newRow("backslash") << "..\\..\\x" << ".._.._x";
    QTest::newRow("dot dot") << ".." << "_";
    QTest::newRow("dot") << "." << "_";
    QTest::newRow("empty") << "" << "_";
    QTest::newRow("reserved chars") << "a:b?.txt" << "a_b_.txt";
    QTest::newRow("control") << QString("a\nb") << "a_b";
}

void TestFolders::uniquePathKeepsOutsideNamesInside()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    // Each row gets its own subfolder, named from its data tag with spaces changed to dashes, so
    // one row's files can't make another row's name taken.
    const QString sub = QStringLiteral("in-") + QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    const QString d = dir_.path() + QLatin1Char('/') + sub;
    QDir().mkpath(d);
    const QString free = CommonUtil::MakeUniqueFilePath(d, name);
    QCOMPARE(free, d + QLatin1Char('/') + expected);
    QCOMPARE(QFileInfo(free).absolutePath(), d);
    // Taken: the numbered name is made safe the same way.
    Touch(sub + QLatin1Char('/') + expected);
    const QString numbered = CommonUtil::MakeUniqueFilePath(d, name);
    QCOMPARE(QFileInfo(numbered).absolutePath(), d);
    QVERIFY(!QFileInfo::exists(numbered));
    QVERIFY(numbered.contains(QStringLiteral("(1)")));
    // The one-argument form cleans the last component in both branches.
    QCOMPARE(CommonUtil::MakeUniqueFilePath(d + QStringLiteral("/x:y.txt")), d + QStringLiteral("/x_y.txt"));
}

// An empty path gives an empty result. Otherwise the folder is kept, the base name stops at the
// first dot ("shot" from shot.tar.gz), then an underscore and digits are added along with the new
// extension. The file itself is not created.
void TestFolders::timestampedPath()
{
    QCOMPARE(CommonUtil::MakeTimestampedFilePath(QString(), QStringLiteral("png")), QString());
    const QString path = CommonUtil::MakeTimestampedFilePath(dir_.path() + QStringLiteral("/shot.tar.gz"),
                                                             QStringLiteral("png"));
    QVERIFY2(QRegExp(QRegExp::escape(dir_.path()) + QStringLiteral("/shot_[0-9]+\\.png")).exactMatch(path),
             qPrintable(path));
    QVERIFY(!QFileInfo::exists(path));
}

// The expected numbers match what AttachmentSummary shows: 3 as video and 2 as image, matched
// case-insensitively. A bare "png" counts as an image, while "gif." with its trailing dot, an
// empty name, or an unknown extension falls back to 1.
void TestFolders::fileType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::newRow("CLIP.MP4") << "CLIP.MP4" << 3;
    QTest::newRow("movie.mov") << "x/movie.mov" << 3;
    QTest::newRow("photo.JPEG") << "photo.JPEG" << 2;
    QTest::newRow("png") << "png" << 2;
    QTest::newRow("notes.zip") << "notes.zip" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("trailing dot") << "gif." << 1;
}

void TestFolders::fileType()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QCOMPARE(CommonUtil::GetFileType(name), type);
}

// Only the part after the last dot of the final component is returned. ".profile" gives "profile",
// and a dot in a folder name is ignored.
void TestFolders::fileExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("ext");
    QTest::newRow("tar.gz") << "a/b.tar.gz" << "gz";
    QTest::newRow("profile") << "a/.profile" << "profile";
    QTest::newRow("readme") << "a/readme" << "";
    QTest::newRow("dotted folder") << "dir.old/file" << "";
    QTest::newRow("empty") << "" << "";
}

void TestFolders::fileExtension()
{
    QFETCH(QString, path);
    QFETCH(QString, ext);
    QCOMPARE(CommonUtil::GetFileExtension(path), ext);
}

// Calling EnsureTrailingSlash twice still leaves one slash. RemoveTrailingSlash strips only one,
// so "/x//" becomes "/x/". MakeParentDirectory creates every missing folder above the file, but
// not the file.
void TestFolders::slashes()
{
    QString a = QStringLiteral("/x");
    CommonUtil::EnsureTrailingSlash(a);
    CommonUtil::EnsureTrailingSlash(a);
    QCOMPARE(a, QStringLiteral("/x/"));
    QString b = QStringLiteral("/x//");
    CommonUtil::RemoveTrailingSlash(b);
    QCOMPARE(b, QStringLiteral("/x/"));
    const QString nested = dir_.path() + QStringLiteral("/p/q/r.txt");
    CommonUtil::MakeParentDirectory(nested);
    QVERIFY(QFileInfo(dir_.path() + QStringLiteral("/p/q")).isDir());
}

void TestFolders::deleteOldFiles()
{
    const QString folder = dir_.path() + QStringLiteral("/old");
    const QString file = Touch(QStringLiteral("old/a.bin"));
    const QString hidden = Touch(QStringLiteral("old/.hidden"));
    const QString nested = Touch(QStringLiteral("old/sub/b.bin"));
    // Read-only permission is set so the test shows that permissions don't stop deletion.
    QFile(file).setPermissions(QFileDevice::ReadOwner);  // read-only files go too

    const QDateTime created = CommonUtil::FileCreationTime(file);
    QVERIFY(created.isValid());
    // The hidden file may be created a moment later, so the later of the two times is used. That
    // way both files are past the cut-off in the second call.
    const QDateTime latest = qMax(created, CommonUtil::FileCreationTime(hidden));

    // The second argument works as the current time. A file exactly three months old at that
    // moment is kept, and one day later it is deleted along with the hidden file.
    CommonUtil::DeleteOldFiles(folder, created.addMonths(3));
    QVERIFY(QFileInfo::exists(file));  // exactly three months: kept

    CommonUtil::DeleteOldFiles(folder, latest.addMonths(3).addDays(1));
    QVERIFY(!QFileInfo::exists(file));
    QVERIFY(!QFileInfo::exists(hidden));
    QVERIFY(QFileInfo::exists(nested));  // sub-folders are left alone

    // A link is never followed or removed.
    const QString target = Touch(QStringLiteral("target.bin"));
    QVERIFY(QFile::link(target, folder + QStringLiteral("/link")));
    // Even five years ahead, the link in the folder and its target outside it must survive.
    CommonUtil::DeleteOldFiles(folder, QDateTime::currentDateTime().addYears(5));
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(QFileInfo(folder + QStringLiteral("/link")).isSymLink());
}

// The root must sit directly under the generic cache location and end in the edition folder name.
// Each of the six subfolders must be a real directory with mode 0700. lstat is used so that a
// symlink would not pass as a directory.
void TestFolders::userFoldersArePrivate()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString root = CommonUtil::GetUserDataRoot();
    QVERIFY(!root.isEmpty());
    QVERIFY(root.startsWith(cache + QLatin1Char('/')));
    QVERIFY(root.endsWith(QStringLiteral("/VrelHolvik")));
    const QStringList folders = {CommonUtil::GetClipFolder(), CommonUtil::GetFileFolder(),
        CommonUtil::GetIconFolder(), CommonUtil::GetImageFolder(), CommonUtil::GetTeamFolder(),
        CommonUtil::GetThumbFolder()};
    const QStringList names = {"clip", "file", "icon", "image", "team", "thumb"};
    for (int i = 0; i < folders.size(); ++i) {
        QCOMPARE(folders[i], root + QLatin1Char('/') + names[i]);
        struct stat st;
        QCOMPARE(lstat(QFile::encodeName(folders[i]).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
    // The downloads and pictures folders are fixed names under the home folder.
    QCOMPARE(CommonUtil::GetDownloadsFolder(), QDir::homePath() + QStringLiteral("/Downloads"));
    QCOMPARE(CommonUtil::GetPicturesFolder(), QDir::homePath() + QStringLiteral("/Pictures"));
}

// When the clip folder is replaced by a link to another place, the getter must return an empty
// string. Once the link is gone, the next call recreates a real folder at the usual path.
void TestFolders::symlinkedFolderIsRefused()
{
    const QString clip = CommonUtil::GetClipFolder();
    QVERIFY(QDir(clip).removeRecursively());
    const QString elsewhere = dir_.path() + QStringLiteral("/elsewhere");
    QDir().mkpath(elsewhere);
    QVERIFY(QFile::link(elsewhere, clip));
    QCOMPARE(CommonUtil::GetClipFolder(), QString());
    QVERIFY(QFile::remove(clip));
    QCOMPARE(CommonUtil::GetClipFolder(), CommonUtil::GetUserDataRoot() + QStringLiteral("/clip"));
}

// Giving the team folder to another user requires root. While it is owned by someone else, the
// getter returns empty, and after removal it recreates a usable folder.
void TestFolders::foreignFolderIsRefused()
{
    if (geteuid() != 0)
        QSKIP("changing a folder's owner needs root");
    const QString team = CommonUtil::GetTeamFolder();
    QCOMPARE(chown(QFile::encodeName(team).constData(), 65534, 65534), 0);
    QCOMPARE(CommonUtil::GetTeamFolder(), QString());
    QVERIFY(QDir(team).removeRecursively());
    QVERIFY(!CommonUtil::GetTeamFolder().isEmpty());
}

void TestFolders::clearCacheAndSizes()
{
    const QString thumb = CommonUtil::GetThumbFolder();
    const QString files = CommonUtil::GetFileFolder();
    auto write = [](const QString& path, int size) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'a'));
    };
    // Thumb gets 100 + 50 bytes, clip gets 7, and the file folder gets 1000 at top level plus 3 in
    // a subfolder.
    write(thumb + QStringLiteral("/t1"), 100);
    write(thumb + QStringLiteral("/deep/t2"), 50);
    write(CommonUtil::GetClipFolder() + QStringLiteral("/c1"), 7);
    write(files + QStringLiteral("/f1"), 1000);
    write(files + QStringLiteral("/keep/f2"), 3);
    QCOMPARE(CommonUtil::GetFolderSize(thumb), quint64(150));
    // The size is counted recursively over a folder. A path to a single file gives 0.
    QCOMPARE(CommonUtil::GetFolderSize(thumb + QStringLiteral("/t1")), quint64(0));
    // The sum is at least 150 + 7; it can be more because earlier tests may have left files in the
    // user folders. Passing true adds the file folder's 1003 bytes.
    QVERIFY(CommonUtil::GetCacheSize(false) >= 157);
    QCOMPARE(CommonUtil::GetCacheSize(true) - CommonUtil::GetCacheSize(false), quint64(1003));

    // ClearCache(true) empties thumb but keeps the folder itself at the same path. It removes the
    // file folder's top-level files while leaving its subfolders alone, after which the cache size
    // without that folder is 0.
    QVERIFY(CommonUtil::ClearCache(true));
    QCOMPARE(CommonUtil::GetThumbFolder(), thumb);
    QVERIFY(QDir(thumb).isEmpty());
    QVERIFY(!QFileInfo::exists(files + QStringLiteral("/f1")));
    QVERIFY(QFileInfo::exists(files + QStringLiteral("/keep/f2")));
    QCOMPARE(CommonUtil::GetCacheSize(false), quint64(0));
}

// The write probe must leave no file behind. A missing folder counts as not writable, and so does
// an owner-read-only folder, also when given with a trailing slash. The permissions are restored
// afterwards so dir_ can be removed.
void TestFolders::dirWritable()
{
    const QString d = dir_.path() + QStringLiteral("/w");
    QDir().mkpath(d);
    QVERIFY(CommonUtil::IsDirWritable(d));
    QVERIFY(QDir(d).isEmpty());
    QVERIFY(!CommonUtil::IsDirWritable(d + QStringLiteral("/missing")));
    // Root can write into read-only folders, so the read-only check would fail there.
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QVERIFY(!CommonUtil::IsDirWritable(d + QLatin1Char('/')));
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(QDir(d).isEmpty());
}

// In short form, image and video show just the kind. Any other type, including 4, shows "file : "
// plus the name. The long form always adds the name.
void TestFolders::attachmentSummary_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("shortForm");
    QTest::addColumn<QString>("expected");
    QTest::newRow("image short") << 2 << true << "image";
    QTest::newRow("video short") << 3 << true << "video";
    QTest::newRow("file short") << 1 << true << "file : a.pdf";
    QTest::newRow("image long") << 2 << false << "image : a.pdf";
    QTest::newRow("folder long") << 4 << false << "file : a.pdf";
}

void TestFolders::attachmentSummary()
{
    QFETCH(int, type);
    QFETCH(bool, shortForm);
    QFETCH(QString, expected);
    file_info file;
    file.type = type;
    file.name = QStringLiteral("a.pdf");
    QCOMPARE(CommonUtil::AttachmentSummary(file, shortForm), expected);
}

// The real file's path is appended after the entries already in the list, and the symlink's URL is
// dropped.
void TestFolders::localFilesSkipLinks()
{
    const QString real = Touch(QStringLiteral("drop/real.txt"));
    const QString link = dir_.path() + QStringLiteral("/drop/link.txt");
    QVERIFY(QFile::link(real, link));
    QStringList files{QStringLiteral("before")};
    CommonUtil::LocalFilesFromUrls({QUrl::fromLocalFile(real), QUrl::fromLocalFile(link)}, files);
    QCOMPARE(files, (QStringList{QStringLiteral("before"), real}));
}

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
