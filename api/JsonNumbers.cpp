/*
 * Each reader returns 0, false or empty text instead of an error. JSON numbers and decimal text
 * convert, and every other JSON type falls to the default branch.
 */
#include "api/JsonNumbers.h"

#include <QtCore/QJsonValue>
#include <QtCore/QVariant>

#include <cmath>

namespace JsonNumbers {

quint64 ToUInt64(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        // Integral numbers keep all 64 bits through the variant; others arrive as doubles.
        const QVariant v = value.toVariant();
        // A whole number the variant holds as a 64-bit integer keeps all its bits; zero and
        // negatives give 0.
        if (v.type() == QVariant::LongLong) {
            const qlonglong n = v.toLongLong();
            return n > 0 ? static_cast<quint64>(n) : 0;
        }
        const double d = value.toDouble();
        // NaN fails d >= 0.0, and 2^64 or more gives 0.
        if (!(d >= 0.0) || d >= 18446744073709551616.0)
            return 0;
        return static_cast<quint64>(d);
    }
    case QJsonValue::String: {
        bool ok = false;
        const quint64 n = value.toString().toULongLong(&ok, 10);
        return ok ? n : 0;
    }
    default:
        return 0;
    }
}

int ToInt(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (!std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0)
            return 0;
        // The cast truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
        return static_cast<int>(d);
    }
    case QJsonValue::String: {
        bool ok = false;
        const int n = value.toString().toInt(&ok, 10);
        return ok ? n : 0;
    }
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    default:
        return 0;
    }
}

bool IsOne(const QJsonValue& value)
{
    return ToInt(value) == 1;
}

QString ToText(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

}  // namespace JsonNumbers
