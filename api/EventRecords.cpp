/*
 * Turns the long poll's array of events into typed event records owned by get_events_Ret. Each
 * element's type text is split into a category and an action. The category is looked up in
 * kCategories and the action in that category's table, both without regard to case. The category's
 * make function builds the record from the payload found under the category's own key, and the
 * action's type is set on it afterwards. Elements whose type does not split into two parts, or
 * whose category is unknown, are logged and skipped; an unknown action is logged but the event is
 * still kept, typed et_nothing.
 */
#include "api/EventRecords.h"

#include "api/JsonRead.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLatin1String>
#include <QtCore/QStringRef>


get_events_Ret::Event::~Event() = default;

// The record owns every event pointer ParseEvents appended and deletes them here.
get_events_Ret::~get_events_Ret()
{
    qDeleteAll(events);
}

namespace {

typedef get_events_Ret R;

// Event payloads send their numbers and flags as numbers, numeric text or true.
int ToInt(const QJsonValue& value)
{
    // Examples: true gives 1; the text "1" gives 1; text that is not a number gives 0, as
    // QString::toInt does. Other values go to JsonRead::Int.
    if (value.isBool())
        return value.toBool() ? 1 : 0;
    if (value.isString())
        return value.toString().toInt();
    return JsonRead::Int(value);
}

bool IsOne(const QJsonValue& value)
{
    // Only exactly one counts as set: 2, "2" or false all give false.
    return ToInt(value) == 1;
}

// Ids: numbers and decimal text; anything else (true included) is no id.
quint64 ToUInt64(const QJsonValue& value)
{
    // A missing key, null or a boolean gives 0, so an absent id reads as 0.
    return value.isDouble() || value.isString() ? JsonRead::U64(value) : 0;
}

QString ToText(const QJsonValue& value)
{
    return JsonRead::Text(value);
}

// One entry of an action table: the action's name and the event type it selects.
struct ActionName
{
    const char* name;
    R::EventType type;
};

R::Event* MakeChat(const QJsonObject& o)
{
    // Each make function reads only its own category's fields; an id the payload lacks is left at
    // 0.
    auto* e = new R::Event_Chat;
    e->team = ToUInt64(o.value(QLatin1String("team")));
    e->room = ToUInt64(o.value(QLatin1String("room")));
    e->msg = ToUInt64(o.value(QLatin1String("msg")));
    e->user = ToUInt64(o.value(QLatin1String("user")));
    e->alert = IsOne(o.value(QLatin1String("alert")));
    e->name = ToText(o.value(QLatin1String("name")));
    return e;
}

R::Event* MakeFeed(const QJsonObject& o)
{
    auto* e = new R::Event_Feed;
    e->team = ToUInt64(o.value(QLatin1String("team")));
    e->feedgroup = ToUInt64(o.value(QLatin1String("feedgroup")));
    e->feed = ToUInt64(o.value(QLatin1String("feed")));
    e->watch = IsOne(o.value(QLatin1String("watch")));
    e->push = IsOne(o.value(QLatin1String("push")));
    e->reply = ToUInt64(o.value(QLatin1String("reply")));
    e->parent = ToUInt64(o.value(QLatin1String("parent")));
    e->inform = ToInt(o.value(QLatin1String("inform")));
    e->user = ToUInt64(o.value(QLatin1String("user")));
    return e;
}

R::Event* MakeFeedGroup(const QJsonObject& o)
{
    auto* e = new R::Event_FeedGroup;
    e->team = ToUInt64(o.value(QLatin1String("team")));
    e->feedgroup = ToUInt64(o.value(QLatin1String("feedgroup")));
    e->newfeed = ToInt(o.value(QLatin1String("newfeed")));
    return e;
}

R::Event* MakeInform(const QJsonObject& o)
{
    auto* e = new R::Event_Inform;
    e->feedgroup = ToUInt64(o.value(QLatin1String("feedgroup")));
    e->feed = ToUInt64(o.value(QLatin1String("feed")));
    e->noti = ToUInt64(o.value(QLatin1String("noti")));
    e->read = ToInt(o.value(QLatin1String("read")));
    e->watch = IsOne(o.value(QLatin1String("watch")));
    return e;
}

R::Event* MakeUser(const QJsonObject& o)
{
    auto* e = new R::Event_User;
    e->user = ToUInt64(o.value(QLatin1String("user")));
    e->team = ToUInt64(o.value(QLatin1String("team")));
    const QJsonArray users = o.value(QLatin1String("users")).toArray();
    e->users.reserve(users.size());
    for (const QJsonValue& v : users)
        e->users.append(ToUInt64(v));
    return e;
}

R::Event* MakeNote(const QJsonObject& o)
{
    auto* e = new R::Event_Note;
    e->note = ToUInt64(o.value(QLatin1String("note")));
    e->team = ToUInt64(o.value(QLatin1String("team")));
    e->user = ToUInt64(o.value(QLatin1String("user")));
    // The note's type comes from the payload's "type" key, which is separate from the element's
    // own type text.
    e->note_type = ToUInt64(o.value(QLatin1String("type")));
    return e;
}

R::Event* MakeEtc(const QJsonObject& o)
{
    auto* e = new R::Event_Etc;
    e->relaykey = ToText(o.value(QLatin1String("relaykey")));
    return e;
}

// Each action table ends with a null name, which stops the lookup loop in ParseEvents.
const ActionName kChatActions[] = {
    {"message", R::et_chat_message}, {"read", R::et_chat_read},   {"detach", R::et_chat_detach},
    {"join", R::et_chat_join},       {"room", R::et_chat_room},   {"retrieve", R::et_chat_retrieve},
    {nullptr, R::et_nothing}};
const ActionName kFeedActions[] = {{"feed", R::et_feed_feed},
                                   {"reply", R::et_feed_reply},
                                   {"like", R::et_feed_like},
                                   {"likereply", R::et_feed_likereply},
                                   {"tagfeed", R::et_feed_tagfeed},
                                   {"tagreply", R::et_feed_tagreply},
                                   {"removefeed", R::et_feed_removefeed},
                                   {"removereply", R::et_feed_removereply},
                                   {"removelike", R::et_feed_removelike},
                                   {"removelikereply", R::et_feed_removelikereply},
                                   {"changefeed", R::et_feed_changefeed},
                                   {"changereply", R::et_feed_changereply},
                                   {"watch", R::et_feed_watch},
                                   {nullptr, R::et_nothing}};
// join and detach also name chat actions; the category found first decides which table is
// searched.
const ActionName kFeedGroupActions[] = {
    {"join", R::et_feedgroup_join},     {"autojoin", R::et_feedgroup_autojoin},
    {"detach", R::et_feedgroup_detach}, {"admin", R::et_feedgroup_admin},
    {"config", R::et_feedgroup_config}, {"newfeed", R::et_feedgroup_newfeed},
    {nullptr, R::et_nothing}};
const ActionName kInformActions[] = {{"readfeed", R::et_inform_readfeed},
                                     {"removefeed", R::et_inform_removefeed},
                                     {nullptr, R::et_nothing}};
const ActionName kUserActions[] = {
    {"password", R::et_user_password}, {"multilogin", R::et_user_multilogin},
    {"approval", R::et_user_approval}, {"exit", R::et_user_exit},
    {"block", R::et_user_block},       {"drop", R::et_user_drop},
    {"changepush", R::et_user_changepush}, {nullptr, R::et_nothing}};
const ActionName kNoteActions[] = {{"note", R::et_note_note},
                                   {"read", R::et_note_read},
                                   {"removenote", R::et_note_removenote},
                                   {"removenoteall", R::et_note_removenoteall},
                                   {nullptr, R::et_nothing}};
const ActionName kEtcActions[] = {{"transfer", R::et_etc_transfer}, {nullptr, R::et_nothing}};

struct Category
{
    const char* key;  // lower case: the category name and the payload's key
    const ActionName* actions;
    R::Event* (*make)(const QJsonObject& payload);
};

// Keys are matched as whole parts, so "feedgroup" never matches the feed entry and the order of
// this table does not change the result.
const Category kCategories[] = {
    {"chat", kChatActions, &MakeChat},
    {"feed", kFeedActions, &MakeFeed},
    {"feedgroup", kFeedGroupActions, &MakeFeedGroup},
    {"inform", kInformActions, &MakeInform},
    {"user", kUserActions, &MakeUser},
    {"note", kNoteActions, &MakeNote},
    {"etc", kEtcActions, &MakeEtc},
};

// The non-empty parts between full stops (at most three counted: more is as bad as three);
// the first two are kept. No allocation: a poll may carry a thousand of these.
int SplitType(const QString& text, QStringRef (&parts)[2])
{
    // Example: "chat.message" gives chat and message with count 2; "chat..message." also gives 2,
    // since empty parts are skipped; "a.b.c" stops at count 3.
    int count = 0;
    int start = 0;
    const int size = text.size();
    // Running i up to size lets the end of the text close the last part, as a full stop would.
    for (int i = 0; i <= size && count < 3; ++i) {
        if (i < size && text.at(i) != QLatin1Char('.'))
            continue;
        if (i > start) {
            if (count < 2)
                parts[count] = text.midRef(start, i - start);
            ++count;
        }
        start = i + 1;
    }
    return count;
}

bool SameWord(const QStringRef& part, const char* word)
{
    // Case is ignored, so "Chat.Message" selects the same category and action as "chat.message".
    return part.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

void get_events_Ret::ParseEvents(const QJsonArray& array, QVector<Event*>& events)
{
    // Reserves room for one event per element on top of those already held; skipped elements leave
    // some of it unused.
    events.reserve(events.size() + array.size());
    for (const QJsonValue& element : array) {
        const QJsonObject object = element.toObject();
        const QString typeText = ToText(object.value(QLatin1String("type")));
        QStringRef parts[2];
        // Fewer or more than two parts cannot name a category and an action, so the element is
        // dropped.
        if (SplitType(typeText, parts) != 2) {
            WriteLog(1, "Holvikapi::get_events", "json event type error (type:%s)",
                     typeText.toUtf8().constData());
            continue;
        }

        const Category* category = nullptr;
        for (const Category& c : kCategories) {
            if (SameWord(parts[0], c.key)) {
                category = &c;
                break;
            }
        }
        if (!category) {
            WriteLog(1, "Holvikapi::get_events", "json event type unknown (type:%s)",
                     typeText.toUtf8().constData());
            continue;
        }

        EventType type = et_nothing;
        for (const ActionName* a = category->actions; a->name; ++a) {
            if (SameWord(parts[1], a->name)) {
                type = a->type;
                break;
            }
        }
        // An unknown action is only logged; the event below is still built and typed et_nothing.
        if (type == et_nothing) {
            const QString categoryText = parts[0].toString();
            const QString actionText = parts[1].toString();
            WriteLog(1, "Holvikapi::get_events", "event type unknown (%ls.%ls)",
                     qUtf16Printable(categoryText), qUtf16Printable(actionText));
        }

        // The payload is read under the table's lower-case key, not the text as sent: "Chat.read"
        // reads its payload from "chat".
        const QJsonObject payload = object.value(QLatin1String(category->key)).toObject();
        Event* event = category->make(payload);
        // Each make function shown returns a fresh record; the type is set here because make does
        // not know the action.
        event->type = type;
        events.append(event);
    }
}
