// Token calls against the local service over loopback HTTPS: what goes out, what is stored, what
// reaches the callback, and that no token or secret reaches the log.

#include "tests/support/ServiceFixture.h"

#include "api/EventRecords.h"
#include "api/TokenRecords.h"

namespace {

// Canned successful token reply, reused by several tests, that stores access token A, refresh
// token R and an expiry of 3600; tests that expect "A" as the stored access token depend on it.
const QByteArray kTokenReply =
    R"({"access_token":"A","token_type":"bearer","refresh_token":"R","expires_in":3600})";

// The default password contains a space so the form body shows how a space is encoded: it must
// come out as %20, not as a plus sign.
post_token_password_Arg PasswordArg(const QString& user = QStringLiteral("u1"),
                                    const QString& password = QStringLiteral("p w"))
{
    post_token_password_Arg arg;
    arg.username = user;
    arg.password = password;
    arg.client_id = QStringLiteral("holvik-desktop");
    arg.client_secret = QStringLiteral("s3cr3t/+=");
    return arg;
}

// Scripts a single JSON answer for a POST to the auth role at the given path, with the status and
// body the caller picks, so one helper serves success, error and OTP cases.
void ScriptToken(LocalService& service, const char* path, int status, const QByteArray& body)
{
    Answer answer = Response::Text(body, status, "application/json");
    answer.times = 1;
    service.Script(Role::Auth, "POST", QString::fromLatin1(path), answer);
}

// Checks the details of an otp_required answer: where the code went and how long it lasts.
template <class Ret>
std::function<void(const Ret&)> OtpDetails(const QString& otpTo, int expires)
{
    // Captures by value so the check outlives the data function that builds it; the returned
    // callable inspects the OTP fields of whichever Ret type the row uses.
    return [=](const Ret& ret) {
        QCOMPARE(ret.otp_to, otpTo);
        QCOMPARE(ret.expires, expires);
    };
}

}  // namespace

// Each test starts from a reset service, set up by init. Tests that need stored tokens set them
// through the static Holvikapi setters before calling, so their checks do not depend on the order
// in which tests run.
class TestTokens : public QObject
{
    Q_OBJECT

    LocalService service_;

private slots:
    void initTestCase()
    {
        SetTraceSwitch(2);
        // On failure the message carries the service's own error string, not a bare false.
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }
    void init() { QVERIFY(ResetService(service_)); }
    void cleanupTestCase() { service_.Stop(); }

    // Covers the full password login: the form that is sent, the tokens that are stored, the reuse
    // of the new token, and that no credential shows up in the log.
    void passwordLoginSendsTheFormAndStoresTheTokens()
    {
        Holvikapi api;
        LogTail log;
        ScriptToken(service_, "/oauth2/token", 200, kTokenReply);
        const post_token_password_Ret results =
            CallOnce<post_token_password_Ret>(api, &Holvikapi::post_token_password, PasswordArg());

        const auto requests = service_.Requests(Role::Auth);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("POST"));
        // The target keeps a trailing question mark even though the query is empty, and the test
        // pins that exact form.
        QCOMPARE(requests[0].target, QByteArray("/oauth2/token?"));
        // Fields go out in a fixed order, with password before username and grant_type last. The
        // slash, plus and equals of the client secret are percent-encoded as %2F, %2B and %3D, and
        // the space in the password as %20.
        QCOMPARE(requests[0].body, QByteArray("client_id=holvik-desktop&client_secret=s3cr3t%2F%2B%3D&password=p%20w"
                                              "&username=u1&grant_type=password"));
        QCOMPARE(requests[0].Header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // A login request carries no Authorization header, because no token is needed to obtain
        // one.
        QVERIFY(!requests[0].HasHeader("Authorization"));

        const post_token_password_Ret& ret = results;
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.access_token, QStringLiteral("A"));
        QCOMPARE(ret.expires_in, quint64(3600));
        // The Ret echoes the argument, including how many requests the call used: here exactly
        // one.
        QCOMPARE(ret.arg.request_count, 1);
        QCOMPARE(Holvikapi::GetAccessToken(), QStringLiteral("A"));
        QCOMPARE(Holvikapi::GetRefreshToken(), QStringLiteral("R"));
        QCOMPARE(Holvikapi::GetExpiresIn(), 3600);
        // No session was held, so nothing went to the event server.
        QCOMPARE(service_.RequestCount(Role::Event), 0);

        // The next call is authorised with the new token.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v3/auth/sso_token"),
                        Response::Text(R"({"sso_token":"S"})", 200, "application/json"));
        get_sso_token_Arg ssoArg;
        ssoArg.team = 7;
        const get_sso_token_Ret sso = CallOnce<get_sso_token_Ret>(api, &Holvikapi::get_sso_token, ssoArg);
        // The header is built from the stored token type and the new access token, "bearer" plus
        // "A", which shows that the login reply was stored before the next call was built.
        QCOMPARE(service_.Requests(Role::Auth).last().Header("Authorization"), QByteArray("bearer A"));
        QCOMPARE(sso.sso_token, QStringLiteral("S"));
        QCOMPARE(sso.arg.team, quint64(7));

        const QByteArray text = log.Text();
        // The log must name the call, so the absence checks below are made against a log that
        // really was written.
        QVERIFY(text.contains("Holvikapi::post_token_password"));
        // Searches for the raw and the percent-encoded password, part of the client secret, the
        // quoted access token, the header form and the refresh token in parentheses. A match
        // reports which string leaked.
        for (const char* secret : {"p w", "p%20w", "s3cr3t", "\"A\"", "bearer A", "(R)"})
            QVERIFY2(!text.contains(secret), secret);
    }

    void loginFormsOfTheOtherCalls_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        post_token_otp_Arg otp;
        // Comma expressions fill every field in one statement. The space in the otp becomes %20
        // and the @ in the username becomes %40.
        otp.client_id = "c", otp.client_secret = "s", otp.username = "u@x", otp.password = "p", otp.otp = "0 12";
        // The OTP login differs from the others in two ways: its content type adds a utf-8
        // charset, and its body puts username before password.
        QTest::newRow("otp") << Call<post_token_otp_Ret>(&Holvikapi::post_token_otp, otp)
                             << QByteArray("/oauth2/token/otp?")
                             << QByteArray("application/x-www-form-urlencoded; charset=utf-8")
                             << QByteArray("client_id=c&client_secret=s&username=u%40x&password=p&otp=0%2012"
                                           "&grant_type=otp");
        post_token_refresh_Arg refresh;
        refresh.user_id = "u@x";
        refresh.refresh_token = "r+y";
        // The user_id set above never appears in the body. Refresh sends only grant_type and the
        // token, and the plus in "r+y" is encoded as %2B so it cannot be read back as a space.
        QTest::newRow("refresh") << Call<post_token_refresh_Ret>(&Holvikapi::post_token_refresh, refresh)
                                 << QByteArray("/oauth2/token?") << QByteArray("application/x-www-form-urlencoded")
                                 << QByteArray("grant_type=refresh_token&refresh_token=r%2By");
        post_token_sso_Arg sso;
        sso.client_id = "c", sso.client_secret = "s", sso.username = "u@x";
        // The SSO form sends grant_type=password but no password field.
        QTest::newRow("sso") << Call<post_token_sso_Ret>(&Holvikapi::post_token_sso, sso) << QByteArray("/oauth2/sso?")
                             << QByteArray("application/x-www-form-urlencoded")
                             << QByteArray("client_id=c&client_secret=s&username=u%40x&grant_type=password");
    }
    void loginFormsOfTheOtherCalls()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // The scripted path drops the final question mark of the expected target. For example,
        // "/oauth2/token/otp?" is scripted as "/oauth2/token/otp".
        ScriptToken(service_, target.chopped(1).constData(), 200, kTokenReply);
        QCOMPARE(call.Once().http_result, 0);
        const auto request = service_.Requests(Role::Auth).last();
        QCOMPARE(request.target, target);
        QCOMPARE(request.Header("Content-Type"), contentType);
        QCOMPARE(request.body, body);
        QVERIFY(!request.HasHeader("Authorization"));
        // Every row is answered with kTokenReply, so each of these calls must store its access
        // token, just as the password login does.
        QCOMPARE(Holvikapi::GetAccessToken(), QStringLiteral("A"));
    }

    void otpRequiredFillsTheDetailsAndKeepsTheTokens_data()
    {
        QTest::addColumn<ServiceCall>("call");  // checks where the code went and how long it lasts
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // With a full description the callback must see otp_to and expires. With an empty
        // description it must see an empty string and zero.
        const QByteArray full = R"({"error":"otp_required","error_description":{"otp_to":"u***@x","expires":180}})";
        const QByteArray empty = R"({"error":"otp_required","error_description":{}})";
        QTest::newRow("password, details")
            << Call<post_token_password_Ret>(&Holvikapi::post_token_password, PasswordArg(),
                                             OtpDetails<post_token_password_Ret>(QStringLiteral("u***@x"), 180))
            << QByteArray("/oauth2/token") << full;
        QTest::newRow("password, empty description")
            << Call<post_token_password_Ret>(&Holvikapi::post_token_password, PasswordArg(),
                                             OtpDetails<post_token_password_Ret>(QString(), 0))
            << QByteArray("/oauth2/token") << empty;
        post_token_sso_Arg sso;
        sso.username = "u";
        QTest::newRow("sso, details") << Call<post_token_sso_Ret>(&Holvikapi::post_token_sso, sso,
                                                                  OtpDetails<post_token_sso_Ret>(QStringLiteral("u***@x"), 180))
                                      << QByteArray("/oauth2/sso") << full;
    }
    void otpRequiredFillsTheDetailsAndKeepsTheTokens()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        // Known tokens are planted first so the test can show that an otp_required failure leaves
        // them untouched.
        Holvikapi::SetAccessToken(QStringLiteral("OLD"));
        Holvikapi::SetRefreshToken(QStringLiteral("OLDR"));
        Holvikapi::SetExpiresIn(99);
        ScriptToken(service_, path.constData(), 400, body);
        // The code 17 is the one the error table below expects for otp_required, with or without a
        // description.
        QCOMPARE(call.Once().http_result, 17);
        QCOMPARE(Holvikapi::GetAccessToken(), QStringLiteral("OLD"));
        QCOMPARE(Holvikapi::GetRefreshToken(), QStringLiteral("OLDR"));
        QCOMPARE(Holvikapi::GetExpiresIn(), 99);
        QCOMPARE(service_.RequestCount(Role::Event), 0);  // a failed login leaves the session alone
    }

    void loginErrorsBecomeResultCodes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        // Each row maps an error name from a JSON body to a result code, and the HTTP status alone
        // does not choose it: both 400 rows give different codes.
        QTest::newRow("id_pw_not_match") << 400 << QByteArray(R"({"error":"id_pw_not_match"})") << 10;
        QTest::newRow("invalid_client") << 401 << QByteArray(R"({"error":"invalid_client"})") << 12;
        QTest::newRow("expired_password") << 400 << QByteArray(R"({"error":"expired_password"})") << 15;
        QTest::newRow("otp_required without description") << 400 << QByteArray(R"({"error":"otp_required"})") << 17;
        // When the body holds no known error, the result code is the HTTP status itself, 500 or
        // 204.
        QTest::newRow("server error") << 500 << QByteArray("oops") << 500;
        QTest::newRow("no content") << 204 << QByteArray() << 204;
    }
    void loginErrorsBecomeResultCodes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        ScriptToken(service_, "/oauth2/token", status, body);
        Holvikapi api;
        const post_token_password_Ret ret =
            CallOnce<post_token_password_Ret>(api, &Holvikapi::post_token_password, PasswordArg());
        QCOMPARE(ret.http_result, code);
        // OTP details stay empty unless the reply is an otp_required with a description.
        QVERIFY(ret.otp_to.isEmpty());
        QVERIFY(Holvikapi::GetAccessToken().isEmpty());
    }

    void validationNeedsExactlyTrue_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        // Only the exact body "true" gives 0. A trailing line feed, "false" or an empty body all
        // give 10.
        QTest::newRow("true") << QByteArray("true") << 0;
        QTest::newRow("false") << QByteArray("false") << 10;
        QTest::newRow("true and a line feed") << QByteArray("true\n") << 10;
        QTest::newRow("empty") << QByteArray() << 10;
    }
    void validationNeedsExactlyTrue()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        // Tokens are planted because validation is sent with the stored token and must not replace
        // it, even when the reply is a successful "true".
        Holvikapi::SetAccessToken(QStringLiteral("T"));
        Holvikapi::SetTokenType(QStringLiteral("bearer"));
        Holvikapi::SetRefreshToken(QStringLiteral("TR"));
        ScriptToken(service_, "/oauth2/token", 200, body);
        Holvikapi api;
        LogTail log;
        post_token_validation_Arg arg;
        arg.username = "u1";
        arg.password = "pa&ss";
        const post_token_validation_Ret ret =
            CallOnce<post_token_validation_Ret>(api, &Holvikapi::post_token_validation, arg);
        QCOMPARE(ret.http_result, code);
        const auto request = service_.Requests(Role::Auth).last();
        // Validation sends grant_type first. The ampersand in the password is encoded as %26 so it
        // cannot split the form.
        QCOMPARE(request.body, QByteArray("grant_type=validation&username=u1&password=pa%26ss"));
        QCOMPARE(request.Header("Authorization"), QByteArray("bearer T"));
        QCOMPARE(Holvikapi::GetAccessToken(), QStringLiteral("T"));
        QCOMPARE(Holvikapi::GetRefreshToken(), QStringLiteral("TR"));
        QVERIFY(!log.Text().contains("pa&ss"));
    }

    // Each call is turned down on the client side: a refresh without a refresh token, a validation
    // without a password, and the two token queries without an access token.
    void refusedBeforeSending()
    {
        Holvikapi api;
        QVERIFY(SendRefused(api, &Holvikapi::post_token_refresh, post_token_refresh_Arg()));
        post_token_validation_Arg noPassword;
        noPassword.username = "u1";
        QVERIFY(SendRefused(api, &Holvikapi::post_token_validation, noPassword));
        // Without an access token the token queries are not sent.
        QVERIFY(SendRefused(api, &Holvikapi::get_token, get_token_Arg()));
        QVERIFY(SendRefused(api, &Holvikapi::get_sso_token, get_sso_token_Arg()));
        // Nothing arrived at the service and the object counts no pending request, so the refusals
        // happened before any send.
        QVERIFY(NothingReached(service_, Role::Auth));
        QCOMPARE(api.GetRequestCount(), 0);
    }

    void replyWithoutRefreshTokenEmptiesTheStoredOne()
    {
        Holvikapi::SetAccessToken(QStringLiteral("T"));
        Holvikapi::SetRefreshToken(QStringLiteral("R0"));
        // The reply leaves out refresh_token and gives expires_in as a quoted string, which checks
        // both the string-to-number path and that a missing field empties the stored value.
        ScriptToken(service_, "/oauth2/token", 200, R"({"access_token":"A2","token_type":"bearer","expires_in":"60"})");
        Holvikapi api;
        post_token_refresh_Arg arg;
        arg.user_id = "u1";
        arg.refresh_token = Holvikapi::GetRefreshToken();
        const post_token_refresh_Ret ret = CallOnce<post_token_refresh_Ret>(api, &Holvikapi::post_token_refresh, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.arg.user_id, QStringLiteral("u1"));
        QCOMPARE(Holvikapi::GetAccessToken(), QStringLiteral("A2"));
        QCOMPARE(Holvikapi::GetExpiresIn(), 60);  // numeric text counts
        QCOMPARE(Holvikapi::GetRefreshToken(), QString());
        // A refresh is no new login: the event server is not told anything.
        QCOMPARE(service_.RequestCount(Role::Event), 0);
    }

    // When a login starts while an access token is already stored, a presence PUT carrying the old
    // token goes to the event role first.
    void secondLoginFirstEndsTheOldSession()
    {
        Holvikapi::SetAccessToken(QStringLiteral("OLD"));
        Holvikapi::SetTokenType(QStringLiteral("bearer"));
        ScriptToken(service_, "/oauth2/token", 200, kTokenReply);
        service_.Script(Role::Event, "PUT", QStringLiteral("/v3/events/0"),
                        Response::Text(R"({"state":0})", 200, "application/json"));
        Holvikapi api;
        const post_token_password_Ret ret =
            CallOnce<post_token_password_Ret>(api, &Holvikapi::post_token_password, PasswordArg());
        QCOMPARE(ret.http_result, 0);
        // The event request is awaited separately because it can arrive after the login callback.
        // TimeFactor scales the five-second limit.
        QVERIFY(service_.WaitForRequests(Role::Event, 1, 5000 * TimeFactor()));
        const auto request = service_.Requests(Role::Event).first();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.target, QByteArray("/v3/events/0"));
        QCOMPARE(request.Header("Authorization"), QByteArray("bearer OLD"));
        QCOMPARE(Holvikapi::GetAccessToken(), QStringLiteral("A"));
        // The presence call is not tracked: nothing else is pending once the login reported.
        QTRY_COMPARE(api.GetRequestCount(), 0);
    }

    void getTokenKeepsTheTokenOutOfTheUrlAndTheLog()
    {
        // Signs in user 103 on the service, and the token it returns is what get_token must
        // report.
        const ServiceState::Token token = SignIn(service_, 103);
        Holvikapi api;
        LogTail log;
        const get_token_Ret ret = CallOnce<get_token_Ret>(api, &Holvikapi::get_token, get_token_Arg());
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.user_idx, quint64(103));
        QCOMPARE(ret.expires_in, quint64(token.expiresIn));

        const auto request = service_.Requests(Role::Auth).last();
        QCOMPARE(request.Path(), QByteArray("/v1"));
        // The token goes in the query, percent-encoded, and is also sent in the Authorization
        // header.
        QCOMPARE(request.Query(), "token=" + QUrl::toPercentEncoding(token.accessToken));
        QCOMPARE(request.Header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.Header("Authorization"), "bearer " + token.accessToken.toUtf8());

        QVERIFY(!ret.arg.request_url.isEmpty());
        QCOMPARE(QUrl(ret.arg.request_url).path(), QStringLiteral("/v1"));
        // The request_url kept in the Ret keeps the /v1 path but drops the token, and the log
        // omits it as well.
        QVERIFY(!ret.arg.request_url.contains(token.accessToken));
        QVERIFY(!log.Text().contains(token.accessToken.toUtf8()));
    }

    // The held answer keeps the GET open until the test acts. Waiting for HeldCount to reach 1
    // makes sure the request was sent before OnNetworkReset is called.
    void networkResetDoesNotLogTheQueryToken()
    {
        SignIn(service_);
        Answer hold = Response::Text("{}", 200, "application/json");
        hold.mode = Response::Hold;
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1"), hold);
        Holvikapi api;
        LogTail log;
        Results<get_token_Ret> results;
        QVERIFY(api.get_token(get_token_Arg(), &results, &Results<get_token_Ret>::Callback));
        QTRY_COMPARE(service_.HeldCount(), 1);
        api.OnNetworkReset();
        QVERIFY(results.Wait());
        // A network reset ends the pending call with result code 20.
        QCOMPARE(results.Last().http_result, 20);
        const QByteArray text = log.Text();
        // The reply line with its URL must be logged, but with neither the token value nor the
        // token= query part.
        QVERIFY(text.contains("reply [url:"));
        QVERIFY(!text.contains(Holvikapi::GetAccessToken().toUtf8()));
        QVERIFY(!text.contains("token="));
    }

    void loginPendingBesideAnotherRequestOfTheSameObject()
    {
        // A login drops cached connections; a request already under way on the object survives it.
        SignIn(service_);
        Answer hold = Response::Text(R"({"state":1})", 200, "application/json");
        hold.mode = Response::Hold;
        service_.Script(Role::Event, "PUT", QStringLiteral("/v3/events/1"), hold);
        Holvikapi api;
        Results<put_events_Ret> presence;
        put_events_Arg arg;
        arg.state = 1;
        // The presence PUT is held open on the event role so that it is still pending while the
        // refresh runs on the same object.
        QVERIFY(api.put_events(arg, &presence, &Results<put_events_Ret>::Callback));
        QTRY_COMPARE(service_.HeldCount(), 1);

        ScriptToken(service_, "/oauth2/token", 200, kTokenReply);
        post_token_refresh_Arg refreshArg;
        refreshArg.refresh_token = "R";
        const post_token_refresh_Ret refresh =
            CallOnce<post_token_refresh_Ret>(api, &Holvikapi::post_token_refresh, refreshArg);
        QCOMPARE(refresh.http_result, 0);

        // The PUT is released only after the refresh has finished, and it must still complete with
        // its own state.
        service_.ReleaseHeld();
        QVERIFY(presence.Wait());
        QCOMPARE(presence.Last().http_result, 0);
        QCOMPARE(presence.Last().state, 1);
    }

    // Goes through the service's built-in OTP flow: a password login that returns otp_required
    // with a masked address, a rejected code and then an accepted one, a token query, a refresh,
    // and the failure of the replaced token.
    void oneTimePasswordLoginAgainstTheService()
    {
        // The built-in endpoints: otp_required, the otp login, the token queries and a refresh.
        Holvikapi api;
        LogTail log;
        const post_token_password_Ret first = CallOnce<post_token_password_Ret>(
            api, &Holvikapi::post_token_password, PasswordArg("otp.user@vrel.example", "otp-pass"));
        QCOMPARE(first.http_result, 17);
        QCOMPARE(first.otp_to, QStringLiteral("o***@vrel.example"));
        QCOMPARE(first.expires, 180);

        post_token_otp_Arg otp;
        otp.client_id = "holvik-desktop";
        otp.client_secret = "secret";
        otp.username = "otp.user@vrel.example";
        otp.password = "otp-pass";
        otp.otp = "000000";
        post_token_otp_Ret second = CallOnce<post_token_otp_Ret>(api, &Holvikapi::post_token_otp, otp);
        // A wrong code gives 19 and stores no token.
        QCOMPARE(second.http_result, 19);
        QVERIFY(Holvikapi::GetAccessToken().isEmpty());
        otp.otp = "123456";
        second = CallOnce<post_token_otp_Ret>(api, &Holvikapi::post_token_otp, otp);
        QCOMPARE(second.http_result, 0);
        const QString access = Holvikapi::GetAccessToken();
        QVERIFY(!access.isEmpty());
        QCOMPARE(Holvikapi::GetExpiresIn(), 3600);

        get_token_Ret info = CallOnce<get_token_Ret>(api, &Holvikapi::get_token, get_token_Arg());
        QCOMPARE(info.http_result, 0);
        // The token query after the OTP login reports user 109.
        QCOMPARE(info.user_idx, quint64(109));

        post_token_refresh_Arg refreshArg;
        refreshArg.refresh_token = Holvikapi::GetRefreshToken();
        const QString oldRefresh = refreshArg.refresh_token;
        const post_token_refresh_Ret refresh =
            CallOnce<post_token_refresh_Ret>(api, &Holvikapi::post_token_refresh, refreshArg);
        QCOMPARE(refresh.http_result, 0);
        // A refresh must store a new access token and a non-empty refresh token.
        QVERIFY(Holvikapi::GetAccessToken() != access);
        QVERIFY(!Holvikapi::GetRefreshToken().isEmpty());

        // The old token no longer works; the service says so by name.
        Holvikapi::SetAccessToken(access);
        info = CallOnce<get_token_Ret>(api, &Holvikapi::get_token, get_token_Arg());
        // The service rejects the replaced access token with a plain 401.
        QCOMPARE(info.http_result, 401);

        const QByteArray text = log.Text();
        // The list includes the current refresh token as well as the old one, so tokens from both
        // rounds are checked against the log.
        for (const QString& secret : {access, oldRefresh, Holvikapi::GetRefreshToken(), QStringLiteral("otp-pass"),
                                      QStringLiteral("123456")})
            QVERIFY2(!text.contains(secret.toUtf8()), qPrintable(secret));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestTokens)
#include "tst_tokens.moc"
