// The event server: the synchronous long poll and the presence calls.

#include "api/ApiManagerReaper.h"
#include "api/ApiParse.h"
#include "api/EventRecords.h"
#include "base/Log.h"

#include <QtCore/QEventLoop>
#include <QtCore/QJsonArray>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <atomic>

namespace {

// Milliseconds that replace the configured poll wait when above zero; atomic so a store and a
// poll's load need no lock.
std::atomic<int> g_waitForTestMs{0};

}  // namespace

void Holvikapi::SetEventWaitForTest(int ms)
{
    g_waitForTestMs.store(ms);
}

// Blocks in a local event loop until the manager reports a finished reply or the wait timer fires,
// then parses the events. Returns false with http_result 4 when there is no session, and false
// without setting it when the base URL is invalid or no reply was made.
bool Holvikapi::get_events(const get_events_Arg& arg, get_events_Ret& ret)
{
    // No execution-time guard: a poll is meant to wait.
    if (!SessionExist()) {
        ret.http_result = 4;
        return false;
    }
    const QUrl base = GetRequestUrl(ServerOf(ApiServer::Event));
    if (!base.isValid())
        return false;

    QString path = QStringLiteral("/%1/events?").arg(Version());
    if (!arg.ip.isEmpty())
        path += QStringLiteral("ip=") + QString::fromLatin1(QUrl::toPercentEncoding(arg.ip)) + QLatin1Char('&');
    path += arg.state ? QLatin1String("state=1") : QLatin1String("state=0");
    QNetworkRequest request = Request(base, path);
    AddUserAgentHeader(request);
    AddSessionHeader(request);

    // Read once per poll: a new wait time-out applies from the next poll on.
    const int testWait = g_waitForTestMs.load();
    // GetEventWaitTimeout is in seconds: 30 gives a 30000 ms timer.
    const int waitMs = testWait > 0 ? testWait : GetEventWaitTimeout() * 1000;

    QEventLoop loop;
    // Any reply finishing on syncManager_ quits the loop, so the outcome is judged afterwards from
    // the timer and the reply, not from why the loop ended.
    const QMetaObject::Connection finished =
        connect(syncManager_, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(waitMs);

    QNetworkReply* reply = syncManager_->get(request);
    if (reply)
        ApiManagerReaper::MarkUsed(syncManager_);
    if (!reply) {
        disconnect(finished);
        return false;
    }
    currentSyncReply_ = reply;
    // User input is held back while the loop waits.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    currentSyncReply_ = nullptr;
    disconnect(finished);

    // A stopped timer with an unfinished reply means the wait ran out; a failed host lookup still
    // reports 8, any other case 11.
    if (!timer.isActive() && !reply->isFinished()) {
        ret.http_result = reply->error() == QNetworkReply::HostNotFoundError ? 8 : 11;
        WriteLog(1, "Holvikapi::get_events", "api timeout error (reply:%p) -> (neterr:%d, httperr:%d)",
                 static_cast<void*>(reply), int(reply->error()), ret.http_result);
        reply->abort();
        // Released now rather than later: this thread may not return to an event loop soon.
        delete reply;
        return false;
    }
    timer.stop();

    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray();  // closed when aborted
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    // 204 is accepted, so an empty body yields an empty object and no events; the reply is deleted
    // only after CheckError has read it.
    const bool failed = CheckError(QStringLiteral("Holvikapi::get_events"), object, reply, false, {200, 204},
                                   ret.http_result);
    WriteLog(2, "Holvikapi::get_events", "request (reply:%p)", static_cast<void*>(reply));
    delete reply;
    if (failed)
        return false;

    get_events_Ret::ParseEvents(object.value(QLatin1String("events")).toArray(), ret.events);
    return true;
}

bool Holvikapi::put_events(const put_events_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::put_events", 1000);
    ApiCall call("Holvikapi::put_events", ApiServer::Event);
    call.verb = "PUT";
    call.path = QStringLiteral("/%1/events/%2").arg(Version()).arg(arg.state);
    WriteLog(2, "Holvikapi::put_events", "(state:%d)", arg.state);
    return IssueCall<put_events_Ret>(call, arg, context, callback, &Holvikapi::put_events_finished);
}

void Holvikapi::put_events_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::put_events_finished", 1000);
    ApiParse<put_events_Ret> parse(api, reply, apiReply);
    // Any of these 2xx codes counts as success; state is 1 only when the answer holds the number
    // 1, otherwise 0, also when the field is missing.
    static const QVector<int> accepted{200, 201, 202, 203, 204, 205, 206, 207, 208, 226};
    if (parse.Check(QStringLiteral("Holvikapi::put_events_finished"), accepted, &Holvikapi::put_events)) {
        const QJsonValue state = parse.Object().value(QLatin1String("state"));
        parse.Result()->state = state.isDouble() && state.toDouble() == 1.0 ? 1 : 0;
    }
    parse.Finish();
}

bool Holvikapi::delete_events(const delete_events_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::delete_events", 1000);
    ApiCall call("Holvikapi::delete_events", ApiServer::Event);
    call.verb = "DELETE";
    call.path = QStringLiteral("/%1/events").arg(Version());
    return IssueCall<delete_events_Ret>(call, arg, context, callback, &Holvikapi::delete_events_finished);
}

void Holvikapi::delete_events_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::delete_events_finished", 1000);
    ApiParse<delete_events_Ret> parse(api, reply, apiReply);
    // Only 204 counts as success; the reply has no fields to read.
    parse.Check(QStringLiteral("Holvikapi::delete_events_finished"), {204}, &Holvikapi::delete_events);
    parse.Finish();
}
