#include "localservice/LocalService.h"
#include "localservice/Routes.h"

#include <QtCore/QFileInfo>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

// The update host (web role): the version manifest from the data set's "updateinfo" (the running
// version in the sample, so that start-up goes on at once) and the setup program from the
// service's own folder ("<DataDir>/app/VRELHolvikSetup.exe"), when a test or a person put one
// there; the notice page's count of new notices ({"count": 2}). Tests script the misbehaving
// manifests, downloads and notice answers.
void RegisterUpdateRoutes(LocalService& service)
{
    service.Route(LocalService::Role::Web, "GET", QStringLiteral("/app/VersionInfo\\.dat"),
                  [](const LocalService::Request&, ServiceState& state) {
                      const QJsonValue info = state.Value(QStringLiteral("updateinfo"));
                      if (!info.isObject())
                          return LocalService::Response::Error(404, "not_found");
                      const QJsonObject manifest{{QStringLiteral("updateinfo"), info}};
                      return LocalService::Response::Text(
                          QJsonDocument(manifest).toJson(QJsonDocument::Indented), 200,
                          "application/octet-stream");
                  });
    service.Route(LocalService::Role::Web, "GET", QStringLiteral("/app/VRELHolvikSetup\\.exe"),
                  [](const LocalService::Request& request, ServiceState&) {
                      const QString path =
                          request.service->DataDir() + QStringLiteral("/app/VRELHolvikSetup.exe");
                      if (!QFileInfo(path).isFile())
                          return LocalService::Response::Error(404, "not_found");
                      LocalService::Response response;
                      response.contentType = "application/octet-stream";
                      response.file = path;
                      return response;
                  });
    service.Route(LocalService::Role::Web, "GET", QStringLiteral("/notice/new"),
                  [](const LocalService::Request&, ServiceState&) {
                      return LocalService::Response::Json(QJsonObject{{QStringLiteral("count"), 2}});
                  });
}
