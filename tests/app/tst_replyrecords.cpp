// The reply and tag-range records: their reset states, the code-point rule that marks a shortened
// reply, the two conventions of the mention parsers, and top-level replies of the local service
// that are their own parents.

#include "api/FeedCallRecords.h"
#include "api/FeedRecords.h"
#include "app/CommonUtilMarkup.h"
#include "app/TagRange.h"
#include "tests/support/ServiceFixture.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>

namespace {

// Checks every field of reply_info against its zero, false or empty state.
void VerifyReset(const reply_info& reply)
{
    QCOMPARE(reply.reply, quint64(0));
    QCOMPARE(reply.parent, quint64(0));
    QCOMPARE(reply.user, quint64(0));
    QCOMPARE(reply.len, 0);
    QVERIFY(!reply.cut);
    QVERIFY(!reply.removable);
    QVERIFY(!reply.contain);
    QVERIFY(!reply.liked);
    QCOMPARE(reply.likecount, 0);
    QVERIFY(reply.content.isEmpty());
    QVERIFY(reply.tagfeeds.isEmpty());
    QVERIFY(reply.tagusers.isEmpty());
    QCOMPARE(reply.created, quint64(0));
    QVERIFY(reply.files.isEmpty());
}

}  // namespace

class TestReplyRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The local service must be up before the dispatcher is pointed at its auth host for API
        // version 1.
        QVERIFY(StartService(service_));
        Holvikapi::SetDispatcherInfo(api_version_v1, service_.Host(Role::Auth));
    }

    void init()
    {
        // Each test starts from a fresh service and signs in as user 101. This keeps scripted
        // answers and replies posted by one test out of the next.
        ResetService(service_);
        SignIn(service_, 101);
    }

    void replyStartsReset()
    {
        VerifyReset(reply_info());  // and Clear() gives the same state: tests/api/tst_records
    }

    void shortenedReplies_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("len");
        QTest::addColumn<bool>("cut");
        // Two code points that take four UTF-16 units between them, so the two ways of counting
        // give different results.
        const QString faces = QString::fromUcs4(U"\U0001F600\U0001F601");  // two code points, four UTF-16 units
        // cut is true when the content has fewer code points than len. "abc" has 3, and 3 < 10, so
        // the reply is shortened.
        QTest::newRow("fewer code points than len") << QStringLiteral("abc") << 10 << true;
        QTest::newRow("whole text") << QStringLiteral("abc") << 3 << false;
        // Two code points against len 2 is the whole text. Counting UTF-16 units would give 4,
        // still not below 2.
        QTest::newRow("outside the basic plane, whole") << faces << 2 << false;
        // len 4 is above the 2 code points, so the reply is cut. Counting UTF-16 units would make
        // 4 equal 4 and report it whole.
        QTest::newRow("outside the basic plane, counted in UTF-16") << faces << 4 << true;
    }
    void shortenedReplies()
    {
        QFETCH(QString, content);
        QFETCH(int, len);
        QFETCH(bool, cut);
        const QJsonObject reply{{QStringLiteral("reply"), 31}, {QStringLiteral("parent"), 31},
                                {QStringLiteral("user"), 103}, {QStringLiteral("len"), len},
                                {QStringLiteral("content"), content}};
        // The edge host answers GET /v1/feed/9 with one reply whose len is the row's value, so the
        // client derives cut itself.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v1/feed/9"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("feed"), 9},
                                                          {QStringLiteral("replies"), QJsonArray{reply}}})));
        const get_feed_Ret post = GetFeed(9);
        QCOMPARE(post.replies.size(), 1);
        QCOMPARE(post.replies.first().content, content);
        QCOMPARE(post.replies.first().cut, cut);
    }

    void topLevelRepliesAreTheirOwnParents()
    {
        // Feed 802 comes from the service fixture with replies 851 and 852.
        get_feed_Ret post = GetFeed(802);
        QCOMPARE(post.replies.size(), 2);
        QCOMPARE(post.replies.at(0).reply, quint64(851));
        QCOMPARE(post.replies.at(0).parent, quint64(851));
        QCOMPARE(post.replies.at(1).parent, quint64(851));  // 852 answers 851

        // A reply posted to the post itself, then one answering it.
        Results<post_feed_reply_Ret> posted;
        // parent is left at its default for the first post, which makes it a reply to the post
        // itself.
        post_feed_reply_Arg arg;
        arg.feed = 802;
        arg.content = QStringLiteral("To the post");
        QVERIFY(api_.post_feed_reply(arg, &posted, Results<post_feed_reply_Ret>::Callback));
        QVERIFY(posted.Wait());
        QCOMPARE(posted.Last().http_result, 0);
        // arg is reused, so feed 802 carries over and only parent and content change.
        arg.parent = 851;
        arg.content = QStringLiteral("To the first reply");
        QVERIFY(api_.post_feed_reply(arg, &posted, Results<post_feed_reply_Ret>::Callback));
        // Wait(2) waits until a second result has arrived in the same Results.
        QVERIFY(posted.Wait(2));

        post = GetFeed(802);
        // The two new replies come after the fixture's two, in the order they were posted.
        QCOMPARE(post.replies.size(), 4);
        const reply_info& top = post.replies.at(2);
        QCOMPARE(top.content, QStringLiteral("To the post"));
        QVERIFY(top.reply != 0);
        // The server gives a reply to the post itself its own id as parent, never 0.
        QCOMPARE(top.parent, top.reply);
        QCOMPARE(post.replies.at(3).parent, quint64(851));
    }

    void tagRangeStartsEmpty()
    {
        const TagRange range;
        QCOMPARE(range.kind, 0);
        // start and end begin at -1, not 0, so an unset range cannot be taken for one at the start
        // of the text.
        QCOMPARE(range.start, -1);
        QCOMPARE(range.end, -1);
        QVERIFY(range.text.isEmpty());
        QCOMPARE(range.id, quint64(0));
        QVERIFY(range.rects.isEmpty());
        QVERIFY(range == TagRange());
        // Queued connections look the type up by name, so it must be registered under exactly
        // "TagRange".
        QVERIFY(QMetaType::type("TagRange") != QMetaType::UnknownType);  // for queued signals by name
    }

    void mentionKindsWithoutAList()
    {
        const QString body = QStringLiteral("@{4,Ana}");
        QTextDocument document;
        document.setPlainText(body);
        QVector<TagRange> inDocument;
        // Both parsers are given the same body and an empty list, so any difference comes from the
        // parser alone.
        CommonUtil::ParseMarkupInDocument(&document, {}, inDocument);
        QString text;
        QVector<TagRange> inText;
        CommonUtil::ParseMentionMarkup(body, {}, text, inText);
        QCOMPARE(inDocument.size(), 1);
        QCOMPARE(inText.size(), 1);
        QCOMPARE(inDocument.first().kind, 1);
        // With no list, the document parser gives kind 1 and the text parser gives kind 2.
        QCOMPARE(inText.first().kind, 2);
        // The document range ends after its last character, the text range on it.
        QCOMPARE(inDocument.first().end, 3);
        QCOMPARE(inText.first().end, 2);
    }

private:
    // Returns a default get_feed_Ret when the call cannot be sent or Wait fails. Callers then fail
    // on the reply count instead of reading stale data.
    get_feed_Ret GetFeed(quint64 feed)
    {
        Results<get_feed_Ret> results;
        get_feed_Arg arg;
        arg.feed = feed;
        if (!api_.get_feed(arg, &results, Results<get_feed_Ret>::Callback) || !results.Wait())
            return get_feed_Ret();
        return results.Last();
    }

    // Holds the scripted local service that initTestCase starts and init resets before each test.
    LocalService service_;
    // Client whose calls go to the dispatcher that initTestCase sets.
    Holvikapi api_;
};

QTEST_MAIN(TestReplyRecords)
#include "tst_replyrecords.moc"
