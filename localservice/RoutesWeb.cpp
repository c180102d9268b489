#include "localservice/LocalService.h"
#include "localservice/Routes.h"


// The service's own web pages (web role): the make-team page "/team/new", the invite page
// "/team/invite/<team>", the notices page "/notice" and a team's link page "/team/<team>/link/". Each names its visitor's team and holds
// what a view of them must cope with: a link to its "/complete" address, a new-window link and a
// link to another host, links to a local file and to the program's own scheme, a script that
// opens windows by itself and one that opens a window on a click, a link that redirects to
// another host, and a picture on the service's second address (Options::webAliasAddress; the
// first address when there is none). "<page>/slow" answers after 1500 ms. Every request is
// recorded with its query, User-Agent and Referer like any other.
namespace {

const int kSlowPageMs = 1500;

QByteArray Page(const LocalService::Request& request, const QByteArray& title)
{
    QString other = request.service->WebAliasBaseUrl();
    if (other.isEmpty())
        other = request.service->BaseUrl(LocalService::Role::Web);
    const QByteArray away = other.toUtf8();
    const QByteArray self = request.path;
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title>"
           "<style>body{font-family:sans-serif;margin:0;padding:12px;background:#fff}"
           "h1{font-size:18px;margin:0 0 8px}a{display:block;height:22px;line-height:22px}</style></head><body>"
           "<h1>" + title + "</h1>"
           "<a id=\"complete\" href=\"" + self + "/complete\">Done</a>"
           "<a id=\"blank\" href=\"" + away + "/help\" target=\"_blank\">Help (new window)</a>"
           "<a id=\"mail\" href=\"mailto:help@vrel.example\" target=\"_blank\">Write to us</a>"
           "<a id=\"elsewhere\" href=\"" + away + "/elsewhere\">Another host</a>"
           "<a id=\"file\" href=\"file:///etc/hostname\">A local file</a>"
           "<a id=\"scheme\" href=\"holvik-vrelholvik:chat?team=1\">The program</a>"
           "<a id=\"file_blank\" href=\"file:///etc/hostname\" target=\"_blank\">A local file (new window)</a>"
           "<a id=\"open_blank\" href=\"#\" onclick=\"window.open('about:blank');return false;\">An empty window</a>"
           "<a id=\"open_away\" href=\"#\" onclick=\"window.open('" + away + "/popup');return false;\">A window</a>"
           "<a id=\"redirect\" href=\"" + self + "/away\">Somewhere else</a>"
           "<img id=\"picture\" src=\"" + away + "/pixel.png\" width=\"1\" height=\"1\">"
           "<script>window.open('about:blank');window.open('" + away + "/popup-auto');</script>"
           "</body></html>";
}

LocalService::Response Html(const QByteArray& body, int delayMs = 0)
{
    LocalService::Response response = LocalService::Response::Text(body, 200, "text/html; charset=utf-8");
    response.delayMs = delayMs;
    return response;
}

// A 1 x 1 PNG in the service's blue.
QByteArray Png()
{
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x01\x00\x00\x00\x01"
        "\x08\x02\x00\x00\x00\x90\x77\x53\xde\x00\x00\x00\x0c\x49\x44\x41\x54\x78\x9c\x63\x60\x58\xf1"
        "\x1f\x00\x02\x53\x01\xa8\x6e\xeb\x67\xe8\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    return QByteArray(bytes, sizeof(bytes) - 1);
}

void PageRoutes(LocalService& service, const QString& path, const QByteArray& title)
{
    using Request = LocalService::Request;
    service.Route(LocalService::Role::Web, "GET", path,
                  [title](const Request& request, ServiceState&) { return Html(Page(request, title)); });
    service.Route(LocalService::Role::Web, "GET", path + QStringLiteral("/slow"),
                  [title](const Request& request, ServiceState&) { return Html(Page(request, title), kSlowPageMs); });
    service.Route(LocalService::Role::Web, "GET", path + QStringLiteral("/complete"), [](const Request&, ServiceState&) {
        return Html("<!DOCTYPE html><html><body><h1>Done</h1></body></html>");
    });
    service.Route(LocalService::Role::Web, "GET", path + QStringLiteral("/away"), [](const Request& request, ServiceState&) {
        QString other = request.service->WebAliasBaseUrl();
        if (other.isEmpty())
            other = request.service->BaseUrl(LocalService::Role::Web);
        LocalService::Response response = LocalService::Response::Text("moved", 302);
        response.headers.append({"Location", (other + QStringLiteral("/away")).toUtf8()});
        return response;
    });
}

}  // namespace

void RegisterWebRoutes(LocalService& service)
{
    PageRoutes(service, QStringLiteral("/team/new"), "Make a team");
    PageRoutes(service, QStringLiteral("/team/invite/[0-9]+"), "Invite to the team");
    PageRoutes(service, QStringLiteral("/notice"), "Notices");
    // A team's link page (sample team 2); the query it is asked with is recorded.
    PageRoutes(service, QStringLiteral("/team/[0-9]+/link/"), "Team link");
    // What the pages reach on another host.
    service.Route(LocalService::Role::Web, "GET", QStringLiteral("/pixel\\.png"), [](const LocalService::Request&, ServiceState&) {
        return LocalService::Response::Text(Png(), 200, "image/png");
    });
    service.Route(LocalService::Role::Web, "GET", QStringLiteral("/(help|elsewhere|popup|popup-auto|away)"),
                  [](const LocalService::Request&, ServiceState&) {
                      return Html("<!DOCTYPE html><html><body><h1>Elsewhere</h1></body></html>");
                  });
}
