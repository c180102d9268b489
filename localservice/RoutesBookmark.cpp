// The favourites document of the signed-in user on the authentication server: GET and PUT
// "/<version>/user/bookmark", a JSON array of folders kept as sent, so that 64-bit ids come back
// exactly.
//
// Data-set keys: "bookmarks" {"<user>": "<the document as JSON text>"}; "bookmark_faults"
// {"<user>": {...}} makes the routes misbehave for that user, so that a person running the
// program (or a test) sees the favourites' failure paths:
//   "get_failures": n   the next n loads answer "get_status" (default 500);
//   "put_failures": n   the next n saves answer "put_status" (default 500) and store nothing;
//   "put_delay_ms": ms  every save is answered after that long (3500 outlasts the program's 3 s
//                       wait when its window closes).

#include "localservice/RouteHelpers.h"
#include "localservice/Routes.h"

using namespace RouteHelpers;

namespace {

// Takes one of the user's scripted failures of `kind` ("get" or "put"); 0 when none is left.
int TakeFailure(ServiceState& state, quint64 user, const QString& kind)
{
    int status = 0;
    const QString count = kind + QStringLiteral("_failures");
    // Read first: a change of the data set, even one that writes nothing, drops what routes keep.
    if (PerUser(state, "bookmark_faults", user).toObject().value(count).toInt() <= 0)
        return 0;
    state.Update([&](QJsonObject& data) {
        QJsonObject faults = data.value(QStringLiteral("bookmark_faults")).toObject();
        QJsonObject mine = faults.value(QString::number(user)).toObject();
        const int left = mine.value(count).toInt();
        if (left <= 0)
            return;
        mine.insert(count, left - 1);
        faults.insert(QString::number(user), mine);
        data.insert(QStringLiteral("bookmark_faults"), faults);
        status = mine.value(kind + QStringLiteral("_status")).toInt(500);
    });
    return status;
}

int PutDelay(ServiceState& state, quint64 user)
{
    return PerUser(state, "bookmark_faults", user).toObject().value(QStringLiteral("put_delay_ms")).toInt();
}

}  // namespace

void RegisterBookmarkRoutes(LocalService& service)
{
    service.Route(Role::Auth, "GET", Path("/user/bookmark"),
                  SignedIn([](const Request&, ServiceState& state, quint64 user) {
                      if (const int status = TakeFailure(state, user, QStringLiteral("get")))
                          return Response::Error(status, "internal_error");
                      const QString folders = PerUser(state, "bookmarks", user).toString();
                      return JsonText(folders.isEmpty() ? QByteArray("[]") : folders.toUtf8());
                  }));
    service.Route(Role::Auth, "PUT", Path("/user/bookmark"),
                  SignedIn([](const Request& request, ServiceState& state, quint64 user) {
                      Response response = Response::Empty(204);
                      if (const int status = TakeFailure(state, user, QStringLiteral("put")))
                          response = Response::Error(status, "internal_error");
                      else
                          SetPerUser(state, "bookmarks", user, QString::fromUtf8(request.body));
                      response.delayMs = PutDelay(state, user);
                      return response;
                  }));
}
