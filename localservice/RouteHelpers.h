#pragma once

// What every route file of the local service shares: the sign-in check, the version prefix, JSON
// written as text, ids read exactly (also past 2^53), captures, the "|"-joined id texts, file
// objects built from the data set's "files", per-user maps of the data set, the refusal of people who
// cannot be added, and the server events that a change queues for the people it concerns.

#include "localservice/LocalService.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <functional>

namespace RouteHelpers
{
using Request = LocalService::Request;
using Response = LocalService::Response;
using Role = LocalService::Role;

// Keeps the user's last long poll (its "ip" and the address it came from) for the relay routes
// (RoutesRelay.cpp).
void NoteRelayPoll(const Request& request, ServiceState& state, quint64 user);

// The content type of JSON answers written as text.
inline const QByteArray kJson = QByteArrayLiteral("application/json");
// The version prefix of a path: either one the library uses.
inline const QString kVersions = QStringLiteral("/v[13]");

inline QString Path(const char* rest)
{
    return kVersions + QLatin1String(rest);
}

// JSON kept as text: a body stored as it was sent, or ids that a JSON number would round.
inline Response JsonText(const QByteArray& text, int status = 200)
{
    return Response::Text(text, status, kJson);
}

// A handler that knows who is signed in.
using SignedInHandler = std::function<Response(const Request&, ServiceState&, quint64 user)>;

// The handler behind the sign-in check: 401 invalid_token unless the request carries an access
// token that the service issued.
inline LocalService::Handler SignedIn(SignedInHandler handler)
{
    return [handler](const Request& request, ServiceState& state) {
        quint64 user = 0;
        if (!request.service->CheckBearer(request, &user))
            return Response::Error(401, "invalid_token");
        return handler(request, state, user);
    };
}

// A signed-in route of the edge server below the version prefix.
inline void EdgeRoute(LocalService& service, const QByteArray& method, const char* rest, SignedInHandler handler)
{
    service.Route(Role::Edge, method, Path(rest), SignedIn(std::move(handler)));
}

inline quint64 Id(const QJsonValue& value)
{
    return value.toVariant().toULongLong();
}

inline QJsonValue IdValue(quint64 id)
{
    return QJsonValue(static_cast<qint64>(id));
}

inline quint64 Capture(const Request& request, int index)
{
    return request.captures.value(index).toULongLong();
}

inline qint64 Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

inline int CodePoints(const QString& text)
{
    return text.toUcs4().size();
}

// JSON numbers (or digit strings) -> "12|34".
inline QString IdText(const QJsonValue& ids)
{
    QStringList parts;
    for (const QJsonValue& id : ids.toArray())
        parts.append(QString::number(Id(id)));
    return parts.join(QLatin1Char('|'));
}

// True when `array` holds the id, as a number or as the "user" of an object.
inline bool Contains(const QJsonValue& array, quint64 id)
{
    for (const QJsonValue& value : array.toArray()) {
        if (Id(value.isObject() ? value.toObject().value(QStringLiteral("user")) : value) == id)
            return true;
    }
    return false;
}

// The service's file object for each id of `ids` known to the data set.
inline QJsonArray FileObjects(ServiceState& state, const QJsonValue& ids)
{
    QJsonArray files;
    for (const QJsonValue& id : ids.toArray()) {
        QJsonObject file = state.Find(QStringLiteral("files"), id, QStringLiteral("id"));
        if (file.isEmpty())
            continue;
        file.remove(QStringLiteral("content_base64"));
        files.append(file);
    }
    return files;
}

// A data-set map kept per user: {"<user>": value}.
inline QJsonValue PerUser(ServiceState& state, const char* key, quint64 user)
{
    return state.Value(QLatin1String(key)).toObject().value(QString::number(user));
}

inline void SetPerUser(ServiceState& state, const char* key, quint64 user, const QJsonValue& value)
{
    state.Update([&](QJsonObject& data) {
        QJsonObject map = data.value(QLatin1String(key)).toObject();
        map.insert(QString::number(user), value);
        data.insert(QLatin1String(key), map);
    });
}

// 403 invalid_users naming the people who cannot be added, their ids as digits.
inline Response InvalidUsers(const QList<quint64>& users)
{
    QStringList ids;
    for (const quint64 user : users)
        ids.append(QString::number(user));
    return JsonText(R"({"error":"invalid_users","invalid_users":[)" + ids.join(QLatin1Char(',')).toLatin1() + "]}",
                    403);
}

// 413 max_usercount: more people than `max`.
inline Response TooManyUsers(int max)
{
    return Response::Error(413, "max_usercount", QJsonObject{{QStringLiteral("max_usercount"), max}});
}

// The ids of a JSON array (numbers, digit strings or objects with a "user").
inline QList<quint64> Users(const QJsonValue& array)
{
    QList<quint64> users;
    for (const QJsonValue& value : array.toArray())
        users.append(Id(value.isObject() ? value.toObject().value(QStringLiteral("user")) : value));
    return users;
}

// The server event of a change, queued on the poll of every session of each account it concerns
// and of the acting account (its other devices and its own poll hear what it did), each account
// once. `type` is "<category>.<action>"; the payload goes under the category's key, the keys the
// client's event reader takes. `payloadFor` may give each account its own payload ("inform",
// "watch"). Call it outside ServiceState::Update: it takes the state's locks itself.
inline void FanOut(ServiceState& state, const QString& type, const QList<quint64>& users, quint64 actor,
                   const std::function<QJsonObject(quint64 user)>& payloadFor)
{
    const QString category = type.section(QLatin1Char('.'), 0, 0);
    QSet<quint64> reached;
    for (const quint64 user : users + QList<quint64>{actor}) {
        if (user == 0 || reached.contains(user))
            continue;
        reached.insert(user);
        state.PushEventToUser(user, QJsonObject{{QStringLiteral("type"), type}, {category, payloadFor(user)}});
    }
}

inline void FanOut(ServiceState& state, const QString& type, const QList<quint64>& users, quint64 actor,
                   const QJsonObject& payload)
{
    FanOut(state, type, users, actor, [&payload](quint64) { return payload; });
}
}  // namespace RouteHelpers
