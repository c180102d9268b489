#include "api/JsonWrite.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QString>

namespace
{
// A control character cannot stand unescaped in JSON text, so the writer always renders the
// marker as the literal six characters \u0001.
const QChar kMarkChar(0x0001);
const char kMarkTag[] = "u64:";
const QByteArray kWrittenMark = QByteArrayLiteral("\"\\u0001u64:");

QJsonValue Marker(const QString& digits)
{
    return QJsonValue(QString(kMarkChar) + QLatin1String(kMarkTag) + digits);
}

// Replaces each marker string token by its digits. A marker counts only where a value starts
// (after ':', '[' or ','): inside a string every quote is escaped, so user text cannot match.
QByteArray ReplaceMarkers(const QByteArray& json)
{
    QByteArray out;
    out.reserve(json.size());
    int from = 0;
    for (;;) {
        const int at = json.indexOf(kWrittenMark, from);
        if (at < 0)
            break;
        const char before = at > 0 ? json.at(at - 1) : '\0';
        int end = at + kWrittenMark.size();
        int digitsEnd = end;
        if (digitsEnd < json.size() && json.at(digitsEnd) == '-')
            ++digitsEnd;
        while (digitsEnd < json.size() && json.at(digitsEnd) >= '0' && json.at(digitsEnd) <= '9')
            ++digitsEnd;
        const bool valueStart = before == ':' || before == '[' || before == ',';
        if (!valueStart || digitsEnd == end || digitsEnd >= json.size() || json.at(digitsEnd) != '"') {
            out.append(json.constData() + from, at + 1 - from);
            from = at + 1;
            continue;
        }
        out.append(json.constData() + from, at - from);
        out.append(json.constData() + end, digitsEnd - end);
        from = digitsEnd + 1;  // past the closing quote
    }
    out.append(json.constData() + from, json.size() - from);
    return out;
}
}  // namespace

namespace JsonWrite
{
QJsonValue Id(quint64 id)
{
    return Marker(QString::number(id));
}

QJsonValue SignedId(qint64 value)
{
    return Marker(QString::number(value));
}

QJsonArray IdArray(const QVector<quint64>& ids)
{
    QJsonArray array;
    for (quint64 id : ids)
        array.append(Id(id));
    return array;
}

QJsonArray SignedIdArray(const QVector<qint64>& ids)
{
    QJsonArray array;
    for (qint64 id : ids)
        array.append(SignedId(id));
    return array;
}

QJsonArray IdTextArray(const QVector<quint64>& ids)
{
    QJsonArray array;
    for (quint64 id : ids)
        array.append(QString::number(id));
    return array;
}

QByteArray Serialize(const QJsonObject& object)
{
    return ReplaceMarkers(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QByteArray Serialize(const QJsonArray& array)
{
    return ReplaceMarkers(QJsonDocument(array).toJson(QJsonDocument::Compact));
}
}  // namespace JsonWrite
