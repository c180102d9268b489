#pragma once

// What the post and note routes of the local service share: the session check, ids read
// exactly, file objects built from the data set's "files" and the "|"-joined id texts.

#include "localservice/LocalService.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QStringList>

#include <functional>

namespace FeedRoutes
{
using Request = LocalService::Request;
using Response = LocalService::Response;
using Role = LocalService::Role;
// A handler that knows who is signed in.
using SessionHandler = std::function<Response(const Request&, ServiceState&, quint64 me)>;

// The paths below the version prefix, under either prefix the library may use.
inline QString Path(const char* rest)
{
    return QStringLiteral("/v[13]") + QLatin1String(rest);
}

inline void EdgeRoute(LocalService& service, const QByteArray& method, const char* rest, SessionHandler handler)
{
    service.Route(Role::Edge, method, Path(rest), [handler](const Request& request, ServiceState& state) {
        quint64 me = 0;
        if (!request.service->CheckBearer(request, &me))
            return Response::Error(401, "invalid_token");
        return handler(request, state, me);
    });
}

inline quint64 Id(const QJsonValue& value)
{
    return value.toVariant().toULongLong();
}

inline quint64 Capture(const Request& request, int index)
{
    return request.captures.value(index).toULongLong();
}

inline qint64 Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// JSON numbers (or digit strings) -> "12|34".
inline QString IdText(const QJsonValue& ids)
{
    QStringList parts;
    for (const QJsonValue& id : ids.toArray())
        parts.append(QString::number(Id(id)));
    return parts.join(QLatin1Char('|'));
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

inline bool Contains(const QJsonValue& array, quint64 id)
{
    for (const QJsonValue& value : array.toArray()) {
        if (Id(value.isObject() ? value.toObject().value(QStringLiteral("user")) : value) == id)
            return true;
    }
    return false;
}
}  // namespace FeedRoutes
