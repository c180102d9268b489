#include "api/Holvikapi.h"

#include "api/ApiCallTo.h"
#include "api/ApiManagerReaper.h"
#include "api/ApiQueuedCall.h"
#include "api/ApiDownloadReply.h"
#include "api/ApiUploadReply.h"
#include "api/HolvikapiInternal.h"
#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QSysInfo>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkInterface>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtWidgets/QWidget>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

namespace {

// The state that all objects share. The event thread reads it too: texts and records behind one
// mutex, numbers and flags atomic.
struct SharedState
{
    std::mutex mutex;  // a plain mutex: race checkers see it
    QString accessToken;
    QString refreshToken;
    QString tokenType;
    QString userAgent;
    QString version;
    server_info auth;
    server_info edge;
    server_info event;
    server_info file;
    server_info dispatcher;
    QPointer<QObject> mainWidget;
    QList<QSslCertificate> extraCaCertificates;  // empty: Qt's default trust
    QList<QSslCertificate> caCertificates;       // the system ones plus the extra ones, once read
    QByteArray testHeaderName;  // empty but in tests (SetTestHeader)
    QByteArray testHeaderValue;
};

SharedState& State()
{
    static SharedState state;
    return state;
}

// Replies of the application's thread on their way (GetRequestsOnTheirWay).
std::atomic<int> g_requestsOnTheirWay{0};

std::atomic<int> g_eventIdleTime{1};
std::atomic<int> g_eventWaitTimeout{40};
std::atomic<int> g_expiresIn{0};
std::atomic<bool> g_suspend{false};

QString OsDescription()
{
    return QStringLiteral("%1 %2 ; %3")
        .arg(QSysInfo::productType(), QSysInfo::kernelVersion(), QSysInfo::currentCpuArchitecture());
}

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}

}  // namespace

Holvikapi::Holvikapi(QObject* parent) : QObject(parent)
{
    LoadTraceSettings();
    {
        SharedState& state = State();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.userAgent.isEmpty()) {
            state.userAgent = QStringLiteral("Holvik/%1 (%2)")
                                  .arg(QCoreApplication::applicationVersion(), OsDescription());
            WriteLog(2, "Holvikapi::Holvikapi", "userAgent_ [%ls]", qUtf16Printable(state.userAgent));
        }
    }
    syncManager_ = NewManager();
    asyncManager_ = NewManager();
    ConnectManager(asyncManager_);
    // The program's application object announces network changes; others have no such signal.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && app->metaObject()->indexOfSignal("sig_networkReset()") >= 0)
        connect(app, SIGNAL(sig_networkReset()), this, SLOT(OnNetworkReset()));
}

Holvikapi::~Holvikapi()
{
    replyMap_.clear();
    qDeleteAll(postMessageQueue_);
    postMessageQueue_.clear();
    // Every manager goes with every reply of it, tracked or not; a network reset under way (from
    // inside a callback) may still hold the one it replaced.
    for (QNetworkAccessManager* manager : findChildren<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly))
        DisposeManager(manager);
}

QNetworkAccessManager* Holvikapi::NewManager()
{
    return new QNetworkAccessManager(this);
}

void Holvikapi::ConnectManager(QNetworkAccessManager* manager)
{
    connect(manager, &QNetworkAccessManager::finished, this, &Holvikapi::async_request_finished);
}

void Holvikapi::ReleaseReplies(const QList<QNetworkReply*>& replies)
{
    for (QNetworkReply* reply : replies) {
        // abort() reports a last progress: the caller, who dropped the request, must not hear it.
        for (ApiReply* apiReply : reply->findChildren<ApiReply*>(QString(), Qt::FindDirectChildrenOnly)) {
            disconnect(reply, nullptr, apiReply, nullptr);
            apiReply->timer_->stop();
        }
        reply->abort();
        // Deleting the reply also drops any signal that Qt's HTTP thread is blocked on.
        if (dispatching_.contains(reply))
            reply->deleteLater();  // still inside its finished signal further up the stack
        else
            delete reply;  // its bookkeeping and result record go with it
    }
}

void Holvikapi::DisposeManager(QNetworkAccessManager* manager)
{
    disconnect(manager, nullptr, this, nullptr);
    QList<QNetworkReply*> replies;
    for (QNetworkReply* reply : manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly)) {
        // A tracked reply whose whole answer is in and being read on a worker ends as it would
        // have: it goes to the current manager. Released here, it would leave its entry behind in
        // replyMap_ and its call unanswered.
        const ApiReply* tracked = replyMap_.value(reply);
        if (tracked && tracked->finishesLater_ && manager != asyncManager_) {
            reply->setParent(asyncManager_);
            continue;
        }
        if (dispatching_.contains(reply)) {
            reply->setParent(nullptr);  // leaves the manager; released on this thread
        } else if (tracked) {
            // Freed below with its record: nothing may find it in the table afterwards.
            WriteLog(1, "Holvikapi::DisposeManager", "tracked reply dropped (reply:%p)", static_cast<void*>(reply));
            replyMap_.remove(reply);
        }
        replies << reply;
    }
    ReleaseReplies(replies);
    manager->setParent(nullptr);
    // While a parser runs, the manager may be the one emitting its reply's finished signal.
    ApiManagerReaper::Dispose(manager, !dispatching_.isEmpty());
}

void Holvikapi::RenewAsyncManager()
{
    QNetworkAccessManager* old = asyncManager_;
    asyncManager_ = NewManager();
    ConnectManager(asyncManager_);
    DisposeManager(old);
}

bool Holvikapi::AsyncRequestsRunning() const
{
    for (const QNetworkReply* reply : asyncManager_->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (reply->isRunning())
            return true;
    }
    return false;
}

int Holvikapi::GetRequestCount() const
{
    return replyMap_.size();
}

void Holvikapi::Clear()
{
    disconnect(asyncManager_, &QNetworkAccessManager::finished, this, &Holvikapi::async_request_finished);
    const QList<QNetworkReply*> replies = replyMap_.keys();
    replyMap_.clear();
    ReleaseReplies(replies);
    qDeleteAll(postMessageQueue_);
    postMessageQueue_.clear();
    ++clearCount_;
    // The access caches go with their managers, which are replaced rather than cleared: clearing
    // waits (up to 5 s) for the manager's HTTP thread. The long poll keeps its manager, and a
    // request still on its way untracked keeps the asynchronous one.
    if (!currentSyncReply_) {
        DisposeManager(syncManager_);
        syncManager_ = NewManager();
    }
    if (AsyncRequestsRunning()) {
        WriteLog(1, "Holvikapi::Clear", "access cache kept: untracked requests running");
        ConnectManager(asyncManager_);
    } else {
        RenewAsyncManager();
    }
}

// ---- shared state

bool Holvikapi::SessionExist()
{
    return !GetAccessToken().isEmpty();
}

void Holvikapi::SetAccessToken(const QString& token)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().accessToken = token;
}

QString Holvikapi::GetAccessToken()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().accessToken;
}

void Holvikapi::SetRefreshToken(const QString& token)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().refreshToken = token;
}

QString Holvikapi::GetRefreshToken()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().refreshToken;
}

void Holvikapi::SetTokenType(const QString& type)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().tokenType = type;
}

QString Holvikapi::GetTokenType()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().tokenType;
}

void Holvikapi::SetServerInfo(const server_info& auth, const server_info& edge, const server_info& event,
                              const server_info& file)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().auth = auth;
    State().edge = edge;
    State().event = event;
    State().file = file;
}

void Holvikapi::SetDispatcherInfo(api_version version, const QString& host)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().version = version == api_version_v1 ? QStringLiteral("v1") : QStringLiteral("v3");
    State().dispatcher.host = host;
    State().dispatcher.scheme = 2;
    State().dispatcher.type = QStringLiteral("dispatcher");
}

server_info Holvikapi::ServerOf(ApiServer server)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    switch (server) {
    case ApiServer::Auth:
        return State().auth;
    case ApiServer::Edge:
        return State().edge;
    case ApiServer::Event:
        return State().event;
    case ApiServer::File:
        return State().file;
    case ApiServer::Dispatcher:
        return State().dispatcher;
    }
    return server_info();
}

QString Holvikapi::GetAuthHost()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().auth.host;
}

QString Holvikapi::GetUserAgent()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().userAgent;
}

QString Holvikapi::GetVersion()
{
    return Version();
}

QString Holvikapi::Version()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().version;
}

void Holvikapi::SetMainWindow(QWidget* widget)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().mainWidget = widget;
}

QObject* Holvikapi::MainWindowObject()
{
    std::lock_guard<std::mutex> lock(State().mutex);
    return State().mainWidget.data();
}

void Holvikapi::SetSuspend(bool suspend)
{
    g_suspend.store(suspend);
}

bool Holvikapi::GetSuspend()
{
    return g_suspend.load();
}

void Holvikapi::SetExpiresIn(int seconds)
{
    g_expiresIn.store(seconds);
}

int Holvikapi::GetExpiresIn()
{
    return g_expiresIn.load();
}

int Holvikapi::GetEventIdleTime()
{
    return g_eventIdleTime.load();
}

int Holvikapi::GetEventWaitTimeout()
{
    return g_eventWaitTimeout.load();
}

void Holvikapi::SetEventTimings(int idleSeconds, int waitSeconds)
{
    if (idleSeconds != 0)
        g_eventIdleTime.store(idleSeconds);
    if (waitSeconds != 0)
        g_eventWaitTimeout.store(waitSeconds);
}

QString Holvikapi::GetLocalIpAddress()
{
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    }
    return QString();
}

namespace {

std::shared_future<QList<QSslCertificate>>& SystemCaReading()
{
    static std::once_flag once;
    static std::shared_future<QList<QSslCertificate>> reading;
    std::call_once(once, [] {
        reading = std::async(std::launch::async, [] { return QSslConfiguration::systemCaCertificates(); }).share();
    });
    return reading;
}

// The authorities once each, in their order: the system's list names most of them twice (its folder
// holds each file and a link to it), and every TLS context made from the list adds them one by one.
QList<QSslCertificate> DistinctAuthorities(const QList<QSslCertificate>& authorities)
{
    QList<QSslCertificate> distinct;
    QSet<QSslCertificate> seen;
    for (const QSslCertificate& authority : authorities) {
        if (!seen.contains(authority)) {
            seen.insert(authority);
            distinct.append(authority);
        }
    }
    return distinct;
}

}  // namespace

void Holvikapi::PrepareSystemCaCertificates()
{
    SystemCaReading();
}

QList<QSslCertificate> Holvikapi::SystemCaCertificates()
{
    return SystemCaReading().get();
}

void Holvikapi::SetExtraCaCertificates(const QList<QSslCertificate>& certificates)
{
    if (!certificates.isEmpty())
        PrepareSystemCaCertificates();
    std::lock_guard<std::mutex> lock(State().mutex);
    State().extraCaCertificates = certificates;
    State().caCertificates.clear();
}

bool Holvikapi::SetExtraCaFile(const QString& pemPath)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(pemPath, QSsl::Pem);
    if (certificates.isEmpty()) {
        WriteLog(1, "Holvikapi::SetExtraCaFile", "no certificate in [%ls]", qUtf16Printable(pemPath));
        return false;
    }
    SetExtraCaCertificates(certificates);
    return true;
}

// ---- URLs, requests and headers

QUrl Holvikapi::GetRequestUrl(const server_info& server)
{
    if (server.scheme == 2) {
        // "host:port" keeps its port; a bare host gets the HTTPS port.
        const QUrl probe(QStringLiteral("https://") + server.host);
        if (probe.isValid() && !probe.host().isEmpty() && probe.port() != -1)
            return probe;
        return QUrl(QStringLiteral("https://%1:443").arg(server.host));
    }
    if (server.scheme == 1) {
        // Plain HTTP only to this machine (the local service); never across a network.
        const QUrl url(QStringLiteral("http://") + server.host);
        if (url.isValid() && IsLoopbackHost(url.host()))
            return url;
        WriteLog(1, "Holvikapi::GetRequestUrl", "plain http refused (host:%ls)", qUtf16Printable(server.host));
    }
    return QUrl();
}

QNetworkRequest Holvikapi::Request(const QUrl& base, const QString& path)
{
    if (!base.isValid())
        return QNetworkRequest(QUrl());
    QNetworkRequest request(QUrl(base.toString() + path));
    QSslConfiguration ssl = request.sslConfiguration();
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        if (!State().extraCaCertificates.isEmpty()) {
            if (State().caCertificates.isEmpty())
                State().caCertificates = DistinctAuthorities(SystemCaCertificates() + State().extraCaCertificates);
            ssl.setCaCertificates(State().caCertificates);
        }
    }
    request.setSslConfiguration(ssl);
    AddTestHeader(request);
    return request;
}

void Holvikapi::SetTestHeader(const QByteArray& name, const QByteArray& value)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    State().testHeaderName = name;
    State().testHeaderValue = value;
}

void Holvikapi::AddTestHeader(QNetworkRequest& request)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    if (!State().testHeaderName.isEmpty())
        request.setRawHeader(State().testHeaderName, State().testHeaderValue);
}

int Holvikapi::GetRequestsOnTheirWay()
{
    return g_requestsOnTheirWay.load();
}

void Holvikapi::CountRequestOnItsWay(QNetworkReply* reply)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || reply->thread() != application->thread() || reply->isFinished())
        return;
    ++g_requestsOnTheirWay;
    // Counted off once: at its end, or when it goes without one (released while running). The end
    // is heard through a connection to the reply's finished signal: a bare reply->disconnect()
    // (or blockSignals) removes it too and keeps the reply counted until it is destroyed, so no
    // code disconnects or blocks a sent reply wholesale (disconnect(reply, nullptr, receiver,
    // nullptr) names its own receiver). The destruction is heard without a connection, through a
    // child of the reply.
    auto counted = std::make_shared<std::atomic<bool>>(true);
    const auto countOff = [counted] {
        if (counted->exchange(false))
            --g_requestsOnTheirWay;
    };
    auto* watch = new QObject(reply);
    connect(reply, &QNetworkReply::finished, watch, countOff);
    connect(watch, &QObject::destroyed, countOff);
}

bool Holvikapi::CountAnswerOnItsWay(const QObject* receiver)
{
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || receiver->thread() != application->thread())
        return false;
    ++g_requestsOnTheirWay;
    return true;
}

void Holvikapi::AnswerHandedOver()
{
    --g_requestsOnTheirWay;
}

void Holvikapi::AddUserAgentHeader(QNetworkRequest& request)
{
    request.setHeader(QNetworkRequest::UserAgentHeader, GetUserAgent());
}

bool Holvikapi::IsServiceUrl(const QUrl& url)
{
    const ApiServer servers[] = {ApiServer::Auth, ApiServer::Edge, ApiServer::Event, ApiServer::File};
    for (ApiServer server : servers) {
        const server_info info = ServerOf(server);
        if (info.host.isEmpty())
            continue;
        const QUrl base = GetRequestUrl(info);
        if (base.isValid() && base.scheme() == url.scheme() &&
            base.host().compare(url.host(), Qt::CaseInsensitive) == 0 &&
            base.port(base.scheme() == QLatin1String("https") ? 443 : 80) ==
                url.port(url.scheme() == QLatin1String("https") ? 443 : 80))
            return true;
    }
    return false;
}

void Holvikapi::AddSessionHeader(QNetworkRequest& request)
{
    // The token goes to the configured service hosts only.
    if (!IsServiceUrl(request.url())) {
        WriteLog(1, "Holvikapi::AddSessionHeader", "no session header for host [%ls]",
                 qUtf16Printable(request.url().host()));
        return;
    }
    QString type;
    QString token;
    {
        std::lock_guard<std::mutex> lock(State().mutex);
        type = State().tokenType;
        token = State().accessToken;
    }
    request.setRawHeader("Authorization", QStringLiteral("%1 %2").arg(type, token).toUtf8());
}

void Holvikapi::AddContentTypeHeader(QNetworkRequest& request, const QString& type)
{
    request.setHeader(QNetworkRequest::ContentTypeHeader, type);
}

// ---- issuing and bookkeeping

QNetworkReply* Holvikapi::SendCall(const ApiCall& call)
{
    if (call.needsToken && !SessionExist())
        return nullptr;
    QUrl base;
    QString path;
    if (call.url.isValid()) {
        const server_info target{call.url.host(QUrl::FullyEncoded) +
                                     (call.url.port() != -1 ? QStringLiteral(":%1").arg(call.url.port()) : QString()),
                                 QString(), QString(), call.url.scheme() == QLatin1String("http") ? 1 : 2};
        if (call.url.scheme() != QLatin1String("http") && call.url.scheme() != QLatin1String("https"))
            return nullptr;
        base = GetRequestUrl(target);
        path = call.url.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::FullyEncoded);
    } else {
        base = GetRequestUrl(ServerOf(call.server));
        path = call.path;
    }
    if (!base.isValid())
        return nullptr;
    QNetworkRequest request = Request(base, path);
    AddUserAgentHeader(request);
    if (call.sendsToken)
        AddSessionHeader(request);
    if (!call.contentType.isEmpty())
        AddContentTypeHeader(request, call.contentType);
    for (const auto& header : call.headers)
        request.setRawHeader(header.first, header.second);
    if (call.wholeBodyBuffer > 0)
        request.setAttribute(QNetworkRequest::MaximumDownloadBufferSizeAttribute, call.wholeBodyBuffer);

    QNetworkReply* reply = nullptr;
    if (call.uploadFile) {
        // File bodies go out from the upload lane (none once the application is ending).
        reply = ApiUploadReply::Post(request, call.uploadFile, call.uploadPartHeaders, asyncManager_);
    } else if (call.verb == "GET") {
        // A download's body goes to its file from the transfer lane; the manager only without one.
        if (!call.downloadSpool.isEmpty())
            reply = ApiDownloadReply::Get(request, call.downloadSpool, asyncManager_);
        if (!reply)
            reply = asyncManager_->get(request);
    } else if (call.verb == "POST") {
        reply = asyncManager_->post(request, call.body);
    } else if (call.verb == "PUT") {
        reply = asyncManager_->put(request, call.body);
    } else if (call.verb == "DELETE" && call.body.isEmpty()) {
        reply = asyncManager_->deleteResource(request);
    } else {
        reply = asyncManager_->sendCustomRequest(request, call.verb, call.body);
    }
    if (reply) {
        ApiManagerReaper::MarkUsed(asyncManager_);
        CountRequestOnItsWay(reply);
    } else {
        WriteLog(1, call.tag, "no reply");
    }
    return reply;
}

QString Holvikapi::IssuedUrl(const QNetworkReply* reply)
{
    return reply->url().toString();
}

ApiReply* Holvikapi::TrackReply(const ApiCall& call, QNetworkReply* reply, common_Ret* result, void* context,
                                ApiCallback callback, ApiFinishedFunc parser)
{
    auto* apiReply = new ApiReply(reply, ApiReply::RequestTimeout());
    apiReply->reply_ = reply;
    apiReply->context_ = context;
    apiReply->result_ = result;
    apiReply->finished_ = parser;
    apiReply->callback_ = callback;
    ApiCallRelay::Hold(context, callback);
    replyMap_.insert(reply, apiReply);
    reply->setParent(asyncManager_);
    WriteLog(2, call.tag, "%s (reply:%p)", call.logText, static_cast<void*>(reply));
    return apiReply;
}

void Holvikapi::async_request_finished(QNetworkReply* reply)
{
    ExecTimeGuard guard("Holvikapi::async_request_finished", 1000);
    ApiReply* apiReply = replyMap_.value(reply);
    if (!apiReply) {
        reply->deleteLater();
        WriteLog(1, "Holvikapi::async_request_finished", " no reply (reply:%p) -> %d", static_cast<void*>(reply),
                 int(reply->error()));
        return;
    }
    apiReply->timer_->stop();
    FinishLater(reply, [&] { apiReply->finished_(this, reply, apiReply); });
}

void Holvikapi::FinishLater(QNetworkReply* reply, const std::function<void()>& finish)
{
    QPointer<Holvikapi> self(this);
    dispatching_.append(reply);
    finish();
    if (!self)
        return;  // the callback destroyed this object, and the reply with it
    dispatching_.removeOne(reply);
    const ApiReply* apiReply = replyMap_.value(reply);
    if (apiReply && apiReply->finishesLater_)
        return;  // the parser reads the body on a worker and ends here again
    replyMap_.remove(reply);
    reply->deleteLater();
}

// ---- diagnostics

namespace {

// Token calls carry tokens in their bodies (and one in its query): such bodies are never logged.
bool IsTokenUrl(const QUrl& url)
{
    return url.path().startsWith(QLatin1String("/oauth2/")) || url.path().endsWith(QLatin1String("/sso_token")) ||
           (url.hasQuery() && url.query().contains(QLatin1String("token=")));
}

QByteArray WithoutTokens(QByteArray data)
{
    for (const QString& token : {Holvikapi::GetAccessToken(), Holvikapi::GetRefreshToken()}) {
        if (!token.isEmpty())
            data.replace(token.toUtf8(), "***");
    }
    return data;
}

}  // namespace

void Holvikapi::dump(const QString& text, const QNetworkReply* reply, const QByteArray& body)
{
    static const char kSeparator[] = "@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@";
    WriteLog(1, "Holvikapi::dump", "%ls", qUtf16Printable(text));
    WriteLog(1, "Holvikapi::dump", "%s", kSeparator);
    const QList<QNetworkReply::RawHeaderPair>& headers = reply->rawHeaderPairs();
    WriteLog(1, "Holvikapi::dump", "[headers:%d]", int(headers.size()));
    for (const QNetworkReply::RawHeaderPair& header : headers) {
        WriteLog(1, "Holvikapi::dump", "%ls-%ls", qUtf16Printable(QString::fromLatin1(header.first)),
                 qUtf16Printable(QString::fromLatin1(WithoutTokens(header.second))));
    }
    if (!body.isEmpty()) {
        const QString shown = IsTokenUrl(reply->url()) ? QStringLiteral("(token reply not logged)")
                                                        : QString::fromUtf8(WithoutTokens(body));
        WriteLog(1, "Holvikapi::dump", "[json]");
        WriteLog(1, "Holvikapi::dump", "%ls", qUtf16Printable(shown));
        WriteLog(1, "Holvikapi::dump", "%s", kSeparator);
    }
}

void Holvikapi::WriteByteArray(const QString& name, const QByteArray& data)
{
    const QString path = GetLogFilePath();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QDateTime::currentDateTime().toString(QStringLiteral("[yyyy-MM-dd hh:mm:ss.zzz]")).toLatin1());
    file.write("(testlog) ");
    file.write(name.toLatin1());
    file.write(" : ");
    file.write(WithoutTokens(data));
    file.write("\n");
}
