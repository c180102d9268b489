// What the main window does with the keyboard hook's reports (double presses by the clock), its
// shortcuts, the personal page opened with a single-sign-on token, the count of new notices and
// the folder box; against the local service. Without a display no hook library is loaded.

#include "feed/tab/MainFeedWidget.h"
#include "platform/KeyHookEvent.h"
#include "tests/main/SessionWorld.h"
#include "tests/support/TimeFactor.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

using namespace SessionFixture;

// Lets LocalService::Response be stored in a QTest data column and read back with QFETCH, as the
// noticeCount rows do.
Q_DECLARE_METATYPE(LocalService::Response)

class TestMainSystem : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // The service started once in initTestCase is stopped once, after the last test function.
    void cleanupTestCase() { world_.Stop(); }

    void noHookWithoutADisplay();
    void quickChatPresses_data();
    void quickChatPresses();
    void quickChatOnlyWhenAllowed();
    void pressesTimedWhenPressed_data();
    void pressesTimedWhenPressed();
    void quickKeys_data();
    void quickKeys();
    void quickMainPresses();
    void personalPage();
    void personalPageWithoutAToken_data();
    void personalPageWithoutAToken();
    void noticeCount_data();
    void noticeCount();
    void noticeQueryEncodedAndNotWaitedFor();
    void noticeCheckEndsWithItsSession();
    void escapeClearsTheSearchThenHides();
    void backAndSearchShortcuts();
    void debugFolderBox();

private:
    // Mina signed in, and the notice check that her own profile's loading makes answered.
    bool SignInAndSettle();
    // One report of the hook, `afterMs` after the previous one.
    void Report(int message, int key, int afterMs);
    // Looked up by object name inside the head widget on every call, so it follows whatever button
    // is current and gives null if none carries that name.
    QSkinButton* MenuButton() const;

    // The fixture all the tests share: window, local service, edition settings, fake clock (now)
    // and the list of opened pages (opened).
    SessionWorld world_;
};

void TestMainSystem::initTestCase()
{
    // Started once for the whole run; init only resets it between test functions and data rows.
    QVERIFY(world_.Start());
}

void TestMainSystem::init()
{
    QVERIFY(world_.Reset());
    // A fixed cloud address, so the redirect checked in personalPage and the fallback page in
    // personalPageWithoutAToken have known text.
    world_.edition->cloudUrl_ = QStringLiteral("https://cloud.example");
    // Points the notice check at the local service's web role, so its GET /notice/new requests are
    // recorded and can be scripted.
    world_.edition->noticeUrl_ = world_.service.BaseUrl(Role::Web) + QStringLiteral("/notice");
}

bool TestMainSystem::SignInAndSettle()
{
    if (!world_.SignInMina(false))
        return false;
    // Waits up to 10 s for the notice check that the sign-in sets off to reach the service.
    const bool asked = QTest::qWaitFor([this] {
        return !world_.service.RequestsMatching(Role::Web, "GET", QStringLiteral("/notice/new")).isEmpty();
    }, 10000);
    // The check's answer and what the sign-in sent are back before the records are cleared.
    const bool back = world_.RequestsBack();
    // Cleared only after the answers are back, so later counts see only the test's own requests;
    // noticeCount, for example, expects exactly one.
    world_.service.ClearRequests();
    // Both results are taken before returning, so a missing check still fails the caller even
    // though the records were cleared.
    return asked && back;
}

void TestMainSystem::Report(int message, int key, int afterMs)
{
    // The fake clock moves first, so each report lands `afterMs` after the one before. A gap of
    // 10000 keeps a report from pairing with any earlier press.
    world_.now += afterMs;
    KeyHookEvent report(message, key);
    // sendEvent is synchronous: the window has handled the report before Report returns, so a
    // check on the next line sees its effect.
    QCoreApplication::sendEvent(world_.window, &report);
}

QSkinButton* TestMainSystem::MenuButton() const
{
    return HeadWidget::GetInstance()->findChild<QSkinButton*>(QStringLiteral("menuButton_"));
}

// ---- keyboard hook

void TestMainSystem::noHookWithoutADisplay()
{
    // Created before the call so the log check looks at what InitKeyHook writes.
    const LogTail log;
    world_.window->InitKeyHook();
    QVERIFY(log.Text().contains("MainWindow::InitKeyHook : KeyHook [0,0,0,0]"));
}

void TestMainSystem::quickChatPresses_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<bool>("opens");
    // Boundary rows: a pair counts only when its gap is above 50 ms and below 250 ms, so 50 and
    // 250 fail while 51 and 249 open the quick chat.
    QTest::newRow("50 ms") << 50 << false;
    QTest::newRow("51 ms") << 51 << true;
    QTest::newRow("249 ms") << 249 << true;
    QTest::newRow("250 ms") << 250 << false;
}

void TestMainSystem::quickChatPresses()
{
    QFETCH(int, gapMs);
    QFETCH(bool, opens);
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    Report(2025, 0, 10000);
    Report(2025, 0, gapMs);
    QCOMPARE(SessionWorld::QuickChatShown(), opens);
    // Dismissed so that the check after the third press sees a new show, not the one left from the
    // pair.
    SessionWorld::DismissQuickChat();
    // A third press 100 ms later makes a double press with the second.
    Report(2025, 0, 100);
    // In the 51 ms row the presses come at t, t+51 and t+151. The first pair opens the quick chat,
    // and the second press still pairs with the third, 100 ms later.
    QVERIFY(SessionWorld::QuickChatShown());
}

void TestMainSystem::quickChatOnlyWhenAllowed()
{
    QVERIFY(world_.SignInMina(false));
    // With quick chat off, neither the 2025 pair nor the Caps Lock pair (2027, key 20) opens it.
    UserConfig::GetInstance()->SetEnableQuickChat(false);
    Report(2025, 0, 10000);
    Report(2025, 0, 100);
    Report(2027, 20, 10000);
    Report(2027, 20, 100);
    QVERIFY(!SessionWorld::QuickChatShown());
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    // Quick chat is now on, yet the app lock keeps both pairs from opening it.
    world_.window->StartAppLock();
    Report(2025, 0, 10000);
    Report(2025, 0, 100);
    Report(2027, 20, 10000);
    Report(2027, 20, 100);
    QVERIFY(!SessionWorld::QuickChatShown());
    // The lock is ended before signing out, so that the last part tests only the signed-out case.
    world_.window->EndAppLock();
    // Signed out: nothing at all.
    world_.SignOut();
    Report(2025, 0, 10000);
    Report(2025, 0, 100);
    QVERIFY(!SessionWorld::QuickChatShown());
}

void TestMainSystem::pressesTimedWhenPressed_data()
{
    QTest::addColumn<int>("message");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("pressGapMs");
    QTest::addColumn<int>("handlingGapMs");
    QTest::addColumn<bool>("opens");
    // A busy window handles two slow presses close together, or two quick ones far apart.
    QTest::newRow("quick chat, slow presses handled together") << 2025 << 0 << 400 << 100 << false;
    QTest::newRow("quick chat, quick presses handled apart") << 2025 << 0 << 100 << 300 << true;
    QTest::newRow("Caps Lock, slow presses handled together") << 2027 << 20 << 400 << 100 << false;
    QTest::newRow("Caps Lock, quick presses handled apart") << 2027 << 20 << 100 << 300 << true;
}

void TestMainSystem::pressesTimedWhenPressed()
{
    QFETCH(int, message);
    QFETCH(int, key);
    QFETCH(int, pressGapMs);
    QFETCH(int, handlingGapMs);
    QFETCH(bool, opens);
    QVERIFY(world_.SignInMina(false));
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    world_.now += 10000;
    const qint64 firstPress = world_.now;
    // Each report is handled 500 ms after its press at the earliest.
    world_.now += 500;
    // The three-argument report carries its own press time. world_.now is the handling time. In
    // the second row the presses are at P and P+100, handled at P+500 and P+800, and the 100 ms
    // press gap opens the quick chat.
    KeyHookEvent first(message, key, firstPress);
    QCoreApplication::sendEvent(world_.window, &first);
    world_.now += handlingGapMs;
    KeyHookEvent second(message, key, firstPress + pressGapMs);
    QCoreApplication::sendEvent(world_.window, &second);
    QCOMPARE(SessionWorld::QuickChatShown(), opens);
}

void TestMainSystem::quickKeys_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("quickMain");
    QTest::addColumn<bool>("raised");
    QTest::addColumn<bool>("quickChat");
    // The first row's keys differ and nothing happens. 18 or 19 twice raises the window only with
    // quick-main on. 20 twice opens the quick chat and leaves the window hidden.
    QTest::newRow("20 then 18") << 20 << 18 << true << false << false;
    QTest::newRow("18 then 18, quick-main on") << 18 << 18 << true << true << false;
    QTest::newRow("18 then 18, quick-main off") << 18 << 18 << false << false << false;
    QTest::newRow("19 then 19, quick-main on") << 19 << 19 << true << true << false;
    QTest::newRow("20 then 20") << 20 << 20 << true << false << true;
}

void TestMainSystem::quickKeys()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, quickMain);
    QFETCH(bool, raised);
    QFETCH(bool, quickChat);
    QVERIFY(world_.SignInMina());
    UserConfig::GetInstance()->SetEnableQuickMain(quickMain);
    UserConfig::GetInstance()->SetEnableQuickChat(true);
    MainWindow* window = world_.window;
    QTRY_VERIFY(window->isVisible());
    // The user works in another window; the main window is put away.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    // The other window must be active first; otherwise the activeWindow check below would not show
    // that the main window was brought forward.
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    window->hide();
    Report(2027, first, 10000);
    Report(2027, second, 100);
    QCOMPARE(window->isVisible(), raised);
    if (raised)
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(window));
    QCOMPARE(SessionWorld::QuickChatShown(), quickChat);
}

void TestMainSystem::quickMainPresses()
{
    QVERIFY(world_.SignInMina());
    MainWindow* window = world_.window;
    QTRY_VERIFY(window->isVisible());
    window->hide();
    // With quick-main off, a 2026 pair 100 ms apart leaves the window hidden.
    UserConfig::GetInstance()->SetEnableQuickMain(false);
    Report(2026, 0, 10000);
    Report(2026, 0, 100);
    QVERIFY(!window->isVisible());
    UserConfig::GetInstance()->SetEnableQuickMain(true);
    // Switched on, a single press 10 s after the last is not enough; the second one, 100 ms later,
    // shows the window and the colleague view with it.
    Report(2026, 0, 10000);
    QVERIFY(!window->isVisible());
    Report(2026, 0, 100);
    QVERIFY(window->isVisible());
    QVERIFY(window->GetChangeViewWidget()->isVisible());
}

// ---- web pages

void TestMainSystem::personalPage()
{
    QVERIFY(world_.SignInMina(false));
    const LogTail log;
    // Twice before the answer: one request, one page.
    world_.window->OpenWebMyPage(7);
    world_.window->OpenWebMyPage(7);
    QTRY_COMPARE_WITH_TIMEOUT(world_.opened.size(), 1, 10000);
    // Once every answer is back there is still only one page, so the second call did not open a
    // page later either.
    QVERIFY(world_.RequestsBack());
    QCOMPARE(world_.opened.size(), 1);
    QCOMPARE(world_.service.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v3/auth/sso_token")).size(), 1);
    const QUrl page = world_.opened.first();
    const QUrl web(world_.edition->GetWebBaseUrl());
    QCOMPARE(page.scheme(), web.scheme());
    QCOMPARE(page.authority(), web.authority());
    // A path "/sso/<token>" splits into an empty first part, "sso" and the token: three parts.
    const QStringList segments = page.path().split(QLatin1Char('/'));
    QCOMPARE(segments.size(), 3);
    QCOMPARE(segments.at(1), QStringLiteral("sso"));
    const QString token = segments.at(2);
    QVERIFY(!token.isEmpty());
    // The redirect is the cloud address set in init plus "/my/7", percent-encoded as a single
    // query value.
    QCOMPARE(page.query(QUrl::FullyEncoded), QStringLiteral("redirect_to=https%3A%2F%2Fcloud.example%2Fmy%2F7"));
    // The token is not written to the log.
    QVERIFY(!log.Text().contains(token.toUtf8()));
    // The log records the team and a token flag instead of the token.
    QVERIFY(log.Text().contains("[team:7, token:1]"));
    // The wait is over: the next call asks again.
    world_.window->OpenWebMyPage(0);
    QTRY_COMPARE_WITH_TIMEOUT(world_.opened.size(), 2, 10000);
    // Team 0 gives a redirect ending in "/my", with no team part.
    QVERIFY(world_.opened.last().query(QUrl::FullyEncoded).endsWith(QLatin1String("%2Fmy")));
}

void TestMainSystem::personalPageWithoutAToken_data()
{
    QTest::addColumn<bool>("signedIn");
    // Either way there is no token: the token request fails with 500, or no one is signed in and
    // no request goes out. Both open the plain cloud page.
    QTest::newRow("the request fails") << true;
    QTest::newRow("no access token: not sent") << false;
}

void TestMainSystem::personalPageWithoutAToken()
{
    QFETCH(bool, signedIn);
    if (signedIn) {
        QVERIFY(world_.SignInMina(false));
        world_.service.Script(Role::Auth, "GET", QStringLiteral("/v3/auth/sso_token"),
                              Answer(Response::Error(500, "server_error")));
    }
    world_.window->OpenWebMyPage(7);
    QTRY_COMPARE_WITH_TIMEOUT(world_.opened.size(), 1, 10000);
    // The page without a token is the cloud address with "/my/7" and no "/sso" step.
    QCOMPARE(world_.opened.first(), QUrl(QStringLiteral("https://cloud.example/my/7")));
}

void TestMainSystem::noticeCount_data()
{
    QTest::addColumn<Response>("answer");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QByteArray>("logged");
    QTest::newRow("two new") << Response::Json(QJsonObject{{QStringLiteral("count"), 2}}) << QStringLiteral("N") << QByteArray();
    QTest::newRow("none new") << Response::Json(QJsonObject{{QStringLiteral("count"), 0}}) << QString() << QByteArray();
    // Rows with a log line expect the mark set before the check to stay. For them noticeCount
    // expects the badge the earlier mark gave, not this column.
    QTest::newRow("{}") << Response::Json(QJsonObject()) << QStringLiteral("kept") << QByteArray("error Data is empty2");
    QTest::newRow("not JSON") << Response::Text("<html>busy</html>", 200, "text/html") << QStringLiteral("kept")
                              << QByteArray("error Data is empty2");
    QTest::newRow("empty body") << Response::Text("", 200) << QStringLiteral("kept") << QByteArray("error Data is empty1");
    QTest::newRow("500") << Response::Error(500, "server_error") << QStringLiteral("kept") << QByteArray("error (");
    // Held past the check's 3 s, then answered.
    Response late = Response::Json(QJsonObject{{QStringLiteral("count"), 0}});
    late.mode = Response::Hold;
    QTest::newRow("after 3 s") << late << QStringLiteral("kept") << QByteArray("error (5)");
}

void TestMainSystem::noticeCount()
{
    QFETCH(Response, answer);
    QFETCH(QString, badge);
    QFETCH(QByteArray, logged);
    // The sign-in's own check is answered and its records cleared, so the count of 1 at the next
    // request check is this test's request.
    QVERIFY(SignInAndSettle());
    // The mark of an earlier answer.
    HeadWidget::GetInstance()->SetNoticeCount(1);
    world_.service.Script(Role::Web, "GET", QStringLiteral("/notice/new"), Answer(answer));
    const LogTail log;
    world_.window->GetHolvikNotice();
    QTRY_COMPARE_WITH_TIMEOUT(world_.service.RequestsMatching(Role::Web, "GET", QStringLiteral("/notice/new")).size(), 1, 5000);
    if (!logged.isEmpty()) {
        // The 6 s wait covers the held row, whose error is logged only after the check gives up at
        // 3 s.
        QTRY_VERIFY_WITH_TIMEOUT(log.Text().contains("MainWindow::GetHolvikNotice : " + logged), 6000);
        badge = QStringLiteral("N");
    } else {
        // A readable answer sets the badge from its count: "N" for 2, empty for 0.
        QTRY_COMPARE_WITH_TIMEOUT(MenuButton()->BadgeText(), badge, 5000);
    }
    if (answer.mode == Response::Hold) {
        // The late answer comes after the check gave up on it: it marks nothing.
        world_.service.ReleaseHeld();
        QTRY_COMPARE(world_.service.HeldCount(), 0);
    }
    // With every answer back, the badge must still be what was expected before the late answer.
    QVERIFY(world_.RequestsBack());
    QCOMPARE(MenuButton()->BadgeText(), badge);
}

void TestMainSystem::noticeQueryEncodedAndNotWaitedFor()
{
    QVERIFY(SignInAndSettle());
    // The stored time holds a space, colons, "+", "&" and "=". Each is percent-encoded in the
    // query, as the expected target shows, so "&x=1" cannot become a parameter of its own.
    UserConfig::GetInstance()->SetNoticeCheckedTime(QStringLiteral("2024-05-01 10:00:00+09&x=1"));
    Response held = Response::Json(QJsonObject{{QStringLiteral("count"), 3}});
    held.mode = Response::Hold;
    world_.service.Script(Role::Web, "GET", QStringLiteral("/notice/new"), Answer(held));
    // Cleared first, so that the "N" that comes after the release can only come from the held
    // answer.
    HeadWidget::GetInstance()->SetNoticeCount(0);
    // Returns while the service holds the answer: a check that waited would have given up on it
    // by the time it is released, and the mark would never come.
    world_.window->GetHolvikNotice();
    QTRY_COMPARE_WITH_TIMEOUT(world_.service.HeldCount(), 1, 5000 * TimeFactor());
    // No mark while the answer is held, even though GetHolvikNotice has already returned.
    QCOMPARE(MenuButton()->BadgeText(), QString());
    world_.service.ReleaseHeld();
    QTRY_COMPARE_WITH_TIMEOUT(MenuButton()->BadgeText(), QStringLiteral("N"), 5000);
    const QVector<LocalService::RecordedRequest> asked =
        world_.service.RequestsMatching(Role::Web, "GET", QStringLiteral("/notice/new"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().target, QByteArray("/notice/new?device=pc&time=2024-05-01%2010%3A00%3A00%2B09%26x%3D1"));
    // Only the service's own hosts get the token.
    QVERIFY(!asked.first().HasHeader("authorization"));
}

void TestMainSystem::noticeCheckEndsWithItsSession()
{
    QVERIFY(SignInAndSettle());
    Answer held = Response::Json(QJsonObject{{QStringLiteral("count"), 3}});
    held.mode = Response::Hold;
    // The held answer serves one request. The count-0 answer scripted after it is there for the
    // checks that follow, such as the next session's.
    held.times = 1;
    world_.service.Script(Role::Web, "GET", QStringLiteral("/notice/new"), held);
    world_.service.Script(Role::Web, "GET", QStringLiteral("/notice/new"),
                          Answer(Response::Json(QJsonObject{{QStringLiteral("count"), 0}})));
    world_.window->GetHolvikNotice();
    QTRY_COMPARE_WITH_TIMEOUT(world_.service.HeldCount(), 1, 5000);
    world_.SignOut();
    // Cleared after the sign-out, so that SignInAndSettle waits for the new session's check and
    // not the old one's record.
    world_.service.ClearRequests();
    // The next session's own check, answered: nothing new.
    QVERIFY(SignInAndSettle());
    QCOMPARE(MenuButton()->BadgeText(), QString());
    // The last session's answer comes now; it marks nothing.
    world_.service.ReleaseHeld();
    QTRY_COMPARE(world_.service.HeldCount(), 0);
    // Had the old check kept its reply, the answer would have been handled by now.
    QVERIFY(world_.RequestsBack());
    QCOMPARE(MenuButton()->BadgeText(), QString());
}

// ---- shortcuts

void TestMainSystem::escapeClearsTheSearchThenHides()
{
    QVERIFY(world_.SignInMina());
    MainWindow* window = world_.window;
    QTRY_VERIFY(window->isVisible());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit* search = HeadWidget::GetInstance()->GetFeedTab()->GetGroupSearchEdit();
    search->setText(QStringLiteral("design"));
    // Focus on the window so the Escape key goes to its shortcut rather than to the search field.
    window->setFocus();
    QTest::keyClick(window, Qt::Key_Escape);
    // The first Escape only empties the search, and the window stays shown.
    QVERIFY(search->text().isEmpty());
    QVERIFY(window->isVisible());
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    // Blank text counts as none.
    window->show();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Whitespace alone counts as an empty search, so a single Escape hides the window.
    search->setText(QStringLiteral("   "));
    QTest::keyClick(window, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
}

void TestMainSystem::backAndSearchShortcuts()
{
    QVERIFY(world_.SignInMina());
    MainWindow* window = world_.window;
    QTRY_VERIFY(window->isVisible());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    window->setFocus();
    // The five shortcuts of the window.
    QStringList keys;
    // The list is compared in order and in full, so an added, missing or reordered shortcut fails
    // the check.
    for (QAction* action : window->actions())
        keys << action->shortcut().toString();
    QCOMPARE(keys, (QStringList{QStringLiteral("Ctrl+F"), QStringLiteral("Esc"), QStringLiteral("Backspace"),
                                QStringLiteral("Alt+Left"), QStringLiteral("Ctrl+Shift+D")}));
    MainFeedWidget* feedTab = HeadWidget::GetInstance()->GetFeedTab();
    // No post is open: Backspace and Alt+Left change nothing.
    QTest::keyClick(window, Qt::Key_Backspace);
    QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
    QVERIFY(!feedTab->GetDetailView());
    QVERIFY(feedTab->GetDetailHistory().isEmpty());
    // No post is open: Ctrl+F goes to the group search and selects what it holds.
    feedTab->GetGroupSearchEdit()->setText(QStringLiteral("Ann"));
    // Deselected so that the selection checked after Ctrl+F can only come from the shortcut.
    feedTab->GetGroupSearchEdit()->deselect();
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(feedTab->GetGroupSearchEdit()->selectedText(), QStringLiteral("Ann"));
    // With no post open there is no detail search field; Ctrl+F used the group search.
    QVERIFY(!feedTab->GetDetailSearchEdit());
}

void TestMainSystem::debugFolderBox()
{
    MainWindow* window = world_.window;
    window->ShowLoginDlg();
    QString text;
    QStringList buttons;
    // OnDebugAction shows the box modally and returns only after it closes, so the box is read and
    // answered from a timer that fires inside its event loop. If no modal box is up, the timer
    // does nothing and the checks below fail.
    QTimer::singleShot(100, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        // The second button is "config", so the configuration folder is the one opened.
        box->buttons().at(1)->click();
    });
    window->OnDebugAction();
    QCOMPARE(buttons, (QStringList{QStringLiteral("app"), QStringLiteral("config"), QStringLiteral("temp")}));
    QVERIFY(text.startsWith(QStringLiteral("# app\t: ")));
    QVERIFY(text.endsWith(QStringLiteral("\n\n(^_^)?")));
    // The configuration folder is the folder of the global settings file, which the box names and
    // the button opens.
    const QString config = QFileInfo(GlobalConfig::GetInstance()->fileName()).absolutePath();
    QVERIFY(text.contains(QStringLiteral("# config\t: ") + config));
    // Exactly one page was opened, the local-file URL of that folder.
    QCOMPARE(world_.opened, QList<QUrl>{QUrl::fromLocalFile(config)});
}

QTEST_MAIN(TestMainSystem)
#include "tst_mainsystem.moc"
