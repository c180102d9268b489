// The exact JSON readers: every value of the document read each way. Whole numbers in a field's
// range read exactly, numbers out of it read as the failure value 0, strings of digits read as
// their number, and code points are counted as the UTF-32 conversion counts them.

#include "FuzzSupport.h"
#include "KnownFaults.h"

#include "api/JsonRead.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QVariant>

#include <cmath>
#include <limits>

namespace {

// 2^63 and 2^64, both exact as doubles: the first magnitudes out of range for qint64 and quint64.
const double kTwo63 = 9223372036854775808.0;
const double kTwo64 = 18446744073709551616.0;

// A bare scalar is wrapped in a one-element array so that it can be written as a document and
// shown.
QString Shown(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// An integer that the document holds exactly (a number without fraction within 64 bits).
void CheckExactInteger(const QJsonValue& value, qint64 n)
{
    const QString shown = Shown(value);
    FUZZ_CHECK(JsonRead::I64(value) == n, shown);
    // U64 is pinned only for n >= 0; its result for negative values is left open.
    if (n >= 0)
        FUZZ_CHECK(JsonRead::U64(value) == static_cast<quint64>(n), shown);
    // Int must give 0, not a truncated value, when n lies outside int: 2^31 reads as 0, not as
    // -2^31.
    const bool fitsInt = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    FUZZ_CHECK(JsonRead::Int(value) == (fitsInt ? static_cast<int>(n) : 0), shown);
    FUZZ_CHECK(JsonRead::EqualsOne(value) == (n == 1), shown);
    // U32 and NonZero are pinned only within 0 to 2^32-1; above that, U32 must be 0 when the
    // KnownFaults flag is on.
    if (n >= 0 && n <= std::numeric_limits<quint32>::max()) {
        FUZZ_CHECK(JsonRead::U32(value) == static_cast<quint32>(n), shown);
        FUZZ_CHECK(JsonRead::NonZero(value) == (n != 0), shown);
    } else if (n > std::numeric_limits<quint32>::max() && KnownFaults::kJsonIntegerRangeMended) {
        FUZZ_CHECK(JsonRead::U32(value) == 0, shown);
    }
}

// A number the document holds as a double.
void CheckDouble(const QJsonValue& value, double d)
{
    const QString shown = Shown(value);
    FUZZ_CHECK(JsonRead::Double(value) == d, shown);
    // Whole values under 2^53 in size go to the integer checks, so 1e15 is checked as
    // 1000000000000000. Fractional or larger values get only the range checks below.
    const bool whole = std::isfinite(d) && std::floor(d) == d;
    if (whole && std::fabs(d) < 9007199254740992.0) {  // 2^53: every such double is an exact integer
        CheckExactInteger(value, static_cast<qint64>(d));
        return;
    }
    // A fraction inside the int range leaves Int unchecked; only a magnitude beyond INT_MAX, such
    // as 3e9, must read as 0.
    if (std::fabs(d) > std::numeric_limits<int>::max())
        FUZZ_CHECK(JsonRead::Int(value) == 0, shown);
    if (!KnownFaults::kJsonIntegerRangeMended)
        return;
    // I64 must read 0 outside [-2^63, 2^63). U64 must read 0 at or above 2^64 and at or below
    // -2^63; negatives between -2^63 and 0 stay unchecked.
    if (d >= kTwo63 || d < -kTwo63)
        FUZZ_CHECK(JsonRead::I64(value) == 0, shown);
    if (d >= kTwo64 || d <= -kTwo63)
        FUZZ_CHECK(JsonRead::U64(value) == 0, shown);
    // Whole doubles from 2^53 up to just below 2^64, such as 2^60, are integers too, and U64 must
    // give them exactly.
    if (whole && d >= 0 && d < kTwo64)
        FUZZ_CHECK(JsonRead::U64(value) == static_cast<quint64>(d), shown);
    if (d > std::numeric_limits<quint32>::max())
        FUZZ_CHECK(JsonRead::U32(value) == 0, shown);
}

void CheckString(const QJsonValue& value, const QString& text)
{
    const QString shown = Shown(value);
    FUZZ_CHECK(JsonRead::Text(value) == text && JsonRead::VariantText(value) == text, shown);
    FUZZ_CHECK(JsonRead::CodePointCount(text) == text.toUcs4().size(), shown);
    // A count equal to the text's whole code point count never counts as cut.
    FUZZ_CHECK(!JsonRead::IsCut(text, JsonRead::CodePointCount(text)), shown);
    // Strings of up to 20 digits are tried, so values just past 2^64 are reached: for
    // "18446744073709551616", ok is false and U64 must give 0.
    bool digits = !text.isEmpty() && text.size() <= 20;
    for (const QChar c : text)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        return;
    bool ok = false;
    const quint64 n = text.toULongLong(&ok);
    FUZZ_CHECK(JsonRead::U64(value) == (ok ? n : 0), shown);
    // I64 is pinned only up to the qint64 maximum; larger digit strings leave it unchecked.
    if (ok && n <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
        FUZZ_CHECK(JsonRead::I64(value) == static_cast<qint64>(n), shown);
}

void CheckValue(const QJsonValue& value, int depth)
{
    const QString shown = Shown(value);
    if (!value.isString())
        FUZZ_CHECK(JsonRead::Text(value).isEmpty(), shown);
    // A non-bool value must give back whichever default is passed, so both defaults are tried.
    FUZZ_CHECK(JsonRead::Bool(value, true) == (value.isBool() ? value.toBool() : true), shown);
    FUZZ_CHECK(JsonRead::Bool(value, false) == (value.isBool() && value.toBool()), shown);
    // Only null and undefined map to all ones; every other value must read the same as U64.
    if (value.isNull() || value.isUndefined())
        FUZZ_CHECK(JsonRead::U64OrAllOnes(value) == ~quint64(0), shown);
    else
        FUZZ_CHECK(JsonRead::U64OrAllOnes(value) == JsonRead::U64(value), shown);

    const QJsonArray array = value.toArray();
    const QVector<quint64> ids = JsonRead::U64Array(value);
    const QStringList texts = JsonRead::TextArray(value);
    // A value that is not an array gives empty results; otherwise each element must read as its
    // own single read.
    FUZZ_CHECK(ids.size() == array.size() && texts.size() == array.size(), shown);
    for (int i = 0; i < array.size(); ++i) {
        FUZZ_CHECK(ids[i] == JsonRead::U64(array[i]), shown);
        FUZZ_CHECK(texts[i] == JsonRead::Text(array[i]), shown);
    }

    switch (value.type()) {
    case QJsonValue::Double: {
        const QVariant variant = value.toVariant();
        // A LongLong variant carries the integer without rounding through double, so it goes
        // straight to the exact checks.
        if (variant.type() == QVariant::LongLong)
            CheckExactInteger(value, variant.toLongLong());
        else
            CheckDouble(value, value.toDouble());
        break;
    }
    case QJsonValue::String:
        CheckString(value, value.toString());
        break;
    case QJsonValue::Bool:
        FUZZ_CHECK(JsonRead::VariantText(value) == (value.toBool() ? "true" : "false"), shown);
        // A bool reads as 1 or 0 through U64 and as "true" or "false" through VariantText.
        FUZZ_CHECK(JsonRead::U64(value) == (value.toBool() ? 1u : 0u), shown);
        break;
    default:
        break;
    }

    // Recursion stops past depth 64, which bounds stack use on deeply nested input; this value's
    // own checks have already run.
    if (depth > 64)
        return;
    for (const QJsonValue& element : array)
        CheckValue(element, depth + 1);
    const QJsonObject object = value.toObject();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Object keys also go through the string checks, so digit keys and code point counts are
        // exercised.
        CheckString(QJsonValue(it.key()), it.key());
        CheckValue(it.value(), depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = Fuzz::Json(data, size);
    if (document.isArray())
        CheckValue(document.array(), 0);
    else if (document.isObject())
        CheckValue(document.object(), 0);
    // The input, as Fuzz::Text reads it, also goes through the string checks, so text that is not
    // valid JSON is covered too.
    CheckString(QJsonValue(Fuzz::Text(data, size)), Fuzz::Text(data, size));
    return 0;
}
