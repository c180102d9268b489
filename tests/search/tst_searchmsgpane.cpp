// The message pane of the unified search window against the local service over a real socket:
// the request, the team filter, refused texts, paging, a search typed while a page is held,
// failures, the read view of the selected hit and "Go to chat".

#include "org/TeamComboBox.h"
#include "search/MsgReadView.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchRetMsgListItemDelegate.h"
#include "search/SearchRetMsgWidget.h"
#include "search/SearchStyle.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/PastTimer.h"
#include "widgets/QSkinButton.h"

#include <QtTest/QtTest>

using namespace SearchFixture;

// Each test builds its own pane through Make, and init gives it a fresh Boxes, so the message
// texts a test reads back were shown during that test only.
class TestSearchMsgPane : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void firstPage_data();
    void firstPage();
    void filterListsWholeTeamsOnly();
    void refusedTexts();
    void pagingEndsWithAnEmptyPage();
    void searchTypedWhileAPageIsHeld();
    void noResults();
    void searchRightAfterNoResultsKeepsItsRows();
    void failureKeepsTheRows();
    void readViewOfTheSelectedHit();
    void unlistedRoomClosesTheEarlierReadView();
    void roomNotHeldComesFromTheService();
    void lateAnswerForAnotherHitKeepsTheRoomShown();
    void gotoChat();

private:
    // Builds, sizes and shows a new pane. The filter mixes entries whose second value is 0 with
    // sub-entries, and adds one entry for team 0. The team argument picks the entry that starts
    // selected. The default of 3 makes every search path begin with team 3.
    SearchRetMsgWidget* Make(quint64 team = 3);
    // Collects the targets of every message search the edge role received, in the service's order.
    // Tests compare them to check the team, the page start, the keyword and the type query.
    QVector<QByteArray> Searches() const;

    // Started once in initTestCase and shared by all tests. init resets it before each one.
    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    // Recreated in init for each test, so Texts() lists only the boxes shown since that test
    // began.
    std::unique_ptr<Boxes> boxes_;
    // A QPointer, so it reads null once the pane is deleted, and cleanup may delete it whether or
    // not the test called Make.
    QPointer<SearchRetMsgWidget> pane_;
};

void TestSearchMsgPane::initTestCase()
{
    // The service's error string is printed if the start fails, so the reason shows in the test
    // log.
    QVERIFY2(StartSearchTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestSearchMsgPane::init()
{
    // Runs before every test, so scripts and recorded requests from the previous test do not leak
    // into this one.
    QVERIFY(ResetSearchTest(service_, host_));
    boxes_ = std::make_unique<Boxes>();
}

void TestSearchMsgPane::cleanup()
{
    // Sets the no-results delay back to 0 whatever a test chose. The pane is deleted before its
    // boxes are reset. Any answer still held is released so no request waits into the next test.
    SearchRetPane::SetNoResultsDelayForTest(0);
    // When no pane was made, data() is null and deleting null does nothing.
    delete pane_.data();
    boxes_.reset();
    service_.ReleaseHeld();
}

SearchRetMsgWidget* TestSearchMsgPane::Make(quint64 team)
{
    pane_ = new SearchRetMsgWidget;
    pane_->SetTeamFilter({Entry(1, 0, QStringLiteral("Vrel Works")), Entry(1, 71, QStringLiteral("Design")),
                          Entry(0, 0, QStringLiteral("nobody")), Entry(3, 0, QStringLiteral("Kestrel Team")),
                          Entry(3, 7, QStringLiteral("Field notes"))},
                         team);
    pane_->resize(800, 540);
    pane_->show();
    return pane_;
}

QVector<QByteArray> TestSearchMsgPane::Searches() const
{
    QVector<QByteArray> targets;
    for (const LocalService::RecordedRequest& request :
         service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/message/search/.*")))
        targets << request.target;
    return targets;
}

void TestSearchMsgPane::firstPage_data()
{
    QTest::addColumn<bool>("showLeft");
    QTest::addColumn<QByteArray>("target");
    // The path parts are the team (3 from Make), the page size 20, the start 0 and the keyword.
    // Only the type query differs between the rows.
    QTest::newRow("active rooms") << false << QByteArray("/v3/message/search/3/20/0/ab?type=active");
    QTest::newRow("left rooms too") << true << QByteArray("/v3/message/search/3/20/0/ab?type=all");
}

void TestSearchMsgPane::firstPage()
{
    QFETCH(bool, showLeft);
    QFETCH(QByteArray, target);
    // This setting decides whether the search asks for type=all or type=active.
    UserConfig::GetInstance()->SetShowExitRoom(showLeft);
    ServeMessageHits(service_, 5);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    // The answer arrives over the socket, so the count is polled until the rows are in.
    QTRY_COMPARE(pane->GetList()->count(), 5);
    QCOMPARE(Searches(), QVector<QByteArray>{target});
    QCOMPARE(pane->GetList()->keyword_, QStringLiteral("ab"));
    // Five hits are fewer than a page of 20, so the first answer already marks the list as fully
    // loaded.
    QVERIFY(pane->GetList()->allLoaded_);
    // The first row is made current without any user action. The delegate receives the same
    // keyword that it picks out in the rows.
    QCOMPARE(pane->GetList()->currentRow(), 0);
    QCOMPARE(pane->GetList()->GetDelegate()->keyword_, QStringLiteral("ab"));
}

void TestSearchMsgPane::filterListsWholeTeamsOnly()
{
    SearchRetMsgWidget* pane = Make(3);
    TeamComboBox* combo = pane->GetForm().teamCombo_;
    // Only the entries with a non-zero first value and 0 as the second value are listed. The
    // team-0 entry and the two sub-entries are left out, which gives 2 rows.
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Vrel Works"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Kestrel Team"));
    // Index 1 is Kestrel Team, the whole-team entry for team 3 that Make selected.
    QCOMPARE(combo->currentIndex(), 1);
    // An empty list keeps the entries; team 0 takes the first.
    pane->SetTeamFilter({}, 0);
    QCOMPARE(combo->count(), 2);
    // Given in the other order, team 0 picks index 0, which here is Kestrel Team.
    pane->SetTeamFilter({Entry(3, 0, QStringLiteral("Kestrel Team")), Entry(1, 0, QStringLiteral("Vrel Works"))}, 0);
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(NothingReached(service_, Role::Edge));  // no text: nothing searched
}

void TestSearchMsgPane::refusedTexts()
{
    SearchRetMsgWidget* pane = Make();
    // A single character is refused with a notice box and sends nothing.
    pane->Search(QStringLiteral("a"));
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Search again by entering at least two characters.")});
    // An empty text shows a prompt in the detail area instead of a box.
    pane->Search(QString());
    QCOMPARE(pane->DetailText(), QStringLiteral("Enter a word to search for."));
    QVERIFY(NothingReached(service_, Role::Edge));
}

void TestSearchMsgPane::pagingEndsWithAnEmptyPage()
{
    // Twenty hits fill a whole page, so the list stays open for more.
    ServeMessageHits(service_, 20);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 20);
    QVERIFY(!pane->GetList()->allLoaded_);
    // Waits for the first request to finish before asking for the next page.
    QTRY_VERIFY(!pane->IsRequestPending());
    pane->OnListScrollEnd();
    // The second search keeps page size 20 but starts from a non-zero value.
    QTRY_COMPARE(Searches().size(), 2);
    QCOMPARE(Searches().at(1), QByteArray("/v3/message/search/3/20/981/ab?type=active"));
    // The next page comes back empty. That marks everything loaded and adds no rows.
    QTRY_VERIFY(pane->GetList()->allLoaded_);
    QCOMPARE(pane->GetList()->count(), 20);
    // An empty page is no "No results": no clear comes when its time is over.
    QVERIFY(WaitPastTimer(SearchStyle::kNoResultsDelayMs));
    QVERIFY(!pane->IsNoResults());
    QCOMPARE(pane->GetList()->count(), 20);
    // Once everything is loaded, a further scroll end sends nothing, so the search count stays at
    // 2.
    pane->OnListScrollEnd();
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Searches().size(), 2);
}

void TestSearchMsgPane::searchTypedWhileAPageIsHeld()
{
    // The first "ab" page is scripted to be held once, and its single hit reads "old ab" without
    // "cd". Any row from it would fail the content check at the end.
    LocalService::ScriptedAnswer held = LocalService::Response::Json(
        QJsonObject{{QStringLiteral("msgs"), QJsonArray{MsgHitJson(900, 5, 102, QStringLiteral("old ab"))}}});
    held.mode = LocalService::Response::Hold;
    held.times = 1;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/message/search/3/20/0/ab"), held);
    // Every other search gets three ordinary hits from the helper.
    ServeMessageHits(service_, 3);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    // Waits until the service actually holds the "ab" request before typing the next search.
    QTRY_COMPARE(service_.HeldCount(), 1);
    pane->Search(QStringLiteral("cd"));
    // Only the held page is outstanding. The "cd" search has not been sent while "ab" is held, so
    // one search is recorded.
    QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held page
    QCOMPARE(Searches().size(), 1);
    // Releasing the held page lets the "cd" search go out, starting again at 0.
    service_.ReleaseHeld();
    QTRY_COMPARE(Searches().size(), 2);
    QCOMPARE(Searches().at(1), QByteArray("/v3/message/search/3/20/0/cd?type=active"));
    QTRY_COMPARE(pane->GetList()->count(), 3);
    QCOMPARE(pane->GetList()->keyword_, QStringLiteral("cd"));
    // Every row carries "cd", so the released "ab" answer put none of its hits into the list.
    for (int row = 0; row < pane->GetList()->count(); ++row)
        QVERIFY(pane->GetList()->HitAt(row)->content.contains(QStringLiteral("cd")));
}

void TestSearchMsgPane::noResults()
{
    ServeMessageHits(service_, 0);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_VERIFY(pane->IsNoResults());
    QTRY_VERIFY(!pane->IsRequestPending());
    QCOMPARE(pane->DetailText(), QStringLiteral("No results."));
    QCOMPARE(pane->GetList()->count(), 0);
    // With no hits the header above the read view stays hidden.
    QVERIFY(pane->GetForm().header_->isHidden());
}

void TestSearchMsgPane::searchRightAfterNoResultsKeepsItsRows()
{
    // Scripts an empty hit list for the keyword "none" only. Other keywords still get three hits.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/message/search/3/20/0/none"),
                    LocalService::Response::Json(QJsonObject{{QStringLiteral("msgs"), QJsonArray()}}));
    ServeMessageHits(service_, 3);
    SearchRetMsgWidget* pane = Make();
    // The empty answer's clear is held until the next search's rows are in, then it comes.
    SearchRetPane::SetNoResultsDelayForTest(3600 * 1000);
    pane->Search(QStringLiteral("none"));
    // Waits up to ten seconds for the empty answer to set the no-results state.
    QVERIFY(QTest::qWaitFor([pane] { return pane->IsNoResults(); }, 10000));
    // The pending clear is found by its object name. With an hour's delay it cannot fire on its
    // own during the test.
    auto* clear = pane->findChild<QTimer*>(QStringLiteral("noResultsTimer"));
    QVERIFY(clear && clear->isActive());
    // The next search starts while that clear is still pending.
    pane->Search(QStringLiteral("cd"));
    QTRY_COMPARE(pane->GetList()->count(), 3);
    QSignalSpy due(clear, &QTimer::timeout);
    // Restarting the timer with 0 makes it fire at the next turn of the event loop. The spy
    // confirms that it fired.
    clear->start(0);
    QTRY_COMPARE(due.count(), 1);
    // The late clear removed none of the "cd" rows, and the keyword stays "cd".
    QCOMPARE(pane->GetList()->count(), 3);
    QCOMPARE(pane->GetList()->keyword_, QStringLiteral("cd"));
}

void TestSearchMsgPane::failureKeepsTheRows()
{
    ServeMessageHits(service_, 20);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 20);
    QTRY_VERIFY(!pane->IsRequestPending());
    service_.ClearScripts();
    // Every search path now answers 500, so the next page request fails.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/message/search/.*"), LocalService::Response::Error(500, "internal"));
    pane->OnListScrollEnd();
    QTRY_COMPARE(boxes_->Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")});
    // The failure leaves the 20 rows in place and the list still open for further pages.
    QCOMPARE(pane->GetList()->count(), 20);
    QVERIFY(!pane->GetList()->allLoaded_);
}

void TestSearchMsgPane::readViewOfTheSelectedHit()
{
    // Room 5 of team 3 is put in the host's room list, so its hits need no room request.
    host_.rooms.List(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    ServeMessageHits(service_, 2);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_VERIFY(pane->GetReadView());
    MsgReadView* view = pane->GetReadView();
    QCOMPARE(view->Room().room, quint64(5));
    // The first row's hit has message 1000 and opens the first view without any selection by the
    // test.
    QCOMPARE(view->MessageId(), quint64(1000));
    QVERIFY(pane->GetForm().header_->isVisible());
    // Quick changes open one view, for the row current at the end.
    // The selection delay runs from the last change; no turn of the event loop comes between them.
    QElapsedTimer changed;
    changed.start();
    pane->GetList()->setCurrentRow(1);
    pane->GetList()->setCurrentRow(0);
    pane->GetList()->setCurrentRow(1);
    // Right after the changes the old view is still in place, because the new one waits for the
    // selection delay.
    QCOMPARE(pane->GetReadView(), view);
    QTRY_VERIFY(pane->GetReadView() != view);
    // The bound comes from CoarseTimerEarliestMs of the selection delay, not the delay itself. Qt
    // coarse timers may fire a little before their interval.
    QVERIFY2(changed.elapsed() >= CoarseTimerEarliestMs(SearchStyle::kSelectionDelayMs), qPrintable(QString::number(changed.elapsed())));
    // Row 1 holds message 999, so the view that opened belongs to the last row made current.
    QCOMPARE(pane->GetReadView()->MessageId(), quint64(999));
}

void TestSearchMsgPane::unlistedRoomClosesTheEarlierReadView()
{
    host_.rooms.List(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    ServeMessageHits(service_, 3);  // the third hit is in room 6, which the list does not hold
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_VERIFY(pane->GetReadView());
    // A QPointer turns null once the earlier view is destroyed.
    QPointer<MsgReadView> earlier = pane->GetReadView();
    pane->GetList()->setCurrentRow(2);
    // Selecting a hit whose room is not listed destroys the earlier view instead of leaving it
    // shown.
    QTRY_VERIFY(!earlier);
    QVERIFY(!pane->GetReadView());
    QVERIFY(pane->GetForm().header_->isHidden());
    // "Go to chat" does nothing for it.
    pane->GetForm().linkButton_->click();
    // The host recorded no call, so nothing was opened.
    QVERIFY(host_.calls.isEmpty());
}

// The conversations list has not been shown: the store holds no room, and the hit's room is asked
// of the service; its conversation shows, and "Goto Chat" opens it.
void TestSearchMsgPane::roomNotHeldComesFromTheService()
{
    // No room is listed on the host. Room 6 exists only on the service, so the pane must ask the
    // service for it.
    AddServiceRoom(service_, ServiceRoomJson(6, 3, QStringLiteral("Kestrel night"), {101, 102, 103}));
    ServeMessageHits(service_, 3);  // the third hit is in room 6
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 3);
    pane->GetList()->setCurrentRow(2);
    QTRY_VERIFY(pane->GetReadView());
    QCOMPARE(pane->GetReadView()->Room().room, quint64(6));
    QCOMPARE(pane->GetReadView()->Room().name, QStringLiteral("Kestrel night"));
    QCOMPARE(pane->GetReadView()->MessageId(), quint64(998));
    QVERIFY(pane->GetForm().header_->isVisible());
    // The room was asked of the service exactly once.
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/6")).size(), 1);
    pane->GetForm().linkButton_->click();
    // Go to chat makes two host calls in order: it opens team 3, room 6, then closes the search
    // widget.
    QCOMPARE(host_.calls.size(), 2);
    QVERIFY2(host_.calls.first().startsWith(QStringLiteral("OpenChatRoom:3,6,")), qPrintable(host_.calls.first()));
    QCOMPARE(host_.calls.last(), QStringLiteral("CloseSearchWidget"));
}

// The rooms of two hits are asked of the service, and the first hit's answer comes after the
// second hit's: the answers are kept by room, so "Goto Chat" on the hit shown opens its room.
void TestSearchMsgPane::lateAnswerForAnotherHitKeepsTheRoomShown()
{
    const QJsonObject night = ServiceRoomJson(6, 3, QStringLiteral("Kestrel night"), {101, 102, 103});
    AddServiceRoom(service_, night);
    AddServiceRoom(service_, ServiceRoomJson(7, 3, QStringLiteral("Kestrel day"), {101, 102}));
    // The two hits are in rooms 6 and 7, both known only to the service.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/message/search/3/20/0/ab"),
                    LocalService::Response::Json(QJsonObject{
                        {QStringLiteral("msgs"), QJsonArray{MsgHitJson(1000, 6, 102, QStringLiteral("say ab")),
                                                            MsgHitJson(999, 7, 102, QStringLiteral("ab again"))}}}));
    // Room 6's answer is held once, so it arrives only after room 7's.
    LocalService::ScriptedAnswer late = LocalService::Response::Json(night);
    late.mode = LocalService::Response::Hold;
    late.times = 1;
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/room/6"), late);
    SearchRetMsgWidget* pane = Make();
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 2);
    QTRY_COMPARE(service_.HeldCount(), 1);  // the first hit's room is asked, and waits
    // Row 1's room is not held and answers at once.
    pane->GetList()->setCurrentRow(1);
    QTRY_VERIFY(pane->GetReadView());
    QCOMPARE(pane->GetReadView()->Room().room, quint64(7));
    service_.ReleaseHeld();
    // Waits until the pane has finished loading after the late room-6 answer is released.
    QTRY_VERIFY(!pane->IsLoading());
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/6")).size(), 1);
    // The late answer for room 6 did not replace the shown room 7.
    QCOMPARE(pane->GetReadView()->Room().room, quint64(7));
    pane->GetForm().linkButton_->click();
    // The call carries team 3, room 7 and 102.
    QCOMPARE(host_.calls, (QStringList{QStringLiteral("OpenChatRoom:3,7,102"), QStringLiteral("CloseSearchWidget")}));
    // Back on the first hit, its room is known without asking again.
    host_.calls.clear();
    pane->GetList()->setCurrentRow(0);
    QTRY_COMPARE(pane->GetReadView()->Room().room, quint64(6));
    // Room 6's answer was kept, so returning to row 0 shows it without a second request.
    QCOMPARE(service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v3/room/6")).size(), 1);
}

void TestSearchMsgPane::gotoChat()
{
    host_.rooms.List(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102, 103}));
    ServeMessageHits(service_, 2);
    SearchRetMsgWidget* pane = Make();
    // With no search made there is no current hit, and the click records nothing.
    pane->GetForm().linkButton_->click();
    QVERIFY(host_.calls.isEmpty());  // nothing selected
    pane->Search(QStringLiteral("ab"));
    QTRY_COMPARE(pane->GetList()->count(), 2);
    pane->GetForm().linkButton_->click();
    // The first hit is current after the search. The call carries team 3, room 5 and the listed
    // room's ids joined by "|".
    QCOMPARE(host_.calls, (QStringList{QStringLiteral("OpenChatRoom:3,5,101|102|103"), QStringLiteral("CloseSearchWidget")}));
}

QTEST_MAIN(TestSearchMsgPane)
#include "tst_searchmsgpane.moc"
