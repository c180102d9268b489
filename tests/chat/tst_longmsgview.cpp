// The long-message window: its form and title, mentions and post numbers, post summaries asked of
// the local service while the pointer rests on a post number (kept, refused, deleted, cut, by an
// unknown author, one at a time, shown as typed), clicks on post numbers and links under the chat
// link policy, and the windows closing with their list.

#include "MsgViewFixture.h"

#include "app/CommonUtilFormat.h"
#include "app/GlobalConfig.h"
#include "widgets/ChatLinkPolicy.h"
#include "chat/LongMsgView.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"
#include "widgets/ContentsBrowser.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextCursor>
#include <QtTest/QtTest>

#include <memory>

using namespace MsgViewFixture;

namespace {

// Room name passed to every SetMessage here; the title must read "View all - Design room (<full
// date>)", with " - [id]" appended only in debug mode.
const QString kRoom = QStringLiteral("Design room");
// Two post numbers, one mention and four links in one body: the view shows "#{123}" as "#123" and
// "@{2,Alice}" as "Alice", and turns all four links into anchors, but a click opens only the https
// and www ones.
const QString kBody = QStringLiteral("see #{123} and #{456} with @{2,Alice}\nopen https://x.io/a or www.x.io or "
                                     "file:///etc/passwd or ftp://x please");

// Request target the window must send for a post summary, built on the API version, e.g. feed 123
// gives "/<version>/feed/summary/123/0".
QString SummaryPath(quint64 feed)
{
    return QStringLiteral("/%1/feed/summary/%2/0").arg(Holvikapi::GetVersion()).arg(feed);
}

// What a shown tooltip reads.
QString Shown(const QString& toolTip)
{
    // Tooltips are HTML, so the expected texts are compared after parsing; an escaped "<img
    // src=x>" in a summary then reads back literally.
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

QStringList ShownTips()
{
    // Plain texts of all tooltips ToolTips has recorded since Install, oldest first, so two
    // showings of the same summary give two equal entries.
    QStringList texts;
    for (const QString& tip : ToolTips::Texts())
        texts << Shown(tip);
    return texts;
}

}  // namespace

class TestLongMsgView : public QObject
{
    Q_OBJECT

private slots:
    // Shared for every test function: translator and session first, then GlobalConfig and the
    // local service, then a recording shell so that opened links land in shell_->urls.
    void initTestCase()
    {
        QVERIFY(SetUp(english_, session_));
        GlobalConfig::CreateInstance(nullptr);
        QVERIFY(StartService(service_));
        shell_ = new RecordingShell;
        DesktopShell::InstallForTest(shell_);
    }

    // Per-test state: a fresh service and sign-in, Alice in department "Sales" so that summaries
    // name her "Alice(Sales)", a fresh tooltip record, no recorded links or session calls, and
    // debug off so titles carry no id.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreOrganisation();
        TeamPool::GetUser(kTeam, kAlice)->department.name = QStringLiteral("Sales");
        ToolTips::Install();
        shell_->urls.clear();
        session_.calls.clear();
        GlobalConfig::GetInstance()->SetDebugMode(false);
    }

    void cleanup()
    {
        // The window goes first, while the tooltip seams are still set, and only then are the
        // seams cleared.
        window_.reset();
        CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
    }

    void cleanupTestCase()
    {
        // Undone in reverse order of initTestCase, with GlobalConfig deleted last.
        DesktopShell::InstallForTest(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        delete GlobalConfig::GetInstance();
    }

    // A window with no message yet: fixed size, id 0, and a read-only browser that does not follow
    // links itself, so link clicks are left to the window.
    void form()
    {
        LongMsgView window;
        QCOMPARE(window.objectName(), QStringLiteral("LongMsgView"));
        QCOMPARE(window.size(), QSize(523, 442));
        QCOMPARE(window.windowTitle(), QStringLiteral("View all"));
        QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(window.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(window.windowFlags() & Qt::WindowContextHelpButtonHint));
        auto* browser = window.findChild<ContentsBrowser*>(QStringLiteral("textEdit_"));
        QVERIFY(browser);
        QVERIFY(browser->isReadOnly());
        QVERIFY(!browser->openLinks());
        QCOMPARE(browser->document()->documentMargin(), 15.0);
        QCOMPARE(browser->textInteractionFlags(), Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
        QCOMPARE(window.MessageId(), quint64(0));
    }

    // Years 2100 and 2200 give seconds since the epoch far past what 32 bits hold, and they pass
    // through the quint64 parameter; only the debug row expects the message id after the title.
    void title_data()
    {
        QTest::addColumn<QDateTime>("created");
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QString>("tail");
        const QDateTime now(QDate(2023, 11, 14), QTime(9, 30));
        QTest::newRow("2023") << now << false << QString();
        QTest::newRow("2100") << QDateTime(QDate(2100, 6, 1), QTime(15, 5)) << false << QString();
        QTest::newRow("2200") << QDateTime(QDate(2200, 1, 2), QTime(0, 40)) << false << QString();
        QTest::newRow("debug") << now << true << QStringLiteral(" - [4242]");
    }

    void title()
    {
        QFETCH(QDateTime, created);
        QFETCH(bool, debug);
        QFETCH(QString, tail);
        GlobalConfig::GetInstance()->SetDebugMode(debug);
        LongMsgView window;
        // The creation time is given in whole seconds, so the expected date is formatted from the
        // same QDateTime with FormatFullDate.
        window.SetMessage(kRoom, QStringLiteral("text"), 4242, quint64(created.toSecsSinceEpoch()));
        const QString date = CommonUtil::FormatFullDate(created.date(), created);
        // Guards the expected string itself: a formatter that dropped or wrapped the year would
        // make the title comparison pass for the wrong reason.
        QVERIFY(date.contains(QString::number(created.date().year())));
        QCOMPARE(window.windowTitle(), QStringLiteral("View all - %1 (%2)").arg(kRoom, date) + tail);
        QCOMPARE(window.MessageId(), quint64(4242));
    }

    // The translator is installed only while SetMessage runs and removed before the check, so the
    // title is fixed at SetMessage time in the language active then.
    void titleInTheUsersLanguage()
    {
        QTranslator korean;
        QVERIFY(korean.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
        QCoreApplication::installTranslator(&korean);
        LongMsgView window;
        window.SetMessage(kRoom, QStringLiteral("text"), 1, kCreated);
        QCoreApplication::removeTranslator(&korean);
        QVERIFY2(window.windowTitle().startsWith(QStringLiteral("전체보기 - %1 (").arg(kRoom)), qPrintable(window.windowTitle()));
    }

    // QTextCursor::charFormat returns the format of the character before the cursor, so indexOf+1
    // samples the first character of each piece: "#123" starts at 4, and position 5 reads the '#'.
    void mentionsAndPostNumbersReadBoldBlue()
    {
        Open(kBody);
        const QTextDocument* document = Browser()->document();
        const QString text = document->toPlainText();
        QVERIFY(text.startsWith(QStringLiteral("see #123 and #456 with Alice\n")));
        for (const QString& piece : {QStringLiteral("#123"), QStringLiteral("#456"), QStringLiteral("Alice")}) {
            const QTextCharFormat format = FormatAt(text.indexOf(piece) + 1);
            QCOMPARE(format.fontWeight(), int(QFont::Bold));
            QCOMPARE(format.foreground().color(), QColor(0, 168, 255));
        }
        // Position 1 reads the 's' of "see", plain text at normal weight.
        QCOMPARE(FormatAt(1).fontWeight(), int(QFont::Normal));
        QVERIFY(FormatAt(text.indexOf(QStringLiteral("x.io/a"))).isAnchor());
    }

    // "kept" says whether a second hover is answered from the kept summary without a new request;
    // only the refused answer is asked for again. A deleted post is kept like a found one.
    void summaries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("kept");
        QTest::newRow("found") << 200 << J("{'team':1,'user':2,'len':5,'content':'hello'}")
                               << QStringLiteral("#123 Alice(Sales) : hello") << true;
        QTest::newRow("no department") << 200 << J("{'team':1,'user':3,'len':2,'content':'hi'}")
                                       << QStringLiteral("#123 <b>Bob</b> : hi") << true;
        // User 999 is not in the stored organisation, so the name is empty and two spaces follow
        // "#123".
        QTest::newRow("unknown author") << 200 << J("{'team':1,'user':999,'len':4,'content':'text'}")
                                        << QStringLiteral("#123  : text") << true;
        // len 900 is larger than the content sent, so "..." is appended to show the text is cut.
        QTest::newRow("cut") << 200 << J("{'team':1,'user':2,'len':900,'content':'the start'}")
                             << QStringLiteral("#123 Alice(Sales) : the start...") << true;
        QTest::newRow("markup") << 200 << J("{'team':1,'user':2,'len':11,'content':'<img src=x>'}")
                                << QStringLiteral("#123 Alice(Sales) : <img src=x>") << true;
        QTest::newRow("refused") << 403 << J("{'error':'forbidden'}") << QStringLiteral("You do not have permission.")
                                 << false;
        QTest::newRow("deleted") << 404 << J("{'error':'not_found'}") << QStringLiteral("The post has been deleted.") << true;
    }

    void summaries()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, shown);
        QFETCH(bool, kept);
        // Scripted for feed 123 only; the hover below must produce exactly this one request.
        Answer answer = Response::Text(body, status, "application/json");
        service_.Script(Role::Edge, "GET", SummaryPath(123), answer);
        Open(kBody);
        HoverOn(QStringLiteral("#123"));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        QCOMPARE(QString::fromLatin1(service_.Requests(Role::Edge).first().target), SummaryPath(123));
        // The answer arrives asynchronously, so the tip is polled for rather than read at once.
        QTRY_COMPARE(ShownTips(), QStringList{shown});

        // Off the number and back.
        HoverOn(QStringLiteral("with"));
        ToolTips::Later();
        HoverOn(QStringLiteral("#123"));
        // A kept summary is shown at once on the second hover, with no new request; a refused one
        // sends a second GET and the tip shows again once it is answered.
        if (kept) {
            QVERIFY(WaitForRequestsBack());
            QCOMPARE(service_.RequestCount(Role::Edge), 1);
            QCOMPARE(ShownTips(), (QStringList{shown, shown}));
        } else {
            QVERIFY(service_.WaitForRequests(Role::Edge, 2, 10000));
            QTRY_COMPARE(ShownTips(), (QStringList{shown, shown}));
        }
    }

    // The summary for 123 is held by the service, so the window is still waiting when the pointer
    // moves to 456; while one request is open, no other is sent.
    void oneSummaryAtATime()
    {
        Answer held = Response::Text(J("{'team':1,'user':2,'len':3,'content':'one'}"), 200, "application/json");
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "GET", SummaryPath(123), held);
        service_.Script(Role::Edge, "GET", SummaryPath(456),
                        Answer(Response::Text(J("{'team':1,'user':2,'len':3,'content':'two'}"), 200, "application/json")));
        Open(kBody);
        HoverOn(QStringLiteral("#123"));
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 10000));
        HoverOn(QStringLiteral("#456"));
        // The lambda makes WaitForRequestsBack accept one request still open, the held one.
        QVERIFY(WaitForRequestsBack([] { return 1; }));  // the held summary
        QCOMPARE(service_.RequestCount(Role::Edge), 1);
        // Neither hover produces a tip before the held answer is released.
        QVERIFY(ToolTips::Texts().isEmpty());
        service_.ReleaseHeld();
        QTRY_COMPARE(ShownTips(), QStringList{QStringLiteral("#123 Alice(Sales) : one")});
        // Now the second one is asked for and replaces what is kept.
        ToolTips::Later();
        HoverOn(QStringLiteral("#456"));
        QTRY_COMPARE(ShownTips().size(), 2);
        QCOMPARE(ShownTips().last(), QStringLiteral("#456 Alice(Sales) : two"));
        ToolTips::Later();
        HoverOn(QStringLiteral("#123"));
        // Only the newest summary is kept: after 456 was fetched, going back to 123 sends a third
        // request.
        QVERIFY(service_.WaitForRequests(Role::Edge, 3, 10000));
    }

    // A mention is neither a post number nor a link: hovering or clicking it asks the service
    // nothing and tells the session nothing. A click on a post number asks the session to show
    // that post, with 0 for both other arguments.
    void mentionsAskNothing()
    {
        Open(kBody);
        HoverOn(QStringLiteral("Alice"));
        ClickOn(QStringLiteral("Alice"));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role::Edge), 0);
        QVERIFY(ToolTips::Texts().isEmpty());
        QVERIFY(session_.calls.isEmpty());
        ClickOn(QStringLiteral("#456"));
        QCOMPARE(session_.calls, QStringList{QStringLiteral("ShowFeedDetail:456,0,0")});
    }

    void links_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("https") << QStringLiteral("https://x.io/a") << QStringList{QStringLiteral("https://x.io/a")};
        QTest::newRow("www") << QStringLiteral("www.x.io") << QStringList{QStringLiteral("http://www.x.io")};
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << QStringList();
        QTest::newRow("ftp") << QStringLiteral("ftp://x") << QStringList();
    }

    void links()
    {
        QFETCH(QString, link);
        QFETCH(QStringList, opened);
        Open(kBody);
        // indexOf+2 reads the link's second character, inside the anchor whatever the scheme.
        QVERIFY(FormatAt(Browser()->document()->toPlainText().indexOf(link) + 2).isAnchor());
        ClickOn(link);
        QCOMPARE(shell_->urls, opened);
        // Link clicks reach the shell only, never the session.
        QVERIFY(session_.calls.isEmpty());
    }

    void linkPolicy_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("target");
        QTest::newRow("http") << QStringLiteral("http://x.io/p?q=1") << QStringLiteral("http://x.io/p?q=1");
        QTest::newRow("capital scheme") << QStringLiteral("HTTPS://x.io") << QStringLiteral("https://x.io");
        QTest::newRow("capital www") << QStringLiteral("WWW.x.io/a") << QStringLiteral("http://www.x.io/a");
        QTest::newRow("mail") << QStringLiteral("mailto:a@x.io") << QString();
        QTest::newRow("script") << QStringLiteral("javascript:alert(1)") << QString();
        QTest::newRow("custom scheme") << QStringLiteral("holvik://chat/1") << QString();
        QTest::newRow("no host") << QStringLiteral("https:///path") << QString();
        QTest::newRow("relative") << QStringLiteral("x.io/a") << QString();
    }

    void linkPolicy()
    {
        QFETCH(QString, link);
        QFETCH(QString, target);
        const QUrl page = ChatLinkPolicy::Target(QUrl(link, QUrl::TolerantMode));
        // A rejected link gives an invalid QUrl, compared here as an empty string.
        QCOMPARE(page.isValid() ? page.toString() : QString(), target);
        QCOMPARE(ChatLinkPolicy::Open(link), !target.isEmpty());
        QCOMPARE(shell_->urls, target.isEmpty() ? QStringList() : QStringList{target});
    }

    // Long-message windows are top-level (no parent) and delete themselves when closed, so the
    // list view tracks them itself; FindLongMsgView finds a window by the message whose full text
    // it shows.
    void windowsCloseWithTheirList()
    {
        auto* view = new MsgListView;
        view->SetRoomName(kRoom);
        view->GetModel()->AppendMessage(Message(1, 7, kAlice, QStringLiteral("hello")));
        msg_info bot = Message(1, 8, kBot, QStringLiteral("answer"));
        // Extras text of the bot message, shown as typed in its own window.
        bot.extras.json = QStringLiteral("{\n    \"type\": \"bot\"\n}\n");
        view->GetModel()->AppendMessage(bot);
        QPointer<LongMsgView> full = view->OpenLongMsgView(QStringLiteral("the whole text"), 7, kCreated);
        QVERIFY(full->isVisible());
        QVERIFY(full->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(!full->parent());
        QVERIFY(full->windowTitle().startsWith(QStringLiteral("View all - %1 (").arg(kRoom)));
        QCOMPARE(view->FindLongMsgView(7), full.data());
        // Extras: a new window each time, never found as the message's full text.
        view->selectionModel()->select(view->GetModel()->index(1, 0), QItemSelectionModel::Select);
        view->OnShowExtra();
        view->OnShowExtra();
        // One full-text window plus two extras windows; the extras are never reused.
        QCOMPARE(view->LongMsgViews().size(), 3);
        QPointer<LongMsgView> extras = view->LongMsgViews().at(1);
        QVERIFY(extras->findChild<ContentsBrowser*>()->toPlainText().contains(QStringLiteral("\"type\": \"bot\"")));
        QCOMPARE(view->FindLongMsgView(8), nullptr);
        // A closed window leaves the list.
        view->LongMsgViews().at(2)->close();
        // WA_DeleteOnClose deletes later through the event loop, so the list shrinks only once
        // that deletion has run.
        QTRY_COMPARE(view->LongMsgViews().size(), 2);

        delete view;
        // Deleting the list also deletes its remaining windows; the QPointers turn null when they
        // go, possibly after further events.
        QTRY_VERIFY(!full && !extras);
    }

private:
    // Found again by object name on each call, so Open must have run in this test.
    ContentsBrowser* Browser() const { return window_->findChild<ContentsBrowser*>(QStringLiteral("textEdit_")); }

    void Open(const QString& text)
    {
        // Replaces any earlier window; id 7 and kCreated match what the title and click tests
        // expect.
        window_ = std::make_unique<LongMsgView>();
        window_->SetMessage(kRoom, text, 7, kCreated);
        window_->show();
        // Waiting for exposure gives the browser a laid-out viewport, so the document points used
        // by HoverOn and ClickOn fall on the right text.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }

    QTextCharFormat FormatAt(int position) const
    {
        // See mentionsAndPostNumbersReadBoldBlue: the format returned is that of the character
        // before the position.
        QTextCursor cursor(Browser()->document());
        cursor.setPosition(position);
        return cursor.charFormat();
    }

    // On the second character of the first occurrence of the text.
    QPoint PointOn(const QString& piece) const
    {
        // A piece not in the text gives -1 here, so the point lands on the first character.
        const int position = Browser()->document()->toPlainText().indexOf(piece);
        return DocumentPoint(Browser()->document(), position + 1);
    }

    // Mouse events go to the browser's viewport, where text positions map to document points.
    void HoverOn(const QString& piece) { Move(Browser()->viewport(), PointOn(piece)); }
    void ClickOn(const QString& piece) { Click(Browser()->viewport(), PointOn(piece)); }

    // Loaded by SetUp in initTestCase and kept alive for the whole run, since the application
    // keeps using an installed translator.
    QTranslator english_;
    RecordingSession session_;
    LocalService service_;
    RecordingShell* shell_ = nullptr;
    // Owned by the test and reset in cleanup, so each test function starts without a window.
    std::unique_ptr<LongMsgView> window_;
};

QTEST_MAIN(TestLongMsgView)
#include "tst_longmsgview.moc"
