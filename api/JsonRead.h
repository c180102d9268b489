#pragma once

// Conversions of JSON values used by every reply parser. Ids go through QVariant so that they stay
// exact past 2^53 (a JSON number without fraction is kept as a 64-bit integer; a string of decimal
// digits converts too); never read an id with toDouble().

#include "api/HolvikapiGlobal.h"

#include <QtCore/QJsonValue>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

namespace JsonRead
{
// A JSON string; anything else is empty.
HOLVIKAPI_EXPORT QString Text(const QJsonValue& value);
// Any scalar as text: a number gives its decimal digits, a boolean "true"/"false", null empty.
HOLVIKAPI_EXPORT QString VariantText(const QJsonValue& value);
// A whole JSON number that fits 32 bits; anything else `failure`.
HOLVIKAPI_EXPORT int Int(const QJsonValue& value, int failure = 0);
// Numbers (a fraction rounds), strings of digits and booleans convert; anything else, and a
// number outside the type's range (a negative one wraps for U64), gives 0.
HOLVIKAPI_EXPORT quint64 U64(const QJsonValue& value);
HOLVIKAPI_EXPORT qint64 I64(const QJsonValue& value);
HOLVIKAPI_EXPORT quint32 U32(const QJsonValue& value);
// A JSON boolean; anything else gives `missing`.
HOLVIKAPI_EXPORT bool Bool(const QJsonValue& value, bool missing = false);
// Int(value) == 1: flags the service sends as numbers.
HOLVIKAPI_EXPORT bool EqualsOne(const QJsonValue& value);
// U32(value) != 0.
HOLVIKAPI_EXPORT bool NonZero(const QJsonValue& value);
HOLVIKAPI_EXPORT double Double(const QJsonValue& value);
// An owner-like id: absent or null gives all ones, otherwise U64.
HOLVIKAPI_EXPORT quint64 U64OrAllOnes(const QJsonValue& value);

// Arrays (a missing key or a non-array gives an empty list), element by element in order.
HOLVIKAPI_EXPORT QVector<quint64> U64Array(const QJsonValue& value);
HOLVIKAPI_EXPORT QStringList TextArray(const QJsonValue& value);

// Number of Unicode code points (a surrogate pair counts once).
HOLVIKAPI_EXPORT int CodePointCount(const QString& text);
// The service shortened `content` when its code-point count differs from the full length.
HOLVIKAPI_EXPORT bool IsCut(const QString& content, qint64 len);
}  // namespace JsonRead
