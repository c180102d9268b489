// What expanding rows of the organisation tree asks for, against the local service: pictures and
// one presence request per team for up to 200 colleagues, none for empty departments or for the
// expansions a rebuild restores; a presence reply stores the codes and tells the store's listeners
// (the main window repaints its presence views), a failed one changes nothing, and a tree that is
// gone hears nothing. Also the colleague page with the real top bar and main window above it: the
// sample account's favourites, the signed-in flag, chats, profiles and the usage event.

#include "chat/QuickChatListWidget.h"
#include "chat/RoomListDlg.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/AppSession.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/SessionServices.h"
#include "profile/OwnProfileStore.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentTree.h"
#include "org/OrgSession.h"
#include "profile/ProfileDlg.h"
#include "tests/org/OrgFixture.h"
#include "tests/support/AnalyticsHits.h"
#include "tests/support/RequestsBack.h"
#include "tests/support/ServiceFixture.h"

#include <algorithm>

#include <QtCore/QUrlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtTest/QtTest>

using namespace OrgFixture;

namespace {

// Tests that share one local service and one picture recorder, both kept as fields. The service
// and the recorder are installed once in initTestCase; init then resets the service, signs in and
// refills the store before each test. The store holds team 1 with three departments (3 colleagues
// in Client Platform, 250 in Big, none in Empty) and team 2 with a single colleague outside any
// department. Presence notifications are counted by one spy that is created early. Each test
// therefore compares that count against a value it read before acting, never against an absolute
// number.
const quint64 kBig = 50;
const quint64 kEmpty = 60;
const quint64 kPlatform = 13;  // the sample's "Client Platform": 103 on line, 104 and 105 off line

// How often the store told its listeners that presence codes were stored.
int RefreshCount()
{
    // The spy is static, so it is created on the first call and keeps counting across tests.
    // initTestCase calls this function early so that no notification is missed. Only differences
    // between two readings mean anything.
    static QSignalSpy spy(TeamPool::GetInstance(), &TeamPool::sig_UserStatesChanged);
    return spy.count();
}

// Parses the recorded query, takes the fully decoded "users" value and splits it on commas. A
// query without "users" yields a list holding one empty string rather than an empty list.
QStringList PresenceIds(const LocalService::RecordedRequest& request)
{
    return QUrlQuery(QString::fromLatin1(request.Query()))
        .queryItemValue(QStringLiteral("users"), QUrl::FullyDecoded)
        .split(QLatin1Char(','));
}

}  // namespace

class TestOrgPresence : public QObject
{
    Q_OBJECT

private slots:
    // The service starts first, because everything later talks to it. The spy then begins
    // counting, and the picture source is swapped for pictures_ so that every later picture
    // request is recorded.
    void initTestCase()
    {
        QVERIFY(StartService(service_));
        MainWindow::GetInstance();
        RefreshCount();
        ProfilePictureSource::Install(&pictures_);
        HeadWidget::GetInstance();
        // The org session must read its provider from the app session's services object. Otherwise
        // the top bar and main window tests would exercise a different session.
        QCOMPARE(OrgSession::GetInstance()->GetProvider(), static_cast<OrgSessionProvider*>(AppSession::GetInstance()->GetServices()));
    }

    // Runs before each test, so every test sees a signed-in session with no recorded pictures and
    // a store rebuilt from scratch.
    void init()
    {
        ResetService(service_);
        SignIn(service_);
        pictures_.requests.clear();
        TeamPool::Clear();
        QVector<user_info> users{User(1, 103, QStringLiteral("Aiko"), kPlatform), User(1, 104, QStringLiteral("Liam"), kPlatform),
                                 User(1, 105, QStringLiteral("Wei"), kPlatform)};
        // Adds 250 colleagues with indexes 1000 to 1249, more than the 200 that one expansion asks
        // for.
        for (quint64 i = 0; i < 250; ++i)
            users.append(User(1, 1000 + i, QStringLiteral("Big %1").arg(i), kBig));
        StoreTeam(1, QStringLiteral("Vrel Works"),
                  {Department(1, kPlatform, QStringLiteral("Client Platform"), 0), Department(1, kBig, QStringLiteral("Big"), 0),
                   Department(1, kEmpty, QStringLiteral("Empty"), 0)},
                  users);
        // Team 2 has no departments and its only colleague sits in department 0. It is used to
        // make favourites span two teams.
        StoreTeam(2, QStringLiteral("Vrel Partners"), {}, {User(2, 110, QStringLiteral("Lukas"), 0)});
    }

    void topBarIsTheSession()
    {
        HeadWidget* head = HeadWidget::GetInstance();
        OwnProfileStore* own = AppSession::GetInstance()->GetProfileStore();
        // Own profiles in both teams make the session report teams {1, 2} and own user 104.
        own->SetProfiles({User(1, 104, QStringLiteral("Liam"), kPlatform), User(2, 104, QStringLiteral("Liam"), 0)});
        QCOMPARE(OrgSession::GetInstance()->GetMyTeamIndexes(), (QVector<quint64>{1, 2}));
        DepartmentTree tree;
        tree.SetMode(1);
        tree.InitAllDepartment(Teams());
        // The tree leaves the own user out: it asked the session who that is.
        QCOMPARE(OrgSession::GetInstance()->GetMyUserIndex(), quint64(104));
        QCOMPARE(tree.FindUserItem(1, 104, 0), nullptr);
        QVERIFY(tree.FindUserItem(1, 103, 0));

        user_info changed = User(1, 103, QStringLiteral("Aiko"), kPlatform);
        changed.message = QStringLiteral("from the top bar");
        // The tree follows the top bar's profile signal, so the row for 103 takes the new message
        // without being rebuilt.
        emit head->sig_ProfileChanged({changed});
        QCOMPARE(Row(tree.FindUserItem(1, 103, 0))->info_.message, QStringLiteral("from the top bar"));
        // Clears the own profiles so that later tests see colleague 104 in their trees.
        own->SetProfiles({});
    }

    void colleaguePageThroughTheMainWindow()
    {
        MainWindow* window = MainWindow::GetInstance();
        HeadWidget* head = HeadWidget::GetInstance();
        DepartmentDlg page;
        auto* list = page.findChild<QuickChatListWidget*>();
        QVERIFY(list);
        DepartmentTree* tree = page.GetTree();
        // The favourites answer reaches nobody before the sign-in.
        QVERIFY(!window->IsSignedIn());
        // Before the sign-in, the reload still reaches the service, but the favourites state
        // settles at none.
        page.ReloadTree();
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        QTRY_COMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesNone));
        // Signed in, with the teams the store holds already: nothing of the store is reloaded.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/teams"),
                        Answer(Response::Json(QJsonArray{
                            QJsonObject{{QStringLiteral("index"), 1}, {QStringLiteral("name"), QStringLiteral("Vrel Works")},
                                        {QStringLiteral("status"), QStringLiteral("approval")}},
                            QJsonObject{{QStringLiteral("index"), 2}, {QStringLiteral("name"), QStringLiteral("Vrel Partners")},
                                        {QStringLiteral("status"), QStringLiteral("approval")}}})));
        AnalyticsHits::Collect(service_, true);
        // Analytics collection is switched on before the session starts, so the later search hit
        // is captured.
        window->StartSession(QStringLiteral("mina.park@vrel.example"), false);
        QVERIFY(window->IsSignedIn());
        page.ReloadTree();
        QTRY_COMPARE(tree->GetFavoritesState(), int(DepartmentTree::kFavoritesIdle));
        // The sample account's document; its colleague 102 is not in this store.
        QCOMPARE(Outline(tree->GetFavoritesRoot()),
                 QStringLiteral("Favorites(Project Aurora(Aiko,Wei,Partners(Lukas)),Lunch club)"));

        // The conversations list, with no room of the two listed, asks the service for one.
        page.OpenChatting(1, 103, PendingMessage());
        QTRY_COMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).size(), 1);
        QCOMPARE(service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v3/room/1")).first().body,
                 QByteArray(R"({"users":["103"]})"));
        tree->clearSelection();
        // Selecting 104 before the profile action decides which colleague's profile window opens.
        tree->FindUserItem(1, 104, 0)->setSelected(true);
        page.OnProfileAction();
        // The colleague's profile window opens.
        QList<ProfileDlg*> profiles;
        // The test searches all widgets, because the profile window is not a child of the page.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (auto* profile = qobject_cast<ProfileDlg*>(widget))
                profiles.append(profile);
        }
        QCOMPARE(profiles.size(), 1);
        QCOMPARE(profiles.first()->GetTeam(), quint64(1));
        QCOMPARE(profiles.first()->GetUser(), quint64(104));
        QVERIFY(profiles.first()->isVisible());
        // Typing the name fills the quick list. Double-clicking its first entry moves the tree's
        // current item to 104 and sends one search hit with these three labels.
        page.findChild<QLineEdit*>(QStringLiteral("searchEdit_"))->setText(QStringLiteral("Liam"));
        emit list->itemDoubleClicked(list->item(0));
        QCOMPARE(tree->currentItem(), tree->FindUserItem(1, 104, 0));
        QTRY_COMPARE_WITH_TIMEOUT(AnalyticsHits::Count(service_, {{"ec", QStringLiteral("05_Search")},
                                                                  {"ea", QStringLiteral("0501_Search")},
                                                                  {"el", QStringLiteral("050101_Colleagues")}}),
                                  1, 10000);
        // Ends the session and stops collection, which leaves the window signed out as later tests
        // expect.
        window->EndSession();
        AnalyticsHits::Collect(service_, false);
        QVERIFY(!window->IsSignedIn());
    }

    void bigDepartment()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        // Expanding the 250-colleague department asks for pictures of only the first 200 (1000 to
        // 1199), each at size 80 and painted on the tree's viewport.
        tree.FindDepartmentItem(1, kBig)->setExpanded(true);
        QCOMPARE(pictures_.requests.size(), 200);
        QCOMPARE(pictures_.requests.first(), qMakePair(quint64(1), quint64(1000)));
        QCOMPARE(pictures_.requests.last(), qMakePair(quint64(1), quint64(1199)));
        QVERIFY(std::all_of(pictures_.sizes.cbegin(), pictures_.sizes.cend(), [](int size) { return size == 80; }));
        QCOMPARE(pictures_.widgets.last(), tree.viewport());

        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        // The short wait lets any extra presence request arrive before the count is checked.
        QTest::qWait(100);
        // Only presence requests count: under load a call the previous test's session sent can
        // still reach the service after the reset.
        auto requests = service_.Requests(Role::Auth);
        requests.erase(std::remove_if(requests.begin(), requests.end(),
                                      [](const auto& r) { return !r.Path().startsWith("/v1/user/pcstatus"); }),
                       requests.end());
        // A single GET for team 1 carries all 200 ids, in the order the rows appear.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("GET"));
        QCOMPARE(requests.first().Path(), QByteArray("/v1/user/pcstatus/team/1"));
        QStringList expected;
        for (quint64 i = 0; i < 200; ++i)
            expected << QString::number(1000 + i);
        QCOMPARE(PresenceIds(requests.first()), expected);
    }

    void favouritesOfTwoTeams()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        // Builds a favourites group by hand, holding copies of rows 103 (team 1) and 110 (team 2),
        // so that expanding one row spans two teams.
        auto* group = new DepartmentTreeItem;
        group->info_.kind = 2;
        group->info_.favorite = true;
        group->info_.name = QStringLiteral("Mixed");
        for (QTreeWidgetItem* source : {tree.FindUserItem(1, 103, 0), tree.FindUserItem(2, 110, 0)}) {
            auto* copy = new DepartmentTreeItem;
            copy->info_ = Row(source)->info_;
            copy->info_.favorite = true;
            group->addChild(copy);
        }
        tree.GetFavoritesRoot()->addChild(group);
        group->setExpanded(true);
        // Expanding that group sends one presence request per team, so two requests are awaited.
        QVERIFY(service_.WaitForRequests(Role::Auth, 2, 10000));
        QStringList paths;
        for (const auto& request : service_.Requests(Role::Auth))
            paths << QString::fromLatin1(request.target);
        // The order of the two requests is not checked, so the paths are sorted before the
        // comparison.
        paths.sort();
        QCOMPARE(paths, (QStringList{QStringLiteral("/v1/user/pcstatus/team/1?users=103"),
                                     QStringLiteral("/v1/user/pcstatus/team/2?users=110")}));
    }

    void noPresenceForEmptyOrRestoredRows()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        const int before = RefreshCount();
        // The empty department is expanded first. It sends nothing, so the one request seen comes
        // from Client Platform and names 103, 104 and 105.
        tree.FindDepartmentItem(1, kEmpty)->setExpanded(true);
        tree.FindDepartmentItem(1, kPlatform)->setExpanded(true);
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        QTRY_COMPARE(RefreshCount(), before + 1);
        QCOMPARE(service_.Requests(Role::Auth).size(), 1);
        QVERIFY(PresenceIds(service_.Requests(Role::Auth).first()) == (QStringList{QStringLiteral("103"), QStringLiteral("104"), QStringLiteral("105")}));

        service_.ClearRequests();
        pictures_.requests.clear();
        // The rebuild restores Client Platform's expansion and asks again for its three pictures.
        // It sends no presence request, and the count is checked only after every outstanding
        // request has come back.
        tree.InitAllDepartment(Teams());
        QVERIFY(tree.FindDepartmentItem(1, kPlatform)->isExpanded());
        QCOMPARE(pictures_.requests.size(), 3);  // pictures, but no presence
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(service_.RequestCount(Role::Auth), 0);
    }

    void replyStoresCodes()
    {
        // Before any reply, the store reports 3 for 103. After the reply, 103 becomes 1, 104 stays
        // 3 and 105 becomes 2.
        QCOMPARE(TeamPool::GetUserState(1, 103), 3);
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        const int before = RefreshCount();
        tree.FindDepartmentItem(1, kPlatform)->setExpanded(true);
        QTRY_COMPARE(RefreshCount(), before + 1);
        QCOMPARE(TeamPool::GetUserState(1, 103), 1);  // on_line
        QCOMPARE(TeamPool::GetUserState(1, 104), 3);  // off_line, mobile "uninstalled"
        QCOMPARE(TeamPool::GetUserState(1, 105), 2);  // off_line, no mobile
        // After all replies are back, the count still shows one notification, so a single reply
        // notifies only once.
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(RefreshCount(), before + 1);
    }

    void failedReplyChangesNothing()
    {
        // A 500 answer to the presence request must leave both the notification count and the
        // stored code for 103 unchanged.
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/1"),
                        Answer(Response::Error(500, "server_error")));
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        const int before = RefreshCount();
        tree.FindDepartmentItem(1, kPlatform)->setExpanded(true);
        QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        QTest::qWait(300);
        QCOMPARE(RefreshCount(), before);
        QCOMPARE(TeamPool::GetUserState(1, 103), 3);
    }

    void treeGoneBeforeTheReply()
    {
        // The held answer would mark 103 as on line, which would change the stored code from 3. An
        // unchanged 3 after the release therefore shows that the reply was dropped.
        Answer held(Response::Json(QJsonObject{{QStringLiteral("team_index"), 1},
                                               {QStringLiteral("users"), QJsonObject{{QStringLiteral("103"), QStringLiteral("on_line")}}},
                                               {QStringLiteral("users_mobile"), QJsonObject{{QStringLiteral("103"), QString()}}}}));
        held.mode = Response::Hold;
        service_.Script(Role::Auth, "GET", QStringLiteral("/v1/user/pcstatus/team/1"), held);
        const int before = RefreshCount();
        {
            DepartmentTree tree;
            tree.InitAllDepartment(Teams());
            tree.FindDepartmentItem(1, kPlatform)->setExpanded(true);
            QVERIFY(service_.WaitForRequests(Role::Auth, 1, 10000));
        }
        // The tree has already been destroyed here, because it lived only inside the scope above.
        service_.ReleaseHeld();
        QTest::qWait(300);
        QCOMPARE(RefreshCount(), before);
        QCOMPARE(TeamPool::GetUserState(1, 103), 3);
    }

private:
    // One service for all tests. init resets it and clears its scripts before each test.
    LocalService service_;
    // Installed as the picture source in initTestCase; init clears its requests.
    Pictures pictures_;
};

QTEST_MAIN(TestOrgPresence)
#include "tst_orgpresence.moc"
