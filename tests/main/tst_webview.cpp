// The embedded web view against the service's web pages (a real display): clicked links and
// new-window links reach the desktop only for http, https and mailto; script windows, local files
// and the program's own scheme open nothing; other hosts and redirects to them are not shown;
// no Referer or token leaves for another host; every request carries the client's user agent;
// the loading screen and Escape. Then the top bar's make-team, invite and notices pages: the
// token only for a service web host, "/complete" closing them, and their closing at log-out.

#include "tests/main/HeadFixture.h"
#include "tests/support/TimeFactor.h"

#include "api/Holvikapi.h"
#include "app/DpiUtil.h"
#include "app/GlobalConfig.h"
#include "base/Log.h"
#include "config/MainConfigDlg.h"
#include "events/ResponseEventThread.h"
#include "feed/tab/MainFeedWidget.h"
#include "login/VersionDlg.h"
#include "main/WebPage.h"
#include "main/WebView.h"
#include "profile/UserExtra.h"
#include "resources/HolvikResources.h"
#include "search/SearchWidget.h"
#include "widgets/QSkinButton.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QDesktopServices>
#include <QtWebKit/QWebElement>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>

using namespace HeadFixture;

namespace {

// What reached the desktop's URL handlers.
class DesktopUrls : public QObject
{
    Q_OBJECT

public:
    // Each URL the desktop was handed, in order; init empties it, and tests compare the whole
    // list, so a second hand-off of the same link shows up as a second entry.
    QList<QUrl> opened;

public slots:
    // QDesktopServices calls its handler by the method name given in initTestCase ("Open"), so
    // this must stay a slot taking one QUrl.
    void Open(const QUrl& url) { opened.append(url); }
};

// Every scheme here is routed to desktop_ for the whole test case and unset at its end; file and
// the program's own scheme are captured too, so a link of either that reached the desktop would
// show in desktop_.opened.
const char* const kSchemes[] = {"http", "https", "mailto", "file", "holvik-vrelholvik"};

// Dark pixels (text) inside the rectangle of the view's picture.
int DarkPixels(const QImage& image, const QRect& area)
{
    // Both bounds are inclusive: QRect(200, 180, 200, 40) covers x 200..399 and y 180..219, 8000
    // pixels in all. A pixel counts when its grey value is below 100 of 255.
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100)
                ++dark;
        }
    }
    return dark;
}

}  // namespace

// Drives WebView pages served by one LocalService shared by all tests: init resets it and clears
// the recorded boxes and desktop URLs, and cleanup restores the real clock, signs out and deletes
// any WebView still open.
class TestWebView : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;
    // Stands in as the desktop's handler of every scheme in kSchemes for the whole test case.
    DesktopUrls desktop_;

    QString Web(const char* path) const { return service_.BaseUrl(Role::Web) + QLatin1String(path); }
    QString Away(const char* path) const { return service_.WebAliasBaseUrl() + QLatin1String(path); }

    // The requests of the web role (both addresses) whose raw path matches.
    int WebRequests(const QString& path) const { return service_.RequestsMatching(Role::Web, "*", path).size(); }

    // A view of its own, shown, with the page loaded.
    WebView* Open(const QString& address)
    {
        // Top-level and deleted on close; a view a test leaves open is deleted in cleanup.
        auto* view = new WebView(nullptr);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->resize(600, 560);
        view->show();
        // An unexposed window is returned unloaded, and a failed load only warns, so the test runs
        // on and fails at its own checks.
        if (!QTest::qWaitForWindowExposed(view))
            return view;
        // The spy exists before OpenPage, so a load that finishes at once is still counted.
        QSignalSpy loaded(view, &QWebView::loadFinished);
        if (!view->OpenPage(QUrl(address)) || !loaded.wait(10000))
            qWarning("page not loaded");
        return view;
    }

    static QPoint Center(WebView* view, const char* id)
    {
        // Element geometry is in document coordinates; taking off the scroll position gives the
        // point in the view's own coordinates.
        const QWebElement element = view->page()->mainFrame()->findFirstElement(QLatin1Char('#') + QLatin1String(id));
        return element.geometry().center() - view->page()->mainFrame()->scrollPosition();
    }

    static void Click(WebView* view, const char* id)
    {
        const QPoint point = Center(view, id);
        // A missing element has a null rectangle whose centre is (0, 0), so on an unscrolled page
        // it shows as a null point. The check returns only from Click; the test records the
        // failure and goes on.
        QVERIFY2(!point.isNull(), id);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, point);
    }

    // Null when there is no view or more than one, so a caller's QVERIFY(view) also checks that
    // only one page window opened.
    static WebView* OnlyView()
    {
        const QList<WebView*> views = Windows<WebView>();
        return views.size() == 1 ? views.first() : nullptr;
    }

private slots:
    void initTestCase()
    {
        LocalService::Options options;
        // A second loopback address gives the same service a second host name, which the tests use
        // as another host.
        options.webAliasAddress = QStringLiteral("127.0.0.2");
        QVERIFY2(StartTestCase(service_, boxes_, options), qPrintable(service_.ErrorString()));
        // Away() builds on this address, so every test of another host depends on it.
        QVERIFY(!service_.WebAliasBaseUrl().isEmpty());
        // The system desktop layer, whose handlers a test may capture.
        DesktopShell::InstallForTest(nullptr);
        // Each scheme's handler is desktop_'s Open slot, named as a string.
        for (const char* scheme : kSchemes)
            QDesktopServices::setUrlHandler(QLatin1String(scheme), &desktop_, "Open");
    }

    void init()
    {
        // The service starts each test from its reset state, with no requests and no held answers
        // left from the last.
        QVERIFY(ResetService(service_));
        boxes_.shown.clear();
        // Without this, a URL opened by an earlier test would break the exact list comparisons.
        desktop_.opened.clear();
    }

    void cleanup()
    {
        // Reset first, since a test that fails before its own reset (loadingScreen) returns early
        // and would leave the fake clock in place for later views.
        WebView::SetClockForTest({});
        SignOut();
        // Views made by Open have no owner and may survive the sign-out.
        qDeleteAll(Windows<WebView>());
    }

    void cleanupTestCase()
    {
        // Undoes every handler set in initTestCase, one per scheme.
        for (const char* scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
        EndTestCase(service_);
    }

    // ---- the view

    void newWindowLinkGoesToTheDesktopOnce_data()
    {
        // The opened URL is either a path on the alias host or a full URL used as it is.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("opened");
        // The "blank" link opens a new window; its target "/help" is on the alias host.
        QTest::newRow("https") << "blank" << "/help";
        QTest::newRow("mailto") << "mail" << "mailto:help@vrel.example";
    }
    void newWindowLinkGoesToTheDesktopOnce()
    {
        QFETCH(QString, id);
        QFETCH(QString, opened);
        const QUrl expected(opened.startsWith(QLatin1Char('/')) ? service_.WebAliasBaseUrl() + opened : opened);
        WebView* view = Open(Web("/team/new?token=t1"));
        const QUrl shown = view->url();
        Click(view, id.toLatin1().constData());
        QTRY_COMPARE(desktop_.opened, QList<QUrl>{expected});
        // What the click set off in the page has come back (the page's requests count as the
        // library's).
        QVERIFY(WaitForRequestsBack());
        // Still one once every request has come back: the click reached the desktop exactly once.
        QCOMPARE(desktop_.opened.size(), 1);
        QCOMPARE(view->url(), shown);
        // The view itself never fetched the page it passed on.
        QCOMPARE(WebRequests(QStringLiteral("/help")), 0);
        QCOMPARE(Windows<WebView>(), QList<WebView*>{view});
    }

    void windowsOfScriptsOpenNothing()
    {
        // The page's own script opens "about:blank" and another host's page as it loads.
        WebView* view = Open(Web("/team/new?token=t1"));
        const QUrl shown = view->url();
        Click(view, "open_blank");
        Click(view, "open_away");
        QVERIFY(WaitForRequestsBack());
        // Neither the blank window nor the other host's page reached the desktop, and none of the
        // popup's pages was fetched.
        QCOMPARE(desktop_.opened, QList<QUrl>());
        QCOMPARE(WebRequests(QStringLiteral("/popup.*")), 0);
        QCOMPARE(view->url(), shown);
        QCOMPARE(Windows<WebView>(), QList<WebView*>{view});
    }

    void otherSchemesOpenNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("a local file") << "file";
        QTest::newRow("a local file in a new window") << "file_blank";
        QTest::newRow("the program's own scheme") << "scheme";
    }
    void otherSchemesOpenNothing()
    {
        QFETCH(QString, id);
        WebView* view = Open(Web("/team/new?token=t1"));
        const QUrl shown = view->url();
        Click(view, id.toLatin1().constData());
        QVERIFY(WaitForRequestsBack());
        // A local file, a file in a new window, and the program's scheme all stay in the view and
        // reach no handler.
        QCOMPARE(desktop_.opened, QList<QUrl>());
        QCOMPARE(view->url(), shown);
    }

    void linkToAnotherHostGoesToTheDesktop()
    {
        WebView* view = Open(Web("/team/new?token=t1"));
        const QUrl shown = view->url();
        Click(view, "elsewhere");
        // The link's URL goes to the desktop on the alias host, while the view keeps its page and
        // never fetches it.
        QTRY_COMPARE(desktop_.opened, QList<QUrl>{QUrl(Away("/elsewhere"))});
        QCOMPARE(view->url(), shown);
        QCOMPARE(WebRequests(QStringLiteral("/elsewhere")), 0);
    }

    void redirectToAnotherHostIsNotShown()
    {
        WebView* view = Open(Web("/team/new?token=t1"));
        const QUrl shown = view->url();
        Click(view, "redirect");
        // The click's first request reaches the service exactly once before the redirect is
        // judged.
        QTRY_COMPARE(WebRequests(QStringLiteral("/team/new/away")), 1);
        // The redirect's answer has come back and the page has decided on it.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(WebRequests(QStringLiteral("/away")), 0);
        QCOMPARE(view->url(), shown);
        QCOMPARE(desktop_.opened, QList<QUrl>());
    }

    void noTokenOrRefererLeavesForAnotherHost()
    {
        // The token in this address must stay within the page's own request.
        Open(Web("/team/new?token=secret-t2"));
        QTRY_COMPARE(WebRequests(QStringLiteral("/pixel\\.png")), 1);
        const LocalService::RecordedRequest picture =
            service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/pixel\\.png")).first();
        // The page's picture is fetched from the alias host, so this is the request that leaves
        // for another host.
        QCOMPARE(picture.Header("host"), QUrl(service_.WebAliasBaseUrl()).authority().toLatin1());
        QCOMPARE(picture.target, QByteArray("/pixel.png"));
        QVERIFY(!picture.HasHeader("referer"));
        // Any web request other than the page itself, on either address, must carry the token
        // neither in its target nor in its Referer.
        for (const LocalService::RecordedRequest& request : service_.Requests(Role::Web)) {
            if (request.Path() != "/team/new")
                QVERIFY2(!request.target.contains("secret") && !request.Header("referer").contains("secret"),
                         request.target.constData());
        }
    }

    void everyRequestCarriesTheUserAgent()
    {
        WebView* view = Open(Web("/team/new?token=t1"));
        QSignalSpy loaded(view, &QWebView::loadFinished);
        Click(view, "complete");
        // The click loads a second page; the picture request then shows that page's content was
        // fetched too.
        QVERIFY(loaded.wait(5000));
        QTRY_COMPARE(WebRequests(QStringLiteral("/pixel\\.png")), 1);
        const QVector<LocalService::RecordedRequest> requests = service_.Requests(Role::Web);
        // At least the first page, the page the click loaded, and the picture.
        QVERIFY(requests.size() >= 3);
        for (const LocalService::RecordedRequest& request : requests)
            QCOMPARE(QString::fromUtf8(request.Header("user-agent")), Holvikapi::GetUserAgent());
    }

    void escapeCloses()
    {
        // The notice page is a service page and is served with device=pc.
        const QPointer<WebView> view = Open(Web("/notice?device=pc"));
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        QTest::keyClick(view, Qt::Key_Escape);
        QTRY_VERIFY(!view);
    }

    void loadingScreen()
    {
        // The load's age in the test's hands, and the page's answer held until the test has looked.
        qint64 now = 0;
        // The view reads the load's age from this clock, so now alone decides when the loading
        // screen ends.
        WebView::SetClockForTest([&now] { return now; });
        Response held = Response::Text("<!DOCTYPE html><html><body><h1>Team page</h1></body></html>", 200, "text/html");
        held.mode = Response::Hold;
        // The page's answer is held in the service until ReleaseHeld, so the view stays in its
        // loading state.
        service_.Script(Role::Web, "GET", QStringLiteral("/team/new/held"), Answer(held));
        auto* view = new WebView(nullptr);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QSignalSpy started(view, &QWebView::loadStarted);
        QSignalSpy loaded(view, &QWebView::loadFinished);
        QVERIFY(view->OpenPage(QUrl(Web("/team/new/held"))));
        // loadStarted may already have fired inside OpenPage, so the count is checked before
        // waiting.
        QVERIFY(started.count() == 1 || started.wait(5000 * TimeFactor()));
        // One held request means the page request reached the service and is waiting.
        QTRY_COMPARE(service_.HeldCount(), 1);
        // 200x40 pixels in the middle of the 600x400 view, where the loading text is drawn.
        const QRect middle(200, 180, 200, 40);
        QImage early = view->grab().toImage();
        QCOMPARE(early.pixelColor(10, 10), QColor(Qt::white));
        QVERIFY2(DarkPixels(early, middle) > 20, "the loading text");
        // A white corner and nothing dark in the top 100 rows: only the middle text is drawn.
        QVERIFY(DarkPixels(early, QRect(0, 0, 600, 100)) == 0);
        // At kLoadingScreenMs - 1 the loading screen still shows.
        now += WebView::kLoadingScreenMs - 1;
        QVERIFY2(DarkPixels(view->grab().toImage(), middle) > 20, "the loading text, just before its end");

        // Past its age the load paints the view's own way, though the page has not come yet.
        now += 1;
        // At exactly kLoadingScreenMs the text is gone.
        QCOMPARE(DarkPixels(view->grab().toImage(), middle), 0);
        QVERIFY(loaded.isEmpty());

        service_.ReleaseHeld();
        QVERIFY(loaded.wait(5000 * TimeFactor()));
        // Dark pixels in the top-left 300x40 come from the released page's h1.
        QVERIFY(DarkPixels(view->grab().toImage(), QRect(0, 0, 300, 40)) > 20);  // the page's heading
        // Reset here as well as in cleanup, so later grabs use the real clock.
        WebView::SetClockForTest({});
    }

    void addressesAViewMayShow()
    {
        // A plain stack view, never shown: only the address checks and settings are looked at.
        WebView view;
        QVERIFY(!view.OpenPage(QUrl(QStringLiteral("http://192.0.2.1/team/new"))));
        QVERIFY(!view.OpenPage(QUrl(QStringLiteral("file:///etc/hostname"))));
        QVERIFY(!view.OpenPage(QUrl(QStringLiteral("holvik-vrelholvik:chat"))));
        // A refused address leaves the view on no page.
        QVERIFY(view.url().isEmpty());
        // Scripts run on the service's web host only.
        QVERIFY(view.OpenPage(QUrl(Away("/elsewhere"))));
        // JavaScript is switched per address: off for the alias host, on for the web host, and
        // plugins stay off.
        QVERIFY(!view.settings()->testAttribute(QWebSettings::JavascriptEnabled));
        QVERIFY(view.OpenPage(QUrl(Web("/notice"))));
        QVERIFY(view.settings()->testAttribute(QWebSettings::JavascriptEnabled));
        QVERIFY(!view.settings()->testAttribute(QWebSettings::PluginsEnabled));
    }

    void untrustedCertificateLoadsNothing()
    {
        // With the extra CA file cleared, the service's certificate is not trusted.
        const QString trusted = EditionConfig::GetInstance()->extraCaFile_;
        EditionConfig::GetInstance()->extraCaFile_.clear();
        auto* view = new WebView(nullptr);
        view->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy loaded(view, &QWebView::loadFinished);
        QVERIFY(view->OpenPage(QUrl(Web("/notice"))));
        QVERIFY(loaded.wait(10000));
        // Restored before the checks, since a failing QCOMPARE returns early and would leave the
        // setting cleared for later tests.
        EditionConfig::GetInstance()->extraCaFile_ = trusted;
        QCOMPARE(loaded.first().first().toBool(), false);
        // The load fails and the service records no request for the page.
        QCOMPARE(WebRequests(QStringLiteral("/notice")), 0);
        // The view was never shown, so it is deleted here and not by closing.
        delete view;
    }

    void delegatedLinksAreOnlyReported()
    {
        WebView* view = Open(Web("/notice"));
        const QUrl shown = view->url();
        // With all links delegated, a click only emits linkClicked; the view neither follows nor
        // fetches the link.
        view->DelegateAllLinks();
        QSignalSpy clicked(view->page(), &QWebPage::linkClicked);
        Click(view, "complete");
        QTRY_COMPARE(clicked.size(), 1);
        QCOMPARE(clicked.first().first().toUrl(), QUrl(Web("/notice/complete")));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(view->url(), shown);
        QCOMPARE(WebRequests(QStringLiteral("/notice/complete")), 0);
    }

    // ---- the top bar's pages

    void makeTeamPageCarriesTheToken()
    {
        // The token of this session, which the page address must carry.
        const ServiceState::Token token = SignedInSession(service_);
        Head()->GetMyUserExtra()->can_make_team = true;
        LogTail log;
        Head()->OnTeamAction();
        WebView* view = OnlyView();
        QVERIFY(view);
        QTRY_COMPARE(WebRequests(QStringLiteral("/team/new")), 1);
        const LocalService::RecordedRequest page = service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/team/new")).first();
        // The token is sent percent-encoded in the query.
        QCOMPARE(page.target, "/team/new?token=" + QUrl::toPercentEncoding(token.accessToken));
        QCOMPARE(view->windowTitle(), EditionConfig::GetProductName() + QStringLiteral(" - Make Team"));
        QCOMPARE(view->size(), QSize(DpiUtil::Scale(600), DpiUtil::Scale(560)));
        // A second choice reuses the window open for making a team.
        Head()->OnTeamAction();
        QCOMPARE(Windows<WebView>(), QList<WebView*>{view});
        // The page and what it loads have come back: all they logged is written.
        QVERIFY(WaitForRequestsBack());
        // The log written while the page and its loads ran must not hold the token.
        QVERIFY(!log.Text().contains(token.accessToken.toUtf8()));
    }

    void completeClosesTheMakeTeamPage()
    {
        SignedInSession(service_);
        Head()->GetMyUserExtra()->can_make_team = true;
        Head()->OnTeamAction();
        const QPointer<WebView> view = OnlyView();
        QVERIFY(view);
        QSignalSpy loaded(view.data(), &QWebView::loadFinished);
        QVERIFY(loaded.wait(10000));
        // Requests of the team list on the auth host; closing the page is expected to ask for one
        // more.
        const auto teamLists = [&] { return service_.RequestsMatching(Role::Auth, "GET", QStringLiteral("/v1/teams")).size(); };
        QTRY_VERIFY(teamLists() > 0);  // the session's own
        QVERIFY(WaitForRequestsBack());
        // Counted after every request is back, so the session's own team lists are all in the
        // count.
        const int before = teamLists();
        Head()->OnTeamUrlChanged(QUrl(QStringLiteral("/complete/at-the-start")));
        // Runs any pending deleteLater at once, so a close started by that URL would already have
        // deleted the view.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(view);
        Click(view, "complete");
        QTRY_VERIFY(!view);
        // Completing the page asked for the team list once more.
        QTRY_COMPARE(teamLists(), before + 1);
    }

    void makeTeamOnlyOnAServiceHost_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("another host") << QStringLiteral("alias");
        QTest::newRow("plain http to another machine") << QStringLiteral("http://192.0.2.1/team/new");
        QTest::newRow("a local file") << QStringLiteral("file:///tmp/team/new");
    }
    void makeTeamOnlyOnAServiceHost()
    {
        QFETCH(QString, address);
        // "alias" stands for the make-team page on the alias host, built from the running service.
        if (address == QLatin1String("alias"))
            address = Away("/team/new");
        SignedInSession(service_);
        Head()->GetMyUserExtra()->can_make_team = true;
        EditionConfig::GetInstance()->newTeamUrl_ = address;
        Head()->OnTeamAction();
        // Restored before the checks, so a failure here does not change the address for later
        // tests.
        EditionConfig::GetInstance()->newTeamUrl_ = Web("/team/new");
        QVERIFY(Windows<WebView>().isEmpty());
        // Only a page asks for it, and none was made; the session's own requests have come back.
        // (The session's own notice count goes to the web host too.)
        QVERIFY(WaitForRequestsBack());
        // No /team/ path was asked on either address.
        QVERIFY(service_.RequestsMatching(Role::Web, "*", QStringLiteral("/team/.*")).isEmpty());
        QVERIFY(desktop_.opened.isEmpty());
    }

    void inviteForASecondTeamOnlyRaises()
    {
        const ServiceState::Token token = SignedInSession(service_);
        Head()->ShowTeamInviteView(1);
        const QPointer<WebView> view = OnlyView();
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), EditionConfig::GetProductName() + QStringLiteral(" - Invite Team"));
        QCOMPARE(view->size(), QSize(DpiUtil::Scale(600), DpiUtil::Scale(550)));
        QSignalSpy loaded(view.data(), &QWebView::loadFinished);
        QVERIFY(loaded.wait(10000));
        // With an invite view already open, asking for team 2 raises it: the page of team 2 is
        // never asked.
        Head()->ShowTeamInviteView(2);
        QCOMPARE(Windows<WebView>(), QList<WebView*>{view.data()});
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(WebRequests(QStringLiteral("/team/invite/2")), 0);
        QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/team/invite/1")).first().target,
                 "/team/invite/1?token=" + QUrl::toPercentEncoding(token.accessToken));
        // The page's complete link closes the invite view.
        Click(view, "complete");
        QTRY_VERIFY(!view);
    }

    void noticesPageKeepsItsGeometry()
    {
        Fresh(service_, 3);
        SignedInSession(service_);
        user_extra* extra = Head()->GetMyUserExtra();
        extra->can_view_notice = true;
        // The company code becomes the device parameter: "/notice?device=VRL".
        extra->company_code = QStringLiteral("VRL");
        UserConfig::GetInstance()->SetMaintainLayout(true);
        // An empty stored size, so the first notices window opens at its default size.
        UserConfig::GetInstance()->SetNoticeDlgSize(QByteArray());
        Head()->SetNoticeCount(1);
        Head()->OnNoticeAction();
        QPointer<WebView> view = OnlyView();
        QVERIFY(view);
        QSignalSpy loaded(view.data(), &QWebView::loadFinished);
        QVERIFY(loaded.wait(10000));
        QCOMPARE(view->windowTitle(), EditionConfig::GetProductName() + QStringLiteral(" - notices"));
        QTRY_COMPARE(WebRequests(QStringLiteral("/notice")), 1);
        QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/notice")).first().target,
                 QByteArray("/notice?device=VRL"));
        // Showing the notices clears the menu badge and stores a checked time.
        QCOMPARE(Head()->findChild<QSkinButton*>(QStringLiteral("menuButton_"))->BadgeText(), QString());
        QVERIFY(!UserConfig::GetInstance()->NoticeCheckedTime().isEmpty());
        // A second choice reloads the open page.
        Head()->OnNoticeAction();
        QCOMPARE(Windows<WebView>(), QList<WebView*>{view.data()});
        QTRY_COMPARE(WebRequests(QStringLiteral("/notice")), 2);

        view->resize(432, 321);
        // Lets the resize be handled before the close stores the geometry.
        QTest::qWait(100);
        view->close();
        QTRY_VERIFY(!view);
        QVERIFY(!UserConfig::GetInstance()->NoticeDlgSize().isEmpty());
        Head()->OnNoticeAction();
        view = OnlyView();
        QVERIFY(view);
        // The stored size of the closed window is used by the next one.
        QCOMPARE(view->size(), QSize(432, 321));
        // With the layout not kept, closing still stores the geometry.
        UserConfig::GetInstance()->SetMaintainLayout(false);
        view->resize(401, 301);
        QTest::qWait(100);
        const QByteArray before = UserConfig::GetInstance()->NoticeDlgSize();
        view->close();
        QTRY_VERIFY(!view);
        // Closing stored the new geometry even with maintain-layout off.
        QVERIFY(UserConfig::GetInstance()->NoticeDlgSize() != before);
        UserConfig::GetInstance()->SetMaintainLayout(true);
        Head()->OnNoticeAction();
        view = OnlyView();
        QVERIFY(view);
        // With maintain-layout back on, the next window takes the 401x301 stored at the last
        // close.
        QCOMPARE(view->size(), QSize(401, 301));
        SignOut();
        Fresh(service_, 4);
    }

    void logOutClosesEveryOnceOnlyWindow()
    {
        Fresh(service_, 3);
        SignedInSession(service_);
        user_extra* extra = Head()->GetMyUserExtra();
        extra->can_make_team = true;
        extra->can_view_notice = true;
        extra->company_code = QStringLiteral("VRL");
        Head()->OnTeamAction();
        Head()->ShowTeamInviteView(1);
        Head()->OnNoticeAction();
        Head()->OnVersionAction();
        Head()->OnOptionAction();
        Head()->ShowSearchWidget(1, QString(), 0);
        // Make-team, invite and notices each open one WebView; version, options and search are
        // other windows.
        QCOMPARE(Windows<WebView>().size(), 3);
        QList<QPointer<QWidget>> windows;
        for (WebView* view : Windows<WebView>())
            windows << view;
        windows << Head()->findChild<VersionDlg*>() << Head()->findChild<MainConfigDlg*>();
        // value(0) gives a null pointer when there is no search window, which the visibility check
        // then reports.
        windows << Windows<SearchWidget>().value(0);
        for (const QPointer<QWidget>& window : windows)
            QVERIFY(window && window->isVisible());
        // Every one of the six windows listed must close on this call, before the sign-out.
        Head()->CloseChildWindows();
        for (const QPointer<QWidget>& window : windows)
            QTRY_VERIFY(!window);
        SignOut();
        Fresh(service_, 4);
    }
};

// Creates the application and runs the private slots in order, each data row between init and
// cleanup.
QTEST_MAIN(TestWebView)
#include "tst_webview.moc"
