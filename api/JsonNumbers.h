#pragma once

// Lenient readers of JSON values as the service sends them: numbers may arrive as JSON numbers or
// as text holding a decimal number, flags as 1, "1" or true. Internal to the library.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class QJsonValue;

namespace JsonNumbers {

// A non-negative integral number or decimal text; anything else gives 0.
quint64 ToUInt64(const QJsonValue& value);
// A number, numeric text, or true as 1; anything else gives 0.
int ToInt(const QJsonValue& value);
// True exactly when ToInt gives 1.
bool IsOne(const QJsonValue& value);
// The text of a string value; anything else gives an empty text.
QString ToText(const QJsonValue& value);

}  // namespace JsonNumbers
