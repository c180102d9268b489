// Notes of the edge server, answered from the data set's "notes": {"note", "team", "sender",
// "recipients", "title", "content", "type", "len", "created", "read" ({user: time}), "sendtime",
// "status" (1 reserved), "tagusers", "tagfeeds" ("|"-joined ids), "files" (ids), "hidden" (users who
// deleted it)}. A reserved note is not in its recipients' inbox yet. "note_max_users" of the data
// set limits the recipients of a new note (50 by default).

#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <algorithm>

using namespace RouteHelpers;

namespace
{
// Serves the team-note routes of the local service: listing a box, reading one note or its
// summary, searching, posting and deleting. Every route is registered through NoteRoute, so each
// request first delivers any reserved notes that are due. Small predicates (InInbox, InSent,
// InBox, InBatch) decide which notes a user sees, and ListedNote and Recipients shape the answers.
// Writes go through ServiceState: Update rewrites the whole notes array, Append adds a note and
// Replace swaps one by id, while FanOut is given an event name, target users, the acting user and
// a payload. Deleting never removes a note; it adds the user to the note's "hidden" list, so the
// sender and the other recipients still see it.
const QString kNotes = QStringLiteral("notes");
// Used when the data set has no "note_max_users" or holds a non-number there.
constexpr int kDefaultMaxUsers = 50;

// Only status 1 counts. DeliverDueNotes sets a delivered note to 2, and an immediate note is
// stored with 0, so neither reads as reserved.
bool Reserved(const QJsonObject& note)
{
    return note.value(QStringLiteral("status")).toInt() == 1;
}

bool Hidden(const QJsonObject& note, quint64 me)
{
    return Contains(note.value(QStringLiteral("hidden")), me);
}

// A recipient sees a note only after it leaves status 1, and only until they hide it. A note
// someone sends to themself is in both their inbox and their sent box.
bool InInbox(const QJsonObject& note, quint64 me)
{
    return Contains(note.value(QStringLiteral("recipients")), me) && !Reserved(note) && !Hidden(note, me);
}

bool InSent(const QJsonObject& note, quint64 me)
{
    return Id(note.value(QStringLiteral("sender"))) == me && !Hidden(note, me);
}

// The "read" map is keyed by the user id as decimal text; callers treat 0 as not read yet.
quint64 ReadTime(const QJsonObject& note, quint64 user)
{
    return Id(note.value(QStringLiteral("read")).toObject().value(QString::number(user)));
}

// Any box other than "inbox" or "sent", including a missing query, gives the union of both boxes.
bool InBox(const QJsonObject& note, quint64 me, const QString& box)
{
    if (box == QLatin1String("inbox"))
        return InInbox(note, me);
    if (box == QLatin1String("sent"))
        return InSent(note, me);
    return InInbox(note, me) || InSent(note, me);
}

// Each recipient becomes {"user": id}, with "readtime" added when asked; search drops the read
// times, while the list and the detail view keep them.
QJsonArray Recipients(const QJsonObject& note, bool withReadTimes)
{
    QJsonArray to;
    for (const QJsonValue& user : note.value(QStringLiteral("recipients")).toArray()) {
        QJsonObject item{{QStringLiteral("user"), user}};
        if (withReadTimes)
            item.insert(QStringLiteral("readtime"), qint64(ReadTime(note, Id(user))));
        to.append(item);
    }
    return to;
}

// One row of a list or search page: "user" is the sender, "readtime" is the caller's own read time
// and "filecount" only counts the file ids.
QJsonObject ListedNote(const QJsonObject& note, quint64 me)
{
    return QJsonObject{{QStringLiteral("team"), note.value(QStringLiteral("team"))},
                       {QStringLiteral("note"), note.value(QStringLiteral("note"))},
                       {QStringLiteral("user"), note.value(QStringLiteral("sender"))},
                       {QStringLiteral("to"), Recipients(note, true)},
                       {QStringLiteral("title"), note.value(QStringLiteral("title"))},
                       {QStringLiteral("created"), note.value(QStringLiteral("created"))},
                       {QStringLiteral("readtime"), qint64(ReadTime(note, me))},
                       {QStringLiteral("sendtime"), note.value(QStringLiteral("sendtime")).toInt()},
                       {QStringLiteral("status"), note.value(QStringLiteral("status")).toInt()},
                       {QStringLiteral("filecount"), note.value(QStringLiteral("files")).toArray().size()}};
}

// Sorts by note id in descending order, taking larger ids as newer.
QVector<QJsonObject> NewestFirst(const QJsonArray& notes)
{
    QVector<QJsonObject> sorted;
    for (const QJsonValue& note : notes)
        sorted.append(note.toObject());
    std::sort(sorted.begin(), sorted.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return Id(a.value(QStringLiteral("note"))) > Id(b.value(QStringLiteral("note")));
    });
    return sorted;
}

// Hides every note of the data set that `hide` picks for the user.
void HideFor(ServiceState& state, quint64 me, const std::function<bool(const QJsonObject&)>& hide)
{
    // The whole array is read, changed and written back inside one Update, calling hide once per
    // note in order. Because the route predicates use InInbox or InSent, which exclude hidden
    // notes, a note already hidden for the user is not picked again and the user is not appended
    // twice.
    state.Update([&](QJsonObject& data) {
        QJsonArray notes = data.value(kNotes).toArray();
        for (int i = 0; i < notes.size(); ++i) {
            QJsonObject note = notes.at(i).toObject();
            if (!hide(note))
                continue;
            QJsonArray hidden = note.value(QStringLiteral("hidden")).toArray();
            hidden.append(qint64(me));
            note.insert(QStringLiteral("hidden"), hidden);
            notes.replace(i, note);
        }
        data.insert(kNotes, notes);
    });
}

// A user who can receive a note of the team: known, and neither stopped nor deleted there.
bool Receives(const QJsonObject& user, qint64 team)
{
    // An unknown user (empty object) cannot receive. A user with no membership row for this team
    // still passes, through the return at the end.
    if (user.isEmpty())
        return false;
    for (const QJsonValue& value : user.value(QStringLiteral("teams")).toArray()) {
        const QJsonObject membership = value.toObject();
        // Compared through QVariant so a team id stored as a number or as text both match.
        if (membership.value(QStringLiteral("team")).toVariant().toLongLong() != team)
            continue;
        return membership.value(QStringLiteral("status")).toString() != QLatin1String("stop") &&
               !membership.value(QStringLiteral("is_delete")).toBool();
    }
    return true;
}

// The "note" payload of a note's server event; `user` is who caused it.
QJsonObject NoteEvent(const QJsonObject& note, quint64 user)
{
    return QJsonObject{{QStringLiteral("note"), note.value(QStringLiteral("note"))},
                       {QStringLiteral("team"), note.value(QStringLiteral("team"))},
                       {QStringLiteral("user"), qint64(user)}};
}

Response PostNote(const Request& r, ServiceState& state, quint64 me)
{
    // Validation comes before anything is stored: content that is blank after trimming, or an
    // empty "to", gives 400.
    const QJsonObject body = r.JsonBody();
    const QJsonArray to = body.value(QStringLiteral("to")).toArray();
    if (body.value(QStringLiteral("content")).toString().trimmed().isEmpty() || to.isEmpty())
        return Response::Error(400, "invalid_param");
    const QJsonValue limit = state.Value(QStringLiteral("note_max_users"));
    // With a limit of 3 and four recipients, the whole note is rejected; nothing is partly sent.
    const int maxUsers = limit.isDouble() ? limit.toInt() : kDefaultMaxUsers;
    if (to.size() > maxUsers)
        return TooManyUsers(maxUsers);
    QJsonArray recipients;
    QList<quint64> invalid;
    // Every failing recipient is collected so the error names them all, and the note is not stored
    // if any fails. Capture 0 is the team, capture 1 the type.
    for (const QJsonValue& item : to) {
        const QJsonValue user = item.toObject().value(QStringLiteral("user"));
        if (!Receives(state.User(Id(user)), QString(r.captures.at(0)).toLongLong()))
            invalid.append(Id(user));
        else
            recipients.append(user);
    }
    if (!invalid.isEmpty())
        return InvalidUsers(invalid);
    const qint64 id = qint64(state.NextId());
    const QString content = body.value(QStringLiteral("content")).toString();
    // A sendtime of 0 or absent sends now (status 0); any other value reserves the note (status 1)
    // until DeliverDueNotes finds it due.
    const qint64 sendtime = body.value(QStringLiteral("sendtime")).toVariant().toLongLong();
    // "len" counts code points: toUcs4 turns a surrogate pair into one element, so "a" followed by
    // one emoji has len 2 although QString::size gives 3.
    QJsonObject note{{QStringLiteral("note"), id},
                     {QStringLiteral("team"), QString(r.captures.at(0)).toLongLong()},
                     {QStringLiteral("type"), r.captures.at(1).toInt()},
                     {QStringLiteral("sender"), qint64(me)},
                     {QStringLiteral("recipients"), recipients},
                     {QStringLiteral("title"), body.value(QStringLiteral("title")).toString()},
                     {QStringLiteral("content"), content},
                     {QStringLiteral("len"), content.toUcs4().size()},
                     {QStringLiteral("created"), Now()},
                     {QStringLiteral("read"), QJsonObject()},
                     {QStringLiteral("sendtime"), sendtime},
                     {QStringLiteral("status"), sendtime != 0 ? 1 : 0},
                     {QStringLiteral("tagusers"), IdText(body.value(QStringLiteral("tagusers")))},
                     {QStringLiteral("tagfeeds"), IdText(body.value(QStringLiteral("tagfeeds")))},
                     {QStringLiteral("files"), body.value(QStringLiteral("files")).toArray()}};
    // "parent" is only stored when the query carries it.
    if (r.HasQuery(QStringLiteral("parent")))
        note.insert(QStringLiteral("parent"), r.Query(QStringLiteral("parent")).toLongLong());
    state.Append(kNotes, note);
    // A reserved note reaches its recipients when it is sent.
    if (!Reserved(note))
        FanOut(state, QStringLiteral("note.note"), Users(recipients), me, NoteEvent(note, me));
    return Response::Json(QJsonObject{{QStringLiteral("note"), id}});
}

// Sends every reserved note whose time has come: it turns sent (status 2) and reaches its
// recipients' inboxes and polls.
void DeliverDueNotes(ServiceState& state)
{
    QList<QJsonObject> due;
    state.Update([&](QJsonObject& data) {
        QJsonArray notes = data.value(kNotes).toArray();
        for (int i = 0; i < notes.size(); ++i) {
            QJsonObject note = notes.at(i).toObject();
            const qint64 sendtime = note.value(QStringLiteral("sendtime")).toVariant().toLongLong();
            // Due means a sendtime at or before now; a status-1 note with sendtime 0 is never
            // delivered here.
            if (!Reserved(note) || sendtime == 0 || sendtime > Now())
                continue;
            note.insert(QStringLiteral("status"), 2);
            notes.replace(i, note);
            due.append(note);
        }
        // The array is written back only when some note changed.
        if (!due.isEmpty())
            data.insert(kNotes, notes);
    });
    // Events go out after Update returns, with the sender as the acting user, as if they had just
    // posted the note.
    for (const QJsonObject& note : due) {
        const quint64 sender = Id(note.value(QStringLiteral("sender")));
        FanOut(state, QStringLiteral("note.note"), Users(note.value(QStringLiteral("recipients"))), sender,
               NoteEvent(note, sender));
    }
}

// Kinds of a batch deletion: 1 inbox, 2 sent box, 4 reserved notes, 5 read notes of the inbox.
bool InBatch(const QJsonObject& note, quint64 me, int kind)
{
    // Kind 3 and any unknown kind match nothing, so the batch route then hides nothing but still
    // answers 204 and sends its event.
    switch (kind) {
    case 1: return InInbox(note, me);
    case 2: return InSent(note, me);
    case 4: return InSent(note, me) && Reserved(note);
    case 5: return InInbox(note, me) && ReadTime(note, me) != 0;
    default: return false;
    }
}
// An edge route of the notes: reserved notes that are due go out before it answers.
void NoteRoute(LocalService& service, const QByteArray& method, const char* rest, SignedInHandler handler)
{
    // Delivery runs before the handler, so a reserved note whose time has passed is already in its
    // recipients' inbox, with status 2, in this same answer.
    EdgeRoute(service, method, rest, [handler](const Request& r, ServiceState& state, quint64 me) {
        DeliverDueNotes(state);
        return handler(r, state, me);
    });
}
}  // namespace

void RegisterNoteRoutes(LocalService& service)
{
    // Captures are limit, direction and anchor id. Direction 1 keeps ids below the anchor, 2 keeps
    // ids above it, and any other value ignores it; a limit of 0 or less means no cap. Paging
    // starts from the newest note, so with anchor 10, ids 15, 12 and 11, direction 2 and limit 2,
    // the page holds 15 and 12.
    NoteRoute(service, "GET", "/notes/([0-9]+)/(-?[0-9]+)/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const int limit = r.captures.at(0).toInt();
        const int direction = r.captures.at(1).toInt();
        const quint64 anchor = Capture(r, 2);
        const QString filter = r.Query(QStringLiteral("filtertype"));
        QJsonArray page;
        for (const QJsonObject& note : NewestFirst(state.Array(kNotes))) {
            const quint64 id = Id(note.value(QStringLiteral("note")));
            if (!InBox(note, me, r.Query(QStringLiteral("box"))) || (direction == 1 && id >= anchor) ||
                (direction == 2 && id <= anchor))
                continue;
            // "unread" keeps only inbox notes without a read time, whatever the box; "reserve"
            // keeps status-1 notes, which only their sender can see.
            if ((filter == QLatin1String("unread") && (!InInbox(note, me) || ReadTime(note, me) != 0)) ||
                (filter == QLatin1String("reserve") && !Reserved(note)))
                continue;
            if (limit > 0 && page.size() >= limit)
                break;
            page.append(ListedNote(note, me));
        }
        // An empty page answers 204 with no body, whereas search answers an empty array.
        if (page.isEmpty())
            return Response::Empty(204);
        return Response::Json(QJsonObject{{QStringLiteral("notes"), page}});
    });
    NoteRoute(service, "GET", "/note/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const qint64 id = QString(r.captures.at(0)).toLongLong();
        QJsonObject note = state.Find(kNotes, id, QStringLiteral("note"));
        if (note.isEmpty() || !(InInbox(note, me) || InSent(note, me)))
            return Response::Error(404, "not_found");
        // Only a recipient's first open stamps the read time and tells the sender with
        // "note.read"; the sender opening it, or a second open, changes nothing.
        if (InInbox(note, me) && ReadTime(note, me) == 0) {
            QJsonObject read = note.value(QStringLiteral("read")).toObject();
            read.insert(QString::number(me), Now());
            note.insert(QStringLiteral("read"), read);
            state.Replace(kNotes, id, note, QStringLiteral("note"));
            FanOut(state, QStringLiteral("note.read"), {Id(note.value(QStringLiteral("sender")))}, me, NoteEvent(note, me));
        }
        // "type" falls back to 1 when the note has none.
        return Response::Json(QJsonObject{{QStringLiteral("team"), note.value(QStringLiteral("team"))},
                                          {QStringLiteral("user"), note.value(QStringLiteral("sender"))},
                                          {QStringLiteral("to"), Recipients(note, true)},
                                          {QStringLiteral("type"), note.value(QStringLiteral("type")).toInt(1)},
                                          {QStringLiteral("title"), note.value(QStringLiteral("title"))},
                                          {QStringLiteral("content"), note.value(QStringLiteral("content"))},
                                          {QStringLiteral("created"), note.value(QStringLiteral("created"))},
                                          {QStringLiteral("sendtime"), note.value(QStringLiteral("sendtime")).toInt()},
                                          {QStringLiteral("status"), note.value(QStringLiteral("status")).toInt()},
                                          {QStringLiteral("tagusers"), note.value(QStringLiteral("tagusers")).toString()},
                                          {QStringLiteral("tagfeeds"), note.value(QStringLiteral("tagfeeds")).toString()},
                                          {QStringLiteral("files"), FileObjects(state, note.value(QStringLiteral("files")))}});
    });
    // Same visibility check as the detail route, but it never marks the note read.
    NoteRoute(service, "GET", "/note/summary/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const QJsonObject note = state.Find(kNotes, QString(r.captures.at(0)).toLongLong(), QStringLiteral("note"));
        if (note.isEmpty() || !(InInbox(note, me) || InSent(note, me)))
            return Response::Error(404, "not_found");
        return Response::Json(QJsonObject{{QStringLiteral("team"), note.value(QStringLiteral("team"))},
                                          {QStringLiteral("user"), note.value(QStringLiteral("sender"))},
                                          {QStringLiteral("title"), note.value(QStringLiteral("title"))},
                                          {QStringLiteral("created"), note.value(QStringLiteral("created"))}});
    });
    // Captures are team, limit, anchor id and keyword. An anchor of 0 starts from the newest note;
    // otherwise only older ids count. Unlike the list route, a limit of 0 breaks on the first hit,
    // giving an empty page.
    NoteRoute(service, "GET", "/note/search/([0-9]+)/([0-9]+)/([0-9]+)/([^/]*)",
              [](const Request& r, ServiceState& state, quint64 me) {
                  const quint64 team = Capture(r, 0);
                  const int limit = r.captures.at(1).toInt();
                  const quint64 anchor = Capture(r, 2);
                  const QString keyword = r.captures.at(3);
                  QJsonArray page;
                  for (const QJsonObject& note : NewestFirst(state.Array(kNotes))) {
                      const quint64 id = Id(note.value(QStringLiteral("note")));
                      // The keyword is matched case-insensitively in title or content; an empty
                      // keyword matches every note.
                      const bool hit = note.value(QStringLiteral("title")).toString().contains(keyword, Qt::CaseInsensitive) ||
                                       note.value(QStringLiteral("content")).toString().contains(keyword, Qt::CaseInsensitive);
                      if (!hit || Id(note.value(QStringLiteral("team"))) != team || (anchor != 0 && id >= anchor) ||
                          !InBox(note, me, r.Query(QStringLiteral("box"))))
                          continue;
                      if (page.size() >= limit)
                          break;
                      QJsonObject item = ListedNote(note, me);
                      // Replaces the list row's recipients with ones carrying no read times.
                      item.insert(QStringLiteral("to"), Recipients(note, false));
                      page.append(item);
                  }
                  return Response::Json(QJsonObject{{QStringLiteral("notes"), page}});
              });
    NoteRoute(service, "POST", "/note/([0-9]+)/(-?[0-9]+)", PostNote);
    NoteRoute(service, "DELETE", "/note/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const quint64 id = Capture(r, 0);
        bool found = false;
        // "found" turns true if any note matched, which is what separates 404 from 204.
        HideFor(state, me, [&](const QJsonObject& note) {
            const bool hit = Id(note.value(QStringLiteral("note"))) == id && (InInbox(note, me) || InSent(note, me));
            found = found || hit;
            return hit;
        });
        if (!found)
            return Response::Error(404, "not_found");
        // The account's other sessions take the note off their lists.
        FanOut(state, QStringLiteral("note.removenote"), {}, me,
               QJsonObject{{QStringLiteral("note"), qint64(id)}, {QStringLiteral("team"), 0}, {QStringLiteral("user"), qint64(me)}});
        return Response::Empty(204);
    });
    NoteRoute(service, "DELETE", "/notes/([0-9]+)", [](const Request& r, ServiceState& state, quint64 me) {
        const int kind = r.captures.at(0).toInt();
        HideFor(state, me, [&](const QJsonObject& note) { return InBatch(note, me, kind); });
        // Sent even when no note matched, carrying the batch kind as "type".
        FanOut(state, QStringLiteral("note.removenoteall"), {}, me,
               QJsonObject{{QStringLiteral("note"), 0}, {QStringLiteral("team"), 0}, {QStringLiteral("user"), qint64(me)},
                           {QStringLiteral("type"), kind}});
        return Response::Empty(204);
    });
}
