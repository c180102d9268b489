#pragma once

// Time and size texts shared by lists, bubbles and popups. Visible texts are translated in the
// context of the top bar ("HeadWidget"), where the catalogues keep them.

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace CommonUtil {

// The local time every formatting function calls "now". Tests replace the clock; null restores.
typedef QDateTime (*ClockSource)();
void SetClockForTest(ClockSource source);
QDateTime CurrentDateTime();

QString FormatRelativeTime(const QDateTime& time);
QString FormatRelativeTime(uint secsSinceEpoch);
QString FormatFullDate(const QDate& date, const QDateTime& time);
QString FormatListTime(uint secsSinceEpoch);
QString FormatAmPmTime(uint secsSinceEpoch);
QString FormatAmPmTime(const QDateTime& time);
QString FormatMonthDay(uint secsSinceEpoch);
QString FormatDashedDateTime(const QDate& date, const QDateTime& time);
QString WeekdayName(int dayOfWeek);
QString MakeTimestampName();
bool IsSameDate(const QDate& a, const QDate& b);
bool IsDayChanged(uint secsSinceEpoch);

QString FormatFileSize(qint64 bytes);
QString FormatSizeMB(qint64 bytes);

}  // namespace CommonUtil
