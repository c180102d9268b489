/*
 * Serves chat rooms and messages from the shared JSON data of ServiceState. Read routes take one
 * snapshot with state.Data() and build answers through RoomObject and MessageObject. Write routes
 * make every edit inside a single state.Update callback and fan out "chat.*" events only after it
 * returns. Unread state is one last-read message id per room and user, from which unread lists,
 * new-message counts and status ranges are derived. Sends are serialized by a static mutex, and
 * the static SenderReads counters link a sender's reads of a room (the message-list route) to
 * sends that wait for that read or hold their event until it.
 */
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QStringList>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Chat rooms and messages of the edge server, answered from the data set:
//   "rooms":    {"room", "team", "roomtype" (1 one-to-one, 2 group), "state" (1 active, 0 inactive),
//                "alert", "name", "users" (every member), "created", optional "left" (users who
//                left it without deleting it)}; a room is answered with its members other than the
//                caller, as the service does, and with state 0 to a caller who has left it
//   "messages": {"msg", "room", "user", "type", "content", "len", "created", optional "file" (id of
//                an entry of "files"), "tagfeeds" (text), "extras" (as the service sends them),
//                "hidden" (users who deleted it in their own room only), "users" of an invitation
//                (type 3: the invited users, answered as stored; other messages are answered with
//                the members who have not read them)}
//   "room_reads": {"<room>": {"<user>": last message read}} — read counts and new-message counts
//   "chat_limits": {"max_usercount": members per room, "max_content": code points of a message (413
//                beyond; none when missing)}
//   "chat_post_event": when the "chat.message" event of a sent message is queued: "before" its
//                answer (the default); "before_read": before, and the answer waits until the sender
//                has read the room's messages (at most 5 s) and 300 ms more; "after": held until the
//                sender next reads the room's messages, which it can only do after the answer.
//                Sends are answered strictly one after another.
//   "chat_bots": {"<user>": {"greeting", "extras"}} — what a bot says when a conversation starts
// Lists carry texts shortened to kListLength code points with their full "len"; one message read
// on its own is answered with its whole text as the body. Every route needs a session; the rooms are the caller's own.
using namespace RouteHelpers;

namespace {

// Used by Shortened for every list and search entry. Counted in code points, so a character
// outside the BMP counts as one.
const int kListLength = 500;
// Used when "chat_limits" has no numeric "max_usercount".
const int kDefaultMaxUsers = 100;

// Top-level keys of the data set that this file reads and writes back.
const QString kRooms = QStringLiteral("rooms");
const QString kMessages = QStringLiteral("messages");
const QString kReads = QStringLiteral("room_reads");

// Cuts on UCS-4 code points rather than UTF-16 units, so a surrogate pair is never split. A text
// of 501 code points keeps its first 500, and one of 500 or fewer comes back unchanged.
QString Shortened(const QString& text)
{
    const QVector<uint> points = text.toUcs4();
    if (points.size() <= kListLength)
        return text;
    return QString::fromUcs4(points.constData(), kListLength);
}

// Linear scan in which the first match wins. On no match it returns an empty object and sets
// *index to -1, and callers test isEmpty() to detect absence.
QJsonObject FindById(const QJsonArray& array, const QString& field, quint64 id, int* index = nullptr)
{
    for (int i = 0; i < array.size(); ++i) {
        const QJsonObject object = array.at(i).toObject();
        if (Id(object.value(field)) == id) {
            if (index)
                *index = i;
            return object;
        }
    }
    if (index)
        *index = -1;
    return QJsonObject();
}

// True when `user` is in the message's "hidden" array, which DeleteMessage fills when a user
// deletes a message for themselves only.
bool HiddenFor(const QJsonObject& message, quint64 user)
{
    for (const QJsonValue& hidden : message.value(QStringLiteral("hidden")).toArray()) {
        if (Id(hidden) == user)
            return true;
    }
    return false;
}

// Messages of one room, ascending by id; with a viewer, without those the viewer deleted in the
// own room.
QVector<QJsonObject> RoomMessages(const QJsonObject& data, quint64 room, quint64 viewer = 0)
{
    // Stored messages are only appended, never sorted, so the sort below is what lets callers
    // treat last() as the newest message.
    QVector<QJsonObject> messages;
    for (const QJsonValue& value : data.value(kMessages).toArray()) {
        const QJsonObject message = value.toObject();
        if (Id(message.value(QStringLiteral("room"))) == room && (viewer == 0 || !HiddenFor(message, viewer)))
            messages.append(message);
    }
    // Ordered by numeric id rather than by "created", so equal timestamps still give a fixed
    // order.
    std::sort(messages.begin(), messages.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return Id(a.value(QStringLiteral("msg"))) < Id(b.value(QStringLiteral("msg")));
    });
    return messages;
}

// The nested keys are the decimal strings of the room and user ids.
quint64 LastRead(const QJsonObject& data, quint64 room, quint64 user)
{
    return Id(data.value(kReads).toObject().value(QString::number(room)).toObject().value(QString::number(user)));
}

// Only moves forward: with 40 stored, msg 35 leaves 40 and msg 45 stores 45. Both nested objects
// are inserted back because QJsonObject::value() returns copies.
void SetLastRead(QJsonObject& data, quint64 room, quint64 user, quint64 msg)
{
    QJsonObject reads = data.value(kReads).toObject();
    QJsonObject roomReads = reads.value(QString::number(room)).toObject();
    if (Id(roomReads.value(QString::number(user))) < msg)
        roomReads.insert(QString::number(user), IdValue(msg));
    // Written even when unchanged, so the room and user entries exist after the first call.
    reads.insert(QString::number(room), roomReads);
    data.insert(kReads, reads);
}

// Members other than the sender who have not read the message yet.
QJsonArray UnreadUsers(const QJsonObject& data, const QJsonObject& room, const QJsonObject& message)
{
    // A member counts as unread while their last-read id is below the message id. For message 50,
    // a member who read up to 48 is listed and one at 50 is not. The sender is never listed.
    QJsonArray unread;
    const quint64 roomId = Id(room.value(QStringLiteral("room")));
    const quint64 msg = Id(message.value(QStringLiteral("msg")));
    const quint64 sender = Id(message.value(QStringLiteral("user")));
    for (const QJsonValue& member : room.value(QStringLiteral("users")).toArray()) {
        const quint64 user = Id(member);
        if (user != sender && LastRead(data, roomId, user) < msg)
            unread.append(IdValue(user));
    }
    return unread;
}

// Copies only the listed keys from the first "files" entry whose string "id" matches. An unknown
// id gives an empty object, which MessageObject still sends as "file".
QJsonObject FileObject(const QJsonObject& data, const QString& id)
{
    for (const QJsonValue& value : data.value(QStringLiteral("files")).toArray()) {
        const QJsonObject file = value.toObject();
        if (file.value(QStringLiteral("id")).toString() != id)
            continue;
        QJsonObject out;
        for (const char* key : {"id", "owner", "type", "name", "size", "created", "thumbnail"}) {
            if (file.contains(QLatin1String(key)))
                out.insert(QLatin1String(key), file.value(QLatin1String(key)));
        }
        // A "thumbnail" that is not a JSON object is dropped rather than passed through.
        if (!out.value(QStringLiteral("thumbnail")).isObject())
            out.remove(QStringLiteral("thumbnail"));
        return out;
    }
    return QJsonObject();
}

// Builds the answer form of a message. "len" prefers the stored length, so a list entry cut by
// Shortened still reports the full count. "users" holds the unread members, except for
// invitations.
QJsonObject MessageObject(const QJsonObject& data, const QJsonObject& room, const QJsonObject& message, bool inList)
{
    const QString content = message.value(QStringLiteral("content")).toString();
    QJsonObject out{{QStringLiteral("msg"), message.value(QStringLiteral("msg"))},
                    {QStringLiteral("user"), message.value(QStringLiteral("user"))},
                    {QStringLiteral("type"), message.value(QStringLiteral("type"))},
                    {QStringLiteral("len"), message.contains(QStringLiteral("len"))
                                                ? message.value(QStringLiteral("len"))
                                                : QJsonValue(CodePoints(content))},
                    {QStringLiteral("content"), inList ? Shortened(content) : content},
                    {QStringLiteral("tagfeeds"), message.value(QStringLiteral("tagfeeds")).toString()},
                    {QStringLiteral("created"), message.value(QStringLiteral("created"))},
                    {QStringLiteral("users"), UnreadUsers(data, room, message)}};
    // An invitation concerns its invited users, as stored.
    if (message.value(QStringLiteral("type")).toInt() == 3 && message.contains(QStringLiteral("users")))
        out.insert(QStringLiteral("users"), message.value(QStringLiteral("users")));
    // Only a non-empty string id attaches a file object.
    const QString file = message.value(QStringLiteral("file")).toString();
    if (!file.isEmpty())
        out.insert(QStringLiteral("file"), FileObject(data, file));
    if (message.contains(QStringLiteral("extras")))
        out.insert(QStringLiteral("extras"), message.value(QStringLiteral("extras")));
    return out;
}

// Type 5 is the mark DeleteMessage leaves when a message is deleted for everyone.
bool IsDeleted(const QJsonObject& message)
{
    return message.value(QStringLiteral("type")).toInt() == 5;
}

// A room as its member `caller` sees it: the other members, the last message, the time of the last
// activity (the room's creation or its last message) and the caller's new-message count.
QJsonObject RoomObject(const QJsonObject& data, const QJsonObject& room, quint64 caller)
{
    // Starts from the stored room, so all stored fields ("state", "alert", "name", "left", ...)
    // pass through unless they are overwritten below.
    QJsonObject out = room;
    QJsonArray others;
    for (const QJsonValue& member : room.value(QStringLiteral("users")).toArray()) {
        if (Id(member) != caller)
            others.append(member);
    }
    out.insert(QStringLiteral("users"), others);
    const quint64 roomId = Id(room.value(QStringLiteral("room")));
    // Uses the caller's view, so messages the caller deleted for themselves are neither the last
    // message nor counted as new.
    const QVector<QJsonObject> messages = RoomMessages(data, roomId, caller);
    if (!messages.isEmpty()) {
        // Built as a list entry, so the room's last text is shortened. Its message type goes out
        // as "msgtype" beside the copied fields.
        const QJsonObject last = MessageObject(data, room, messages.last(), true);
        out.insert(QStringLiteral("msgtype"), last.value(QStringLiteral("type")));
        for (const char* key : {"msg", "user", "len", "content", "file"}) {
            if (last.contains(QLatin1String(key)))
                out.insert(QLatin1String(key), last.value(QLatin1String(key)));
        }
        // Compared as numbers. A room created at 1000 whose last message was created at 1500
        // answers 1500.
        if (Id(last.value(QStringLiteral("created"))) > Id(room.value(QStringLiteral("created"))))
            out.insert(QStringLiteral("created"), last.value(QStringLiteral("created")));
    }
    // With read 10 and messages 11 (other), 12 (caller), 13 (other), 14 (type 5), newcount is 2
    // and newmsg is 11, the oldest new one. With none, newmsg is 0.
    const quint64 read = LastRead(data, roomId, caller);
    int newcount = 0;
    quint64 newmsg = 0;
    for (const QJsonObject& message : messages) {
        const quint64 msg = Id(message.value(QStringLiteral("msg")));
        if (msg > read && Id(message.value(QStringLiteral("user"))) != caller && !IsDeleted(message)) {
            if (newcount++ == 0)
                newmsg = msg;
        }
    }
    out.insert(QStringLiteral("newcount"), newcount);
    out.insert(QStringLiteral("newmsg"), IdValue(newmsg));
    return out;
}

QJsonArray ToArray(const QVector<QJsonObject>& objects)
{
    QJsonArray array;
    for (const QJsonObject& object : objects)
        array.append(object);
    return array;
}

Response NotFound()
{
    return Response::Error(404, "not_found");
}

// The room when it exists and the caller belongs to it.
bool MemberRoom(const QJsonObject& data, quint64 room, quint64 caller, QJsonObject* out, Response* refusal)
{
    *out = FindById(data.value(kRooms).toArray(), QStringLiteral("room"), room);
    // Missing room gives 404, a non-member gives 403. On 403, *out still holds the room, and
    // GetRoom relies on that to answer a user who left.
    if (out->isEmpty()) {
        *refusal = NotFound();
        return false;
    }
    if (!Contains(out->value(QStringLiteral("users")).toArray(), caller)) {
        *refusal = Response::Error(403, "forbidden");
        return false;
    }
    return true;
}

bool InTeam(const QJsonObject& data, quint64 user, quint64 team)
{
    // The user record is found by its "index" field, and team membership is read from its "teams"
    // entries.
    const QJsonObject record = FindById(data.value(QStringLiteral("users")).toArray(), QStringLiteral("index"), user);
    for (const QJsonValue& membership : record.value(QStringLiteral("teams")).toArray()) {
        if (Id(membership.toObject().value(QStringLiteral("team"))) == team)
            return true;
    }
    return false;
}

int MaxUsers(const QJsonObject& data)
{
    return data.value(QStringLiteral("chat_limits")).toObject().value(QStringLiteral("max_usercount")).toInt(kDefaultMaxUsers);
}

// Adds `wanted` to `members` (no duplicates); refuses users outside the team and rooms over the limit.
bool AddMembers(const QJsonObject& data, quint64 team, const QJsonArray& wanted, QJsonArray& members, Response* refusal)
{
    // Every id that is 0 or outside the team is collected, and all of them are refused together.
    // Valid ids already in `members` are skipped.
    QList<quint64> invalid;
    for (const QJsonValue& value : wanted) {
        const quint64 user = Id(value);
        if (user == 0 || !InTeam(data, user, team))
            invalid.append(user);
        else if (!Contains(members, user))
            members.append(IdValue(user));
    }
    if (!invalid.isEmpty()) {
        *refusal = InvalidUsers(invalid);
        return false;
    }
    // The limit applies to the whole room including existing members. With limit 100, a room of 98
    // plus 3 new users gives 101 and is refused.
    const int max = MaxUsers(data);
    if (members.size() > max) {
        *refusal = TooManyUsers(max);
        return false;
    }
    return true;
}

// Serves both to update and to create. An id that is not found is appended as a new room.
void ReplaceRoom(QJsonObject& data, const QJsonObject& room)
{
    QJsonArray rooms = data.value(kRooms).toArray();
    int index = -1;
    FindById(rooms, QStringLiteral("room"), Id(room.value(QStringLiteral("room"))), &index);
    if (index >= 0)
        rooms.replace(index, room);
    else
        rooms.append(room);
    data.insert(kRooms, rooms);
}

// Appended without sorting. RoomMessages orders messages on read.
void AppendMessage(QJsonObject& data, const QJsonObject& message)
{
    QJsonArray messages = data.value(kMessages).toArray();
    messages.append(message);
    data.insert(kMessages, messages);
}

// The "chat" payload of a room's server event: the room's team and id, the message (0 when none)
// and the acting user.
QJsonObject ChatEvent(const QJsonObject& room, quint64 msg, quint64 user)
{
    // The payload carries the team and room ids from the given room object, plus the message id
    // and the acting user.
    return QJsonObject{{QStringLiteral("team"), room.value(QStringLiteral("team"))},
                       {QStringLiteral("room"), room.value(QStringLiteral("room"))},
                       {QStringLiteral("msg"), IdValue(msg)},
                       {QStringLiteral("user"), IdValue(user)}};
}

// Queues the room event on the polls of its members (as they are after the change) and of the actor.
void FanOutRoom(ServiceState& state, const char* action, const QJsonObject& room, const QJsonValue& members,
                quint64 msg, quint64 actor)
{
    // The event name is "chat." plus the action. Callers choose the member list, for example the
    // remaining members after a leave.
    FanOut(state, QStringLiteral("chat.") + QLatin1String(action), Users(members), actor, ChatEvent(room, msg, actor));
}

// ---- messages

const QString kHeldEvents = QStringLiteral("held_chat_events");

// How often each sender has read each room's messages, for the sends that wait for it.
struct SenderReads
{
    // Guards `counts`. The condition variable is waited on with this mutex.
    std::mutex mutex;
    std::condition_variable changed;
    // Keyed by ReadKey. Each NoteRead adds one, and a waiting send looks for any change from the
    // value it saw before posting.
    QHash<QString, quint64> counts;
};

SenderReads& Reads()
{
    // Function-local static shared by all ServiceState instances. ReadKey puts the state's address
    // in the key to keep them apart.
    static SenderReads reads;
    return reads;
}

QString ReadKey(const ServiceState& state, quint64 caller, quint64 room)
{
    // For caller 7 in room 12 the key is "<state address>/7/12".
    return QStringLiteral("%1/%2/%3").arg(quintptr(&state)).arg(caller).arg(room);
}

// An absent key reads as 0, through QHash::value's default.
quint64 ReadCount(const ServiceState& state, quint64 caller, quint64 room)
{
    std::lock_guard<std::mutex> lock(Reads().mutex);
    return Reads().counts.value(ReadKey(state, caller, room));
}

// The sender reads the room's messages: the events held for it go out, a send waiting for it answers.
void NoteRead(ServiceState& state, quint64 caller, quint64 room)
{
    QJsonArray held;
    // Tested before Update so that a read with nothing held does not rewrite the data.
    if (state.Value(kHeldEvents).isArray()) {
        // Splits the held events into those of this caller and room, which are sent now, and the
        // rest, which are written back.
        state.Update([&](QJsonObject& data) {
            QJsonArray kept;
            for (const QJsonValue& value : data.value(kHeldEvents).toArray()) {
                const QJsonObject event = value.toObject();
                const bool mine = Id(event.value(QStringLiteral("actor"))) == caller &&
                                  Id(event.value(QStringLiteral("room")).toObject().value(QStringLiteral("room"))) == room;
                (mine ? held : kept).append(event);
            }
            data.insert(kHeldEvents, kept);
        });
    }
    // Fanned out after Update returns, using the room as it was stored at send time and the
    // message id kept with it.
    for (const QJsonValue& value : held) {
        const QJsonObject event = value.toObject();
        const QJsonObject roomObject = event.value(QStringLiteral("room")).toObject();
        FanOutRoom(state, "message", roomObject, roomObject.value(QStringLiteral("users")),
                   Id(event.value(QStringLiteral("msg"))), caller);
    }
    {
        // The count is raised under the lock and waiters are notified after it is released, so a
        // woken WaitForRead can take the mutex at once.
        std::lock_guard<std::mutex> lock(Reads().mutex);
        ++Reads().counts[ReadKey(state, caller, room)];
    }
    Reads().changed.notify_all();
}

// Waits until the count differs from `before`, the state is aborted, or 5 s pass. The 50 ms wait
// slices recheck the abort and the deadline even without a notification. Example: before 3, a read
// makes it 4 and the loop ends, followed by 300 ms more unless aborted.
void WaitForRead(ServiceState& state, quint64 caller, quint64 room, quint64 before)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::unique_lock<std::mutex> lock(Reads().mutex);
    while (Reads().counts.value(ReadKey(state, caller, room)) == before && !state.IsAborted() &&
           std::chrono::steady_clock::now() < end)
        Reads().changed.wait_for(lock, std::chrono::milliseconds(50));
    lock.unlock();
    if (!state.IsAborted())
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

Response PostMessage(const Request& request, ServiceState& state, quint64 caller)
{
    // The optional second path number is the message type. Without it the type is 1.
    const quint64 room = Capture(request, 0);
    const int type = request.captures.value(1).isEmpty() ? 1 : request.captures.value(1).toInt();
    const QJsonObject body = request.JsonBody();
    // One static mutex for all states, held until the function returns. A "before_read" send
    // therefore blocks later sends for its whole wait, up to about 5.3 s.
    static std::mutex order;
    std::lock_guard<std::mutex> oneAtATime(order);
    const QString eventMode = state.Value(QStringLiteral("chat_post_event")).toString();
    // Taken before posting, so any read after the event is queued changes the count and ends the
    // wait.
    const quint64 readsBefore = ReadCount(state, caller, room);
    // The id is drawn even if the send is then refused. The prepared answer is replaced on
    // refusal.
    const quint64 id = state.NextId();
    Response response = Response::Json(QJsonObject{{QStringLiteral("msg"), IdValue(id)}});
    QJsonObject roomObject;
    bool posted = false;
    state.Update([&](QJsonObject& data) {
        if (!MemberRoom(data, room, caller, &roomObject, &response))
            return;
        const QString content = body.value(QStringLiteral("content")).toString();
        // A missing or non-positive "max_content" means no limit. With a limit of 10, content of
        // 11 code points gives 413.
        const int maxContent = data.value(QStringLiteral("chat_limits")).toObject().value(QStringLiteral("max_content")).toInt();
        if (maxContent > 0 && CodePoints(content) > maxContent) {
            response = Response::Error(413, "too_large");
            return;
        }
        posted = true;
        // Feed ids become comma-separated text, for example [3, 9] becomes "3,9".
        QStringList tagfeeds;
        for (const QJsonValue& feed : body.value(QStringLiteral("tagfeeds")).toArray())
            tagfeeds << QString::number(Id(feed));
        QJsonObject message{{QStringLiteral("msg"), IdValue(id)},
                            {QStringLiteral("room"), IdValue(room)},
                            {QStringLiteral("user"), IdValue(caller)},
                            {QStringLiteral("type"), type},
                            {QStringLiteral("content"), content},
                            {QStringLiteral("len"), CodePoints(content)},
                            {QStringLiteral("tagfeeds"), tagfeeds.join(QLatin1Char(','))},
                            {QStringLiteral("created"), Now()}};
        // For type 2 the content is the file id, stored again as "file" so MessageObject attaches
        // the file object.
        if (type == 2) {
            message.insert(QStringLiteral("file"), content);
            // An uploaded file now belongs to this room and message: the room's file listing
            // shows it.
            QJsonArray files = data.value(QStringLiteral("files")).toArray();
            for (int i = 0; i < files.size(); ++i) {
                QJsonObject file = files.at(i).toObject();
                // Only the first file with this id that is not yet linked to a room is linked. A
                // file already in a room keeps its link.
                if (file.value(QStringLiteral("id")).toString() != content || file.contains(QStringLiteral("room")))
                    continue;
                file.insert(QStringLiteral("room"), IdValue(room));
                file.insert(QStringLiteral("msg"), IdValue(id));
                files.replace(i, file);
                data.insert(QStringLiteral("files"), files);
                break;
            }
            // Its entry in the sender's stash counts the chat that shares it.
            QJsonArray storage = data.value(QStringLiteral("storage")).toArray();
            for (int i = 0; i < storage.size(); ++i) {
                QJsonObject entry = storage.at(i).toObject();
                // Only entries marked "stash" are counted. A missing "chatcount" starts from 0.
                if (entry.value(QStringLiteral("id")).toString() != content || !entry.value(QStringLiteral("stash")).toBool())
                    continue;
                entry.insert(QStringLiteral("chatcount"), entry.value(QStringLiteral("chatcount")).toInt() + 1);
                storage.replace(i, entry);
                data.insert(QStringLiteral("storage"), storage);
                break;
            }
        }
        if (body.contains(QStringLiteral("extras")))
            message.insert(QStringLiteral("extras"), body.value(QStringLiteral("extras")));
        AppendMessage(data, message);
        // The sender has read their own message, so it is not unread for them.
        SetLastRead(data, room, caller, id);
        // Sending reactivates an inactive room.
        roomObject.insert(QStringLiteral("state"), 1);
        ReplaceRoom(data, roomObject);
        // In "after" mode the event goes into the data with a room snapshot instead of being
        // fanned out. NoteRead releases it.
        if (eventMode == QLatin1String("after")) {
            QJsonArray held = data.value(kHeldEvents).toArray();
            held.append(QJsonObject{{QStringLiteral("actor"), IdValue(caller)},
                                    {QStringLiteral("msg"), IdValue(id)},
                                    {QStringLiteral("room"), roomObject}});
            data.insert(kHeldEvents, held);
        }
    });
    // Refused and held sends answer without any event.
    if (!posted || eventMode == QLatin1String("after"))
        return response;
    // The event is queued before the answer is returned, which is the "before" behaviour.
    FanOutRoom(state, "message", roomObject, roomObject.value(QStringLiteral("users")), id, caller);
    if (eventMode == QLatin1String("before_read"))
        WaitForRead(state, caller, room, readsBefore);
    return response;
}

Response GetMessage(const Request& request, const QJsonObject& data, const QJsonObject&, quint64 caller)
{
    // Looks in the caller's view, so a message the caller deleted for themselves gives 404. A
    // message deleted for everyone answers an empty body.
    for (const QJsonObject& candidate : RoomMessages(data, Capture(request, 0), caller)) {
        if (Id(candidate.value(QStringLiteral("msg"))) == Capture(request, 1))
            return Response::Text(candidate.value(QStringLiteral("content")).toString().toUtf8(), 200,
                                  "text/plain; charset=utf-8");
    }
    return NotFound();
}

// direction 0: the newest `count`; 1: older than the anchor; 2: newer than the anchor (with anchor
// 0: the oldest). Newest first for 0 and 1, oldest first for 2. Messages deleted for everyone
// stay in the list as type-5 rows.
Response GetMessages(const Request& request, const QJsonObject& data, const QJsonObject& room, quint64 caller)
{
    // Path numbers: room, count, direction, anchor. A count of 0 or less means no limit, and a
    // direction other than 1 or 2 acts as 0.
    const quint64 roomId = Capture(request, 0);
    const int count = request.captures.value(1).toInt();
    const int direction = request.captures.value(2).toInt();
    const quint64 anchor = Capture(request, 3);
    QVector<QJsonObject> messages;
    for (const QJsonObject& message : RoomMessages(data, roomId, caller)) {
        const quint64 msg = Id(message.value(QStringLiteral("msg")));
        // With messages 1..10: direction 1, anchor 6, count 3 gives 5, 4, 3. Direction 2, anchor
        // 6, count 3 gives 7, 8, 9. Direction 0, count 3 gives 10, 9, 8.
        if ((direction == 1 && msg >= anchor) || (direction == 2 && msg <= anchor))
            continue;
        messages.append(message);
    }
    if (direction != 2)
        std::reverse(messages.begin(), messages.end());
    if (count > 0 && messages.size() > count)
        messages.resize(count);
    QJsonArray list;
    for (const QJsonObject& message : messages)
        list.append(MessageObject(data, room, message, true));
    return Response::Json(QJsonObject{{QStringLiteral("msgs"), list}});
}

// Messages after the given one.
Response GetMessagesCount(const Request& request, const QJsonObject& data, const QJsonObject&, quint64)
{
    int count = 0;
    // Counts the whole room without the caller's view, so messages the caller hid still count and
    // type-5 marks do not. After 7 with messages 8, 9 (type 5) and 10, the count is 2.
    for (const QJsonObject& message : RoomMessages(data, Capture(request, 0)))
        count += Id(message.value(QStringLiteral("msg"))) > Capture(request, 1) && !IsDeleted(message) ? 1 : 0;
    return Response::Json(QJsonObject{{QStringLiteral("cnt"), count}});
}

// With 1 the caller has read the room up to its last message first. Ranges of consecutive
// messages with the same number of members who have not read them; 204 when all are read.
Response GetMessagesStatus(const Request& request, ServiceState& state, quint64 caller)
{
    const quint64 roomId = Capture(request, 0);
    // The route only accepts 0 or 1 here.
    const bool read = request.captures.value(1) == QLatin1String("1");
    Response refusal;
    bool member = true;
    bool marked = false;
    QJsonObject markedRoom;
    state.Update([&](QJsonObject& data) {
        // Membership is checked inside the same Update that marks the read, so the check and the
        // mark see the same data.
        member = MemberRoom(data, roomId, caller, &markedRoom, &refusal);
        const QVector<QJsonObject> messages = RoomMessages(data, roomId);
        if (member && read && !messages.isEmpty()) {
            const quint64 last = Id(messages.last().value(QStringLiteral("msg")));
            // The "read" event goes out only when the stored id actually changes.
            marked = LastRead(data, roomId, caller) != last;
            SetLastRead(data, roomId, caller, last);
        }
    });
    if (!member)
        return refusal;
    if (marked)
        FanOutRoom(state, "read", markedRoom, markedRoom.value(QStringLiteral("users")), 0, caller);
    // A fresh snapshot taken after the update, so the counts reflect the read just marked.
    const QJsonObject data = state.Data();
    const QJsonObject room = FindById(data.value(kRooms).toArray(), QStringLiteral("room"), roomId);
    QJsonArray counts;
    QJsonObject range;
    // Groups consecutive messages with equal unread counts. Counts 2, 2, 0, 1 for messages 5..8
    // give {cnt 2, 5..6} and {cnt 1, 8..8}, and zero ranges are dropped.
    for (const QJsonObject& message : RoomMessages(data, roomId)) {
        const int unread = UnreadUsers(data, room, message).size();
        const QJsonValue msg = message.value(QStringLiteral("msg"));
        if (!range.isEmpty() && range.value(QStringLiteral("cnt")).toInt() == unread) {
            range.insert(QStringLiteral("msgend"), msg);
            continue;
        }
        if (!range.isEmpty() && range.value(QStringLiteral("cnt")).toInt() > 0)
            counts.append(range);
        range = QJsonObject{{QStringLiteral("cnt"), unread}, {QStringLiteral("msgstart"), msg},
                            {QStringLiteral("msgend"), msg}};
    }
    if (!range.isEmpty() && range.value(QStringLiteral("cnt")).toInt() > 0)
        counts.append(range);
    // Also the answer for a room with no messages.
    if (counts.isEmpty())
        return Response::Empty(204);
    return Response::Json(QJsonObject{{QStringLiteral("counts"), counts}});
}

// The sender only. Mode 1 leaves a "deleted" mark (type 5) in place; otherwise the message goes.
// Scope 1 deletes for everyone: the message stays as a type-5 mark and the other members hear
// "chat.retrieve". Scope 0 or none hides it for the caller only. Only the sender may delete.
Response DeleteMessage(const Request& request, ServiceState& state, quint64 caller)
{
    const quint64 roomId = Capture(request, 0);
    const quint64 msg = Capture(request, 1);
    // The optional third path number is the scope. Anything other than "1" deletes for the caller
    // only.
    const bool forAll = request.captures.value(2) == QLatin1String("1");
    Response response = Response::Empty(204);
    QJsonObject room;
    bool marked = false;
    state.Update([&](QJsonObject& data) {
        if (!MemberRoom(data, roomId, caller, &room, &response))
            return;
        QJsonArray messages = data.value(kMessages).toArray();
        for (int i = 0; i < messages.size(); ++i) {
            QJsonObject message = messages.at(i).toObject();
            // A message the caller already hid counts as not found.
            if (Id(message.value(QStringLiteral("room"))) != roomId || Id(message.value(QStringLiteral("msg"))) != msg ||
                HiddenFor(message, caller))
                continue;
            // Checked only after the message is found, so another user's message gives 403 rather
            // than 404.
            if (Id(message.value(QStringLiteral("user"))) != caller) {
                response = Response::Error(403, "forbidden");
                return;
            }
            if (forAll) {
                // The row stays in place with type 5, empty content, len 0 and no file or extras,
                // which GetMessages still lists.
                message.insert(QStringLiteral("type"), 5);
                message.insert(QStringLiteral("content"), QString());
                message.insert(QStringLiteral("len"), 0);
                message.remove(QStringLiteral("file"));
                message.remove(QStringLiteral("extras"));
                marked = true;
            } else {
                // The caller is added to "hidden", and RoomMessages then leaves the message out of
                // the caller's view.
                QJsonArray hidden = message.value(QStringLiteral("hidden")).toArray();
                hidden.append(IdValue(caller));
                message.insert(QStringLiteral("hidden"), hidden);
            }
            messages.replace(i, message);
            data.insert(kMessages, messages);
            return;
        }
        // Reached only when no message of this room has the id.
        response = NotFound();
    });
    if (marked) {
        // The caller is removed from the recipients. The payload still names the caller as the
        // user.
        QList<quint64> others = Users(room.value(QStringLiteral("users")));
        others.removeAll(caller);
        FanOut(state, QStringLiteral("chat.retrieve"), others, 0, ChatEvent(room, msg, caller));
    }
    return response;
}

// A bot user greets the room with its buttons; the greeting reaches the room's polls.
Response PostBotInit(const Request& request, ServiceState& state, quint64 caller)
{
    const quint64 roomId = Capture(request, 0);
    const quint64 bot = Capture(request, 1);
    // A user that is not a bot gives 404 before membership is checked.
    if (!state.User(bot).value(QStringLiteral("is_bot")).toBool())
        return NotFound();
    // Drawn before the Update, so an id is spent even when no greeting is made.
    const quint64 id = state.NextId();
    Response response = Response::Empty(204);
    QJsonObject room;
    bool greeted = false;
    state.Update([&](QJsonObject& data) {
        if (!MemberRoom(data, roomId, caller, &room, &response))
            return;
        // A bot whose message is still the newest waits for the answer instead of greeting again.
        const QVector<QJsonObject> messages = RoomMessages(data, roomId, caller);
        // The answer stays 204 with nothing appended and no event.
        if (!messages.isEmpty() && Id(messages.last().value(QStringLiteral("user"))) == bot)
            return;
        // The setup is keyed by the bot id as a decimal string. Without a "greeting" the text
        // defaults to "Hello!".
        const QJsonObject setup = data.value(QStringLiteral("chat_bots")).toObject().value(QString::number(bot)).toObject();
        const QString greeting = setup.value(QStringLiteral("greeting")).toString(QStringLiteral("Hello!"));
        QJsonObject message{{QStringLiteral("msg"), IdValue(id)},       {QStringLiteral("room"), IdValue(roomId)},
                            {QStringLiteral("user"), IdValue(bot)},     {QStringLiteral("type"), 1},
                            {QStringLiteral("content"), greeting},      {QStringLiteral("len"), CodePoints(greeting)},
                            {QStringLiteral("created"), Now()}};
        if (setup.contains(QStringLiteral("extras")))
            message.insert(QStringLiteral("extras"), setup.value(QStringLiteral("extras")));
        // The greeting is not marked read for anyone, so every member sees it as new.
        AppendMessage(data, message);
        greeted = true;
    });
    // The greeting reaches the open chat window as any message of the bot would.
    if (greeted)
        FanOutRoom(state, "message", room, room.value(QStringLiteral("users")), id, bot);
    return response;
}

// Messages of the caller's rooms in the team whose text holds the keyword (any case), newest
// first, older than the given message when one is given.
Response GetMessageSearch(const Request& request, ServiceState& state, quint64 caller)
{
    // Path values: team, count (0 or less means no limit), message id bound (0 means none),
    // keyword. The "room" and "user" query values of 0 or empty mean no filter.
    const quint64 team = Capture(request, 0);
    const int count = request.captures.value(1).toInt();
    const quint64 before = Capture(request, 2);
    const QString keyword = request.captures.value(3);
    const QString type = request.Query(QStringLiteral("type"));
    const quint64 onlyRoom = request.Query(QStringLiteral("room")).toULongLong();
    const quint64 onlyUser = request.Query(QStringLiteral("user")).toULongLong();
    const QJsonObject data = state.Data();
    QVector<QJsonObject> hits;
    for (const QJsonValue& value : data.value(kRooms).toArray()) {
        const QJsonObject room = value.toObject();
        const quint64 roomId = Id(room.value(QStringLiteral("room")));
        const int roomState = room.value(QStringLiteral("state")).toInt();
        // A room is searched only if it is in the team and the caller is a member. It must also
        // pass the optional room and active/inactive filters.
        if (Id(room.value(QStringLiteral("team"))) != team || !Contains(room.value(QStringLiteral("users")).toArray(), caller) ||
            (onlyRoom != 0 && roomId != onlyRoom) || (type == QLatin1String("active") && roomState != 1) ||
            (type == QLatin1String("inactive") && roomState == 1))
            continue;
        // Read without the caller's view, so messages the caller hid for themselves can still be
        // found.
        for (const QJsonObject& message : RoomMessages(data, roomId)) {
            const quint64 msg = Id(message.value(QStringLiteral("msg")));
            const QString content = message.value(QStringLiteral("content")).toString();
            // Only plain text messages (type 1) are searched, never deletion marks, file messages
            // or leave notices.
            if (IsDeleted(message) || message.value(QStringLiteral("type")).toInt() != 1 || (before != 0 && msg >= before) ||
                (onlyUser != 0 && Id(message.value(QStringLiteral("user"))) != onlyUser) ||
                !content.contains(keyword, Qt::CaseInsensitive))
                continue;
            hits.append(QJsonObject{{QStringLiteral("room"), IdValue(roomId)},
                                    {QStringLiteral("type"), room.value(QStringLiteral("roomtype"))},
                                    {QStringLiteral("state"), roomState},
                                    {QStringLiteral("name"), room.value(QStringLiteral("name"))},
                                    {QStringLiteral("msg"), IdValue(msg)},
                                    {QStringLiteral("user"), message.value(QStringLiteral("user"))},
                                    {QStringLiteral("len"), CodePoints(content)},
                                    {QStringLiteral("content"), Shortened(content)},
                                    {QStringLiteral("created"), message.value(QStringLiteral("created"))}});
        }
    }
    // Newest first across all rooms, by id. The count limit is applied after sorting.
    std::sort(hits.begin(), hits.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return Id(a.value(QStringLiteral("msg"))) > Id(b.value(QStringLiteral("msg")));
    });
    if (count > 0 && hits.size() > count)
        hits.resize(count);
    return Response::Json(QJsonObject{{QStringLiteral("msgs"), ToArray(hits)}});
}

// ---- rooms

// The caller's rooms, most recent activity first; "type" active, inactive or all.
Response GetRooms(const Request& request, ServiceState& state, quint64 caller)
{
    // The team path segment is optional. A team of 0 lists the caller's rooms in every team.
    const quint64 team = Capture(request, 0);
    const QString type = request.Query(QStringLiteral("type"));
    const QJsonObject data = state.Data();
    QVector<QJsonObject> rooms;
    for (const QJsonValue& value : data.value(kRooms).toArray()) {
        const QJsonObject room = value.toObject();
        const int roomState = room.value(QStringLiteral("state")).toInt();
        if (!Contains(room.value(QStringLiteral("users")).toArray(), caller) ||
            (team != 0 && Id(room.value(QStringLiteral("team"))) != team) ||
            (type == QLatin1String("active") && roomState != 1) || (type == QLatin1String("inactive") && roomState == 1))
            continue;
        rooms.append(RoomObject(data, room, caller));
    }
    const auto activity = [](const QJsonObject& room) {
        return std::max(Id(room.value(QStringLiteral("msg"))), Id(room.value(QStringLiteral("created"))));
    };
    // Rooms with equal activity keep their stored order, which std::stable_sort guarantees.
    std::stable_sort(rooms.begin(), rooms.end(),
                     [&](const QJsonObject& a, const QJsonObject& b) { return activity(a) > activity(b); });
    return Response::Json(QJsonObject{{QStringLiteral("rooms"), ToArray(rooms)}});
}

// A member gets the room; so does one who left it (with state 0). A room left for good is gone: 404.
Response GetRoom(const Request& request, ServiceState& state, quint64 caller)
{
    const QJsonObject data = state.Data();
    QJsonObject room;
    Response refusal;
    // A member gets the room. A missing room keeps its 404 and a non-member who is not in "left"
    // keeps the 403.
    if (MemberRoom(data, Capture(request, 0), caller, &room, &refusal))
        return Response::Json(RoomObject(data, room, caller));
    if (room.isEmpty() || !Contains(room.value(QStringLiteral("left")).toArray(), caller))
        return refusal;
    // A user who left sees the room with the other remaining members and state 0.
    QJsonObject left = RoomObject(data, room, caller);
    left.insert(QStringLiteral("state"), 0);
    return Response::Json(left);
}

// A one-to-one request finds the existing room of the two; otherwise a new room.
Response PostRoom(const Request& request, ServiceState& state, quint64 caller)
{
    const quint64 team = Capture(request, 0);
    const QJsonObject body = request.JsonBody();
    // Drawn even when an existing one-to-one room is reused.
    const quint64 id = state.NextId();
    Response response;
    QJsonObject made;
    state.Update([&](QJsonObject& data) {
        // The caller is always the first member, and AddMembers drops the caller if listed again.
        QJsonArray members{IdValue(caller)};
        if (!AddMembers(data, team, body.value(QStringLiteral("users")).toArray(), members, &response))
            return;
        // Only an unnamed request for exactly the caller plus one other user reuses a room. Asking
        // for [9] as user 7 finds a type-1 room of the team whose two users are 7 and 9,
        // reactivates it and answers its id.
        if (members.size() == 2 && !body.contains(QStringLiteral("name"))) {
            for (const QJsonValue& value : data.value(kRooms).toArray()) {
                QJsonObject room = value.toObject();
                const QJsonArray users = room.value(QStringLiteral("users")).toArray();
                if (room.value(QStringLiteral("roomtype")).toInt() == 1 && Id(room.value(QStringLiteral("team"))) == team &&
                    users.size() == 2 && Contains(users, Id(members.at(0))) && Contains(users, Id(members.at(1)))) {
                    room.insert(QStringLiteral("state"), 1);
                    ReplaceRoom(data, room);
                    made = room;
                    response = Response::Json(QJsonObject{{QStringLiteral("room"), room.value(QStringLiteral("room"))}});
                    return;
                }
            }
        }
        // A caller asking only for themselves gets a type-2 room of one. A named room of two is
        // type 1.
        made = QJsonObject{{QStringLiteral("room"), IdValue(id)},
                           {QStringLiteral("team"), IdValue(team)},
                           {QStringLiteral("roomtype"), members.size() == 2 ? 1 : 2},
                           {QStringLiteral("state"), 1},
                           {QStringLiteral("alert"), 1},
                           {QStringLiteral("name"), body.value(QStringLiteral("name")).toString()},
                           {QStringLiteral("users"), members},
                           {QStringLiteral("created"), Now()}};
        ReplaceRoom(data, made);
        response = Response::Json(QJsonObject{{QStringLiteral("room"), IdValue(id)}});
    });
    // Both a reused and a new room announce "chat.room" to their members.
    if (!made.isEmpty())
        FanOutRoom(state, "room", made, made.value(QStringLiteral("users")), 0, caller);
    return response;
}

Response PostRoomJoin(const Request& request, ServiceState& state, quint64 caller)
{
    const quint64 roomId = Capture(request, 0);
    const QJsonObject body = request.JsonBody();
    // Drawn on every join but used only when a one-to-one room turns into a new group.
    const quint64 groupId = state.NextId();
    Response response;
    QJsonObject joined;
    state.Update([&](QJsonObject& data) {
        QJsonObject room;
        if (!MemberRoom(data, roomId, caller, &room, &response))
            return;
        QJsonArray members = room.value(QStringLiteral("users")).toArray();
        if (!AddMembers(data, Id(room.value(QStringLiteral("team"))), body.value(QStringLiteral("users")).toArray(),
                        members, &response))
            return;
        // People invited into a one-to-one conversation meet in a new group room; the two keep theirs.
        if (room.value(QStringLiteral("roomtype")).toInt() == 1 && members.size() > 2) {
            room = QJsonObject{{QStringLiteral("room"), IdValue(groupId)},
                               {QStringLiteral("team"), room.value(QStringLiteral("team"))},
                               {QStringLiteral("roomtype"), 2},
                               {QStringLiteral("state"), 1},
                               {QStringLiteral("alert"), 1},
                               {QStringLiteral("name"), QString()},
                               {QStringLiteral("created"), Now()}};
        }
        room.insert(QStringLiteral("users"), members);
        // Any room that grows past two members becomes a group.
        if (members.size() > 2)
            room.insert(QStringLiteral("roomtype"), 2);
        ReplaceRoom(data, room);
        joined = room;
        // Answers the new group's id when one was made, otherwise the same room's id.
        response = Response::Json(QJsonObject{{QStringLiteral("room"), room.value(QStringLiteral("room"))}});
    });
    if (!joined.isEmpty())
        FanOutRoom(state, "join", joined, joined.value(QStringLiteral("users")), 0, caller);
    return response;
}

Response PutRoom(const Request& request, ServiceState& state, quint64 caller)
{
    const quint64 roomId = Capture(request, 0);
    const QJsonObject body = request.JsonBody();
    Response response = Response::Empty(204);
    QJsonObject renamed;
    state.Update([&](QJsonObject& data) {
        QJsonObject room;
        if (!MemberRoom(data, roomId, caller, &room, &response))
            return;
        // Only a string "name" renames and only a number changes "alert". The room is written back
        // either way.
        if (body.value(QStringLiteral("name")).isString()) {
            room.insert(QStringLiteral("name"), body.value(QStringLiteral("name")));
            renamed = room;
        }
        if (body.value(QStringLiteral("alert")).isDouble())
            room.insert(QStringLiteral("alert"), body.value(QStringLiteral("alert")).toInt());
        ReplaceRoom(data, room);
    });
    // Only a rename is announced. An alert change is silent.
    if (!renamed.isEmpty())
        FanOutRoom(state, "room", renamed, renamed.value(QStringLiteral("users")), 0, caller);
    return response;
}

// The caller leaves; "name" (shown in the "left" message, type 4) and "delete" come in the path
// ("/room/12/<name>/<delete>", one numeric segment being the flag) or in the query. With delete 1
// the room goes with its messages.
Response DeleteRoom(const Request& request, ServiceState& state, quint64 caller)
{
    // Path values override the query. "/room/12/bye/1" gives name "bye" and flag "1", "/room/12/1"
    // gives flag "1", and "/room/12/bye" gives name "bye".
    const quint64 roomId = Capture(request, 0);
    QString name = request.Query(QStringLiteral("name"));
    QString flag = request.Query(QStringLiteral("delete"));
    const QString second = request.captures.value(1);
    const QString third = request.captures.value(2);
    bool numeric = false;
    second.toInt(&numeric);
    if (!third.isEmpty()) {
        name = second;
        flag = third;
    } else if (!second.isEmpty()) {
        (numeric ? flag : name) = second;
    }
    // The id of the type-4 leave message.
    const quint64 id = state.NextId();
    Response response = Response::Empty(204);
    QJsonObject left;
    state.Update([&](QJsonObject& data) {
        QJsonObject room;
        if (!MemberRoom(data, roomId, caller, &room, &response))
            return;
        // Captured before any change, so the "detach" event reaches every member the room had,
        // including the caller.
        left = room;
        // The room and all its messages go for every member, with no leave message. Read marks in
        // "room_reads" are left as they are.
        if (flag == QLatin1String("1")) {
            QJsonArray kept;
            for (const QJsonValue& message : data.value(kMessages).toArray()) {
                if (Id(message.toObject().value(QStringLiteral("room"))) != roomId)
                    kept.append(message);
            }
            data.insert(kMessages, kept);
            QJsonArray rooms = data.value(kRooms).toArray();
            int index = -1;
            FindById(rooms, QStringLiteral("room"), roomId, &index);
            // The index is valid because MemberRoom just found the room in the same data.
            rooms.removeAt(index);
            data.insert(kRooms, rooms);
            return;
        }
        // The caller is removed from "users" and recorded once in "left", which lets GetRoom still
        // answer them with state 0.
        QJsonArray members;
        for (const QJsonValue& user : room.value(QStringLiteral("users")).toArray()) {
            if (Id(user) != caller)
                members.append(user);
        }
        room.insert(QStringLiteral("users"), members);
        QJsonArray leavers = room.value(QStringLiteral("left")).toArray();
        if (!Contains(leavers, caller))
            leavers.append(IdValue(caller));
        room.insert(QStringLiteral("left"), leavers);
        ReplaceRoom(data, room);
        // The leave message carries the given name as its content. Its length is counted in code
        // points.
        AppendMessage(data, QJsonObject{{QStringLiteral("msg"), IdValue(id)},
                                        {QStringLiteral("room"), IdValue(roomId)},
                                        {QStringLiteral("user"), IdValue(caller)},
                                        {QStringLiteral("type"), 4},
                                        {QStringLiteral("content"), name},
                                        {QStringLiteral("len"), CodePoints(name)},
                                        {QStringLiteral("created"), Now()}});
    });
    if (!left.isEmpty())
        FanOutRoom(state, "detach", left, left.value(QStringLiteral("users")), 0, caller);
    return response;
}

using RoomReader = Response (*)(const Request&, const QJsonObject& data, const QJsonObject& room, quint64 caller);

// Membership and the reader both use one snapshot, so the reader sees the same room that passed
// the check.
Response ReadInRoom(RoomReader reader, const Request& request, ServiceState& state, quint64 caller)
{
    const QJsonObject data = state.Data();
    QJsonObject room;
    Response refusal;
    if (!MemberRoom(data, Capture(request, 0), caller, &room, &refusal))
        return refusal;
    return reader(request, data, room, caller);
}

// Reading within one of the caller's rooms (the first path number).
LocalService::Handler InRoom(RoomReader reader)
{
    // Wraps a snapshot reader so that it runs only for a member of the first path number's room.
    return SignedIn([reader](const Request& request, ServiceState& state, quint64 caller) {
        return ReadInRoom(reader, request, state, caller);
    });
}

}  // namespace

void RegisterMessageRoutes(LocalService& service)
{
    const QString& v = kVersions;
    // The second number, when present, is the message type, for example 2 for a file.
    service.Route(Role::Edge, "POST", v + QStringLiteral("/message/([0-9]+)(?:/([0-9]+))?"),
                  SignedIn(PostMessage));
    // The membership check comes from InRoom. GetMessage itself only filters by the caller's view.
    service.Route(Role::Edge, "GET", v + QStringLiteral("/message/([0-9]+)/([0-9]+)"), InRoom(GetMessage));
    service.Route(Role::Edge, "DELETE", v + QStringLiteral("/message/([0-9]+)/([0-9]+)(?:/(-?[0-9]+))?"),
                  SignedIn(DeleteMessage));
    service.Route(Role::Edge, "POST", v + QStringLiteral("/message/bot/init/([0-9]+)/([0-9]+)"),
                  SignedIn(PostBotInit));
    service.Route(Role::Edge, "GET", v + QStringLiteral("/message/search/([0-9]+)/(-?[0-9]+)/([0-9]+)/([^/]*)"),
                  SignedIn(GetMessageSearch));
    service.Route(Role::Edge, "GET", v + QStringLiteral("/messages/count/([0-9]+)/([0-9]+)"),
                  InRoom(GetMessagesCount));
    // The second segment is exactly 0 or 1, where 1 marks the room read first.
    service.Route(Role::Edge, "GET", v + QStringLiteral("/messages/status/([0-9]+)/([01])"),
                  SignedIn(GetMessagesStatus));
    service.Route(Role::Edge, "GET", v + QStringLiteral("/messages/([0-9]+)/(-?[0-9]+)/(-?[0-9]+)/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 caller) {
                      // Counts as the sender reading the room before membership is checked. It
                      // releases held "after" events and ends a "before_read" wait, then the list
                      // is read.
                      NoteRead(state, caller, Capture(request, 0));
                      return ReadInRoom(GetMessages, request, state, caller);
                  }));

    // The team segment is optional, so "/rooms" lists rooms of every team.
    service.Route(Role::Edge, "GET", v + QStringLiteral("/rooms(?:/([0-9]+))?"), SignedIn(GetRooms));
    service.Route(Role::Edge, "GET", v + QStringLiteral("/room/([0-9]+)"), SignedIn(GetRoom));
    service.Route(Role::Edge, "POST", v + QStringLiteral("/room/([0-9]+)"), SignedIn(PostRoom));
    service.Route(Role::Edge, "POST", v + QStringLiteral("/room/join/([0-9]+)"), SignedIn(PostRoomJoin));
    service.Route(Role::Edge, "PUT", v + QStringLiteral("/room/([0-9]+)"), SignedIn(PutRoom));
    // The optional name segment comes before the numeric flag. A single numeric segment is read as
    // the flag by DeleteRoom.
    service.Route(Role::Edge, "DELETE", v + QStringLiteral("/room/([0-9]+)(?:/([^/]+))?(?:/(-?[0-9]+))?"),
                  SignedIn(DeleteRoom));
}
