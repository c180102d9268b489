/*
 * Tests the system queries of CommonUtil, both against the X server of the test display and
 * through test seams that replace their sources. The X tests change real input state with the
 * xdotool program and poll until the query reflects it. Each seam test installs a replacement,
 * checks the result and then resets it with an empty value so that later tests see the real
 * source.
 */
#include "app/CommonUtilSystem.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtTest/QtTest>

// System questions against the real X server of the test display, and through their seams.
class TestSysInfo : public QObject
{
    Q_OBJECT

private slots:
    void idleSecondsFromSeam_data();
    void idleSecondsFromSeam();
    void idleFromXServer();
    void capsLockFromXServer();
    void modulePath();
    void touchScreenAnswerIsKept();
};

// Runs xdotool with the given arguments and fails the test if it does not exit with code 0 within
// ten seconds; a failure returns only from this helper.
static void Xdotool(const QStringList& args)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), args);
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitCode(), 0);
}

void TestSysInfo::idleSecondsFromSeam_data()
{
    QTest::addColumn<quint64>("ms");
    QTest::addColumn<quint64>("seconds");
    QTest::newRow("just moved") << quint64(0) << quint64(0);
    // Milliseconds are expected to be truncated, not rounded, so 59999 ms gives 59 seconds.
    QTest::newRow("59 999 ms") << quint64(59999) << quint64(59);
    QTest::newRow("one minute") << quint64(60000) << quint64(60);
}

void TestSysInfo::idleSecondsFromSeam()
{
    QFETCH(quint64, ms);
    QFETCH(quint64, seconds);
    CommonUtil::SetIdleMillisecondsSourceForTest([ms] { return ms; });
    QCOMPARE(CommonUtil::GetSystemIdleSec_Win(), seconds);
    // An empty function restores the real idle source.
    CommonUtil::SetIdleMillisecondsSourceForTest({});
}

void TestSysInfo::idleFromXServer()
{
    // The server's idle time grows while nobody types, and a move starts it again.
    QTRY_VERIFY_WITH_TIMEOUT(CommonUtil::GetSystemIdleSec_Win() >= 2, 10000 * TimeFactor());
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("10"), QStringLiteral("20")});
    // Two moves to different points make sure the pointer really moves, which resets the server's
    // idle time.
    Xdotool({QStringLiteral("mousemove"), QStringLiteral("30"), QStringLiteral("40")});
    QTRY_COMPARE(CommonUtil::GetSystemIdleSec_Win(), quint64(0));
}

void TestSysInfo::capsLockFromXServer()
{
    const bool before = CommonUtil::IsCapsLockOn();
    Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    QTRY_COMPARE(CommonUtil::IsCapsLockOn(), !before);
    // The second press restores the Caps Lock state the display had before the test.
    Xdotool({QStringLiteral("key"), QStringLiteral("Caps_Lock")});
    QTRY_COMPARE(CommonUtil::IsCapsLockOn(), before);

    // The seam's answer replaces the X server's, whatever the real key state is.
    CommonUtil::SetCapsLockSourceForTest([] { return true; });
    QVERIFY(CommonUtil::IsCapsLockOn());
    CommonUtil::SetCapsLockSourceForTest({});
}

void TestSysInfo::modulePath()
{
    const QString path = CommonUtil::GetModulePath();
    // The module path is expected to be the canonical path of the running test executable.
    QCOMPARE(path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    QCOMPARE(CommonUtil::GetModuleDir(), QFileInfo(path).absolutePath());
    CommonUtil::SetModulePathForTest(QStringLiteral("/opt/a long folder name/Holvik"));
    // The folder is everything before the last slash, with spaces kept.
    QCOMPARE(CommonUtil::GetModuleDir(), QStringLiteral("/opt/a long folder name"));
    CommonUtil::SetModulePathForTest(QString());
    // IsWindows10 is expected to report false on this platform.
    QVERIFY(!CommonUtil::IsWindows10());
}

void TestSysInfo::touchScreenAnswerIsKept()
{
    // Two calls in a row must give the same answer.
    QCOMPARE(CommonUtil::HasTouchScreen(), CommonUtil::HasTouchScreen());
}

QTEST_MAIN(TestSysInfo)
#include "tst_sysinfo.moc"
