// Token calls on the authentication server: logins by password, one-time password, refresh token
// and single sign-on, the password check, and the two token queries.

#include "api/ApiParse.h"
#include "api/EventRecords.h"
#include "api/JsonRead.h"
#include "api/TokenRecords.h"
#include "base/Log.h"

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QSslSocket>

#include <initializer_list>

namespace {

// Most token forms send the plain form type. Only the one-time-password call declares UTF-8
// explicitly.
const QString kForm = QStringLiteral("application/x-www-form-urlencoded");
const QString kFormUtf8 = QStringLiteral("application/x-www-form-urlencoded; charset=utf-8");

// One form field. The name is written as it is, and only the value is encoded.
struct FormItem
{
    const char* name;
    QString value;
};

// key=value pairs in the given order, every value percent-encoded (all but A-Z a-z 0-9 - . _ ~).
QByteArray Form(std::initializer_list<FormItem> items)
{
    // An empty list gives an empty body.
    QByteArray form;
    for (const FormItem& item : items) {
        if (!form.isEmpty())
            form += '&';
        form += item.name;
        form += '=';
        // Example: {"a","x y"},{"b","é"} gives "a=x%20y&b=%C3%A9". Spaces become %20, not "+", and
        // non-ASCII text goes out as its UTF-8 bytes.
        form += QUrl::toPercentEncoding(item.value);
    }
    return form;
}

// Only the password and single-sign-on logins check this before sending. The other token calls go
// out without it.
bool SslAvailable(const char* tag)
{
    if (QSslSocket::supportsSsl())
        return true;
    // No box from the library: the login window tells the user when the call is refused.
    WriteLog(1, tag, "This system does not support SSL.");
    return false;
}

// Logs record whether a secret was given (1) or not (0), never its text.
int Present(const QString& secret)
{
    return secret.isEmpty() ? 0 : 1;
}

}  // namespace

QString Holvikapi::UrlWithoutToken(const QUrl& url)
{
    QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("token")))
        return url.toString();
    QUrl copy(url);
    QUrlQuery kept;
    const auto items = query.queryItems(QUrl::FullyEncoded);
    for (const auto& item : items) {
        if (item.first != QLatin1String("token"))
            kept.addQueryItem(item.first, item.second);
    }
    // A null string removes the query entirely, so no bare "?" is left behind.
    copy.setQuery(kept.isEmpty() ? QString() : kept.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return copy.toString();
}

// Every token form goes to the authentication server without requiring a stored token. Only
// sendsToken decides whether the current token is attached, and only the password check passes
// true.
template <class Ret, class Arg>
bool Holvikapi::PostTokenForm(const char* tag, const char* path, const QString& contentType,
                              const QByteArray& form, bool sendsToken, const Arg& arg, void* context,
                              ApiCallback callback, ApiFinishedFunc parser)
{
    ApiCall call(tag, ApiServer::Auth);
    call.verb = "POST";
    call.path = QString::fromLatin1(path);
    call.body = form;
    call.contentType = contentType;
    call.needsToken = false;
    call.sendsToken = sendsToken;
    // No cached connection or credentials carry over into a login. A fresh manager would also
    // end the requests under way: only when idle.
    if (!AsyncRequestsRunning())
        RenewAsyncManager();
    return IssueCall<Ret>(call, arg, context, callback, parser);
}

bool Holvikapi::post_token_password(const post_token_password_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_token_password", 1000);
    if (!SslAvailable("Holvikapi::post_token_password"))
        return false;
    // The username and client id appear in the log as text. The password and client secret appear
    // only as presence flags.
    WriteLog(2, "Holvikapi::post_token_password", "(username:%ls, password:%d, client_id:%ls, client_secret:%d)",
             qUtf16Printable(arg.username), Present(arg.password), qUtf16Printable(arg.client_id),
             Present(arg.client_secret));
    // The fields go out in this order, and grant_type comes last.
    const QByteArray form = Form({{"client_id", arg.client_id},
                                  {"client_secret", arg.client_secret},
                                  {"password", arg.password},
                                  {"username", arg.username},
                                  {"grant_type", QStringLiteral("password")}});
    return PostTokenForm<post_token_password_Ret>("Holvikapi::post_token_password", "/oauth2/token?", kForm, form,
                                                  false, arg, context, callback,
                                                  &Holvikapi::post_token_password_finished);
}

bool Holvikapi::post_token_otp(const post_token_otp_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_token_otp", 1000);
    WriteLog(2, "Holvikapi::post_token_otp", "(username:%ls, password:%d, otp:%d, client_secret:%d)",
             qUtf16Printable(arg.username), Present(arg.password), Present(arg.otp), Present(arg.client_secret));
    const QByteArray form = Form({{"client_id", arg.client_id},
                                  {"client_secret", arg.client_secret},
                                  {"username", arg.username},
                                  {"password", arg.password},
                                  {"otp", arg.otp},
                                  {"grant_type", QStringLiteral("otp")}});
    // The only token form sent with the UTF-8 content type, to its own "/oauth2/token/otp?" path.
    return PostTokenForm<post_token_otp_Ret>("Holvikapi::post_token_otp", "/oauth2/token/otp?", kFormUtf8, form,
                                             false, arg, context, callback, &Holvikapi::post_token_otp_finished);
}

bool Holvikapi::post_token_refresh(const post_token_refresh_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_token_refresh", 1000);
    // Without a refresh token, no request goes out and the callback is never called.
    if (arg.refresh_token.isEmpty())
        return false;
    WriteLog(2, "Holvikapi::post_token_refresh", "(user_id:%ls, refresh_token:%d)", qUtf16Printable(arg.user_id),
             Present(arg.refresh_token));
    const QByteArray form =
        Form({{"grant_type", QStringLiteral("refresh_token")}, {"refresh_token", arg.refresh_token}});
    return PostTokenForm<post_token_refresh_Ret>("Holvikapi::post_token_refresh", "/oauth2/token?", kForm, form,
                                                 false, arg, context, callback,
                                                 &Holvikapi::post_token_refresh_finished);
}

bool Holvikapi::post_token_sso(const post_token_sso_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_token_sso", 1000);
    if (!SslAvailable("Holvikapi::post_token_sso"))
        return false;
    WriteLog(2, "Holvikapi::post_token_sso", "(username:%ls, client_id:%ls, client_secret:%d)",
             qUtf16Printable(arg.username), qUtf16Printable(arg.client_id), Present(arg.client_secret));
    // The same grant_type as the password login, but with no password field and sent to
    // "/oauth2/sso?".
    const QByteArray form = Form({{"client_id", arg.client_id},
                                  {"client_secret", arg.client_secret},
                                  {"username", arg.username},
                                  {"grant_type", QStringLiteral("password")}});
    return PostTokenForm<post_token_sso_Ret>("Holvikapi::post_token_sso", "/oauth2/sso?", kForm, form, false, arg,
                                             context, callback, &Holvikapi::post_token_sso_finished);
}

bool Holvikapi::post_token_validation(const post_token_validation_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::post_token_validation", 1000);
    // An empty password returns false at once. An empty username is still sent.
    if (arg.password.isEmpty())
        return false;
    const QByteArray form = Form({{"grant_type", QStringLiteral("validation")},
                                  {"username", arg.username},
                                  {"password", arg.password}});
    // The only token form that sends the current token (true here).
    return PostTokenForm<post_token_validation_Ret>("Holvikapi::post_token_validation", "/oauth2/token?", kForm,
                                                    form, true, arg, context, callback,
                                                    &Holvikapi::post_token_validation_finished);
}

bool Holvikapi::get_token(const get_token_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_token", 1000);
    // With no stored access token, nothing is issued.
    const QString token = GetAccessToken();
    if (token.isEmpty())
        return false;
    // The service reads the token from the query; it stays out of the kept URL and the log.
    ApiCall call("Holvikapi::get_token", ApiServer::Auth);
    // The token is encoded so that "&", "=" or "+" in it cannot split or change the query.
    call.path = QStringLiteral("/v1?token=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
    call.contentType = JsonContentType();
    ApiReply* tracked = nullptr;
    if (!IssueCall<get_token_Ret>(call, arg, context, callback, &Holvikapi::get_token_finished, &tracked))
        return false;
    // After issuing, the request URL kept in the pending result loses its token item. Everything
    // that later reads result_->arg then sees the stripped form.
    if (tracked) {
        auto* result = static_cast<get_token_Ret*>(tracked->result_);
        result->arg.request_url = UrlWithoutToken(QUrl(result->arg.request_url));
    }
    return true;
}

bool Holvikapi::get_sso_token(const get_sso_token_Arg& arg, void* context, ApiCallback callback)
{
    ExecTimeGuard guard("Holvikapi::get_sso_token", 1000);
    ApiCall call("Holvikapi::get_sso_token", ApiServer::Auth);
    call.path = QStringLiteral("/%1/auth/sso_token").arg(Version());
    call.contentType = JsonContentType();
    return IssueCall<get_sso_token_Ret>(call, arg, context, callback, &Holvikapi::get_sso_token_finished);
}

// The kLogin flag is true only for the password and single-sign-on logins. Those alone read the
// one-time-password hint on failure and sign the old session out on success.
template <class Ret, bool kLogin>
void Holvikapi::ParseTokenReply(const char* tag, void* api, QNetworkReply* reply, ApiReply* apiReply,
                                bool (Holvikapi::*method)(const decltype(Ret::arg)&, void*, ApiCallback))
{
    ExecTimeGuard guard(tag, 1000);
    ApiParse<Ret> parse(api, reply, apiReply);
    Ret* ret = parse.Result();
    // On failure, the stored tokens are left untouched and the method returns after Finish.
    if (!parse.Check(QString::fromLatin1(tag), {200}, method)) {
        if constexpr (kLogin) {
            const QJsonObject description = parse.Object().value(QLatin1String("error_description")).toObject();
            // The otp_to and expires fields are read only when Check set 17 and error_description
            // is a non-empty object. A string description yields an empty object here and is
            // skipped.
            if (ret->http_result == 17 && !description.isEmpty()) {
                ret->otp_to = JsonRead::Text(description.value(QLatin1String("otp_to")));
                ret->expires = JsonRead::Int(description.value(QLatin1String("expires")));
            }
        }
        parse.Finish();
        return;
    }

    // A login while signed in: the old session leaves the event server first, with its own token.
    if (kLogin && SessionExist()) {
        put_events_Arg away;
        away.state = 0;
        // Null context and callback: no reply to this call is handled here. It is issued before
        // SetAccessToken replaces the token below.
        parse.Api()->put_events(away, nullptr, nullptr);
    }

    const QJsonObject& object = parse.Object();
    ret->expires_in = JsonRead::U64(object.value(QLatin1String("expires_in")));
    ret->access_token = JsonRead::Text(object.value(QLatin1String("access_token")));
    ret->token_type = JsonRead::Text(object.value(QLatin1String("token_type")));
    ret->refresh_token = JsonRead::Text(object.value(QLatin1String("refresh_token")));

    // The four values are stored even when the reply left them empty, which overwrites the
    // previous session's values.
    SetAccessToken(ret->access_token);
    SetTokenType(ret->token_type);
    // The number is cut to its low 32 bits and then read as an int. For example, 3600 stays 3600,
    // 3000000000 becomes -1294967296, and 4294967301 becomes 5.
    SetExpiresIn(static_cast<int>(static_cast<quint32>(ret->expires_in)));
    SetRefreshToken(ret->refresh_token);
    // Only the presence of each token is logged, never its text.
    WriteLog(2, tag, "token stored (access_token:%d, refresh_token:%d, expires_in:%llu)",
             Present(ret->access_token), Present(ret->refresh_token), ret->expires_in);
    parse.Finish();
}

void Holvikapi::post_token_password_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ParseTokenReply<post_token_password_Ret, true>("Holvikapi::post_token_password_finished", api, reply, apiReply,
                                             &Holvikapi::post_token_password);
}

void Holvikapi::post_token_otp_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    // The one-time-password and refresh replies parse as non-logins. They skip the sign-out of a
    // live session and the code-17 hint.
    ParseTokenReply<post_token_otp_Ret, false>("Holvikapi::post_token_otp_finished", api, reply, apiReply,
                                        &Holvikapi::post_token_otp);
}

void Holvikapi::post_token_refresh_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ParseTokenReply<post_token_refresh_Ret, false>("Holvikapi::post_token_refresh_finished", api, reply, apiReply,
                                            &Holvikapi::post_token_refresh);
}

void Holvikapi::post_token_sso_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ParseTokenReply<post_token_sso_Ret, true>("Holvikapi::post_token_sso_finished", api, reply, apiReply,
                                        &Holvikapi::post_token_sso);
}

void Holvikapi::post_token_validation_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::post_token_validation_finished", 1000);
    ApiParse<post_token_validation_Ret> parse(api, reply, apiReply);
    // A status other than 200 keeps whatever result Check set.
    if (parse.Check(QStringLiteral("Holvikapi::post_token_validation_finished"), {200},
                    &Holvikapi::post_token_validation)) {
        // Exactly "true": anything else, even with a trailing line break, is a wrong password.
        if (parse.Body() != "true")
            parse.Result()->http_result = 10;
    }
    parse.Finish();
}

void Holvikapi::get_token_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_token_finished", 1000);
    ApiParse<get_token_Ret> parse(api, reply, apiReply);
    if (parse.Check(QStringLiteral("Holvikapi::get_token_finished"), {200}, &Holvikapi::get_token)) {
        get_token_Ret* ret = parse.Result();
        // The validity period and user index are read only on a 200. The token itself is not
        // stored again.
        ret->expires_in = JsonRead::U64(parse.Object().value(QLatin1String("expires_in")));
        ret->user_idx = JsonRead::U64(parse.Object().value(QLatin1String("userIdx")));
    }
    parse.Finish();
}

void Holvikapi::get_sso_token_finished(void* api, QNetworkReply* reply, ApiReply* apiReply)
{
    ExecTimeGuard guard("Holvikapi::get_sso_token_finished", 1000);
    ApiParse<get_sso_token_Ret> parse(api, reply, apiReply);
    // Only the single-sign-on token is read. Nothing is stored on the API object.
    if (parse.Check(QStringLiteral("Holvikapi::get_sso_token_finished"), {200}, &Holvikapi::get_sso_token))
        parse.Result()->sso_token = JsonRead::Text(parse.Object().value(QLatin1String("sso_token")));
    parse.Finish();
}
