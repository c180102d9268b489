// Sending messages: one request in flight per object, the rest wait in order.

#include "api/ApiParse.h"
#include "api/ApiQueuedCall.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/MessageRecords.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QPointer>

#include <memory>
#include <vector>

namespace {

struct PostMessageEntry : ApiQueuedCall
{
    post_message_Arg arg;
    bool inFlight = false;  // its request has been issued and not answered yet
};

PostMessageEntry* Entry(ApiQueuedCall* call)
{
    return static_cast<PostMessageEntry*>(call);
}

QJsonObject PostMessageBody(const post_message_Arg& arg)
{
    QJsonObject body{{QStringLiteral("content"), arg.content},
                     {QStringLiteral("tagfeeds"), JsonWrite::IdArray(arg.tagfeeds)}};
    const extra_info& extras = arg.extras;
    if (!extras.json.isEmpty()) {
        // Extras prepared by the caller travel as they are.
        const QJsonDocument document = QJsonDocument::fromJson(extras.json.toUtf8());
        if (document.isArray() && !document.array().isEmpty())
            body.insert(QStringLiteral("extras"), document.array());
        if (!document.object().isEmpty())
            body.insert(QStringLiteral("extras"), document.object());
    } else if (extras.version != 0 && !extras.type.isEmpty()) {
        QJsonObject layout{{QStringLiteral("type"), extras.type}};
        if (extras.version == 1)
            layout.insert(QStringLiteral("version"), 1);
        if (extras.type == QLatin1String("user") && !extras.id.isEmpty())
            layout.insert(QStringLiteral("response_id"), extras.id);
        if (extras.version == 1)
            body.insert(QStringLiteral("extras"), QJsonArray{layout});
        else
            body.insert(QStringLiteral("extras"), QJsonObject{{QString::number(extras.version), layout}});
    }
    return body;
}

}  // namespace

bool Holvikapi::post_message(const post_message_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_message", 1000);
    if (!context || !callback)
        return false;  // a queued message must be able to report its end
    auto entry = std::make_unique<PostMessageEntry>();
    entry->SetCaller(context, callback);
    entry->arg = arg;
    entry->arg.context = context;
    entry->arg.callback = callback;
    if (postMessageQueue_.isEmpty()) {
        if (!_post_message(entry->arg, context, callback))
            return false;
        entry->inFlight = true;
    }
    postMessageQueue_.enqueue(entry.release());
    return true;
}

bool Holvikapi::_post_message(const post_message_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::_post_message", 1000);
    if (!context || !callback)
        return false;
    ApiCall call("Holvikapi::_post_message", ApiServer::Edge);
    call.verb = "POST";
    call.contentType = JsonContentType();
    call.path = QStringLiteral("/%1/message/%2").arg(Version()).arg(arg.room);
    if (arg.type != 0)
        call.path += QStringLiteral("/%1").arg(arg.type);
    call.body = JsonWrite::Serialize(PostMessageBody(arg));
    return IssueCall<post_message_Ret>(call, arg, context, callback, &Holvikapi::post_message_finished);
}

void Holvikapi::StartPostMessageHead()
{
    if (postMessageQueue_.isEmpty())
        return;
    PostMessageEntry* head = Entry(postMessageQueue_.head());
    if (head->inFlight)
        return;  // a callback already sent it
    if (_post_message(head->arg, head->context, head->callback)) {
        head->inFlight = true;
        return;
    }
    // Waiting would never end: nothing is in flight to start the next one.
    const int code = SessionExist() ? 1 : 401;
    WriteLog(1, "Holvikapi::StartPostMessageHead", "not issued, %d message(s) fail (http_result:%d)",
             int(postMessageQueue_.size()), code);
    QList<ApiQueuedCall*> entries;
    entries.swap(postMessageQueue_);
    FailPostMessages(entries, code, clearCount_);
}

void Holvikapi::FailPostMessages(QList<ApiQueuedCall*> entries, int code, quint64 clears)
{
    // Freed together at the end, so that no message posted from these callbacks can take the
    // address of an entry that a running network reset still compares with.
    std::vector<std::unique_ptr<PostMessageEntry>> owned;
    for (ApiQueuedCall* entry : entries)
        owned.emplace_back(Entry(entry));
    QPointer<Holvikapi> alive(this);
    for (const auto& entry : owned) {
        if (!alive || clearCount_ != clears)
            break;  // the owner is gone or was cleared: nobody to tell
        post_message_Ret result;
        result.http_result = code;
        result.arg = entry->arg;
        entry->callback(entry->context, &result);
    }
}

void Holvikapi::post_message_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_message_finished", 1000);
    ApiParse<post_message_Ret> parse(api, reply, apiReply);
    Holvikapi* self = parse.Api();
    QPointer<Holvikapi> alive(self);
    const bool ok = parse.Check(QStringLiteral("Holvikapi::post_message_finished"), {200}, &Holvikapi::_post_message);
    if (parse.Reissued())
        return;  // same head, still in flight

    // The message in flight is the head of the queue.
    std::unique_ptr<PostMessageEntry> head;
    if (!self->postMessageQueue_.isEmpty() && Entry(self->postMessageQueue_.head())->inFlight)
        head.reset(Entry(self->postMessageQueue_.dequeue()));

    if (ok) {
        parse.Result()->msg = JsonRead::U64(parse.Object().value(QLatin1String("msg")));
        parse.Report();
        if (alive)
            self->StartPostMessageHead();
        return;
    }

    // A final failure: the messages behind it would only wait for ever, so they fail too, each
    // with its own request copy. Messages posted from these callbacks start a new queue.
    const int code = parse.Result()->http_result;
    QList<ApiQueuedCall*> waiting;
    waiting.swap(self->postMessageQueue_);
    WriteLog(1, "Holvikapi::post_message_finished", "failed, %d waiting message(s) fail too (http_result:%d)",
             int(waiting.size()), code);
    const quint64 clears = self->clearCount_;
    parse.Report();
    if (alive) {
        self->FailPostMessages(waiting, code, clears);
    } else {
        for (ApiQueuedCall* entry : waiting)
            delete entry;
    }
}
