// Token endpoints of the authentication server and the events resource of the event server.
//
// Tests queue events with State().PushEvent(accessToken, {"type": "chat.message", "chat": {...}})
// (or PushEventToUser); a poll answers at once when events are queued, otherwise it waits up to
// the hold time ("lp_hold_ms" of the data set, 30 s by default) and answers 204. Held polls,
// error statuses and error names come from LocalService::Script.

#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

using namespace RouteHelpers;

namespace {

// Used when the data set has no lp_hold_ms, or has one that is not a number.
constexpr int kDefaultHoldMs = 30000;
// The events resource under the version prefix the program uses ("v3"); a test may route the
// other prefix itself.
const QString kEvents = QStringLiteral("/v3/events");

QJsonObject TokenJson(const ServiceState::Token& token)
{
    return QJsonObject{{QStringLiteral("access_token"), token.accessToken},
                       {QStringLiteral("token_type"), token.tokenType},
                       {QStringLiteral("refresh_token"), token.refreshToken},
                       {QStringLiteral("expires_in"), token.expiresIn}};
}

QJsonObject Account(ServiceState& state, const QString& loginId)
{
    // Looks up the account whose login_id equals the login. Sso treats an empty result as no such
    // account.
    return state.Find(QStringLiteral("accounts"), loginId, QStringLiteral("login_id"));
}

bool ClientKnown(const Request& request)
{
    // Only the presence of both values is checked. Any non-empty id and secret pass.
    return !request.Form(QStringLiteral("client_id")).isEmpty() &&
           !request.Form(QStringLiteral("client_secret")).isEmpty();
}

// "u.name@x.example" -> "u***@x.example": where the one-time code went, without the whole address.
QString Masked(const QString& loginId)
{
    const int at = loginId.indexOf(QLatin1Char('@'));
    return loginId.left(1) + QStringLiteral("***") + (at >= 0 ? loginId.mid(at) : QString());
}

Response PasswordLogin(const Request& request, ServiceState& state, bool withOtp)
{
    // The client is checked before the credentials, so bad client data wins with 401 over a wrong
    // password's 400.
    if (!ClientKnown(request))
        return Response::Error(401, "invalid_client");
    const QString loginId = request.Form(QStringLiteral("username"));
    quint64 user = 0;
    if (!state.CheckAccount(loginId, request.Form(QStringLiteral("password")), &user))
        return Response::Error(400, "id_pw_not_match");
    // The account's fixed "otp" value. An empty or missing value means no second step is required.
    const QString otp = Account(state, loginId).value(QStringLiteral("otp")).toString();
    if (!otp.isEmpty()) {
        if (!withOtp) {
            // The plain password grant is refused with where the code went and 180 as its expiry.
            // The client then repeats the login on /oauth2/token/otp with grant_type otp and the
            // code.
            return Response::Error(
                400, "otp_required",
                {{QStringLiteral("error_description"),
                  QJsonObject{{QStringLiteral("otp_to"), Masked(loginId)}, {QStringLiteral("expires"), 180}}}});
        }
        // The code must equal the account's stored value exactly.
        if (request.Form(QStringLiteral("otp")) != otp)
            return Response::Error(400, "otp_mismatch");
    }
    return Response::Json(TokenJson(state.IssueToken(user)));
}

// Whether the password is the signed-in account's.
Response Validation(const Request& request, ServiceState& state, quint64)
{
    // The signed-in user id passed in by SignedIn is not used; the form's username and password
    // decide, and the answer is the bare text true or false.
    const bool match =
        state.CheckAccount(request.Form(QStringLiteral("username")), request.Form(QStringLiteral("password")));
    return Response::Text(match ? "true" : "false");
}

Response Token(const Request& request, ServiceState& state)
{
    const QString grant = request.Form(QStringLiteral("grant_type"));
    if (grant == QLatin1String("password"))
        return PasswordLogin(request, state, false);
    if (grant == QLatin1String("refresh_token")) {
        ServiceState::Token old;
        // An unknown refresh token gives 400 invalid_token.
        if (!state.TokenForRefresh(request.Form(QStringLiteral("refresh_token")), &old))
            return Response::Error(400, "invalid_token");
        // The old access token is revoked before the new pair is issued, so only the new one stays
        // usable.
        state.RevokeToken(old.accessToken);
        return Response::Json(TokenJson(state.IssueToken(old.user)));
    }
    if (grant == QLatin1String("validation"))
        return SignedIn(Validation)(request, state);
    return Response::Error(400, "unsupported_grant_type");
}

Response TokenOtp(const Request& request, ServiceState& state)
{
    if (request.Form(QStringLiteral("grant_type")) != QLatin1String("otp"))
        return Response::Error(400, "unsupported_grant_type");
    // Same checks as the password grant, but the otp form field must now match.
    return PasswordLogin(request, state, true);
}

Response Sso(const Request& request, ServiceState& state)
{
    if (!ClientKnown(request))
        return Response::Error(401, "invalid_client");
    // Takes only the username: any known login_id gets a token, with no password asked for.
    const QJsonObject account = Account(state, request.Form(QStringLiteral("username")));
    if (account.isEmpty())
        return Response::Error(400, "invalid_account");
    return Response::Json(TokenJson(state.IssueToken(Id(account.value(QStringLiteral("user"))))));
}

// The token named in the query, asked about with a valid one.
Response TokenInfo(const Request& request, ServiceState& state, quint64)
{
    quint64 user = 0;
    const QString token = request.Query(QStringLiteral("token"));
    // An unknown token named in the query gives 401, even though the caller's own token was valid.
    if (!state.UserForToken(token, &user))
        return Response::Error(401, "invalid_token");
    int expiresIn = 0;
    // Takes expires_in from the last matching entry, or 0 if the token is not listed.
    for (const ServiceState::Token& t : state.Tokens()) {
        if (t.accessToken == token)
            expiresIn = t.expiresIn;
    }
    return Response::Json(QJsonObject{{QStringLiteral("userIdx"), QString::number(user)},
                                      {QStringLiteral("expires_in"), expiresIn}});
}

Response SsoToken(const Request&, ServiceState&, quint64)
{
    // A fresh random UUID each call, not stored anywhere.
    return Response::Json(
        QJsonObject{{QStringLiteral("sso_token"), QUuid::createUuid().toString(QUuid::WithoutBraces)}});
}

// Presence per user as the event server last heard it: {"<user>": state}.
void SetPresence(ServiceState& state, quint64 user, const QJsonValue& value)
{
    // The presence object is copied out, changed and written back. It is keyed by the decimal user
    // id.
    state.Update([&](QJsonObject& data) {
        QJsonObject presence = data.value(QStringLiteral("presence")).toObject();
        // An undefined value removes the user's entry rather than storing null.
        if (value.isUndefined())
            presence.remove(QString::number(user));
        else
            presence.insert(QString::number(user), value);
        data.insert(QStringLiteral("presence"), presence);
    });
}

Response Poll(const Request& request, ServiceState& state, quint64 user)
{
    // The state query sets presence before the poll waits. A non-numeric value becomes 0 through
    // toInt.
    if (request.HasQuery(QStringLiteral("state")))
        SetPresence(state, user, request.Query(QStringLiteral("state")).toInt());
    NoteRelayPoll(request, state, user);
    const QJsonValue hold = state.Value(QStringLiteral("lp_hold_ms"));
    // JSON numbers read as doubles. Any other type falls back to the 30 s default.
    const int holdMs = hold.isDouble() ? hold.toInt() : kDefaultHoldMs;
    // Waits on events queued for the bearer token this poll was made with.
    const QVector<QJsonObject> events = state.WaitForEvents(request.bearerToken, holdMs, -1, request.clientGone);
    if (events.isEmpty())
        return Response::Empty(204);
    QJsonArray array;
    for (const QJsonObject& event : events)
        array.append(event);
    return Response::Json(QJsonObject{{QStringLiteral("events"), array}});
}

Response PutPresence(const Request& request, ServiceState& state, quint64 user)
{
    // The first capture holds the digits matched by the route's (\d+). For example, PUT
    // /v3/events/2 stores 2 and answers {"state": 2}.
    const int presence = request.captures.value(0).toInt();
    SetPresence(state, user, presence);
    return Response::Json(QJsonObject{{QStringLiteral("state"), presence}});
}

Response DeleteEvents(const Request&, ServiceState& state, quint64 user)
{
    SetPresence(state, user, QJsonValue(QJsonValue::Undefined));
    return Response::Empty(204);
}

}  // namespace

void RegisterTokenEventRoutes(LocalService& service)
{
    // Token routes go to the authentication server, and the events routes below go to the event
    // server.
    service.Route(Role::Auth, "POST", QStringLiteral("/oauth2/token"), Token);
    service.Route(Role::Auth, "POST", QStringLiteral("/oauth2/token/otp"), TokenOtp);
    service.Route(Role::Auth, "POST", QStringLiteral("/oauth2/sso"), Sso);
    // Token info requires a valid bearer token of the caller's own, besides the token asked about.
    service.Route(Role::Auth, "GET", QStringLiteral("/v1"), SignedIn(TokenInfo));
    service.Route(Role::Auth, "GET", kVersions + QStringLiteral("/auth/sso_token"), SignedIn(SsoToken));

    service.Route(Role::Event, "GET", kEvents, SignedIn(Poll));
    service.Route(Role::Event, "PUT", kEvents + QStringLiteral("/(\\d+)"), SignedIn(PutPresence));
    service.Route(Role::Event, "DELETE", kEvents, SignedIn(DeleteEvents));
}
