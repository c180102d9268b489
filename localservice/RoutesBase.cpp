#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

using namespace RouteHelpers;

// Routes that tell whether a listener is up; the run command waits on the auth server's one.
void RegisterBaseRoutes(LocalService& service)
{
    for (const Role role : LocalService::AllRoles()) {
        service.Route(role, "GET", QStringLiteral("/localservice/alive"),
                      [](const Request& request, ServiceState&) {
                          return Response::Text(LocalService::RoleName(request.role).toUtf8() + "\n");
                      });
    }
}
