#include "api/JsonRead.h"

#include <QtCore/QJsonArray>
#include <QtCore/QVariant>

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

int Int(const QJsonValue& value)
{
    return value.toInt(0);
}

quint64 U64(const QJsonValue& value)
{
    return value.toVariant().toULongLong();
}

qint64 I64(const QJsonValue& value)
{
    return value.toVariant().toLongLong();
}

quint32 U32(const QJsonValue& value)
{
    return value.toVariant().toUInt();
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
        if (text.at(i).isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return count;
}

bool IsCut(const QString& content, qint64 len)
{
    return CodePointCount(content) != len;
}
}  // namespace JsonRead
