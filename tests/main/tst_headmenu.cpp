// The top bar's main menu: what it holds in each edition, its team links, and what its entries
// do (log-out, quit, rights, notices in the browser, launchers, the once-only dialogs).

#include "tests/main/HeadFixture.h"

#include "api/TeamRecords.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "config/MainConfigDlg.h"
#include "events/ResponseEventThread.h"
#include "login/VersionDlg.h"
#include "main/TeamLinkMenu.h"
#include "main/WebWindow.h"
#include "org/TeamPool.h"
#include "profile/UserExtra.h"
#include "resources/HolvikResources.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QDateTime>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>

using namespace HeadFixture;

namespace {

// The top bar's menu button. Its badge reads "N" while unchecked notices are counted, and is empty
// once they are seen.
QSkinButton* MenuButton()
{
    return Head()->findChild<QSkinButton*>(QStringLiteral("menuButton_"));
}

// A team whose direct link needs an address, a width and a height. teamLinks leaves out each one
// in turn to show all three are required.
team_info Team(quint64 index, const char* url, int width, int height)
{
    team_info team;
    team.index = index;
    team.name = QStringLiteral("Team %1").arg(index);
    team.direct_url = QLatin1String(url);
    team.direct_width = width;
    team.direct_height = height;
    return team;
}

EditionLauncher Launcher(const QString& label, const QString& program, const QString& arguments)
{
    EditionLauncher launcher;
    launcher.label = label;
    launcher.program = program;
    launcher.arguments = arguments;
    return launcher;
}

}  // namespace

// Each case gets a new recording shell, which keeps the URLs the program asks the desktop to open
// and answers with a chosen success. cleanup signs out, removes the shell and empties the team
// pool, so teams and sessions don't carry into the next case.
class TestHeadMenu : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;
    RecordingShell* shell_ = nullptr;

private slots:
    void initTestCase()
    {
        QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString()));
    }

    void init()
    {
        QVERIFY(ResetService(service_));
        // A fresh recorder per case, so opened starts empty for each comparison.
        shell_ = new RecordingShell;
        DesktopShell::InstallForTest(shell_);
        boxes_.shown.clear();
    }

    void cleanup()
    {
        SignOut();
        DesktopShell::InstallForTest(nullptr);
        TeamPool::Clear();
    }

    void cleanupTestCase()
    {
        EndTestCase(service_);
    }

    // ---- contents

    void contents_data()
    {
        // Entries are written as the menu lists them: "-" is a separator and name{...} is a
        // submenu with its entries. The edition type and the support, homepage, launcher and notes
        // settings decide which entries appear.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("support");
        QTest::addColumn<QString>("homepage");
        QTest::addColumn<int>("launchers");
        QTest::addColumn<bool>("notes");
        QTest::addColumn<QStringList>("entries");
        const QString tool = QStringLiteral("tool{search,-,colleagues,conversations,Note,notify}");
        const QStringList tail{QStringLiteral("-"), QStringLiteral("config"), QStringLiteral("switch to lock mode"),
                               QStringLiteral("logout"), QStringLiteral("quit")};
        // Type 4 has no notices entry. Without support or homepage, "about" stands alone instead
        // of inside an info submenu.
        QTest::newRow("type 4: no notices; no support or homepage: about alone")
            << 4 << QString() << QString() << 0 << true
            << (QStringList{QStringLiteral("-"), QStringLiteral("make team"), QStringLiteral("-"), tool,
                            QStringLiteral("about")} + tail);
        QTest::newRow("type 3: notices")
            << 3 << QString() << QString() << 0 << true
            << (QStringList{QStringLiteral("-"), QStringLiteral("notices"), QStringLiteral("make team"),
                            QStringLiteral("-"), tool, QStringLiteral("about")} + tail);
        // Type 0 with both addresses adds customer support and wraps homepage and about in the
        // info submenu.
        QTest::newRow("support and homepage: the entry and the info submenu")
            << 0 << QStringLiteral("https://help.vrel.example/") << QStringLiteral("https://vrel.example/") << 0
            << true
            << (QStringList{QStringLiteral("-"), QStringLiteral("notices"), QStringLiteral("customer support"),
                            QStringLiteral("make team"), QStringLiteral("-"), tool,
                            QStringLiteral("info{homepage,about}")} + tail);
        // Of three configured launchers only the first two get entries. With notes off, Note
        // leaves the tool submenu.
        QTest::newRow("three launchers: two entries; notes off")
            << 4 << QString() << QString() << 3 << false
            << (QStringList{QStringLiteral("-"), QStringLiteral("make team"), QStringLiteral("-"),
                            QStringLiteral("tool{search,-,colleagues,conversations,notify}"),
                            QStringLiteral("Launcher 1"), QStringLiteral("Launcher 2"), QStringLiteral("about")}
                + tail);
    }
    void contents()
    {
        QFETCH(int, type);
        QFETCH(QString, support);
        QFETCH(QString, homepage);
        QFETCH(int, launchers);
        QFETCH(bool, notes);
        QFETCH(QStringList, entries);
        // The callback edits the edition before the menu is built, so each row's settings shape
        // the entries read next.
        Fresh(service_, type, [&](EditionConfig* edition) {
            edition->supportUrl_ = support;
            edition->homepageUrl_ = homepage;
            edition->noteEnabled_ = notes;
            for (int i = 1; i <= launchers; ++i)
                edition->launchers_.append(Launcher(QStringLiteral("Launcher %1").arg(i), QStringLiteral("/bin/true"), QString()));
        });
        QCOMPARE(MenuEntries(MainMenu()), entries);
        // Puts back the plain type 4 edition so later cases see the default menu.
        Fresh(service_, 4);
    }

    void teamLinks_data()
    {
        // A team gets a link entry only with a non-empty address and non-zero width and height.
        // The links form a submenu that is the menu's first entry.
        QTest::addColumn<QVector<team_info>>("teams");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("no link") << QVector<team_info>{Team(1, "", 0, 0)} << QStringList();
        QTest::newRow("width 0") << QVector<team_info>{Team(1, "https://link.example/", 0, 300)} << QStringList();
        QTest::newRow("height 0") << QVector<team_info>{Team(1, "https://link.example/", 400, 0)} << QStringList();
        QTest::newRow("no address") << QVector<team_info>{Team(1, "", 400, 300)} << QStringList();
        QTest::newRow("one of two teams")
            << QVector<team_info>{Team(1, "https://link.example/", 400, 0), Team(2, "https://link.example/2", 640, 480)}
            << QStringList{QStringLiteral("Team 2")};
    }
    void teamLinks()
    {
        QFETCH(QVector<team_info>, teams);
        QFETCH(QStringList, links);
        // From a state with a link, so that the entry has to go as well as come.
        TeamPool::InsertTeam(Team(9, "https://link.example/9", 100, 100));
        Head()->RefreshTeamLinks();
        QVERIFY(MenuEntries(MainMenu()).contains(QStringLiteral("link{Team 9}")));
        TeamPool::Clear();
        for (const team_info& team : teams)
            TeamPool::InsertTeam(team);
        Head()->RefreshTeamLinks();
        const QStringList entries = MenuEntries(MainMenu());
        if (links.isEmpty())
            QVERIFY(!entries.join(QLatin1Char(',')).contains(QStringLiteral("link{")));
        else
            QCOMPARE(entries.first(), QStringLiteral("link{") + links.join(QLatin1Char(',')) + QLatin1Char('}'));
        // Hiding the team links removes the submenu whatever the teams hold.
        Head()->SetTeamLinksVisible(false);
        QVERIFY(!MenuEntries(MainMenu()).join(QLatin1Char(',')).contains(QStringLiteral("link{")));
    }

    // ---- actions

    void logOutForgetsTheAutomaticLogin()
    {
        // Log-out clears the stored auto-login token and flag at once, logs reason 2 and leaves
        // the session signed out before the service has answered.
        SignedInSession(service_);
        GlobalConfig* config = GlobalConfig::GetInstance();
        config->SetAutoLoginToken(QStringLiteral("kept-token"));
        config->SetAutoLogin(true);
        LogTail log;
        QSignalSpy reported(Main(), &MainWindow::sig_LogoutApiComplete);
        Action(QStringLiteral("logout"))->trigger();
        QCOMPARE(config->AutoLoginToken(), QString());
        QCOMPARE(config->AutoLogin(), false);
        QVERIFY2(log.Text().contains("MainWindow::StartLogOut : [reason:2]"), log.Text().constData());
        QVERIFY(!Main()->IsSignedIn());
        // The log-out's away report and the PC status after it are answered, and the log-out
        // ends, before the test does.
        QTRY_COMPARE_WITH_TIMEOUT(reported.count(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(log.Text().contains("MainWindow::AfterLogOut : from MainWindow::OnAfterLogOut [reason:2]"),
                                 10000);
    }

    // Quit does not log out within the trigger itself: the log-out with reason 1 comes at least
    // 100 ms later.
    void quitSchedulesTheLogOut()
    {
        LogTail log;
        QElapsedTimer timer;
        timer.start();
        Action(QStringLiteral("quit"))->trigger();
        QVERIFY(!log.Text().contains("MainWindow::StartLogOut"));
        QTRY_VERIFY(log.Text().contains("MainWindow::StartLogOut : [reason:1]"));
        QVERIFY(timer.elapsed() >= 100);
    }

    void missingRight_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::newRow("make team") << QStringLiteral("make team");
        QTest::newRow("notices") << QStringLiteral("notices");
    }
    // Before sign-in, "make team" is denied by a notice box whatever the row. Signed in with both
    // rights false, the chosen entry is denied the same way.
    void missingRight()
    {
        // Denied before the own profiles have come.
        Action(QStringLiteral("make team"))->trigger();
        QCOMPARE(boxes_.Texts(), QStringList{QStringLiteral("Notice|You do not have permission.")});
        boxes_.shown.clear();
        QFETCH(QString, entry);
        // Type 3 so that the notices entry exists. A notice count of 2 makes the badge "N", which
        // a denied entry must leave as it is.
        Fresh(service_, 3);
        SignedInSession(service_);
        Head()->SetNoticeCount(2);
        user_extra* rights = Head()->GetMyUserExtra();
        rights->can_make_team = false;
        rights->can_view_notice = false;
        const int pagesBefore = Windows<WebWindow>().size();
        Action(entry)->trigger();
        QCOMPARE(boxes_.Texts(), QStringList{QStringLiteral("Notice|You do not have permission.")});
        QCOMPARE(MenuButton()->BadgeText(), QStringLiteral("N"));
        QVERIFY(shell_->opened.isEmpty());
        // Only a page asks the web host, and none was made.
        QCOMPARE(Windows<WebWindow>().size(), pagesBefore);
        // Waits for every request to come back, so a late one to the web host would still be
        // counted.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(service_.Requests(Role::Web).isEmpty());
        SignOut();
        Fresh(service_, 4);
    }

    void noticesInTheBrowser_data()
    {
        QTest::addColumn<bool>("opens");
        QTest::newRow("opened: nothing new any more") << true;
        QTest::newRow("the browser does not start: unchanged") << false;
    }
    // Opening the notice page in the browser marks notices as checked only when the shell reports
    // success: the time becomes now and the badge clears. A failed start leaves both unchanged.
    void noticesInTheBrowser()
    {
        QFETCH(bool, opens);
        SignedInSession(service_);
        Head()->GetMyUserExtra()->can_view_notice = true;
        UserConfig::GetInstance()->SetNoticeCheckedTime(QStringLiteral("before"));
        Head()->SetNoticeCount(3);
        shell_->answer = opens;
        // Taken a second early so a stored time rounded down to whole seconds still falls in the
        // range.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        Head()->OnNoticeAction();
        QCOMPARE(shell_->opened,
                 QList<QUrl>{QUrl(service_.BaseUrl(Role::Web) + QStringLiteral("/notice?device=pc"))});
        const QString checked = UserConfig::GetInstance()->NoticeCheckedTime();
        if (opens) {
            const QDateTime time = QDateTime::fromString(checked, Qt::ISODate);
            QVERIFY2(time >= start && time <= QDateTime::currentDateTime(), qPrintable(checked));
            QCOMPARE(MenuButton()->BadgeText(), QString());
        } else {
            QCOMPARE(checked, QStringLiteral("before"));
            QCOMPARE(MenuButton()->BadgeText(), QStringLiteral("N"));
        }
        QVERIFY(boxes_.shown.isEmpty());
    }

    void supportAndHomepageOpenInTheBrowser_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << QStringLiteral("https://help.vrel.example/desk") << true;
        QTest::newRow("mailto") << QStringLiteral("mailto:help@vrel.example") << true;
        QTest::newRow("a local file") << QStringLiteral("file:///etc/hostname") << false;
        QTest::newRow("the program's scheme") << QStringLiteral("holvik-vrelholvik:chat") << false;
    }
    // Support and homepage pass the same filter: https and mailto addresses are handed to the
    // shell, while a local file and the program's own scheme are not opened at all.
    void supportAndHomepageOpenInTheBrowser()
    {
        QFETCH(QString, address);
        QFETCH(bool, opened);
        EditionConfig::GetInstance()->supportUrl_ = address;
        EditionConfig::GetInstance()->homepageUrl_ = address;
        Head()->OnSupportAction();
        Head()->OnHomePageAction();
        QCOMPARE(shell_->opened, opened ? (QList<QUrl>{QUrl(address), QUrl(address)}) : QList<QUrl>());
        EditionConfig::GetInstance()->supportUrl_.clear();
        EditionConfig::GetInstance()->homepageUrl_.clear();
    }

    // Each launcher runs its program with the arguments string as one argument. %userid% becomes
    // the signed-in user's id, %USERID% stays as written, and $HOME and ; reach the program
    // unchanged.
    void launchers()
    {
        QTemporaryDir dir;
        const QString probe = QStringLiteral("launcher-probe-%1.sh").arg(QCoreApplication::applicationPid());
        // The script is put in the application directory because "%applicationdir%/" in the
        // program path expands to it. The temporary directory only holds the output files.
        const QString script = QCoreApplication::applicationDirPath() + QLatin1Char('/') + probe;
        {
            QFile file(script);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Writes its argument count, then each argument on a line of its own.
            file.write("#!/bin/sh\nout=\"$1\"\nout=${out%%|*}\nprintf '%s\\n' \"$#\" \"$@\" > \"$out\"\n");
            file.close();
            // The owner execute bit lets the launcher run the script directly.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        const QString first = dir.filePath(QStringLiteral("first.txt"));
        const QString second = dir.filePath(QStringLiteral("second.txt"));
        Fresh(service_, 4, [&](EditionConfig* edition) {
            const QString program = QStringLiteral("%applicationdir%/") + probe;
            edition->launchers_ = {Launcher(QStringLiteral("One"), program, first + QStringLiteral("|id=%userid% ID=%USERID% $HOME; x")),
                                   Launcher(QStringLiteral("Two"), program, second + QStringLiteral("|%userid%%userid%")),
                                   Launcher(QStringLiteral("Three"), program, QString())};
        });
        SignedInSession(service_);
        QAction* one = nullptr;
        QAction* two = nullptr;
        for (QAction* action : MainMenu()->actions()) {
            if (action->text() == QLatin1String("One"))
                one = action;
            else if (action->text() == QLatin1String("Two"))
                two = action;
            // The third launcher gets no entry, as in the contents rows with three launchers.
            QVERIFY(action->text() != QLatin1String("Three"));
        }
        QVERIFY(one && two);
        one->trigger();
        two->trigger();
        const auto lines = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                                  : QStringList();
        };
        // One line of count 1 proves the string reached the program as a single argument, with
        // only the lower-case placeholder replaced.
        QTRY_COMPARE(lines(first), (QStringList{QStringLiteral("1"),
                                                first + QStringLiteral("|id=") + SessionFixture::kMina
                                                    + QStringLiteral(" ID=%USERID% $HOME; x")}));
        // A placeholder written twice is replaced at both places.
        QTRY_COMPARE(lines(second),
                     (QStringList{QStringLiteral("1"), second + QLatin1Char('|') + SessionFixture::kMina + SessionFixture::kMina}));
        // Removed by hand since it lies in the application directory, outside the temporary
        // directory that cleans itself.
        QFile::remove(script);
        SignOut();
        Fresh(service_, 4);
    }

    // OnLanguageChanged rebuilds the menu texts from the installed catalogue. The Korean logout
    // text shows there, and two strings of other contexts are translated too. Removing the
    // catalogue brings back the source texts.
    void catalogues()
    {
        QTranslator korean;
        QVERIFY(korean.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
        QCoreApplication::installTranslator(&korean);
        Head()->OnLanguageChanged();
        QVERIFY(MenuEntries(MainMenu()).contains(QStringLiteral("로그아웃")));
        QCOMPARE(QCoreApplication::translate("HeadWidget", "You do not have permission."), QStringLiteral("권한이 없습니다."));
        QCOMPARE(QCoreApplication::translate("WebView", "loading..."), QStringLiteral("로딩 중..."));
        QCoreApplication::removeTranslator(&korean);
        Head()->OnLanguageChanged();
        QVERIFY(MenuEntries(MainMenu()).contains(QStringLiteral("logout")));
    }

    // A second request for the version or preferences dialog makes no second child.
    // CloseChildWindows then closes both, and they are deleted, which the guarded pointers show.
    void versionAndPreferencesOnce()
    {
        Head()->OnVersionAction();
        Head()->OnVersionAction();
        Head()->OnOptionAction();
        Head()->OnOptionAction();
        QCOMPARE(Head()->findChildren<VersionDlg*>().size(), 1);
        QCOMPARE(Head()->findChildren<MainConfigDlg*>().size(), 1);
        const QPointer<VersionDlg> version = Head()->findChild<VersionDlg*>();
        const QPointer<MainConfigDlg> preferences = Head()->findChild<MainConfigDlg*>();
        QVERIFY(version->isVisible() && preferences->isVisible());
        Head()->CloseChildWindows();
        QTRY_VERIFY(!version && !preferences);
    }
};

QTEST_MAIN(TestHeadMenu)
#include "tst_headmenu.moc"
