/*
 * Asks the auth server about permissions and checks its replies. Each request method builds an
 * ApiCall, sets its path and gives it to IssueCall along with the matching _finished handler,
 * which runs on the reply. The handlers differ only in the statuses they accept: 200 or 204 for
 * the access permission, and only 200 for the internal check. Neither handler reads a field from
 * the body, and Finish runs whether or not Check passed.
 */
#include "api/ApiParse.h"
#include "api/PermissionRecords.h"
#include "base/Log.h"

#include <QtCore/QUrl>

bool Holvikapi::get_access_permission(const get_access_permission_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_access_permission", 1000);
    ApiCall call("Holvikapi::get_access_permission", ApiServer::Auth);
    call.needsToken = false;  // asked before the login; the header carries whatever token there is
    // The address is percent-encoded so that characters such as '&', '=' or '#' cannot end the
    // query value; for example "a b&c" is sent as "a%20b%26c".
    call.path = QStringLiteral("/oauth2/access/permission?addr=") +
                QString::fromLatin1(QUrl::toPercentEncoding(arg.addr));
    return IssueCall<get_access_permission_Ret>(call, arg, context, callback,
                                                &Holvikapi::get_access_permission_finished);
}

void Holvikapi::get_access_permission_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_access_permission_finished", 1000);
    ApiParse<get_access_permission_Ret> parse(api, reply, apiReply);
    // 204 counts as an answer here as well, so an empty body passes the check.
    parse.Check(QStringLiteral("Holvikapi::get_access_permission_finished"), {200, 204},
                &Holvikapi::get_access_permission);
    parse.Finish();
}

bool Holvikapi::get_internal_permission_check(const get_internal_permission_check_Arg& arg, void* context,
                                              ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_internal_permission_check", 1000);
    // The question is about the signed-in user, so the request carries the session like any other.
    ApiCall call("Holvikapi::get_internal_permission_check", ApiServer::Auth);
    call.path = QStringLiteral("/internal/permission/check");
    call.contentType = JsonContentType();
    return IssueCall<get_internal_permission_check_Ret>(call, arg, context, callback,
                                                        &Holvikapi::get_internal_permission_check_finished);
}

void Holvikapi::get_internal_permission_check_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_internal_permission_check_finished", 1000);
    ApiParse<get_internal_permission_check_Ret> parse(api, reply, apiReply);
    // Unlike the access permission, a 204 is not among the accepted statuses here.
    parse.Check(QStringLiteral("Holvikapi::get_internal_permission_check_finished"), {200},
                &Holvikapi::get_internal_permission_check);
    parse.Finish();
}
