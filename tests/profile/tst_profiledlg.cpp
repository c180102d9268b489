// The colleague profile window against the local service: the one load per window and its
// failures, the rows as the answer fills them, the action buttons, the editions' rows and links,
// the photo and its viewer, and the live refresh from announced profile changes.

#include "tests/profile/ProfileFixture.h"
#include "tests/support/AnnouncementLog.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/WatchedFolder.h"

#include "app/CommonUtilFolders.h"
#include "app/CommonUtilWindow.h"
#include "app/GlobalConfig.h"
#include "edition/CustomData.h"
#include "edition/CustomUserInfo.h"
#include "events/PushNotifier.h"
#include "image/PixPool.h"
#include "image/ProfileImageViewer.h"
#include "profile/ProfileDlg.h"
#include "widgets/ContentsBrowser.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDir>
#include <QtCore/QJsonDocument>
#include <QtGui/QClipboard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace ProfileFixture;

// Drives ProfileDlg windows against a scripted local service and checks what a colleague's profile
// shows and does. Most tests follow one path: script the answer for a user's load address (Serve
// or service_.Script), Open a window, WaitLoaded until the posts button appears, then read named
// child widgets or the recorders host_, session_, shell_, MsgBoxRecorder and AnnouncementLog. The
// service, host, session provider and shell are installed once for the whole run, reset in init
// before every test, and cleanup deletes any profile window still open. Response is registered as
// a metatype so it can be a QTest data column in failedLoadShowsTheBoxAndCloses.
Q_DECLARE_METATYPE(LocalService::Response)

namespace {

// Load address for colleague 104 in team 1; with an organisation index its value is appended as
// one more segment, as the "organisation 5" row expects "/v1/user/104/team/1/5".
const QString kLoadPath = QStringLiteral("/v1/user/104/team/1");

// An edition record of type 2 with one colleague's customer data.
class Customer : public CustomData
{
public:
    // The team argument is ignored: colleague 104 gets hotline 1234 and the absence "Away", any
    // other user gets a record with no absence. editionTwoHotlineAfterTheWorkPhone expects both
    // 104 values on screen.
    custom_user_info GetUserInfo(quint64, quint64 user) override
    {
        custom_user_info info;
        if (user == 104) {
            info.id = QStringLiteral("C-104");
            info.hotline = QStringLiteral("1234");
            info.absence = QStringLiteral("Away");
        } else {
            info.id = QStringLiteral("C-me");
            info.hotline = QStringLiteral("99");
        }
        return info;
    }
    // Records each request as "team,user", so a single load of 104 in team 1 leaves exactly
    // {"1,104"}.
    void RequestUserInfo(quint64 team, quint64 user) override { asked << QStringLiteral("%1,%2").arg(team).arg(user); }

    // Filled only by RequestUserInfo; compared whole, so a second request for the same user fails
    // the test.
    QStringList asked;
};

// Builds the service's answer for colleague 104; each key of changes is inserted after the
// template, replacing it or adding it, so Liam({{"status","block"}}) differs from the default only
// in status.
QJsonObject Liam(const QJsonObject& changes = {})
{
    QJsonObject json = QJsonDocument::fromJson(J(R"({'index':104,'account':'liam.oconnor',
        'email':'liam@vrel.example','status':'approval','is_active':true,'message':'At the desk',
        'phone':'02-555-0100','mobile':'010-1','position':'Senior','job_title':'Engineer',
        'department':{'index':13,'name':'Platform','parent':10}})")).object();
    json.insert(QStringLiteral("name"), QStringLiteral("Liam O'Connor"));
    // Replacement is per top-level key: a department object in changes replaces the whole template
    // department rather than merging index, name and parent.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        json.insert(it.key(), it.value());
    return json;
}

}  // namespace

// One test object for the whole run; the members below are created once and shared by every test,
// which is why init resets them.
class TestProfileDlg : public QObject
{
    Q_OBJECT

    LocalService service_;
    // Installed before any window exists, so the compared texts such as "Private chat" or "Dormant
    // user" are the English ones.
    QTranslator english_;
    // Records what the window asks of the host (screens, chats, opened rooms, events); init
    // replaces it with a fresh Host so directRooms set by one test cannot reach the next.
    Host host_;
    Session session_;
    // Created once in initTestCase and installed as the desktop shell; its urls list holds each
    // address the window asked to open and is cleared in init.
    Shell* shell_ = nullptr;
    // Supplies the markup-like text for markupReadsAsWritten and, through takeOpened, what was
    // opened; those tests expect that list to stay empty.
    WatchedFolder watched_;

    // Searches all descendants by object name and returns nullptr when none matches.
    template <class T>
    static T* Child(QWidget* window, const char* name)
    {
        return window->findChild<T*>(QLatin1String(name));
    }
    static QLabel* Label(QWidget* window, const char* name) { return Child<QLabel>(window, name); }
    static QSkinButton* Button(QWidget* window, const char* name) { return Child<QSkinButton>(window, name); }
    static QString StatusText(QWidget* window)
    {
        // The status row is a ContentsBrowser rather than a QLabel, so its text is read as plain
        // text.
        return Child<ContentsBrowser>(window, "label_status_msg_")->toPlainText();
    }

    // Scripts only the default load address; tests for another user or an error answer call
    // service_.Script themselves.
    void Serve(const QJsonObject& answer)
    {
        service_.Script(Role::Auth, "GET", kLoadPath, Answer(Response::Json(answer)));
    }

    // Counts recorded requests matching method and path; the path acts as a pattern, as the
    // "/v1/user/.*" query in firstShowLoadsOnceWithTheOrganisation shows.
    int Loads(const QString& path = kLoadPath) const { return service_.RequestsMatching(Role::Auth, "GET", path).size(); }

    // Shown and loaded (the buttons appear with the answer).
    QPointer<ProfileDlg> Open(const user_info& entry = Member(104, QStringLiteral("Liam O'Connor")))
    {
        // Held by QPointer so a test sees null once the window deletes itself; with
        // WA_DeleteOnClose, closing or a button that closes the window destroys it, which
        // QTRY_VERIFY(!window) waits for.
        QPointer<ProfileDlg> window = new ProfileDlg(nullptr, entry);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Showing the window is what starts its load, so the service must be scripted before Open.
        window->show();
        return window;
    }
    static bool WaitLoaded(ProfileDlg* window)
    {
        // The posts button stays hidden until the answer is handled (see noButtonBeforeTheAnswer),
        // so its visibility marks the end of loading; gives up after 10 seconds.
        return LocalService::SpinUntil([window] { return Button(window, "personalButton_")->isVisible(); }, 10000);
    }

private slots:
    void initTestCase()
    {
        // Order matters: the session provider, host and shell must be in place before any window
        // is created, since windows reach them through the OrgSession and DesktopShell singletons.
        QVERIFY(InstallEnglish(english_));
        QVERIFY(StartService(service_));
        OrgSession::GetInstance()->SetHost(&host_);
        OrgSession::GetInstance()->SetProvider(&session_);
        shell_ = new Shell;
        DesktopShell::InstallForTest(shell_);
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        // Every test starts signed in as 101, under edition 4, with team one stored; tests needing
        // another edition call InstallEdition again.
        SignIn(service_, 101);
        InstallEdition(4);
        StoreTeamOne();
        // Clears the in-memory photo cache so a picture fetched by an earlier test is asked for
        // again.
        PixPool::ClearAll();
        // The disk cache outlives the process: a photo cached by an earlier run, whose service had the
        // same port, would be found instead of asked for.
        QDir(CommonUtil::GetThumbFolder()).removeRecursively();
        host_ = Host();
        session_.calls.clear();
        // Viewer 101 differs from the shown colleague 104, so own-profile buttons appear only when
        // a test sets me to 104.
        session_.me = 101;
        shell_->urls.clear();
    }

    void cleanup()
    {
        // Collected first: a window takes its own windows with it (a tool tip shown over a row).
        QList<QPointer<ProfileDlg>> windows;
        // Windows are gathered before any is deleted, so deleting one cannot change the list being
        // walked.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* profile = qobject_cast<ProfileDlg*>(window))
                windows << profile;
        }
        // A window deleted as the child of one deleted before it leaves its QPointer null, and
        // deleting a null pointer does nothing, so none is freed twice.
        for (const QPointer<ProfileDlg>& window : windows)
            delete window.data();
    }

    void cleanupTestCase()
    {
        // Detaches the singletons from host_, session_ and the shell, which are destroyed with the
        // test object after this returns.
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        DesktopShell::InstallForTest(nullptr);
    }

    // ---- loading

    void firstShowLoadsOnceWithTheOrganisation_data()
    {
        // Organisation 0 means none and keeps the base address; 5 adds "/5".
        QTest::addColumn<quint64>("organization");
        QTest::addColumn<QString>("path");
        QTest::newRow("no organisation") << quint64(0) << kLoadPath;
        QTest::newRow("organisation 5") << quint64(5) << kLoadPath + QStringLiteral("/5");
    }
    void firstShowLoadsOnceWithTheOrganisation()
    {
        QFETCH(quint64, organization);
        QFETCH(QString, path);
        Serve(Liam());
        user_info entry = Member(104, QStringLiteral("Liam O'Connor"));
        entry.organization_index = organization;
        const QPointer<ProfileDlg> window = Open(entry);
        QVERIFY(WaitLoaded(window));
        // Hiding, showing again and resizing through widths 710 to 890 in steps of 20 must not
        // start another load.
        window->hide();
        window->show();
        for (int width = 710; width < 900; width += 20)
            window->resize(width, window->height());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Loads(path), 1);
        // Exactly one request to any /v1/user/ address, so no second load reached the service
        // under a different address either.
        QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/user/.*")).size(), 1);
        // The profile screen is reported to the host once, despite the second show.
        QCOMPARE(host_.screens, QStringList{QStringLiteral("Profile")});
    }

    void failedLoadShowsTheBoxAndCloses_data()
    {
        // 403 and 500 give different notices; an empty object for 106, a user the store does not
        // hold, is treated as a permission failure.
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QString>("box");
        QTest::newRow("403") << Response::Error(403, "forbidden") << QStringLiteral("Notice/You do not have permission.");
        QTest::newRow("500") << Response::Error(500, "server_error") << QStringLiteral("Notice/Unknown error occurred.");
        QTest::newRow("{} and unknown to the store") << Response::Json(QJsonObject())
                                                     << QStringLiteral("Notice/You do not have permission.");
    }
    void failedLoadShowsTheBoxAndCloses()
    {
        QFETCH(Response, answer);
        QFETCH(QString, box);
        MsgBoxRecorder boxes;
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/106/team/1"), Answer(answer));
        const QPointer<ProfileDlg> window = Open(Member(106, QStringLiteral("Sofia Rossi")));
        // The window closes itself after the notice; the QPointer turns null once it is deleted.
        QTRY_VERIFY_WITH_TIMEOUT(!window, 10000);
        QCOMPARE(boxes.Texts(), QStringList{box});
    }

    // An empty answer for 104, who is in the store, is filled from stored data with no notice; the
    // name row then shows the stored name followed by empty parentheses.
    void emptyAnswerFallsBackToTheStore()
    {
        MsgBoxRecorder boxes;
        Serve(QJsonObject());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QVERIFY(boxes.calls.isEmpty());
        QCOMPARE(Label(window, "label_name_")->text(), QStringLiteral("Liam O'Connor ()"));
    }

    // A box of a failed load is shown after the answer was handled; a window deleted while the
    // box is open (a log-out) is not touched afterwards.
    void windowGoneWhileTheBoxIsOpen()
    {
        MsgBoxRecorder boxes;
        QPointer<ProfileDlg> window;
        // The hook stands in for the notice: it records the call, deletes the window as a log-out
        // would, and returns Ok; the test passes only if the window does not reach its deleted
        // self afterwards.
        MsgBox::SetHookForTest([&](const msgbox_call& call) {
            boxes.calls << call;
            delete window.data();
            return QMessageBox::Ok;
        });
        service_.Script(Role::Auth, "GET", kLoadPath, Answer(Response::Error(403, "forbidden")));
        window = Open();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 1, 10000);
        QVERIFY(!window);
    }

    // ---- rows

    void statusMessageRow_data()
    {
        // An inactive user shows "Dormant user" even with status approval; an unknown status shows
        // nothing at all.
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("active");
        QTest::addColumn<QString>("shown");
        QTest::newRow("approval") << QStringLiteral("approval") << true << QStringLiteral("At the desk");
        QTest::newRow("dormant") << QStringLiteral("approval") << false << QStringLiteral("Dormant user");
        QTest::newRow("waiting") << QStringLiteral("waiting") << true << QStringLiteral("Who's waiting to join");
        QTest::newRow("block") << QStringLiteral("block") << true << QStringLiteral("Disabled user");
        QTest::newRow("unknown") << QStringLiteral("other") << true << QString();
    }
    void statusMessageRow()
    {
        QFETCH(QString, status);
        QFETCH(bool, active);
        QFETCH(QString, shown);
        Serve(Liam({{QStringLiteral("status"), status}, {QStringLiteral("is_active"), active}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QCOMPARE(StatusText(window), shown);
    }

    void birthdayRow_data()
    {
        // Style 0 shows year-month-day with leading zeros dropped; style 2 accepts only month and
        // day. A year under style 2, or month 00 under style 0, leaves the row empty.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("style 0 with year") << 0 << QStringLiteral("1985-03-07") << QStringLiteral("1985-3-7");
        QTest::newRow("style 2 month and day") << 2 << QStringLiteral("03-07") << QStringLiteral("3month 7day");
        QTest::newRow("style 2 with a year") << 2 << QStringLiteral("1985-03-07") << QString();
        QTest::newRow("style 0 month 0") << 0 << QStringLiteral("1985-00-07") << QString();
    }
    void birthdayRow()
    {
        QFETCH(int, style);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // InstallEdition returns the installed edition's config, whose date style is set before
        // the window reads it.
        InstallEdition(0)->profileDateMode_ = style;
        Serve(Liam({{QStringLiteral("birthday"), stored}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QCOMPARE(Label(window, "label7_birthday_")->text(), shown);
    }

    void valuesArePlainText()
    {
        InstallEdition(0);
        Serve(Liam({{QStringLiteral("name"), QStringLiteral("<i>x</i>")},
                    {QStringLiteral("phone"), QStringLiteral("<b>1</b>")}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QCOMPARE(Label(window, "label_name_")->text(), QStringLiteral("<i>x</i>"));
        QCOMPARE(Label(window, "label_name_")->textFormat(), Qt::PlainText);
        QCOMPARE(Label(window, "label4_phone_")->text(), QStringLiteral("<b>1</b>"));
        QCOMPARE(Label(window, "label4_phone_")->textFormat(), Qt::PlainText);
        // The department row shows the parent's name and the department's joined by " > ", here
        // "Vrel Works HQ > Platform".
        QCOMPARE(Child<QLineEdit>(window, "label3_department_edit_")->text(), QStringLiteral("Vrel Works HQ > Platform"));
        QCOMPARE(Label(window, "label2_jobtitle_")->text(), QStringLiteral("Engineer"));
        QCOMPARE(Label(window, "label1_position_")->text(), QStringLiteral("Senior"));
    }

    // A text from the service that looks like markup, in each row: the row shows it as written
    // (cut at the row's end at most), the department's tool tip reads as written, and showing and
    // hovering load nothing the markup names.
    void markupReadsAsWritten_data()
    {
        // The last row puts an ampersand before markup in the department, which must reach the row
        // and its tool tip unchanged.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        const QString hostile = watched_.hostile(QStringLiteral("Aiko "));
        QTest::newRow("name") << QStringLiteral("name") << QStringLiteral("label_name_") << hostile;
        QTest::newRow("position") << QStringLiteral("position") << QStringLiteral("label1_position_") << hostile;
        QTest::newRow("job title") << QStringLiteral("job_title") << QStringLiteral("label2_jobtitle_") << hostile;
        QTest::newRow("phone") << QStringLiteral("phone") << QStringLiteral("label4_phone_") << hostile;
        QTest::newRow("email") << QStringLiteral("email") << QStringLiteral("label6_email_") << hostile;
        QTest::newRow("status message") << QStringLiteral("message") << QStringLiteral("label_status_msg_") << hostile;
        QTest::newRow("department") << QStringLiteral("department") << QStringLiteral("label3_department_edit_")
                                    << hostile;
        QTest::newRow("department with an ampersand") << QStringLiteral("department")
                                                      << QStringLiteral("label3_department_edit_")
                                                      << QStringLiteral("R&D <b>Lab</b>");
    }
    void markupReadsAsWritten()
    {
        QFETCH(QString, field);
        QFETCH(QString, row);
        QFETCH(QString, text);
        QVERIFY(watched_.isValid());
        InstallEdition(0);
        if (field == QLatin1String("department")) {
            // The name is set in the store as well as in the answer, so the row carries the text
            // whichever source it reads.
            TeamPool::GetDepartment(1, 13)->name = text;
            QJsonObject department{{QStringLiteral("index"), 13}, {QStringLiteral("name"), text},
                                   {QStringLiteral("parent"), 10}};
            Serve(Liam({{QStringLiteral("department"), department}}));
        } else {
            Serve(Liam({{field, text}}));
        }
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        // Grabbing lays out and paints the window, so rows are cut to their widths before their
        // texts are read.
        window->grab();
        QWidget* shown = Child<QWidget>(window, row.toLatin1().constData());
        QVERIFY(shown);
        // Cut at the row's end, the rest reads as written.
        const auto readsAsWritten = [&text](const QString& value) {
            // A cut value passes when its part before the ellipsis U+2026 starts the text; for
            // "Aiko <b>x</b>" shown as "Aiko <b…", "Aiko <b" is a prefix, so it reads as written.
            return value == text || (value.endsWith(QChar(0x2026)) && text.startsWith(value.chopped(1)));
        };
        if (auto* label = qobject_cast<QLabel*>(shown)) {
            QCOMPARE(label->textFormat(), Qt::PlainText);
            QVERIFY2(readsAsWritten(label->text()), qPrintable(label->text()));
        } else if (auto* browser = qobject_cast<ContentsBrowser*>(shown)) {
            QVERIFY2(readsAsWritten(browser->toPlainText()), qPrintable(browser->toPlainText()));
        } else {
            auto* edit = qobject_cast<QLineEdit*>(shown);
            QVERIFY(edit);
            // The whole path as the tool tip of a path cut to the row's width.
            const QString whole = QStringLiteral("Vrel Works HQ > ") + text;
            // A path that fits needs no tool tip; the early return still checks that nothing was
            // opened.
            if (edit->text() == whole) {
                QVERIFY(edit->toolTip().isEmpty());
                QCOMPARE(watched_.takeOpened(), QStringList());
                return;
            }
            // A cut path carries the whole path as a plain tool tip, and hovering shows it
            // unchanged.
            QCOMPARE(edit->toolTip(), CommonUtil::PlainToolTip(whole));
            QCOMPARE(ShownToolTip::Hover(edit), whole);
        }
        QCOMPARE(watched_.takeOpened(), QStringList());
    }

    // ---- buttons

    void noButtonBeforeTheAnswer()
    {
        Response held = Response::Json(Liam());
        // Hold keeps the answer back until ReleaseHeld, so the buttons are checked while the load
        // is still open.
        held.mode = Response::Hold;
        service_.Script(Role::Auth, "GET", kLoadPath, Answer(held));
        const QPointer<ProfileDlg> window = Open();
        // Waits for the request itself, so the window is known to be loading rather than not yet
        // started.
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        for (const char* name : {"editButton_", "chattingButton_", "noteButton_", "personalButton_"})
            QVERIFY(!Button(window, name)->isVisible());
        // Released and awaited so the window finishes loading before cleanup deletes it.
        service_.ReleaseHeld();
        QVERIFY(WaitLoaded(window));
    }

    void buttonsByWhoseProfile_data()
    {
        QTest::addColumn<quint64>("me");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("enabled");
        // Posts stay usable whatever the status; chat and note are shown but disabled for waiting,
        // exit, deny and block.
        const QStringList others{QStringLiteral("Private chat"), QStringLiteral("Note"), QStringLiteral("View posts")};
        QTest::newRow("own") << quint64(104) << QStringLiteral("approval")
                             << QStringList{QStringLiteral("Edit profile"), QStringLiteral("View posts")}
                             << QStringList{QStringLiteral("Edit profile"), QStringLiteral("View posts")};
        QTest::newRow("another") << quint64(101) << QStringLiteral("approval") << others << others;
        for (const char* status : {"waiting", "exit", "deny", "block"})
            QTest::newRow(status) << quint64(101) << QString::fromLatin1(status) << others
                                  << QStringList{QStringLiteral("View posts")};
    }
    void buttonsByWhoseProfile()
    {
        QFETCH(quint64, me);
        QFETCH(QString, status);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, enabled);
        session_.me = me;
        Serve(Liam({{QStringLiteral("status"), status}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QStringList visible;
        QStringList usable;
        // Lists are built in this button order, so the expected lists follow it too: edit, chat,
        // note, posts.
        for (const char* name : {"editButton_", "chattingButton_", "noteButton_", "personalButton_"}) {
            QSkinButton* button = Button(window, name);
            if (button->isVisible())
                visible << button->text();
            if (button->isVisible() && button->isEnabled())
                usable << button->text();
        }
        QCOMPARE(visible, shown);
        QCOMPARE(usable, enabled);
    }

    void blockedUserWithADirectRoom()
    {
        // Key "1|104" gives the existing direct room 511 with 104 in team 1; with it, chat stays
        // usable for a blocked colleague while note does not.
        host_.directRooms.insert(QStringLiteral("1|104"), 511);
        Serve(Liam({{QStringLiteral("status"), QStringLiteral("block")}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QVERIFY(Button(window, "chattingButton_")->isEnabled());
        QVERIFY(!Button(window, "noteButton_")->isEnabled());
        QTest::mouseClick(Button(window, "chattingButton_"), Qt::LeftButton);
        // The click opens room 511 instead of starting a new chat.
        QCOMPARE(host_.opened, QList<quint64>{511});
        QVERIFY(host_.chats.isEmpty());
    }

    void chatStartsClosesAndCounts()
    {
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QTest::mouseClick(Button(window, "chattingButton_"), Qt::LeftButton);
        // A new chat is started once for team 1 with 104, then the window closes and one analytics
        // event is recorded.
        QCOMPARE(host_.chats, QStringList{QStringLiteral("1,0,104")});
        QTRY_VERIFY(!window);
        QCOMPARE(host_.events, QStringList{QStringLiteral("04_Profile/0401_Private_Chat_Start/040101_Private_Chat")});
    }

    void otherButtonsOpenAndClose_data()
    {
        QTest::addColumn<quint64>("me");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("call");
        QTest::newRow("note") << quint64(101) << QStringLiteral("noteButton_") << QStringLiteral("ShowNewNote:1,104");
        QTest::newRow("posts") << quint64(101) << QStringLiteral("personalButton_")
                               << QStringLiteral("ShowPersonalFeed:1,104");
        QTest::newRow("edit") << quint64(104) << QStringLiteral("editButton_") << QStringLiteral("ShowProfileEdit");
    }
    void otherButtonsOpenAndClose()
    {
        QFETCH(quint64, me);
        QFETCH(QString, button);
        QFETCH(QString, call);
        session_.me = me;
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        // Each button records one session call with team and user where they apply, and then the
        // window closes.
        QTest::mouseClick(window->findChild<QSkinButton*>(button), Qt::LeftButton);
        QCOMPARE(session_.calls, QStringList{call});
        QTRY_VERIFY(!window);
    }

    // ---- editions

    void editionFourMailLinkOnlyOpensMailto()
    {
        Serve(Liam({{QStringLiteral("email"), QStringLiteral("a&b@x.example")}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QLabel* email = Label(window, "label6_email_");
        // Under edition 4 the mail row is a link, so its text must escape the address: & becomes
        // &amp;.
        QCOMPARE(email->textFormat(), Qt::RichText);
        QVERIFY(email->text().contains(QStringLiteral(">a&amp;b@x.example</a>")));
        // Takes the href between the first two double quotes of the link markup.
        const int start = email->text().indexOf(QLatin1Char('"')) + 1;
        const QString href = email->text().mid(start, email->text().indexOf(QLatin1Char('"'), start) - start);
        emit email->linkActivated(href);
        // A second, non-mail link is sent too; only the mail link may reach the shell, so exactly
        // one URL is recorded.
        emit email->linkActivated(QStringLiteral("file:///etc/passwd"));
        QCOMPARE(shell_->urls.size(), 1);
        // In the opened address the ampersand is percent-encoded, so it cannot split the mailto
        // address.
        QCOMPARE(shell_->urls.first().toEncoded(), QByteArray("mailto:a%26b@x.example"));
    }

    void editionFourStatusRowOnlyWithAStatus_data()
    {
        QTest::addColumn<QString>("userStatus");
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("Away") << QStringLiteral("Away") << true;
    }
    void editionFourStatusRowOnlyWithAStatus()
    {
        QFETCH(QString, userStatus);
        QFETCH(bool, shown);
        Serve(Liam({{QStringLiteral("user_status"), userStatus}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        // Both the status row and its caption label appear only when user_status is non-empty.
        QCOMPARE(Label(window, "label0_status_")->isVisible(), shown);
        QCOMPARE(Label(window, "label0_")->isVisible(), shown);
    }

    // The consignee is asked once per load, however often the window is resized.
    void editionFourConsigneeAskedOnce()
    {
        service_.State().Update([](QJsonObject& data) {
            // The service's state maps 104 to 105, whose stored name the consignee row shows once
            // it arrives.
            data.insert(QStringLiteral("alternatives"), QJsonObject{{QStringLiteral("104"), 105}});
        });
        Serve(Liam({{QStringLiteral("extra"), QJsonObject{{QStringLiteral("vrel"), QJsonObject{}}}}}));
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QTRY_VERIFY_WITH_TIMEOUT(Label(window, "label16_text_")->isVisible(), 10000);
        QCOMPARE(Label(window, "label16_text_")->text(), QStringLiteral("Wei Chen"));
        // Twenty resizes, widths 700 to 795 in steps of 5, must not ask for the consignee again.
        for (int i = 0; i < 20; ++i)
            window->resize(700 + i * 5, window->height());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/internal/user/alternative/1/104")).size(), 1);
    }

    void debugTitle()
    {
        // The config singleton may not exist yet; it is created with the application as parent.
        GlobalConfig* config = GlobalConfig::GetInstance() ? GlobalConfig::GetInstance()
                                                           : GlobalConfig::CreateInstance(qApp);
        config->SetDebugMode(true);
        ProfileDlg window(nullptr, Member(104, QStringLiteral("Liam O'Connor")));
        // Debug mode needs to be on only while the window is built; the title keeps team 1 and
        // user 104 after it is turned off.
        config->SetDebugMode(false);
        QCOMPARE(window.windowTitle(), QStringLiteral("Profile - [1 - 104]"));
    }

    void editionThreeClickCopies_data()
    {
        QTest::addColumn<int>("move");
        QTest::addColumn<bool>("copied");
        QTest::newRow("click") << 5 << true;
        QTest::newRow("drag") << 30 << false;
    }
    void editionThreeClickCopies()
    {
        QFETCH(int, move);
        QFETCH(bool, copied);
        InstallEdition(3);
        // Cleared first so a copy from an earlier test cannot satisfy the check.
        QGuiApplication::clipboard()->clear();
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        const AnnouncementLog announced;
        QLabel* email = Label(window, "label6_email_");
        QTest::mousePress(email, Qt::LeftButton, {}, QPoint(2, 2));
        // A 5-pixel move between press and release still counts as a click and copies; 30 pixels
        // counts as a drag and copies nothing.
        QTest::mouseRelease(email, Qt::LeftButton, {}, QPoint(2 + move, 2));
        QCOMPARE(QGuiApplication::clipboard()->text() == QStringLiteral("liam@vrel.example"), copied);
        QCOMPARE(announced.calls, copied ? QStringList{QStringLiteral("ShowTrayMessage:Notice,Copied to clipboard.")} : QStringList());
    }

    void editionTwoHotlineAfterTheWorkPhone()
    {
        EditionConfig* edition = InstallEdition(2);
        Customer customer;
        edition->customData_ = &customer;
        // Unhook's destructor clears the edition's pointer on every exit, including a failed
        // QVERIFY return, so the edition never points at the destroyed local customer.
        struct Unhook
        {
            EditionConfig* edition;
            ~Unhook() { edition->customData_ = nullptr; }
        } unhook{edition};
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QCOMPARE(customer.asked, QStringList{QStringLiteral("1,104")});
        QCOMPARE(Label(window, "label4_phone_")->text(), QStringLiteral("02-555-0100 (Hotline 1234)"));
        QCOMPARE(Label(window, "label8_text_")->text(), QStringLiteral("Away"));
        // Deleted while customer still exists, rather than later in cleanup after customer is
        // gone.
        delete window.data();
    }

    // ---- photo

    void photoPressOpensOneViewer()
    {
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QWidget* photo = Child<QWidget>(window, "imageWidget_");
        QTest::mousePress(photo, Qt::LeftButton, {}, QPoint(photo->width() / 2, 60));
        // Two presses on the photo must still leave one visible viewer.
        QTest::mousePress(photo, Qt::LeftButton, {}, QPoint(photo->width() / 2, 60));
        const QList<ProfileImageViewer*> viewers = [] {
            QList<ProfileImageViewer*> found;
            for (QWidget* widget : QApplication::topLevelWidgets())
                if (auto* viewer = qobject_cast<ProfileImageViewer*>(widget); viewer && viewer->isVisible())
                    found << viewer;
            return found;
        }();
        QCOMPARE(viewers.size(), 1);
        const QPointer<ProfileImageViewer> viewer = viewers.first();
        QCOMPARE(viewer->CurrentFile().name, QStringLiteral("Liam O'Connor"));
        QCOMPARE(viewer->CurrentFile().type, 2);
        QCOMPARE(viewer->CurrentFile().owner, quint64(0));
        // Closing the window takes the viewer with it; its QPointer turns null.
        window->close();
        QTRY_VERIFY(!viewer);
    }

    void failedPhotoIsAskedAgainByTheNextWindow()
    {
        // The file service fails the 1024-pixel picture of 102.
        service_.Script(Role::File, "GET", QStringLiteral("/r1024x1024/profile/102.png"),
                        Answer(Response::Error(500, "server_error")));
        user_info jonas = Member(102, QStringLiteral("Jonas Berg"));
        jonas.profile_image = service_.State().User(102).value(QStringLiteral("profile_image")).toString();
        TeamPool::InsertUser(jonas);
        QJsonObject answer = Liam({{QStringLiteral("index"), 102}, {QStringLiteral("profile_image"), jonas.profile_image}});
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/102/team/1"), Answer(Response::Json(answer)));
        for (int round = 1; round <= 2; ++round) {
            const QPointer<ProfileDlg> window = Open(jonas);
            QVERIFY(WaitLoaded(window));
            QVERIFY(service_.WaitForRequests(Role::File, round, 10000));
            QVERIFY(WaitForRequestsBack());
            // A failed fetch leaves no thumb behind, so the next window has to ask again.
            QVERIFY(!PixPool::HasThumb(PixPool::GetProfileThumbUrl(1, 102, 1024)));
            delete window.data();
        }
        // Two rounds, two file requests: the failure was not remembered.
        QCOMPARE(service_.RequestCount(Role::File), 2);
    }

    // Liam's answer has no picture address, so no file request may be made.
    void noPictureAddressAsksNothing()
    {
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QVERIFY(NothingReached(service_, Role::File));
    }

    // ---- live refresh

    void announcedChangeRefillsWithoutARequest()
    {
        Serve(Liam());
        const QPointer<ProfileDlg> window = Open();
        QVERIFY(WaitLoaded(window));
        QCOMPARE(StatusText(window), QStringLiteral("At the desk"));
        const int loads = service_.RequestCount(Role::Auth);
        // The stored user is changed and announced; the window refills from the announcement
        // alone.
        user_info changed = *TeamPool::GetUser(1, 104, 0);
        changed.message = QStringLiteral("Back at five");
        emit OrgSession::GetInstance()->sig_ProfileChanged(QVector<user_info>{changed});
        // Checked without waiting: the row is refilled while the signal is handled.
        QCOMPARE(StatusText(window), QStringLiteral("Back at five"));
        QVERIFY(NothingReached(service_, Role::File));
        QCOMPARE(service_.RequestCount(Role::Auth), loads);

        // Borrows 102's picture address from the service state so that 104 now has a picture the
        // file service can serve.
        changed.profile_image = service_.State().User(102).value(QStringLiteral("profile_image")).toString();
        TeamPool::InsertUser(changed);
        emit OrgSession::GetInstance()->sig_ProfileChanged(QVector<user_info>{changed});
        // Taken right after the announcement, before the picture is answered, so it still shows
        // the default picture.
        const QImage before = Child<QWidget>(window, "imageWidget_")->grab().toImage();
        QVERIFY(service_.WaitForRequests(Role::File, 1, 10000));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role::File), 1);
        // The picture is fetched once and no profile load is made.
        QCOMPARE(service_.RequestCount(Role::Auth), loads);
        // The new picture replaces the default one.
        QTRY_VERIFY_WITH_TIMEOUT(Child<QWidget>(window, "imageWidget_")->grab().toImage() != before, 5000);
    }
};

// Creates the application object the widget tests need and runs every private slot as a test.
QTEST_MAIN(TestProfileDlg)
#include "tst_profiledlg.moc"
