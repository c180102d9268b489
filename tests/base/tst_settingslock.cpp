// A settings lock left without its owner by a killed process, and locks that must stay.

#include "base/SettingsLock.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QLockFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

class TestSettingsLock : public QObject
{
    Q_OBJECT

private slots:
    void ownerlessLockOfAnEarlierProcess();
    void locksThatStay_data();
    void locksThatStay();
};

namespace {

void Age(const QString& path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

}  // namespace

// The lock a process killed while making it leaves (an empty file): the next write would wait until
// it is 30 s old. It is removed, and the write goes through at once.
void TestSettingsLock::ownerlessLockOfAnEarlierProcess()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    QFile lock(file + QStringLiteral(".lock"));
    QVERIFY(lock.open(QIODevice::WriteOnly));
    lock.close();
    Age(lock.fileName(), 5);

    QSettings settings(file, QSettings::IniFormat);
    SettingsLock::RemoveOwnerless(settings.fileName());
    QVERIFY(!lock.exists());
    QElapsedTimer clock;
    clock.start();
    settings.setValue(QStringLiteral("key"), 1);
    settings.sync();
    QCOMPARE(settings.status(), QSettings::NoError);
    // A sync that met the lock would wait for it to turn stale (Qt's 30 s).
    QVERIFY2(clock.elapsed() < 5000 * TimeFactor(), qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(QSettings(file, QSettings::IniFormat).value(QStringLiteral("key")).toInt(), 1);
}

void TestSettingsLock::locksThatStay_data()
{
    QTest::addColumn<bool>("owned");
    QTest::addColumn<int>("ageSeconds");
    // Made after this process started: a writer may be between making it and naming itself.
    QTest::newRow("ownerless, made since the start") << false << -1;
    // A living owner: the settings' own check decides.
    QTest::newRow("names its owner") << true << 5;
}

void TestSettingsLock::locksThatStay()
{
    QFETCH(bool, owned);
    QFETCH(int, ageSeconds);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("settings.ini"));
    const QString path = file + QStringLiteral(".lock");
    QLockFile holder(path);
    if (owned) {
        QVERIFY(holder.tryLock(0));
    } else {
        QFile empty(path);
        QVERIFY(empty.open(QIODevice::WriteOnly));
    }
    Age(path, ageSeconds);  // negative: a moment ahead, surely after the start

    SettingsLock::RemoveOwnerless(file);
    QVERIFY(QFile::exists(path));
}

QTEST_GUILESS_MAIN(TestSettingsLock)
#include "tst_settingslock.moc"
