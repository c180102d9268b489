/*
 * Tests the trace log by driving it through its stored switches and then reading the log file
 * back. Most tests first store trace and output values in the user's native settings under a
 * FuncTrace group and reload them, then call the logging functions and inspect the file or the
 * debug output. init deletes the log before each test, so checks on whether the file exists
 * reflect only that test's writes. Fake elapsed times are injected into the execution-time guard
 * so its limit can be tested exactly.
 */
#include "base/Log.h"
#include "support/TimeFactor.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtTest/QtTest>

namespace {

// Removes the whole group first so a key from an earlier data row cannot leak into this one; an
// invalid QVariant leaves its key absent, which is how the "missing" rows are made.
void SetSwitch(const QVariant& trace, const QVariant& output)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Marbeck"),
                       QCoreApplication::applicationName());
    settings.beginGroup(QStringLiteral("FuncTrace"));
    settings.remove(QString());
    if (trace.isValid())
        settings.setValue(QStringLiteral("trace"), trace);
    if (output.isValid())
        settings.setValue(QStringLiteral("output"), output);
    // The settings are synced before reloading so that LoadTraceSettings reads the values just
    // written.
    settings.sync();
    LoadTraceSettings();
}

QByteArray ReadLog()
{
    QFile file(GetLogFilePath());
    // A missing or unreadable file gives an empty array, so the later contains and endsWith checks
    // fail instead of erroring.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The guard receives this value for any timer, so it sees exactly the row's elapsed time.
qint64 g_fakeElapsed = 0;
qint64 FakeElapsed(const QElapsedTimer&)
{
    return g_fakeElapsed;
}

QStringList g_debugLines;
// Receives Qt debug messages while outputFlag has it installed.
void CollectDebug(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_debugLines << message;
}

}  // namespace

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and every data row.
    void init() { QFile::remove(GetLogFilePath()); }

    void levels_data();
    void levels();
    void outputFlag_data();
    void outputFlag();
    void lineFormat();
    void sizeRule_data();
    void sizeRule();
    void execTimeGuard_data();
    void execTimeGuard();
    void funcTraceMarks();
    void levelZeroIsCheap();
    void logFolderIsPrivate();
    void setTraceLevelPersists();
};

void TestLog::levels_data()
{
    QTest::addColumn<QVariant>("trace");
    QTest::addColumn<bool>("level1Written");
    QTest::addColumn<bool>("level2Written");
    // Level 1 writes only level-1 calls and level 2 writes both; a missing value behaves like
    // zero.
    QTest::newRow("missing") << QVariant() << false << false;
    QTest::newRow("zero") << QVariant(0) << false << false;
    QTest::newRow("one") << QVariant(1) << true << false;
    QTest::newRow("two") << QVariant(2) << true << true;
}

void TestLog::levels()
{
    QFETCH(QVariant, trace);
    QFETCH(bool, level1Written);
    QFETCH(bool, level2Written);
    SetSwitch(trace, QVariant());
    WriteLog(1, "Scope::One", "first %d", 1);
    WriteLog(2, QStringLiteral("Scope::Two"), "second %d", 2);
    const QByteArray log = ReadLog();
    // A disabled level must not even create the file.
    QCOMPARE(QFile::exists(GetLogFilePath()), level1Written || level2Written);
    QCOMPARE(log.contains("Scope::One : first 1"), level1Written);
    QCOMPARE(log.contains("Scope::Two : second 2"), level2Written);
}

void TestLog::outputFlag_data()
{
    QTest::addColumn<QVariant>("output");
    QTest::addColumn<bool>("echoed");
    // Only output 1 echoes the line to the debug output; 2 and a missing value do not.
    QTest::newRow("one") << QVariant(1) << true;
    QTest::newRow("two") << QVariant(2) << false;
    QTest::newRow("missing") << QVariant() << false;
}

void TestLog::outputFlag()
{
    QFETCH(QVariant, output);
    QFETCH(bool, echoed);
    SetSwitch(1, output);
    g_debugLines.clear();
    // The handler is swapped in only around the one call and restored at once, so QTest's own
    // messages are not collected.
    QtMessageHandler previous = qInstallMessageHandler(CollectDebug);
    WriteLog(1, "Scope", "echo");
    qInstallMessageHandler(previous);
    QCOMPARE(!g_debugLines.isEmpty(), echoed);
    if (echoed)
        QVERIFY(g_debugLines.first().endsWith(QStringLiteral("Scope : echo")));
}

void TestLog::lineFormat()
{
    SetSwitch(1, QVariant());
    // %ls with qUtf16Printable passes a UTF-16 string, checking that non-ASCII scope and arguments
    // reach the file as UTF-8.
    WriteLog(1, QStringLiteral("Fenster::Größe"), "Text %ls und %d", qUtf16Printable(QStringLiteral("äöü 한국")), 7);
    const QByteArray log = ReadLog();
    QVERIFY(log.endsWith("\r\n"));
    // The trailing CRLF is stripped so the regex's $ anchors at the end of the text.
    const QString line = QString::fromUtf8(log.left(log.size() - 2));
    const QRegularExpression shape(QStringLiteral(
        "^\\[\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d{3}\\]\\(P:(\\d+)\\) "
        "Fenster::Größe : Text äöü 한국 und 7$"));
    const auto match = shape.match(line);
    QVERIFY2(match.hasMatch(), qPrintable(line));
    QCOMPARE(match.captured(1).toLongLong(), QCoreApplication::applicationPid());
}

void TestLog::sizeRule_data()
{
    QTest::addColumn<qint64>("existing");
    QTest::addColumn<bool>("kept");
    // 52428800 is 50 × 1024 × 1024: a file of exactly that size is appended to, and one byte more
    // makes the log start over.
    QTest::newRow("exactly 50 MiB") << qint64(52428800) << true;
    QTest::newRow("one byte more") << qint64(52428801) << false;
}

void TestLog::sizeRule()
{
    QFETCH(qint64, existing);
    QFETCH(bool, kept);
    SetSwitch(1, QVariant());
    {
        QFile file(GetLogFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(existing));
    }
    WriteLog(1, "Scope", "next");
    QFile file(GetLogFilePath());
    const qint64 size = file.size();
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (kept) {
        QVERIFY(size > existing);
        QVERIFY(file.seek(existing));
        QVERIFY(file.readAll().endsWith("Scope : next\r\n"));
    } else {
        // A restarted log holds only the new line, well under 200 bytes.
        QVERIFY(size < 200);
        QVERIFY(file.readAll().endsWith("Scope : next\r\n"));
    }
    file.close();
    // The oversized file is removed here rather than left until the next init.
    QFile::remove(GetLogFilePath());
}

void TestLog::execTimeGuard_data()
{
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("reported");
    QTest::newRow("999") << qint64(999) << false;
    // The report needs elapsed strictly above the limit, so 1000 against a limit of 1000 stays
    // silent.
    QTest::newRow("exactly the limit") << qint64(1000) << false;
    QTest::newRow("one over") << qint64(1001) << true;
}

void TestLog::execTimeGuard()
{
    QFETCH(qint64, elapsed);
    QFETCH(bool, reported);
    SetSwitch(1, QVariant());
    g_fakeElapsed = elapsed;
    ExecTimeGuard::SetElapsedSourceForTest(FakeElapsed);
    { ExecTimeGuard guard("Holvikapi::get_feeds", 1000); }
    // Resetting to nullptr lets later tests use the real timer.
    ExecTimeGuard::SetElapsedSourceForTest(nullptr);
    const QByteArray expected = "Holvikapi::get_feeds : Execution time is too long!! [" + QByteArray::number(elapsed) + "]\r\n";
    QCOMPARE(ReadLog().endsWith(expected), reported);
    QCOMPARE(QFile::exists(GetLogFilePath()), reported);
}

void TestLog::funcTraceMarks()
{
    SetSwitch(1, QVariant());
    { FuncTrace trace(QStringLiteral("MainWindow::Start")); }
    // Two CRLF-terminated lines split on '\n' leave an empty third element, hence a size of 3 and
    // a "\r" at each line's end.
    const QList<QByteArray> lines = ReadLog().split('\n');
    QCOMPARE(lines.size(), 3);
    // Construction writes 43 '<' marks and destruction writes 43 '>' marks.
    QVERIFY(lines[0].endsWith("MainWindow::Start : " + QByteArray(43, '<') + "\r"));
    QVERIFY(lines[1].endsWith("MainWindow::Start : " + QByteArray(43, '>') + "\r"));
}

void TestLog::levelZeroIsCheap()
{
    SetSwitch(QVariant(), QVariant());
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 1000000; ++i)
        WriteLog(1, "Scope", "value %d %s", i, "text");
    // A million skipped calls must cost next to nothing: no formatting, no file access.
    QVERIFY2(timer.elapsed() < 500 * TimeFactor(), qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!QFile::exists(GetLogFilePath()));
}

void TestLog::logFolderIsPrivate()
{
    const QString path = GetLogFilePath();
    QVERIFY(!path.isEmpty());
    // Not the shared temporary folder: the user's own cache location.
    QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QLatin1Char('/')));
    const QFileInfo folder(QFileInfo(path).absolutePath());
    QCOMPARE(folder.fileName(), QCoreApplication::applicationName());
    // Neither the group nor others may read the folder.
    QCOMPARE(folder.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

void TestLog::setTraceLevelPersists()
{
    SetSwitch(QVariant(), QVariant());
    // Changes the level in memory and also stores it under FuncTrace/trace.
    SetTraceLevel(2);
    QCOMPARE(GetTraceLevel(), 2);
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Marbeck"),
                       QCoreApplication::applicationName());
    QCOMPARE(settings.value(QStringLiteral("FuncTrace/trace")).toInt(), 2);
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Set before qExec because the settings location and the log folder's name both use the
    // application name.
    QCoreApplication::setApplicationName(QStringLiteral("HolvikLogTest"));
    TestLog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_log.moc"
