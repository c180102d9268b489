// Event JSON of the long poll: one record per element whose type names a known category and has
// exactly two parts, of the category's record type, with a type number of that category (or 0),
// and ids given as whole numbers or decimal text read exactly.

#include "FuzzSupport.h"

#include "api/EventRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QVariant>

#include <memory>

namespace {

// Short alias for the result type: ParseEvents fills its events vector, and the event classes and
// the et_ type numbers are nested in it.
typedef get_events_Ret R;

// One row of the expectation table: the key that the first part of a "type" string must match, the
// inclusive range of et_ numbers that an event of that category may carry, and a test that the
// record has the category's class.
struct Category
{
    const char* key;
    int first;
    int last;
    // Called on the parsed event to confirm that the parser built an object of the category's
    // class.
    bool (*isRecord)(const R::Event* event);
};

// Instantiated once per category so the table can hold a plain function pointer; a pointer
// dynamic_cast gives null on a mismatch and on a null input, so either case returns false.
template <class T>
bool Is(const R::Event* event)
{
    return dynamic_cast<const T*>(event) != nullptr;
}

// Lookup takes the first key that matches without regard to case. The "etc" row has first equal to
// last, so its events may carry only that one number, or et_nothing.
const Category kCategories[] = {
    {"chat", R::et_chat_message, R::et_chat_retrieve, &Is<R::Event_Chat>},
    {"feed", R::et_feed_feed, R::et_feed_watch, &Is<R::Event_Feed>},
    {"feedgroup", R::et_feedgroup_join, R::et_feedgroup_newfeed, &Is<R::Event_FeedGroup>},
    {"inform", R::et_inform_readfeed, R::et_inform_removefeed, &Is<R::Event_Inform>},
    {"user", R::et_user_password, R::et_user_changepush, &Is<R::Event_User>},
    {"note", R::et_note_note, R::et_note_removenoteall, &Is<R::Event_Note>},
    {"etc", R::et_etc_transfer, R::et_etc_transfer, &Is<R::Event_Etc>},
};

// The category an element's type names, or null when the element gives no record.
const Category* CategoryOf(const QJsonValue& element)
{
    // A non-object element becomes an empty object, whose "type" is undefined and not a string, so
    // it gives no expected record.
    const QJsonValue type = element.toObject().value(QLatin1String("type"));
    if (!type.isString())
        return nullptr;
    // Empty parts are dropped, so "chat..x" and ".chat.x." still give two parts, while "chat" and
    // "chat.a.b" do not.
    const QStringList parts = type.toString().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return nullptr;
    for (const Category& category : kCategories) {
        // Only the first part is compared, so "Feed.anything" is expected to give a Feed record
        // whatever its second part says.
        if (parts[0].compare(QLatin1String(category.key), Qt::CaseInsensitive) == 0)
            return &category;
    }
    return nullptr;
}

// An id the payload gives exactly: a whole number below 2^53 or a string of up to 19 digits.
bool ExactId(const QJsonValue& value, quint64& id)
{
    // A number is used only when it is non-negative, below 2^53 and whole: 3.0 passes, 3.5 fails
    // the round trip through quint64, and -1 fails before any cast.
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d >= 0 && d < 9007199254740992.0 && d == static_cast<double>(static_cast<quint64>(d))) {
            id = static_cast<quint64>(d);
            return true;
        }
        return false;
    }
    const QString text = value.toString();
    // Nineteen digits at most always fit in 64 bits, since 10^19-1 is below 2^64, so the
    // conversion cannot overflow; signs and spaces fail the digit loop.
    if (!value.isString() || text.isEmpty() || text.size() > 19)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    id = text.toULongLong();
    return true;
}

// There are three outcomes. An exact id must equal the field. A number or string that is not
// exact, such as 1.5, "12a" or 2^60, leaves the field unchecked. Any other value, including a
// missing key, must read as 0.
void CheckId(const QJsonObject& payload, const char* key, quint64 read, const QString& shown)
{
    quint64 id = 0;
    if (ExactId(payload.value(QLatin1String(key)), id))
        FUZZ_CHECK(read == id, shown + QStringLiteral(" key ") + QLatin1String(key));
    else if (!payload.value(QLatin1String(key)).isDouble() && !payload.value(QLatin1String(key)).isString())
        FUZZ_CHECK(read == 0, shown + QStringLiteral(" key ") + QLatin1String(key));
}

void CheckFields(const R::Event* event, const QJsonObject& payload, const QString& shown)
{
    // FeedGroup and Inform events get no field checks here, only the class and type checks in the
    // caller.
    if (auto* chat = dynamic_cast<const R::Event_Chat*>(event)) {
        CheckId(payload, "team", chat->team, shown);
        CheckId(payload, "room", chat->room, shown);
        CheckId(payload, "msg", chat->msg, shown);
        CheckId(payload, "user", chat->user, shown);
        // A missing or non-string name must read as empty text.
        FUZZ_CHECK(chat->name == (payload.value(QLatin1String("name")).isString()
                                      ? payload.value(QLatin1String("name")).toString()
                                      : QString()),
                   shown);
    } else if (auto* feed = dynamic_cast<const R::Event_Feed*>(event)) {
        CheckId(payload, "feedgroup", feed->feedgroup, shown);
        CheckId(payload, "feed", feed->feed, shown);
        CheckId(payload, "reply", feed->reply, shown);
    } else if (auto* user = dynamic_cast<const R::Event_User*>(event)) {
        // A missing or non-array users value gives an empty array, so the record must then hold no
        // users. Entries that are not exact ids count towards the size but are not compared.
        const QJsonArray users = payload.value(QLatin1String("users")).toArray();
        FUZZ_CHECK(user->users.size() == users.size(), shown);
        for (int i = 0; i < users.size(); ++i) {
            quint64 id = 0;
            if (ExactId(users[i], id))
                FUZZ_CHECK(user->users[i] == id, shown);
        }
    } else if (auto* note = dynamic_cast<const R::Event_Note*>(event)) {
        CheckId(payload, "note", note->note, shown);
        // The note's type number comes from the "type" key inside the category object, not from
        // the element's own "type".
        CheckId(payload, "type", note->note_type, shown);
    } else if (auto* etc = dynamic_cast<const R::Event_Etc*>(event)) {
        FUZZ_CHECK(etc->relaykey == payload.value(QLatin1String("relaykey")).toString(), shown);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::StartQt(false);
    const QJsonDocument document = Fuzz::Json(data, size);
    // The input may be a bare array or an object with an "events" array; anything else gives an
    // empty array and so no expected records.
    const QJsonArray array =
        document.isArray() ? document.array() : document.object().value(QLatin1String("events")).toArray();
    R ret;
    R::ParseEvents(array, ret.events);  // freed with ret

    QVector<const Category*> expected;
    QVector<QJsonObject> payloads;
    for (const QJsonValue& element : array) {
        // Elements that name no category are skipped, and the parser must drop them too, because
        // expected[i] is paired with ret.events[i] by position among the kept elements.
        if (const Category* category = CategoryOf(element)) {
            expected.append(category);
            // The payload is looked up under the table's key as written there, even when the type
            // string used other case.
            payloads.append(element.toObject().value(QLatin1String(category->key)).toObject());
        }
    }
    const QString shown = QString::fromUtf8(document.toJson(QJsonDocument::Compact));
    FUZZ_CHECK(ret.events.size() == expected.size(), shown);
    for (int i = 0; i < expected.size(); ++i) {
        const R::Event* event = ret.events[i];
        FUZZ_CHECK(event != nullptr, shown);
        FUZZ_CHECK(expected[i]->isRecord(event), shown);
        // et_nothing is accepted for every category; any other number must lie in the category's
        // inclusive range.
        FUZZ_CHECK(event->type == R::et_nothing ||
                       (event->type >= expected[i]->first && event->type <= expected[i]->last),
                   shown);
        CheckFields(event, payloads[i], shown);
    }
    return 0;
}
