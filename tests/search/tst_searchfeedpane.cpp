// The post pane of the unified search window against the local service over a real socket: word
// searches and post numbers, texts that stay words, paging, usage events, the empty and failed
// answers, the detail view of the selected post and "Go to post".

#include "feed/detail/FeedDetailView.h"
#include "org/TeamComboBox.h"
#include "search/SearchRetFeedList.h"
#include "search/SearchRetFeedListItem.h"
#include "search/SearchRetFeedWidget.h"
#include "search/SearchStyle.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/PastTimer.h"
#include "widgets/QSkinButton.h"

#include <QtTest/QtTest>

using namespace SearchFixture;

namespace {

// Every hit is in feed group 7, the group Make selects, and created rises with the post number, so
// higher numbers are newer.
QJsonObject FeedHitJson(quint64 feed, const QString& content)
{
    return QJsonObject{{QStringLiteral("feedgroup"), 7},          {QStringLiteral("groupname"), QStringLiteral("Field notes")},
                       {QStringLiteral("feed"), qint64(feed)},    {QStringLiteral("user"), 102},
                       {QStringLiteral("len"), content.size()},   {QStringLiteral("content"), content},
                       {QStringLiteral("created"), 1772366400 + qint64(feed)}};
}

// `total` posts holding the word, numbers 700 down, newest first, older than the page's base.
void ServeFeedHits(LocalService& service, int total)
{
    // The first capture is not read; the next ones are the limit, the base and the word. With
    // total 25 the first page (base 0) holds 700..681 and the next, with base 681, holds 680..676.
    service.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/search/([0-9]+)/([0-9]+)/([0-9]+)/([^/]*)"),
                   [total](const LocalService::Request& request, ServiceState&) {
                       const int limit = request.captures.value(1).toInt();
                       const quint64 base = request.captures.value(2).toULongLong();
                       QJsonArray feeds;
                       for (int i = 0; i < total && feeds.size() < limit; ++i) {
                           const quint64 id = 700 - quint64(i);
                           // Base 0 is the first page; later pages take only posts below the base,
                           // without counting skipped ones toward the limit.
                           if (base == 0 || id < base)
                               feeds.append(FeedHitJson(id, QStringLiteral("post %1 %2").arg(request.captures.value(3)).arg(id)));
                       }
                       return LocalService::Response::Json(QJsonObject{{QStringLiteral("feeds"), feeds}});
                   });
}

}  // namespace

class TestSearchFeedPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void wordSearch();
    void refusedTexts_data();
    void refusedTexts();
    void emptyTextAsksForAWord();
    void postNumber();
    void postNumberZero_data();
    void postNumberZero();
    void postNumberAnswers_data();
    void postNumberAnswers();
    void textsThatStayWords_data();
    void textsThatStayWords();
    void paging_data();
    void paging();
    void noResults();
    void failureKeepsTheRows();
    void detailViewOfTheSelectedPost();
    void gotoFeed();

private:
    SearchRetFeedWidget* Make();
    QVector<QByteArray> Targets(const QString& pattern) const;

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    // Created in init and reset in cleanup, so each test's boxes record only that test's messages.
    std::unique_ptr<Boxes> boxes_;
    QPointer<SearchRetFeedWidget> pane_;
};

void TestSearchFeedPane::initTestCase()
{
    QVERIFY2(StartSearchTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestSearchFeedPane::init()
{
    QVERIFY(ResetSearchTest(service_, host_));
    boxes_ = std::make_unique<Boxes>();
}

void TestSearchFeedPane::cleanup()
{
    delete pane_.data();
    boxes_.reset();
    // Releases any answer still held, so a held request cannot reach the next test.
    service_.ReleaseHeld();
}

// Team 3, feed group 7 chosen.
SearchRetFeedWidget* TestSearchFeedPane::Make()
{
    pane_ = new SearchRetFeedWidget;
    // Four entries go in, and wordSearch expects three rows in the team combo; choosing index 2
    // sends searches to team 3 with group=7, as that test's target shows.
    pane_->SetTeamFilter({Entry(1, 0, QStringLiteral("Vrel Works")), Entry(0, 0, QStringLiteral("nobody")),
                          Entry(3, 0, QStringLiteral("Kestrel Team")), Entry(3, 7, QStringLiteral("Field notes"))},
                         3);
    TeamComboBox* combo = pane_->GetForm().teamCombo_;
    combo->setCurrentIndex(2);
    pane_->resize(800, 540);
    pane_->show();
    return pane_;
}

QVector<QByteArray> TestSearchFeedPane::Targets(const QString& pattern) const
{
    QVector<QByteArray> targets;
    for (const LocalService::RecordedRequest& request : service_.RequestsMatching(Role::Edge, "GET", pattern))
        targets << request.target;
    return targets;
}

void TestSearchFeedPane::wordSearch()
{
    ServeFeedHits(service_, 3);
    SearchRetFeedWidget* pane = Make();
    QCOMPARE(pane->GetForm().teamCombo_->count(), 3);
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 3);
    // The first page asks for 20 hits with base 0; the word is in the path and the chosen feed
    // group in the query.
    QCOMPARE(Targets(QStringLiteral("/v3/feed/search/.*")), QVector<QByteArray>{"/v3/feed/search/3/20/0/ab?group=7"});
    QCOMPARE(pane->GetList()->currentRow(), 0);
    // Three hits are fewer than the page size of 20, so the list counts itself fully loaded.
    QVERIFY(pane->GetList()->allLoaded_);
    // One usage event for the one page that had hits.
    QCOMPARE(host_.events, QStringList{QStringLiteral("05_Search/0501_Search/050103_Groupfeed_PC")});
}

void TestSearchFeedPane::refusedTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("a letter") << QStringLiteral("a");
    QTest::newRow("a number sign") << QStringLiteral("#");
}

void TestSearchFeedPane::refusedTexts()
{
    QFETCH(QString, text);
    SearchRetFeedWidget* pane = Make();
    pane->Search(text);
    // A one-character text is refused with a notice box before any request, and a lone "#" counts
    // as such a text.
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Search again by entering at least two characters.")});
    QVERIFY(NothingReached(service_, Role::Edge));
}

void TestSearchFeedPane::emptyTextAsksForAWord()
{
    SearchRetFeedWidget* pane = Make();
    pane->Search(QString());
    // An empty text shows a prompt in place of a box, hides the header and sends nothing.
    QCOMPARE(pane->DetailText(), QStringLiteral("Enter a word to search for."));
    QVERIFY(pane->GetForm().header_->isHidden());
    QVERIFY(NothingReached(service_, Role::Edge));
}

void TestSearchFeedPane::postNumber()
{
    // "#" followed by digits becomes a post-number lookup on the summary route instead of a word
    // search.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/123/0"),
                    LocalService::Response::Json(QJsonObject{{QStringLiteral("team"), 3},
                                                             {QStringLiteral("feedgroup"), 7},
                                                             {QStringLiteral("groupname"), QStringLiteral("Field notes")},
                                                             {QStringLiteral("user"), 102},
                                                             {QStringLiteral("type"), 1},
                                                             {QStringLiteral("len"), 5},
                                                             {QStringLiteral("content"), QStringLiteral("hello")},
                                                             {QStringLiteral("created"), 1772366400}}));
    SearchRetFeedWidget* pane = Make();
    pane->Search(QStringLiteral("#123"));
    QTRY_COMPARE(pane->GetList()->count(), 1);
    QCOMPARE(Targets(QStringLiteral("/v3/feed/.*")), QVector<QByteArray>{"/v3/feed/summary/123/0"});
    // The keyword keeps its "#", while the hit takes its post number and team from the summary
    // answer.
    QCOMPARE(pane->GetList()->keyword_, QStringLiteral("#123"));
    QVERIFY(pane->GetList()->allLoaded_);
    QCOMPARE(pane->GetList()->currentRow(), 0);
    QCOMPARE(pane->GetList()->HitAt(0)->feed, quint64(123));
    QCOMPARE(pane->GetList()->HitAt(0)->team, quint64(3));
    QVERIFY(host_.events.isEmpty());
    // After a number lookup the list is already fully loaded, so reaching the end sends no second
    // request.
    pane->OnListScrollEnd();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets(QStringLiteral("/v3/feed/.*")).size(), 1);
}

void TestSearchFeedPane::postNumberZero_data()
{
    QTest::addColumn<QString>("text");
    // Post number zero, with or without leading zeros, answers "doesn't exist" without asking the
    // service.
    QTest::newRow("0") << QStringLiteral("#0");
    QTest::newRow("000") << QStringLiteral("#000");
}

void TestSearchFeedPane::postNumberZero()
{
    QFETCH(QString, text);
    SearchRetFeedWidget* pane = Make();
    pane->Search(text);
    QTRY_VERIFY(pane->IsNoResults());
    QCOMPARE(pane->DetailText(), QStringLiteral("This post doesn't exist."));
    QVERIFY(NothingReached(service_, Role::Edge));
}

void TestSearchFeedPane::postNumberAnswers_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // Each refused status shows its own text in the pane and no message box.
    QTest::newRow("403") << 403 << QStringLiteral("This post is not in a group feed you joined.");
    QTest::newRow("404") << 404 << QStringLiteral("This post doesn't exist.");
}

void TestSearchFeedPane::postNumberAnswers()
{
    QFETCH(int, status);
    QFETCH(QString, text);
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/summary/55/0"), LocalService::Response::Error(status, "denied"));
    SearchRetFeedWidget* pane = Make();
    pane->Search(QStringLiteral("#55"));
    QTRY_VERIFY(pane->IsNoResults());
    QTRY_VERIFY(!pane->IsRequestPending());
    QCOMPARE(pane->DetailText(), text);
    QCOMPARE(pane->GetList()->count(), 0);
    QVERIFY(boxes_->Texts().isEmpty());
}

void TestSearchFeedPane::textsThatStayWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("target");
    // These texts are not taken as post numbers, so each goes out as a word, percent-encoded: "#"
    // as %23, "(" and ")" as %28 and %29, a blank as %20, "/" as %2F.
    QTest::newRow("letter") << QStringLiteral("#12a") << QByteArray("/v3/feed/search/3/20/0/%2312a?group=7");
    QTest::newRow("parentheses") << QStringLiteral("#(12)") << QByteArray("/v3/feed/search/3/20/0/%23%2812%29?group=7");
    QTest::newRow("sign") << QStringLiteral("#-5") << QByteArray("/v3/feed/search/3/20/0/%23-5?group=7");
    QTest::newRow("blank") << QStringLiteral("# 12") << QByteArray("/v3/feed/search/3/20/0/%23%2012?group=7");
    QTest::newRow("too big") << QStringLiteral("#99999999999") << QByteArray("/v3/feed/search/3/20/0/%2399999999999?group=7");
    QTest::newRow("slash") << QStringLiteral("a/b") << QByteArray("/v3/feed/search/3/20/0/a%2Fb?group=7");
}

void TestSearchFeedPane::textsThatStayWords()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, target);
    // No hits are served; only the target of the one request is checked.
    ServeFeedHits(service_, 0);
    SearchRetFeedWidget* pane = Make();
    pane->Search(text);
    QTRY_COMPARE(Targets(QStringLiteral("/v3/feed/.*")).size(), 1);
    QCOMPARE(Targets(QStringLiteral("/v3/feed/.*")).first(), target);
}

void TestSearchFeedPane::paging_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<int>("pages");
    // 19 hits fill less than a page, so no second request; 20 fill it exactly, so a second page is
    // asked for and comes back empty; 25 leave 5 for the second page.
    QTest::newRow("19: one page") << 19 << 1;
    QTest::newRow("20: a second, empty page") << 20 << 2;
    QTest::newRow("25: a second page of 5") << 25 << 2;
}

void TestSearchFeedPane::paging()
{
    QFETCH(int, total);
    QFETCH(int, pages);
    ServeFeedHits(service_, total);
    SearchRetFeedWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), qMin(total, 20));
    QTRY_VERIFY(!pane->IsRequestPending());
    pane->OnListScrollEnd();
    QVERIFY(WaitForRequestsBack());
    QVERIFY(!pane->IsRequestPending());
    const QVector<QByteArray> targets = Targets(QStringLiteral("/v3/feed/search/.*"));
    QCOMPARE(targets.size(), pages);
    if (pages == 2)
        QCOMPARE(targets.at(1), QByteArray("/v3/feed/search/3/20/681/ab?group=7"));
    QTRY_COMPARE(pane->GetList()->count(), total);
    QVERIFY(pane->GetList()->allLoaded_);
    QVERIFY(!pane->IsNoResults());
    // One usage event per page with hits.
    QCOMPARE(host_.events.size(), total > 20 ? 2 : 1);
    // Once everything is loaded, another scroll to the end sends nothing.
    pane->OnListScrollEnd();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets(QStringLiteral("/v3/feed/search/.*")).size(), pages);
}

void TestSearchFeedPane::noResults()
{
    ServeFeedHits(service_, 0);
    SearchRetFeedWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_VERIFY(pane->IsNoResults());
    QTRY_VERIFY(!pane->IsRequestPending());
    QCOMPARE(pane->DetailText(), QStringLiteral("No results."));
    // No usage event is sent when the search finds nothing.
    QVERIFY(host_.events.isEmpty());
}

void TestSearchFeedPane::failureKeepsTheRows()
{
    ServeFeedHits(service_, 20);
    SearchRetFeedWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 20);
    QTRY_VERIFY(!pane->IsRequestPending());
    // The scripts are replaced so only the second page fails; the first page's rows stay and an
    // error box is shown.
    service_.ClearScripts();
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/search/.*"), LocalService::Response::Error(500, "internal"));
    pane->OnListScrollEnd();
    QTRY_COMPARE(boxes_->Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")});
    QCOMPARE(pane->GetList()->count(), 20);
}

void TestSearchFeedPane::detailViewOfTheSelectedPost()
{
    // Three posts of the sample data set, which the view loads.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/search/.*"),
                    LocalService::Response::Json(QJsonObject{
                        {QStringLiteral("feeds"), QJsonArray{FeedHitJson(803, QStringLiteral("ab 803")), FeedHitJson(802, QStringLiteral("ab 802")),
                                                            FeedHitJson(801, QStringLiteral("ab 801"))}}}));
    SearchRetFeedWidget* pane = Make();
    // From before the first row is selected, which starts the selection delay.
    QElapsedTimer searched;
    // Started before Search so the elapsed time covers the selection delay; the lower bound comes
    // from CoarseTimerEarliestMs of that delay.
    searched.start();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 3);
    QTRY_VERIFY(pane->GetDetailView());
    QVERIFY2(searched.elapsed() >= CoarseTimerEarliestMs(SearchStyle::kSelectionDelayMs), qPrintable(QString::number(searched.elapsed())));
    FeedDetailView* view = pane->GetDetailView();
    QCOMPARE(view->GetFeed(), quint64(803));
    QCOMPARE(view->GetViewMode(), 1);
    QVERIFY(pane->GetForm().header_->isVisible());
    // Two selections in quick succession: the check waits until the detail view shows the last
    // one, post 801.
    pane->GetList()->setCurrentRow(1);
    pane->GetList()->setCurrentRow(2);
    QTRY_COMPARE(pane->GetDetailView() ? pane->GetDetailView()->GetFeed() : 0, quint64(801));
}

void TestSearchFeedPane::gotoFeed()
{
    ServeFeedHits(service_, 2);
    SearchRetFeedWidget* pane = Make();
    // Go to post with no results records no window call.
    pane->GetForm().linkButton_->click();
    QVERIFY(host_.calls.isEmpty());
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 2);
    pane->GetForm().linkButton_->click();
    // Opens the selected row's post, 700 (the newest hit, row 0), with 0 and 0 for the other two
    // arguments, and only then closes the search window.
    QCOMPARE(host_.calls, (QStringList{QStringLiteral("ShowFeedDetail:700,0,0"), QStringLiteral("CloseSearchWidget")}));
}

QTEST_MAIN(TestSearchFeedPane)
#include "tst_searchfeedpane.moc"
