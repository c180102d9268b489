// The top bar against the local service: its form, tab shortcuts, badges and sprites; the session
// start (settings, feed tab, edge limits, the event thread after the event base) and stop (in
// every state of the event thread); the note events that open one viewer per note.

#include "tests/main/SessionFixture.h"
#include "tests/support/AnnouncementLog.h"
#include "tests/support/ServiceFixture.h"
#include "support/TimeFactor.h"

#include "api/NoteRecords.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilSystem.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/GlobalConfig.h"
#include "app/Presence.h"
#include "app/UserConfig.h"
#include "base/Log.h"
#include "events/AlertStore.h"
#include "events/EdgeLimits.h"
#include "events/EventRouter.h"
#include "events/NotifyWidget.h"
#include "events/PushNotifier.h"
#include "events/ResponseEventThread.h"
#include "events/RoomEventReceiver.h"
#include "feed/tab/MainFeedWidget.h"
#include "login/LoginDlg.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "note/NoteBoxDlg.h"
#include "note/NoteWidget.h"
#include "profile/MyProfileWidget.h"
#include "resources/HolvikResources.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QJsonDocument>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLayout>

#include <atomic>
#include <functional>
#include <memory>

namespace {

// The user index the session's own profile carries (SignedInSession sets it with Profile(1, kMe));
// a note event whose user is 101 therefore comes from this user, as in ownNewNoteAsksForNothing.
const quint64 kMe = 101;
const quint64 kNoteFromAiko = 902;  // the sample's note of 103 to 101

// Searches every descendant of the top bar singleton by object name and returns null when none
// matches, which form() checks with QVERIFY2 before using the button.
QSkinButton* Button(const char* name)
{
    return HeadWidget::GetInstance()->findChild<QSkinButton*>(QLatin1String(name));
}

// Matches by displayed text, not object name, so these lookups depend on the labels; the first
// match in findChildren order wins and null comes back when no action has that text.
QAction* Action(const QString& text)
{
    for (QAction* action : HeadWidget::GetInstance()->findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Only top-level widgets are scanned, so a NoteWidget that has a parent is not counted; the note
// tests count viewers through this list rather than through the top bar.
QList<NoteWidget*> Viewers()
{
    QList<NoteWidget*> viewers;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* viewer = qobject_cast<NoteWidget*>(widget))
            viewers.append(viewer);
    }
    return viewers;
}

// Only team and index are set; every other field keeps its default-constructed value.
user_info Profile(quint64 team, quint64 user)
{
    user_info info;
    info.team = team;
    info.index = user;
    return info;
}

// A conversations list that runs a test's action when a message reaches it.
class RoomsDoing : public RoomEventReceiver
{
public:
    // Called without a check by OnEventUpdateRoomMsg, so it must be set before any chat message
    // can be delivered; endSession's "inside" case assigns it before queuing the event.
    std::function<void(const get_events_Ret::Event_Chat*)> onMessage;
    void OnEventUpdateRoomMsg(const get_events_Ret::Event_Chat* e) override { onMessage(e); }
    // The other receiver calls do nothing, and no chat window receiver is ever offered.
    void OnEventUpdateReadCount(const get_events_Ret::Event_Chat*) override {}
    void OnEventUpdateRoomState(const get_events_Ret::Event_Chat*) override {}
    ChatWindowEventReceiver* FindChatWindowReceiver(quint64) override { return nullptr; }
};

}  // namespace

// The service and token are shared by every test; init resets the service and cleanup signs out
// and deletes viewers and the note box, so each test begins with no session on a window that
// already exists.
class TestHeadWidget : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Set by SignIn in SignedInSession and startWithATokenWaitsForTheEventBase; Queue pushes
    // events under it, so queued events reach the thread only after one of those has run in the
    // same test.
    ServiceState::Token token_;

    // Fresh relies on GetInstance building a new window once the old one from FindInstance is
    // deleted.
    static MainWindow* Main() { return MainWindow::GetInstance(); }
    static HeadWidget* Head() { return HeadWidget::GetInstance(); }

    // The edition pointed at the service (notes on or off), and a main window (and top bar) made
    // afresh for it.
    void Fresh(bool notes = true)
    {
        // The old window must go before the edition is replaced, so that the next Main() builds
        // its top bar from the new edition; FindInstance giving null makes the delete a no-op.
        delete MainWindow::FindInstance();
        QCoreApplication::processEvents();
        // The form test notes that edition type 4 has no cloud button; the window built below
        // reads this edition.
        EditionConfig* edition = SessionFixture::MakeEdition(service_, 4, 2);
        // Decides whether the note button shows and whether F8 opens the note box or the panel
        // (tabShortcuts).
        edition->noteEnabled_ = notes;
        EditionConfig::InstallForTest(edition);
        Main();
    }

    // The main window's session for mina, with a token the service knows; the note alert of her
    // alert settings has come.
    void SignedInSession()
    {
        // With a token the session first waits for the event base before making the thread
        // (startWithATokenWaitsForTheEventBase), hence the polling checks below rather than
        // immediate ones.
        token_ = SignIn(service_);
        Main()->StartSession(SessionFixture::kMina, false);
        // endSession later checks GetMyUserIndex against kMe, and that it drops to 0 at the end.
        SessionFixture::SetOwnProfiles({Profile(1, kMe)});
        QTRY_VERIFY(Head()->GetEventThread());
        // The thread's first poll waits at the service.
        QVERIFY(QTest::qWaitFor([&] { return !service_.RequestsMatching(Role::Event, "GET", QStringLiteral("/v3/events")).isEmpty(); }, 10000));
        // init resets the store and a log-out sets noteAlert_ to -1, so waiting for 1 guarantees
        // the note tests start with note alerts on.
        QTRY_COMPARE(AlertStore::GetInstance()->noteAlert_, 1);
    }

    // The end of the main window's session without the log-out's network steps.
    void SignOut()
    {
        // The login dialog is only hidden here; cleanupTestCase deletes it at the very end.
        SessionFixture::EndSession(Main(), &service_);
        if (LoginDlg* dialog = LoginDlg::FindInstance())
            dialog->hide();
    }

    // The sample bodies are written with single quotes and go through J before parsing;
    // QJsonDocument::object() of a body that fails to parse is an empty object, which is still
    // pushed under token_.
    void Queue(const QByteArray& json)
    {
        service_.State().PushEvent(token_.accessToken, QJsonDocument::fromJson(J(json.constData())).object());
    }

    // The panel asks the note count at each note event.
    int NoteCountRequests() const
    {
        // The pattern accepts both the v1 and v3 paths; counts cover the service's request log
        // since init's reset or the last ClearRequests, so tests compare against a count taken
        // beforehand.
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[13]/news/16")).size();
    }

    int NoteBoxPageRequests() const
    {
        // Every page request of the note box, first page and later ones alike.
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[13]/notes/20/.*")).size();
    }

    // The first page of a note box (direction 0 from no base).
    int NoteBoxFirstPageRequests() const
    {
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[13]/notes/20/0/0")).size();
    }

    int SummaryRequests() const
    {
        // The note tests treat a summary request as the sign that someone else's note is being
        // prepared for a viewer; zero means the event stopped at the count.
        return service_.RequestsMatching(Role::Edge, "GET", QStringLiteral("/v[13]/note/summary/.*")).size();
    }

private slots:
    void initTestCase()
    {
        HolvikInitResources();
        SetTraceSwitch(2);
        LoadTraceSettings();
        Holvikapi loadsTheTraceSwitch;
        // Fails the whole run with the service's own error text when the local service cannot
        // start.
        QVERIFY2(StartService(service_), qPrintable(service_.ErrorString()));
        GlobalConfig::CreateInstance(nullptr);
        GlobalConfig::GetInstance()->SetPrevExecute(true);
        // Every message box answers Ok at once, so no modal dialog blocks a test.
        MsgBox::SetHookForTest([](const msgbox_call&) { return QMessageBox::Ok; });
        // The default pause waiter returns 5 for any argument;
        // aThreadThatOutlivesTheWaitIsDeletedWhenItEnds replaces it and restores this same form.
        ResponseEventThread::SetPauseWaiterForTest([](int) { return 5; });
        // The user is at the keyboard.
        CommonUtil::SetIdleMillisecondsSourceForTest([] { return quint64(0); });
        // The first window is built with notes on, the state cleanup restores after tabShortcuts
        // turns them off.
        Fresh();
    }

    void init()
    {
        // Clears scripts, requests and events; the held count must then drain to 0 so no answer
        // from the previous test arrives in this one.
        QVERIFY(ResetService(service_));
        QTRY_COMPARE(service_.HeldCount(), 0);
        service_.State().SetValue(QStringLiteral("lp_hold_ms"), 10000);
        // Makes sure a window exists even when a previous test deleted it.
        Main();
        AlertStore::GetInstance()->Reset();
    }

    void cleanup()
    {
        // Runs after every test, including ones that never started a session.
        SignOut();
        for (NoteWidget* viewer : Viewers())
            delete viewer;
        // Deleted here so the next test's ShowNoteBoxDlg makes a fresh box and GetNoteBoxDlg
        // starts out null.
        if (NoteBoxDlg* box = Head()->GetNoteBoxDlg())
            delete box;
        service_.ClearScripts();
        // Releasing held answers lets init's HeldCount reach 0 before the next test.
        service_.ReleaseHeld();
        // Restores the notes-on edition after tabShortcuts' "notes off" row.
        if (!EditionConfig::GetInstance()->IsNoteEnabled())
            Fresh();
    }

    void cleanupTestCase()
    {
        // The session ends before the windows are deleted, the hooks are cleared, and the service
        // stops last so no request outlives it.
        SignOut();
        delete LoginDlg::FindInstance();
        delete MainWindow::FindInstance();
        MsgBox::SetHookForTest({});
        ResponseEventThread::SetPauseWaiterForTest({});
        service_.Stop();
    }

    // ---- form

    void form()
    {
        HeadWidget* head = Head();
        QCOMPARE(head->objectName(), QStringLiteral("HeadWidget"));
        // Each of these ten buttons must exist and be 34 by 34 at the current scale, hidden or
        // not.
        for (const char* name : {"customerBtn1_", "customerBtn6_", "departmentButton_", "roomButton_", "noteButton_",
                                 "notifyButton_", "searchButton_", "fileViewButton_", "cloudButton_", "menuButton_"}) {
            QSkinButton* button = Button(name);
            QVERIFY2(button, name);
            QCOMPARE(button->size(), QSize(DpiUtil::Scale(34), DpiUtil::Scale(34)));
        }
        QVERIFY(Button("customerBtn1_")->isHidden());
        QVERIFY(head->findChild<QWidget*>(QStringLiteral("customerBtnBar_"))->isHidden());
        QVERIFY2(Button("cloudButton_")->isHidden(), "edition type 4 has no cloud button");
        QCOMPARE(head->findChild<QWidget*>(QStringLiteral("buttonWidget_"))->maximumHeight(), DpiUtil::Scale(65));
        QVERIFY(head->findChild<QLayout*>(QStringLiteral("feedsBaseWidgetLayout")));
        // Before any session the log-out action is disabled;
        // startWithoutATokenStartsTheThreadAtOnce checks it is enabled after StartSession.
        QVERIFY(!Action(QStringLiteral("logout"))->isEnabled());
        QCOMPARE(Action(QStringLiteral("switch to lock mode"))->shortcut(), QKeySequence(Qt::CTRL + Qt::Key_L));
    }

    void tabShortcuts_data()
    {
        QTest::addColumn<bool>("notes");
        QTest::newRow("notes on: F8 the note box, F9 the panel") << true;
        QTest::newRow("notes off: F8 the panel, no note button") << false;
    }
    void tabShortcuts()
    {
        QFETCH(bool, notes);
        // Each row builds its own window because the edition decides which buttons and shortcuts
        // exist.
        Fresh(notes);
        SignedInSession();
        MainWindow* window = Main();
        window->show();
        // Key clicks are only handled once the window is really active, hence the wait.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));

        QCOMPARE(Button("noteButton_")->isHidden(), !notes);
        // The shortcut shown in the tooltip moves with the note button: F9 with notes, F8 without.
        QCOMPARE(Button("notifyButton_")->toolTip(), notes ? QStringLiteral("notifications (F9)")
                                                           : QStringLiteral("notifications (F8)"));
        // With notes, F8 opens the note box and leaves the panel shut; without them F8 opens the
        // panel and no box is ever made.
        QTest::keyClick(window, Qt::Key_F8);
        if (notes) {
            QVERIFY(Head()->GetNoteBoxDlg());
            QVERIFY(Head()->GetNoteBoxDlg()->isVisible());
            QVERIFY(!Main()->GetNotifyWidget()->isVisible());
            QTest::keyClick(window, Qt::Key_F9);
        } else {
            QCOMPARE(Head()->GetNoteBoxDlg(), nullptr);
        }
        NotifyWidget* panel = Main()->GetNotifyWidget();
        QVERIFY(panel->isVisible());
        QSkinButton* button = Button("notifyButton_");
        // Example: a button at global y 100 and 34 high has bottom() 133, since QRect::bottom is
        // top plus height minus one, so the panel's top must be 134 plus the scaled 10, i.e. 144
        // at scale 1; its right edge lines up with the button's.
        const QRect global(button->mapToGlobal(QPoint(0, 0)), button->size());
        QCOMPARE(panel->frameGeometry().right(), global.right());
        QCOMPARE(panel->frameGeometry().top(), global.bottom() + 1 + DpiUtil::Scale(10));
        window->hide();
    }

    void noticeCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("badge");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("-1") << -1 << QString();
        QTest::newRow("1") << 1 << QStringLiteral("N");
    }
    void noticeCount()
    {
        QFETCH(int, count);
        QFETCH(QString, badge);
        // For rows 0, -1 and 1 this first sets 1, 2 and 0, so every row checks a real change of
        // state rather than a repeated value.
        Head()->SetNoticeCount(1 - count);  // from the other state
        Head()->SetNoticeCount(count);
        QCOMPARE(Button("menuButton_")->BadgeText(), badge);
        // The notices action has an icon exactly when the menu button shows a badge.
        QCOMPARE(Action(QStringLiteral("notices"))->icon().isNull(), badge.isEmpty());
    }

    void badges()
    {
        Head()->SetConversationsBadge(4);
        Head()->SetNoteBadge(2);
        Head()->SetNotifyBadge(7);
        // Each count is stored as given, with no cap at these sizes.
        QCOMPARE(Button("roomButton_")->BadgeCount(), 4);
        QCOMPARE(Button("noteButton_")->BadgeCount(), 2);
        QCOMPARE(Button("notifyButton_")->BadgeCount(), 7);
    }

    void languageChangeAppendsTheKeyOnce()
    {
        // Called twice so the checks below prove the shortcut key is appended only once, not once
        // per call.
        Head()->OnLanguageChanged();
        Head()->OnLanguageChanged();
        QCOMPARE(Button("departmentButton_")->toolTip(), QStringLiteral("colleagues (F6)"));
        QCOMPARE(Button("searchButton_")->toolTip(), QStringLiteral("search (F3)"));
        QCOMPARE(Button("noteButton_")->toolTip(), QStringLiteral("Note (F8)"));
    }

    void sprites()
    {
        const QString customer = EditionConfig::GetInstance()->GetEditionImagePath(QStringLiteral("btn_head_menu_customer.png"));
        const QImage sixth = Button("customerBtn6_")->SkinPixmap().toImage();
        QVERIFY(!sixth.isNull());
        // The same call with its second offset moved by one gives a different image, so this pins
        // the sprite's offset to the exact pixel.
        QCOMPARE(sixth, CommonUtil::LoadScaledPixmap(customer, 0, 154, 123, 30).toImage());
        QVERIFY(sixth != CommonUtil::LoadScaledPixmap(customer, 0, 155, 123, 30).toImage());
        const QString tabs = QStringLiteral(":/Holvik/image/btn_head_menu.png");
        QCOMPARE(Button("noteButton_")->SkinPixmap().toImage(), CommonUtil::LoadScaledPixmap(tabs, 0, 93, 123, 30).toImage());
        QCOMPARE(Button("notifyButton_")->SkinPixmap().toImage(), CommonUtil::LoadScaledPixmap(tabs, 0, 62, 123, 30).toImage());
    }

    // ---- session

    void startWithoutATokenStartsTheThreadAtOnce()
    {
        // init left the service without a token, so no event base is awaited and the thread exists
        // as soon as StartSession returns.
        Main()->StartSession(SessionFixture::kMina, false);
        QVERIFY(Head()->GetFeedTab());
        QVERIFY(Head()->GetEventThread());
        QCOMPARE(UserConfig::userId_, QStringLiteral("mina.park@vrel.example"));
        QVERIFY(UserConfig::GetInstance());
        QVERIFY(Action(QStringLiteral("logout"))->isEnabled());
        QVERIFY(Action(QStringLiteral("switch to lock mode"))->isEnabled());
    }

    void startWithATokenWaitsForTheEventBase()
    {
        Response held = Response::Json(QJsonObject{{QStringLiteral("lp_idle_time"), 1}, {QStringLiteral("lp_wait_timeout"), 40}});
        held.mode = Response::Hold;
        service_.Script(Role::Event, "GET", QStringLiteral("/"), Answer(held));
        token_ = SignIn(service_);
        Main()->StartSession(SessionFixture::kMina, false);
        // The event base request is now held at the service, so the session is stuck in its wait.
        QVERIFY(QTest::qWaitFor([&] { return service_.HeldCount() == 1; }, 5000));
        QCOMPARE(Head()->GetEventThread(), nullptr);
        MainFeedWidget* tab = Head()->GetFeedTab();
        // A second start during the wait must not replace the feed tab made by the first.
        Head()->StartSession();  // a second call changes nothing
        QCOMPARE(Head()->GetFeedTab(), tab);
        service_.ReleaseHeld();
        QTRY_VERIFY(Head()->GetEventThread());
        ResponseEventThread* thread = Head()->GetEventThread();
        // Once the thread runs, another start keeps the same thread.
        Head()->StartSession();
        QCOMPARE(Head()->GetEventThread(), thread);
        // Across all three StartSession calls the event base was asked exactly once.
        QCOMPARE(service_.RequestsMatching(Role::Event, "GET", QStringLiteral("/")).size(), 1);
    }

    void endSession_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("during a held poll") << QStringLiteral("held");
        QTest::newRow("with a delivery pending") << QStringLiteral("pending");
        QTest::newRow("from inside a delivered slot") << QStringLiteral("inside");
    }
    void endSession()
    {
        QFETCH(QString, state);
        SignedInSession();
        QCOMPARE(Head()->GetMyUserIndex(), kMe);
        LogTail log;
        const QPointer<MainFeedWidget> tab = Head()->GetFeedTab();
        const QPointer<ResponseEventThread> thread = Head()->GetEventThread();
        qint64 elapsed = -1;
        // Times EndSession itself; elapsed stays -1 until it has run, which the "inside" case
        // polls for.
        const auto end = [&] {
            QElapsedTimer timer;
            timer.start();
            Head()->EndSession();
            elapsed = timer.elapsed();
        };
        // Saved so the router can be given back its receivers whatever case ran.
        const EventRouter::Receivers kept = EventRouter::GetInstance()->GetReceivers();
        RoomsDoing rooms;
        quint64 roomAfterTheEnd = 0;
        // 100 ms lets the thread's poll reach the service and be held there before the end.
        if (state == QLatin1String("held")) {
            QTest::qWait(100);
            end();
        } else if (state == QLatin1String("pending")) {
            // The GUI thread does not serve the delivery from here on.
            Queue("{'type':'chat.message','chat':{'room':502,'msg':9,'user':103}}");
            // Waits up to 100 times 20 ms for the service to hand out the queued event, then 300
            // ms more so its delivery is pending at the GUI thread, which is blocked here.
            for (int i = 0; i < 100 && service_.State().PendingEvents(token_.accessToken) > 0; ++i)
                QThread::msleep(20);
            QThread::msleep(300);
            end();
        } else {
            // The router hands messages to this test's receiver, and the end is called from inside
            // that delivery.
            EventRouter::Receivers receivers = kept;
            receivers.rooms = [&rooms] { return &rooms; };
            EventRouter::GetInstance()->SetReceivers(receivers);
            rooms.onMessage = [&](const get_events_Ret::Event_Chat* e) {
                end();
                roomAfterTheEnd = e->room;  // the record outlives the thread's turn
            };
            Queue("{'type':'chat.message','chat':{'room':502,'msg':9,'user':103}}");
            QTRY_VERIFY(elapsed >= 0);
            QCOMPARE(roomAfterTheEnd, quint64(502));
        }
        // Put back before the checks below, since a failing QCOMPARE returns from the test and
        // would otherwise leave the test's receiver installed for later tests.
        EventRouter::GetInstance()->SetReceivers(kept);
        // In every state the end must return within 2 seconds, scaled by TimeFactor for slow
        // machines.
        QVERIFY2(elapsed < 2000 * TimeFactor(), qPrintable(QString::number(elapsed)));
        QVERIFY2(log.Text().contains("HeadWidget::FinalEventThread : finish [eventThread_:0, waited:success]"),
                 log.Text().constData());
        QCOMPARE(Head()->GetEventThread(), nullptr);
        QCOMPARE(Head()->GetFeedTab(), nullptr);
        // The tab may be deleted later than EndSession returns, hence the polling check, while the
        // thread must already be gone.
        QTRY_VERIFY(!tab);
        QVERIFY(!thread);
        QCOMPARE(Head()->GetMyUserIndex(), quint64(0));
    }

    // A thread that does not end within the wait (a pause that ignores the stop, only a test can
    // make one) is logged as such and deleted once it has finished, not before.
    void aThreadThatOutlivesTheWaitIsDeletedWhenItEnds()
    {
        // The pause that ignores the stop lasts until the test lets it go (at most a minute), so
        // that it outlives the wait however slowly the machine runs.
        struct Pause
        {
            std::atomic<bool> stuck{false};
            std::atomic<bool> inside{false};
            std::atomic<bool> letGo{false};
        };
        // The waiter lambda holds a copy of the shared pointer, so the flags stay alive for as
        // long as that waiter is installed.
        const auto pause = std::make_shared<Pause>();  // outlives the test if a check fails
        std::atomic<bool>& stuck = pause->stuck;
        std::atomic<bool>& inside = pause->inside;
        std::atomic<bool>& letGo = pause->letGo;
        ResponseEventThread::SetPauseWaiterForTest([pause](int) {
            // exchange(false) makes only the first pause after stuck is set block; later pauses
            // return at once.
            if (pause->stuck.exchange(false)) {
                pause->inside = true;
                // Loops at most 6000 times 10 ms, i.e. one minute, unless letGo is set first.
                for (int i = 0; i < 6000 && !pause->letGo; ++i)
                    QThread::msleep(10);
            }
            return 5;
        });
        // Without a token the thread starts at once and only pauses, so the blocked pause is its
        // next step.
        Main()->StartSession(SessionFixture::kMina, false);  // no token: pauses only
        const QPointer<ResponseEventThread> thread = Head()->GetEventThread();
        QVERIFY(thread);
        stuck = true;
        QTRY_VERIFY_WITH_TIMEOUT(inside, 10000);
        LogTail log;
        // SignOut returns even though the thread is still blocked, and the log records the wait as
        // failed.
        SignOut();
        QVERIFY2(log.Text().contains("finish [eventThread_:0, waited:fail]"), log.Text().constData());
        QVERIFY(thread);
        QVERIFY(thread->isRunning());
        // 200 ms later the thread must still exist, since it is deleted only after it has
        // finished.
        QTest::qWait(200);
        QVERIFY(thread);
        letGo = true;
        // Once let go the thread ends and is deleted, which clears the QPointer.
        QTRY_VERIFY_WITH_TIMEOUT(!thread, 5000 * TimeFactor());
        // Restores the same default waiter initTestCase installed.
        ResponseEventThread::SetPauseWaiterForTest([](int) { return 5; });
    }

    void tokenRefreshOneAtATime()
    {
        SignedInSession();
        // The session's own presence report first.
        QTRY_VERIFY(IsPresenceActive());
        // Requests are counted from here on, after the presence report.
        service_.ClearRequests();
        QSignalSpy tokenTimer(Head()->GetEventThread(), &ResponseEventThread::sig_StartTokenTimer);
        Main()->OnToken();
        // Two calls in a row must lead to a single token POST, as checked below.
        Main()->OnToken();  // every 401 poll asks again
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 5000));
        // The event PUT is taken as the point at which the refresh has completed.
        QVERIFY(QTest::qWaitFor([&] { return !service_.RequestsMatching(Role::Event, "PUT", QStringLiteral("/v3/events/[01]")).isEmpty(); }, 5000));
        QCOMPARE(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token")).size(), 1);
        QVERIFY(Main()->IsSignedIn());
        QTRY_VERIFY(tokenTimer.count() >= 1);
        // The next 401 may ask again.
        Main()->OnToken();
        QTRY_COMPARE(service_.RequestsMatching(Role::Auth, "POST", QStringLiteral("/oauth2/token")).size(), 2);
    }

    void lateEventBaseStartsNothing()
    {
        Response held = Response::Json(QJsonObject{{QStringLiteral("lp_idle_time"), 1}});
        held.mode = Response::Hold;
        service_.Script(Role::Event, "GET", QStringLiteral("/"), Answer(held));
        // The token is not kept; the held event base is all that matters here.
        SignIn(service_);
        Head()->StartSession();
        QVERIFY(QTest::qWaitFor([&] { return service_.HeldCount() == 1; }, 5000));
        // Ending while the event base is still held; its late answer must start no thread and send
        // no poll.
        Head()->EndSession();
        service_.ReleaseHeld();
        // The released answer has come back (or was dropped with the session).
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Head()->GetEventThread(), nullptr);
        QVERIFY(service_.RequestsMatching(Role::Event, "GET", QStringLiteral("/v3/events")).isEmpty());
    }

    void aNewSessionMakesANewTabAndThread()
    {
        SignedInSession();
        const QPointer<MainFeedWidget> tab = Head()->GetFeedTab();
        const QPointer<ResponseEventThread> thread = Head()->GetEventThread();
        // Between the two sessions the old tab and thread are deleted, and the new session makes
        // its own.
        SignOut();
        SignedInSession();
        QTRY_VERIFY(!tab);
        QVERIFY(!thread);
        QVERIFY(Head()->GetFeedTab());
        QVERIFY(Head()->GetEventThread());
    }

    void edgeLimits_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QVector<int>>("limits");
        QTest::newRow("all four") << 200 << QByteArray("{'room_name_usercount':3,'room_max_usercount':90,'note_max_usercount':50,'feed_group_max_usercount':60}")
                                  << QVector<int>{3, 90, 50, 60};
        // Tracing this row: room name 3 is taken, a missing room maximum becomes 200, and missing
        // note and feed group limits become -1.
        QTest::newRow("no note limit: -1") << 200 << QByteArray("{'room_name_usercount':3}") << QVector<int>{3, 200, -1, -1};
        QTest::newRow("no room name count: kept") << 200 << QByteArray("{'note_max_usercount':7}") << QVector<int>{10, 200, 7, -1};
        QTest::newRow("room name count 0: kept") << 200 << QByteArray("{'room_name_usercount':0}") << QVector<int>{10, 200, -1, -1};
        // A 500 answer leaves all four presets as they were.
        QTest::newRow("a failure keeps them") << 500 << QByteArray("{'error':'server_error'}") << QVector<int>{10, 1, 2, 3};
    }
    void edgeLimits()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QVector<int>, limits);
        // The presets differ from every answer's values, so a kept value is visible in the result.
        EdgeLimits::room_name_usercount = 10;
        EdgeLimits::room_max_usercount = 1;
        EdgeLimits::note_max_usercount = 2;
        EdgeLimits::feed_group_max_usercount = 3;
        SignIn(service_);
        // Every Edge GET matching "/" gets this answer with the row's status.
        service_.Script(Role::Edge, "GET", QStringLiteral("/"), Answer(Response::Text(J(body.constData()), status, "application/json")));
        Head()->StartSession();
        // Waits for the limits request and for its answer to come back before reading the limits.
        QVERIFY(service_.WaitForRequests(Role::Edge, 1, 5000));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE((QVector<int>{EdgeLimits::room_name_usercount, EdgeLimits::room_max_usercount, EdgeLimits::note_max_usercount,
                               EdgeLimits::feed_group_max_usercount}),
                 limits);
        Head()->EndSession();
    }

    // ---- notes

    void ownNewNoteAsksForNothing()
    {
        SignedInSession();
        const int asked = NoteCountRequests();
        // The author is kMe, so only the count is asked: no summary and no viewer.
        Queue("{'type':'note.note','note':{'note':901,'team':1,'user':101}}");
        QTRY_VERIFY(NoteCountRequests() > asked);
        // The summary would be asked at the same event as the count.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(SummaryRequests(), 0);
        QVERIFY(Viewers().isEmpty());
    }

    void twoEventsForANoteOpenOneViewer()
    {
        SignedInSession();
        // Opened first so the box also receives the note events that follow.
        Head()->ShowNoteBoxDlg(false);
        const AnnouncementLog announced;
        Queue("{'type':'note.note','note':{'note':902,'team':1,'user':103}}");
        Queue("{'type':'note.note','note':{'note':902,'team':1,'user':103}}");
        // Each event asks for a summary and announces a popup, yet both point at the same note, so
        // only one viewer exists.
        QTRY_COMPARE(SummaryRequests(), 2);
        QTRY_COMPARE(announced.calls,
                     (QStringList{QStringLiteral("ShowNotePopup:902"), QStringLiteral("ShowNotePopup:902")}));
        QCOMPARE(Viewers().size(), 1);
        QCOMPARE(Viewers().first()->GetNoteIndex(), kNoteFromAiko);
        QTRY_VERIFY(Viewers().first()->isMinimized());
        // The note box asked for its first page, then for newer notes on each event.
        QTRY_VERIFY(NoteBoxPageRequests() >= 2);

        // A closed note box is forgotten and gets no more note events; asking makes a new one.
        QPointer<NoteBoxDlg> box = Head()->GetNoteBoxDlg();
        // Closing deletes the box, which the QPointer then shows as null.
        box->close();
        QTRY_VERIFY(!box);
        QCOMPARE(Head()->GetNoteBoxDlg(), nullptr);
        Queue("{'type':'note.note','note':{'note':902,'team':1,'user':103}}");
        // The third event still asks a summary but reuses the existing viewer.
        QTRY_COMPARE(SummaryRequests(), 3);
        QCOMPARE(Viewers().size(), 1);
        // The closed box's request for newer notes can still reach the service on a busy machine,
        // so the new box's first page is counted by its own form.
        const int pagesBefore = NoteBoxFirstPageRequests();
        Head()->ShowNoteBoxDlg(false);
        QVERIFY(Head()->GetNoteBoxDlg());
        // The new box asks for its first page once.
        QTRY_COMPARE(NoteBoxFirstPageRequests(), pagesBefore + 1);
        QVERIFY(WaitForRequestsBack());
        // Checked again once all answers are back, so a late second first-page request would fail
        // the test.
        QCOMPARE(NoteBoxFirstPageRequests(), pagesBefore + 1);
    }

    void noteAlertsOffAskForNothing()
    {
        SignedInSession();
        // With note alerts off the count is still asked, but no summary is.
        AlertStore::GetInstance()->noteAlert_ = 0;
        const int asked = NoteCountRequests();
        Queue("{'type':'note.note','note':{'note':902,'team':1,'user':103}}");
        QTRY_VERIFY(NoteCountRequests() > asked);
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(SummaryRequests(), 0);
    }

    void aViewerWhileLockedShowsAtTheUnlockOnce()
    {
        SignedInSession();
        // While locked, the lock action is disabled.
        Main()->StartAppLock();
        QVERIFY(!Action(QStringLiteral("switch to lock mode"))->isEnabled());
        Queue("{'type':'note.note','note':{'note':902,'team':1,'user':103}}");
        // A viewer for someone else's note is made even while locked, but stays hidden.
        QTRY_COMPARE(Viewers().size(), 1);
        NoteWidget* viewer = Viewers().first();
        QVERIFY(!viewer->isVisible());
        // The unlock shows the waiting viewer minimised.
        Main()->EndAppLock();
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->isMinimized());
        // A note window open at a lock comes back minimised, by the lock itself.
        viewer->showNormal();
        Main()->StartAppLock();
        QVERIFY(!viewer->isVisible());
        Main()->EndAppLock();
        QVERIFY(viewer->isMinimized());
        // The received note's own showing was once: a viewer put away stays away at the next unlock.
        viewer->hide();
        Main()->StartAppLock();
        Main()->EndAppLock();
        // Once hidden by the user, the viewer stays hidden through a later lock and unlock.
        QVERIFY(!viewer->isVisible());
    }

    void logOutForgetsTheAlerts()
    {
        SignedInSession();
        AlertStore* store = AlertStore::GetInstance();
        store->noteAlert_ = 1;
        // Room 502's alert is turned off before the sign-out so its reset is visible.
        store->SetRoomAlert(502, false);
        SignOut();
        // The sign-out sets the note alert to -1 and room 502 reads on again.
        QCOMPARE(store->noteAlert_, -1);
        QVERIFY(store->IsRoomAlertOn(502));
        QCOMPARE(Head()->GetEventThread(), nullptr);
        QVERIFY(!Action(QStringLiteral("logout"))->isEnabled());
        QVERIFY(!Action(QStringLiteral("switch to lock mode"))->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs initTestCase, then init, each test and cleanup in
// turn, and cleanupTestCase last.
QTEST_MAIN(TestHeadWidget)
#include "tst_headwidget.moc"
