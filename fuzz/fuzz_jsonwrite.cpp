// The exact JSON writer: a document without the caller's markers is written exactly as Qt's own
// writer writes it (user text never changes meaning), and every number put in through
// Id()/SignedId() is written with exactly its digits in JSON that reads back.

#include "FuzzSupport.h"
#include "KnownFaults.h"

#include "api/JsonWrite.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <cstring>

namespace {

// Text that looks like the writer's internal marker ("\u0001u64:" and digits) anywhere in the
// document, in a key or a string.
bool HoldsMarkerText(const QByteArray& json)
{
    return json.contains("\\u0001");
}

void CheckReadsBack(const QJsonDocument& document)
{
    const QByteArray written =
        document.isObject() ? JsonWrite::Serialize(document.object()) : JsonWrite::Serialize(document.array());
    const QByteArray plain = document.toJson(QJsonDocument::Compact);
    if (!KnownFaults::kJsonWriteMarkerMended && HoldsMarkerText(plain))
        return;
    // Without markers of the caller's the writer adds nothing to what Qt's own writer gives.
    FUZZ_CHECK(written == plain, QString::fromUtf8(plain) + QStringLiteral(" written as ") + QString::fromUtf8(written));
}

// The text as Qt's reader gives it back from Qt's own JSON, as a value and as a key (its reader
// drops a U+FEFF inside a string).
QString QtReadBack(const QString& text)
{
    return QJsonDocument::fromJson(QJsonDocument(QJsonArray{text}).toJson()).array().at(0).toString();
}

QString QtReadBackKey(const QString& text)
{
    return QJsonDocument::fromJson(QJsonDocument(QJsonObject{{text, 1}}).toJson()).object().keys().value(0);
}

quint64 Take64(const uint8_t*& data, size_t& size)
{
    quint64 value = 0;
    const size_t n = size < 8 ? size : 8;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// Numbers put in by the caller among the user's text: each written with exactly its digits, the
// text read back unchanged.
void CheckIds(const uint8_t* data, size_t size)
{
    const quint64 id = Take64(data, size);
    const qint64 signedId = static_cast<qint64>(Take64(data, size));
    const quint64 other = Take64(data, size);
    const QString text = Fuzz::Text(data, size);

    QJsonObject object;
    object.insert(QStringLiteral("id"), JsonWrite::Id(id));
    object.insert(QStringLiteral("signed"), JsonWrite::SignedId(signedId));
    object.insert(QStringLiteral("ids"), JsonWrite::IdArray({other, id}));
    object.insert(QStringLiteral("signed_ids"), JsonWrite::SignedIdArray({signedId}));
    object.insert(QStringLiteral("texts"), JsonWrite::IdTextArray({id}));
    object.insert(QStringLiteral("text"), text);
    const QStringList fixedKeys = object.keys();
    const bool textKey = !object.contains(text) && !object.contains(QtReadBackKey(text));
    if (textKey)
        object.insert(text, JsonWrite::Id(other));
    const QByteArray written = JsonWrite::Serialize(object);
    const QString shown = QString::fromUtf8(written);

    const QByteArray digits = QByteArray::number(id);
    const QByteArray signedDigits = QByteArray::number(signedId);
    FUZZ_CHECK(written.contains("\"id\":" + digits + ","), shown);
    FUZZ_CHECK(written.contains("\"signed\":" + signedDigits + ","), shown);
    FUZZ_CHECK(written.contains("\"ids\":[" + QByteArray::number(other) + "," + digits + "]"), shown);
    FUZZ_CHECK(written.contains("\"signed_ids\":[" + signedDigits + "]"), shown);
    FUZZ_CHECK(written.contains("\"texts\":[\"" + digits + "\"]"), shown);

    if (!KnownFaults::kJsonWriteMarkerMended && HoldsMarkerText(QJsonDocument(QJsonArray{text}).toJson()))
        return;
    QJsonParseError error{};
    const QJsonObject back = QJsonDocument::fromJson(written, &error).object();
    FUZZ_CHECK(error.error == QJsonParseError::NoError, shown);
    FUZZ_CHECK(back.size() == object.size(), shown);
    if (textKey) {
        FUZZ_CHECK(back.value(QStringLiteral("text")).toString() == QtReadBack(text), shown);
        // Looked up by walking: Qt's lookup misses some keys of non-characters such as U+FFFF.
        for (auto it = back.begin(); it != back.end(); ++it) {
            if (!fixedKeys.contains(it.key()))
                FUZZ_CHECK(it.key() == QtReadBackKey(text) && it.value().isDouble(), shown);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = Fuzz::Json(data, size);
    if (!document.isNull())
        CheckReadsBack(document);
    CheckIds(data, size);
    return 0;
}
