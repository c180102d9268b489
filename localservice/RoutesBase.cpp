#include "localservice/LocalService.h"
#include "localservice/Routes.h"

// Routes that tell whether a listener is up; the run command waits on the auth server's one.
void RegisterBaseRoutes(LocalService& service)
{
    for (const LocalService::Role role : LocalService::AllRoles()) {
        service.Route(role, "GET", QStringLiteral("/localservice/alive"),
                      [](const LocalService::Request& request, ServiceState&) {
                          return LocalService::Response::Text(
                              LocalService::RoleName(request.role).toUtf8() + "\n");
                      });
    }
}
