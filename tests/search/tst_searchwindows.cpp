// The unified search window's input bar and tabs, and the in-room search window, against the
// local service over a real socket.

#include "org/TeamComboBox.h"
#include "search/MsgReadView.h"
#include "search/RoomSearchWidget.h"
#include "search/SearchRetFeedWidget.h"
#include "search/SearchRetMsgList.h"
#include "search/SearchRetMsgListItem.h"
#include "search/SearchRetMsgWidget.h"
#include "search/SearchWidget.h"
#include "tests/search/SearchFixture.h"
#include "tests/support/RequestsBack.h"
#include "widgets/QSkinButton.h"
#include "widgets/SearchEdit.h"

#include <QtTest/QtTest>
#include <QtWidgets/QSplitter>

using namespace SearchFixture;

// Each slot gets a fresh service state and fresh Boxes from init. window_ and roomSearch_ are
// QPointers, so a test can see a window delete itself on close, and cleanup deletes only windows
// that are still open.
class TestSearchWindows : public QObject
{
    Q_OBJECT

private slots:
    // Starts the local service and session fixtures once for all tests. On failure the service's
    // error text becomes the message.
    void initTestCase();
    // Resets the service before every test. Makes new Boxes, whose recorded texts
    // roomSearchRefusesOneCharacter reads.
    void init();
    // data() is null for a window that already deleted itself through WA_DeleteOnClose, and
    // deleting null does nothing.
    void cleanup();
    // The unified window.
    void messageTabSearchesMessages_data();
    void messageTabSearchesMessages();
    void switchingTabsSearchesTheOtherPane();
    void blanksClearTheVisiblePane();
    void documentStoreButton_data();
    void documentStoreButton();
    void escapeCloses();
    void teamEntriesAreMadeForGroups();
    // The in-room search.
    void roomSearchRequest();
    void roomSearchRefusesOneCharacter();
    void roomSearchFindsNothing();
    void roomTitle_data();
    void roomTitle();
    void hitsWithoutRoomNameTakeTheChatRoomsName();
    void globalSearchHandsTheTextOver();
    void escapeClosesTheRoomSearch();
    void searchTextRunsOnTheFirstShow();

private:
    // Edition 1 uses the reset that init already made; any other edition resets again with it and
    // returns null if that fails. The window deletes itself when closed, which escapeCloses relies
    // on.
    SearchWidget* MakeWindow(int edition = 1);
    RoomSearchWidget* MakeRoomSearch(const room_info& room);
    // Targets of the GET requests the service recorded on the Edge role that match the pattern, in
    // recorded order.
    QVector<QByteArray> Targets(const QString& pattern) const;
    // Sets the whole text and presses Return, so the search runs as if the user had typed and
    // confirmed it.
    static void Type(SearchEdit* edit, const QString& text);

    LocalService service_;
    QTranslator english_;
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    Host host_;
    std::unique_ptr<Boxes> boxes_;
    QPointer<SearchWidget> window_;
    QPointer<RoomSearchWidget> roomSearch_;
};

void TestSearchWindows::initTestCase()
{
    QVERIFY2(StartSearchTests(service_, english_, settings_, session_, pictures_, host_), qPrintable(service_.ErrorString()));
}

void TestSearchWindows::init()
{
    QVERIFY(ResetSearchTest(service_, host_));
    boxes_ = std::make_unique<Boxes>();
}

void TestSearchWindows::cleanup()
{
    delete window_.data();
    delete roomSearch_.data();
    boxes_.reset();
    service_.ReleaseHeld();
}

SearchWidget* TestSearchWindows::MakeWindow(int edition)
{
    if (edition != 1 && !ResetSearchTest(service_, host_, edition))
        return nullptr;
    window_ = new SearchWidget;
    window_->setAttribute(Qt::WA_DeleteOnClose);
    // The 3 after the list reappears right after "search/" in every expected request target. The
    // message combo in teamEntriesAreMadeForGroups also puts team 3 first.
    window_->SetTeamFilter({Entry(1, 0, QStringLiteral("Vrel Works")), Entry(3, 0, QStringLiteral("Kestrel Team")),
                            Entry(3, 7, QStringLiteral("Field notes"))},
                           3);
    window_->show();
    return window_;
}

RoomSearchWidget* TestSearchWindows::MakeRoomSearch(const room_info& room)
{
    roomSearch_ = static_cast<RoomSearchWidget*>(RoomSearchWidget::MakeFor(room));
    return roomSearch_;
}

QVector<QByteArray> TestSearchWindows::Targets(const QString& pattern) const
{
    QVector<QByteArray> targets;
    for (const LocalService::RecordedRequest& request : service_.RequestsMatching(Role::Edge, "GET", pattern))
        targets << request.target;
    return targets;
}

void TestSearchWindows::Type(SearchEdit* edit, const QString& text)
{
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

void TestSearchWindows::messageTabSearchesMessages_data()
{
    QTest::addColumn<bool>("showLeft");
    QTest::addColumn<QByteArray>("target");
    // With left rooms hidden the search asks for type=active; with them shown it asks for
    // type=all.
    QTest::newRow("active") << false << QByteArray("/v3/message/search/3/20/0/ab?type=active");
    QTest::newRow("all") << true << QByteArray("/v3/message/search/3/20/0/ab?type=all");
}

void TestSearchWindows::messageTabSearchesMessages()
{
    QFETCH(bool, showLeft);
    QFETCH(QByteArray, target);
    UserConfig::GetInstance()->SetShowExitRoom(showLeft);
    ServeMessageHits(service_, 2);
    SearchWidget* window = MakeWindow();
    // Tab 1 is the message tab. Its own button is disabled while it is current.
    window->SelectTab(1);
    QVERIFY(window->GetMsgPane()->isVisible());
    QVERIFY(!window->GetMsgButton()->isEnabled());
    Type(window->GetSearchEdit(), QStringLiteral("ab"));
    // The request is sent asynchronously, hence the retrying compare; exactly one target must
    // arrive.
    QTRY_COMPARE(Targets(QStringLiteral("/v3/message/search/.*")), QVector<QByteArray>{target});
    QCOMPARE(window->GetSearchEdit()->guideText_, QStringLiteral("Search messages"));
}

void TestSearchWindows::switchingTabsSearchesTheOtherPane()
{
    ServeMessageHits(service_, 2);
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/feed/search/.*"),
                    LocalService::Response::Json(QJsonObject{{QStringLiteral("feeds"), QJsonArray()}}));
    SearchWidget* window = MakeWindow();
    // SetSearchText trims, so "  ab " is stored and searched as "ab".
    window->SetSearchText(QStringLiteral("  ab "));
    QCOMPARE(window->GetSearchText(), QStringLiteral("ab"));
    // Switching to the message tab searches the text already in the bar without a Return.
    window->SelectTab(1);
    QTRY_COMPARE(Targets(QStringLiteral("/v3/message/search/.*")).size(), 1);
    // Waits for the reply so the message search has finished before the tab switch.
    QTRY_VERIFY(!window->GetMsgPane()->IsRequestPending());
    // Kind 0 is the feed pane. The switch hides the message pane and runs the same text as a feed
    // search.
    QTest::mouseClick(window->GetFeedButton(), Qt::LeftButton);
    QCOMPARE(window->CurrentKind(), 0);
    QVERIFY(window->GetFeedPane()->isVisible());
    QVERIFY(window->GetMsgPane()->isHidden());
    QTRY_COMPARE(Targets(QStringLiteral("/v3/feed/search/.*")),
                 QVector<QByteArray>{"/v3/feed/search/3/20/0/ab"});
    QCOMPARE(window->GetSearchEdit()->guideText_, QStringLiteral("Search posts, or #number for a post"));
    // The current tab is disabled: clicking it sends nothing.
    QTest::mouseClick(window->GetFeedButton(), Qt::LeftButton);
    // Selecting the tab that is already current sends nothing either. WaitForRequestsBack lets any
    // late request land before the counts are taken.
    window->SelectTab(0);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets(QStringLiteral("/v3/feed/search/.*")).size(), 1);
    QCOMPARE(Targets(QStringLiteral("/v3/message/search/.*")).size(), 1);
}

void TestSearchWindows::blanksClearTheVisiblePane()
{
    ServeMessageHits(service_, 2);
    SearchWidget* window = MakeWindow();
    window->SelectTab(1);
    Type(window->GetSearchEdit(), QStringLiteral("ab"));
    QTRY_COMPARE(window->GetMsgPane()->GetList()->count(), 2);
    // A blank-only entry is not sent: it empties the list and shows the prompt text.
    Type(window->GetSearchEdit(), QStringLiteral("   "));
    QCOMPARE(window->GetMsgPane()->GetList()->count(), 0);
    QCOMPARE(window->GetMsgPane()->DetailText(), QStringLiteral("Enter a word to search for."));
    Type(window->GetSearchEdit(), QStringLiteral("ab"));
    QTRY_COMPARE(window->GetMsgPane()->GetList()->count(), 2);
    // The clear icon empties the line and the pane.
    window->GetSearchEdit()->clear();
    emit window->GetSearchEdit()->sig_deleteClicked();
    QCOMPARE(window->GetMsgPane()->GetList()->count(), 0);
}

void TestSearchWindows::documentStoreButton_data()
{
    QTest::addColumn<int>("edition");
    // Edition 3 shows the document-store button; the other row shows that edition 1 hides it while
    // it keeps the same text.
    QTest::newRow("edition 3") << 3;
    QTest::newRow("edition 1") << 1;
}

void TestSearchWindows::documentStoreButton()
{
    QFETCH(int, edition);
    ServeMessageHits(service_, 1);
    SearchWidget* window = MakeWindow(edition);
    QCOMPARE(window->GetCustomButton()->text(), QStringLiteral("Search VORN files"));
    if (edition != 3) {
        QVERIFY(window->GetCustomButton()->isHidden());
        return;
    }
    QVERIFY(window->GetCustomButton()->isVisible());
    window->SelectTab(1);
    // The click fills the bar with DocumentStorePrefix and searches it on the message tab.
    QTest::mouseClick(window->GetCustomButton(), Qt::LeftButton);
    QCOMPARE(window->GetSearchEdit()->text(), SearchWidget::DocumentStorePrefix());
    QVERIFY(SearchWidget::DocumentStorePrefix().endsWith(QStringLiteral("/sso/file")));
    QTRY_COMPARE(Targets(QStringLiteral("/v3/message/search/.*")).size(), 1);
    QTRY_VERIFY(!window->GetMsgPane()->IsRequestPending());
    // A second click with the prefix already in the bar sends no new request and leaves the text
    // as it was.
    QTest::mouseClick(window->GetCustomButton(), Qt::LeftButton);
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets(QStringLiteral("/v3/message/search/.*")).size(), 1);
    QCOMPARE(window->GetSearchEdit()->text(), SearchWidget::DocumentStorePrefix());
}

void TestSearchWindows::escapeCloses()
{
    SearchWidget* window = MakeWindow();
    // The key press reaches the edit only once the window is active. Esc closes it,
    // WA_DeleteOnClose deletes it, and window_ then reads null.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->GetSearchEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!window_);
}

void TestSearchWindows::teamEntriesAreMadeForGroups()
{
    // The feed tab lists groups only: each team gets its whole-team entry in front of them.
    window_ = new SearchWidget;
    window_->SetTeamFilter({Entry(3, 7, QStringLiteral("Field notes")), Entry(1, 71, QStringLiteral("Design")),
                            Entry(3, 8, QStringLiteral("Sightings"))},
                           3);
    TeamComboBox* msgCombo = window_->GetMsgPane()->GetForm().teamCombo_;
    // The message combo lists teams only, one entry each: team 3 first, then team 1. The team
    // names come from outside the entries passed here.
    QCOMPARE(msgCombo->count(), 2);
    QCOMPARE(msgCombo->itemText(0), QStringLiteral("Kestrel Team"));
    QCOMPARE(msgCombo->itemText(1), QStringLiteral("Vrel Works"));
    QCOMPARE(msgCombo->currentIndex(), 0);
    TeamComboBox* feedCombo = window_->GetFeedPane()->GetForm().teamCombo_;
    QStringList names;
    for (int i = 0; i < feedCombo->count(); ++i)
        names << feedCombo->itemText(i);
    // In the feed combo each team's name is followed by its groups in the order they were given.
    QCOMPARE(names, (QStringList{QStringLiteral("Kestrel Team"), QStringLiteral("Field notes"), QStringLiteral("Sightings"),
                                 QStringLiteral("Vrel Works"), QStringLiteral("Design")}));
}

// ---- the in-room search

void TestSearchWindows::roomSearchRequest()
{
    ServeMessageHits(service_, 2);
    // Room 5 appears as room=5 in the request and in the read view. The 3 appears in the request
    // path.
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    search->show();
    Type(search->GetSearchEdit(), QStringLiteral("ab"));
    // An in-room search sends the room instead of the type query of the unified window.
    QTRY_COMPARE(Targets(QStringLiteral("/v3/message/search/.*")), QVector<QByteArray>{"/v3/message/search/3/20/0/ab?room=5"});
    QTRY_COMPARE(search->GetList()->count(), 2);
    QVERIFY(search->GetSplitter()->isVisible());
    // The read view is made after the hits arrive, hence the wait. It opens the hit with id 1000
    // in room 5.
    QTRY_VERIFY(search->GetReadView());
    QCOMPARE(search->GetReadView()->MessageId(), quint64(1000));
    QCOMPARE(search->GetReadView()->Room().room, quint64(5));
}

void TestSearchWindows::roomSearchRefusesOneCharacter()
{
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    search->show();
    // " a " trims to one character, so a notice is shown in place of a search.
    Type(search->GetSearchEdit(), QStringLiteral(" a "));
    QCOMPARE(boxes_->Texts(), QStringList{QStringLiteral("Notice/Search again by entering at least two characters.")});
    // No search went out. The last test's read view may still be loading its messages: those are not counted.
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets(QStringLiteral("/v3/message/search/.*")), QVector<QByteArray>{});
}

void TestSearchWindows::roomSearchFindsNothing()
{
    ServeMessageHits(service_, 0);
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    search->show();
    // Before any search the area shows the prompt.
    QCOMPARE(search->AreaText(), QStringLiteral("Enter a word to search for."));
    Type(search->GetSearchEdit(), QStringLiteral("ab"));
    // Zero hits show "No results." and hide the splitter that holds the list and the read view.
    QTRY_VERIFY(search->IsNoResults());
    QCOMPARE(search->AreaText(), QStringLiteral("No results."));
    QVERIFY(search->GetSplitter()->isHidden());
}

void TestSearchWindows::roomTitle_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("title");
    // State 1 appends the member count to the name, four members giving "(4)"; state 0 gives the
    // name alone.
    QTest::newRow("state 1") << 1 << QStringLiteral("Kestrel watch (4)");
    QTest::newRow("state 0") << 0 << QStringLiteral("Kestrel watch");
}

void TestSearchWindows::roomTitle()
{
    QFETCH(int, state);
    QFETCH(QString, title);
    RoomSearchWidget* search =
        MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102, 103, 104}, state));
    search->show();
    QCOMPARE(search->windowTitle(), title);
}

void TestSearchWindows::hitsWithoutRoomNameTakeTheChatRoomsName()
{
    // Both hits are in room 5, and only the second carries a name of its own.
    service_.Script(Role::Edge, "GET", QStringLiteral("/v3/message/search/.*"),
                    LocalService::Response::Json(QJsonObject{
                        {QStringLiteral("msgs"), QJsonArray{MsgHitJson(900, 5, 102, QStringLiteral("ab one")),
                                                           MsgHitJson(899, 5, 102, QStringLiteral("ab two"), QStringLiteral("Own name"))}}}));
    // The room is listed with an empty name.
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QString(), {101, 102}));
    search->show();
    Type(search->GetSearchEdit(), QStringLiteral("ab"));
    QTRY_COMPARE(search->GetList()->count(), 2);
    // A hit without a name takes the room name the title shows, the part before " (". The next
    // check makes sure that name is not empty.
    QCOMPARE(search->GetList()->HitAt(0)->name, search->windowTitle().section(QStringLiteral(" ("), 0, 0));
    QVERIFY(!search->GetList()->HitAt(0)->name.isEmpty());
    QCOMPARE(search->GetList()->HitAt(1)->name, QStringLiteral("Own name"));
}

void TestSearchWindows::globalSearchHandsTheTextOver()
{
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    search->show();
    // The untrimmed text goes to the host along with 0 and 3, and the in-room window then closes
    // and deletes itself.
    search->GetSearchEdit()->setText(QStringLiteral(" ab "));
    QTest::mouseClick(search->GetTotalButton(), Qt::LeftButton);
    QCOMPARE(host_.calls, QStringList{QStringLiteral("ShowSearchWidget:0, ab ,3")});
    QTRY_VERIFY(!roomSearch_);
}

void TestSearchWindows::escapeClosesTheRoomSearch()
{
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    search->show();
    search->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(search));
    QTest::keyClick(search->GetSearchEdit(), Qt::Key_Escape);
    QTRY_VERIFY(!roomSearch_);
}

void TestSearchWindows::searchTextRunsOnTheFirstShow()
{
    ServeMessageHits(service_, 1);
    RoomSearchWidget* search = MakeRoomSearch(ListedRoom(5, 3, QStringLiteral("Kestrel watch"), {101, 102}));
    // Before the first show SetSearchText only stores the text, and no request leaves.
    search->SetSearchText(QStringLiteral("ab"));
    QVERIFY(WaitForRequestsBack());
    QCOMPARE(Targets(QStringLiteral("/v3/message/search/.*")), QVector<QByteArray>{});
    search->show();
    // Showing with a preset text hides the input row and runs the stored search.
    QVERIFY(search->GetInputWidget()->isHidden());
    QTRY_COMPARE(Targets(QStringLiteral("/v3/message/search/.*")), QVector<QByteArray>{"/v3/message/search/3/20/0/ab?room=5"});
}

QTEST_MAIN(TestSearchWindows)
#include "tst_searchwindows.moc"
