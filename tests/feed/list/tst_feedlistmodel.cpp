// The feed list model: rows in and out (the Qt model contract checked throughout), the footer
// row, look-ups that pass over rows without a post number, the media flag, and each post's body
// laid out: mentions, post numbers, links, emoji and the mark of a cut body.

#include "FeedFixture.h"

#include "support/DocumentText.h"

#include "app/CommonUtilMarkup.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>

#include <memory>

using namespace FeedFixture;

namespace {

// Reads the character format of the character at position. QTextCursor::charFormat gives the
// format of the character just before the cursor, so the cursor is set one place further on.
QTextCharFormat FormatAt(const QTextDocument* document, int position)
{
    // QTextCursor only takes a non-const document. The cursor here only reads.
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

}  // namespace

// Each test gets a new model watched by a QAbstractItemModelTester. In QtTest mode, any break of
// the item-model contract during the test fails that test.
class TestFeedListModel : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole run. The translator is a member so it lasts as long as every test.
    void initTestCase() { QVERIFY(SetUp(english_)); }

    void init()
    {
        model_ = std::make_unique<FeedListModel>();
        // The tester is made after the model and sees every signal the model sends from here on.
        tester_ = std::make_unique<QAbstractItemModelTester>(model_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup()
    {
        // The tester is dropped first, while the model it watches still exists.
        tester_.reset();
        model_.reset();
    }

    void emptyModel()
    {
        QCOMPARE(model_->rowCount(), 0);
        // With no rows, FirstRowKind gives 0, and every feed look-up gives null or an invalid
        // index.
        QCOMPARE(model_->FirstRowKind(), 0);
        QVERIFY(!model_->HasHeaderCard());
        QVERIFY(model_->HasNoFeeds());
        QVERIFY(!model_->FirstFeed() && !model_->LastFeed());
        QVERIFY(!model_->GetRow(QModelIndex()));
        QVERIFY(!model_->IsAtEnd());
    }

    void insertFeed()
    {
        QVERIFY(model_->InsertFeed(0, Post(5)).isValid());
        // A second post with feed id 5 is refused and the count stays 1. InsertFeed rejects
        // duplicates, unlike AppendFeeds further down.
        QVERIFY(!model_->InsertFeed(1, Post(5)).isValid());
        QCOMPARE(model_->rowCount(), 1);
        QVERIFY(model_->InsertFeed(0, Row(4)).isValid());
        // Both rows go in at 0, so the order becomes Row(6), Row(4), Post(5). That is why
        // FirstRowKind is 6 and post 5 is at row 2.
        QVERIFY(model_->InsertFeed(0, Row(6)).isValid());
        QCOMPARE(model_->rowCount(), 3);
        // Row 9 is past the end of three rows. insertRows refuses a negative row and a zero count.
        // removeRows(2, 2) would run past row 2, the last one.
        QVERIFY(!model_->InsertFeed(9, Post(6)).isValid());
        QVERIFY(!model_->insertRows(-1, 1));
        QVERIFY(!model_->insertRows(0, 0));
        QVERIFY(!model_->removeRows(2, 2));
        QVERIFY(model_->HasHeaderCard());
        QCOMPARE(model_->FirstRowKind(), 6);
        const QModelIndex at = model_->IndexOfFeed(5);
        QCOMPARE(at.row(), 2);
        QCOMPARE(model_->data(at, FeedListModel::kFeedIdRole).toULongLong(), quint64(5));
        // A post row has kind 1. The display role gives the post's content, and kFeedRole gives
        // back the whole Feed.
        QCOMPARE(model_->data(at, FeedListModel::kKindRole).toInt(), 1);
        QCOMPARE(model_->data(at).toString(), QStringLiteral("hello"));
        QCOMPARE(model_->data(at, FeedListModel::kFeedRole).value<Feed>().groupname, QStringLiteral("Design"));
    }

    void appendFeeds()
    {
        // With the footer flag set, the returned index is the first appended row and a footer row
        // goes after it: one post gives 2 rows, with the footer at row 1.
        QCOMPARE(model_->AppendFeeds({Post(1)}, true).row(), 0);
        QCOMPARE(model_->rowCount(), 2);
        QCOMPARE(model_->IndexOfFooter().row(), 1);

        // Later pages go in before the footer. Posts 2 to 4 take rows 1 to 3, and the footer moves
        // to row 4.
        const QModelIndex first = model_->AppendFeeds({Post(2), Post(3), Post(4)}, true);
        QCOMPARE(first.row(), 1);
        QCOMPARE(model_->rowCount(), 5);
        QCOMPARE(model_->IndexOfFooter().row(), 4);
        QCOMPARE(model_->RowAt(3)->feed, quint64(4));
        // FirstFeed and LastFeed pass over the footer row.
        QCOMPARE(model_->LastFeed()->feed, quint64(4));
        QCOMPARE(model_->FirstFeed()->feed, quint64(1));

        // An empty page with the footer flag adds nothing and takes the footer away, so the 5 rows
        // become 4.
        QVERIFY(!model_->AppendFeeds({}, true).isValid());
        QCOMPARE(model_->rowCount(), 4);
        QVERIFY(!model_->IndexOfFooter().isValid());

        // Pages skip no duplicates; that is their callers' business.
        QVERIFY(model_->AppendFeeds({Post(4)}, false).isValid());
        // Without the footer flag no footer comes back, so the duplicate only adds its own row: 4
        // rows become 5.
        QCOMPARE(model_->rowCount(), 5);
        model_->Clear();
        QCOMPARE(model_->rowCount(), 0);
    }

    void lookupsPassOverHeaderRows()
    {
        // Built rows: 0 is the kind-4 row of kTeam, 1 is the kind-5 row with id 0, 2 is post 9,
        // and 3 is the footer. The first empty append finds no footer to take away.
        Feed header = Row(5, 0);
        model_->InsertFeed(0, Row(4, kTeam, kAnn));
        model_->InsertFeed(1, header);
        model_->AppendFeeds({}, true);
        model_->AppendFeeds({Post(9)}, true);
        // Zero ids match nothing, even though the header rows carry them.
        QVERIFY(!model_->IndexOfFeed(0).isValid());
        QVERIFY(!model_->IndexOfTeam(0).isValid());
        QVERIFY(!model_->IndexOfFeedGroup(0).isValid());
        QVERIFY(!model_->FindFeed(0));
        QCOMPARE(model_->IndexOfTeam(kTeam).row(), 0);
        // Group 70 is found on the post row.
        QCOMPARE(model_->IndexOfFeedGroup(70).row(), 2);
        QCOMPARE(model_->FirstFeed()->feed, quint64(9));
        QVERIFY(!model_->HasNoFeeds());
        model_->RemoveRow(2);
        // Once the only post is gone, the model has no feeds, even though the header rows and the
        // footer remain.
        QVERIFY(model_->HasNoFeeds());
    }

    void refreshFeedMedia()
    {
        Feed post = Post(3);
        // The row starts with two files, so hasMedia is set and the body document is already built
        // when the post is appended.
        post.files = {Media(1), Media(2)};
        model_->AppendFeeds({post}, false);
        FeedRow* row = model_->FindFeed(3);
        QVERIFY(row->hasMedia);
        QVERIFY(row->document);
        row->measuredWidth = 400;
        // The measured size is set so the test can see RefreshFeed reset it.
        row->measuredHeight = 99;
        QSignalSpy changed(model_.get(), &FeedListModel::dataChanged);
        row->files.removeLast();
        row->content = QStringLiteral("changed @{7,Ann}");
        // RefreshFeed recomputes hasMedia from the files left, rebuilds the document from the new
        // content (the mention becomes just "Ann"), sets measuredHeight back to -1 and sends
        // exactly one dataChanged.
        QVERIFY(model_->RefreshFeed(*row));
        QVERIFY(!row->hasMedia);
        QCOMPARE(row->measuredHeight, -1);
        QCOMPARE(row->document->toPlainText(), QStringLiteral("changed Ann"));
        QCOMPARE(changed.count(), 1);
        // A post not in the model gives false.
        QVERIFY(!model_->RefreshFeed(Post(77)));
    }

    void atEnd()
    {
        model_->AppendFeeds({Post(1), Post(2)}, false);
        QSignalSpy changed(model_.get(), &FeedListModel::dataChanged);
        model_->SetAtEnd(true);
        QVERIFY(model_->IsAtEnd());
        QCOMPARE(changed.count(), 1);
        // With two posts and no footer, the one change SetAtEnd reports starts at row 1, the last
        // post.
        QCOMPARE(changed.first().first().value<QModelIndex>().row(), 1);
    }

    // "kinds" lists each tag range as kind:start-end in document positions. For example, "@{7,Ann}
    // see #{42}" becomes "Ann see #42". Listed mention 7 is kind 1 at 0-3, and "#42" is kind 3 at
    // 8-11.
    void body_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("tagusers");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kinds");
        QTest::newRow("mention and post number") << QStringLiteral("@{7,Ann} see #{42}") << QStringLiteral("7") << false
                                                 << QStringLiteral("Ann see #42") << QStringLiteral("1:0-3,3:8-11");
        // User 9 is not in tagusers, so the mention is kind 2, at 3-6 after "hi ".
        QTest::newRow("unlisted mention") << QStringLiteral("hi @{9,Zed}") << QStringLiteral("7") << false
                                          << QStringLiteral("hi Zed") << QStringLiteral("2:3-6");
        QTest::newRow("cut") << QStringLiteral("@{7,Ann}") << QStringLiteral("7") << true << QStringLiteral("Ann...")
                             << QStringLiteral("1:0-3");
        QTest::newRow("blanks") << QStringLiteral("   ") << QString() << false << QString() << QString();
        // U+1F600 takes two UTF-16 units, so "#5" starts at 3, not 2. Positions count code units.
        QTest::newRow("after an emoji") << QStringLiteral("\U0001F600 #{5}") << QString() << false
                                        << QStringLiteral("\U0001F600 #5") << QStringLiteral("3:3-5");
    }
    void body()
    {
        QFETCH(QString, content);
        QFETCH(QString, tagusers);
        QFETCH(bool, cut);
        Feed post = Post(1, content);
        post.tagusers = tagusers;
        post.taguser_ids = Feed::SplitTagIds(tagusers);
        post.cut = cut;
        model_->AppendFeeds({post}, false);
        const FeedRow* row = model_->RowAt(0);
        QTEST(DocumentText(*row->document), "text");
        QStringList kinds;
        for (const TagRange& range : row->tagRanges)
            kinds << QStringLiteral("%1:%2-%3").arg(range.kind).arg(range.start).arg(range.end);
        QTEST(kinds.join(QLatin1Char(',')), "kinds");
        // The first character of each range is bold. Kind 2 is grey (150, 150, 150); every other
        // kind uses the mention colour.
        for (const TagRange& range : row->tagRanges) {
            const QTextCharFormat format = FormatAt(row->document, range.start);
            QCOMPARE(format.fontWeight(), int(QFont::Bold));
            QCOMPARE(format.foreground().color(), range.kind == 2 ? QColor(150, 150, 150) : CommonUtil::MentionCharFormat(true).foreground().color());
        }
        if (cut) {
            // characterCount counts the closing paragraph separator too, so count - 2 is the last
            // "." of the trailing "...". That mark is not bold.
            const QTextCharFormat tail = FormatAt(row->document, row->document->characterCount() - 2);
            QVERIFY(tail.fontWeight() != int(QFont::Bold));
        }
    }

    void links()
    {
        model_->AppendFeeds({Post(1, QStringLiteral("go https://x.io/a now"))}, false);
        const FeedRow* row = model_->RowAt(0);
        // "go " is three characters, so position 4 lies inside the link, which becomes an anchor
        // to the whole URL.
        QVERIFY(FormatAt(row->document, 4).isAnchor());
        QCOMPARE(FormatAt(row->document, 4).anchorHref(), QStringLiteral("https://x.io/a"));
        // A link adds no tag range.
        QVERIFY(row->tagRanges.isEmpty());
    }

    void groupHeader()
    {
        FeedGroupHeader header;
        header.groupname = QStringLiteral("Design");
        header.usercount = 12;
        model_->SetGroupHeader(header);
        // The stored header comes back unchanged.
        QCOMPARE(model_->GroupHeader().usercount, 12u);
    }

private:
    QTranslator english_;
    std::unique_ptr<FeedListModel> model_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

QTEST_MAIN(TestFeedListModel)
#include "tst_feedlistmodel.moc"
