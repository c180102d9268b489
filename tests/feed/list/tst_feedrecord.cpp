// The feed row record: tag ids parsed from their strings, defaults and copies, the cut flag of
// posts as the library reads them from the local service, and the row preview of a post body
// (other people's markup in it opens no file).

#include "support/ServiceCall.h"
#include "support/ServiceFixture.h"
#include "support/WatchedFolder.h"

#include "api/FeedCallRecords.h"
#include "api/Holvikapi.h"
#include "feed/list/Feed.h"
#include "feed/list/FeedListItemDelegate.h"

#include <QtTest/QtTest>

// Tests for the Feed record and its preview text. A LocalService is started once and then reset
// and signed in before every test, so scripted answers do not carry over from one row to the next.
class TestFeedRecord : public QObject
{
    Q_OBJECT

private slots:
    // If the service cannot start, every test here depends on it, so setup fails at once.
    void initTestCase() { QVERIFY(StartService(service_)); }

    void init()
    {
        // The reset drops whatever an earlier row scripted. SignIn follows it so that cutPosts
        // calls the API as a signed-in user.
        QVERIFY(ResetService(service_));
        SignIn(service_);
    }

    // A tag string is split on "|". Empty pieces are dropped, so "12||34|" gives {12,34}. A piece
    // that is not a number still takes a slot with 0, so "12|x|34" gives {12,0,34}. The last row
    // checks the unsigned 64-bit maximum, which is quint64(-1), parses without overflow.
    void tagIds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVector<quint64>>("ids");
        QTest::newRow("two") << QStringLiteral("12|34") << QVector<quint64>{12, 34};
        QTest::newRow("empty parts") << QStringLiteral("12||34|") << QVector<quint64>{12, 34};
        QTest::newRow("no number") << QStringLiteral("12|x|34") << QVector<quint64>{12, 0, 34};
        QTest::newRow("empty") << QString() << QVector<quint64>();
        QTest::newRow("64 bits") << QStringLiteral("18446744073709551615") << QVector<quint64>{quint64(-1)};
    }
    void tagIds()
    {
        QFETCH(QString, text);
        // The same text goes into both tag fields, so each row checks both parsed id lists at
        // once.
        feeds_info info;
        info.tagusers = text;
        info.tagfeeds = text;
        const Feed feed(info);
        QTEST(feed.taguser_ids, "ids");
        QTEST(feed.tagfeed_ids, "ids");
    }

    // SetFeedInfo on an existing Feed appends the parsed tag users after the ids it already holds:
    // 5 then 7, not just 7. It takes feed from the info (9) but keeps the kind already set (4).
    void setFeedInfoAppends()
    {
        Feed feed;
        feed.kind = 4;
        feed.taguser_ids = {5};
        feeds_info info;
        info.feed = 9;
        info.tagusers = QStringLiteral("7");
        feed.SetFeedInfo(info);
        QCOMPARE(feed.taguser_ids, (QVector<quint64>{5, 7}));
        QCOMPARE(feed.kind, 4);
        QCOMPARE(feed.feed, quint64(9));
    }

    void defaultsAndCopies()
    {
        // A default Feed has kind 1, feed 0 and empty like, reply and tag lists.
        const Feed empty;
        QCOMPARE(empty.kind, 1);
        QCOMPARE(empty.feed, quint64(0));
        QVERIFY(empty.taguser_ids.isEmpty() && empty.likes.isEmpty() && empty.replies.isEmpty());

        feeds_info info;
        info.feed = 3;
        info.likecount = 4;
        Feed row(info);
        row.likes.append(people_info{7, 100});
        // The copy is independent. Raising its likecount and appending a like leaves row at 4
        // likes counted and 1 like listed.
        Feed copy = row;
        copy.likecount = 5;
        copy.likes.append(people_info{8, 200});
        QCOMPARE(row.likecount, 4);
        QCOMPARE(row.likes.size(), 1);
        QCOMPARE(copy.likecount, 5);
        // Feed must be usable as a QVariant, and the round trip keeps both likes of the copy.
        QVariant carried = QVariant::fromValue(copy);
        QCOMPARE(carried.value<Feed>().likes.size(), 2);
    }

    // The service's posts as the library reads them into the records the list shows.
    void cutPosts_data()
    {
        // cut is true when the stored len is larger than the body's length. "abc" with len 10 is
        // cut, and with len 3 it is not. "a\U0001F600b" is four UTF-16 units but three code
        // points, so with len 3 it is not cut: the length is counted in code points.
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("len");
        QTest::addColumn<bool>("cut");
        QTest::newRow("three of ten") << QStringLiteral("abc") << 10 << true;
        QTest::newRow("whole") << QStringLiteral("abc") << 3 << false;
        QTest::newRow("outside the BMP counts once") << QStringLiteral("a\U0001F600b") << 3 << false;
    }
    void cutPosts()
    {
        QFETCH(QString, content);
        QFETCH(int, len);
        // The post carries readcount 9 and tagusers "7|8". The checks below expect readcount to
        // arrive as 0 and the tags as {7,8}.
        const QJsonObject post{{QStringLiteral("feed"), 5},
                               {QStringLiteral("content"), content},
                               {QStringLiteral("len"), len},
                               {QStringLiteral("readcount"), 9},
                               {QStringLiteral("tagusers"), QStringLiteral("7|8")}};
        service_.Script(Role::Edge, "GET", QStringLiteral("/.*/feeds/.*"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("feeds"), QJsonArray{post}}})));
        Holvikapi api;
        get_feeds_Arg arg;
        arg.limit = 10;
        // CallOnce runs get_feeds with limit 10 and hands back its result. A zero http_result and
        // one feed show the scripted answer was read.
        const get_feeds_Ret ret = CallOnce<get_feeds_Ret>(api, &Holvikapi::get_feeds, arg);
        QCOMPARE(ret.http_result, 0);
        QCOMPARE(ret.feeds.size(), 1);
        const Feed feed(ret.feeds.first());
        QTEST(feed.cut, "cut");
        QCOMPARE(feed.readcount, 0);  // lists never carry it
        QCOMPARE(feed.taguser_ids, (QVector<quint64>{7, 8}));
    }

    void previewText_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("cut");
        // 99 'a' plus an emoji form a surrogate pair at units 100 and 101. A cut at 100 units
        // would split the pair, so the preview stops at 99 units and is still flagged as cut.
        const QString pairAt100 = QString(99, QLatin1Char('a')) + QStringLiteral("\U0001F600");
        QTest::newRow("pair split at 100") << pairAt100 << 1 << QString(99, QLatin1Char('a')) << true;
        QTest::newRow("long") << QString(150, QLatin1Char('b')) << 1 << QString(100, QLatin1Char('b')) << true;
        // Only the first five lines are kept, and the empty third line counts as one of them.
        QTest::newRow("six lines") << QStringLiteral("1\n2\n\n4\n5\n6") << 1 << QStringLiteral("1\n2\n\n4\n5") << true;
        QTest::newRow("five lines") << QStringLiteral("1\n2\n3\n4\n5") << 1 << QStringLiteral("1\n2\n3\n4\n5") << false;
        // Type 2 is read as rich text: the two paragraphs become "a" and "b" joined by a newline.
        QTest::newRow("rich text") << QStringLiteral("<p>a</p><p>b</p>") << 2 << QStringLiteral("a\nb") << false;
        QTest::newRow("short") << QStringLiteral("hello") << 1 << QStringLiteral("hello") << false;
    }
    void previewText()
    {
        QFETCH(QString, content);
        QFETCH(int, type);
        QString out;
        // MakePreviewText writes the preview into out and returns whether any of the body was left
        // out.
        const bool cut = FeedListItemDelegate::MakePreviewText(content, type, out);
        QTEST(out, "out");
        QTEST(cut, "cut");
    }

    // A formatted body naming files of a watched folder: the preview reads its text and opens
    // none of them. "%1" stands for the folder.
    void previewOfMarkupOpensNothing_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("out");
        QTest::addColumn<bool>("cut");
        // The &amp; entity is decoded and the tags are dropped, giving "R&D team".
        QTest::newRow("linked style sheet")
            << QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1/s.css\"/><p>R&amp;D <b>team</b></p>")
            << QStringLiteral("R&D team") << false;
        QTest::newRow("imported style sheet")
            << QStringLiteral("<style>@import url(%1/t.css);</style><p>%2</p>").arg(QStringLiteral("%1"), QString(120, QLatin1Char('x')))
            << QString(100, QLatin1Char('x')) << true;
        // The picture adds no text, so its neighbours join as "beforeafter".
        QTest::newRow("picture") << QStringLiteral("<p>before<img src=\"%1/i.png\">after</p>")
                                 << QStringLiteral("beforeafter") << false;
        // The object adds no text, and the six paragraphs after it are cut to five lines.
        QTest::newRow("object") << QStringLiteral("<object data=\"%1/o.html\" type=\"text/html\"></object>"
                                                  "<p>1</p><p>2</p><p>3</p><p>4</p><p>5</p><p>6</p>")
                                << QStringLiteral("1\n2\n3\n4\n5") << true;
        // Qt's reader keeps what follows a link element left open inside it, out of the text.
        QTest::newRow("all of them") << QStringLiteral("&lt;b&gt; R&amp;D <img src=\"%1/i.png\"><link rel=\"stylesheet\" "
                                                       "type=\"text/css\" href=\"%1/s.css\"><style>@import url(%1/t.css);"
                                                       "</style><b>B</b>")
                                     << QStringLiteral("<b> R&D ") << false;
    }
    void previewOfMarkupOpensNothing()
    {
        QFETCH(QString, content);
        // WatchedFolder records the files opened under its path. takeOpened empties that record
        // before the preview runs, so the later check sees only opens the preview itself caused.
        WatchedFolder folder;
        QVERIFY(folder.isValid());
        folder.takeOpened();
        QString out;
        // arg replaces every %1 with the folder path. Type 2 makes the body read as rich text.
        const bool cut = FeedListItemDelegate::MakePreviewText(content.arg(folder.path()), 2, out);
        // An empty list means the preview opened none of the named files.
        QCOMPARE(folder.takeOpened(), QStringList());
        QTEST(out, "out");
        QTEST(cut, "cut");
    }

private:
    // The one service instance is shared by all tests, which is why init resets it.
    LocalService service_;
};

QTEST_MAIN(TestFeedRecord)
#include "tst_feedrecord.moc"
