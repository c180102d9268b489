/*
 * Helpers of user_info that read or tidy only its own text fields: e-mail, job title with
 * position, and birthday.
 */
#include "api/UserRecords.h"

void user_info::ClearInvalidEmail()
{
    if (!email.isEmpty() && !email.contains(QLatin1Char('@')))
        email.clear();
}

QString user_info::GetJobTitleAndPosition() const
{
    if (!job_title.isEmpty() && !position.isEmpty() && job_title != position)
        return job_title + QLatin1Char('/') + position;
    return job_title.isEmpty() ? position : job_title;
}

bool user_info::ParseBirthday(bool withYear, int& year, int& month, int& day) const
{
    // Dropping empty parts lets doubled or edge dashes through: "2001--03-04" still splits into
    // three parts.
    const QStringList parts = birthday.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (parts.size() != (withYear ? 3 : 2))
        return false;
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok, 10);
        if (!ok || numbers[i] < 1)
            return false;
    }
    // Month and day follow the year when there is one: "12-25" without year gives month 12, day
    // 25.
    const int first = withYear ? 1 : 0;
    if (withYear)
        year = numbers[0];
    month = numbers[first];
    day = numbers[first + 1];
    return true;
}
