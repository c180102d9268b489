// File objects: a value that is no object leaves the record as it was; an object gives its id,
// name and size, a kind 1-4 (4 only where folders count) or the record's own, the keys asked for
// and nothing else, and a thumbnail only from a non-empty object; an array gives one record per
// element, each starting from the context.

#include "FuzzSupport.h"

#include "api/FileJson.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace {

// The fields a reading may change, as one comparable text.
QString Fields(const file_info& file)
{
    // The fields are joined with '|' into one text, so whole records can be compared in a single
    // check; the owner is included too.
    return QStringList{file.id,
                       QString::number(file.owner),
                       QString::number(file.type),
                       file.name,
                       QString::number(file.size),
                       file.location,
                       file.thumbnail.host,
                       file.thumbnail.path,
                       QString::number(file.thumbnail.width),
                       QString::number(file.thumbnail.height),
                       QString::number(file.created),
                       QString::number(file.modified),
                       QString::number(file.msg),
                       QString::number(file.user),
                       QString::number(file.feed),
                       QString::number(file.reply),
                       QString::number(file.note),
                       QString::number(file.feedcount),
                       QString::number(file.chatcount),
                       QString::number(file.notecount),
                       QString::number(file.feedgroup),
                       file.groupname,
                       QString::number(file.parent),
                       QString::number(file.room),
                       file.spare1,
                       file.spare2}
        .join(QLatin1Char('|'));
}

// The preset values show whether a read kept or overwrote a field. The type 7 lies outside the
// kinds 1-4 that a read may set, and note and spare1 must survive every read.
file_info Context()
{
    file_info context;
    context.type = 7;
    context.room = 42;
    context.msg = 9;
    context.note = 5;
    context.spare1 = QStringLiteral("kept");
    return context;
}

// Reads one value into a copy of the context with the given key mask, then checks the rules that
// hold for each key bit.
void CheckOne(const QJsonValue& value, int keys, const QString& shown)
{
    const file_info context = Context();
    file_info file = context;
    FileJson::Read(value, file, keys);
    // Any value that is not an object, arrays included, must leave every compared field exactly as
    // the context had it.
    if (!value.isObject()) {
        FUZZ_CHECK(Fields(file) == Fields(context), shown);
        return;
    }
    const QJsonObject object = value.toObject();
    // A missing or non-string id or name must read as empty text.
    auto text = [&object](const char* key) {
        const QJsonValue v = object.value(QLatin1String(key));
        return v.isString() ? v.toString() : QString();
    };
    FUZZ_CHECK(file.id == text("id") && file.name == text("name"), shown);
    // With keys 0, an object may only keep type 7 or get 1 to 3, since kind 4 needs the FolderKind
    // bit.
    FUZZ_CHECK(file.type == context.type || (file.type >= 1 && file.type <= 4), shown);
    FUZZ_CHECK(file.type != 4 || (keys & FileJson::FolderKind), shown);
    FUZZ_CHECK(file.note == context.note && file.spare1 == context.spare1, shown);
    // Room, Msg and Owner may change only when their bit is in keys.
    if (!(keys & FileJson::Room))
        FUZZ_CHECK(file.room == context.room, shown);
    if (!(keys & FileJson::Msg))
        FUZZ_CHECK(file.msg == context.msg, shown);
    // With the Owner bit set, a missing or null owner reads as all ones (~0), not as 0.
    if (!(keys & FileJson::Owner))
        FUZZ_CHECK(file.owner == context.owner, shown);
    else if (!object.contains(QLatin1String("owner")) || object.value(QLatin1String("owner")).isNull())
        FUZZ_CHECK(file.owner == ~quint64(0), shown);
    // groupname starts empty in the context, so without the GroupName bit it must stay empty.
    if (!(keys & FileJson::GroupName))
        FUZZ_CHECK(file.groupname.isEmpty(), shown);
    // A missing, non-object or empty thumbnail must leave all four thumbnail fields empty or zero.
    // Otherwise only host is compared, and a non-string host must read as empty.
    const QJsonObject thumbnail = object.value(QLatin1String("thumbnail")).toObject();
    if (thumbnail.isEmpty())
        FUZZ_CHECK(file.thumbnail.host.isEmpty() && file.thumbnail.path.isEmpty() &&
                       file.thumbnail.width == 0 && file.thumbnail.height == 0,
                   shown);
    else
        FUZZ_CHECK(file.thumbnail.host == (thumbnail.value(QLatin1String("host")).isString()
                                               ? thumbnail.value(QLatin1String("host")).toString()
                                               : QString()),
                   shown);
}

// Checks the value itself, then compares ReadArray with reads of each element. A value that is not
// an array gives an empty array, so ReadArray must return no records for it.
void CheckAll(const QJsonValue& value, int keys, const QString& document)
{
    const QString shown = QStringLiteral("keys %1: ").arg(keys) + document;
    CheckOne(value, keys, shown);
    const QJsonArray array = value.toArray();
    const QVector<file_info> files = FileJson::ReadArray(value, Context(), keys);
    FUZZ_CHECK(files.size() == array.size(), shown);
    // Only the first 64 elements are read again one by one, which bounds the time spent on large
    // arrays; the count check above still covers them all.
    for (int i = 0; i < array.size() && i < 64; ++i) {
        CheckOne(array[i], keys, shown);
        file_info one = Context();
        // Each element starts from a fresh Context, so ReadArray must not carry one element's
        // fields into the next.
        FileJson::Read(array[i], one, keys);
        FUZZ_CHECK(Fields(one) == Fields(files[i]), shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QJsonDocument document = Fuzz::Json(data, size);
    // Input that Fuzz::Json gives back as a null document stops here.
    if (document.isNull())
        return 0;
    const QJsonValue value = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
    const QString shown = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    // Every key, none, the common ones, and a set that follows from the input.
    const int some = static_cast<int>(qHash(QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                                    static_cast<int>(size))) & 0xffff);
    // 0xffff sets every bit and 0 sets none. kCommon is the usual set, and some is a 16-bit mask
    // taken from a hash of the raw bytes.
    for (int keys : {0xffff, 0, static_cast<int>(FileJson::kCommon), some})
        CheckAll(value, keys, shown);
    return 0;
}
