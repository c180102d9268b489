#include "localservice/LocalService.h"
#include "localservice/Routes.h"

// A customer's groupware as the top-bar buttons of the zanfu edition reach it (groupware role):
// the unread mails, unread notes and pending approvals of "emp_no" at "cmp_id", each answered as
// {"data":"<count>"}. The counts are fixed per call (mail 3, note 4, approval 5); tests script
// other answers (failures, other bodies). Every request is recorded with its raw query.
void RegisterGroupwareRoutes(LocalService& service)
{
    using Request = LocalService::Request;
    using Response = LocalService::Response;
    const struct
    {
        const char* call;
        const char* count;
    } counts[] = {{"unReadMailCount", "3"}, {"unReadNoteCount", "4"}, {"SyncCount", "5"}};
    for (const auto& entry : counts) {
        const QByteArray body = QByteArray("{\"data\":\"") + entry.count + "\"}";
        service.Route(LocalService::Role::Groupware, "GET",
                      QStringLiteral("/ekp/service/openapi/qorv/IF_MSG_GW_003_") + QLatin1String(entry.call),
                      [body](const Request& request, ServiceState&) {
                          if (!request.HasQuery(QStringLiteral("emp_no")) || !request.HasQuery(QStringLiteral("cmp_id")))
                              return Response::Error(400, "missing_user");
                          return Response::Text(body, 200, "application/json");
                      });
    }
}
