// Feed-group, group settings and membership, notification list, summary, search and news calls
// against the local service over loopback HTTPS: what goes out byte for byte, what is refused
// before sending, and what reaches the callback.

#include "tests/support/RefusedUsers.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include "api/ApiReply.h"
#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "api/NotiRecords.h"
#include "api/UserRecords.h"

#include <functional>

namespace
{
// Builds `count` consecutive ids starting at `first`, so Ids(3) gives 1, 2, 3 and Ids(1000) gives
// 1 to 1000; a count of zero or less gives an empty vector.
QVector<quint64> Ids(int count, quint64 first = 1)
{
    QVector<quint64> ids;
    for (int i = 0; i < count; ++i)
        ids.append(first + quint64(i));
    return ids;
}

// Scripts the Edge role to answer `method` on `path` with `body` as application/json, status 200
// unless given. Callers pass paths such as "/v1/feed/search/.*" so that one script answers several
// targets.
void ScriptJson(LocalService& service, const QByteArray& method, const QString& path, const QByteArray& body,
                int status = 200)
{
    service.Script(Role::Edge, method, path, Answer(Response::Text(body, status, "application/json")));
}
}  // namespace

// Every slot uses one LocalService, started in initTestCase and reset in init before each test.
// The helpers below read the Edge request log, so the checks depend on that log holding only the
// current test's requests. When a test makes a second call, it clears the log or reads last()
// instead.
class TestFeedGroupCalls : public QObject
{
    Q_OBJECT

    LocalService service_;

    // True when the call is refused and no request reaches the service.
    template <class Arg>
    bool NothingSent(ApiMethod<Arg> method, const Arg& arg)
    {
        // Short-circuits, so the service log is only checked when SendRefused reports that the
        // call was refused; either part failing makes the QVERIFY fail.
        return SendRefused(method, arg) && NothingReached(service_, Role::Edge, 50);
    }
    // The one request that the service received.
    LocalService::RecordedRequest Only()
    {
        const auto requests = service_.Requests(Role::Edge);
        // Gives an empty default request when the log holds zero or several entries, so the
        // comparisons that follow fail instead of silently checking one of them.
        return requests.size() == 1 ? requests.first() : LocalService::RecordedRequest();
    }
    // The one request was a PUT of `body` to `target`, without a content type.
    void ComparePut(const QByteArray& target, const QByteArray& body)
    {
        // The one recorded request must be a PUT to `target` with exactly `body`. Even a JSON body
        // such as {"star":1} must go without a Content-Type header, unlike the POST calls, which
        // set application/json.
        const auto request = Only();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QVERIFY(!request.HasHeader("Content-Type"));
    }

private slots:
    void initTestCase()
    {
        // On failure, the service's own error text becomes the failure message.
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        // Points the API at the Auth host with api_version_v1, which is why every expected target
        // below starts with /v1.
        Holvikapi::SetDispatcherInfo(api_version_v1, service_.Host(Role::Auth));
    }
    void init()
    {
        // Every test starts from the sample organisation (user 101 owns group 701, 102 owns 702).
        QVERIFY(ResetService(service_));
        // Every test runs as user 101 unless it signs in again. nothingGoesOutWithoutAToken clears
        // the token, and this sign-in gives the next test a fresh one.
        SignIn(service_, 101);
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- group lists

    void listPathTakesTheOptionalSegment_data()
    {
        // Each row pairs a prepared call with the exact target it must request.
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("target");
        // Default arguments: the first three rows expect no trailing team segment.
        get_feedgroups_Arg groups;
        get_feedgroups_star_Arg star;
        get_feedgroups_freeze_Arg freeze;
        QTest::newRow("groups 0") << Call<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, groups)
                                  << QByteArray("/v1/feedgroups");
        QTest::newRow("star 0") << Call<get_feedgroups_star_Ret>(&Holvikapi::get_feedgroups_star, star)
                                << QByteArray("/v1/feedgroups/star");
        QTest::newRow("freeze 0") << Call<get_feedgroups_freeze_Ret>(&Holvikapi::get_feedgroups_freeze, freeze)
                                  << QByteArray("/v1/feedgroups/freeze");
        // A team of 7 is set only for the last three rows, whose targets end in /7.
        groups.team = star.team = freeze.team = 7;
        QTest::newRow("groups 7") << Call<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, groups)
                                  << QByteArray("/v1/feedgroups/7");
        QTest::newRow("star 7") << Call<get_feedgroups_star_Ret>(&Holvikapi::get_feedgroups_star, star)
                                << QByteArray("/v1/feedgroups/star/7");
        QTest::newRow("freeze 7") << Call<get_feedgroups_freeze_Ret>(&Holvikapi::get_feedgroups_freeze, freeze)
                                  << QByteArray("/v1/feedgroups/freeze/7");
    }
    void listPathTakesTheOptionalSegment()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, target);
        // A http_result of 0 is what these tests take as success.
        QCOMPARE(call.Once().http_result, 0);
        const auto request = Only();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, target);
        // The scheme word is expected in lower case, "bearer ".
        QVERIFY(request.Header("Authorization").startsWith("bearer "));
        QVERIFY(!request.Header("User-Agent").isEmpty());
    }

    // Runs as user 102 so that group 702 is marked as a favourite in the sample data.
    void listedGroupsCarryTheirAlertGroup()
    {
        SignIn(service_, 102);
        get_feedgroups_Arg arg;
        arg.select_team = 1;
        arg.select_feedgroup = 702;
        const get_feedgroups_Ret ret = CallOnce<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.feedgroups.size(), 2);
        // In list entries, alert.feedgroup is filled with the entry's own id. The detail call in
        // groupDetail leaves it at 0.
        for (const feedgroups_info& group : ret.feedgroups)
            QCOMPARE(group.alert.feedgroup, group.feedgroup);
        QCOMPARE(ret.feedgroups[0].feedgroup, quint64(701));
        QCOMPARE(ret.feedgroups[0].groupname, QStringLiteral("Announcements"));
        QVERIFY(!ret.feedgroups[0].star);
        QVERIFY(ret.feedgroups[1].star);  // the sample's favourite of user 102
        // Carried, never sent.
        QCOMPARE(ret.arg.select_feedgroup, quint64(702));
        QCOMPARE(Only().target, QByteArray("/v1/feedgroups"));
    }

    void listReplyMapping()
    {
        // The first entry's id is a string holding the largest quint64, and watchfeed is 2. The
        // second entry has a filled thumbnail. The third element is the bare number 7, not an
        // object.
        ScriptJson(service_, "GET", "/v1/feedgroups",
                   R"({"feedgroups":[{"team":1,"feedgroup":"18446744073709551615","groupname":"G","watchfeed":2,)"
                   R"("writable":1,"alerttype":3,"alertfeed":1,"star":1,"newfeed":4,"thumbnail":{}},)"
                   R"({"feedgroup":5,"thumbnail":{"host":"h","path":"/p","width":8,"height":9}},7]})");
        const get_feedgroups_Ret ret = CallOnce<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, get_feedgroups_Arg());
        QCOMPARE(ret.feedgroups.size(), 3);
        const feedgroups_info& first = ret.feedgroups[0];
        // The string id must be parsed exactly, with no loss through a double.
        QCOMPARE(first.feedgroup, Q_UINT64_C(18446744073709551615));
        // In a reply, the alert sub-record takes the same id as its entry.
        QCOMPARE(first.alert.feedgroup, first.feedgroup);
        // watchfeed 2 reads as false here; star 1 and alertfeed 1 read as true.
        QVERIFY(!first.watchfeed);  // only 1 counts
        QVERIFY(first.writable);
        QCOMPARE(first.alert.alerttype, 3);
        QVERIFY(first.alert.alertfeed);
        QVERIFY(first.star);
        QCOMPARE(first.newfeed, 4);
        // An empty thumbnail object leaves an empty host.
        QVERIFY(first.thumbnail.host.isEmpty());
        QCOMPARE(ret.feedgroups[1].thumbnail.path, QStringLiteral("/p"));
        QCOMPARE(ret.feedgroups[1].thumbnail.height, 9);
        // A non-object element still produces an entry, which is why the size is 3 and not 2.
        QCOMPARE(ret.feedgroups[2].feedgroup, quint64(0));  // not an object: a default record
    }

    void starsAndFrozenGroupsComeFromTheState()
    {
        put_feedgroups_star_Arg put;
        put.feedgroups = {701, 702};
        put_feedgroups_star_Ret putRet = CallOnce<put_feedgroups_star_Ret>(&Holvikapi::put_feedgroups_star, put);
        QCOMPARE(putRet.http_result, 0);
        // The PUT body is the id array as plain numbers. Member lists in join and admins are sent
        // as strings instead.
        QCOMPARE(Only().body, QByteArray(R"({"feedgroups":[701,702]})"));
        QVERIFY(!Only().HasHeader("Content-Type"));

        // Reads the stars back from the service state written by the PUT above.
        const get_feedgroups_star_Ret stars =
            CallOnce<get_feedgroups_star_Ret>(&Holvikapi::get_feedgroups_star, get_feedgroups_star_Arg());
        QCOMPARE(stars.feedgroups, (QVector<quint64>{701, 702}));

        // Cleared because the log now holds the PUT and the GET, and Only() needs exactly one
        // entry.
        service_.ClearRequests();
        put.feedgroups.clear();
        putRet = CallOnce<put_feedgroups_star_Ret>(&Holvikapi::put_feedgroups_star, put);
        // An empty list is still sent as an empty array, not left out.
        QCOMPARE(Only().body, QByteArray(R"({"feedgroups":[]})"));

        put_feedgroup_Arg freeze;
        freeze.feedgroup = 701;
        // Freezing goes through the single-group options call. The frozen list below must then
        // hold 701 alone.
        freeze.freeze = 1;
        const put_feedgroup_Ret freezeRet = CallOnce<put_feedgroup_Ret>(&Holvikapi::put_feedgroup, freeze);
        QCOMPARE(freezeRet.http_result, 0);
        const get_feedgroups_freeze_Ret frozen =
            CallOnce<get_feedgroups_freeze_Ret>(&Holvikapi::get_feedgroups_freeze, get_feedgroups_freeze_Arg());
        QCOMPARE(frozen.feedgroups, QVector<quint64>{701});
    }

    // ---- one group

    void groupDetail()
    {
        get_feedgroup_Arg zero;
        get_feedgroup_Ret ret;
        // Group 0 is refused before sending.
        QVERIFY(NothingSent(&Holvikapi::get_feedgroup, zero));

        get_feedgroup_Arg arg;
        arg.feedgroup = 701;
        ret = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, arg);
        QCOMPARE(ret.http_result, 0);
        // Exactly one request: the refused call above added nothing to the log.
        QCOMPARE(service_.Requests(Role::Edge).size(), 1);
        QCOMPARE(ret.group.feedgroup, quint64(701));
        // Unlike list entries, the detail reply leaves alert.feedgroup at 0.
        QCOMPARE(ret.group.alert.feedgroup, quint64(0));
        QCOMPARE(ret.group.membertype, 2);  // the sample group's owner
        QCOMPARE(ret.group.usercount, 9u);
        QVERIFY(ret.group.writable);

        // "write" names the right in the detail; "writable" alone does not count.
        ScriptJson(service_, "GET", "/v1/feedgroup/5", R"({"writable":1,"usercount":"12"})");
        arg.feedgroup = 5;
        ret = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, arg);
        // writable stays false because only "write" sets it in a detail.
        QVERIFY(!ret.group.writable);
        QCOMPARE(ret.group.membertype, 0);
        // The string "12" is parsed as a number.
        QCOMPARE(ret.group.usercount, 12u);
        // The id comes from the argument, since the scripted reply has none.
        QCOMPARE(ret.group.feedgroup, quint64(5));
    }

    void createSendsOnlyTheGivenKeys_data()
    {
        QTest::addColumn<QVector<quint64>>("users");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<int>("invite");
        QTest::addColumn<QByteArray>("body");
        // An empty user list, an empty cover and an invite of 0 are all left out. The name goes
        // through as written, including &, / and the non-ASCII letter.
        QTest::newRow("name only") << QVector<quint64>() << QString() << 0 << QByteArray(R"({"name":"Q&A / ü"})");
        // When everything is given, keys come out in alphabetical order and user ids are sent as
        // JSON strings.
        QTest::newRow("all") << QVector<quint64>{102, 103} << QStringLiteral("/9j/") << 2
                             << QByteArray(R"({"coverimage":"/9j/","invite":2,"name":"Q&A / ü",)"
                                           R"("users":["102","103"]})");
    }
    void createSendsOnlyTheGivenKeys()
    {
        QFETCH(QVector<quint64>, users);
        QFETCH(QString, cover);
        QFETCH(int, invite);
        QFETCH(QByteArray, body);
        post_feedgroup_Arg arg;
        arg.team = 1;
        arg.name = QStringLiteral("Q&A / ü");
        arg.users = users;
        arg.coverimage = cover;
        arg.invite = invite;
        const post_feedgroup_Ret ret = CallOnce<post_feedgroup_Ret>(&Holvikapi::post_feedgroup, arg);
        QCOMPARE(ret.http_result, 0);
        const auto request = Only();
        QCOMPARE(request.method, QByteArray("POST"));
        // The team goes into the path, not the body.
        QCOMPARE(request.target, QByteArray("/v1/feedgroup/1"));
        QCOMPARE(request.Header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, body);
        QVERIFY(ret.feedgroup != 0);
        // A successful create reports max_users as -1.
        QCOMPARE(ret.max_users, -1);

        // The new group is there for its creator.
        get_feedgroup_Arg get;
        get.feedgroup = ret.feedgroup;
        const get_feedgroup_Ret detail = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get);
        QCOMPARE(detail.http_result, 0);
        QCOMPARE(detail.group.groupname, arg.name);
        // The new group counts its creator plus each added user: 1 for the "name only" row, 3 for
        // "all".
        QCOMPARE(detail.group.usercount, uint(1 + users.size()));
    }

    void refusedPeopleReachTheResult_data()
    {
        post_feedgroup_Arg create;
        create.team = 1;
        create.name = QStringLiteral("n");
        post_feedgroup_join_Arg join;
        join.feedgroup = 701;
        join.users = {3, 4};
        // Rows are built by the shared RefusedUsers support. For the create call, the result field
        // post_feedgroup_Ret::feedgroup is handed over as well.
        AddRefusedUsersRows(
            {{"create", Limits<post_feedgroup_Ret>(&Holvikapi::post_feedgroup, create, &post_feedgroup_Ret::feedgroup)},
             {"join", Limits<post_feedgroup_join_Ret>(&Holvikapi::post_feedgroup_join, join)}});
    }
    // Each row is driven and checked by the shared CheckRefusedUsers helper against this service.
    void refusedPeopleReachTheResult() { CheckRefusedUsers(service_); }

    void joinSucceedsOnlyOn201()
    {
        SignIn(service_, 102);
        post_feedgroup_join_Arg arg;
        arg.feedgroup = 702;
        // A join with no users is refused before sending.
        QVERIFY(NothingSent(&Holvikapi::post_feedgroup_join, arg));

        arg.users = {107, 108};
        // the state answers 201
        post_feedgroup_join_Ret ret =
            CallOnce<post_feedgroup_join_Ret>(&Holvikapi::post_feedgroup_join, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(Only().target, QByteArray("/v1/feedgroup/join/702"));
        // The added users are sent as strings in a JSON body with an application/json content
        // type.
        QCOMPARE(Only().body, QByteArray(R"({"users":["107","108"]})"));
        QCOMPARE(Only().Header("Content-Type"), QByteArray("application/json"));
        get_feedgroup_Arg get;
        get.feedgroup = 702;
        const get_feedgroup_Ret detail = CallOnce<get_feedgroup_Ret>(&Holvikapi::get_feedgroup, get);
        // The group detail reflects the two new members, which gives seven in all.
        QCOMPARE(detail.group.usercount, 7u);

        // A 200 answer, even with a JSON body, is not taken as success. The status itself comes
        // back in http_result.
        ScriptJson(service_, "POST", "/v1/feedgroup/join/702", "{}", 200);
        ret = CallOnce<post_feedgroup_join_Ret>(&Holvikapi::post_feedgroup_join, arg);
        QCOMPARE(ret.http_result, 200);
    }

    void ownOptions_data()
    {
        // Each row lists values in this order: watchfeed, alertfeed, alertreply, star, freeze. A
        // -1 leaves that key out of the body.
        QTest::addColumn<QVector<int>>("options");  // watchfeed, alertfeed, alertreply, star, freeze
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("star 1") << QVector<int>{-1, -1, -1, 1, -1} << QByteArray(R"({"star":1})");
        QTest::newRow("freeze 0") << QVector<int>{-1, -1, -1, -1, 0} << QByteArray(R"({"freeze":0})");
        // Values are sent as given, including watchfeed 5. The base settings call maps 5 to 0
        // instead. Keys come out in alphabetical order.
        QTest::newRow("values unchanged") << QVector<int>{5, 0, 1, -1, -1}
                                          << QByteArray(R"({"alertfeed":0,"alertreply":1,"watchfeed":5})");
        // With every option at -1 the call is refused and nothing is sent.
        QTest::newRow("all -1") << QVector<int>{-1, -1, -1, -1, -1} << QByteArray();
    }
    void ownOptions()
    {
        QFETCH(QVector<int>, options);
        QFETCH(QByteArray, body);
        put_feedgroup_Arg arg;
        arg.feedgroup = 701;
        arg.watchfeed = options[0];
        arg.alertfeed = options[1];
        arg.alertreply = options[2];
        arg.star = options[3];
        arg.freeze = options[4];
        arg.alert.alerttype = 3;
        if (body.isEmpty()) {
            QVERIFY(NothingSent(&Holvikapi::put_feedgroup, arg));
            return;
        }
        const put_feedgroup_Ret ret = CallOnce<put_feedgroup_Ret>(&Holvikapi::put_feedgroup, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.arg.alert.alerttype, 3);
        ComparePut("/v1/feedgroup/701", body);
    }

    void ownOptionsRefusedForGroupZero()
    {
        put_feedgroup_Arg arg;
        arg.star = 1;
        // Even with an option set, group 0 is refused.
        QVERIFY(NothingSent(&Holvikapi::put_feedgroup, arg));
    }

    // ---- group settings

    void baseSettingsBody_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("body");
        // Each row starts from group 701 with default arguments, applies `change`, and stores the
        // ready call with its expected body.
        const auto row = [](const char* name, const std::function<void(put_feedgroup_base_Arg&)>& change,
                            const QByteArray& body) {
            put_feedgroup_base_Arg arg;
            arg.feedgroup = 701;
            change(arg);
            QTest::newRow(name) << Call<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, arg) << body;
        };
        // With nothing changed, the PUT is still sent, with an empty object. This differs from
        // put_feedgroup, which refuses when every option is -1.
        row("defaults", [](put_feedgroup_base_Arg&) {}, "{}");
        row("name", [](put_feedgroup_base_Arg& arg) { arg.name = QStringLiteral("New"); }, R"({"name":"New"})");
        row("watchfeed 0", [](put_feedgroup_base_Arg& arg) { arg.watchfeed = 0; }, R"({"watchfeed":0})");
        row("watchfeed 1", [](put_feedgroup_base_Arg& arg) { arg.watchfeed = 1; }, R"({"watchfeed":1})");
        // Only 0 and 1 go through as they are; 5 is sent as 0.
        row("watchfeed 5", [](put_feedgroup_base_Arg& arg) { arg.watchfeed = 5; }, R"({"watchfeed":0})");
        row("write 2", [](put_feedgroup_base_Arg& arg) { arg.write = 2; }, R"({"write":2})");
        // The "delete_image" value is sent as an empty coverimage string.
        row("delete cover", [](put_feedgroup_base_Arg& arg) { arg.coverimage = QStringLiteral("delete_image"); },
            R"({"coverimage":""})");
    }
    void baseSettingsBody()
    {
        QFETCH(ServiceCall, call);
        QFETCH(QByteArray, body);
        QCOMPARE(call.Once().http_result, 0);
        ComparePut("/v1/feedgroup/base/701", body);
    }

    void baseSettingsRoundTrip()
    {
        put_feedgroup_base_Arg arg;
        // The 403 answer for a group where the user is not an administrator comes back unchanged
        // in http_result.
        arg.feedgroup = 702;  // user 101 is no administrator there
        put_feedgroup_base_Ret ret = CallOnce<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, arg);
        QCOMPARE(ret.http_result, 403);

        arg.feedgroup = 701;
        arg.name = QStringLiteral("News");
        arg.write = 1;
        arg.alertfeed = 0;
        ret = CallOnce<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, arg);
        QCOMPARE(ret.http_result, 0);
        get_feedgroup_base_Arg get;
        get.feedgroup = 701;
        get_feedgroup_base_Ret base = CallOnce<get_feedgroup_base_Ret>(&Holvikapi::get_feedgroup_base, get);
        QCOMPARE(base.http_result, 0);
        QCOMPARE(base.groupname, QStringLiteral("News"));
        QCOMPARE(base.write, 1);
        QVERIFY(!base.alertfeed);

        // Accepted besides 204.
        ScriptJson(service_, "PUT", "/v1/feedgroup/base/701", "{}", 201);
        ret = CallOnce<put_feedgroup_base_Ret>(&Holvikapi::put_feedgroup_base, arg);
        QCOMPARE(ret.http_result, 0);

        // Rights are values here; switches count only as 1.
        ScriptJson(service_, "GET", "/v1/feedgroup/base/701", R"({"write":2,"alertfeed":2,"thumbnail":{"host":"h"}})");
        base = CallOnce<get_feedgroup_base_Ret>(&Holvikapi::get_feedgroup_base, get);
        QCOMPARE(base.write, 2);
        QVERIFY(!base.alertfeed);
        QCOMPARE(base.thumbnail.host, QStringLiteral("h"));
    }

    void autojoinBody_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<quint64>>("department");
        QTest::addColumn<QVector<quint64>>("jobTitle");
        QTest::addColumn<QVector<quint64>>("jobPosition");
        QTest::addColumn<QByteArray>("body");
        const QVector<quint64> none;
        // A type of 0 or 1 sends only the type, and the three lists are ignored even when filled.
        QTest::newRow("off, lists filled") << 0 << QVector<quint64>{11} << QVector<quint64>{3} << QVector<quint64>{4}
                                           << QByteArray(R"({"type":0})");
        QTest::newRow("everybody") << 1 << QVector<quint64>{11} << none << none << QByteArray(R"({"type":1})");
        // With type -1, a non-empty department list is sent alone, and the job lists are dropped.
        QTest::newRow("departments first") << -1 << QVector<quint64>{11, 12} << QVector<quint64>{3} << none
                                           << QByteArray(R"({"department":["11","12"]})");
        // With no departments, both job lists are sent, even an empty one.
        QTest::newRow("job title") << -1 << none << QVector<quint64>{3} << none
                                   << QByteArray(R"({"job_position":[],"job_title":["3"]})");
        // Type -1 with all lists empty still sends an empty object.
        QTest::newRow("nothing") << -1 << none << none << none << QByteArray("{}");
    }
    void autojoinBody()
    {
        QFETCH(int, type);
        QFETCH(QVector<quint64>, department);
        QFETCH(QVector<quint64>, jobTitle);
        QFETCH(QVector<quint64>, jobPosition);
        QFETCH(QByteArray, body);
        // A limit of 100 lets the "everybody" row through; autojoinLimitsAndRefusals sets 3 to get
        // a 413.
        service_.State().SetValue(QStringLiteral("feedgroup_limits"), QJsonObject{{"max_usercount", 100}});
        put_feedgroup_autojoin_Arg arg;
        arg.feedgroup = 701;
        arg.type = type;
        arg.department = department;
        arg.job_title = jobTitle;
        arg.job_position = jobPosition;
        const put_feedgroup_autojoin_Ret ret =
            CallOnce<put_feedgroup_autojoin_Ret>(&Holvikapi::put_feedgroup_autojoin, arg);
        QCOMPARE(ret.http_result, 0);
        ComparePut("/v1/feedgroup/autojoin/701", body);

        get_feedgroup_autojoin_Arg get;
        get.feedgroup = 701;
        const get_feedgroup_autojoin_Ret read =
            CallOnce<get_feedgroup_autojoin_Ret>(&Holvikapi::get_feedgroup_autojoin, get);
        // Reading back: auto_join is 0 only for type 0, and join_all is 1 only for type 1.
        // Departments come back only for type -1, so the "job title" row reads an empty list.
        QCOMPARE(read.auto_join, type == 0 ? 0 : 1);
        QCOMPARE(read.join_all, type == 1 ? 1 : 0);
        QCOMPARE(read.department, type == -1 ? department : QVector<quint64>());
    }

    void autojoinLimitsAndRefusals()
    {
        put_feedgroup_autojoin_Arg arg;
        arg.type = 1;
        // Both calls are refused for group 0. The put is refused even though type is set.
        QVERIFY(NothingSent(&Holvikapi::put_feedgroup_autojoin, arg));
        get_feedgroup_autojoin_Arg get;
        QVERIFY(NothingSent(&Holvikapi::get_feedgroup_autojoin, get));

        // Everybody is more people than the group may hold.
        service_.State().SetValue(QStringLiteral("feedgroup_limits"), QJsonObject{{"max_usercount", 3}});
        arg.feedgroup = 701;
        const put_feedgroup_autojoin_Ret ret =
            CallOnce<put_feedgroup_autojoin_Ret>(&Holvikapi::put_feedgroup_autojoin, arg);
        QCOMPARE(ret.http_result, 413);
        QCOMPARE(ret.max_users, 3);

        // Department ids may come as strings or numbers; both are parsed.
        ScriptJson(service_, "GET", "/v1/feedgroup/autojoin/701", R"({"auto_join":1,"department":["7",8]})");
        get.feedgroup = 701;
        const get_feedgroup_autojoin_Ret read =
            CallOnce<get_feedgroup_autojoin_Ret>(&Holvikapi::get_feedgroup_autojoin, get);
        QCOMPARE(read.department, (QVector<quint64>{7, 8}));
    }

    // ---- members

    void memberListPath_data()
    {
        // A pathValue of -1 leaves out the filter segment, and an autojoin of -1 leaves out the
        // query. A 0 filter is still written into the path.
        QTest::addColumn<int>("pathValue");
        QTest::addColumn<int>("autojoin");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("none") << -1 << -1 << QByteArray("/v1/feedgroup/users/9");
        QTest::newRow("1 and 1") << 1 << 1 << QByteArray("/v1/feedgroup/users/9/1?autojoin=1");
        QTest::newRow("0 and none") << 0 << -1 << QByteArray("/v1/feedgroup/users/9/0");
    }
    void memberListPath()
    {
        QFETCH(int, pathValue);
        QFETCH(int, autojoin);
        QFETCH(QByteArray, target);
        // The optional tail in this path lets one script answer all three row targets.
        ScriptJson(service_, "GET", "/v1/feedgroup/users/9(/.*)?",
                   R"({"users":[{"user":"18446744073709551614","membertype":2,"autojoin":1},{"user":5}]})");
        get_feedgroup_users_Arg arg;
        arg.feedgroup = 9;
        arg.filter = pathValue;
        arg.autojoin = autojoin;
        const get_feedgroup_users_Ret ret = CallOnce<get_feedgroup_users_Ret>(&Holvikapi::get_feedgroup_users, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(Only().target, target);
        QCOMPARE(ret.users.size(), 2);
        // A user id given as a string near the quint64 maximum must be parsed exactly.
        QCOMPARE(ret.users[0].user, Q_UINT64_C(18446744073709551614));
        QCOMPARE(ret.users[0].membertype, 2);
        QCOMPARE(ret.users[0].autojoin, 1);
        // A missing membertype reads as 0.
        QCOMPARE(ret.users[1].membertype, 0);
    }

    void removingMembersIsBounded()
    {
        delete_feedgroup_user_Arg arg;
        arg.feedgroup = 9;
        // 1001 user ids are refused before sending. The call with 1000 ids below goes out.
        arg.users = Ids(1001);
        QVERIFY(NothingSent(&Holvikapi::delete_feedgroup_user, arg));
        arg.users = {5};
        // Group 0 is refused even with a user given.
        arg.feedgroup = 0;
        QVERIFY(NothingSent(&Holvikapi::delete_feedgroup_user, arg));

        // The pattern accepts any number of trailing id segments, so the 1000-id target matches.
        service_.Script(Role::Edge, "DELETE", "/v1/feedgroup/user/9(/[0-9]+)*", Answer(Response::Empty(204)));
        arg.feedgroup = 9;
        arg.users = Ids(1000);
        const delete_feedgroup_user_Ret ret =
            CallOnce<delete_feedgroup_user_Ret>(&Holvikapi::delete_feedgroup_user, arg);
        QCOMPARE(ret.http_result, 0);
        const QByteArray target = Only().target;
        // Ids go into the path one segment each, in order.
        QVERIFY(target.startsWith("/v1/feedgroup/user/9/1/2/3/"));
        QVERIFY(target.endsWith("/999/1000"));
        // "/v1/feedgroup/user/9" has 4 slashes, and each of the 1000 ids adds one more, giving
        // 1004.
        QCOMPARE(target.count('/'), 4 + 1000);
    }

    void adminsLeavingAndRemoval()
    {
        put_feedgroup_admins_Arg admins;
        admins.feedgroup = 701;
        // Setting admins with an empty user list is refused, and so is the leave check for group
        // 0.
        QVERIFY(NothingSent(&Holvikapi::put_feedgroup_admins, admins));
        QVERIFY(NothingSent(&Holvikapi::delete_feedgroup_user_prepare, delete_feedgroup_user_prepare_Arg()));

        // One of two administrators may leave.
        delete_feedgroup_user_prepare_Arg prepare;
        prepare.feedgroup = 701;
        delete_feedgroup_user_prepare_Ret before =
            CallOnce<delete_feedgroup_user_prepare_Ret>(&Holvikapi::delete_feedgroup_user_prepare, prepare);
        // The leave check is a DELETE on its own prepare path.
        QCOMPARE(Only().method, QByteArray("DELETE"));
        QCOMPARE(Only().target, QByteArray("/v1/feedgroup/user/prepare/701"));
        QCOMPARE(before.membertype, 2);
        QVERIFY(!before.needadmin);
        QVERIFY(!before.removegroup);

        // The only administrator must name another before leaving.
        admins.users = {101};
        QCOMPARE(CallOnce<put_feedgroup_admins_Ret>(&Holvikapi::put_feedgroup_admins, admins).http_result, 0);
        before = CallOnce<delete_feedgroup_user_prepare_Ret>(&Holvikapi::delete_feedgroup_user_prepare, prepare);
        QVERIFY(before.needadmin);

        admins.users = {101, 102};
        const put_feedgroup_admins_Ret adminsRet =
            CallOnce<put_feedgroup_admins_Ret>(&Holvikapi::put_feedgroup_admins, admins);
        QCOMPARE(adminsRet.http_result, 0);
        // last() is used because the log already holds several requests. Admin ids are sent as
        // strings.
        QCOMPARE(service_.Requests(Role::Edge).last().body, QByteArray(R"({"users":["101","102"]})"));
        before = CallOnce<delete_feedgroup_user_prepare_Ret>(&Holvikapi::delete_feedgroup_user_prepare, prepare);
        QVERIFY(!before.needadmin);

        // An administrator removes a member, then leaves.
        delete_feedgroup_user_Arg remove;
        remove.feedgroup = 701;
        remove.users = {109};
        delete_feedgroup_user_Ret removed =
            CallOnce<delete_feedgroup_user_Ret>(&Holvikapi::delete_feedgroup_user, remove);
        QCOMPARE(removed.http_result, 0);
        QCOMPARE(service_.Requests(Role::Edge).last().target, QByteArray("/v1/feedgroup/user/701/109"));
        // With no users listed, the target has no id segments. Per the comment above, this is the
        // caller leaving.
        remove.users.clear();
        removed = CallOnce<delete_feedgroup_user_Ret>(&Holvikapi::delete_feedgroup_user, remove);
        QCOMPARE(service_.Requests(Role::Edge).last().target, QByteArray("/v1/feedgroup/user/701"));

        // Reads as 102 after 101 has left. Seven members remain, none of them 101 or the removed
        // 109, and only 102 is an administrator (2).
        SignIn(service_, 102);
        get_feedgroup_users_Arg users;
        users.feedgroup = 701;
        const get_feedgroup_users_Ret members =
            CallOnce<get_feedgroup_users_Ret>(&Holvikapi::get_feedgroup_users, users);
        QCOMPARE(members.users.size(), 7);
        for (const feedgroup_user_info& member : members.users) {
            QVERIFY(member.user != 101 && member.user != 109);
            QCOMPARE(member.membertype, member.user == 102 ? 2 : 1);
        }
    }

    // ---- notification lists

    void notificationPath_data()
    {
        QTest::addColumn<bool>("watch");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("direction");
        QTest::addColumn<quint64>("anchor");
        QTest::addColumn<QByteArray>("target");
        // watch_list is written as 0 or 1. The path then carries limit, direction and anchor, and
        // a default argument gives "/0/0/-1/0".
        QTest::newRow("default") << false << 0 << -1 << quint64(0) << QByteArray("/v1/inform/feeds/0/0/-1/0");
        QTest::newRow("watch, older") << true << 20 << 1 << quint64(903) << QByteArray("/v1/inform/feeds/1/20/1/903");
    }
    void notificationPath()
    {
        QFETCH(bool, watch);
        QFETCH(int, limit);
        QFETCH(int, direction);
        QFETCH(quint64, anchor);
        QFETCH(QByteArray, target);
        get_inform_feeds_Arg arg;
        arg.watch_list = watch;
        arg.limit = limit;
        arg.direction = direction;
        arg.base = anchor;
        const get_inform_feeds_Ret ret = CallOnce<get_inform_feeds_Ret>(&Holvikapi::get_inform_feeds, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(Only().target, target);
    }

    void notificationsFromTheState()
    {
        get_inform_feeds_Ret ret = CallOnce<get_inform_feeds_Ret>(&Holvikapi::get_inform_feeds, get_inform_feeds_Arg());
        // The sample state holds three items for user 101, the newest being 904.
        QCOMPARE(ret.notis.size(), 3);
        QCOMPARE(ret.notis[0].noti, quint64(904));
        QCOMPARE(ret.notis[0].type, 7);  // "join"
        QCOMPARE(ret.notis[0].joincount, 2);
        QCOMPARE(ret.notis[2].type, 1);  // "reply"
        QCOMPARE(ret.notis[2].content, QStringLiteral("Noted"));
        // content "Noted" is not reported as cut.
        QVERIFY(!ret.notis[2].cut);

        // Reset, then delete the read ones: the reset item stays, the other read one goes.
        put_inform_feed_reset_Arg reset;
        reset.noti = 902;
        const put_inform_feed_reset_Ret resetRet =
            CallOnce<put_inform_feed_reset_Ret>(&Holvikapi::put_inform_feed_reset, reset);
        QCOMPARE(resetRet.http_result, 0);
        QCOMPARE(service_.Requests(Role::Edge).last().method, QByteArray("PUT"));
        QCOMPARE(service_.Requests(Role::Edge).last().target, QByteArray("/v1/inform/feed/reset/902"));
        // The reset is a PUT with no body or content type.
        QVERIFY(!service_.Requests(Role::Edge).last().HasHeader("Content-Type"));
        delete_inform_feeds_Arg remove;
        remove.noti = 904;
        remove.read = 0;
        delete_inform_feeds_Ret removeRet = CallOnce<delete_inform_feeds_Ret>(&Holvikapi::delete_inform_feeds, remove);
        QCOMPARE(removeRet.http_result, 0);
        // A read value of 0 is sent as a query. After this delete, the list shrinks from three
        // items to two.
        QCOMPARE(service_.Requests(Role::Edge).last().target, QByteArray("/v1/inform/feeds/0/904?read=0"));
        ret = CallOnce<get_inform_feeds_Ret>(&Holvikapi::get_inform_feeds, get_inform_feeds_Arg());
        QCOMPARE(ret.notis.size(), 2);

        remove.noti = 0;
        remove.watch_list = true;
        // With a read of -1 the query is left out, giving "/1/0" for the watch list with no item.
        remove.read = -1;
        removeRet = CallOnce<delete_inform_feeds_Ret>(&Holvikapi::delete_inform_feeds, remove);
        QCOMPARE(service_.Requests(Role::Edge).last().target, QByteArray("/v1/inform/feeds/1/0"));
        get_inform_feeds_Arg watch;
        watch.watch_list = true;
        ret = CallOnce<get_inform_feeds_Ret>(&Holvikapi::get_inform_feeds, watch);
        // The watch list is empty after that delete.
        QVERIFY(ret.notis.isEmpty());
    }

    void notificationOrderAndTypes_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QVector<quint64>>("order");
        // Direction 2 sorts items by ascending id. Directions 0 and 1 keep the order of the reply.
        QTest::newRow("newer: ascending") << 2 << QVector<quint64>{4, 7, 9};
        QTest::newRow("older: as sent") << 1 << QVector<quint64>{9, 4, 7};
        QTest::newRow("current: as sent") << 0 << QVector<quint64>{9, 4, 7};
    }
    void notificationOrderAndTypes()
    {
        QFETCH(int, direction);
        QFETCH(QVector<quint64>, order);
        // The ids come as numbers and as the string "7". The type names differ in case, and one
        // item has a len longer than its content.
        ScriptJson(service_, "GET", "/v1/inform/feeds/.*",
                   R"({"notis":[{"noti":9,"type":"Like"},{"noti":4,"type":"watch","len":5,"content":"abc"},)"
                   R"({"noti":"7","type":"likereply","push":1}]})");
        get_inform_feeds_Arg arg;
        arg.direction = direction;
        arg.base = 3;
        const get_inform_feeds_Ret ret = CallOnce<get_inform_feeds_Ret>(&Holvikapi::get_inform_feeds, arg);
        QVector<quint64> ids;
        for (const noti_info& noti : ret.notis) {
            ids.append(noti.noti);
            if (noti.noti == 9)
                QCOMPARE(noti.type, -1);  // case matters, and the item stays listed
            if (noti.noti == 4) {
                QCOMPARE(noti.type, 11);
                // len 5 against the three-character "abc" marks the item as cut.
                QVERIFY(noti.cut);
            }
            if (noti.noti == 7) {
                QCOMPARE(noti.type, 3);
                QVERIFY(noti.push);
            }
        }
        QCOMPARE(ids, order);
    }

    void notificationResetAcceptsOnly204()
    {
        // A 200 answer is not taken as success for reset. The status is passed through in
        // http_result.
        ScriptJson(service_, "PUT", "/v1/inform/feed/reset/901", "{}", 200);
        put_inform_feed_reset_Arg arg;
        arg.noti = 901;
        const put_inform_feed_reset_Ret ret =
            CallOnce<put_inform_feed_reset_Ret>(&Holvikapi::put_inform_feed_reset, arg);
        QCOMPARE(ret.http_result, 200);
        // The reset request carries no body.
        QCOMPARE(Only().body, QByteArray());
    }

    // ---- summaries, search, tags and news

    void searchPathAndQuery_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint64>("group");
        QTest::addColumn<quint64>("user");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("slash, both filters") << "a/b" << quint64(701) << quint64(102)
                                             << QByteArray("/v1/feed/search/1/20/0/a%2Fb?group=701&user=102");
        QTest::newRow("no filters") << "a/b" << quint64(0) << quint64(0) << QByteArray("/v1/feed/search/1/20/0/a%2Fb");
        // Space, "?" and non-ASCII letters are encoded, the last as their UTF-8 bytes.
        QTest::newRow("user only") << "x y?ü" << quint64(0) << quint64(5)
                                   << QByteArray("/v1/feed/search/1/20/0/x%20y%3F%C3%BC?user=5");
        // Empty text leaves the path ending in a slash, and the call is still sent.
        QTest::newRow("empty text") << "" << quint64(0) << quint64(0) << QByteArray("/v1/feed/search/1/20/0/");
    }
    void searchPathAndQuery()
    {
        QFETCH(QString, text);
        QFETCH(quint64, group);
        QFETCH(quint64, user);
        QFETCH(QByteArray, target);
        get_feed_search_Arg arg;
        arg.team = 1;
        arg.limit = 20;
        arg.query = text;
        arg.group = group;
        arg.user = user;
        const get_feed_search_Ret ret = CallOnce<get_feed_search_Ret>(&Holvikapi::get_feed_search, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(Only().target, target);
    }

    void searchHitsFromTheState()
    {
        SignIn(service_, 102);
        get_feed_search_Arg arg;
        arg.team = 1;
        arg.limit = 10;
        arg.query = QStringLiteral("installer");
        get_feed_search_Ret ret = CallOnce<get_feed_search_Ret>(&Holvikapi::get_feed_search, arg);
        // The sample has two hits for user 102, with 803 listed first.
        QCOMPARE(ret.feeds.size(), 2);
        QCOMPARE(ret.feeds[0].feed, quint64(803));
        QCOMPARE(ret.feeds[1].feed, quint64(802));
        QCOMPARE(ret.feeds[1].groupname, QStringLiteral("Engineering notes"));
        QCOMPARE(ret.feeds[1].team, quint64(1));
        QVERIFY(!ret.feeds[1].cut);

        // The team of a hit is the one asked for.
        ScriptJson(service_, "GET", "/v1/feed/search/.*",
                   R"({"feeds":[{"feed":1,"team":99,"len":"5","content":"abc"}]})");
        ret = CallOnce<get_feed_search_Ret>(&Holvikapi::get_feed_search, arg);
        QCOMPARE(ret.feeds.size(), 1);
        QCOMPARE(ret.feeds[0].team, quint64(1));
        QVERIFY(ret.feeds[0].cut);
    }

    void markupIsTheRawBody()
    {
        // The text holds non-ASCII UTF-8 bytes and a piece that is not valid JSON. It must come
        // back unchanged, decoded as UTF-8.
        const QByteArray text = "Grüße <b>\xF0\x9F\x98\x80</b> {\"not\": json}";
        service_.Script(Role::Edge, "GET", "/v1/feed/markup/801", Answer(Response::Text(text, 200, "text/plain")));
        get_feed_markup_Arg arg;
        arg.feed = 801;
        get_feed_markup_Ret ret = CallOnce<get_feed_markup_Ret>(&Holvikapi::get_feed_markup, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.body, QString::fromUtf8(text));

        // With the script removed, the answer comes from the sample state's text for post 801.
        service_.ClearScripts();
        ret = CallOnce<get_feed_markup_Ret>(&Holvikapi::get_feed_markup, arg);  // from the state
        QCOMPARE(ret.body, QStringLiteral("Office closed on Friday for the move. #office"));

        // An empty 200 body counts as a failure: http_result -1 and an empty body.
        service_.Script(Role::Edge, "GET", "/v1/feed/markup/801", Answer(Response::Text("", 200, "text/plain")));
        ret = CallOnce<get_feed_markup_Ret>(&Holvikapi::get_feed_markup, arg);
        QCOMPARE(ret.http_result, -1);
        QVERIFY(ret.body.isEmpty());
    }

    void summaryAndTagCandidates()
    {
        SignIn(service_, 102);
        get_feed_summary_Arg arg;
        arg.feed = 802;
        arg.mode = true;
        arg.event_type = 4;
        get_feed_summary_Ret ret = CallOnce<get_feed_summary_Ret>(&Holvikapi::get_feed_summary, arg);
        QCOMPARE(ret.http_result, 0);
        // A true mode appears as the trailing "/1". event_type is not sent and is only echoed in
        // ret.arg.
        QCOMPARE(Only().target, QByteArray("/v1/feed/summary/802/1"));
        QCOMPARE(ret.user, quint64(102));
        QCOMPARE(ret.feedgroup, quint64(702));
        QCOMPARE(ret.len, 67u);
        QVERIFY(!ret.cut);
        QCOMPARE(ret.arg.event_type, 4);

        // Per the comment below, len 5 exceeds the content's three code points, so the summary is
        // cut. push 1 reads true, and watch 2 reads false.
        ScriptJson(service_, "GET", "/v1/feed/summary/.*", R"({"len":5,"content":"a😀b","push":1,"watch":2})");
        ret = CallOnce<get_feed_summary_Ret>(&Holvikapi::get_feed_summary, arg);
        QVERIFY(ret.cut);  // three code points
        QVERIFY(ret.push);
        QVERIFY(!ret.watch);

        // Cleared so that Only() sees just the tag request.
        service_.ClearRequests();
        get_tag_feeds_Arg tag;
        tag.team = 1;
        tag.limit = 5;
        tag.feed = 80;
        get_tag_feeds_Ret tags = CallOnce<get_tag_feeds_Ret>(&Holvikapi::get_tag_feeds, tag);
        // The path carries team, limit, a 0 segment and the feed.
        QCOMPARE(Only().target, QByteArray("/v1/tag/feeds/1/5/0/80"));
        QCOMPARE(tags.feeds.size(), 5);  // the limit: the sample has more posts from 801 on
        QCOMPARE(tags.feeds[0].feedgroup, quint64(701));

        ScriptJson(service_, "GET", "/v1/tag/feeds/.*", R"({"feeds":[{"feed":3}]})");
        tags = CallOnce<get_tag_feeds_Ret>(&Holvikapi::get_tag_feeds, tag);
        QCOMPARE(tags.feeds.size(), 1);
        // The scripted item has no feedgroup key.
        QCOMPARE(tags.feeds[0].feedgroup, quint64(0));  // missing reads as 0, not all ones
    }

    void newsCounters()
    {
        get_news_Arg arg;
        arg.kinds = 31;
        get_news_Ret ret = CallOnce<get_news_Ret>(&Holvikapi::get_news, arg);
        // kinds is written into the path as given.
        QCOMPARE(Only().target, QByteArray("/v1/news/31"));
        QCOMPARE(ret.informfeed, 2);  // unread items of the sample
        QCOMPARE(ret.informwatch, 1);

        // The string "7" is parsed as a number, the non-numeric "x" reads as 0, and a missing
        // counter also reads as 0.
        ScriptJson(service_, "GET", "/v1/news/31", R"({"chat":"7","note":3,"newsgroup":"x"})");
        ret = CallOnce<get_news_Ret>(&Holvikapi::get_news, arg);
        QCOMPARE(ret.chat, 7);
        QCOMPARE(ret.note, 3);
        QCOMPARE(ret.newsgroup, 0);
        QCOMPARE(ret.informfeed, 0);
    }

    // ---- failures, once for the family

    void failures_data()
    {
        // Modes: 0 answers 500 with a JSON error name, 1 answers 200 with a non-JSON body, 2 holds
        // the answer, and 3 closes the connection.
        QTest::addColumn<int>("mode");  // 0 status with an error name, 1 not JSON, 2 held, 3 closed
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("requests");
        QTest::newRow("500 with an error name") << 0 << 500 << 1;
        // A non-JSON 200 body still gives http_result 0, but with an empty list.
        QTest::newRow("not JSON") << 1 << 0 << 1;
        // The held and closed modes each expect two requests, counted in ret.arg.request_count.
        QTest::newRow("time-out, issued twice") << 2 << 11 << 2;
        QTest::newRow("closed, issued twice") << 3 << 7 << 2;
    }
    void failures()
    {
        QFETCH(int, mode);
        QFETCH(int, result);
        QFETCH(int, requests);
        // Every mode starts from a JSON-typed answer. Only mode 0 uses status 500 and a JSON error
        // body; the others send "<html>" with 200.
        Answer answer = Response::Text(mode == 0 ? R"({"error":"internal_error"})" : "<html>", mode == 0 ? 500 : 200,
                                       "application/json");
        if (mode == 2) {
            // Shortens the timeouts so the held answer expires within the test.
            ApiReply::SetTimeoutsForTest(HeldAnswerTimeoutMs(), 0);
            answer.mode = Response::Hold;
        } else if (mode == 3) {
            answer.mode = Response::Close;
        }
        service_.Script(Role::Edge, "GET", "/v1/feedgroups", answer);
        const get_feedgroups_Ret ret = CallOnce<get_feedgroups_Ret>(&Holvikapi::get_feedgroups, get_feedgroups_Arg());
        QCOMPARE(ret.http_result, result);
        QVERIFY(ret.feedgroups.isEmpty());
        QCOMPARE(ret.timed_out, mode == 2);
        QCOMPARE(ret.arg.request_count, requests);
        // A client may resend once on a reused connection that the service closed.
        if (mode == 3)
            QVERIFY(service_.RequestCount(Role::Edge) >= requests);
        else
            QCOMPARE(service_.RequestCount(Role::Edge), requests);
        // Releases the answer held in mode 2 before the next row starts.
        service_.ReleaseHeld();
    }

    void nothingGoesOutWithoutAToken()
    {
        // With an empty access token, the call must be refused before anything reaches the
        // service.
        Holvikapi::SetAccessToken(QString());
        QVERIFY(NothingSent(&Holvikapi::get_feedgroups, get_feedgroups_Arg()));
    }
};

// Runs the test object without a GUI application. The .moc include supplies the meta-object code
// for the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestFeedGroupCalls)
#include "tst_feedgroupcalls.moc"
