/*
 * Answers the client's discovery and base-settings requests with fixed JSON. Only the dispatcher
 * reply depends on the running service, whose listener hosts it reads through the request.
 */
#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

using namespace RouteHelpers;

// Server discovery on the dispatcher (one server group naming this service's own listeners) and
// the base settings of the edge and event servers.
void RegisterServerRoutes(LocalService& service)
{
    service.Route(Role::Dispatcher, "GET", Path("/server"),
                  [](const Request& request, ServiceState&) {
                      // The route lambda captures nothing, so the service is reached through the
                      // request; the ServiceState argument is unused here.
                      LocalService* self = request.service;
                      QJsonArray servers;
                      // The order of this list is the order of "servers" in the reply: auth, edge,
                      // event, file.
                      const QList<QPair<QString, Role>> roles{
                          {QStringLiteral("auth"), Role::Auth},
                          {QStringLiteral("edge"), Role::Edge},
                          {QStringLiteral("event"), Role::Event},
                          {QStringLiteral("file"), Role::File}};
                      // Four entries, one per role in the list, each with version "1.0".
                      for (const auto& role : roles)
                          servers.append(QJsonObject{{QStringLiteral("server_type"), role.first},
                                                     {QStringLiteral("server_url"),
                                                      QStringLiteral("https://") + self->Host(role.second)},
                                                     {QStringLiteral("version"), QStringLiteral("1.0")}});
                      // A single group with index 1 and empty check fields; the reply is a JSON
                      // array of groups, here of length one.
                      const QJsonObject group{{QStringLiteral("group_idx"), 1},
                                              {QStringLiteral("check_start_date"), QString()},
                                              {QStringLiteral("check_end_date"), QString()},
                                              {QStringLiteral("check_message"), QString()},
                                              {QStringLiteral("servers"), servers}};
                      return Response::Json(QJsonArray{group});
                  });
    // Fixed limits of the edge server; the same numbers are returned whatever the data set holds.
    service.Route(Role::Edge, "GET", QStringLiteral("/"),
                  [](const Request&, ServiceState&) {
                      return Response::Json(
                          QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")},
                                      {QStringLiteral("room_name_usercount"), 3},
                                      {QStringLiteral("room_max_usercount"), 200},
                                      {QStringLiteral("note_max_usercount"), 50},
                                      {QStringLiteral("feed_group_max_usercount"), 50}});
                  });
    // Long-poll timing of the event server, also fixed; nothing here reads the state.
    service.Route(Role::Event, "GET", QStringLiteral("/"),
                  [](const Request&, ServiceState&) {
                      return Response::Json(
                          QJsonObject{{QStringLiteral("version"), QStringLiteral("1.0")},
                                      {QStringLiteral("lp_idle_time"), 1},
                                      {QStringLiteral("lp_wait_timeout"), 40}});
                  });
}
