/*
 * Issues and parses the Edge-server REST calls for notes: listing a box, fetching one note,
 * fetching its summary, searching, sending, deleting one, and deleting a batch. Several issuing
 * methods check their arguments first and return false without issuing anything. The rest build a
 * path, plus an optional query from the BoxName and FilterName word tables, and hand it to
 * IssueCall with the matching handler. Handlers fill notes_info or note_info only after Check
 * accepts the status, using the shared ReadRecipients, SplitIds and ReadListedNote helpers. Finish
 * is called in every case.
 */
#include "api/ApiParse.h"
#include "api/FeedJson.h"
#include "api/FileJson.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/NoteRecords.h"
#include "api/ParseNoFields.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>

namespace
{
const char* BoxName(int box)
{
    // Only 0 and 1 have a name. Any other box gives nullptr, which callers read as "leave box out
    // of the query".
    return box == 0 ? "inbox" : box == 1 ? "sent" : nullptr;
}

const char* FilterName(int filtertype)
{
    // Unknown filter types give nullptr, so get_notes then sends no filtertype parameter.
    switch (filtertype) {
    case 0: return "all";
    case 1: return "unread";
    case 2: return "reserve";
    default: return nullptr;
    }
}

// Recipients; `readTimes` also reads each one's read time and counts the readers.
void ReadRecipients(const QJsonValue& array, notes_info& note, bool readTimes)
{
    // A value that is not an array gives an empty list, so the note has no recipients. Recipients
    // are appended in the order the server sent them.
    for (const QJsonValue& element : array.toArray()) {
        const QJsonObject o = element.toObject();
        note_to_info to;
        to.user = JsonRead::U64(o.value(QLatin1String("user")));
        // When readTimes is false, readtime keeps its note_to_info default; the search handler
        // relies on this.
        if (readTimes)
            to.readtime = JsonRead::U64(o.value(QLatin1String("readtime")));
        note.to.append(to);
    }
}

// "12||34|": ids between bars; empty parts are dropped, a part that is no number gives 0.
QVector<qint64> SplitIds(const QString& text)
{
    QVector<qint64> ids;
    // Empty text or text of only bars gives an empty vector. Parts are parsed as unsigned and then
    // cast to qint64; for example, "5|x|7" gives {5, 0, 7}.
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    ids.reserve(parts.size());
    for (const QString& part : parts)
        ids.append(qint64(part.toULongLong()));
    return ids;
}

notes_info ReadListedNote(const QJsonObject& o)
{
    using namespace JsonRead;
    notes_info note;
    note.team = U64(o.value(QLatin1String("team")));
    note.note = U64(o.value(QLatin1String("note")));
    note.user = U64(o.value(QLatin1String("user")));
    ReadRecipients(o.value(QLatin1String("to")), note, true);
    // Counts recipients whose read time is set. For example, read times 0, 1700, 0 add 1 to
    // readcount.
    for (const note_to_info& to : qAsConst(note.to)) {
        if (to.readtime != 0)
            ++note.readcount;
    }
    note.title = VariantText(o.value(QLatin1String("title")));
    note.created = U64(o.value(QLatin1String("created")));
    note.readtime = U64(o.value(QLatin1String("readtime")));
    note.sendtime = U32(o.value(QLatin1String("sendtime")));
    note.status = U32(o.value(QLatin1String("status")));
    note.filecount = U32(o.value(QLatin1String("filecount")));
    return note;
}

// Gives an empty string for an unknown box, so callers test BoxName first before adding a query
// part.
QString BoxQuery(int box)
{
    const char* name = BoxName(box);
    return name ? QStringLiteral("box=") + QLatin1String(name) : QString();
}
}  // namespace

bool Holvikapi::get_notes(const get_notes_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_notes", 1000);
    ApiCall call("Holvikapi::get_notes", ApiServer::Edge);
    call.contentType = JsonUtf8ContentType();
    QStringList query;
    // Each query part is added only when its number has a name. Box 1 with filtertype 1 gives
    // "?box=sent&filtertype=unread", and when neither is known no '?' is added.
    if (BoxName(arg.box))
        query.append(BoxQuery(arg.box));
    if (const char* filter = FilterName(arg.filtertype))
        query.append(QStringLiteral("filtertype=") + QLatin1String(filter));
    // For example, limit 20, direction 0 and base 0 give "/V/notes/20/0/0", where V is Version();
    // the optional query is appended after this.
    call.path = QStringLiteral("/%1/notes/%2/%3/%4").arg(Version()).arg(arg.limit).arg(arg.direction).arg(arg.base);
    if (!query.isEmpty())
        call.path += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return IssueCall<get_notes_Ret>(call, arg, context, callback, &Holvikapi::get_notes_finished);
}

void Holvikapi::get_notes_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_notes_finished", 1000);
    ApiParse<get_notes_Ret> parse(api, reply, apiReply);
    // 204 is also accepted. An answer without a "notes" array then yields an empty list rather
    // than a failure.
    if (parse.Check(QStringLiteral("Holvikapi::get_notes_finished"), {200, 204}, &Holvikapi::get_notes)) {
        const QJsonArray notes = parse.Object().value(QLatin1String("notes")).toArray();
        for (const QJsonValue& element : notes)
            parse.Result()->notes.append(ReadListedNote(element.toObject()));
    }
    parse.Finish();
}

bool Holvikapi::get_note(const get_note_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_note", 1000);
    ApiCall call("Holvikapi::get_note", ApiServer::Edge);
    call.path = QStringLiteral("/%1/note/%2").arg(Version()).arg(arg.note);
    return IssueCall<get_note_Ret>(call, arg, context, callback, &Holvikapi::get_note_finished);
}

void Holvikapi::get_note_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_note_finished", 1000);
    ApiParse<get_note_Ret> parse(api, reply, apiReply);
    // The result pointer is taken before Check so that the handler can copy the requested id from
    // result->arg.
    get_note_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_note_finished"), {200}, &Holvikapi::get_note)) {
        using namespace JsonRead;
        const QJsonObject& o = parse.Object();
        note_info& note = result->note;
        note.team = U64(o.value(QLatin1String("team")));
        // The note id comes from the request, not from the answer body.
        note.note = result->arg.note;
        note.user = U64(o.value(QLatin1String("user")));
        ReadRecipients(o.value(QLatin1String("to")), note, true);
        note.type = Int(o.value(QLatin1String("type")));
        note.title = VariantText(o.value(QLatin1String("title")));
        note.content = Text(o.value(QLatin1String("content")));
        note.created = U64(o.value(QLatin1String("created")));
        note.sendtime = U32(o.value(QLatin1String("sendtime")));
        note.status = U32(o.value(QLatin1String("status")));
        // Tag ids arrive as bar-separated text, whereas post_note sends them as JSON arrays
        // through SignedIdArray.
        note.tagusers = SplitIds(Text(o.value(QLatin1String("tagusers"))));
        note.tagfeeds = SplitIds(Text(o.value(QLatin1String("tagfeeds"))));
        // A file_info holding the note id is handed to FileJson::ReadArray as the context for this
        // note's files.
        file_info context;
        context.note = note.note;
        note.files = FileJson::ReadArray(o.value(QLatin1String("files")), context, FileJson::kCommon);
    }
    parse.Finish();
}

bool Holvikapi::get_note_summary(const get_note_summary_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_note_summary", 1000);
    ApiCall call("Holvikapi::get_note_summary", ApiServer::Edge);
    call.path = QStringLiteral("/%1/note/summary/%2").arg(Version()).arg(arg.note);
    return IssueCall<get_note_summary_Ret>(call, arg, context, callback, &Holvikapi::get_note_summary_finished);
}

void Holvikapi::get_note_summary_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_note_summary_finished", 1000);
    ApiParse<get_note_summary_Ret> parse(api, reply, apiReply);
    get_note_summary_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_note_summary_finished"), {200}, &Holvikapi::get_note_summary)) {
        const QJsonObject& o = parse.Object();
        result->note.team = JsonRead::U64(o.value(QLatin1String("team")));
        // As in get_note, the id is taken from the request.
        result->note.note = result->arg.note;
        result->note.user = JsonRead::U64(o.value(QLatin1String("user")));
        result->note.title = JsonRead::VariantText(o.value(QLatin1String("title")));
        result->note.created = JsonRead::U64(o.value(QLatin1String("created")));
    }
    parse.Finish();
}

bool Holvikapi::get_note_search(const get_note_search_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_note_search", 1000);
    // A zero team or zero limit returns false before any call is built, so IssueCall is never
    // reached and the callback is not passed on.
    if (arg.team == 0 || arg.limit == 0)
        return false;
    ApiCall call("Holvikapi::get_note_search", ApiServer::Edge);
    // The free-text query goes through FeedJson::Encode before it becomes the last path segment;
    // limit is cast to quint32 for formatting.
    call.path = QStringLiteral("/%1/note/search/%2/%3/%4/%5")
                    .arg(Version())
                    .arg(arg.team)
                    .arg(quint32(arg.limit))
                    .arg(arg.base)
                    .arg(FeedJson::Encode(arg.query));
    // Search takes only the box filter, added when BoxName knows the number.
    if (BoxName(arg.box))
        call.path += QLatin1Char('?') + BoxQuery(arg.box);
    return IssueCall<get_note_search_Ret>(call, arg, context, callback, &Holvikapi::get_note_search_finished);
}

void Holvikapi::get_note_search_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_note_search_finished", 1000);
    ApiParse<get_note_search_Ret> parse(api, reply, apiReply);
    get_note_search_Ret* result = parse.Result();
    if (parse.Check(QStringLiteral("Holvikapi::get_note_search_finished"), {200}, &Holvikapi::get_note_search)) {
        using namespace JsonRead;
        const QJsonArray notes = parse.Object().value(QLatin1String("notes")).toArray();
        for (const QJsonValue& element : notes) {
            const QJsonObject o = element.toObject();
            notes_info note;
            // Search answers carry no team, so it is copied from the request. Recipients are read
            // without read times, so readcount is not computed here.
            note.team = result->arg.team;
            note.note = U64(o.value(QLatin1String("note")));
            note.user = U64(o.value(QLatin1String("user")));
            ReadRecipients(o.value(QLatin1String("to")), note, false);
            note.title = VariantText(o.value(QLatin1String("title")));
            note.created = U64(o.value(QLatin1String("created")));
            note.sendtime = U32(o.value(QLatin1String("sendtime")));
            note.status = U32(o.value(QLatin1String("status")));
            result->notes.append(note);
        }
    }
    parse.Finish();
}

bool Holvikapi::post_note(const post_note_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_note", 1000);
    const note_info& note = arg.note;
    // A note needs a team, content that is not blank after trimming, and at least one recipient;
    // otherwise false is returned and nothing is sent.
    if (arg.team == 0 || note.content.trimmed().isEmpty() || note.to.isEmpty())
        return false;
    ApiCall call("Holvikapi::post_note", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonUtf8ContentType();
    call.path = QStringLiteral("/%1/note/%2/%3").arg(Version()).arg(arg.team).arg(arg.type);
    // A nonzero parent goes out as a query parameter, not in the body.
    if (arg.parent != 0)
        call.path += QStringLiteral("?parent=%1").arg(arg.parent);
    QJsonObject body;
    // Title and tag lists are left out when empty. This differs from ReplyBody, which always
    // writes every key.
    if (!note.title.isEmpty())
        body.insert(QStringLiteral("title"), note.title);
    body.insert(QStringLiteral("content"), note.content);
    if (!note.tagusers.isEmpty())
        body.insert(QStringLiteral("tagusers"), JsonWrite::SignedIdArray(note.tagusers));
    if (!note.tagfeeds.isEmpty())
        body.insert(QStringLiteral("tagfeeds"), JsonWrite::SignedIdArray(note.tagfeeds));
    QJsonArray to;
    for (const note_to_info& recipient : note.to) {
        QJsonObject item;
        // Each recipient goes out with both its id and its name.
        item.insert(QStringLiteral("user"), JsonWrite::Id(recipient.user));
        item.insert(QStringLiteral("name"), recipient.name);
        to.append(item);
    }
    body.insert(QStringLiteral("to"), to);
    // Only files with a non-empty id are listed. The "files" key is always present, as [] when
    // none qualify.
    QJsonArray files;
    for (const file_info& file : note.files) {
        if (!file.id.isEmpty())
            files.append(file.id);
    }
    body.insert(QStringLiteral("files"), files);
    // sendtime is sent only when nonzero; zero leaves the key out.
    if (note.sendtime != 0)
        body.insert(QStringLiteral("sendtime"), JsonWrite::Id(note.sendtime));
    call.body = JsonWrite::Serialize(body);
    return IssueCall<post_note_Ret>(call, arg, context, callback, &Holvikapi::post_note_finished);
}

void Holvikapi::post_note_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_note_finished", 1000);
    ApiParse<post_note_Ret> parse(api, reply, apiReply);
    post_note_Ret* result = parse.Result();
    // On 200 the new note id is read from the answer.
    if (parse.Check(QStringLiteral("Holvikapi::post_note_finished"), {200}, &Holvikapi::post_note)) {
        result->note = JsonRead::U64(parse.Object().value(QLatin1String("note")));
    } else if (!parse.Reissued()) {
        ReadUserLimits(parse.Object(), result->http_result, result->max_users, result->invalid_users);
    }
    parse.Finish();
}

bool Holvikapi::delete_note(const delete_note_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_note", 1000);
    // A zero note id returns false without issuing a request.
    if (arg.note == 0)
        return false;
    ApiCall call("Holvikapi::delete_note", ApiServer::Edge);
    call.verb = "DELETE";
    call.contentType = JsonUtf8ContentType();
    call.path = QStringLiteral("/%1/note/%2").arg(Version()).arg(arg.note);
    return IssueCall<delete_note_Ret>(call, arg, context, callback, &Holvikapi::delete_note_finished);
}

void Holvikapi::delete_note_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_note_finished", 1000);
    // Both 200 and 204 count as success.
    ParseNoFields<delete_note_Ret>(api, reply, apiReply, "Holvikapi::delete_note_finished", {200, 204},
                                   &Holvikapi::delete_note);
}

bool Holvikapi::delete_batch_notes(const delete_batch_notes_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_batch_notes", 1000);
    // kind goes into the path as the only selector, and zero is refused before a call is built.
    if (arg.kind == 0)
        return false;
    ApiCall call("Holvikapi::delete_batch_notes", ApiServer::Edge);
    call.verb = "DELETE";
    call.contentType = JsonUtf8ContentType();
    call.path = QStringLiteral("/%1/notes/%2").arg(Version()).arg(arg.kind);
    return IssueCall<delete_batch_notes_Ret>(call, arg, context, callback, &Holvikapi::delete_batch_notes_finished);
}

void Holvikapi::delete_batch_notes_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_batch_notes_finished", 1000);
    ParseNoFields<delete_batch_notes_Ret>(api, reply, apiReply, "Holvikapi::delete_batch_notes_finished", {200, 204},
                                          &Holvikapi::delete_batch_notes);
}
