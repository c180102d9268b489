#include "api/JsonWrite.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRandomGenerator>
#include <QtCore/QString>
#include <QtCore/QVector>

#include <cstring>

namespace
{
// A marker is a string that no content can hold: the control character U+0001, a key drawn at
// random once per process (never written out: Serialize replaces every marker), then the digits.
// The writer renders U+0001 as the six characters \u0001.
const QString& MarkPrefix()
{
    static const QString prefix = [] {
        QRandomGenerator* random = QRandomGenerator::system();
        return QString(QChar(0x0001)) + QStringLiteral("u64:%1%2:")
                                            .arg(random->generate64(), 16, 16, QLatin1Char('0'))
                                            .arg(random->generate64(), 16, 16, QLatin1Char('0'));
    }();
    return prefix;
}

const QByteArray& WrittenMark()
{
    static const QByteArray mark = "\"\\u0001" + MarkPrefix().mid(1).toLatin1();
    return mark;
}

QJsonValue Marker(const QString& digits)
{
    return QJsonValue(MarkPrefix() + digits);
}

bool IsDecimal(const char* begin, const char* end)
{
    if (begin != end && *begin == '-')
        ++begin;
    if (begin == end)
        return false;
    for (; begin != end; ++begin) {
        if (*begin < '0' || *begin > '9')
            return false;
    }
    return true;
}

// Replaces each marker that stands as a value (never an object key) by its digits. The compact
// text is walked token by token, so the text inside strings is never taken for structure.
QByteArray ReplaceMarkers(const QByteArray& json)
{
    const QByteArray& mark = WrittenMark();
    if (!json.contains(mark))
        return json;
    QByteArray out;
    out.reserve(json.size());
    QVector<char> open;  // the enclosing '{' and '['
    bool keyNext = false;
    int copied = 0;
    const int size = json.size();
    const char* data = json.constData();
    for (int i = 0; i < size;) {
        const char c = data[i];
        if (c != '"') {
            if (c == '{' || c == '[')
                open.append(c);
            else if ((c == '}' || c == ']') && !open.isEmpty())
                open.removeLast();
            keyNext = c == '{' || (c == ',' && !open.isEmpty() && open.last() == '{');
            ++i;
            continue;
        }
        const int start = i++;
        while (i < size && data[i] != '"')
            i += data[i] == '\\' ? 2 : 1;
        const int closing = i;
        i = qMin(closing + 1, size);
        const int digits = start + mark.size();
        if (!keyNext && closing < size && digits < closing &&
            std::memcmp(data + start, mark.constData(), size_t(mark.size())) == 0 &&
            IsDecimal(data + digits, data + closing)) {
            out.append(data + copied, start - copied);
            out.append(data + digits, closing - digits);
            copied = closing + 1;
        }
        keyNext = false;
    }
    out.append(data + copied, size - copied);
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
