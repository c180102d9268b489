/*
 * Builds the birthday text from the numbers user_info::ParseBirthday gives, putting them into a
 * translated pattern by plain replacement. A failed parse gives an empty string.
 */
#include "profile/BirthdayText.h"

#include "api/UserRecords.h"

#include <QtCore/QCoreApplication>

namespace BirthdayText {

QString Format(const char* context, const user_info& user, bool withYear)
{
    int year = 0;
    int month = 0;
    int day = 0;
    if (!user.ParseBirthday(withYear, year, month, day))
        return QString();
    // The patterns number their places from %0, which QString::arg does not know.
    QString text = withYear ? QCoreApplication::translate(context, "%0year %1month %2day")
                            : QCoreApplication::translate(context, "%1month %2day");
    // For example, year 1990, month 3 and day 7 turn the untranslated pattern into "1990year
    // 3month 7day".
    text.replace(QLatin1String("%0"), QString::number(year));
    text.replace(QLatin1String("%1"), QString::number(month));
    text.replace(QLatin1String("%2"), QString::number(day));
    return text;
}

}  // namespace BirthdayText
