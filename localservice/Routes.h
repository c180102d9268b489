#pragma once

#include "localservice/LocalService.h"

#include <QtCore/QString>

// Registers every built-in route of the local service (Routes.cpp).
void RegisterBuiltInRoutes(LocalService& service);

// One function per call family, each in a file of its own (RoutesXxx.cpp).
void RegisterBaseRoutes(LocalService& service);
void RegisterServerRoutes(LocalService& service);
void RegisterPermissionRoutes(LocalService& service);
void RegisterTokenEventRoutes(LocalService& service);
void RegisterMessageRoutes(LocalService& service);
void RegisterFeedGroupRoutes(LocalService& service);
void RegisterUserRoutes(LocalService& service);
void RegisterBookmarkRoutes(LocalService& service);
void RegisterTeamRoutes(LocalService& service);
void RegisterStorageRoutes(LocalService& service);
void RegisterRelayRoutes(LocalService& service);
void RegisterFeedRoutes(LocalService& service);
void RegisterNoteRoutes(LocalService& service);
void RegisterUpdateRoutes(LocalService& service);
void RegisterPictureRoutes(LocalService& service);
void RegisterWebRoutes(LocalService& service);
void RegisterGroupwareRoutes(LocalService& service);
void RegisterDirectoryRoutes(LocalService& service);

// Once the listeners are up: the sample's picture addresses get the file listener's address.
void FillPictureAddresses(LocalService& service);

// True when a thumbnail path ("/thumb/upload/<id>.png") names an uploaded PNG or JPEG of at most
// 4 MiB: `answer` then serves that picture as its own thumbnail (the caller scales it).
bool AnswerUploadedThumbnail(ServiceState& state, const QString& thumbPath, LocalService::Response* answer);
