// Post, reply, like and note calls against the local service over loopback HTTPS: request shapes
// byte for byte, reply mapping, the keyword fallback of a single post, the recipient limits of a
// new note, exact 64-bit ids, and the service's own answers from its state.

#include "tests/support/RefusedUsers.h"
#include "tests/support/ServiceFixture.h"
#include "tests/support/TimeFactor.h"

#include "api/ApiReply.h"
#include "api/FeedCallRecords.h"
#include "api/NoteRecords.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <memory>

namespace
{
// Ids above 2^53 cannot all be held in a double, and this one rounds to 9007199254740992 there.
// Any request or answer that passes it through a double would therefore fail the exact comparisons
// that use it below.
constexpr qint64 kBigId = 9007199254740993LL;  // 2^53 + 1: not a double

// Gives the path and query of the request at this index among those the edge server recorded. When
// fewer requests arrived, it returns an empty array, so the comparison fails instead of the list
// access going out of range.
QByteArray Target(LocalService& service, int index = 0)
{
    const auto requests = service.Requests(Role::Edge);
    return index < requests.size() ? requests.at(index).target : QByteArray();
}

// Builds one note recipient from a user id and a UTF-8 name.
note_to_info Recipient(quint64 user, const char* name)
{
    note_to_info to;
    to.user = user;
    to.name = QString::fromUtf8(name);
    return to;
}

// Builds a note that passes the library's own checks: team 1, non-blank content, and one recipient
// named "N" per user id. With an empty list the note has no recipients, which
// postNoteRefusesWithoutTeamContentOrRecipients expects the library to refuse.
post_note_Arg NoteTo(std::initializer_list<quint64> users)
{
    post_note_Arg arg;
    arg.team = 1;
    arg.note.content = QStringLiteral("Hello");
    for (quint64 user : users)
        arg.note.to.append(Recipient(user, "N"));
    return arg;
}
}  // namespace

// The test slots drive one library object against a local service that answers either from
// scripted answers or from its own state. Because init runs before each test function and each
// data row, no slot depends on what an earlier one scripted or sent.
class TestFeedCalls : public QObject
{
    Q_OBJECT

private:
    // Started once in initTestCase and reset in init. Its edge role receives the feed and note
    // calls, and its recorded requests are what most checks compare.
    LocalService service_;
    // Shared by the slots. bigPostAnswerEnds builds its own object instead, so it can destroy it
    // while an answer is being read.
    Holvikapi api_;

    // Script one answer on the edge server for any method and this path.
    void Answer_(const QString& path, const Answer& answer) { service_.Script(Role::Edge, "*", path, answer); }

private slots:
    // Points the dispatcher at the service's auth host with version v1. The version must read back
    // as "v1", because every target expected below starts with /v1.
    void initTestCase()
    {
        QVERIFY(StartService(service_));
        Holvikapi::SetDispatcherInfo(api_version_v1, service_.Host(Role::Auth));
        QCOMPARE(Holvikapi::GetVersion(), QStringLiteral("v1"));
    }
    // Resets the service and signs in as user 102 before every row. Tests that clear the token or
    // sign in as another user therefore do not leak that into the next test.
    void init()
    {
        QVERIFY(ResetService(service_));
        // User 102 is the reader whose inbox noteListsFromService expects. It is also the liker
        // that postLifecycleThroughService expects back.
        SignIn(service_, 102);
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- posts ----

    void feedsPathAndQuery_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("group");
        QTest::addColumn<quint64>("user");
        QTest::addColumn<int>("filecount");
        QTest::addColumn<QString>("filetype");
        QTest::addColumn<QByteArray>("target");
        // The path is /v1/feeds/limit/direction/feed. A filter adds a query key only when it is
        // non-zero or non-empty. Here only group 7 and filetype "media" appear, in that order.
        QTest::newRow("group and media") << 2 << quint64(0) << quint64(7) << quint64(0) << 0 << "media"
                                         << QByteArray("/v1/feeds/10/2/55?group=7&filetype=media");
        QTest::newRow("no filters") << 2 << quint64(0) << quint64(0) << quint64(0) << 0 << QString()
                                    << QByteArray("/v1/feeds/10/2/55");
        // Every filter set shows the key order: team, group, user, filecount, filetype. The
        // largest quint64 is printed unsigned, and the filetype is percent-encoded, slash
        // included, so "a b/c" becomes a%20b%2Fc.
        QTest::newRow("every filter") << 1 << quint64(1) << quint64(7) << quint64(18446744073709551615ULL) << 3
                                      << "a b/c"
                                      << QByteArray("/v1/feeds/10/1/55?team=1&group=7&user=18446744073709551615"
                                                    "&filecount=3&filetype=a%20b%2Fc");
        // A direction the test gives no meaning to still goes into the path unchanged, and no
        // query is added.
        QTest::newRow("unknown direction") << 5 << quint64(0) << quint64(0) << quint64(0) << 0 << QString()
                                           << QByteArray("/v1/feeds/10/5/55");
    }
    // Besides the target, it checks the request's shape. A GET with no content-type, a bearer
    // authorization header, one request counted in the result's arg, and a request_url built on
    // the edge base URL.
    void feedsPathAndQuery()
    {
        QFETCH(int, direction);
        get_feeds_Arg arg;
        arg.limit = 10;
        arg.direction = direction;
        arg.feed = 55;
        QFETCH(quint64, team);
        QFETCH(quint64, group);
        QFETCH(quint64, user);
        QFETCH(int, filecount);
        QFETCH(QString, filetype);
        arg.team = team;
        arg.group = group;
        arg.user = user;
        arg.filecount = filecount;
        arg.filetype = filetype;
        // Any path under /v1/feeds/ gets an empty JSON object. Only the outgoing request matters
        // here, and an empty object still maps to http_result 0.
        Answer_(QStringLiteral("/v1/feeds/.*"), Response::Json(QJsonObject()));
        const get_feeds_Ret ret = CallOnce<get_feeds_Ret>(api_, &Holvikapi::get_feeds, arg);
        QTEST(Target(service_), "target");
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.arg.request_count, 1);
        QVERIFY(ret.arg.request_url.startsWith(service_.BaseUrl(Role::Edge)));
        const auto request = service_.Requests(Role::Edge).first();
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(!request.HasHeader("content-type"));
        QVERIFY(request.Header("authorization").startsWith("bearer "));
    }

    // The service returns posts 30, 10, 20 in that order. Only direction 2 is expected to come
    // back sorted by id ascending; directions 1 and 0 keep the service's order.
    void feedsSortOnlyForRecent_data()
    {
        QTest::addColumn<int>("direction");
        QTest::addColumn<QVector<quint64>>("order");
        QTest::newRow("recent sorts") << 2 << QVector<quint64>{10, 20, 30};
        QTest::newRow("past keeps") << 1 << QVector<quint64>{30, 10, 20};
        QTest::newRow("current keeps") << 0 << QVector<quint64>{30, 10, 20};
    }
    void feedsSortOnlyForRecent()
    {
        QFETCH(int, direction);
        // Post 30 claims len 5 but carries two characters, so the test expects it marked cut. Post
        // 10's file has a null owner and no post or group of its own. The checks below expect the
        // post id and feedgroup to be copied into it, and the owner to be kAllOnesId.
        Answer_(QStringLiteral("/v1/feeds/.*"),
                Response::Text(R"({"feeds":[{"feed":30,"content":"ab","len":5},{"feed":10,"feedgroup":702,
                    "files":[{"id":"f1","owner":null,"type":"image","name":"a.png","size":3}]},{"feed":20}]})",
                               200, "application/json"));
        get_feeds_Arg arg;
        // The limit matches the three posts in the answer.
        arg.limit = 3;
        arg.direction = direction;
        const get_feeds_Ret ret = CallOnce<get_feeds_Ret>(api_, &Holvikapi::get_feeds, arg);
        QVector<quint64> order;
        for (const feeds_info& post : ret.feeds)
            order.append(post.feed);
        QTEST(order, "order");
        for (const feeds_info& post : ret.feeds) {
            if (post.feed == 30)
                QVERIFY(post.cut);
            if (post.feed == 10) {
                QCOMPARE(post.files.size(), 1);
                QCOMPARE(post.files.first().feed, quint64(10));
                QCOMPARE(post.files.first().feedgroup, quint64(702));
                QCOMPARE(post.files.first().owner, kAllOnesId);
            }
        }
    }

    // The keyword is trimmed, encoded as UTF-8 and percent-encoded into one extra path segment.
    // For example, " a b " becomes a%20b and "x/ü" becomes x%2F%C3%BC. A keyword that is blank
    // after trimming leaves the segment off.
    void feedKeywordSegment_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("trimmed and encoded") << " a b " << QByteArray("/v1/feed/9/a%20b");
        QTest::newRow("blank") << "  " << QByteArray("/v1/feed/9");
        QTest::newRow("slash and non-ASCII") << QString::fromUtf8("x/ü") << QByteArray("/v1/feed/9/x%2F%C3%BC");
    }
    void feedKeywordSegment()
    {
        QFETCH(QString, keyword);
        // The pattern covers both the form with the keyword segment and the form without it.
        Answer_(QStringLiteral("/v1/feed/9.*"), Response::Json(QJsonObject()));
        get_feed_Arg arg;
        arg.feed = 9;
        arg.keyword = keyword;
        const get_feed_Ret ret = CallOnce<get_feed_Ret>(api_, &Holvikapi::get_feed, arg);
        QTEST(Target(service_), "target");
        // The answer is an empty object, yet the post id is 9. The id comes from the request
        // argument, not from the body.
        QCOMPARE(ret.feed.feed, quint64(9));
    }

    // A 400 to the request with a keyword: the post is asked for again without it, and only the
    // outcome of that request reaches the callback.
    void feedKeywordRefusedAsksAgain_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::newRow("second succeeds") << 200;
        QTest::newRow("second refused too") << 400;
        QTest::newRow("second fails otherwise") << 500;
    }
    // Two scripted answers: any path with a segment after /v1/feed/9/ gets 400, and the bare path
    // gets the row's status. The first request therefore always fails, and only the fallback
    // decides the outcome.
    void feedKeywordRefusedAsksAgain()
    {
        QFETCH(int, secondStatus);
        Answer_(QStringLiteral("/v1/feed/9/.+"), Response::Error(400, "bad_keyword"));
        Answer_(QStringLiteral("/v1/feed/9"),
                secondStatus == 200 ? Response::Text(R"({"content":"x","len":1})", 200, "application/json")
                                    : Response::Error(secondStatus, "whatever"));
        get_feed_Arg arg;
        arg.feed = 9;
        arg.keyword = QStringLiteral("a b");
        // Only the outcome of the second request reaches the callback: CallOnce sees no other.
        const get_feed_Ret result = CallOnce<get_feed_Ret>(api_, &Holvikapi::get_feed, arg);
        // Exactly two requests reach the edge: first with the encoded keyword, then without it.
        QCOMPARE(service_.RequestCount(Role::Edge), 2);
        QCOMPARE(Target(service_, 0), QByteArray("/v1/feed/9/a%20b"));
        QCOMPARE(Target(service_, 1), QByteArray("/v1/feed/9"));
        // A 400 on the second request is reported as 400 rather than starting a third request. The
        // fallback is therefore tried only once.
        QCOMPARE(result.http_result, secondStatus == 200 ? 0 : secondStatus);
        // The result carries the argument of the second request. That argument has its keyword
        // cleared and request_count 1, not the caller's original keyword.
        QVERIFY(result.arg.keyword.isEmpty());
        QCOMPARE(result.arg.request_count, 1);
        QCOMPARE(result.feed.content, secondStatus == 200 ? QStringLiteral("x") : QString());
    }

    // When the request without keyword cannot go out (the session ended meanwhile), the caller
    // still gets the 400 instead of waiting for ever.
    void feedKeywordFallbackRefusedReportsFailure()
    {
        Answer hold = Response::Error(400, "bad_keyword");
        hold.mode = Response::Hold;
        Answer_(QStringLiteral("/v1/feed/9/.+"), hold);
        get_feed_Arg arg;
        arg.feed = 9;
        arg.keyword = QStringLiteral("k");
        Results<get_feed_Ret> results;
        QVERIFY(api_.get_feed(arg, &results, &Results<get_feed_Ret>::Callback));
        // The wait allows 5 seconds, scaled by TimeFactor() for slow builds, for the request to be
        // held on the server.
        QVERIFY(LocalService::SpinUntil([&] { return service_.HeldCount() == 1; }, 5000 * TimeFactor()));
        // The token must be cleared before the release; releasing first would let the fallback go
        // out normally.
        Holvikapi::SetAccessToken(QString());
        service_.ReleaseHeld();
        QVERIFY(results.Wait());
        // A request without the keyword would be on its way until its callback had run.
        QVERIFY(WaitForRequestsBack());
        // Exactly one callback, carrying the first 400 and the original keyword "k". Only one
        // request ever reached the edge.
        QCOMPARE(results.Count(), 1);
        QCOMPARE(results.Last().http_result, 400);
        QCOMPARE(results.Last().arg.keyword, QStringLiteral("k"));
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
    }

    // The expected bodies have their keys in alphabetical order. Empty lists are left out, push is
    // written as 0 or 1, and the content is sent untrimmed, surrounding spaces included.
    void postFeedBody_data()
    {
        QTest::addColumn<bool>("full");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty lists, no push") << false << QByteArray(R"({"content":" hi ","push":0})");
        QTest::newRow("every key") << true
                                   << QByteArray(R"({"content":" hi ","ids":["f-1","f-2"],"push":1,)"
                                                 R"("tagfeeds":[803],"tagusers":[9007199254740993,103]})");
    }
    void postFeedBody()
    {
        QFETCH(bool, full);
        // The answer's id is above 2^53. Parsing it back through a double would not give kBigId.
        Answer_(QStringLiteral("/v1/feed/.*"), Response::Text(R"({"feed":9007199254740993})", 200, "application/json"));
        post_feed_Arg arg;
        arg.team = 1;
        // Feedgroup 702 and type 2 form the path /v1/feed/702/2. Team 1 is in neither path nor
        // body, but it comes back in ret.arg.
        arg.feedgroup = 702;
        arg.type = 2;
        arg.content = QStringLiteral(" hi ");
        if (full) {
            // kBigId in tagusers must appear digit for digit in the body, as 9007199254740993.
            arg.tagusers = {kBigId, 103};
            arg.tagfeeds = {803};
            arg.ids = QStringList{QStringLiteral("f-1"), QStringLiteral("f-2")};
            arg.push = true;
        }
        const post_feed_Ret ret = CallOnce<post_feed_Ret>(api_, &Holvikapi::post_feed, arg);
        const auto request = service_.Requests(Role::Edge).first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/v1/feed/702/2"));
        QCOMPARE(request.Header("content-type"), QByteArray("application/json"));
        QTEST(request.body, "body");
        QCOMPARE(ret.feed, quint64(kBigId));
        QCOMPARE(ret.arg.team, quint64(1));
    }

    void postAndPutFeedRefuseBlankContent_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<quint64>("id");
        QTest::newRow("blank") << " \t\n" << quint64(5);
        QTest::newRow("empty") << QString() << quint64(5);
        QTest::newRow("id 0") << "text" << quint64(0);
    }
    // Three rows: whitespace only, null content, and id 0 with text. Post and put must both be
    // refused for each. No request may reach the edge within 50 ms, and the library's request
    // count stays 0.
    void postAndPutFeedRefuseBlankContent()
    {
        QFETCH(QString, content);
        QFETCH(quint64, id);
        post_feed_Arg post;
        // For a post the id is the feedgroup; for a put it is the post itself.
        post.feedgroup = id;
        post.content = content;
        QVERIFY(SendRefused(api_, &Holvikapi::post_feed, post));
        put_feed_Arg put;
        put.feed = id;
        put.content = content;
        QVERIFY(SendRefused(api_, &Holvikapi::put_feed, put));
        QVERIFY(NothingReached(service_, Role::Edge, 50));
        QCOMPARE(api_.GetRequestCount(), 0);
    }

    // Edits, deletions and watches succeed on 204 only.
    void noContentCallsAccept204Only_data()
    {
        // Seven calls get one row for each status. A 204 maps to 0 (success); a 200 with a JSON
        // body is reported as http_result 200, so any status other than 204 counts as a failure.
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        // Each argument sets only the id that the call needs; put_feed also gets content so that
        // it is not refused before sending.
        put_feed_Arg put;
        put.feed = 5;
        put.content = QStringLiteral("x");
        delete_feed_Arg remove;
        remove.feed = 5;
        put_feed_watch_Arg watch;
        watch.feed = 5;
        put_feed_reply_Arg putReply;
        putReply.reply = 5;
        delete_feed_reply_Arg removeReply;
        removeReply.reply = 5;
        delete_feed_like_Arg unlike;
        unlike.feed = 5;
        delete_feed_likereply_Arg unlikeReply;
        unlikeReply.reply = 5;
        const QList<QPair<const char*, ServiceCall>> calls{
            {"put_feed", Call<put_feed_Ret>(&Holvikapi::put_feed, put)},
            {"delete_feed", Call<delete_feed_Ret>(&Holvikapi::delete_feed, remove)},
            {"put_feed_watch", Call<put_feed_watch_Ret>(&Holvikapi::put_feed_watch, watch)},
            {"put_feed_reply", Call<put_feed_reply_Ret>(&Holvikapi::put_feed_reply, putReply)},
            {"delete_feed_reply", Call<delete_feed_reply_Ret>(&Holvikapi::delete_feed_reply, removeReply)},
            {"delete_feed_like", Call<delete_feed_like_Ret>(&Holvikapi::delete_feed_like, unlike)},
            {"delete_feed_likereply", Call<delete_feed_likereply_Ret>(&Holvikapi::delete_feed_likereply, unlikeReply)}};
        for (const auto& call : calls) {
            // Row names such as "put_feed 204" come from the call name and the status.
            QTest::addRow("%s 204", call.first) << call.second << 204 << 0;
            QTest::addRow("%s 200", call.first) << call.second << 200 << 200;
        }
    }
    void noContentCallsAccept204Only()
    {
        QFETCH(ServiceCall, call);
        QFETCH(int, status);
        // A 204 row gets no body. The 200 row gets an empty JSON object, so the 200 fails on its
        // status alone, not on unreadable content.
        Answer_(QStringLiteral(".*"), status == 204 ? Response::Empty(204) : Response::Json(QJsonObject()));
        QTEST(call.Once(api_).http_result, "result");
    }

    // A put sends its JSON body, with the big id exact, yet carries no content-type header. A
    // watch with false ends its path in 0 and has no body at all.
    void putFeedShape()
    {
        Answer_(QStringLiteral(".*"), Response::Empty(204));
        put_feed_Arg arg;
        arg.feed = 801;
        arg.content = QStringLiteral("new");
        arg.tagusers = {kBigId};
        CallOnce<put_feed_Ret>(api_, &Holvikapi::put_feed, arg);
        put_feed_watch_Arg watch;
        watch.feed = 801;
        watch.watch = false;
        CallOnce<put_feed_watch_Ret>(api_, &Holvikapi::put_feed_watch, watch);
        // value(0) yields a default request if nothing matched. The comparison then fails instead
        // of the list access going out of range.
        const auto put = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v1/feed/801/1")).value(0);
        QCOMPARE(put.body, QByteArray(R"({"content":"new","tagusers":[9007199254740993]})"));
        QVERIFY(!put.HasHeader("content-type"));
        const auto watched = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v1/feed/watch/801/0"));
        QCOMPARE(watched.size(), 1);
        QVERIFY(watched.first().body.isEmpty());
        QVERIFY(!watched.first().HasHeader("content-type"));
    }

    // A small answer is read where it arrives, a big one (many readers) on a worker thread: the
    // same record either way.
    void singlePostMapping_data()
    {
        QTest::addColumn<int>("moreReaders");
        QTest::newRow("small answer") << 0;
        QTest::newRow("big answer") << 3000;
    }
    // Both rows expect the same mapping. The big row only grows the reads list, by 3000 entries
    // with users 20000 to 22999.
    void singlePostMapping()
    {
        QFETCH(int, moreReaders);
        // The first reader, user 104 with created 7, is in every row. Each extra reader has user
        // 20000+i, so the last one checked is 22999, or 104 when there are no extra readers.
        QByteArray readers = R"({"user":104,"created":7})";
        for (int i = 0; i < moreReaders; ++i)
            readers += QStringLiteral(R"(,{"user":%1,"created":8})").arg(20000 + i).toUtf8();
        // The answer includes traps the checks below look for. Its feed id 1 differs from the
        // requested 9, watch is the boolean true, and "😀a" has len 2. The file claims feed 77. The
        // reply's content "short" is five characters against len 9.
        Answer_(QStringLiteral("/v1/feed/9"), Response::Text(R"({"feed":1,"type":2,"user":101,"push":1,
            "len":2,"content":"😀a","removable":1,"watch":true,"liked":1,"tagfeeds":"1|2","tagusers":"3",
            "replycount":2,"readcount":4,"likecount":1,"feedgroup":702,"groupname":"G","team":1,"created":5,
            "files":[{"id":"f","feed":77}],
            "replies":[{"reply":31,"parent":30,"user":103,"len":9,"content":"short","contain":1,"liked":1,
                        "likecount":2,"files":[{"id":"g"}]}],
            "likes":[{"user":9007199254740993,"created":6}],"reads":[)" + readers + "]}",
                                                                          200, "application/json"));
        get_feed_Arg arg;
        arg.feed = 9;
        const get_feed_Ret r = CallOnce<get_feed_Ret>(api_, &Holvikapi::get_feed, arg);
        QCOMPARE(r.http_result, 0);
        QCOMPARE(r.reads.size(), 1 + moreReaders);
        // With 3000 extra readers, this expects 20000 + 3000 - 1 = 22999; without extra readers,
        // it expects 104.
        QCOMPARE(r.reads.last().user, quint64(moreReaders ? 20000 + moreReaders - 1 : 104));
        QCOMPARE(r.arg.feed, quint64(9));
        QCOMPARE(r.feed.feed, quint64(9));  // the request's id, not the body's
        QCOMPARE(r.feed.type, 2);
        QVERIFY(r.feed.push);
        QVERIFY(!r.feed.cut);  // the emoji counts once
        QVERIFY(r.feed.removable);
        QVERIFY(!r.feed.watch);  // a boolean is not 1
        QCOMPARE(r.feed.readcount, 4);
        // The file's own feed 77 is overwritten with the requested id 9, and the feedgroup comes
        // from the post.
        QCOMPARE(r.feed.files.first().feed, quint64(9));
        QCOMPARE(r.feed.files.first().feedgroup, quint64(702));
        QCOMPARE(r.replies.size(), 1);
        const reply_info& reply = r.replies.first();
        // Unlike the reply page in replyListAndSingleMapping, replies inside a single post keep
        // their parent, liked and likecount.
        QCOMPARE(reply.parent, quint64(30));
        QVERIFY(reply.cut);
        QVERIFY(reply.contain);
        QVERIFY(reply.liked);
        QCOMPARE(reply.likecount, 2);
        // Reply files get the reply's id 31, the requested post 9 and the post's feedgroup 702.
        QCOMPARE(reply.files.first().reply, quint64(31));
        QCOMPARE(reply.files.first().feed, quint64(9));
        QCOMPARE(reply.files.first().feedgroup, quint64(702));
        QCOMPARE(r.likes.first().user, quint64(kBigId));
        QCOMPARE(r.reads.first().created, quint64(7));
    }

    // A big post's answer that names an error is still the error, and the library object going
    // (or dropping its requests) while a big answer is read reports nothing and crashes nothing.
    void bigPostAnswerEnds_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("error named in the answer") << "error";
        QTest::newRow("requests dropped") << "clear";
        QTest::newRow("library object gone") << "gone";
    }
    // 20000 replies make the body larger than 1 MiB; the check right after the loop makes sure of
    // it. The rows then end the call in three ways: the body names an error, the library's
    // requests are cleared, or the library object is destroyed.
    void bigPostAnswerEnds()
    {
        QFETCH(QString, ending);
        QByteArray replies;
        for (int i = 0; i < 20000; ++i)
            replies += QStringLiteral(R"(%1{"reply":%2,"parent":%2,"user":103,"content":"Reply %2","len":7})")
                           .arg(i ? "," : "").arg(100 + i).toUtf8();
        // With the error variant, the status is still 200. The test expects http_result 403 and no
        // replies, so an error key in the body outranks the status and discards the rest.
        const QByteArray body = ending == QLatin1String("error")
                                    ? R"({"error":"invalid_users","replies":[)" + replies + "]}"
                                    : R"({"content":"x","len":1,"replies":[)" + replies + "]}";
        QVERIFY(body.size() > 1024 * 1024);
        Answer_(QStringLiteral("/v1/feed/9"), Response::Text(body, 200, "application/json"));
        // A separate object in a unique_ptr, so the "gone" row can destroy it while its answer is
        // still arriving or being read.
        auto api = std::make_unique<Holvikapi>();
        Results<get_feed_Ret> results;
        get_feed_Arg arg;
        arg.feed = 9;
        QVERIFY(results.Issue(*api, &Holvikapi::get_feed, arg));
        if (ending == QLatin1String("error")) {
            QVERIFY(results.Wait());
            QCOMPARE(results.Last().http_result, 403);
            QVERIFY(results.Last().replies.isEmpty());
            return;
        }
        // The answer is under way or being read: the requests go in either phase.
        QVERIFY(LocalService::SpinUntil([&] { return service_.RequestCount(Role::Edge) == 1; }, 10000 * TimeFactor()));
        QTest::qWait(20);
        // Counts the callbacks that ran before the drop. Afterwards no further callback may
        // arrive, and at most one can have run before.
        const int before = results.Count();
        if (ending == QLatin1String("clear"))
            api->Clear();
        else
            api.reset();
        // An answer the drop missed, read on a worker or not, counts as on its way until its
        // callback has run.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(results.Count(), before);
        QVERIFY(before <= 1);
    }

    // ---- replies ----

    void replyPaths_data()
    {
        // The count path ends in the post id, with ?parent=0 always appended. The same argument is
        // reused after base is set, so the second row also asks for post 77 with 5 as an extra
        // segment.
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("target");
        get_feed_replies_count_Arg count;
        count.feed = 77;
        QTest::newRow("count") << Call<get_feed_replies_count_Ret>(&Holvikapi::get_feed_replies_count, count)
                               << QByteArray("/v1/feed/replies/count/77?parent=0");
        count.base = 5;
        QTest::newRow("count suffix") << Call<get_feed_replies_count_Ret>(&Holvikapi::get_feed_replies_count, count)
                                      << QByteArray("/v1/feed/replies/count/77/5?parent=0");
        get_feed_reply_Arg reply;
        reply.reply = 77;
        QTest::newRow("reply") << Call<get_feed_reply_Ret>(&Holvikapi::get_feed_reply, reply)
                               << QByteArray("/v1/feed/reply/77");
        // all adds ?all=1 to the single-reply path; without it no query is added.
        reply.all = true;
        QTest::newRow("reply all") << Call<get_feed_reply_Ret>(&Holvikapi::get_feed_reply, reply)
                                   << QByteArray("/v1/feed/reply/77?all=1");
        // A default-constructed argument yields /v1/feed/replies/0/0/-1/0.
        QTest::newRow("replies default")
            << Call<get_feed_replies_Ret>(&Holvikapi::get_feed_replies, get_feed_replies_Arg())
            << QByteArray("/v1/feed/replies/0/0/-1/0");
        get_feed_reply_summary_Arg summary;
        summary.feed = 77;
        summary.reply = 78;
        QTest::newRow("summary") << Call<get_feed_reply_summary_Ret>(&Holvikapi::get_feed_reply_summary, summary)
                                 << QByteArray("/v1/feed/reply/summary/77/78");
        get_feed_replylikes_Arg replyLikes;
        replyLikes.reply = 77;
        replyLikes.limit = 100;
        replyLikes.offset = 3;
        QTest::newRow("reply likes") << Call<get_feed_replylikes_Ret>(&Holvikapi::get_feed_replylikes, replyLikes)
                                     << QByteArray("/v1/feed/reply/likes/77/100/3");
        // Post likes put the post id, limit and offset in the path. Here the post id is unset and
        // shows as 0.
        get_feed_likes_Arg likes;
        likes.limit = 100;
        likes.offset = 3;
        QTest::newRow("post likes") << Call<get_feed_likes_Ret>(&Holvikapi::get_feed_likes, likes)
                                    << QByteArray("/v1/feed/likes/0/100/3");
    }
    void replyPaths()
    {
        QFETCH(ServiceCall, call);
        Answer_(QStringLiteral(".*"), Response::Json(QJsonObject()));
        QCOMPARE(call.Once(api_).http_result, 0);
        QTEST(Target(service_), "target");
    }

    // A default argument names no post. The count call must be refused before sending, and nothing
    // may reach the edge.
    void repliesCountNeedsPost()
    {
        QVERIFY(SendRefused(api_, &Holvikapi::get_feed_replies_count, get_feed_replies_count_Arg()));
        QVERIFY(NothingReached(service_, Role::Edge, 50));
    }

    // A new or edited reply always carries its four keys; only the first attachment goes out.
    void replyBodyHasFourKeys_data()
    {
        QTest::addColumn<bool>("put");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("post, nothing") << false << QStringList()
                                       << QByteArray(R"({"content":"","id":"","tagfeeds":[],"tagusers":[]})");
        QTest::newRow("post, two files") << false << QStringList{"f-1", "f-2"}
                                         << QByteArray(R"({"content":"","id":"f-1","tagfeeds":[],"tagusers":[]})");
        QTest::newRow("put, nothing") << true << QStringList()
                                      << QByteArray(R"({"content":"","id":"","tagfeeds":[],"tagusers":[]})");
    }
    // Every reply body carries content, id, tagfeeds and tagusers, even when they are empty. id
    // holds only the first attachment, "f-1" of two. A POST carries a content-type header; a PUT
    // carries none.
    void replyBodyHasFourKeys()
    {
        QFETCH(bool, put);
        QFETCH(QStringList, ids);
        Answer_(QStringLiteral(".*"), put ? Response::Empty(204) : Response::Json(QJsonObject()));
        if (put) {
            put_feed_reply_Arg arg;
            arg.ids = ids;
            CallOnce<put_feed_reply_Ret>(api_, &Holvikapi::put_feed_reply, arg);
        } else {
            post_feed_reply_Arg arg;
            arg.ids = ids;
            CallOnce<post_feed_reply_Ret>(api_, &Holvikapi::post_feed_reply, arg);
        }
        const auto request = service_.Requests(Role::Edge).first();
        QTEST(request.body, "body");
        QCOMPARE(request.HasHeader("content-type"), !put);
    }

    // The parent goes into the query, while tag 1 appears in neither path nor body. tagfeeds keeps
    // the signed -1, and kBigId stays exact. The new reply and its parent are read from the
    // answer.
    void postReplyParentAndExactTags()
    {
        Answer_(QStringLiteral(".*"), Response::Text(R"({"reply":12,"parent":9})", 200, "application/json"));
        post_feed_reply_Arg arg;
        arg.tag = 1;
        arg.feed = 802;
        arg.parent = 9;
        arg.content = QStringLiteral("Re");
        arg.tagusers = {kBigId};
        arg.tagfeeds = {-1};
        const post_feed_reply_Ret ret = CallOnce<post_feed_reply_Ret>(api_, &Holvikapi::post_feed_reply, arg);
        const auto request = service_.Requests(Role::Edge).first();
        QCOMPARE(request.target, QByteArray("/v1/feed/reply/802?parent=9"));
        QCOMPARE(request.body, QByteArray(R"({"content":"Re","id":"","tagfeeds":[-1],"tagusers":[9007199254740993]})"));
        QCOMPARE(ret.reply, quint64(12));
        QCOMPARE(ret.parent, quint64(9));
    }

    // The reply page reads fewer keys than a single reply; flags of a single reply are non-zero.
    void replyListAndSingleMapping()
    {
        // The same reply JSON serves both the reply page and the single-reply call. The emoji with
        // len 1 is one character, so neither copy is cut.
        const QByteArray reply = R"({"reply":31,"parent":5,"user":103,"len":1,"content":"😀","removable":2,
            "liked":1,"likecount":3,"filecount":1,"created":8,"files":[{"id":"g","feed":99}]})";
        Answer_(QStringLiteral("/v1/feed/replies/.*"), Response::Text("{\"replies\":[" + reply + "]}", 200, "application/json"));
        Answer_(QStringLiteral("/v1/feed/reply/31"), Response::Text(reply, 200, "application/json"));
        const get_feed_replies_Ret list =
            CallOnce<get_feed_replies_Ret>(api_, &Holvikapi::get_feed_replies, get_feed_replies_Arg());
        get_feed_reply_Arg one;
        one.reply = 31;
        one.feed = 802;
        const get_feed_reply_Ret r = CallOnce<get_feed_reply_Ret>(api_, &Holvikapi::get_feed_reply, one);
        // From a page entry only the id and content are expected. Parent, liked, removable,
        // likecount and files stay at their defaults even though the JSON carries them.
        QCOMPARE(list.replies.size(), 1);
        const reply_info& listed = list.replies.first();
        QCOMPARE(listed.reply, quint64(31));
        QCOMPARE(listed.parent, quint64(0));
        QVERIFY(!listed.liked && !listed.removable);
        QCOMPARE(listed.likecount, 0);
        QVERIFY(listed.files.isEmpty());
        QVERIFY(!listed.cut);
        QCOMPARE(r.parent, quint64(5));
        // removable 2 counts as true, because any non-zero flag of a single reply is true.
        QVERIFY(r.removable && r.liked);
        QCOMPARE(r.likecount, 3);
        QCOMPARE(r.filecount, 1);
        // The file's own feed 99 is replaced by the requested post 802, and its reply is set to
        // 31.
        QCOMPARE(r.files.first().feed, quint64(802));
        QCOMPARE(r.files.first().reply, quint64(31));
    }

    void summariesMapping()
    {
        // len arrives as the string "3" and converts to 3. "abc" has exactly three characters, so
        // the summary is not cut.
        Answer_(QStringLiteral("/v1/feed/reply/summary/.*"), Response::Text(R"({"user":103,"len":"3","content":"abc",
            "joined":1,"parent":5,"replyuser":6,"feeduser":7,"feedgroup":702,"groupname":"G","team":1,"created":9})",
                                                                           200, "application/json"));
        // title is the boolean true, and the note id 1 in the body differs from the requested 901.
        Answer_(QStringLiteral("/v1/note/summary/.*"), Response::Text(R"({"team":1,"note":1,"user":101,"title":true,
            "created":4,"status":1})", 200, "application/json"));
        get_feed_reply_summary_Arg reply;
        reply.feed = 802;
        reply.reply = 851;
        reply.watch = true;
        reply.event_type = 3;
        const get_feed_reply_summary_Ret r =
            CallOnce<get_feed_reply_summary_Ret>(api_, &Holvikapi::get_feed_reply_summary, reply);
        get_note_summary_Arg note;
        note.note = 901;
        const get_note_summary_Ret notes = CallOnce<get_note_summary_Ret>(api_, &Holvikapi::get_note_summary, note);
        QCOMPARE(r.len, 3u);  // a string of digits converts
        QVERIFY(!r.cut && r.joined);
        QCOMPARE(r.replyuser, quint64(6));
        QCOMPARE(r.feeduser, quint64(7));
        QCOMPARE(r.groupname, QStringLiteral("G"));
        QVERIFY(r.arg.watch);
        QCOMPARE(r.arg.event_type, 3);
        const notes_info& n = notes.note;
        // The note id comes from the request, 901. The title true is turned into the text "true",
        // and status stays 0 because a summary does not read it.
        QCOMPARE(n.note, quint64(901));
        QCOMPARE(n.title, QStringLiteral("true"));
        QCOMPARE(n.status, 0u);  // not read by the summary
    }

    // readcount counts the recipients whose readtime is non-zero: 3 and the string "4" count, 0
    // does not, which gives 2. sendtime 1.6 rounds to 2, and filecount true becomes 1.
    void listedNoteCountsReaders()
    {
        Answer_(QStringLiteral(".*"), Response::Text(R"({"notes":[{"note":5,"to":[{"user":1,"readtime":3},
            {"user":2,"readtime":0},{"user":3,"readtime":"4"}],"sendtime":1.6,"filecount":true}]})",
                                                     200, "application/json"));
        const get_notes_Ret ret = CallOnce<get_notes_Ret>(api_, &Holvikapi::get_notes, get_notes_Arg());
        // A default get_notes argument yields path /v1/notes/0/2/0 with box inbox and filter all.
        QCOMPARE(Target(service_), QByteArray("/v1/notes/0/2/0?box=inbox&filtertype=all"));
        const notes_info& note = ret.notes.first();
        QCOMPARE(note.readcount, 2);
        QCOMPARE(note.to.size(), 3);
        QCOMPARE(note.sendtime, 2u);
        QCOMPARE(note.filecount, 1u);
    }

    // With no callback the call still returns true and the request still reaches the edge. The
    // library's request count stays 0, so a request without a callback is not counted. The answer
    // is 201 because a like succeeds only on 201.
    void nullCallbackStillSends()
    {
        Answer_(QStringLiteral(".*"), Response::Json(QJsonObject(), 201));
        post_feed_like_Arg arg;
        arg.feed = 801;
        QVERIFY(api_.post_feed_like(arg, nullptr, nullptr));
        QCOMPARE(api_.GetRequestCount(), 0);
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000 * TimeFactor()));
    }

    // ---- likes ----

    void giveLikeIsEmptyPostAccepting201Only_data()
    {
        QTest::addColumn<ServiceCall>("call");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("result");
        post_feed_like_Arg post;
        post.feed = 801;
        post_feed_likereply_Arg reply;
        reply.reply = 851;
        const ServiceCall likePost = Call<post_feed_like_Ret>(&Holvikapi::post_feed_like, post);
        const ServiceCall likeReply = Call<post_feed_likereply_Ret>(&Holvikapi::post_feed_likereply, reply);
        QTest::newRow("post 201") << likePost << QByteArray("/v1/feed/like/801") << 201 << 0;
        QTest::newRow("post 200") << likePost << QByteArray("/v1/feed/like/801") << 200 << 200;
        QTest::newRow("reply 201") << likeReply << QByteArray("/v1/feed/reply/like/851") << 201 << 0;
        QTest::newRow("reply 204") << likeReply << QByteArray("/v1/feed/reply/like/851") << 204 << 204;
    }
    // A like is a POST with a JSON content-type but an empty body and content-length 0. Only 201
    // maps to 0; a 200 or 204 is reported as the status itself.
    void giveLikeIsEmptyPostAccepting201Only()
    {
        QFETCH(ServiceCall, call);
        QFETCH(int, status);
        // The 204 row gets no body, the others an empty JSON object with the row's status.
        Answer_(QStringLiteral(".*"), status == 204 ? Response::Empty(204) : Response::Json(QJsonObject(), status));
        QTEST(call.Once(api_).http_result, "result");
        const auto request = service_.Requests(Role::Edge).first();
        QCOMPARE(request.method, QByteArray("POST"));
        QTEST(request.target, "target");
        QCOMPARE(request.Header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray());
        QCOMPARE(request.Header("content-length"), QByteArray("0"));
    }

    void likeListMapping()
    {
        // cnt 7 and the exact big user id come through, but liked is the boolean true.
        Answer_(QStringLiteral(".*"), Response::Text(R"({"cnt":7,"liked":true,
            "users":[{"user":9007199254740993,"created":1},{"user":3,"created":2}]})", 200, "application/json"));
        const get_feed_likes_Ret ret =
            CallOnce<get_feed_likes_Ret>(api_, &Holvikapi::get_feed_likes, get_feed_likes_Arg());
        QCOMPARE(ret.cnt, 7);
        QVERIFY(!ret.liked);  // only the number 1 means liked
        QCOMPARE(ret.users.size(), 2);
        QCOMPARE(ret.users.first().user, quint64(kBigId));
    }

    // ---- notes ----

    void notesPathAndQuery_data()
    {
        // box 0 adds box=inbox and 1 adds box=sent. filtertype 0, 1 and 2 add all, unread and
        // reserve. Other values add no key, so box 3 with filter 0 still sends filtertype=all, and
        // box 3 with filter 7 sends no query.
        QTest::addColumn<int>("box");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("inbox unread") << 0 << 1 << QByteArray("/v1/notes/20/0/0?box=inbox&filtertype=unread");
        QTest::newRow("sent reserve") << 1 << 2 << QByteArray("/v1/notes/20/0/0?box=sent&filtertype=reserve");
        QTest::newRow("filter only") << 3 << 0 << QByteArray("/v1/notes/20/0/0?filtertype=all");
        QTest::newRow("neither") << 3 << 7 << QByteArray("/v1/notes/20/0/0");
    }
    void notesPathAndQuery()
    {
        QFETCH(int, box);
        QFETCH(int, filter);
        Answer_(QStringLiteral(".*"), Response::Empty(204));
        get_notes_Arg arg;
        arg.limit = 20;
        arg.direction = 0;
        arg.box = box;
        arg.filtertype = filter;
        const get_notes_Ret ret = CallOnce<get_notes_Ret>(api_, &Holvikapi::get_notes, arg);
        QTEST(Target(service_), "target");
        // Unlike the feed GET in feedsPathAndQuery, the notes GET carries a JSON content-type with
        // charset.
        QCOMPARE(service_.Requests(Role::Edge).first().Header("content-type"),
                 QByteArray("application/json; charset=utf-8"));
        QCOMPARE(ret.http_result, 0);  // 204 without a body is an empty page
        QVERIFY(ret.notes.isEmpty());
    }

    // Tag ids arrive as one pipe-separated text. Empty parts are skipped and a non-number becomes
    // 0 in its place: "12||34|" gives {12, 34} and "12|x" gives {12, 0}. An id above 2^53 stays
    // exact, and empty text gives no ids.
    void noteTagTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<qint64>>("ids");
        QTest::newRow("empty parts") << "12||34|" << QVector<qint64>{12, 34};
        QTest::newRow("not a number") << "12|x" << QVector<qint64>{12, 0};
        QTest::newRow("past 2^53") << "9007199254740993" << QVector<qint64>{kBigId};
        QTest::newRow("none") << "" << QVector<qint64>{};
    }
    void noteTagTexts()
    {
        QFETCH(QString, text);
        // The same text goes to both tag keys. title is the number 5, there is no type or note
        // key, and the only recipient has readtime 3.
        QJsonObject note{{QStringLiteral("tagusers"), text}, {QStringLiteral("tagfeeds"), text},
                         {QStringLiteral("title"), 5}, {QStringLiteral("user"), 101},
                         {QStringLiteral("to"), QJsonArray{QJsonObject{{QStringLiteral("user"), 102},
                                                                       {QStringLiteral("readtime"), 3}}}},
                         {QStringLiteral("files"), QJsonArray{QJsonObject{{QStringLiteral("id"), "f"}}}}};
        Answer_(QStringLiteral(".*"), Response::Json(note));
        get_note_Arg arg;
        arg.note = 901;
        const get_note_Ret ret = CallOnce<get_note_Ret>(api_, &Holvikapi::get_note, arg);
        const note_info& r = ret.note;
        QTEST(r.tagusers, "ids");
        QTEST(r.tagfeeds, "ids");
        // The number 5 becomes the text "5". The note id comes from the request, 901, and the file
        // gets it too.
        QCOMPARE(r.title, QStringLiteral("5"));
        QCOMPARE(r.type, 0);  // no "type" key
        QCOMPARE(r.note, quint64(901));
        QCOMPARE(r.to.first().readtime, quint64(3));
        // For a single note, readcount stays 0 even though its recipient has read it; only note
        // lists count readers, as in listedNoteCountsReaders.
        QCOMPARE(r.readcount, 0);
        QCOMPARE(r.files.first().note, quint64(901));
    }

    // Keys are sorted. A null title leaves the key out, while a blank title is sent as it is. Each
    // recipient goes out as name and user, with the big id exact.
    void postNoteBody_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no title") << QString()
                                  << QByteArray(R"({"content":"Hi","files":["f-1"],)"
                                                R"("to":[{"name":"Jonas","user":102},{"name":"Big","user":9007199254740993}]})");
        QTest::newRow("blank title is sent") << "  "
                                             << QByteArray(R"({"content":"Hi","files":["f-1"],"title":"  ",)"
                                                           R"("to":[{"name":"Jonas","user":102},{"name":"Big","user":9007199254740993}]})");
    }
    void postNoteBody()
    {
        QFETCH(QString, title);
        Answer_(QStringLiteral(".*"), Response::Json(QJsonObject{{QStringLiteral("note"), 77}}));
        post_note_Arg arg;
        arg.team = 1;
        arg.note.title = title;
        arg.note.content = QStringLiteral("Hi");
        arg.note.to = {Recipient(102, "Jonas"), Recipient(quint64(kBigId), "Big")};
        file_info kept;
        kept.id = QStringLiteral("f-1");
        // The default file_info, with an empty id, is left out of files, so only "f-1" is sent.
        arg.note.files = {file_info(), kept};
        // readtime is set to show that it does not appear in either expected body.
        arg.note.readtime = 5;  // never sent
        const post_note_Ret ret = CallOnce<post_note_Ret>(api_, &Holvikapi::post_note, arg);
        const auto request = service_.Requests(Role::Edge).first();
        QCOMPARE(request.target, QByteArray("/v1/note/1/1"));
        QCOMPARE(request.Header("content-type"), QByteArray("application/json; charset=utf-8"));
        QTEST(request.body, "body");
        QCOMPARE(ret.note, quint64(77));
        // -1 is what the result holds when the service names no recipient limit.
        QCOMPARE(ret.max_users, -1);
    }

    // A new note is refused without a team, with blank content or with no recipients. A delete, a
    // batch delete and a search with no query are refused too. None of them may reach the edge.
    void postNoteRefusesWithoutTeamContentOrRecipients()
    {
        post_note_Arg noTeam = NoteTo({102});
        noTeam.team = 0;
        QVERIFY(SendRefused(api_, &Holvikapi::post_note, noTeam));
        post_note_Arg blank = NoteTo({102});
        blank.note.content = QStringLiteral("   ");
        QVERIFY(SendRefused(api_, &Holvikapi::post_note, blank));
        QVERIFY(SendRefused(api_, &Holvikapi::post_note, NoteTo({})));
        QVERIFY(SendRefused(api_, &Holvikapi::delete_note, delete_note_Arg()));
        QVERIFY(SendRefused(api_, &Holvikapi::delete_batch_notes, delete_batch_notes_Arg()));
        get_note_search_Arg search;
        search.team = 1;
        QVERIFY(SendRefused(api_, &Holvikapi::get_note_search, search));
        QVERIFY(NothingReached(service_, Role::Edge, 50));
    }

    // The service's own refusals: unknown recipients (403) and too many (413), read from its answer.
    void postNoteRecipientLimits()
    {
        // No answer is scripted, so the service judges from its own state. 103 is known, while
        // 5555 and kBigId are not, so the result is 403 listing those two in the order sent, with
        // the big id exact.
        post_note_Ret ret = CallOnce<post_note_Ret>(api_, &Holvikapi::post_note, NoteTo({103, 5555, quint64(kBigId)}));
        QCOMPARE(ret.http_result, 403);
        QCOMPARE(ret.invalid_users, (QVector<quint64>{5555, quint64(kBigId)}));
        QCOMPARE(ret.max_users, -1);

        // A limit of 2 in the service's state makes three recipients too many. The result is 413
        // with max_users 2 and no invalid users. The value is cleared again before the test
        // returns.
        service_.State().SetValue(QStringLiteral("note_max_users"), 2);
        ret = CallOnce<post_note_Ret>(api_, &Holvikapi::post_note, NoteTo({103, 104, 105}));
        QCOMPARE(ret.http_result, 413);
        QCOMPARE(ret.max_users, 2);
        QVERIFY(ret.invalid_users.isEmpty());
        service_.State().SetValue(QStringLiteral("note_max_users"), QJsonValue());
    }

    // Scripted refusals, read as every call that adds people reads them.
    void postNoteRefusedRecipients_data()
    {
        // One row set for post_note. It passes the call, a note that would otherwise succeed, and
        // the result member that holds the new note's id.
        AddRefusedUsersRows(
            {{"post_note", Limits<post_note_Ret>(&Holvikapi::post_note, NoteTo({102}), &post_note_Ret::note)}});
    }
    void postNoteRefusedRecipients() { CheckRefusedUsers(service_); }

    // Sent to the service and read back through it: the id past 2^53 stays exact both ways.
    void noteTagsRoundTripExactly()
    {
        // Sent by 102 to 101, with title and tags. The body must carry the big id digit for digit.
        post_note_Arg arg = NoteTo({101});
        arg.note.title = QStringLiteral("Ids");
        arg.note.tagusers = {kBigId, 103};
        arg.note.tagfeeds = {802};
        const post_note_Ret posted = CallOnce<post_note_Ret>(api_, &Holvikapi::post_note, arg);
        QCOMPARE(posted.http_result, 0);
        QVERIFY(service_.Requests(Role::Edge).first().body.contains(R"("tagusers":[9007199254740993,103])"));

        // Read back as the recipient, the ids come back exact, with 102 as sender.
        SignIn(service_, 101);
        get_note_Arg read;
        read.note = posted.note;
        const get_note_Ret ret = CallOnce<get_note_Ret>(api_, &Holvikapi::get_note, read);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.note.tagusers, (QVector<qint64>{kBigId, 103}));
        QCOMPARE(ret.note.tagfeeds, (QVector<qint64>{802}));
        QCOMPARE(ret.note.user, quint64(102));
        QCOMPARE(ret.note.title, QStringLiteral("Ids"));
    }

    void noteListsFromService()
    {
        // 102 received 901 (read) and 904 (from 103, with two files); 101 sent 901 and 903
        // (reserved) and received 902 and 904.
        get_notes_Arg inbox;
        inbox.limit = 20;
        inbox.direction = 0;
        // 102's inbox holds two notes. 904 is listed first, from 103 with two files; 901, from
        // 101, has two recipients of whom one has read it.
        get_notes_Ret ret = CallOnce<get_notes_Ret>(api_, &Holvikapi::get_notes, inbox);
        QCOMPARE(ret.notes.size(), 2);
        QCOMPARE(ret.notes.first().note, quint64(904));
        QCOMPARE(ret.notes.first().user, quint64(103));
        QCOMPARE(ret.notes.first().filecount, 2u);
        const notes_info& note = ret.notes.at(1);
        QCOMPARE(note.note, quint64(901));
        QCOMPARE(note.user, quint64(101));
        QCOMPARE(note.to.size(), 2);
        QCOMPARE(note.readcount, 1);
        QCOMPARE(note.title, QStringLiteral("Budget review"));

        // As 101, box 1 with filter 2 asks for sent notes that are reserved. Only 903 comes back,
        // with status 1.
        SignIn(service_, 101);
        get_notes_Arg reserved = inbox;
        reserved.box = 1;
        reserved.filtertype = 2;
        ret = CallOnce<get_notes_Ret>(api_, &Holvikapi::get_notes, reserved);
        QCOMPARE(ret.notes.size(), 1);
        QCOMPARE(ret.notes.first().note, quint64(903));
        QCOMPARE(ret.notes.first().status, 1u);
        QCOMPARE(ret.notes.first().sendtime, 1893456000u);

        get_note_search_Arg search;
        search.team = 1;
        search.limit = 10;
        search.query = QStringLiteral("budget");
        search.box = 1;
        const get_note_search_Ret found = CallOnce<get_note_search_Ret>(api_, &Holvikapi::get_note_search, search);
        // This is the third edge request of this test, after the inbox and the reserved list. The
        // team, limit, base and query form the path, and box 1 adds box=sent.
        QCOMPARE(Target(service_, 2), QByteArray("/v1/note/search/1/10/0/budget?box=sent"));
        QCOMPARE(found.notes.size(), 1);
        // The search result shows no readers, though the recipient data exists: readcount and
        // readtime are both 0.
        QCOMPARE(found.notes.first().readcount, 0);
        QCOMPARE(found.notes.first().to.at(0).readtime, quint64(0));
        QCOMPARE(found.notes.first().team, quint64(1));

        delete_batch_notes_Arg batch;
        // kind 4 goes straight into the path /v1/notes/4. Afterwards the reserved list is expected
        // to be empty.
        batch.kind = 4;
        const delete_batch_notes_Ret deleted =
            CallOnce<delete_batch_notes_Ret>(api_, &Holvikapi::delete_batch_notes, batch);
        QCOMPARE(deleted.http_result, 0);
        QCOMPARE(Target(service_, 3), QByteArray("/v1/notes/4"));
        ret = CallOnce<get_notes_Ret>(api_, &Holvikapi::get_notes, reserved);
        QVERIFY(ret.notes.isEmpty());
    }

    // The query is one path segment after team, limit and base, with its slash and space
    // percent-encoded. box 2 adds no query key. The GET carries no content-type.
    void noteSearchKeywordEncoded()
    {
        Answer_(QStringLiteral(".*"), Response::Json(QJsonObject()));
        get_note_search_Arg search;
        search.team = 1;
        search.limit = 5;
        search.base = 900;
        search.query = QStringLiteral("a/b c");
        search.box = 2;
        CallOnce<get_note_search_Ret>(api_, &Holvikapi::get_note_search, search);
        QCOMPARE(Target(service_), QByteArray("/v1/note/search/1/5/900/a%2Fb%20c"));
        QVERIFY(!service_.Requests(Role::Edge).first().HasHeader("content-type"));
    }

    // ---- the service's own answers for posts ----

    void postLifecycleThroughService()
    {
        // Each later step uses the id this post returns, so the steps must run in this order
        // against the service's state.
        post_feed_Arg post;
        post.feedgroup = 702;
        post.content = QStringLiteral("Build is green 😀");
        post.tagusers = {103};
        const post_feed_Ret posted = CallOnce<post_feed_Ret>(api_, &Holvikapi::post_feed, post);
        QCOMPARE(posted.http_result, 0);
        const quint64 id = posted.feed;
        QVERIFY(id != 0);

        post_feed_like_Arg like;
        like.feed = id;
        const post_feed_like_Ret liked = CallOnce<post_feed_like_Ret>(api_, &Holvikapi::post_feed_like, like);
        QCOMPARE(liked.http_result, 0);

        post_feed_reply_Arg reply;
        reply.feed = id;
        reply.content = QStringLiteral("Nice");
        const post_feed_reply_Ret replied = CallOnce<post_feed_reply_Ret>(api_, &Holvikapi::post_feed_reply, reply);
        QCOMPARE(replied.http_result, 0);

        get_feed_Arg get;
        get.feed = id;
        // The lower-case keyword is expected to match the reply "Nice", so that reply is marked
        // contain.
        get.keyword = QStringLiteral("nice");
        get_feed_Ret got = CallOnce<get_feed_Ret>(api_, &Holvikapi::get_feed, get);
        const get_feed_Ret& r = got;
        QCOMPARE(r.http_result, 0);
        // The content comes back as posted. The emoji is one character, so the post is not cut.
        // The author who liked it is both liked and removable, and tagusers reads as the text
        // "103".
        QCOMPARE(r.feed.content, post.content);
        QVERIFY(!r.feed.cut);
        QVERIFY(r.feed.liked && r.feed.removable);
        QCOMPARE(r.feed.tagusers, QStringLiteral("103"));
        QCOMPARE(r.feed.groupname, QStringLiteral("Engineering notes"));
        QCOMPARE(r.likes.size(), 1);
        QCOMPARE(r.likes.first().user, quint64(102));
        QCOMPARE(r.replies.size(), 1);
        QCOMPARE(r.replies.first().reply, replied.reply);
        QVERIFY(r.replies.first().contain);

        get_feeds_Arg list;
        // Group 702 with limit 2 and direction 0 lists the new post first, then the service's post
        // 803 with its file "f-0002".
        list.limit = 2;
        list.direction = 0;
        list.group = 702;
        get_feeds_Ret listed = CallOnce<get_feeds_Ret>(api_, &Holvikapi::get_feeds, list);
        QCOMPARE(listed.feeds.size(), 2);
        QCOMPARE(listed.feeds.first().feed, id);
        QCOMPARE(listed.feeds.at(1).feed, quint64(803));
        QCOMPARE(listed.feeds.at(1).files.first().id, QStringLiteral("f-0002"));

        delete_feed_Arg del;
        del.feed = id;
        const delete_feed_Ret deleted = CallOnce<delete_feed_Ret>(api_, &Holvikapi::delete_feed, del);
        QCOMPARE(deleted.http_result, 0);
        // After the delete, the same get is expected to fail with 404.
        got = CallOnce<get_feed_Ret>(api_, &Holvikapi::get_feed, get);
        QCOMPARE(got.http_result, 404);
    }

    // ---- failures, once for the family ----

    void failuresReachTheCallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<LocalService::Response::Mode>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("reissued");
        // A 500 and a 401 are reported as their status and sent only once. A malformed body with
        // 200 still maps to 0 and an empty list. A closed connection and a held answer give the
        // results 7 and 11, and the library sends them a second time.
        QTest::newRow("500") << 500 << QByteArray("oops") << Response::Normal << 500 << false;
        QTest::newRow("401 invalid_token") << 401 << QByteArray(R"({"error":"invalid_token"})") << Response::Normal << 401 << false;
        QTest::newRow("malformed json") << 200 << QByteArray("{\"feeds\":[") << Response::Normal << 0 << false;
        QTest::newRow("closed connection") << 200 << QByteArray() << Response::Close << 7 << true;
        QTest::newRow("time-out") << 200 << QByteArray() << Response::Hold << 11 << true;
    }
    void failuresReachTheCallback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(LocalService::Response::Mode, mode);
        // Only the held row waits for the time-out; the others must not run into it while a
        // slow build is still handling the closed connection and the resend.
        ApiReply::SetTimeoutsForTest(mode == Response::Hold ? HeldAnswerTimeoutMs() : 5000 * TimeFactor(), 0);
        // The row's mode decides whether the service answers, closes the connection or holds the
        // answer.
        Answer answer = Response::Text(body, status, "application/json");
        answer.mode = mode;
        Answer_(QStringLiteral(".*"), answer);
        get_feeds_Arg arg;
        arg.direction = 2;
        const get_feeds_Ret ret = CallOnce<get_feeds_Ret>(api_, &Holvikapi::get_feeds, arg);
        QTEST(ret.http_result, "result");
        QFETCH(bool, reissued);
        // Qt itself may resend once on a closed connection, so count at least the library's two.
        if (reissued)
            QVERIFY(service_.RequestCount(Role::Edge) >= 2);
        else
            QCOMPARE(service_.RequestCount(Role::Edge), 1);
        // request_count counts the library's own sends: 2 for the rows that were sent again,
        // otherwise 1.
        QCOMPARE(ret.arg.request_count, reissued ? 2 : 1);
        QVERIFY(ret.feeds.isEmpty());
        // Releases a held answer so its connection does not stay open into the next test.
        service_.ReleaseHeld();
    }

    void noTokenSendsNothing()
    {
        // With no access token, feed, like and note calls are all refused, and none reaches the
        // edge. init signs in again before the next test.
        Holvikapi::SetAccessToken(QString());
        QVERIFY(SendRefused(api_, &Holvikapi::get_feeds, get_feeds_Arg()));
        QVERIFY(SendRefused(api_, &Holvikapi::post_feed_like, post_feed_like_Arg()));
        QVERIFY(SendRefused(api_, &Holvikapi::get_notes, get_notes_Arg()));
        QVERIFY(NothingReached(service_, Role::Edge, 50));
    }
};

// Runs the test case with a core application only, which still gives the event loop that the
// network calls need. The moc include is required because the Q_OBJECT class is declared in this
// .cpp.
QTEST_GUILESS_MAIN(TestFeedCalls)
#include "tst_feedcalls.moc"
