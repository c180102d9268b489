// The user, profile, team and organisation calls against the local service over loopback HTTPS:
// request shapes byte for byte, reply reading, the organisation in both layouts and its changes,
// refusals and failures.

#include "api/ApiCallTo.h"
#include "api/ApiReply.h"
#include "api/Holvikapi.h"
#include "api/TeamRecords.h"
#include "api/OrgJson.h"
#include "api/UserRecords.h"
#include "localservice/OrgGenerator.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QSet>

#include <functional>
#include <memory>

namespace {

// Wraps a body as a text reply labelled application/json with status 200 unless told otherwise.
// The body is passed through as given, so tests can serve replies that are not valid JSON, such as
// "true\n" or a cut-off object, and see how the reader handles them.
Answer JsonAnswer(const QByteArray& body, int status = 200)
{
    return Answer(Response::Text(body, status, "application/json"));
}

// Receives get_team_all answers in bigTeamAllObjectGone. It only counts them, so the test can
// check whether any answer was delivered after the Holvikapi object was destroyed.
struct TeamAllCounter : QObject
{
    // The number of times OnTeamAll has run. The test reads it just before destroying the api
    // object and again after the requests are back; the two values must be equal.
    int answers = 0;
    void OnTeamAll(const get_team_all_Ret&) { ++answers; }
};

// What the organisation readers produce, reduced to comparable lines.
QStringList DepartmentLines(const QVector<department_info>& departments)
{
    // One line per department with index, name, parent, team and team name, so two readers' output
    // can be compared as plain text.
    QStringList lines;
    for (const department_info& d : departments)
        lines << QStringLiteral("%1 %2 parent %3 team %4 %5").arg(d.index).arg(d.name).arg(d.parent).arg(d.team).arg(d.team_name);
    // The nested reader walks departments in pre-order, while the flat reader takes them as
    // listed. Sorting removes that ordering difference, so only the content is compared.
    lines.sort();
    return lines;
}

// One line per user. The single arg(u.team_name, u.email) call fills %6 and %7 together. Index,
// name, department index and name, team, email and active flag are all included, so a change to
// any of them shows up in the comparison.
QStringList UserLines(const QVector<user_info>& users)
{
    QStringList lines;
    for (const user_info& u : users)
        lines << QStringLiteral("%1 %2 dep %3 %4 team %5 %6 %7 active %8")
                     .arg(u.index)
                     .arg(u.name)
                     .arg(u.department.index)
                     .arg(u.department.name)
                     .arg(u.team)
                     .arg(u.team_name, u.email)
                     .arg(u.is_active);
    // Sorted for the same reason as the department lines: the readers may emit users in different
    // orders.
    lines.sort();
    return lines;
}

// One organisation in the two layouts: users 1 (root), 2 and 3 (department 10), 4 (department
// 11 under 10); user 3 claims another department, the enclosing one holds in the nested layout.
const QByteArray kNested = R"({"index":5,"name":"Five","time":77,
  "users":[{"index":1,"name":"Root","email":"root@x","is_active":true}],
  "department":[{"index":10,"name":"Ten","parent":0,
     "users":[{"index":2,"name":"Two","department_index":10,"is_active":true},
              {"index":3,"name":"Three","department_index":99,"email":"bad"}],
     "department":[{"index":11,"name":"Eleven","parent":10,
        "users":[{"index":4,"name":"Four","department_index":11}],"department":[]}]},
     7, {}]})";
// The same organisation as kNested, in the flat layout. Departments carry only their parent, and
// each user carries its own department_index. The root user states department 0, and user 3 states
// 10 here. There is no stray 7 or empty object in the department array, so the two layouts should
// yield equal department lines.
const QByteArray kFlat = R"({"users":[{"index":1,"name":"Root","email":"root@x","is_active":true,"department_index":0},
  {"index":2,"name":"Two","department_index":10,"is_active":true},
  {"index":3,"name":"Three","department_index":10,"email":"bad"},
  {"index":4,"name":"Four","department_index":11}],
  "index":5,"name":"Five","time":77,
  "department":[{"index":10,"name":"Ten","parent":0},{"index":11,"name":"Eleven","parent":10}]})";

}  // namespace

// Runs every test function against one loopback LocalService started once for the whole run.
// Before each function, init resets the service and signs in as user 101. Tests either let the
// service's own routes answer or script an answer for a path pattern. They then check both the
// request the service recorded for a role and the fields the Holvikapi reader filled in.
class TestUserCalls : public QObject
{
    Q_OBJECT

private:
    // The loopback service shared by all test functions. Tests such as requestShape expect exactly
    // one recorded request, so they rely on the ResetService call in init before each function.
    LocalService service_;
    // The token returned by SignIn for user 101 in init. requestShape compares the Authorization
    // header of every request against its accessToken.
    ServiceState::Token token_;

    // The requests the service recorded on one role's host (Auth or Edge), in the order they
    // arrived.
    QVector<LocalService::RecordedRequest> Sent(Role role) { return service_.Requests(role); }
    // The library's version string. Expected targets written with "%V" get it substituted in
    // requestShape, so the expectations do not hard-code a version segment.
    QString V() const { return Holvikapi::GetVersion(); }

private slots:
    // Runs once. If the service cannot start, the run stops here with the service's own error text
    // rather than failing every later test on connection errors.
    void initTestCase()
    {
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
    }

    // Runs before every test function, so each starts from a reset service and a fresh sign-in as
    // user 101, whatever the previous function scripted or changed.
    void init()
    {
        QVERIFY(ResetService(service_));
        token_ = SignIn(service_, 101);
    }

    // Stops the shared service after the last test function.
    void cleanupTestCase() { service_.Stop(); }

    // ---- request shapes, answered by the service's own routes

    void requestShape_data()
    {
        // The role is stored as an int and cast back to Role in requestShape. The remaining
        // columns give the expected HTTP method, target, exact body bytes, whether a JSON
        // Content-Type is sent, and the call to make.
        QTest::addColumn<int>("role");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");  // Content-Type application/json
        QTest::addColumn<ServiceCall>("call");

        // Calls go to one of two hosts, and which host receives the request is part of the
        // expected shape, checked through Sent(role).
        const int auth = int(Role::Auth);
        const int edge = int(Role::Edge);
        // Shorthand for QTest::newRow that returns the row so the column values can be streamed
        // straight into it.
        auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

        // A concurrent_position of 1 adds it as a query parameter. The next row, with a default
        // argument, expects the bare path with no query at all.
        get_user_Arg user;
        user.concurrent_position = 1;
        row("get_user position 1") << auth << QByteArray("GET") << "/v1/user?concurrent_position=1" << QByteArray() << true
                                   << Call<get_user_Ret>(&Holvikapi::get_user, user);
        row("get_user no position") << auth << QByteArray("GET") << "/v1/user" << QByteArray() << true
                                    << Call<get_user_Ret>(&Holvikapi::get_user, get_user_Arg());

        // With the image name "delete_image", the body carries an empty profile_image_base64 even
        // though "QUJD" was set, and no profile_image_name at all. The user index 101 never
        // appears in the body. Keys come out in alphabetical order.
        put_user_Arg remove;
        remove.profile_image_name = QStringLiteral("delete_image");
        remove.profile_image_base64 = QStringLiteral("QUJD");
        remove.birthday = QStringLiteral("1990-01-02");
        remove.message = QStringLiteral("m");
        remove.mobile = QStringLiteral("mo");
        remove.phone = QStringLiteral("p");
        remove.user = 101;
        row("put_user delete_image") << auth << QByteArray("PUT") << "/v1/user"
                                     << QByteArray(R"({"birthday":"1990-01-02","message":"m","mobile":"mo","phone":"p","profile_image_base64":""})")
                                     << true << Call<put_user_Ret>(&Holvikapi::put_user, remove);
        // A default put_user still sends the four texts as empty strings. It sends no picture
        // keys, which is what leaves the existing picture untouched.
        row("put_user keeps picture") << auth << QByteArray("PUT") << "/v1/user"
                                      << QByteArray(R"({"birthday":"","message":"","mobile":"","phone":""})") << true
                                      << Call<put_user_Ret>(&Holvikapi::put_user, put_user_Arg());
        // A real image name sends both picture keys: the base64 data and the name.
        put_user_Arg picture;
        picture.profile_image_name = QStringLiteral("me.png");
        picture.profile_image_base64 = QStringLiteral("QUJD");
        row("put_user new picture") << auth << QByteArray("PUT") << "/v1/user"
                                    << QByteArray(R"({"birthday":"","message":"","mobile":"","phone":"","profile_image_base64":"QUJD","profile_image_name":"me.png"})")
                                    << true << Call<put_user_Ret>(&Holvikapi::put_user, picture);

        // The target is /v1/user/<user>/team/<team>. When the suffix is set to 9 below, it is
        // appended as one more path segment.
        get_user_team_Arg userTeam;
        userTeam.user = 103;
        userTeam.team = 1;
        row("get_user_team") << auth << QByteArray("GET") << "/v1/user/103/team/1" << QByteArray() << true
                             << Call<get_user_team_Ret>(&Holvikapi::get_user_team, userTeam);
        userTeam.suffix = 9;
        row("get_user_team suffix") << auth << QByteArray("GET") << "/v1/user/103/team/1/9" << QByteArray() << true
                                    << Call<get_user_team_Ret>(&Holvikapi::get_user_team, userTeam);
        // The message contains double quotes, which must arrive JSON-escaped in the body. Mobile
        // and phone are sent as empty strings even though they were not set.
        put_user_team_Arg putTeam;
        putTeam.team = 1;
        putTeam.message = QStringLiteral("hi \"there\"");
        row("put_user_team") << auth << QByteArray("PUT") << "/v1/user/team/1"
                             << QByteArray("{\"message\":\"hi \\\"there\\\"\",\"mobile\":\"\",\"phone\":\"\"}") << true
                             << Call<put_user_team_Ret>(&Holvikapi::put_user_team, putTeam);
        // DELETE with no body, yet the json column is true: a Content-Type of application/json is
        // still sent.
        delete_user_team_Arg leave;
        leave.team = 2;
        row("delete_user_team") << auth << QByteArray("DELETE") << "/v1/user/team/2" << QByteArray() << true
                                << Call<delete_user_team_Ret>(&Holvikapi::delete_user_team, leave);
        // The path takes kind first and then user: kind 1 and user 103 give
        // /internal/user/alternative/1/103.
        get_internal_user_alternative_Arg alternative;
        alternative.kind = 1;
        alternative.user = 103;
        row("get_internal_user_alternative") << auth << QByteArray("GET") << "/internal/user/alternative/1/103" << QByteArray() << true
                                             << Call<get_internal_user_alternative_Ret>(&Holvikapi::get_internal_user_alternative, alternative);

        // The alert calls go to the Edge host under the versioned path, unlike most user calls on
        // Auth.
        row("get_user_alert") << edge << QByteArray("GET") << "/%V/user/alert" << QByteArray() << true
                              << Call<get_user_alert_Ret>(&Holvikapi::get_user_alert, get_user_alert_Arg());
        // The note flag is serialised as a number, 0 when off and 1 when on (next row), never as
        // JSON false or true.
        row("put_user_alert off") << edge << QByteArray("PUT") << "/%V/user/alert" << QByteArray(R"({"alert":{"note":0}})") << true
                                  << Call<put_user_alert_Ret>(&Holvikapi::put_user_alert, put_user_alert_Arg());
        put_user_alert_Arg alertOn;
        alertOn.note = true;
        row("put_user_alert on") << edge << QByteArray("PUT") << "/%V/user/alert" << QByteArray(R"({"alert":{"note":1}})") << true
                                 << Call<put_user_alert_Ret>(&Holvikapi::put_user_alert, alertOn);

        row("get_user_bookmark") << auth << QByteArray("GET") << "/%V/user/bookmark" << QByteArray() << true
                                 << Call<get_user_bookmark_Ret>(&Holvikapi::get_user_bookmark, get_user_bookmark_Arg());
        // The first folder's user index is 9007199254740993, which is 2^53+1 and cannot be held
        // exactly by a double. The expected body keeps every digit, so the writer must emit it as
        // an integer. A null memo is written as "".
        put_user_bookmark_Arg bookmark;
        bookmark_folder_info full;
        full.path = QStringLiteral("/Friends");
        full.users = {{1, 9007199254740993ULL, QStringLiteral("memo")}, {2, 104, QString()}};
        bookmark_folder_info empty;
        empty.path = QStringLiteral("/Empty");
        // The folder with no users is written as "users":null, not as an empty array.
        bookmark.folders = {full, empty};
        row("put_user_bookmark") << auth << QByteArray("PUT") << "/%V/user/bookmark"
                                 << QByteArray(R"([{"path":"/Friends","users":[{"memo":"memo","team_idx":1,"user_idx":9007199254740993},)"
                                               R"({"memo":"","team_idx":2,"user_idx":104}]},{"path":"/Empty","users":null}])")
                                 << true << Call<put_user_bookmark_Ret>(&Holvikapi::put_user_bookmark, bookmark);
        // With no folders, the body is the empty array "[]" rather than nothing.
        row("put_user_bookmark none") << auth << QByteArray("PUT") << "/%V/user/bookmark" << QByteArray("[]") << true
                                      << Call<put_user_bookmark_Ret>(&Holvikapi::put_user_bookmark, put_user_bookmark_Arg());

        // Several users are joined with a comma that is percent-encoded as %2C. A single user, in
        // the next row, has no separator.
        get_user_pcstatus_team_Arg presence;
        presence.team = 5;
        presence.users = {7, 9};
        row("get_user_pcstatus_team two") << auth << QByteArray("GET") << "/v1/user/pcstatus/team/5?users=7%2C9" << QByteArray() << true
                                          << Call<get_user_pcstatus_team_Ret>(&Holvikapi::get_user_pcstatus_team, presence);
        presence.users = {7};
        row("get_user_pcstatus_team one") << auth << QByteArray("GET") << "/v1/user/pcstatus/team/5?users=7" << QByteArray() << true
                                          << Call<get_user_pcstatus_team_Ret>(&Holvikapi::get_user_pcstatus_team, presence);
        // Only pc goes into the query. The reason of 3 appears neither in the target nor in the
        // body, which stays empty.
        put_user_pcstatus_Arg pc;
        pc.pc = QStringLiteral("on_line");
        pc.reason = 3;
        row("put_user_pcstatus") << auth << QByteArray("PUT") << "/v1/user/pcstatus?pc=on_line" << QByteArray() << true
                                 << Call<put_user_pcstatus_Ret>(&Holvikapi::put_user_pcstatus, pc);
        // The pc value is percent-encoded: a space becomes %20 and the ampersand %26, so it cannot
        // split the query.
        pc.pc = QStringLiteral("a b&c");
        row("put_user_pcstatus encoded") << auth << QByteArray("PUT") << "/v1/user/pcstatus?pc=a%20b%26c" << QByteArray() << true
                                         << Call<put_user_pcstatus_Ret>(&Holvikapi::put_user_pcstatus, pc);

        put_user_teams_userstatus_Arg statuses;
        // The entry with team_index 0 is dropped, memo and all. noMemo has a null memo and sends
        // no memo key. emptyMemo sends "memo":"". Its user_status text and its unset status index
        // appear nowhere in the expected body.
        user_teams_userstatus_info skipped;
        skipped.team_index = 0;
        skipped.user_status_index = 1;
        skipped.memo = QStringLiteral("never sent");
        user_teams_userstatus_info noMemo;
        noMemo.team_index = 1;
        noMemo.user_status_index = 2;
        user_teams_userstatus_info emptyMemo;
        emptyMemo.team_index = 2;
        // QLatin1String("") gives a non-null empty QString, unlike noMemo's default null memo.
        // That difference alone decides whether a memo key is written.
        emptyMemo.memo = QLatin1String("");
        emptyMemo.user_status = QStringLiteral("never sent either");
        statuses.statuses = {skipped, noMemo, emptyMemo};
        row("put_user_teams_userstatus") << auth << QByteArray("PUT") << "/%V/user/teams/userstatus"
                                         << QByteArray(R"([{"team_index":1,"user_status_index":2},{"memo":"","team_index":2}])") << true
                                         << Call<put_user_teams_userstatus_Ret>(&Holvikapi::put_user_teams_userstatus, statuses);
        // When every entry is dropped for team 0, the body is still sent as "[]".
        put_user_teams_userstatus_Arg allSkipped;
        allSkipped.statuses = {skipped};
        row("put_user_teams_userstatus all skipped") << auth << QByteArray("PUT") << "/%V/user/teams/userstatus" << QByteArray("[]") << true
                                                     << Call<put_user_teams_userstatus_Ret>(&Holvikapi::put_user_teams_userstatus, allSkipped);

        row("get_teams") << auth << QByteArray("GET") << "/v1/teams" << QByteArray() << true
                         << Call<get_teams_Ret>(&Holvikapi::get_teams, get_teams_Arg());
        // Version 1 selects the /v1 path. concurrent_position 1 adds the query parameter, as for
        // get_user.
        get_team_all_Arg all;
        all.team = 1;
        all.version = 1;
        all.concurrent_position = 1;
        row("get_team_all position") << auth << QByteArray("GET") << "/v1/team/1/all?concurrent_position=1" << QByteArray() << true
                                     << Call<get_team_all_Ret>(&Holvikapi::get_team_all, all);
        // The time comes first in the query and concurrent_position second.
        get_team_change_Arg change;
        change.team = 1;
        change.time = 123;
        change.concurrent_position = 1;
        row("get_team_change position") << auth << QByteArray("GET") << "/v1/team/1/change?time=123&concurrent_position=1" << QByteArray() << true
                                        << Call<get_team_change_Ret>(&Holvikapi::get_team_change, change);
        // This GET is sent without any Content-Type header (json column false), unlike most calls
        // in this table.
        get_status_usercount_Arg count;
        count.team = 1;
        row("get_status_usercount") << auth << QByteArray("GET") << "/%V/status/usercount?team=1" << QByteArray() << false
                                    << Call<get_status_usercount_Ret>(&Holvikapi::get_status_usercount, count);
        get_team_jobtitle_Arg jobtitle;
        jobtitle.team = 1;
        row("get_team_jobtitle") << auth << QByteArray("GET") << "/v1/team/1/jobtitle" << QByteArray() << true
                                 << Call<get_team_jobtitle_Ret>(&Holvikapi::get_team_jobtitle, jobtitle);
        get_team_position_Arg position;
        position.team = 1;
        row("get_team_position") << auth << QByteArray("GET") << "/v1/team/1/position" << QByteArray() << true
                                 << Call<get_team_position_Ret>(&Holvikapi::get_team_position, position);
        get_team_userstatus_Arg choices;
        choices.team = 1;
        row("get_team_userstatus") << auth << QByteArray("GET") << "/%V/team/1/userstatus" << QByteArray() << true
                                   << Call<get_team_userstatus_Ret>(&Holvikapi::get_team_userstatus, choices);
        // An empty query leaves a trailing slash after the base segment (0 when unset), so the
        // keyword is still a segment of the path, only empty. The Edge host receives it.
        get_tag_users_Arg tag;
        tag.feedgroup = 701;
        tag.limit = 20;
        row("get_tag_users empty keyword") << edge << QByteArray("GET") << "/%V/tag/users/701/20/0/" << QByteArray() << false
                                           << Call<get_tag_users_Ret>(&Holvikapi::get_tag_users, tag);
        // The keyword is UTF-8 percent-encoded: the letter becomes %C3%96 and the question mark
        // %3F, so it cannot start a query string.
        get_tag_team_users_Arg teamTag;
        teamTag.team = 1;
        teamTag.limit = 20;
        teamTag.base = 2;
        teamTag.query = QStringLiteral("Ö?");
        row("get_tag_team_users") << edge << QByteArray("GET") << "/%V/tag/team/users/1/20/2/%C3%96%3F" << QByteArray() << false
                                  << Call<get_tag_team_users_Ret>(&Holvikapi::get_tag_team_users, teamTag);
    }

    void requestShape()
    {
        QFETCH(int, role);
        QFETCH(QByteArray, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(bool, json);
        QFETCH(ServiceCall, call);

        // Once() makes the call a single time and waits for its result.
        QCOMPARE(call.Once().http_result, 0);  // the service's own route accepts it
        // Exactly one request must have reached the expected host. An extra retry or a request to
        // the wrong host fails here.
        const auto sent = Sent(Role(role));
        QCOMPARE(sent.size(), 1);
        const auto& request = sent.first();
        QCOMPARE(request.method, method);
        // "%V" in the expected target stands for the library's version segment and is replaced
        // before comparing.
        QCOMPARE(QString::fromLatin1(request.target), QString(target).replace(QLatin1String("%V"), V()));
        QCOMPARE(request.body, body);
        // The header is "bearer " in lower case followed by the token that SignIn gave in init.
        QCOMPARE(request.Header("Authorization"), "bearer " + token_.accessToken.toUtf8());
        QCOMPARE(request.Header("User-Agent"), Holvikapi::GetUserAgent().toUtf8());
        // Whether Content-Type is present must match the row. Its value is checked only when it
        // should be there.
        QCOMPARE(request.HasHeader("Content-Type"), json);
        if (json)
            QCOMPARE(request.Header("Content-Type"), QByteArray("application/json"));
    }

    // ---- users and profiles

    void getUserEntries_data()
    {
        // The email column is put into the scripted reply. The kept column is what every returned
        // entry must carry.
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("kept");
        // An address without "@" is cleared on the account entry and on every team entry alike,
        // not just on one of them.
        QTest::newRow("no @: cleared everywhere") << "mina.park.example" << "";
        QTest::newRow("with @: kept everywhere") << "mina@park.example" << "mina@park.example";
    }

    void getUserEntries()
    {
        QFETCH(QString, email);
        QFETCH(QString, kept);
        // Teams 2 ("wait") and 4 ("Approval" with a capital letter) are expected to be dropped.
        // Only the exact status "approval" keeps a team entry. Team 1's department name is a JSON
        // number, and team 3 has an empty department object.
        QJsonObject body = QJsonDocument::fromJson(R"({"index":101,"account":"acc","name":"Mina","birthday":"1990-01-02",
            "is_activate":false,"is_active":true,"profile_image":"/p.png","extra":{"k":1},
            "teams":[{"index":1,"name":"One","status":"approval","account":"one.acc","role":["admin"],"is_active":false,
                      "profile_image":"/one.png","department":{"index":12,"name":12,"parent":11,"team_name":"One"}},
                     {"index":2,"name":"Two","status":"wait"},
                     {"index":3,"name":"Three","status":"approval","profile_image":"/three.png","department":{}},
                     {"index":4,"name":"Four","status":"Approval"}]})").object();
        // The email is inserted after parsing, so both data rows share one body and differ only in
        // this field.
        body.insert(QStringLiteral("email"), email);
        // The scripted path has no query part. The target check below shows the query was still
        // sent, so the script answers the bare path.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user"), Answer(Response::Json(body)));
        get_user_Arg arg;
        arg.concurrent_position = 1;
        const get_user_Ret ret = CallOnce<get_user_Ret>(&Holvikapi::get_user, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(Sent(Role::Auth).first().target, QByteArray("/v1/user?concurrent_position=1"));

        QCOMPARE(ret.users.size(), 3);  // the account, then the approved teams 1 and 3 only
        QCOMPARE(ret.users[0].team, quint64(0));
        QCOMPARE(ret.users[1].team, quint64(1));
        QCOMPARE(ret.users[2].team, quint64(3));
        // Index, name, birthday and email come from the account level and are copied into every
        // team entry.
        for (const user_info& user : ret.users) {
            QCOMPARE(user.email, kept);
            QCOMPARE(user.index, quint64(101));
            QCOMPARE(user.name, QStringLiteral("Mina"));
            QCOMPARE(user.birthday, QStringLiteral("1990-01-02"));
        }
        // Entry 0 reads "is_activate": inactive, so no picture.
        QVERIFY(!ret.users[0].is_active);
        // Follows the picture rule: the entry is inactive, so its profile_image stays empty
        // although the reply gives one.
        QVERIFY(ret.users[0].profile_image.isEmpty());
        QCOMPARE(ret.users[0].account, QStringLiteral("acc"));
        // The account's extra object is kept as it arrived, so its nested value 1 can be read
        // back.
        QCOMPARE(ret.users[0].extra.value(QStringLiteral("k")).toInt(), 1);
        // Roles belong to team entries. The account entry has none, although team 1 lists "admin".
        QVERIFY(ret.users[0].role.isEmpty());
        // Team entries: their own account (empty when missing), picture rule, department.
        QCOMPARE(ret.users[1].account, QStringLiteral("one.acc"));
        // Team 1 states is_active false, so its picture is cleared, as on the account entry.
        QVERIFY(ret.users[1].profile_image.isEmpty());
        QCOMPARE(ret.users[1].role, QStringList{QStringLiteral("admin")});
        // A department name given as the number 12 is read as the text "12".
        QCOMPARE(ret.users[1].department.name, QStringLiteral("12"));
        // department.team is filled from the enclosing team's index 1, since the department object
        // carries no team field.
        QCOMPARE(ret.users[1].department.team, quint64(1));
        QCOMPARE(ret.users[1].department.parent, quint64(11));
        // Team 3 states no account, so it reads as a null string, not the account-level "acc".
        QCOMPARE(ret.users[2].account, QString());
        // Team 3 has no is_active field and keeps its picture. Its empty department object leaves
        // department.team at 0, unlike team 1.
        QCOMPARE(ret.users[2].profile_image, QStringLiteral("/three.png"));
        QCOMPARE(ret.users[2].department.team, quint64(0));
    }

    void getUserFromTheService()
    {
        // Answered by the service's own data: user 101 has an account entry plus memberships in
        // teams 1 and 2, giving three entries.
        const get_user_Ret ret = CallOnce<get_user_Ret>(&Holvikapi::get_user, get_user_Arg());
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.users.size(), 3);
        QCOMPARE(ret.users[0].email, QStringLiteral("mina.park@vrel.example"));
        QCOMPARE(ret.users[1].team_name, QStringLiteral("Vrel Works"));
        QCOMPARE(ret.users[1].department.name, QStringLiteral("Head Office"));
        // Several roles are read in the order the reply lists them.
        QCOMPARE(ret.users[1].role, (QStringList{QStringLiteral("super_admin"), QStringLiteral("admin")}));
        QCOMPARE(ret.users[2].department.name, QStringLiteral("Partner Desk"));

        // Removing the own profile of a team keeps the membership; the account's texts apply there.
        put_user_team_Arg profile;
        profile.team = 2;
        profile.message = QStringLiteral("Partner desk only");
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, profile).http_result, 0);
        // Writing a team profile marks that team's entry with is_profile.
        QVERIFY(CallOnce<get_user_Ret>(&Holvikapi::get_user, get_user_Arg()).users[2].is_profile);
        delete_user_team_Arg reset;
        reset.team = 2;
        // Resetting only removes the team's own profile. The next lines show the membership still
        // yields three entries, and the team entry takes the account's message again.
        QCOMPARE(CallOnce<delete_user_team_Ret>(&Holvikapi::delete_user_team, reset).http_result, 0);
        const get_user_Ret after = CallOnce<get_user_Ret>(&Holvikapi::get_user, get_user_Arg());
        QCOMPARE(after.users.size(), 3);
        QCOMPARE(after.users[2].message, after.users[0].message);
        QVERIFY(!after.users[2].is_profile);
    }

    void profileChangesAreKept()
    {
        put_user_Arg arg;
        arg.profile_image_name = QStringLiteral("me.png");
        arg.profile_image_base64 = QStringLiteral("QUJD");
        arg.message = QStringLiteral("On leave");
        arg.user = 101;
        // Stores a new picture and message for user 101 on the service.
        const put_user_Ret ret = CallOnce<put_user_Ret>(&Holvikapi::put_user, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.message, QStringLiteral("On leave"));
        // The returned picture is a full URL: the File host's base URL, then "/profile/", then the
        // uploaded image name.
        QCOMPARE(ret.profile_image, service_.BaseUrl(Role::File) + QStringLiteral("/profile/me.png"));
        // The result echoes the argument it was made from, including the user index that is never
        // sent.
        QCOMPARE(ret.arg.user, quint64(101));

        put_user_team_Arg team;
        team.team = 1;
        team.phone = QStringLiteral("+1 555");
        team.message = QStringLiteral("In the team");
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, team).phone, QStringLiteral("+1 555"));
        // Reads user 101's entry for team 1. team_name is not sent but comes back unchanged in
        // ret.arg.
        get_user_team_Arg read;
        read.user = 101;
        read.team = 1;
        read.team_name = QStringLiteral("kept");
        const get_user_team_Ret mine = CallOnce<get_user_team_Ret>(&Holvikapi::get_user_team, read);
        QCOMPARE(mine.http_result, 0);
        QCOMPARE(mine.user.phone, QStringLiteral("+1 555"));
        QCOMPARE(mine.user.message, QStringLiteral("In the team"));  // the team profile wins
        // The team entry has no picture of its own, so it shows the one stored through put_user.
        QCOMPARE(mine.user.profile_image, service_.BaseUrl(Role::File) + QStringLiteral("/profile/me.png"));
        // The service places user 101 in department 11 of team 1. department.team is filled from
        // the team asked for.
        QCOMPARE(mine.user.department.index, quint64(11));
        QCOMPARE(mine.user.department.team, quint64(1));
        QCOMPARE(mine.arg.team_name, QStringLiteral("kept"));
    }

    void putCallsAcceptOnly200()
    {
        // The pattern is a regular expression with an optional group, so one script answers
        // /v1/user and /v1/user/team/1 for any method. A 204 reply is reported as http_result 204
        // by all three write calls, not as success 0.
        service_.Script(Role::Auth, "*", QStringLiteral("/v1/user(/team/1)?"), Answer(Response::Empty(204)));
        QCOMPARE(CallOnce<put_user_Ret>(&Holvikapi::put_user, put_user_Arg()).http_result, 204);
        put_user_team_Arg team;
        team.team = 1;
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, team).http_result, 204);
        delete_user_team_Arg reset;
        reset.team = 1;
        QCOMPARE(CallOnce<delete_user_team_Ret>(&Holvikapi::delete_user_team, reset).http_result, 204);
    }

    void userTeamDepartmentRemovalIsANumber_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("removed");
        // Only a non-zero number marks the department as removed: 1 and 2 do, while 0 and the JSON
        // literal true do not.
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("2") << QByteArray("2") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("true") << QByteArray("true") << false;
    }

    void userTeamDepartmentRemovalIsANumber()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, removed);
        // The tested value is spliced into the body as raw JSON, so "true" arrives as a boolean
        // rather than a string.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/7/team/3"),
                        JsonAnswer(R"({"index":7,"is_bot":true,"department":{"index":4,"name":"D","is_delete":)" + value + "}}"));
        get_user_team_Arg arg;
        arg.user = 7;
        arg.team = 3;
        const get_user_team_Ret ret = CallOnce<get_user_team_Ret>(&Holvikapi::get_user_team, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.user.department.is_delete, removed);
        // department.team comes from the team in the argument, 3. The user's own team stays 0, and
        // is_bot is read as given.
        QCOMPARE(ret.user.department.team, quint64(3));
        QCOMPARE(ret.user.team, quint64(0));
        QVERIFY(ret.user.is_bot);
    }

    // ---- alerts, bookmarks, presence, chosen statuses

    void settingsRoundTrip()
    {
        // A default argument stores the note switched off. Reading it back through the service
        // must show it off before it is switched on.
        put_user_alert_Arg off;
        QCOMPARE(CallOnce<put_user_alert_Ret>(&Holvikapi::put_user_alert, off).http_result, 0);
        const get_user_alert_Ret alert = CallOnce<get_user_alert_Ret>(&Holvikapi::get_user_alert, get_user_alert_Arg());
        QCOMPARE(alert.http_result, 0);
        QVERIFY(!alert.note);
        put_user_alert_Arg on;
        on.note = true;
        QCOMPARE(CallOnce<put_user_alert_Ret>(&Holvikapi::put_user_alert, on).http_result, 0);
        QVERIFY(CallOnce<get_user_alert_Ret>(&Holvikapi::get_user_alert, get_user_alert_Arg()).note);

        put_user_bookmark_Arg folders;
        bookmark_folder_info full;
        full.path = QStringLiteral("/Friends");
        // The index above 2^53 must survive the service's storage and the reader unchanged, as
        // checked below.
        full.users = {{1, 9007199254740993ULL, QStringLiteral("memo")}};
        bookmark_folder_info empty;
        empty.path = QStringLiteral("/Empty");
        folders.folders = {full, empty};
        QCOMPARE(CallOnce<put_user_bookmark_Ret>(&Holvikapi::put_user_bookmark, folders).http_result, 0);
        const get_user_bookmark_Ret read =
            CallOnce<get_user_bookmark_Ret>(&Holvikapi::get_user_bookmark, get_user_bookmark_Arg());
        QCOMPARE(read.http_result, 0);
        QCOMPARE(read.folders.size(), 2);
        QCOMPARE(read.folders[0].users.size(), 1);
        QCOMPARE(read.folders[0].users[0].user_idx, 9007199254740993ULL);
        QCOMPARE(read.folders[0].users[0].memo, QStringLiteral("memo"));
        QCOMPARE(read.folders[1].path, QStringLiteral("/Empty"));
        QVERIFY(read.folders[1].users.isEmpty());

        // Only the status index 2 is sent. The service answers with the status name it resolves
        // from that index, plus the memo.
        put_user_teams_userstatus_Arg statuses;
        user_teams_userstatus_info meeting;
        meeting.team_index = 1;
        meeting.user_status_index = 2;
        meeting.memo = QStringLiteral("until 3");
        statuses.statuses = {meeting};
        const put_user_teams_userstatus_Ret stored =
            CallOnce<put_user_teams_userstatus_Ret>(&Holvikapi::put_user_teams_userstatus, statuses);
        QCOMPARE(stored.http_result, 0);
        QCOMPARE(stored.statuses.size(), 1);
        QCOMPARE(stored.statuses[0].user_status, QStringLiteral("In a meeting"));
        QCOMPARE(stored.statuses[0].memo, QStringLiteral("until 3"));
    }

    void alertAndStatusReplies()
    {
        // The note arrives as the JSON boolean true, and the reader is expected to report it as
        // off. times = 1 limits this scripted answer to a single request.
        Answer once = JsonAnswer(R"({"alert":{"note":true}})");
        once.times = 1;
        // "/v." is a regular expression whose dot stands for the version digit, so the script does
        // not depend on the version string.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v./user/alert"), once);
        QVERIFY(!CallOnce<get_user_alert_Ret>(&Holvikapi::get_user_alert, get_user_alert_Arg()).note);
        // The reply's middle entry has team_index 0 and is expected to be dropped, leaving two.
        // The first entry has a status name but no index.
        service_.Script(Role::Auth, "PUT", QStringLiteral("/v./user/teams/userstatus"),
                        JsonAnswer(R"([{"team_index":1,"user_status":"Away"},{"team_index":0,"user_status_index":4},{"team_index":2,"user_status_index":3,"memo":"m"}])"));
        const put_user_teams_userstatus_Ret ret =
            CallOnce<put_user_teams_userstatus_Ret>(&Holvikapi::put_user_teams_userstatus, put_user_teams_userstatus_Arg());
        QCOMPARE(ret.statuses.size(), 2);
        QCOMPARE(ret.statuses[0].user_status_index, qint64(0));  // missing: 0, not "none"
        QCOMPARE(ret.statuses[1].user_status_index, qint64(3));
        QCOMPARE(ret.statuses[1].memo, QStringLiteral("m"));
    }

    void presence()
    {
        // An empty users list is refused before sending. The request count on Auth confirms
        // nothing left.
        get_user_pcstatus_team_Arg none;
        none.team = 5;
        SendRefused(&Holvikapi::get_user_pcstatus_team, none);
        QCOMPARE(service_.RequestCount(Role::Auth), 0);

        get_user_pcstatus_team_Arg arg;
        arg.team = 1;
        arg.users = {101, 103, 110};  // 110 is not in team 1
        const get_user_pcstatus_team_Ret ret =
            CallOnce<get_user_pcstatus_team_Ret>(&Holvikapi::get_user_pcstatus_team, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.team_index, quint64(1));
        QVERIFY(ret.time > 0);
        // Only members of team 1 are reported: the service leaves out 110, so the map keys are 101
        // and 103.
        QCOMPARE(ret.users.keys(), (QList<quint64>{101, 103}));
        QCOMPARE(ret.users.value(101), QStringLiteral("on_line"));
        QCOMPARE(ret.users_mobile.size(), 2);

        // Keys are parsed as numbers. "x" does not parse and lands on user 0, and "09" and "9"
        // both land on user 9. Each later key in the object overwrites the earlier value.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/1"),
                        JsonAnswer(R"({"users":{"x":"off_line","9":"on_line","09":"away"}})"));
        const get_user_pcstatus_team_Ret odd =
            CallOnce<get_user_pcstatus_team_Ret>(&Holvikapi::get_user_pcstatus_team, arg);
        QCOMPARE(odd.users.value(0), QStringLiteral("off_line"));
        QCOMPARE(odd.users.value(9), QStringLiteral("on_line"));  // "9" comes after "09" in key order
    }

    void putPcstatusNeedsExactlyTrue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("success");
        // Success requires status 200 and a body of exactly "true". A trailing newline, a leading
        // blank, quotes or false all give success false while http_result stays 0. A 204 reports
        // 204.
        QTest::newRow("true") << 200 << QByteArray("true") << 0 << true;
        QTest::newRow("true and line break") << 200 << QByteArray("true\n") << 0 << false;
        QTest::newRow("blank first") << 200 << QByteArray(" true") << 0 << false;
        QTest::newRow("quoted") << 200 << QByteArray("\"true\"") << 0 << false;
        QTest::newRow("false") << 200 << QByteArray("false") << 0 << false;
        QTest::newRow("204") << 204 << QByteArray() << 204 << false;
    }

    void putPcstatusNeedsExactlyTrue()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(bool, success);
        // The body is served as given, with the status from the row.
        service_.Script(Role::Auth, "PUT", QStringLiteral("/v1/user/pcstatus"), JsonAnswer(body, status));
        put_user_pcstatus_Arg arg;
        arg.pc = QStringLiteral("off_line");
        arg.reason = 7;
        const put_user_pcstatus_Ret ret = CallOnce<put_user_pcstatus_Ret>(&Holvikapi::put_user_pcstatus, arg);
        QCOMPARE(ret.http_result, code);
        QCOMPARE(ret.success, success);
        // The reason is not sent but comes back in ret.arg.
        QCOMPARE(ret.arg.reason, 7);
    }

    void pcstatusFromTheService()
    {
        put_user_pcstatus_Arg arg;
        arg.pc = QStringLiteral("off_line");
        QVERIFY(CallOnce<put_user_pcstatus_Ret>(&Holvikapi::put_user_pcstatus, arg).success);
        // Checks the stored state on the service, not only the reply: user 101's pc_status now
        // reads off_line.
        QCOMPARE(service_.State().User(101).value(QStringLiteral("pc_status")).toString(), QStringLiteral("off_line"));
    }

    // ---- teams and the organisation

    void getTeams()
    {
        // The service's own team list has two teams. The storage capacity exceeds the 32-bit
        // range, so it must be read as a 64-bit value.
        const get_teams_Ret sample = CallOnce<get_teams_Ret>(&Holvikapi::get_teams, get_teams_Arg());
        QCOMPARE(sample.http_result, 0);
        QCOMPARE(sample.teams.size(), 2);
        QCOMPARE(sample.teams[1].invite_user, QStringLiteral("all"));
        QCOMPARE(sample.teams[0].storage_capacity, quint64(10737418240));
        QCOMPARE(sample.teams[1].file_limit, quint64(1073741824));

        // Only teams with status "approval" survive, 2 and 4 in reply order. Team 2's direct_width
        // is read, while its storage_capacity, missing here, stays 0. times = 1 lets the following
        // request reach the next script.
        Answer teams = JsonAnswer(R"([{"index":1,"status":"wait"},{"index":2,"name":"B","status":"approval","direct_width":640},
                                      {"index":3,"status":"block"},{"index":4,"status":"approval"}])");
        teams.times = 1;
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"), teams);
        get_teams_Arg flags;
        // show_window is not sent and comes back in ret.arg.
        flags.show_window = true;
        const get_teams_Ret ret = CallOnce<get_teams_Ret>(&Holvikapi::get_teams, flags);
        QCOMPARE(ret.teams.size(), 2);
        QCOMPARE(ret.teams[0].index, quint64(2));
        QCOMPARE(ret.teams[0].direct_width, 640);
        QCOMPARE(ret.teams[0].storage_capacity, quint64(0));  // not given: unknown
        QCOMPARE(ret.teams[1].index, quint64(4));
        QVERIFY(ret.arg.show_window);

        // For the team list, a 204 counts as a failure code, 204, with no teams. get_team_all and
        // get_team_position treat 204 as success with empty data.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"), Answer(Response::Empty(204)));
        const get_teams_Ret noTeam = CallOnce<get_teams_Ret>(&Holvikapi::get_teams, get_teams_Arg());
        QCOMPARE(noTeam.http_result, 204);
        QVERIFY(noTeam.teams.isEmpty());
    }

    void teamAllPathAnd204_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QByteArray>("target");
        // Version 1 selects /v1. Every other version, 0 included, selects /v3.
        QTest::newRow("1") << 1 << QByteArray("/v1/team/5/all");
        QTest::newRow("2") << 2 << QByteArray("/v3/team/5/all");
        QTest::newRow("3") << 3 << QByteArray("/v3/team/5/all");
        QTest::newRow("0") << 0 << QByteArray("/v3/team/5/all");
    }

    void teamAllPathAnd204()
    {
        QFETCH(int, version);
        QFETCH(QByteArray, target);
        // The regex class [13] answers both path versions, so each row checks only which target
        // was sent.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v[13]/team/5/all"), Answer(Response::Empty(204)));
        get_team_all_Arg arg;
        arg.team = 5;
        arg.version = version;
        const get_team_all_Ret ret = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        QCOMPARE(Sent(Role::Auth).size(), 1);
        QCOMPARE(Sent(Role::Auth).first().target, target);
        // Here a 204 counts as success 0, with the index, name, time, departments and users left
        // empty. The version comes back in ret.arg.
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.index, quint64(0));
        QVERIFY(ret.name.isEmpty());
        QCOMPARE(ret.time, quint64(0));
        QVERIFY(ret.departments.isEmpty());
        QVERIFY(ret.users.isEmpty());
        QCOMPARE(ret.arg.version, version);
    }

    void teamAllLayoutsAgree()
    {
        // Version 1 reads the nested layout from /v1. Version 2 goes to /v3 and reads the flat
        // layout, so one call per layout reads the same organisation.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/5/all"), JsonAnswer(kNested));
        service_.Script(Role::Auth, "GET", QStringLiteral("/v3/team/5/all"), JsonAnswer(kFlat));
        get_team_all_Arg arg;
        arg.team = 5;
        arg.version = 1;
        const get_team_all_Ret nested = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        arg.version = 2;
        const get_team_all_Ret flat = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        QCOMPARE(nested.http_result, 0);
        QCOMPARE(flat.http_result, 0);
        // The time 77 is read from the nested reply.
        QCOMPARE(nested.time, quint64(77));
        QCOMPARE(DepartmentLines(nested.departments), DepartmentLines(flat.departments));
        // A user at the root has department 0: the nested layout names it after the team, the flat
        // one has no department 0 to take a name from. Everything else is the same.
        QCOMPARE(nested.users[0].department.name, QStringLiteral("Five"));
        QCOMPARE(flat.users[0].department.name, QString());
        get_team_all_Ret named = flat;
        named.users[0].department.name = QStringLiteral("Five");
        QCOMPARE(UserLines(nested.users), UserLines(named.users));
        QCOMPARE(nested.users.size(), 4);
        QCOMPARE(nested.departments.size(), 2);  // the number 7 and the empty object are skipped
        // User 3 carries its enclosing department, not the one it claims.
        QCOMPARE(nested.users[2].department.index, quint64(10));
        // User 3's email "bad" has no "@" and is cleared, as on the account reply.
        QCOMPARE(nested.users[2].email, QString());
    }

    // A big company's reply is read on a worker thread: the same records in both layouts, with the
    // texts that repeat across users held once.
    void bigTeamAllReadAside()
    {
        // Replaces the service's organisation with a generated one of 3,000 users in 300
        // departments, then signs in as the generator's first user so the team can be read.
        service_.State().Load(OrgGenerator::Make(3000, 300));
        SignIn(service_, OrgGenerator::kFirstUser);
        get_team_all_Arg arg;
        arg.team = 1;
        arg.version = 1;
        const get_team_all_Ret nested = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        // Version 3 selects the flat layout on /v3.
        arg.version = 3;
        const get_team_all_Ret flat = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        for (const get_team_all_Ret* ret : {&nested, &flat}) {
            QCOMPARE(ret->http_result, 0);
            QCOMPARE(ret->name, QStringLiteral("Bench Works"));
            QCOMPARE(ret->users.size(), 3000);
            QCOMPARE(ret->departments.size(), 300);
            QVERIFY(ret->time > 0);
            QCOMPARE(ret->users.first().status, QStringLiteral("approval"));
            // Equal constData pointers mean two QStrings share one buffer. The first and last
            // users' status text must be that single shared copy.
            QCOMPARE(ret->users.first().status.constData(), ret->users.last().status.constData());
            for (const user_info& user : ret->users) {
                // Every other user with the first user's job title must share its buffer too. The
                // first user itself is skipped, since it would trivially match.
                if (user.job_title == ret->users.first().job_title && &user != &ret->users.first())
                    QCOMPARE(user.job_title.constData(), ret->users.first().job_title.constData());
            }
        }
        QCOMPARE(DepartmentLines(nested.departments), DepartmentLines(flat.departments));
        // Users at the team's root: the nested layout names their department after the team.
        get_team_all_Ret named = flat;
        // Users at the team root have department 0. The flat layout gives it no name, so the team
        // name is filled in before comparing.
        for (user_info& user : named.users) {
            if (user.department.index == 0)
                user.department.name = flat.name;
        }
        QCOMPARE(UserLines(nested.users), UserLines(named.users));
    }

    // A big body arriving in many pieces is taken from the reply as it comes and read on the
    // worker: the same records as the document reader gives from the whole text. A big refusal
    // stays in the reply and is read as a refusal.
    void bigTeamAllArrivingInPieces_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("status");
        // Chunked sends with no Content-Length. Trickle paces a body that has a length. The third
        // row sends a large 500 reply the same way.
        QTest::newRow("chunked, no length") << int(Response::Chunked) << 200;
        QTest::newRow("paced, with a length") << int(Response::Trickle) << 200;
        QTest::newRow("refused") << int(Response::Trickle) << 500;
    }

    void bigTeamAllArrivingInPieces()
    {
        QFETCH(int, mode);
        QFETCH(int, status);
        QByteArray users;
        // Builds 4,000 user objects whose job titles cycle through seven values, so many users
        // share a title.
        for (int i = 1; i <= 4000; ++i) {
            users += (i > 1 ? "," : "") + QStringLiteral(R"({"index":%1,"name":"User %1","email":"u%1@x.example",)"
                                                         R"("status":"approval","is_active":true,"job_title":"J%2"})")
                                              .arg(i)
                                              .arg(i % 7)
                                              .toUtf8();
        }
        // A 200 reply puts all users in department 10 of the nested layout. A 500 reply wraps the
        // same users in an error object of equal size.
        const QByteArray body =
            status == 200
                ? R"({"index":5,"name":"Five","time":77,"users":[],"department":[{"index":10,"name":"D","parent":0,"users":[)" +
                      users + "]}]}"
                : R"({"error":"server_error","detail":[)" + users + "]}";
        // Checks that the generated body really is large, over 400 KiB, since this test aims at
        // large bodies arriving in pieces.
        QVERIFY(body.size() > 400 * 1024);
        Response answer = Response::Text(body, status, "application/json");
        answer.mode = Response::Mode(mode);
        // The paced mode sends 16 KiB at a time, 1 ms apart.
        answer.trickleChunk = 16 * 1024;
        answer.trickleIntervalMs = 1;
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/5/all"), Answer(answer));
        get_team_all_Arg arg;
        arg.team = 5;
        arg.version = 1;
        const get_team_all_Ret ret = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        // A refusal reports its status and no users, however large its body.
        if (status != 200) {
            QCOMPARE(ret.http_result, status);
            QVERIFY(ret.users.isEmpty());
            return;
        }
        // The reference result comes from ParseTeamAll over the whole document on this thread,
        // compared against what the call produced from the body in pieces.
        get_team_all_Ret expected;
        expected.arg = arg;
        OrgJson::ParseTeamAll(expected, QJsonDocument::fromJson(body).object());
        QCOMPARE(expected.users.size(), 4000);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.time, quint64(77));
        QCOMPARE(DepartmentLines(ret.departments), DepartmentLines(expected.departments));
        QCOMPARE(UserLines(ret.users), UserLines(expected.users));
    }

    // The library object goes while its reply is read aside: nothing is reported, nothing crashes.
    void bigTeamAllObjectGone()
    {
        service_.State().Load(OrgGenerator::Make(3000, 300));
        SignIn(service_, OrgGenerator::kFirstUser);
        TeamAllCounter receiver;
        // Owned through unique_ptr so the test can destroy the object while its reply is still in
        // flight.
        auto api = std::make_unique<Holvikapi>();
        get_team_all_Arg arg;
        arg.team = 1;
        arg.version = 3;
        // Issues the call with the counter as receiver. ApiCallTo must accept it before waiting
        // makes sense.
        QVERIFY(ApiCallTo(api.get(), &Holvikapi::get_team_all, arg, &receiver, &TeamAllCounter::OnTeamAll));
        // The answer of 3,000 users is under way or being read: the object goes in either phase.
        QVERIFY(LocalService::SpinUntil([&] { return service_.RequestCount(Role::Auth) == 1; }, 10000 * TimeFactor()));
        // A short wait lets the reply progress into sending or reading before the object goes.
        QTest::qWait(20);
        const int before = receiver.answers;
        // Destroys the library object mid-call.
        api.reset();
        // An answer the destruction missed, read aside or not, counts as on its way until its
        // receiver has heard it.
        QVERIFY(WaitForRequestsBack());
        // No answer arrives after the destruction. At most one may have arrived before it.
        QCOMPARE(receiver.answers, before);
        QVERIFY(before <= 1);
    }

    void teamAllLayoutsAgreeOnTheService()
    {
        get_team_all_Arg arg;
        arg.team = 1;
        arg.version = 1;
        // Both layouts from the service's own data: version 1 nested, version 3 flat.
        const get_team_all_Ret nested = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        arg.version = 3;
        const get_team_all_Ret flat = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, arg);
        QCOMPARE(nested.http_result, 0);
        QCOMPARE(flat.http_result, 0);
        QCOMPARE(nested.name, QStringLiteral("Vrel Works"));
        QCOMPARE(nested.departments.size(), 4);
        QCOMPARE(nested.users.size(), 10);
        QVERIFY(nested.time > 0);
        // The flat call is made later, and the service reports a later time for it.
        QVERIFY(flat.time > nested.time);
        QCOMPARE(DepartmentLines(nested.departments), DepartmentLines(flat.departments));
        // With the service's own data the user lines agree without adjusting root users.
        QCOMPARE(UserLines(nested.users), UserLines(flat.users));
        // Pre-order: a department before its sub-departments.
        QCOMPARE(nested.departments[0].name, QStringLiteral("Head Office"));
        QCOMPARE(nested.departments[1].name, QStringLiteral("Engineering"));
        QCOMPARE(nested.departments[2].name, QStringLiteral("Client Platform"));
    }

    void teamChangeRefused_data()
    {
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("time");
        // A time of 0 or a team of 0 makes the change call refuse before sending.
        QTest::newRow("time 0") << quint64(5) << quint64(0);
        QTest::newRow("team 0") << quint64(0) << quint64(123);
    }

    void teamChangeRefused()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, time);
        get_team_change_Arg arg;
        arg.team = team;
        arg.time = time;
        SendRefused(&Holvikapi::get_team_change, arg);
        // Confirms that no request reached the Auth host during the short wait that follows the
        // refusal.
        QVERIFY(NothingReached(service_, Role::Auth, 50));
    }

    void teamChangeReadsUsersActive()
    {
        // One user who is deleted, has a picture, an email without "@", a pc_status, and a
        // department with a numeric name. The change reply also holds a non-object user and a user
        // with an empty department. The same user alone is served as a full load.
        const QByteArray user = R"({"index":8,"name":"Eight","profile_image":"/8.png","email":"x","is_delete":true,
            "department_index":3,"pc_status":"on","department":{"index":3,"name":30,"is_delete":true}})";
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/5/change"),
                        JsonAnswer(R"({"index":5,"name":"Five","time":124,"department":[{"index":3,"is_delete":true},7],"users":[)" + user +
                                   R"(,"not an object",{"index":9,"department":{}}]})"));
        // The full-load argument leaves version unset, and the call goes to /v3, so the flat
        // reader handles this reply.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v3/team/5/all"), JsonAnswer(R"({"index":5,"users":[)" + user + "]}"));
        get_team_change_Arg arg;
        arg.team = 5;
        arg.time = 123;
        const get_team_change_Ret change = CallOnce<get_team_change_Ret>(&Holvikapi::get_team_change, arg);
        // The target carries time only: concurrent_position is unset and not sent.
        QCOMPARE(Sent(Role::Auth).first().target, QByteArray("/v1/team/5/change?time=123"));
        QCOMPARE(change.http_result, 0);
        QCOMPARE(change.time, quint64(124));
        QCOMPARE(change.departments.size(), 2);  // every element, also one that is not an object
        QVERIFY(change.departments[0].is_delete);
        // The non-object element 7 still becomes a department, with team 5 from the argument.
        QCOMPARE(change.departments[1].team, quint64(5));
        QCOMPARE(change.users.size(), 3);
        const user_info& eight = change.users[0];
        // In a change reply the user reads as active and keeps the picture, even though no
        // is_active is given and is_delete is set.
        QVERIFY(eight.is_active);
        QCOMPARE(eight.profile_image, QStringLiteral("/8.png"));
        QVERIFY(eight.is_delete);
        // The email without "@" is cleared, and the change reader drops pc_status.
        QVERIFY(eight.email.isEmpty());
        QVERIFY(eight.pc_status.isEmpty());
        QCOMPARE(eight.department.name, QStringLiteral("30"));
        QVERIFY(eight.department.is_delete);
        QCOMPARE(eight.department.team, quint64(5));
        // The "not an object" element also yields a user entry, three in all. The empty department
        // object leaves team 0.
        QCOMPARE(change.users[2].department.team, quint64(0));

        get_team_all_Arg all;
        all.team = 5;
        const get_team_all_Ret loaded = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, all);
        QCOMPARE(loaded.users.size(), 1);
        // The full load reads the same user as inactive, clears its picture and keeps pc_status,
        // unlike the change reader.
        QVERIFY(!loaded.users[0].is_active);
        QVERIFY(loaded.users[0].profile_image.isEmpty());
        QCOMPARE(loaded.users[0].pc_status, QStringLiteral("on"));
    }

    void teamChangeFollowsTheService()
    {
        get_team_all_Arg all;
        all.team = 1;
        all.version = 1;
        const get_team_all_Ret loaded = CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, all);
        QCOMPARE(loaded.http_result, 0);

        get_team_change_Arg arg;
        arg.team = 1;
        // Asks for changes since the full load's time. Nothing has changed yet, but the reply's
        // time moves forward.
        arg.time = loaded.time;
        get_team_change_Ret change = CallOnce<get_team_change_Ret>(&Holvikapi::get_team_change, arg);
        QCOMPARE(change.http_result, 0);
        QVERIFY(change.users.isEmpty());
        QVERIFY(change.time > loaded.time);

        put_user_team_Arg profile;
        profile.team = 1;
        profile.message = QStringLiteral("Back on Monday");
        // Writing the team 1 profile of user 101 must show up as one change in team 1.
        QCOMPARE(CallOnce<put_user_team_Ret>(&Holvikapi::put_user_team, profile).http_result, 0);
        delete_user_team_Arg reset;
        reset.team = 2;
        // Resetting the own profile in team 2 is reported in team 2, checked below.
        QCOMPARE(CallOnce<delete_user_team_Ret>(&Holvikapi::delete_user_team, reset).http_result, 0);

        change = CallOnce<get_team_change_Ret>(&Holvikapi::get_team_change, arg);
        QCOMPARE(change.users.size(), 1);
        QCOMPARE(change.users[0].index, quint64(101));
        QCOMPARE(change.users[0].message, QStringLiteral("Back on Monday"));
        // The changed user arrives with department name and message filled in, not as a departure.
        QCOMPARE(change.users[0].department.name, QStringLiteral("Head Office"));
        QVERIFY(!change.users[0].is_delete);

        // The reset of the own profile of team 2 is a change there, and no departure.
        arg.team = 2;
        const get_team_change_Ret reported = CallOnce<get_team_change_Ret>(&Holvikapi::get_team_change, arg);
        QCOMPARE(reported.users.size(), 1);
        QVERIFY(!reported.users[0].is_delete);

        // Asking from the latest change time gives no users.
        arg.team = 1;
        arg.time = change.time;
        QVERIFY(CallOnce<get_team_change_Ret>(&Holvikapi::get_team_change, arg).users.isEmpty());
        all.team = 2;
        all.version = 3;
        // The reset left user 101 a member of team 2, still one of its four users.
        QCOMPARE(CallOnce<get_team_all_Ret>(&Holvikapi::get_team_all, all).users.size(), 4);  // 101, 107, 110 and 111
    }

    void statusUserCount()
    {
        get_status_usercount_Arg arg;
        arg.team = 2;
        // Counts for team 2 from the service's own data: four approved users and none who left.
        const get_status_usercount_Ret ret = CallOnce<get_status_usercount_Ret>(&Holvikapi::get_status_usercount, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.team_index, quint64(2));
        QCOMPARE(ret.approval, 4);
        QCOMPARE(ret.exit, 0);
    }

    // ---- look-up lists and mention candidates

    void lookupLists()
    {
        get_team_jobtitle_Arg jobtitle;
        jobtitle.team = 1;
        // The service's own list has four job titles.
        const get_team_jobtitle_Ret sample = CallOnce<get_team_jobtitle_Ret>(&Holvikapi::get_team_jobtitle, jobtitle);
        QCOMPARE(sample.jobtitles.size(), 4);
        QCOMPARE(sample.jobtitles[3].name, QStringLiteral("Account manager"));

        // The empty object still yields a job title, with index 0 and an empty name.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/1/jobtitle"),
                        JsonAnswer(R"([{"index":3,"name":"Engineer","seq":2},{}])"));
        const get_team_jobtitle_Ret titles = CallOnce<get_team_jobtitle_Ret>(&Holvikapi::get_team_jobtitle, jobtitle);
        QCOMPARE(titles.jobtitles.size(), 2);
        QCOMPARE(titles.jobtitles[0].seq, 2);
        QCOMPARE(titles.jobtitles[1].index, quint64(0));
        QVERIFY(titles.jobtitles[1].name.isEmpty());

        // For positions, a 204 counts as success 0 with an empty list.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/team/1/position"), Answer(Response::Empty(204)));
        get_team_position_Arg position;
        position.team = 1;
        const get_team_position_Ret none = CallOnce<get_team_position_Ret>(&Holvikapi::get_team_position, position);
        QCOMPARE(none.http_result, 0);
        QVERIFY(none.positions.isEmpty());

        // Missing index and seq read as 0.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v./team/1/userstatus"), JsonAnswer(R"([{"name":"Away"}])"));
        get_team_userstatus_Arg choices;
        choices.team = 1;
        const get_team_userstatus_Ret status =
            CallOnce<get_team_userstatus_Ret>(&Holvikapi::get_team_userstatus, choices);
        QCOMPARE(status.userstatus.size(), 1);
        QCOMPARE(status.userstatus[0].index, qint64(0));
        QCOMPARE(status.userstatus[0].seq, 0);
    }

    void mentionKeywordIsOneSegment()
    {
        QString seen;
        // Group 4, capture 3, is the keyword segment as the service decoded it. Because it cannot
        // contain a slash, a slash in the keyword only matches if it was percent-encoded.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v./tag/users/(\\d+)/(\\d+)/(\\d+)/([^/]*)"),
                        [&seen](const LocalService::Request& request, ServiceState&) {
                            seen = request.captures.at(3);
                            // Only the number 1 counts as joined: 2 and the boolean true do not.
                            return Response::Text(R"({"users":[{"user":1,"name":"A","joined":1},{"user":2,"joined":2},{"user":3,"joined":true}]})",
                                                  200, "application/json");
                        });
        get_tag_users_Arg arg;
        arg.feedgroup = 701;
        arg.limit = 20;
        // "#" and "/" in the keyword are encoded as %23 and %2F, so the keyword stays one path
        // segment and reaches the service intact.
        arg.query = QStringLiteral("a#b/c");
        // The rectangle is not sent and comes back in ret.arg.
        arg.rect = QRect(3, 4, 50, 60);
        const get_tag_users_Ret ret = CallOnce<get_tag_users_Ret>(&Holvikapi::get_tag_users, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(Sent(Role::Edge).first().target, ("/" + V() + "/tag/users/701/20/0/a%23b%2Fc").toLatin1());
        QCOMPARE(seen, QStringLiteral("a#b/c"));
        QCOMPARE(ret.users.size(), 3);
        QVERIFY(ret.users[0].joined);
        QVERIFY(!ret.users[1].joined);
        QVERIFY(!ret.users[2].joined);
        QCOMPARE(ret.users[0].name, QStringLiteral("A"));
        QCOMPARE(ret.arg.rect, QRect(3, 4, 50, 60));

        // For the team variant, joined 1 still reads as not joined.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v./tag/team/users/.*"),
                        JsonAnswer(R"({"users":[{"user":1,"name":"A","joined":1}]})"));
        get_tag_team_users_Arg team;
        team.team = 1;
        const get_tag_team_users_Ret teamRet = CallOnce<get_tag_team_users_Ret>(&Holvikapi::get_tag_team_users, team);
        QCOMPARE(teamRet.users.size(), 1);
        QVERIFY(!teamRet.users[0].joined);
    }

    void mentionCandidatesFromTheService()
    {
        get_tag_users_Arg arg;
        arg.feedgroup = 702;
        arg.limit = 20;
        arg.query = QStringLiteral("o");
        const get_tag_users_Ret ret = CallOnce<get_tag_users_Ret>(&Holvikapi::get_tag_users, arg);
        QCOMPARE(ret.http_result, 0);
        QStringList names;
        for (const tag_user_info& user : ret.users)
            names << QStringLiteral("%1:%2").arg(user.name).arg(user.joined);
        // Team 1 members with an "o" in the name; those of the feed group are joined.
        QCOMPARE(names, (QStringList{QStringLiteral("Jonas Berg:1"), QStringLiteral("Aiko Tanaka:1"), QStringLiteral("Liam O'Connor:1"),
                                     QStringLiteral("Sofia Rossi:1"), QStringLiteral("Kim Seo-yeon:0"),
                                     QStringLiteral("Omar Haddad:0"), QStringLiteral("Helper Bot:0")}));
        // With base 1 and a limit of 2, the first candidate is skipped, and the first one returned
        // is user 103.
        arg.limit = 2;
        arg.base = 1;
        QCOMPARE(CallOnce<get_tag_users_Ret>(&Holvikapi::get_tag_users, arg).users.first().user, quint64(103));
    }

    // ---- refusals and failures

    void refusedBeforeSending_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<bool>("signedIn");
        // Default arguments have team 0, which each team call refuses before sending. get_user is
        // refused without a token.
        QTest::newRow("delete_user_team team 0")
            << Call<delete_user_team_Ret>(&Holvikapi::delete_user_team, delete_user_team_Arg()) << true;
        QTest::newRow("get_team_all team 0") << Call<get_team_all_Ret>(&Holvikapi::get_team_all, get_team_all_Arg()) << true;
        QTest::newRow("get_status_usercount team 0")
            << Call<get_status_usercount_Ret>(&Holvikapi::get_status_usercount, get_status_usercount_Arg()) << true;
        QTest::newRow("get_team_jobtitle team 0")
            << Call<get_team_jobtitle_Ret>(&Holvikapi::get_team_jobtitle, get_team_jobtitle_Arg()) << true;
        QTest::newRow("get_team_position team 0")
            << Call<get_team_position_Ret>(&Holvikapi::get_team_position, get_team_position_Arg()) << true;
        QTest::newRow("get_team_userstatus team 0")
            << Call<get_team_userstatus_Ret>(&Holvikapi::get_team_userstatus, get_team_userstatus_Arg()) << true;
        QTest::newRow("get_user without token") << Call<get_user_Ret>(&Holvikapi::get_user, get_user_Arg()) << false;
    }

    void refusedBeforeSending()
    {
        QFETCH(ServiceCall, call);
        QFETCH(bool, signedIn);
        // Clears the token so the call has none to send.
        if (!signedIn)
            Holvikapi::SetAccessToken(QString());
        // Refused() checks that the call did not go out.
        QVERIFY(call.Refused());
        QVERIFY(NothingReached(service_, Role::Auth, 50));
    }

    void failures_data()
    {
        QTest::addColumn<ServiceCall>("call");  // its result carries nothing
        QTest::addColumn<QString>("path");
        QTest::addColumn<Response::Mode>("mode");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("code");
        // The expected number of attempts, read from arg.request_count. Held and closed answers
        // are tried twice, all others once.
        QTest::addColumn<int>("requests");
        struct Family
        {
            const char* name;
            QString path;
            std::function<ServiceCall(int code)> call;
        };
        get_team_all_Arg team;
        team.team = 1;
        team.version = 1;
        // Three families of calls share the rows below. Each checks that its result carries no
        // data.
        const Family families[] = {
            {"users", QStringLiteral("/v1/user"),
             [](int code) {
                 // Without its account the answer is a failure (-1), never an account 0.
                 return Call<get_user_Ret>(&Holvikapi::get_user, get_user_Arg(),
                                           [](const get_user_Ret& ret) { QVERIFY(ret.users.isEmpty()); });
             }},
            {"settings", QStringLiteral("/v./user/bookmark"),
             [](int) {
                 // The bookmark path uses the "/v." regex so it matches any version.
                 return Call<get_user_bookmark_Ret>(&Holvikapi::get_user_bookmark, get_user_bookmark_Arg(),
                                                    [](const get_user_bookmark_Ret& ret) { QVERIFY(ret.folders.isEmpty()); });
             }},
            {"teams", QStringLiteral("/v1/team/1/all"),
             [team](int) {
                 return Call<get_team_all_Ret>(&Holvikapi::get_team_all, team, [](const get_team_all_Ret& ret) {
                     QVERIFY(ret.users.isEmpty() && ret.departments.isEmpty() && ret.index == 0);
                 });
             }},
        };
        // Every family gets the same rows. The users family adds the cases where its account is
        // missing.
        for (const Family& family : families) {
            auto row = [&](const char* what, int code) -> QTestData& {
                return QTest::addRow("%s %s", family.name, what) << family.call(code) << family.path;
            };
            row("403 invalid_users", 403) << Response::Normal << 403 << QByteArray(R"({"error":"invalid_users"})") << 403 << 1;
            // An error named inactive_account is reported as code 13, not as the HTTP status 400.
            row("400 inactive_account", 13) << Response::Normal << 400 << QByteArray(R"({"error":"inactive_account"})") << 13 << 1;
            // An error name that is not known gives the HTTP status, 500.
            row("500 unknown name", 500) << Response::Normal << 500 << QByteArray(R"({"error":"boom"})") << 500 << 1;
            const bool users = QByteArray(family.name) == "users";
            // An unparseable 200 body gives -1 for get_user and 0 for the other families.
            row("200 not json", 0) << Response::Normal << 200 << QByteArray("{\"users\": [") << (users ? -1 : 0) << 1;
            if (users) {
                row("204", 0) << Response::Normal << 204 << QByteArray() << -1 << 1;
                row("200 without the account's index", 0)
                    << Response::Normal << 200 << QByteArray(R"({"name":"x","teams":[]})") << -1 << 1;
            }
            // Hold leaves the answer unsent. After two attempts the call reports 11.
            row("time-out twice", 11) << Response::Hold << 200 << QByteArray("{}") << 11 << 2;
            // Close drops the connection. After two attempts the call reports 7.
            row("closed twice", 7) << Response::Close << 200 << QByteArray("{}") << 7 << 2;
        }
    }

    void failures()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QString, path);
        QFETCH(Response::Mode, mode);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, code);
        QFETCH(int, requests);
        Answer answer = JsonAnswer(body, status);
        answer.mode = mode;
        // Shortens the reply timeout for held answers so these rows do not wait for the default
        // timeout.
        if (mode == Response::Hold)
            ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
        service_.Script(Role::Auth, "GET", path, answer);
        const CallOutcome outcome = call.Once();
        QCOMPARE(outcome.http_result, code);
        // request_count in the result's argument gives how many attempts were made.
        QCOMPARE(outcome.arg.request_count, requests);
    }
};

// Runs the tests with a QCoreApplication and no GUI. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestUserCalls)
#include "tst_usercalls.moc"
