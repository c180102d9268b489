/*
 * Turns times and byte counts into the short texts that lists, bubbles and popups show,
 * translating each visible text in the "HeadWidget" context. Every notion of "now" comes from
 * CurrentDateTime, which uses the clock installed by SetClockForTest or else the system's local
 * time, so tests can fix the output. The relative and list formatters choose a form by comparing
 * the age of a time with the seconds elapsed since today's midnight and since 1 January, then
 * delegate to FormatAmPmTime, FormatMonthDay or FormatFullDate. Epoch-second overloads convert
 * through FromSecs first.
 */
#include "app/CommonUtilFormat.h"

#include <QtCore/QCoreApplication>

namespace CommonUtil {

namespace {

// Installed test clock; null means CurrentDateTime falls back to the system clock.
ClockSource g_clock = nullptr;

QString Tr(const char* text)
{
    return QCoreApplication::translate("HeadWidget", text);
}

QDateTime FromSecs(uint secs)
{
    return QDateTime::fromSecsSinceEpoch(qint64(secs));
}

// Seconds from local midnight at the start of `date` up to `now`; this is the cut-off that
// separates "today" and "this year" from older times.
qint64 SecsSince(const QDate& date, const QDateTime& now)
{
    return QDateTime(date, QTime(0, 0)).secsTo(now);
}

}  // namespace

void SetClockForTest(ClockSource source)
{
    g_clock = source;
}

QDateTime CurrentDateTime()
{
    return g_clock ? g_clock() : QDateTime::currentDateTime();
}

QString FormatRelativeTime(const QDateTime& time)
{
    const QDateTime now = CurrentDateTime();
    // Positive when `time` lies in the past. For example, at 14:30 an age of 90 gives "1 before
    // Min" and an age of 7200 gives "2 before Hour".
    const qint64 age = time.secsTo(now);
    const qint64 sinceMidnight = SecsSince(now.date(), now);
    const qint64 sinceNewYear = SecsSince(QDate(now.date().year(), 1, 1), now);

    if (age > 0 && age < 60)
        return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0 before Sec")).arg(age);
    if (age >= 60 && age < 3600)
        return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0 before Min")).arg(age / 60);
    // Hours are shown only for times from today. At 00:30, sinceMidnight is 1800, so an age of 70
    // minutes skips this branch and falls to the month-day form below.
    if (age >= 3600 && age < sinceMidnight)
        return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0 before Hour")).arg(age / 3600);
    if (age >= sinceMidnight && age < sinceNewYear && age > 0) {
        return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0M %1D %2"))
            .arg(QString::number(time.date().month()), QString::number(time.date().day()),
                 FormatAmPmTime(time));
    }
    // Reached by times before this year's 1 January and by ages of zero or less, that is, times at
    // or after now.
    return FormatFullDate(time.date(), time);
}

QString FormatRelativeTime(uint secsSinceEpoch)
{
    return FormatRelativeTime(FromSecs(secsSinceEpoch));
}

QString FormatFullDate(const QDate& date, const QDateTime& time)
{
    // A null `time` puts the weekday name where the clock time would go.
    const QString tail = time.isNull() ? WeekdayName(date.dayOfWeek()) : FormatAmPmTime(time);
    return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0Y %1M %2D %3"))
        .arg(QString::number(date.year()), QString::number(date.month()), QString::number(date.day()), tail);
}

QString FormatAmPmTime(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const int hour = local.time().hour();
    QString head;
    // Uses a 12-hour clock on local time: hour 0 gives "AM 12:", 12 gives "PM 12:" and 13 gives
    // "PM 1:". Two-digit minutes follow, so 13:05 becomes "PM 1:05" before translation.
    if (hour == 0)
        head = Tr(QT_TRANSLATE_NOOP("HeadWidget", "AM %0:")).arg(12);
    else if (hour < 12)
        head = Tr(QT_TRANSLATE_NOOP("HeadWidget", "AM %0:")).arg(hour);
    else if (hour == 12)
        head = Tr(QT_TRANSLATE_NOOP("HeadWidget", "PM %0:")).arg(12);
    else
        head = Tr(QT_TRANSLATE_NOOP("HeadWidget", "PM %0:")).arg(hour - 12);
    return head + local.toString(QStringLiteral("mm"));
}

QString FormatAmPmTime(uint secsSinceEpoch)
{
    return FormatAmPmTime(FromSecs(secsSinceEpoch));
}

QString FormatMonthDay(uint secsSinceEpoch)
{
    const QDate date = FromSecs(secsSinceEpoch).date();
    return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0M %1D"))
        .arg(QString::number(date.month()), QString::number(date.day()));
}

QString FormatListTime(uint secsSinceEpoch)
{
    const QDateTime time = FromSecs(secsSinceEpoch);
    const QDateTime now = CurrentDateTime();
    qint64 age = time.secsTo(now);
    // A future or equal time counts as one second old, so it takes the today branch as soon as one
    // second of today has passed.
    if (age <= 0)
        age = 1;
    if (age < SecsSince(now.date(), now))
        return FormatAmPmTime(time);
    if (age < SecsSince(QDate(now.date().year(), 1, 1), now))
        return FormatMonthDay(secsSinceEpoch);
    const QDate date = time.date();
    return Tr(QT_TRANSLATE_NOOP("HeadWidget", "%0Y %1M %2D"))
        .arg(QString::number(date.year()), QString::number(date.month()), QString::number(date.day()));
}

QString FormatDashedDateTime(const QDate& date, const QDateTime& time)
{
    // Fields are zero-padded, so year 7, month 3, day 9 gives "0007-03-09" followed by the 12-hour
    // time.
    return QStringLiteral("%1-%2-%3 %4")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(FormatAmPmTime(time));
}

QString WeekdayName(int dayOfWeek)
{
    switch (dayOfWeek) {
    case 1: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "mon"));
    case 2: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "tus"));
    case 3: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "wed"));
    case 4: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "thu"));
    case 5: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "fri"));
    case 6: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "sat"));
    case 7: return Tr(QT_TRANSLATE_NOOP("HeadWidget", "sun"));
    default: return QStringLiteral("invalid");
    }
}

QString MakeTimestampName()
{
    const QDateTime now = CurrentDateTime();
    // Milliseconds are appended without padding, so 5 ms gives "_5" and 50 ms gives "_50".
    return now.toString(QStringLiteral("yyyyMMdd_hhmmss_")) + QString::number(now.time().msec());
}

bool IsSameDate(const QDate& a, const QDate& b)
{
    return a.day() == b.day() && a.month() == b.month() && a.year() == b.year();
}

bool IsDayChanged(uint secsSinceEpoch)
{
    // Only the day-of-month numbers of the given time and of now are compared.
    return FromSecs(secsSinceEpoch).date().day() != CurrentDateTime().date().day();
}

QString FormatFileSize(qint64 bytes)
{
    // Zero is special-cased to the MB form that FormatSizeMB would give.
    if (bytes == 0)
        return QStringLiteral("0.00MB");
    static const char* const units[] = {"bytes", "KB", "MB", "GB", "TB"};
    const int lastUnit = int(sizeof(units) / sizeof(units[0])) - 1;
    float value = float(bytes);
    int unit = 0;
    // Divides by 1024 until the value drops below 1024 or the unit reaches TB. For example, 1536
    // takes one step and gives "1.50KB", while 500 stays "500.00bytes". Negative sizes never enter
    // the loop and stay in bytes.
    while (value >= 1024 && unit < lastUnit) {
        ++unit;
        value = float(double(value) * (1.0 / 1024));
    }
    return QString::number(double(value), 'f', 2) + QLatin1String(units[unit]);
}

QString FormatSizeMB(qint64 bytes)
{
    // Always reported in MB with two decimals, so 524288 gives "0.50MB".
    const float mb = float(bytes) * (1.0f / 1048576.0f);
    return QString::number(double(mb), 'f', 2) + QStringLiteral("MB");
}

}  // namespace CommonUtil
