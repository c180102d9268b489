#include "api/UserRecords.h"

void user_info::ClearInvalidEmail()
{
    if (!email.isEmpty() && !email.contains(QLatin1Char('@')))
        email.clear();
}
