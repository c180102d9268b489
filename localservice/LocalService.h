#pragma once

// The local stand-in for the hosted service: one loopback listener per server role, HTTPS with a
// test CA generated at start (or plain HTTP), every request recorded, answers scripted by tests or
// produced by the built-in routes from an in-memory state seeded by a JSON data set.
//
// Usage in a test (the client runs on the test's thread, so waits spin the Qt event loop):
//
//     LocalService service;
//     QVERIFY(service.Start({}));                       // HTTPS, ephemeral ports, sample data
//     edition->edgeHost_ = service.Host(LocalService::Role::Edge);      // "localhost:<port>"
//     edition->extraCaFile_ = service.CaCertificatePath();              // trust the test CA
//     // (or sslConfig.addCaCertificates(QSslCertificate::fromData(service.CaCertificatePem())))
//     const auto token = service.State().IssueToken(101);                // skip the login
//
//     LocalService::ScriptedAnswer answer;
//     answer.status = 403;
//     answer.body = R"({"error":"invalid_users","invalid_users":[7]})";
//     service.Script(LocalService::Role::Edge, "POST", "/v1/room", answer);
//     ... start the call ...
//     QVERIFY(service.WaitForRequests(LocalService::Role::Edge, 1, 5000));
//     const auto request = service.Requests(LocalService::Role::Edge).first();
//     QCOMPARE(request.target, QByteArray("/v1/room?x=%20y"));    // raw, as sent
//     QCOMPARE(request.Header("authorization"), QByteArray("bearer tok"));
//
// Start() loads the data set afresh: change State() after it. The first live script that matches
// answers; a client may resend a request once when a reused connection is closed on it.
//
// Rounds: a test fixture that reuses one service for several tests starts a new round for each
// (NewRound). Connections opened before it are ended, and it waits until no request is being
// handled; a request that arrives later on an older connection, or that carries an older round in
// RoundHeader() (the library sends it when a test sets it), is a leftover of an earlier test: it
// reaches no route and no record, is answered 503 "stale_request", and is kept for
// TakeLeftovers(), so that the test that left it can be named.
//
// Misbehaviour: ScriptedAnswer::mode = Hold (no answer until ReleaseHeld or Stop; then the
// scripted answer, or a closed connection on Stop), Close (connection closed, no answer), Chunked
// (Transfer-Encoding chunked, pieces of trickleChunk bytes), Trickle (Content-Length, pieces of
// trickleChunk bytes every trickleIntervalMs); delayMs waits before answering; closeAfterBytes
// cuts the body short.
//
// Built-in routes live in files of their own (see Routes.cpp): each registers handlers with
// Route(role, method, pathRegex, handler). Path expressions must match the whole raw path (as
// sent, percent-encoded, without the query); captured groups reach the handler percent-decoded.
// Handlers run on the service's threads (one per connection) and may block. What the route files
// share (the sign-in check, the version prefix, ids) is in RouteHelpers.h:
//
//     using namespace RouteHelpers;
//     service.Route(Role::Edge, "GET", Path("/user/([0-9]+)"),
//                   SignedIn([](const Request& request, ServiceState& state, quint64 /*me*/) {
//                       return Response::Json(state.User(Capture(request, 0)));
//                   }));

#include "localservice/ServiceState.h"

class RelayService;
class TelephonyPeer;

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

#include <functional>
#include <memory>

class LocalService
{
public:
    // Groupware: a customer's groupware counters (customer editions' top-bar buttons, RoutesGroupware.cpp).
    // Directory: a customer's organisation directory web service (SOAP, RoutesDirectory.cpp).
    enum class Role { Dispatcher, Auth, Edge, Event, File, Web, Groupware, Directory };
    static QList<Role> AllRoles();
    static QString RoleName(Role role);

    using HeaderList = QList<QPair<QByteArray, QByteArray>>;

    struct RecordedRequest
    {
        Role role = Role::Auth;
        QByteArray method;
        QByteArray target;  // raw request target: path and query exactly as sent
        HeaderList headers;
        QByteArray body;
        qint64 receivedMs = 0;  // arrival, milliseconds since the epoch

        QByteArray Header(const QByteArray& name) const;  // case-insensitive; empty when absent
        bool HasHeader(const QByteArray& name) const;
        QByteArray Path() const;   // raw path (target before "?")
        QByteArray Query() const;  // raw query (after "?"), empty when none
    };

    // What a built-in route sees.
    static constexpr int kSpoolBodyBytes = 1024 * 1024;

    struct Request
    {
        Role role = Role::Auth;
        QByteArray method;
        QByteArray target;  // raw
        QByteArray path;    // raw path, without the query
        QStringList captures;  // the path expression's groups, percent-decoded
        QList<QPair<QString, QString>> query;  // decoded query items, in order
        HeaderList headers;
        // A multipart body larger than kSpoolBodyBytes arrives in `bodyFile` from its byte
        // `bodyFileOffset` on (the first part's content; written while it was read, removed after
        // the handler unless the handler moved it), and `body` holds only its first
        // kSpoolBodyBytes bytes.
        QByteArray body;
        QString bodyFile;
        qint64 bodyFileOffset = 0;
        qint64 bodySize = 0;  // of the whole body
        QString remoteAddress;  // the client's address
        QByteArray tokenType;  // "Authorization" split at its first blank
        QString bearerToken;
        LocalService* service = nullptr;
        // True once the client has closed its connection (for handlers that wait, like the
        // long poll: see ServiceState::WaitForEvents).
        std::function<bool()> clientGone;

        QByteArray Header(const QByteArray& name) const;
        bool HasQuery(const QString& name) const;
        QString Query(const QString& name) const;
        QJsonObject JsonBody() const;   // empty when the body is not a JSON object
        QJsonArray JsonArrayBody() const;
        QList<QPair<QString, QString>> FormBody() const;  // application/x-www-form-urlencoded
        QString Form(const QString& name) const;
    };

    struct Response
    {
        enum Mode { Normal, Hold, Close, Chunked, Trickle };

        int status = 200;
        QByteArray contentType = "application/json";
        QByteArray body;
        HeaderList headers;
        int delayMs = 0;
        Mode mode = Normal;
        int trickleChunk = 1;        // bytes per piece (Chunked and Trickle)
        int trickleIntervalMs = 10;  // pause between pieces (Trickle; Chunked when > 0 is wanted)
        // When 0 or more: the connection is closed after that many bytes of the body (the
        // headers announce the whole body), in every mode that sends one.
        int closeAfterBytes = -1;
        // When set: the body is this file (from fileOffset, fileLength bytes or to its end),
        // streamed piece by piece instead of `body`; Chunked and Trickle apply, closeAfterBytes
        // does not.
        QString file;
        qint64 fileOffset = 0;
        qint64 fileLength = -1;

        static Response Json(const QJsonObject& object, int status = 200);
        static Response Json(const QJsonArray& array, int status = 200);
        // {"error": name} plus the extra keys.
        static Response Error(int status, const QByteArray& errorName,
                              const QJsonObject& extra = QJsonObject());
        static Response Text(const QByteArray& text, int status = 200,
                             const QByteArray& contentType = "text/plain");
        static Response Empty(int status = 204);
    };

    struct ScriptedAnswer : Response
    {
        int times = -1;  // how many matching requests it answers; -1 = all

        ScriptedAnswer() = default;
        ScriptedAnswer(const Response& response) : Response(response) {}  // NOLINT: implicit on purpose
    };

    using Handler = std::function<Response(const Request&, ServiceState&)>;

    // A request of an earlier round (see NewRound).
    struct Leftover
    {
        Role role = Role::Auth;
        QByteArray method;
        QByteArray target;
        quint64 round = 0;          // the round it belongs to (its header's, else its connection's)
        quint64 arrivalRound = 0;   // the service's round when it arrived
        bool stillHandled = false;  // already being handled when its round ended, and not done in time
    };

    struct Options
    {
        bool tls = true;
        QMap<Role, quint16> ports;  // 0 or missing: an ephemeral port
        QString dataSetPath;        // empty: the shipped sample data set
        // The dispatcher's routes are served by the auth listener (the edition's dispatcher
        // host is its auth host); no dispatcher listener of its own is opened then.
        bool dispatcherOnAuth = false;
        QString stateDir;  // where ca.pem goes; empty: a temporary folder removed at Stop
        // Called with one line per request ("edge GET /v1/x -> 200"), from the service's threads.
        std::function<void(const QString&)> requestLog;
        // A JSON request body up to 4 KiB follows its request line as "  body POST /v3/x {...}"
        // (secrets masked): what the end-to-end tests read of a request besides its line.
        bool logBodies = false;
        // A second loopback address (such as "127.0.0.2", which the test certificate names) on
        // which the web role listens too, on an ephemeral port of its own: another host for the
        // web pages. Empty: none.
        QString webAliasAddress;
        // The line relay of direct transfers (RelayService.h): -1 none, 0 an ephemeral port.
        int relayPort = -1;
        // The organisation-sync edition's telephony server (TelephonyPeer.h): -1 none, 0 an
        // ephemeral port. The web role's "POST /telephony/push" writes its body to the links,
        // "POST /telephony/close" closes them.
        int telephonyPort = -1;
    };

    LocalService();
    ~LocalService();
    LocalService(const LocalService&) = delete;
    LocalService& operator=(const LocalService&) = delete;

    // Loads the data set afresh and forgets earlier requests and scripts (routes stay).
    bool Start(const Options& options);
    // Returns promptly even while requests are held, delayed or trickled.
    void Stop();
    bool IsRunning() const;
    QString ErrorString() const;

    quint16 Port(Role role) const;
    QString Host(Role role) const;     // "localhost:<port>"
    QString BaseUrl(Role role) const;  // "https://localhost:<port>" (http:// when plain)
    bool IsTls() const;
    // The web role's second address (Options::webAliasAddress): "https://127.0.0.2:<port>";
    // empty when there is none.
    QString WebAliasBaseUrl() const;

    // The service's own folder (ca.pem, stored uploads): the state folder or the temporary one.
    QString DataDir() const;
    QString CaCertificatePath() const;
    QByteArray CaCertificatePem() const;

    static QString SampleDataSetPath();

    // Recording
    QVector<RecordedRequest> Requests(Role role) const;
    QVector<RecordedRequest> Requests() const;
    // The requests of `role` whose method matches (empty or "*": any) and whose raw path matches
    // the whole expression.
    QVector<RecordedRequest> RequestsMatching(Role role, const QByteArray& method,
                                              const QString& pathRegex) const;
    int RequestCount(Role role) const;
    void ClearRequests();
    // Spins the Qt event loop until `count` requests of `role` were recorded or the time is up.
    bool WaitForRequests(Role role, int count, int timeoutMs);
    // Spins the Qt event loop until condition() holds or the time is up (QTRY_VERIFY's way).
    static bool SpinUntil(const std::function<bool()>& condition, int timeoutMs);

    // Scripting: scripted answers come before the built-in routes; the first live script that
    // matches answers. method "*" or empty matches any method; queryRegex, when not empty, must
    // be found in the raw query.
    void Script(Role role, const QByteArray& method, const QString& pathRegex,
                const ScriptedAnswer& answer, const QString& queryRegex = QString());
    // A scripted handler: like a route, but ahead of the built-in ones and counted like a
    // scripted answer (times -1: every matching request).
    void Script(Role role, const QByteArray& method, const QString& pathRegex, Handler handler,
                int times = -1);
    void ClearScripts();
    // Upload bodies (POST /vN/files/...) read slowly: a pause of pauseMs after each pieceBytes
    // read (0: at full speed, as after Start), so that a client's progress moves in steps and it
    // can give up half-way; a body that does not arrive whole is not handled (nothing stored,
    // nothing recorded).
    void SetUploadReading(int pieceBytes, int pauseMs);
    // Upload bodies being read now.
    int UploadsReading() const;
    // Upload bodies read up to `bytes` (at least; the reads come in the socket's pieces), then held:
    // nothing more is read until ReleaseHeld, a new round or Stop, or until the client goes (a new
    // round ends the hold; a body held in an ended round is dropped unhandled). A
    // test that checks "still uploading" needs this: the socket buffers take a few megabytes at
    // once, so a body of any size may be sent whole before the client's first progress report.
    // -1 (as after Start): no hold.
    void HoldUploadsAfter(qint64 bytes);
    // Upload bodies waiting at that hold now.
    int UploadsHeld() const;
    // Answers the held requests (ScriptedAnswer::mode Hold) and lets the held uploads go on; ends
    // the upload hold for later ones.
    void ReleaseHeld();
    int HeldCount() const;

    // A gate in front of the handling of some requests: those that match are recorded when they
    // arrive, then wait, ahead of any script or route, until Open(). A new round or Stop wakes them
    // (a request of an ended round is then answered 503 "stale_request"), and one whose client goes
    // meanwhile ends. The gate opens when its last reference goes.
    class RouteGate
    {
    public:
        ~RouteGate();
        void Open();
        bool IsOpen() const;
        int Arrived() const;  // requests that came to the gate so far
        int Waiting() const;  // requests waiting at it now

    private:
        friend class LocalService;
        struct State;
        std::shared_ptr<State> state_;
    };
    // A gate for the requests of `role` whose method matches (empty or "*": any) and whose raw
    // path matches the whole expression. Gates end with the round (NewRound) or at Start.
    std::shared_ptr<RouteGate> GateRoute(Role role, const QByteArray& method, const QString& pathRegex);

    // Rounds. The header a client puts its round in (a decimal number).
    static QByteArray RoundHeader();
    // Takes the next round number; numbers grow across every service of the process, so that one
    // round header suits them all.
    static quint64 ReserveRound();
    // Starts `round` (from ReserveRound): ends every connection opened before, wakes the requests
    // that wait (held, delayed, trickled, long polls) and waits up to `timeoutMs` until no request
    // of an earlier round is being handled. One still handled then is reported as a leftover.
    void NewRound(quint64 round, int timeoutMs);
    quint64 Round() const;
    // The leftovers seen since the last call.
    QVector<Leftover> TakeLeftovers();
    // Called by Stop with the leftovers nobody took (on the thread that stops the service).
    void SetLeftoverReporter(std::function<void(const QVector<Leftover>&)> reporter);

    // Built-in routes
    void Route(Role role, const QByteArray& method, const QString& pathRegex, Handler handler);

    ServiceState& State();
    // The line relay, when Options::relayPort asked for one; null otherwise.
    RelayService* Relay() const;
    // Null unless Options::telephonyPort was 0 or more.
    TelephonyPeer* Telephony() const;

    // True when the request's "Authorization" carries an access token that the state issued;
    // gives its user.
    bool CheckBearer(const Request& request, quint64* userIndex = nullptr);

private:
    struct Private;
    std::unique_ptr<Private> d_;
};
