#include "localservice/Routes.h"

#include "localservice/LocalService.h"

// Shared edit point: each call family registers its routes from a file of its own; add one
// declaration to Routes.h and one line here, nothing else.
void RegisterBuiltInRoutes(LocalService& service)
{
    RegisterBaseRoutes(service);
    RegisterServerRoutes(service);
    RegisterPermissionRoutes(service);
    RegisterTokenEventRoutes(service);
    RegisterMessageRoutes(service);
    RegisterFeedGroupRoutes(service);
    RegisterUserRoutes(service);
    RegisterBookmarkRoutes(service);
    RegisterTeamRoutes(service);
    RegisterStorageRoutes(service);
    RegisterRelayRoutes(service);
    RegisterFeedRoutes(service);
    RegisterNoteRoutes(service);
    RegisterPictureRoutes(service);
    RegisterUpdateRoutes(service);
    RegisterWebRoutes(service);
    RegisterGroupwareRoutes(service);
    RegisterDirectoryRoutes(service);
}
