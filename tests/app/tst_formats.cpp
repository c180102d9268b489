/*
 * Checks how CommonUtil formats relative and list times, AM/PM times, full and dashed dates,
 * weekday names, timestamp names, day changes and file sizes. It uses an injected clock and UTC
 * local time, with the expected texts taken from the source strings and from the English and
 * Korean catalogues. initTestCase installs the clock once, and each test then sets the shared
 * g_now the clock returns. init clears g_now to an invalid value so a test never inherits the
 * previous test's "now". main sets the time zone before anything reads local time.
 */
#include "app/CommonUtilFormat.h"
#include "resources/HolvikResources.h"

#include <QtCore/QTranslator>
#include <QtTest/QtTest>

#include <cstdlib>
#include <ctime>

// The fixed "now" of every test; local time is UTC in this process.
static QDateTime g_now;
// Called by CommonUtil whenever it needs the current time, so changing g_now takes effect
// immediately.
static QDateTime FixedNow() { return g_now; }

// Parses a local time, which is UTC in this process. Text that doesn't match the format gives an
// invalid QDateTime.
static QDateTime At(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The same moment as epoch seconds, for the overloads that take a uint.
static uint Secs(const QString& text)
{
    return uint(At(text).toSecsSinceEpoch());
}

class TestFormats : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void relativeTime_data();
    void relativeTime();
    void amPmTime_data();
    void amPmTime();
    void listTime_data();
    void listTime();
    void fullAndDashedDates();
    void weekdayNames_data();
    void weekdayNames();
    void timestampName();
    void dayChecks();
    void fileSize_data();
    void fileSize();
    void sizeInMegabytes();
    void englishCatalogue();
    void koreanCatalogue();
};

// Runs once, before the first test.
void TestFormats::initTestCase()
{
    CommonUtil::SetClockForTest(FixedNow);
}

void TestFormats::init()
{
    g_now = QDateTime();
}

// The rows show the order of cases. Ages under 60 s show seconds, under 3600 s show minutes, the
// same day shows hours, the same year shows month, day and time, and any other year adds the year.
// For example, 00:10 against 23:50 the day before is 1200 s, giving 20 minutes across midnight.
// But 22:00 the day before is a different day, so the date form is used. A zero or future age
// falls back to the full form with the year.
void TestFormats::relativeTime_data()
{
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");
    const QString noon = QStringLiteral("2026-03-07 12:00:00");
    QTest::newRow("59 s") << noon << "2026-03-07 11:59:01" << "59 before Sec";
    QTest::newRow("60 s") << noon << "2026-03-07 11:59:00" << "1 before Min";
    QTest::newRow("3599 s") << noon << "2026-03-07 11:00:01" << "59 before Min";
    QTest::newRow("hours today") << noon << "2026-03-07 08:30:00" << "3 before Hour";
    QTest::newRow("after midnight") << "2026-03-07 00:10:00" << "2026-03-06 23:50:00" << "20 before Min";
    QTest::newRow("before midnight") << "2026-03-07 00:10:00" << "2026-03-06 22:00:00" << "3M 6D PM 10:00";
    QTest::newRow("this year") << noon << "2026-01-02 09:05:00" << "1M 2D AM 9:05";
    QTest::newRow("new year") << "2026-01-01 08:00:00" << "2025-12-31 23:00:00" << "2025Y 12M 31D PM 11:00";
    QTest::newRow("age 0") << noon << noon << "2026Y 3M 7D PM 12:00";
    QTest::newRow("future") << noon << "2026-03-07 12:00:30" << "2026Y 3M 7D PM 12:00";
}

void TestFormats::relativeTime()
{
    QFETCH(QString, now);
    QFETCH(QString, time);
    QFETCH(QString, expected);
    g_now = At(now);
    // Both overloads must give the same text for the same moment.
    QCOMPARE(CommonUtil::FormatRelativeTime(At(time)), expected);
    QCOMPARE(CommonUtil::FormatRelativeTime(Secs(time)), expected);
}

// Hour 0 shows as AM 12 and hour 12 as PM 12. Hours are not zero-padded, minutes are two digits,
// and seconds are dropped, as 23:59:59 giving PM 11:59 shows.
void TestFormats::amPmTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("00:30") << "2026-03-07 00:30:00" << "AM 12:30";
    QTest::newRow("09:05") << "2026-03-07 09:05:00" << "AM 9:05";
    QTest::newRow("12:00") << "2026-03-07 12:00:00" << "PM 12:00";
    QTest::newRow("13:07") << "2026-03-07 13:07:00" << "PM 1:07";
    QTest::newRow("23:59") << "2026-03-07 23:59:59" << "PM 11:59";
}

void TestFormats::amPmTime()
{
    QFETCH(QString, time);
    QFETCH(QString, expected);
    QCOMPARE(CommonUtil::FormatAmPmTime(Secs(time)), expected);
    QCOMPARE(CommonUtil::FormatAmPmTime(At(time)), expected);
}

// With noon as "now", any time on the same day, even a later one, shows only the time. An earlier
// day of the same year shows month and day, and another year adds the year.
void TestFormats::listTime_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("expected");
    QTest::newRow("today") << "2026-03-07 08:15:00" << "AM 8:15";
    QTest::newRow("future") << "2026-03-07 18:00:00" << "PM 6:00";
    QTest::newRow("this year") << "2026-03-01 10:00:00" << "3M 1D";
    QTest::newRow("last year") << "2025-12-31 10:00:00" << "2025Y 12M 31D";
}

void TestFormats::listTime()
{
    QFETCH(QString, time);
    QFETCH(QString, expected);
    g_now = At(QStringLiteral("2026-03-07 12:00:00"));
    QCOMPARE(CommonUtil::FormatListTime(Secs(time)), expected);
}

void TestFormats::fullAndDashedDates()
{
    const QDate date(2026, 3, 7);  // a Saturday
    // Without a time, the weekday name follows the date. With a time, the AM/PM time follows it
    // instead.
    QCOMPARE(CommonUtil::FormatFullDate(date, QDateTime()), QStringLiteral("2026Y 3M 7D sat"));
    QCOMPARE(CommonUtil::FormatFullDate(date, At(QStringLiteral("2026-03-07 15:04:00"))),
             QStringLiteral("2026Y 3M 7D PM 3:04"));
    QCOMPARE(CommonUtil::FormatDashedDateTime(date, At(QStringLiteral("2026-03-07 15:04:00"))),
             QStringLiteral("2026-03-07 PM 3:04"));
    QCOMPARE(CommonUtil::FormatMonthDay(Secs(QStringLiteral("2026-11-30 10:00:00"))), QStringLiteral("11M 30D"));
}

// Days 1 to 7 map to Monday through Sunday; anything outside that range gives "invalid".
void TestFormats::weekdayNames_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << "invalid";
    QTest::newRow("1") << 1 << "mon";
    QTest::newRow("2") << 2 << "tus";
    QTest::newRow("7") << 7 << "sun";
    QTest::newRow("8") << 8 << "invalid";
}

void TestFormats::weekdayNames()
{
    QFETCH(int, day);
    QFETCH(QString, expected);
    QCOMPARE(CommonUtil::WeekdayName(day), expected);
}

// The date, then the time to the second, then the milliseconds without zero-padding: 7 ms ends in
// "_7", while 456 ms ends in "_456".
void TestFormats::timestampName()
{
    g_now = QDateTime(QDate(2026, 3, 7), QTime(15, 4, 5, 7));
    QCOMPARE(CommonUtil::MakeTimestampName(), QStringLiteral("20260307_150405_7"));
    g_now = QDateTime(QDate(2026, 12, 31), QTime(1, 2, 3, 456));
    QCOMPARE(CommonUtil::MakeTimestampName(), QStringLiteral("20261231_010203_456"));
}

void TestFormats::dayChecks()
{
    QVERIFY(CommonUtil::IsSameDate(QDate(2026, 3, 7), QDate(2026, 3, 7)));
    QVERIFY(!CommonUtil::IsSameDate(QDate(2026, 3, 7), QDate(2025, 3, 7)));
    // One second before midnight already counts as a changed day, and midnight itself does not.
    g_now = At(QStringLiteral("2026-03-07 12:00:00"));
    QVERIFY(!CommonUtil::IsDayChanged(Secs(QStringLiteral("2026-03-07 00:00:00"))));
    QVERIFY(CommonUtil::IsDayChanged(Secs(QStringLiteral("2026-03-06 23:59:59"))));
    // Only the day number counts.
    QVERIFY(!CommonUtil::IsDayChanged(Secs(QStringLiteral("2026-02-07 10:00:00"))));
}

// Each unit is 1024 times the last, and TB is the largest, so 2^50 bytes gives 1024.00TB. Zero is
// shown as 0.00MB, and negative values stay in bytes.
void TestFormats::fileSize_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0.00MB";
    QTest::newRow("1") << qint64(1) << "1.00bytes";
    QTest::newRow("1023") << qint64(1023) << "1023.00bytes";
    QTest::newRow("1024") << qint64(1024) << "1.00KB";
    QTest::newRow("1536") << qint64(1536) << "1.50KB";
    QTest::newRow("1 MiB") << qint64(1048576) << "1.00MB";
    QTest::newRow("2^40") << (qint64(1) << 40) << "1.00TB";
    QTest::newRow("2^50") << (qint64(1) << 50) << "1024.00TB";
    QTest::newRow("negative") << qint64(-5000) << "-5000.00bytes";
}

void TestFormats::fileSize()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, expected);
    QCOMPARE(CommonUtil::FormatFileSize(bytes), expected);
}

void TestFormats::sizeInMegabytes()
{
    // 524288 is half of 1048576, so the result is 0.50MB.
    QCOMPARE(CommonUtil::FormatSizeMB(524288), QStringLiteral("0.50MB"));
}

void TestFormats::englishCatalogue()
{
    // Registers the compiled resources so the catalogue's :/ path can be loaded.
    HolvikInitResources();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/Holvik/Holvik_en.qm")));
    QCoreApplication::installTranslator(&translator);
    g_now = At(QStringLiteral("2026-03-07 12:00:00"));
    // With the English catalogue, dates read day / month / year, and the list and relative forms
    // change the same way.
    QCOMPARE(CommonUtil::FormatFullDate(QDate(2026, 3, 7), At(QStringLiteral("2026-03-07 15:04:00"))),
             QStringLiteral("7 / 3 / 2026 PM 3:04"));
    QCOMPARE(CommonUtil::WeekdayName(2), QStringLiteral("Tue"));
    // The dates of the conversations list and of the notifications.
    QCOMPARE(CommonUtil::FormatListTime(Secs(QStringLiteral("2025-12-31 10:00:00"))), QStringLiteral("31 / 12 / 2025"));
    QCOMPARE(CommonUtil::FormatListTime(Secs(QStringLiteral("2026-03-01 10:00:00"))), QStringLiteral("1 / 3"));
    QCOMPARE(CommonUtil::FormatRelativeTime(At(QStringLiteral("2026-03-01 10:00:00"))), QStringLiteral("1 / 3 AM 10:00"));
    QCOMPARE(CommonUtil::FormatRelativeTime(At(QStringLiteral("2026-03-07 11:55:00"))), QStringLiteral("5 min ago"));
    // Removed so the later tests see the untranslated source texts again.
    QCoreApplication::removeTranslator(&translator);
}

void TestFormats::koreanCatalogue()
{
    HolvikInitResources();
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
    QCoreApplication::installTranslator(&translator);
    g_now = At(QStringLiteral("2026-03-07 12:00:00"));
    // The results are captured and the translator removed before comparing. A failing QCOMPARE
    // returns at once, which would otherwise leave the catalogue installed for the following
    // tests.
    const QString minutes = CommonUtil::FormatRelativeTime(At(QStringLiteral("2026-03-07 11:55:00")));
    const QString full = CommonUtil::FormatFullDate(QDate(2026, 3, 7), QDateTime());
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(minutes, QString::fromUtf8("5\xEB\xB6\x84 \xEC\xA0\x84"));
    QCOMPARE(full, QString::fromUtf8("2026\xEB\x85\x84 3\xEC\x9B\x94 7\xEC\x9D\xBC \xED\x86\xA0"));
}

// A custom entry point, so the time zone can be set before the application and the tests start.
HOLVIK_TEST_MAIN(argc, argv)
{
    // Local time is UTC, so the expected texts hold on every machine.
    qputenv("TZ", "UTC");
    // Makes the C library read the new TZ value now, so local time is UTC for every conversion in
    // this process.
    tzset();
    QCoreApplication app(argc, argv);
    TestFormats test;
    // Runs every private slot of the test object, passing along the command-line options.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_formats.moc"
