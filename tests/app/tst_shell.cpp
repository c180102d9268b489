#include "app/CommonUtil.h"
#include "platform/DesktopShell.h"
#include "platform/SystemDesktopShell.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>
#include <QtDBus/QDBusContext>
#include <QtTest/QtTest>

namespace {

// Stands in for the desktop: records what would have been opened.
class RecordingShell : public DesktopShell
{
public:
    // Returns true so callers see every request as having succeeded.
    bool OpenUrl(const QUrl& url) override
    {
        urls.append(url);
        return true;
    }
    void ShowItem(const QString& filePath) override { items.append(filePath); }

    QList<QUrl> urls;
    QStringList items;
};

// The real shell with only its last step, the desktop's URL handler, recorded.
class FallbackRecordingShell : public SystemDesktopShell
{
public:
    // Overrides only the URL step, so the bus call and its fallback logic in SystemDesktopShell
    // still run.
    bool OpenUrl(const QUrl& url) override
    {
        urls.append(url);
        return true;
    }
    QList<QUrl> urls;
};

const char kService[] = "org.freedesktop.FileManager1";
const char kPath[] = "/org/freedesktop/FileManager1";

}  // namespace

// The class info names the bus interface under which the exported slots appear, so calls to that
// interface reach ShowItems.
class FakeFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;
    // When set, ShowItems answers the bus call with an error, so the shell's failure path can be
    // tested.
    bool fail = false;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId)
    {
        Q_UNUSED(startupId)
        if (fail) {
            // sendErrorReply comes from QDBusContext and only applies while a slot is handling an
            // incoming bus message.
            sendErrorReply(QDBusError::Failed, QStringLiteral("cannot show"));
            return;
        }
        shown += uris;
    }
};

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void selectFileAsksFileManagerForThatFile();
    void openFolderOnlyWhenItIsAnExistingFolder();
    void openPage_data();
    void openPage();
    void pageWithFormDataIsRefused();
    void fileManagerIsAskedOverTheBus();
    void fileManagerFailureOpensTheFolder();
    void missingFileManagerOpensTheFolder();

private:
    bool StartFakeFileManager(FakeFileManager* fake);
    void StopFakeFileManager();

    RecordingShell* shell_ = nullptr;
};

void TestShell::init()
{
    shell_ = new RecordingShell;
    // Each test function gets its own recording shell, so lists from one test never reach the
    // next.
    DesktopShell::InstallForTest(shell_);
}

void TestShell::cleanup()
{
    DesktopShell::InstallForTest(nullptr);
    // Cleared so no test uses the pointer after the shell has been uninstalled.
    shell_ = nullptr;
}

void TestShell::selectFileAsksFileManagerForThatFile()
{
    CommonUtil::SelectFileInExplorer(QStringLiteral("d"), QStringLiteral("a b.txt"));
    // The relative folder is expected to resolve against the working directory, and the space is
    // kept literally in the path.
    QCOMPARE(shell_->items, QStringList{QDir::current().absoluteFilePath(QStringLiteral("d/a b.txt"))});
    QVERIFY(shell_->urls.isEmpty());
}

void TestShell::openFolderOnlyWhenItIsAnExistingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/my folder");
    QVERIFY(QDir().mkpath(folder));
    QFile file(dir.path() + QStringLiteral("/plain.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    QVERIFY(!CommonUtil::OpenExplorerAtPath(dir.path() + QStringLiteral("/missing")));
    QVERIFY(!CommonUtil::OpenExplorerAtPath(file.fileName()));
    // A path of only spaces is refused like a missing path.
    QVERIFY(!CommonUtil::OpenExplorerAtPath(QStringLiteral("   ")));
    QVERIFY(shell_->urls.isEmpty());

    // Spaces around the folder are expected to be trimmed before the existence check, and the
    // opened URL holds the trimmed path.
    QVERIFY(CommonUtil::OpenExplorerAtPath(QStringLiteral("  ") + folder + QStringLiteral(" ")));
    QCOMPARE(shell_->urls, QList<QUrl>{QUrl::fromLocalFile(folder)});
}

void TestShell::openPage_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    // Only the http, https and mailto rows are expected to open, and file, javascript, a bare
    // program path and an empty string are refused.
    QTest::newRow("https") << "https://example.test/a?b=1" << true;
    QTest::newRow("http") << "http://example.test/" << true;
    QTest::newRow("mailto") << "mailto:someone@example.test" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("program") << "/usr/bin/xterm" << false;
    QTest::newRow("empty") << "" << false;
}

void TestShell::openPage()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    QCOMPARE(CommonUtil::OpenUrlOnIE(url, QString(), true), opened);
    if (opened)
        QCOMPARE(shell_->urls, QList<QUrl>{QUrl(url)});
    else
        QVERIFY(shell_->urls.isEmpty());
}

void TestShell::pageWithFormDataIsRefused()
{
    // A non-empty second argument makes even an https page be refused.
    QVERIFY(!CommonUtil::OpenUrlOnIE(QStringLiteral("https://example.test/login"),
                                     QStringLiteral("id=a&pw=secret"), false));
    QVERIFY(shell_->urls.isEmpty());
}

bool TestShell::StartFakeFileManager(FakeFileManager* fake)
{
    // A separate named connection makes the fake a distinct bus client, so the shell's calls
    // travel through the bus daemon to it.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                        QStringLiteral("fake-file-manager"));
    if (!bus.isConnected())
        return false;
    // The object is registered before the name is claimed, so any caller that finds the service
    // also finds the object; if object registration fails, the name is never claimed.
    return bus.registerObject(QString::fromLatin1(kPath), fake, QDBusConnection::ExportAllSlots)
           && bus.registerService(QString::fromLatin1(kService));
}

void TestShell::StopFakeFileManager()
{
    // Looks up the named connection made by StartFakeFileManager and undoes its steps in reverse
    // order.
    QDBusConnection bus(QStringLiteral("fake-file-manager"));
    bus.unregisterService(QString::fromLatin1(kService));
    bus.unregisterObject(QString::fromLatin1(kPath));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
}

void TestShell::fileManagerIsAskedOverTheBus()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    FakeFileManager fake;
    QVERIFY(StartFakeFileManager(&fake));
    FallbackRecordingShell shell;
    shell.ShowItem(QStringLiteral("/data/d/a b.txt"));
    // The path becomes a percent-encoded file URI, so the space turns into %20; the comparison is
    // retried because the bus call is asynchronous.
    QTRY_COMPARE(fake.shown, QStringList{QStringLiteral("file:///data/d/a%20b.txt")});
    QTRY_COMPARE(shell.CallsUnderWay(), 0);  // its answer handled: no folder opened instead
    // This is checked only after the call has finished, because before then the fallback could
    // still open a folder.
    QVERIFY(shell.urls.isEmpty());
    StopFakeFileManager();
}

void TestShell::fileManagerFailureOpensTheFolder()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("no session bus");
    QTemporaryDir dir;
    FakeFileManager fake;
    fake.fail = true;
    QVERIFY(StartFakeFileManager(&fake));
    FallbackRecordingShell shell;
    // The file need not exist, but its folder does, so the fallback is expected to open that
    // folder.
    shell.ShowItem(dir.path() + QStringLiteral("/a b.txt"));
    QTRY_COMPARE(shell.urls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    StopFakeFileManager();
}

void TestShell::missingFileManagerOpensTheFolder()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        QSKIP("no session bus");
    // A name the bus can activate would start a real file manager instead of failing, so the test
    // is skipped.
    if (bus.interface()->activatableServiceNames().value().contains(QString::fromLatin1(kService)))
        QSKIP("a real file manager could be started");
    QTemporaryDir dir;
    FallbackRecordingShell shell;
    shell.ShowItem(dir.path() + QStringLiteral("/x.txt"));
    // With no owner of the service name, the call fails and the existing parent folder is opened.
    QTRY_COMPARE(shell.urls, QList<QUrl>{QUrl::fromLocalFile(dir.path())});
    // A folder that does not exist is not opened either.
    FallbackRecordingShell other;
    other.ShowItem(dir.path() + QStringLiteral("/gone/x.txt"));
    QTRY_COMPARE(other.CallsUnderWay(), 0);  // the failure handled
    QVERIFY(other.urls.isEmpty());
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
