// The two permission calls against the local service over a real loopback socket.

#include "api/Holvikapi.h"
#include "api/PermissionRecords.h"
#include "api/ServerRecords.h"
#include "localservice/LocalService.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QJsonArray>

namespace {

// Builds the argument shared by every internal-check test: caller_value 42 and two rooms. The
// first room's id, 9007199254740993, is 2^53 + 1, which a double cannot hold exactly, so the exact
// compare on the returned copy would catch any rounding along the way.
get_internal_permission_check_Arg CheckArg()
{
    get_internal_permission_check_Arg arg;
    arg.caller_value = 42;
    room_info room;
    room.room = 9007199254740993ULL;
    room.name = QStringLiteral("backup me");
    // The second room is default-constructed. The tests check it only through its state, which
    // they expect to read back as 1.
    arg.rooms = {room, room_info()};
    return arg;
}

}  // namespace

class TestPermission : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void accessPermissionWithoutLogin();
    void accessPermission_data();
    void accessPermission();
    void internalCheck_data();
    void internalCheck();
    void internalCheckFromTheService_data();
    void internalCheckFromTheService();
    void internalCheckNeedsToken();

private:
    // One service is shared by every test function. It is started once in initTestCase, stopped
    // once in cleanupTestCase, and reset before each test and each data row in init.
    LocalService service_;
};

void TestPermission::initTestCase()
{
    // If the service cannot start, QVERIFY2 fails the whole test case and prints the service's own
    // error text.
    QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
}

void TestPermission::init()
{
    // init runs before every test function and every data row. Clearing the scripts and the
    // recorded requests makes each request count and index below see only the current call.
    StartRound(service_);
    service_.ClearScripts();
    service_.ClearRequests();
    // Some rows put their own deny lists into this state. Resetting it here keeps one row's list
    // out of the next row.
    service_.State().SetValue(QStringLiteral("access_permission"), QJsonObject());
    // A few tests clear or replace the token, so the "bearer"/"tok" pair is restored each time.
    // The Authorization checks below expect exactly "bearer tok".
    Holvikapi::SetTokenType(QStringLiteral("bearer"));
    Holvikapi::SetAccessToken(QStringLiteral("tok"));
}

void TestPermission::cleanupTestCase()
{
    service_.Stop();
}

void TestPermission::accessPermissionWithoutLogin()
{
    // Before the first login: no token at all, and the address may be empty.
    Holvikapi::SetTokenType(QString());
    Holvikapi::SetAccessToken(QString());
    get_access_permission_Arg arg;
    arg.user_id = QStringLiteral("someone@example.com");
    arg.sso_login = true;
    const get_access_permission_Ret ret = CallOnce<get_access_permission_Ret>(&Holvikapi::get_access_permission, arg);
    QCOMPARE(ret.http_result, 0);  // the service answers 204 without a body

    const auto requests = service_.Requests(Role::Auth);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    // An empty address still sends the "addr" parameter, with an empty value.
    QCOMPARE(requests[0].target, QByteArray("/oauth2/access/permission?addr="));
    // (Its "Authorization" is a lone blank here, which the service's HTTP parser does not record.)
    QVERIFY(requests[0].Header("User-Agent").startsWith("Holvik/"));
    // The caller's own fields come back.
    QCOMPARE(ret.arg.user_id, QStringLiteral("someone@example.com"));
    QVERIFY(ret.arg.sso_login);
    // ret.arg carries the call's own bookkeeping as well as the caller's fields: one request, and
    // the URL it went to.
    QCOMPARE(ret.arg.request_count, 1);
    QVERIFY(ret.arg.request_url.endsWith(QStringLiteral("/oauth2/access/permission?addr=")));
}

void TestPermission::accessPermission_data()
{
    QTest::addColumn<QString>("addr");
    // Rows with 0 leave the path unscripted, so the service answers from the deny list that
    // accessPermission stores in its state.
    QTest::addColumn<int>("scripted");  // 0: the service's own answer
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("result");
    QTest::newRow("empty address") << QString() << 0 << QByteArray("/oauth2/access/permission?addr=") << 0;
    QTest::newRow("allowed") << QStringLiteral("10.0.0.7") << 0
                             << QByteArray("/oauth2/access/permission?addr=10.0.0.7") << 0;
    QTest::newRow("denied address") << QStringLiteral("10.9.9.9") << 0
                                    << QByteArray("/oauth2/access/permission?addr=10.9.9.9") << 403;
    // The address is percent-encoded: the space becomes %20, '&' becomes %26 and '=' becomes %3D.
    // Because of this, the value cannot split into extra query parameters.
    QTest::newRow("encoded") << QStringLiteral("a b&c=d") << 0
                             << QByteArray("/oauth2/access/permission?addr=a%20b%26c%3Dd") << 0;
    // A scripted 200 with an empty body counts as success (0), just like the service's own 204
    // answer.
    QTest::newRow("200 accepted") << QStringLiteral("1.2.3.4") << 200
                                  << QByteArray("/oauth2/access/permission?addr=1.2.3.4") << 0;
    QTest::newRow("other status") << QStringLiteral("1.2.3.4") << 404
                                  << QByteArray("/oauth2/access/permission?addr=1.2.3.4") << 404;
}

void TestPermission::accessPermission()
{
    QFETCH(QString, addr);
    QFETCH(int, scripted);
    QFETCH(QByteArray, target);
    QFETCH(int, result);
    // This is set after init's reset, so the deny list holds for this row only.
    service_.State().SetValue(QStringLiteral("access_permission"),
                              QJsonObject{{QStringLiteral("denied_addrs"), QJsonArray{QStringLiteral("10.9.9.9")}}});
    // For scripted rows, the Auth role answers this path with an empty text body of the given
    // status, in place of the state-based answer.
    if (scripted != 0)
        service_.Script(Role::Auth, "GET", QStringLiteral("/oauth2/access/permission"),
                        LocalService::Response::Text(QByteArray(), scripted));

    get_access_permission_Arg arg;
    arg.addr = addr;
    const get_access_permission_Ret ret = CallOnce<get_access_permission_Ret>(&Holvikapi::get_access_permission, arg);
    QCOMPARE(ret.http_result, result);
    QCOMPARE(service_.Requests(Role::Auth).size(), 1);
    QCOMPARE(service_.Requests(Role::Auth)[0].target, target);
    QCOMPARE(service_.Requests(Role::Auth)[0].Header("Authorization"), QByteArray("bearer tok"));
    QCOMPARE(ret.arg.addr, addr);
}

void TestPermission::internalCheck_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("result");
    QTest::newRow("200 allows") << 200 << 0;
    // Unlike the access-permission call, the internal check treats 204 as a failure and passes it
    // through. Only 200 maps to 0.
    QTest::newRow("204 is not an answer") << 204 << 204;
    QTest::newRow("403 refuses") << 403 << 403;
}

void TestPermission::internalCheck()
{
    QFETCH(int, status);
    QFETCH(int, result);
    // A 204 carries no body, so it is scripted as Empty. Every other status gets an empty JSON
    // object.
    service_.Script(Role::Auth, "GET", QStringLiteral("/internal/permission/check"),
                    status == 204 ? LocalService::Response::Empty(204)
                                  : LocalService::Response::Json(QJsonObject(), status));
    const get_internal_permission_check_Arg arg = CheckArg();
    const get_internal_permission_check_Ret ret =
        CallOnce<get_internal_permission_check_Ret>(&Holvikapi::get_internal_permission_check, arg);
    QCOMPARE(ret.http_result, result);

    const auto requests = service_.Requests(Role::Auth);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    QCOMPARE(requests[0].target, QByteArray("/internal/permission/check"));
    QCOMPARE(requests[0].Header("Authorization"), QByteArray("bearer tok"));
    // The request declares JSON content but has an empty body. The rooms and caller_value in the
    // argument are not sent; they only come back in ret.arg.
    QCOMPARE(requests[0].Header("Content-Type"), QByteArray("application/json"));
    QVERIFY(requests[0].body.isEmpty());

    // The caller's fields come back as they were given.
    QCOMPARE(ret.arg.caller_value, 42);
    QCOMPARE(ret.arg.rooms.size(), 2);
    QCOMPARE(ret.arg.rooms[0].room, 9007199254740993ULL);
    QCOMPARE(ret.arg.rooms[0].name, QStringLiteral("backup me"));
    QCOMPARE(ret.arg.rooms[1].state, 1);
}

void TestPermission::internalCheckFromTheService_data()
{
    QTest::addColumn<quint64>("user");
    QTest::addColumn<int>("result");
    QTest::newRow("allowed user") << quint64(102) << 0;
    QTest::newRow("refused user") << quint64(101) << 403;
}

void TestPermission::internalCheckFromTheService()
{
    QFETCH(quint64, user);
    QFETCH(int, result);
    // Nothing is scripted here. The service itself decides, refusing any user listed in
    // export_denied_users (here user 101).
    service_.State().SetValue(QStringLiteral("access_permission"),
                              QJsonObject{{QStringLiteral("export_denied_users"), QJsonArray{101}}});
    // The token is issued for the row's user, which lets the service tell which user is calling.
    // Its type and value replace init's "bearer"/"tok".
    const ServiceState::Token token = service_.State().IssueToken(user);
    Holvikapi::SetTokenType(token.tokenType);
    Holvikapi::SetAccessToken(token.accessToken);

    const get_internal_permission_check_Ret ret =
        CallOnce<get_internal_permission_check_Ret>(&Holvikapi::get_internal_permission_check, CheckArg());
    QCOMPARE(ret.http_result, result);
    QCOMPARE(ret.arg.caller_value, 42);
}

void TestPermission::internalCheckNeedsToken()
{
    // Only the access token is cleared; the type stays "bearer". With no token, the call must be
    // refused before anything reaches the Auth role.
    Holvikapi::SetAccessToken(QString());
    QVERIFY(SendRefused(&Holvikapi::get_internal_permission_check, CheckArg()));
    QVERIFY(NothingReached(service_, Role::Auth, 200));
}

QTEST_GUILESS_MAIN(TestPermission)
#include "tst_permission.moc"
