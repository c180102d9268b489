/*
 * Whole JSON numbers go through QJsonValue::toVariant and stay 64-bit integers. Fractions and
 * numbers too large for that arrive as doubles and are range-checked by Rounded before any cast.
 * Int, U64, I64 and U32 each choose between these two paths with HeldAsDouble. The flag, owner-id
 * and array helpers build on them, and the code-point helpers stand apart.
 */
#include "api/JsonRead.h"

#include <QtCore/QJsonArray>
#include <QtCore/QVariant>

#include <climits>
#include <cmath>

namespace
{
constexpr double kTwo32 = 4294967296.0;
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

// A JSON number that is no exact 64-bit integer (a fraction, or one past 2^63) is held as a
// double, which the variant would convert without a range check. It reads as its nearest whole
// number when that lies in [min, max); otherwise it is out of range.
bool Rounded(const QJsonValue& value, double min, double max, double& rounded)
{
    // std::round sends halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The upper bound is
    // exclusive, so 2^64 itself is out of range for U64.
    rounded = std::round(value.toDouble());
    return std::isfinite(rounded) && rounded >= min && rounded < max;
}

bool HeldAsDouble(const QVariant& variant)
{
    return variant.type() == QVariant::Double;
}
}  // namespace

namespace JsonRead
{
QString Text(const QJsonValue& value)
{
    return value.isString() ? value.toString() : QString();
}

QString VariantText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    if (!value.isDouble())
        return QString();
    const QVariant v = value.toVariant();  // qlonglong for whole numbers, double otherwise
    return v.type() == QVariant::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString();
}

int Int(const QJsonValue& value, int failure)
{
    if (!value.isDouble())
        return failure;
    const QVariant variant = value.toVariant();
    if (!HeldAsDouble(variant)) {
        const qlonglong whole = variant.toLongLong();
        // The whole number must fit in int; 3000000000 gives failure.
        return whole >= INT_MIN && whole <= INT_MAX ? int(whole) : failure;
    }
    const double number = value.toDouble();
    // On the double path a fraction is refused rather than rounded: 3.5 gives failure, unlike U64.
    // NaN fails every comparison.
    return number >= INT_MIN && number <= INT_MAX && number == std::floor(number) ? int(number) : failure;
}

quint64 U64(const QJsonValue& value)
{
    const QVariant variant = value.toVariant();
    if (!HeldAsDouble(variant))
        return variant.toULongLong();
    // -3.0 wraps to 18446744073709551613; anything below -2^63, or 2^64 and above, gives 0.
    double rounded = 0;
    if (!Rounded(value, -kTwo63, kTwo64, rounded))
        return 0;
    // A negative number wraps, as a negative integer does.
    return rounded < 0 ? quint64(qint64(rounded)) : quint64(rounded);
}

qint64 I64(const QJsonValue& value)
{
    const QVariant variant = value.toVariant();
    if (!HeldAsDouble(variant))
        return variant.toLongLong();
    double rounded = 0;
    return Rounded(value, -kTwo63, kTwo63, rounded) ? qint64(rounded) : 0;
}

quint32 U32(const QJsonValue& value)
{
    const QVariant variant = value.toVariant();
    double rounded = 0;
    if (HeldAsDouble(variant))
        return Rounded(value, 0, kTwo32, rounded) ? quint32(rounded) : 0;
    bool ok = false;
    // Non-double values need toULongLong to succeed and to fit 32 bits: 4294967296 gives 0.
    const qulonglong number = variant.toULongLong(&ok);
    return ok && number <= UINT_MAX ? quint32(number) : 0;
}

bool Bool(const QJsonValue& value, bool missing)
{
    return value.isBool() ? value.toBool() : missing;
}

bool EqualsOne(const QJsonValue& value)
{
    return Int(value) == 1;
}

bool NonZero(const QJsonValue& value)
{
    return U32(value) != 0;
}

double Double(const QJsonValue& value)
{
    return value.toDouble(0.0);
}

quint64 U64OrAllOnes(const QJsonValue& value)
{
    // Absent or null gives 18446744073709551615, so an explicit 0 stays distinct from no value.
    if (value.isUndefined() || value.isNull())
        return ~quint64(0);
    return U64(value);
}

QVector<quint64> U64Array(const QJsonValue& value)
{
    QVector<quint64> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue& element : array)
        out.append(U64(element));
    return out;
}

QStringList TextArray(const QJsonValue& value)
{
    QStringList out;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array)
        out.append(Text(element));
    return out;
}

int CodePointCount(const QString& text)
{
    int count = 0;
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        // A surrogate pair moves i by two and counts once, while a lone surrogate counts as one.
        // "a" followed by one character outside the Basic Multilingual Plane has size 3 and count
        // 2.
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

bool IsCut(const QString& content, qint64 len)
{
    // Content of 4 code points with len 10 reads as cut.
    return CodePointCount(content) != len;
}
}  // namespace JsonRead
