/*
 * Answers the auth server's two permission checks from the data set's "access_permission" object,
 * which is read afresh on every request, so a change to the state applies to the next call.
 */
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonArray>

using namespace RouteHelpers;

// The two permission questions of the auth server. The data set's optional "access_permission"
// object decides: {"denied_addrs": ["10.1.2.3", ...], "export_denied_users": [user ids]}; anything
// not listed is allowed.
void RegisterPermissionRoutes(LocalService& service)
{
    service.Route(Role::Auth, "GET", QStringLiteral("/oauth2/access/permission"),
                  [](const Request& request, ServiceState& state) {
                      const QJsonArray denied =
                          state.Value(QStringLiteral("access_permission")).toObject().value(QStringLiteral("denied_addrs")).toArray();
                      if (denied.contains(QJsonValue(request.Query(QStringLiteral("addr")))))
                          return Response::Error(403, "access_denied");
                      return Response::Empty(204);
                  });
    service.Route(Role::Auth, "GET", QStringLiteral("/internal/permission/check"),
                  SignedIn([](const Request&, ServiceState& state, quint64 user) {
                      const QJsonValue denied =
                          state.Value(QStringLiteral("access_permission")).toObject().value(QStringLiteral("export_denied_users"));
                      if (Contains(denied, user))
                          return Response::Error(403, "permission_denied");
                      // An allowed user gets an empty JSON object here, while the address check
                      // answers 204 with no body.
                      return Response::Json(QJsonObject());
                  }));
}
