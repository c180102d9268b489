#include "localservice/LocalService.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonArray>

// The two permission questions of the auth server. The data set's optional "access_permission"
// object decides: {"denied_addrs": ["10.1.2.3", ...], "export_denied_users": [user ids]}; anything
// not listed is allowed.
void RegisterPermissionRoutes(LocalService& service)
{
    service.Route(LocalService::Role::Auth, "GET", QStringLiteral("/oauth2/access/permission"),
                  [](const LocalService::Request& request, ServiceState& state) {
                      const QJsonArray denied =
                          state.Value(QStringLiteral("access_permission")).toObject().value(QStringLiteral("denied_addrs")).toArray();
                      if (denied.contains(QJsonValue(request.Query(QStringLiteral("addr")))))
                          return LocalService::Response::Error(403, "access_denied");
                      return LocalService::Response::Empty(204);
                  });
    service.Route(LocalService::Role::Auth, "GET", QStringLiteral("/internal/permission/check"),
                  [](const LocalService::Request& request, ServiceState& state) {
                      quint64 user = 0;
                      if (!request.service->CheckBearer(request, &user))
                          return LocalService::Response::Error(401, "invalid_token");
                      const QJsonArray denied = state.Value(QStringLiteral("access_permission"))
                                                    .toObject()
                                                    .value(QStringLiteral("export_denied_users"))
                                                    .toArray();
                      for (const QJsonValue& id : denied) {
                          if (id.toVariant().toULongLong() == user)
                              return LocalService::Response::Error(403, "permission_denied");
                      }
                      return LocalService::Response::Json(QJsonObject());
                  });
}
