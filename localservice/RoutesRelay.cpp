// Relays of direct file transfers (edge server) and the line relay that pairs the two clients.
//
// State: "relays" ({"relaykey", "team", "user" (the sender), "target"}) and "polls"
// ({"<user>": {"ip": the poll's "ip", "remote": the address the poll came from, "at": ms}}),
// kept by every long poll of the event server. A sender offers a transfer with POST
// /relay/<team>/<target>: refused (404) unless the target polled in the last 60 s; else the relay
// is registered, the answer names the caller's addresses, the target's (in "others") and the
// relay ("localhost:<relay port>"), and the target's poll gets {"type": "etc.transfer", "etc":
// {"relaykey": K}}. Only the target may look the sender up, only the sender may drop the relay.

#include "localservice/RelayService.h"
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QUuid>

using namespace RouteHelpers;

namespace {

// Freshness window used by PolledLately: a poll 59 s old passes and one 61 s old does not.
constexpr qint64 kPollFreshMs = 60000;

// The user's record in "polls", keyed by the decimal id; it is an empty object when the user never
// polled.
QJsonObject LastPoll(const ServiceState& state, quint64 user)
{
    return state.Value(QStringLiteral("polls")).toObject().value(QString::number(user)).toObject();
}

// An empty record fails at once; otherwise "at", stored as a double of milliseconds, is compared
// with the current time.
bool PolledLately(const ServiceState& state, quint64 user)
{
    const QJsonObject poll = LastPoll(state, user);
    return !poll.isEmpty() &&
           QDateTime::currentMSecsSinceEpoch() - qint64(poll.value(QStringLiteral("at")).toDouble()) <= kPollFreshMs;
}

// Names the relay listener on localhost; port 443 is used when the request has no service or the
// service returns no relay.
QString RelayHost(const Request& request)
{
    const RelayService* relay = request.service ? request.service->Relay() : nullptr;
    return QStringLiteral("localhost:%1").arg(relay ? relay->Port() : 443);
}

// A missing or non-numeric field converts to 0.
quint64 Field(const QJsonObject& object, const char* name)
{
    return quint64(object.value(QLatin1String(name)).toDouble());
}

}  // namespace

// Replaces the caller's record rather than adding one, so "polls" keeps one entry per user and the
// freshness test sees only the latest poll.
void RouteHelpers::NoteRelayPoll(const Request& request, ServiceState& state, quint64 user)
{
    const QJsonObject poll{{QStringLiteral("ip"), request.Query(QStringLiteral("ip"))},
                           {QStringLiteral("remote"), request.remoteAddress},
                           {QStringLiteral("at"), double(QDateTime::currentMSecsSinceEpoch())}};
    // Read-modify-write of the whole "polls" object: the copy taken from data must be inserted
    // back for the change to hold.
    state.Update([&](QJsonObject& data) {
        QJsonObject polls = data.value(QStringLiteral("polls")).toObject();
        polls.insert(QString::number(user), poll);
        data.insert(QStringLiteral("polls"), polls);
    });
}

void RegisterRelayRoutes(LocalService& service)
{
    service.Route(Role::Edge, "POST", kVersions + QStringLiteral("/relay/([0-9]+)/([0-9]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      // Capture 1 is the target; capture 0, the team, is only recorded in the
                      // relay.
                      const quint64 target = Capture(request, 1);
                      // An unknown user and one without a recent poll both get 404, so the sender
                      // cannot tell the two cases apart.
                      if (state.User(target).isEmpty() || !PolledLately(state, target))
                          return Response::Error(404, "not_found");
                      // The key is returned to the sender, pushed to the target, and used as the
                      // path of the lookup and delete routes below.
                      const QString key = QUuid::createUuid().toString(QUuid::WithoutBraces);
                      state.Append(QStringLiteral("relays"),
                                   QJsonObject{{QStringLiteral("relaykey"), key},
                                               {QStringLiteral("team"), qint64(Capture(request, 0))},
                                               {QStringLiteral("user"), qint64(user)},
                                               {QStringLiteral("target"), qint64(target)}});
                      // The target passed PolledLately, so its record exists; the sender's record
                      // may be empty, which leaves "clientip" an empty string.
                      const QJsonObject mine = LastPoll(state, user);
                      const QJsonObject theirs = LastPoll(state, target);
                      // Only the key travels in the event; the target then asks GET
                      // /relay/user/<key> to learn who the sender is.
                      state.PushEventToUser(target, QJsonObject{{QStringLiteral("type"), QStringLiteral("etc.transfer")},
                                                                {QStringLiteral("etc"), QJsonObject{{QStringLiteral("relaykey"), key}}}});
                      return Response::Json(QJsonObject{
                          {QStringLiteral("relaykey"), key},
                          {QStringLiteral("relayhost"), RelayHost(request)},
                          {QStringLiteral("remoteip"), request.remoteAddress},
                          {QStringLiteral("clientip"), mine.value(QStringLiteral("ip")).toString()},
                          {QStringLiteral("others"),
                           QJsonArray{QJsonObject{{QStringLiteral("remoteip"), theirs.value(QStringLiteral("remote"))},
                                                  {QStringLiteral("clientip"), theirs.value(QStringLiteral("ip"))}}}}});
                  }));
    service.Route(Role::Edge, "GET", kVersions + QStringLiteral("/relay/user/([^/]*)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      const QJsonObject relay = state.Find(QStringLiteral("relays"), request.captures.value(0),
                                                           QStringLiteral("relaykey"));
                      if (relay.isEmpty())
                          return Response::Error(404, "not_found");
                      // A missing relay gives 404 before the target check runs; that check gives
                      // 403 to anyone but the recorded target.
                      if (Field(relay, "target") != user)
                          return Response::Error(403, "forbidden");
                      // These addresses come from the sender's latest poll, not from the request
                      // that created the relay.
                      const QJsonObject sender = LastPoll(state, Field(relay, "user"));
                      return Response::Json(QJsonObject{{QStringLiteral("team"), relay.value(QStringLiteral("team"))},
                                                        {QStringLiteral("user"), relay.value(QStringLiteral("user"))},
                                                        {QStringLiteral("remoteip"), sender.value(QStringLiteral("remote"))},
                                                        {QStringLiteral("clientip"), sender.value(QStringLiteral("ip"))},
                                                        {QStringLiteral("relayhost"), RelayHost(request)}});
                  }));
    service.Route(Role::Edge, "DELETE", kVersions + QStringLiteral("/relay/([^/]+)"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      const QJsonObject relay = state.Find(QStringLiteral("relays"), request.captures.value(0),
                                                           QStringLiteral("relaykey"));
                      if (relay.isEmpty())
                          return Response::Error(404, "not_found");
                      // Checked against "user" (the sender), unlike the lookup route, which checks
                      // "target".
                      if (Field(relay, "user") != user)
                          return Response::Error(403, "forbidden");
                      // Only the relay is removed; the poll records of both users stay.
                      state.Remove(QStringLiteral("relays"), request.captures.value(0), QStringLiteral("relaykey"));
                      return Response::Empty(204);
                  }));
}
