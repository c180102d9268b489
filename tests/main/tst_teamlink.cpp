// The team links (a real display): the address of each link page, which teams get an entry,
// one window per team raised when chosen again and surviving a rebuild of the entries, a new
// window after a close, all closed at log-out, and the page asked with the id once per opening.

#include "tests/main/HeadFixture.h"

#include "api/TeamRecords.h"
#include "main/TeamLinkAction.h"
#include "main/TeamLinkMenu.h"
#include "main/TeamLinkWebView.h"
#include "org/TeamPool.h"

#include <QtCore/QPointer>
#include <QtWebKitWidgets/QWebView>

using namespace HeadFixture;

class TestTeamLink : public QObject
{
    Q_OBJECT

    LocalService service_;
    Boxes boxes_;

    TeamLinkMenu* Links() const { return Head()->findChild<TeamLinkMenu*>(QStringLiteral("linkMenu_")); }
    QList<TeamLinkAction*> Entries() const
    {
        QList<TeamLinkAction*> entries;
        for (QAction* action : Links()->actions()) {
            if (auto* entry = qobject_cast<TeamLinkAction*>(action))
                entries << entry;
        }
        return entries;
    }
    int PageRequests() const
    {
        return service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/team/2/link/")).size();
    }

private slots:
    void initTestCase() { QVERIFY2(StartTestCase(service_, boxes_), qPrintable(service_.ErrorString())); }
    void init() { QVERIFY(ResetService(service_)); }
    void cleanup() { SignOut(); }
    void cleanupTestCase() { EndTestCase(service_); }

    void addresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("address");
        QTest::newRow("slash") << "https://h.example/p/" << "a@b.c" << "https://h.example/p/?id=a";
        QTest::newRow("no slash") << "https://h.example/p" << "a@b.c" << "https://h.example/p/?id=a";
        QTest::newRow("host only") << "https://h.example" << "mina" << "https://h.example/?id=mina";
        QTest::newRow("leading @") << "https://h.example/" << "@x" << "https://h.example/?id=";
        QTest::newRow("two @") << "https://h.example/" << "a@b@c" << "https://h.example/?id=a";
        QTest::newRow("escape kept") << "https://h.example/a%0Ab" << "a@b.c" << "https://h.example/a%0Ab/?id=a";
        QTest::newRow("id encoded") << "https://h.example/" << "a&b=%1+c@x" << "https://h.example/?id=a%26b%3D%251%2Bc";
    }
    void addresses()
    {
        QFETCH(QString, url);
        QFETCH(QString, userId);
        QFETCH(QString, address);
        QCOMPARE(TeamLinkWebView::MakeAddress(url, userId).toString(QUrl::FullyEncoded), address);
    }

    void entries_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("count");
        QTest::newRow("link") << "https://h.example/" << 640 << 480 << 1;
        QTest::newRow("width 0") << "https://h.example/" << 0 << 480 << 0;
        QTest::newRow("height 0") << "https://h.example/" << 640 << 0 << 0;
        QTest::newRow("no url") << "" << 640 << 480 << 0;
    }
    void entries()
    {
        QFETCH(QString, url);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, count);
        TeamLinkMenu menu(QStringLiteral("link"), nullptr);
        menu.AddLink(1, QStringLiteral("Team 1"), SessionFixture::kMina, url, width, height);
        menu.AddLink(3, QStringLiteral("Team 3"), SessionFixture::kMina, QStringLiteral("https://h.example/3"), 10, 10);
        QCOMPARE(menu.GetLinkCount(), count + 1);
        QCOMPARE(menu.actions().size(), count + 1);
        // Entry i reports index i.
        QCOMPARE(qobject_cast<TeamLinkAction*>(menu.actions().last())->GetIndex(), count);
    }

    void fileAddressOpensNothing()
    {
        TeamLinkMenu menu(QStringLiteral("link"), nullptr);
        menu.AddLink(1, QStringLiteral("Team 1"), SessionFixture::kMina, QStringLiteral("file:///etc/hostname"), 100, 100);
        menu.ActivateLink(0);
        menu.ActivateLink(5);
        QVERIFY(menu.GetOpenViews().isEmpty());
        QVERIFY(Windows<TeamLinkWebView>().isEmpty());
    }

    void windowsPerTeam()
    {
        SignedInSession(service_);
        // The sample's second team has a link; the first has none.
        QTRY_VERIFY_WITH_TIMEOUT(Links()->menuAction()->isVisible(), 10000);
        QCOMPARE(Entries().size(), 1);
        QCOMPARE(Entries().first()->text(), QStringLiteral("Vrel Partners"));

        Entries().first()->trigger();
        QCOMPARE(Links()->GetOpenViews().size(), 1);
        // A window of the web module, made through the program's way of loading it.
        const QPointer<TeamLinkWebView> view = qobject_cast<TeamLinkWebView*>(Links()->GetOpenViews().first());
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("Vrel Partners"));
        QCOMPARE(view->size(), QSize(480, 360));
        QCOMPARE(view->GetTeamIndex(), quint64(2));
        QTRY_COMPARE_WITH_TIMEOUT(PageRequests(), 1, 10000);
        QCOMPARE(service_.RequestsMatching(Role::Web, "GET", QStringLiteral("/team/2/link/")).first().target,
                 QByteArray("/team/2/link/?id=mina.park"));

        // Chosen again, and after a rebuild of the entries: the same window, no new request.
        view->showMinimized();
        Entries().first()->trigger();
        QVERIFY(!view->isMinimized() || view->isVisible());
        Head()->RefreshTeamLinks();
        QCOMPARE(Entries().size(), 1);
        Entries().first()->trigger();
        QCOMPARE(Links()->GetOpenViews(), QList<QWidget*>{view.data()});
        QCOMPARE(Windows<TeamLinkWebView>().size(), 1);
        QTest::qWait(200);
        QCOMPARE(PageRequests(), 1);

        // Closed: the entry opens a new window, which asks the page again.
        view->close();
        QTRY_VERIFY(!view);
        QVERIFY(Links()->GetOpenViews().isEmpty());
        Entries().first()->trigger();
        QCOMPARE(Links()->GetOpenViews().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(PageRequests(), 2, 10000);

        // Log-out closes them all.
        const QPointer<QWidget> second = Links()->GetOpenViews().first();
        SignOut();
        QTRY_VERIFY(!second);
        QVERIFY(Links()->GetOpenViews().isEmpty());
    }
};

QTEST_MAIN(TestTeamLink)
#include "tst_teamlink.moc"
