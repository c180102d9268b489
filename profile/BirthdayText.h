#pragma once

// The birthday of a profile entry as the profile windows show it: "%0year %1month %2day" with the
// year, "%1month %2day" without (numbers without leading zeros), translated in the window's
// context; empty when the stored text does not read as that form.

#include <QtCore/QString>

struct user_info;

namespace BirthdayText {

QString Format(const char* context, const user_info& user, bool withYear);

}  // namespace BirthdayText
