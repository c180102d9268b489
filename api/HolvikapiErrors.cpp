// Result codes: the mapping of a finished reply to `http_result`, and the readers of error details.

#include "api/Holvikapi.h"

#include "api/ApiErrorNames.h"
#include "api/JsonRead.h"
#include "base/Log.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtNetwork/QNetworkReply>

namespace {

// Links one of the named service errors to the result code that replaces the transport code when a
// JSON error body carries that name.
struct ErrorName
{
    const QString* name;
    int code;
};

// Compared in this order.
const ErrorName kErrorNames[] = {
    {&ERROR_SIZE_LIMIT_EXCEEDED, 9},
    {&ERROR_ID_PW_NOT_MATCH, 10},
    {&ERROR_INACTIVE_ACCOUNT, 13},
    {&ERROR_INVALID_ACCOUNT, 14},
    {&ERROR_INVALID_CLIENT, 12},
    {&ERROR_INVALID_TOKEN, 401},
    {&ERROR_INVALID_USERS, 403},
    {&ERROR_EXPIRED_PASSWORD, 15},
    {&ERROR_OVERFLOW_PASSWORD_MATCH_COUNT, 16},
    {&ERROR_OTP_REQUIRED, 17},
    {&ERROR_OTP_EXPIRED, 18},
    {&ERROR_OTP_MISMATCH, 19},
};

// Gives the code a reply earns before its body is read: 11 when the caller's timer ran out, fixed
// small codes for cancel, host lookup, closed connection and transport time-out, else the HTTP
// status, or 520 when the reply has none.
int TransportCode(const QNetworkReply* reply, bool timedOut)
{
    if (timedOut)
        return 11;
    switch (reply->error()) {
    case QNetworkReply::OperationCanceledError:
        // A cancel counts as 20 only when the reply carries the network-reset property set to
        // true; an unset property reads as false and gives 6.
        return reply->property(PROPERTY_CANCELED_BY_NETWORK_RESET.toLatin1().constData()).toBool() ? 20 : 6;
    case QNetworkReply::HostNotFoundError:
        return 8;
    case QNetworkReply::RemoteHostClosedError:
        return 7;
    case QNetworkReply::TimeoutError:
        return 2;
    default:
        break;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? status.toInt() : 520;
}

void LogFailure(const QString& tag, const char* what, const QNetworkReply* reply, int code)
{
    WriteLog(1, tag, "%s (reply:%p) -> (net err:%d, http err:%d)", what,
             static_cast<const void*>(reply), int(reply->error()), code);
}

}  // namespace

// Returns true on failure and always sets code. Example: a 200 reply with an unknown JSON error
// name keeps code 200 and passes the range test; if 200 is accepted and no network error was seen,
// it ends with code 0 and false. The same body on a reply with no HTTP status becomes code 1 and
// fails.
bool Holvikapi::CheckError(const QString& tag, const QJsonObject& object, const QNetworkReply* reply, bool timedOut,
                           const QVector<int>& accepted, int& code)
{
    code = TransportCode(reply, timedOut);

    const bool jsonError = QString::fromLatin1(reply->rawHeader("Content-Type")).contains(QLatin1String("application/json")) &&
                           object.contains(QLatin1String("error"));
    if (jsonError) {
        const QString name = object.value(QLatin1String("error")).toString();
        bool known = false;
        for (const ErrorName& entry : kErrorNames) {
            if (name == *entry.name) {
                code = entry.code;
                known = true;
                break;
            }
        }
        if (!known && code == 520)
            code = 1;
        if (known || code < 200 || code > 399) {
            LogFailure(tag, "api error", reply, code);
            return true;
        }
    }

    // An accepted code still fails, with 5, when Qt reports a network error on the reply.
    if (accepted.contains(code)) {
        if (reply->error() == QNetworkReply::NoError) {
            code = 0;
            return false;
        }
        LogFailure(tag, "net error", reply, code);
        code = 5;
        return true;
    }
    LogFailure(tag, "api error", reply, code);
    return true;
}

void Holvikapi::GetErrorMaxUserCount(const QJsonObject& object, int& count)
{
    if (object.value(QLatin1String("error")).toString() != ERROR_MAX_USERCOUNT)
        return;
    count = JsonRead::Int(object.value(ERROR_MAX_USERCOUNT), -1);
}

void Holvikapi::GetErrorInvalidUsers(const QJsonObject& object, QVector<quint64>& ids)
{
    if (object.value(QLatin1String("error")).toString() != ERROR_INVALID_USERS)
        return;
    const QJsonArray users = object.value(ERROR_INVALID_USERS).toArray();
    for (const QJsonValue& user : users)
        ids.append(JsonRead::U64(user));
}

// Only 403 and 413 read details; other codes leave both outputs untouched, and ids are appended
// to, not replaced.
void Holvikapi::ReadUserLimits(const QJsonObject& object, int code, int& max_users,
                               QVector<quint64>& invalid_users)
{
    if (code == 403)
        GetErrorInvalidUsers(object, invalid_users);
    else if (code == 413)
        GetErrorMaxUserCount(object, max_users);
}
