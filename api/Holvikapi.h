#pragma once

// Holvikapi: the client of the collaboration service. Every object owns its network managers and
// its table of pending requests; the servers, tokens, user agent, version prefix and long-poll
// timings are shared by all objects (static, safe to read from the event thread).
//
// This header declares the records ahead (api/RecordsFwd.h): a caller includes the record header
// of each family it uses (api/MessageRecords.h, api/StorageRecords.h, ...).
//
// Writing a call (request method plus static parser `<call>_finished`) in the family's file
// api/Holvikapi<Family>*.cpp, which includes api/ApiParse.h (with api/HolvikapiInternal.h: ApiCall,
// IssueCall) and the family's record header:
//
//   bool Holvikapi::get_room(const get_room_Arg& arg, void* context, ApiCallback callback)
//   {
//       ExecTimeGuard guard("Holvikapi::get_room", 1000);
//       if (arg.room == 0)
//           return false;
//       ApiCall call("Holvikapi::get_room", ApiServer::Edge);   // GET, token needed and sent
//       call.path = QStringLiteral("/%1/room/%2").arg(Version()).arg(arg.room);
//       return IssueCall<get_room_Ret>(call, arg, context, callback, &Holvikapi::get_room_finished);
//   }
//
//   void Holvikapi::get_room_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
//   {
//       ExecTimeGuard guard("Holvikapi::get_room_finished", 1000);
//       ApiParse<get_room_Ret> parse(api, reply, apiReply);          // api/ApiParse.h
//       if (parse.Check("Holvikapi::get_room_finished", {200}, &Holvikapi::get_room))
//           parse.Result()->room = ...parse.Object()...;
//       parse.Finish();   // the one callback, unless the request went out again
//   }
//
// IssueCall does the token check, base URL, path, headers, issue and, with a context and a
// callback, the bookkeeping: a result record whose `arg` is the caller's record with
// `request_count` + 1 and `request_url` set, a 60 s timer and the entry in replyMap_. It returns
// false (and nothing follows) when the request was not issued. ApiCall fields: verb, body,
// contentType, uploadFile (a file upload), headers, needsToken/sendsToken, a full `url` instead of server+path,
// alwaysTrack (transfers; the tracked ApiReply comes back through the last argument).
// ApiParse::Check reads the body, runs CheckError and, on 2/7/11 of a first issue, issues the
// request again through the given method (pass nullptr for calls that never retry). When that
// re-issue is refused, the first attempt's result is reported, so every issued call calls back
// exactly once. After Finish()/Report() a parser must not touch the library object any more.
//
// Paths: text placed in a path segment or a query value is percent-encoded by the caller
// (QUrl::toPercentEncoding); the path is appended to the base URL unchanged.
//
// Calling from a window or any other QObject (api/ApiCallTo.h): the answer goes to a member
// function, typed, and is dropped when the object is gone by then; no void* context, no static
// trampoline. The relay in between lives exactly as long as the library keeps the request:
//
//   if (!ApiCallTo(api_, &Holvikapi::get_room, arg, this, &RoomWindow::OnRoom))
//       ...not issued: no answer follows...
//   void RoomWindow::OnRoom(const get_room_Ret& ret) { if (ret.http_result == 0) ... }
//
// Every request method that takes a result callback sends the request untracked when the
// context or the callback is null (nothing reports back), except the calls that always keep
// their bookkeeping, transfers and queued messages: they refuse a null callback and send nothing.

#include "api/ApiTypes.h"
#include "api/HolvikapiGlobal.h"
#include "api/RecordsFwd.h"

#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QQueue>
#include <QtCore/QString>

#include <functional>

class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QSslCertificate;
class QUrl;
class QWidget;
struct ApiQueuedCall;
class ApiParseBase;

class HOLVIKAPI_EXPORT Holvikapi : public QObject
{
    Q_OBJECT

public:
    explicit Holvikapi(QObject* parent = nullptr);
    ~Holvikapi() override;

    // Tracked requests issued by this object whose parser has not returned yet.
    int GetRequestCount() const;
    // Drops every outstanding request of this object without any callback.
    void Clear();

    static void SetAccessToken(const QString& token);
    static QString GetAccessToken();
    static void SetRefreshToken(const QString& token);
    static QString GetRefreshToken();
    static void SetTokenType(const QString& type);
    static QString GetTokenType();
    static void SetServerInfo(const server_info& auth, const server_info& edge, const server_info& event,
                              const server_info& file);
    static void SetDispatcherInfo(api_version version, const QString& host);
    static QString GetAuthHost();
    static QString GetUserAgent();
    static QString GetVersion();
    static void SetMainWindow(QWidget* widget);
    static void SetSuspend(bool suspend);
    static bool GetSuspend();
    static void SetExpiresIn(int seconds);
    static int GetExpiresIn();
    static int GetEventIdleTime();
    static int GetEventWaitTimeout();
    // First IPv4 address of the machine that is not loopback; empty when there is none.
    static QString GetLocalIpAddress();

    // Certificate authorities trusted besides the system ones, for every request (the edition's
    // extra CA file; the local service's CA in tests). Verification is never switched off.
    // The system's list is read once per process, on a thread of its own (it takes over 100 ms):
    // the first request that needs it waits for it.
    static void SetExtraCaCertificates(const QList<QSslCertificate>& certificates);
    static bool SetExtraCaFile(const QString& pemPath);
    // The system's trusted certificate authorities, read once per process (started on a thread of
    // their own by the first call; later calls wait for that reading).
    static QList<QSslCertificate> SystemCaCertificates();
    // Starts that reading without waiting for it.
    static void PrepareSystemCaCertificates();
    // Test seam: a header that every request of the process carries from now on (an empty name:
    // none, as in the program). A test fixture marks its requests with it; AddTestHeader puts it
    // on a request built outside the library.
    static void SetTestHeader(const QByteArray& name, const QByteArray& value);
    static void AddTestHeader(QNetworkRequest& request);
    // Test seam: the requests of the application's thread on their way, sent by the library (or
    // by the program, counted with CountRequestOnItsWay) and neither answered nor dropped yet. A
    // test waits for them before it ends its session: a request dropped while Qt's network thread
    // is still opening its connection may go out after all.
    static int GetRequestsOnTheirWay();
    // Counts a request that the program sends outside the library among them, until its reply
    // finishes or goes.
    static void CountRequestOnItsWay(QNetworkReply* reply);
    // Counts an answer read on a worker among them (its reply has finished and no longer counts)
    // until AnswerHandedOver(): the call that hands it to `receiver` has run there, or has been
    // dropped. False, and nothing counted, for a receiver off the application's thread.
    static bool CountAnswerOnItsWay(const QObject* receiver);
    static void AnswerHandedOver();

    // Appends "name : data" to the log file whatever the trace level (diagnostics only; never
    // called with tokens or with reply bodies of token calls).
    static void WriteByteArray(const QString& name, const QByteArray& data);

public slots:
    void async_request_finished(QNetworkReply* reply);
    void OnNetworkReset();

public:
    // Server discovery and base settings.
#include "api/HolvikapiServerCalls.inc"
public:
#include "api/HolvikapiPermissionCalls.inc"
public:
#include "api/HolvikapiTokenCalls.inc"
public:
#include "api/HolvikapiEventCalls.inc"
public:
#include "api/HolvikapiMessageCalls.inc"
public:
#include "api/HolvikapiStorageCalls.inc"
public:
#include "api/HolvikapiUserCalls.inc"
public:
#include "api/HolvikapiFeedCalls.inc"
public:
#include "api/HolvikapiFeedGroupCalls.inc"

private:
    friend class ApiParseBase;

    enum class ApiServer { Auth, Edge, Event, File, Dispatcher };

    // What one request sends (api/HolvikapiInternal.h).
    struct ApiCall;

    template <class Ret, class Arg>
    bool IssueCall(const ApiCall& call, const Arg& arg, void* context, ApiCallback callback,
                   ApiFinishedFunc parser, ApiReply** tracked = nullptr);
    // Steps of IssueCall: the token check, the request and its sending (null when refused), then
    // the bookkeeping that takes over `result`.
    QNetworkReply* SendCall(const ApiCall& call);
    ApiReply* TrackReply(const ApiCall& call, QNetworkReply* reply, common_Ret* result, void* context,
                         ApiCallback callback, ApiFinishedFunc parser);
    static QString IssuedUrl(const QNetworkReply* reply);
    static server_info ServerOf(ApiServer server);

    static bool SessionExist();
    static QObject* MainWindowObject();
    static QString Version();
    static void SetEventTimings(int idleSeconds, int waitSeconds);

    static QUrl GetRequestUrl(const server_info& server);
    static QNetworkRequest Request(const QUrl& base, const QString& path);
    static void AddUserAgentHeader(QNetworkRequest& request);
    static void AddSessionHeader(QNetworkRequest& request);
    static void AddContentTypeHeader(QNetworkRequest& request, const QString& type);
    static bool IsServiceUrl(const QUrl& url);

    static bool CheckError(const QString& tag, const QJsonObject& object, const QNetworkReply* reply,
                           bool timedOut, const QVector<int>& accepted, int& code);
    static bool NeedRetryCall(const QString& function, int http_result, int request_count);
    static void GetErrorMaxUserCount(const QJsonObject& object, int& count);
    static void GetErrorInvalidUsers(const QJsonObject& object, QVector<quint64>& ids);
    // What a failed call that adds members reports: the refused users ("invalid_users") on 403,
    // the user limit ("max_usercount") on 413.
    static void ReadUserLimits(const QJsonObject& object, int code, int& max_users,
                               QVector<quint64>& invalid_users);
    static void dump(const QString& text, const QNetworkReply* reply, const QByteArray& body);

    // Aborts the replies, with nothing of their callers connected, and releases them now (those
    // whose finished signal is being emitted go later).
    void ReleaseReplies(const QList<QNetworkReply*>& replies);
    void ConnectManager(QNetworkAccessManager* manager);
    QNetworkAccessManager* NewManager();
    // Releases the manager's replies and the manager, without ever waiting for its HTTP thread.
    // Tracked replies whose answer is being read on a worker go to the current manager instead;
    // no reply released here stays in replyMap_.
    void DisposeManager(QNetworkAccessManager* manager);
    // A fresh asynchronous manager: no cached connection or credentials carry over.
    void RenewAsyncManager();
    bool AsyncRequestsRunning() const;
    // Runs a parser (`finish`) as the reply's finished signal does, then releases the reply and its
    // bookkeeping, unless the parser set ApiReply::finishesLater_: it reads the body on a worker
    // and comes back here, on this object's thread, with the flag cleared.
    void FinishLater(QNetworkReply* reply, const std::function<void()>& finish);
    // A big organisation reply is read on a worker thread; false: nothing was started, the
    // caller parses the reply itself.
    static bool ReadTeamAllAside(Holvikapi* api, QNetworkReply* reply, ApiReply* apiReply);
    // An answer with status 200 of at least `minBytes` is read on a worker thread: its JSON object
    // goes to `read` there (which touches nothing but the object and records of its own), then
    // `finish` runs on this object's thread in the parser's place, given the object when it names
    // an error (otherwise an empty one), for the parser's check. False: nothing was started, the
    // caller parses the reply itself.
    static bool ReadJsonAside(Holvikapi* api, QNetworkReply* reply, ApiReply* apiReply, qint64 minBytes,
                              std::function<void(const QJsonObject&)> read,
                              std::function<void(const QJsonObject&)> finish);

    // The tracked replies and their bookkeeping (a child of its reply, freed with it). An entry
    // goes when its parser has returned, or when its reply is released, never later: a reset or a
    // parser's end reads the record of every reply found here.
    QMap<QNetworkReply*, ApiReply*> replyMap_;
    QNetworkAccessManager* asyncManager_ = nullptr;
    QNetworkAccessManager* syncManager_ = nullptr;
    QNetworkReply* currentSyncReply_ = nullptr;
    QQueue<ApiQueuedCall*> postMessageQueue_;
    quint64 clearCount_ = 0;  // bumped by Clear(): queued messages failing in a row stop there
    // The replies whose parsers (and callbacks) run, outermost first: a callback may start a
    // network reset whose callbacks run further parsers.
    QVector<QNetworkReply*> dispatching_;

    Q_DISABLE_COPY(Holvikapi)
};
