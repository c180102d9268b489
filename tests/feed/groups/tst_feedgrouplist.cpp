// The feed tab's group list against the local service: the rebuild (team order, names, the
// favourites and fixed sections, collapsed headers of the first fill, the group opened afterwards,
// a rebuild asked while a section reload holds the list), the favourite switch, the questions
// about the listed groups; and the windows the tab opens (profile windows, the member dialog, the
// create-group dialog with its permission and agreement).

#include "tests/feed/tab/FeedTabFixture.h"
#include "support/MsgBoxRecorder.h"

#include "app/EditionConfig.h"
#include "base/Log.h"
#include "events/AlertStore.h"
#include "feed/groups/FeedGroupListItem.h"
#include "feed/groups/FeedGroupListWidget.h"
#include "feed/groups/FeedGroupNameDlg.h"
#include "feed/groups/FeedGroupOrderingDlg.h"
#include "feed/groups/FeedGroupOrderingList.h"
#include "feed/groups/TestStyle.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyleOption>
#include "feed/groups/FeedGroupUserDlg.h"
#include "feed/pages/GroupFeedWidget.h"
#include "login/AgreementDlg.h"
#include "profile/ProfileDlg.h"
#include "profile/ProfileEditWidget.h"

using namespace FeedTabFixture;

namespace {

// Builds one group record of the service's group list. alertreply is always 1, and alertfeed is 1
// only when asked.
QJsonObject GroupJson(quint64 team, quint64 feedgroup, const QString& name, bool alertfeed = false)
{
    return QJsonObject{{QStringLiteral("team"), qint64(team)},
                       {QStringLiteral("feedgroup"), qint64(feedgroup)},
                       {QStringLiteral("groupname"), name},
                       {QStringLiteral("alertfeed"), alertfeed ? 1 : 0},
                       {QStringLiteral("alertreply"), 1}};
}

// Builds a {"feedgroups": [ids]} answer, used here for the star and freeze lists and their
// scripted holds.
Answer Ids(const QVector<qint64>& ids)
{
    QJsonArray array;
    for (const qint64 id : ids)
        array.append(id);
    return Answer(Response::Json(QJsonObject{{QStringLiteral("feedgroups"), array}}));
}


}  // namespace

// Each test gets a new tab from MakeTab with two teams, an empty alert store and no collapsed
// headers. DeleteTab in cleanup reports whether the tab went away settled.
class TestFeedGroupList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-group-list@vrel.example"));
        SetTraceLevel(2);
    }

    // now_ starts at 100000 and is handed to MakeTab by address, so a test can move the tab's
    // clock by changing it, as rebuildOpensTheAskedGroup does.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(2);
        AlertStore::GetInstance()->Reset();
        UserConfig::GetInstance()->SetGroupListCollapse({});
        now_ = 100000;
        // host_ is passed by address, and the tests use it afterwards through
        // host_->canCreateGroups.
        tab_ = MakeTab(&host_, &now_);
    }

    void cleanup()
    {
        // The tab is deleted first, but the result is checked only after the agreement result,
        // edition and freeze switch are restored. A failed check therefore leaves no changed
        // global for the next test.
        const bool settled = DeleteTab(tab_);
        AgreementDlg::SetResultForTest(-1);
        EditionConfig::GetInstance()->editionType_ = 4;
        EditionConfig::GetInstance()->feedGroupFreeze_ = false;
        QVERIFY(settled);
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- Rebuild ----

    void fillOrdersTeamsNamesAndSections()
    {
        // With the freeze switch on, the rebuilt list has a Freezes section, which this test and
        // the next expect.
        EditionConfig::GetInstance()->feedGroupFreeze_ = true;
        ScriptGroups();
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups/star"), Ids({13, 99, 12}));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups/freeze"), Ids({21, 11}));
        tab_->OnReloadFeedGroupList(0, 0);
        FeedGroupListWidget* list = tab_->GetGroupList();
        QVERIFY(LocalService::SpinUntil([&] { return list->count() == 12 && list->updatesEnabled(); }, 10000));
        // Each entry is a row kind and a name as Listed prints them. Favourites follow the star
        // list's order (13 "c", then 12 "a"), and 99 gives no row because no group has that id.
        // Team rows are sorted by name, although ScriptGroups answers b, z, a, lost, c. That makes
        // 12 rows in all.
        QCOMPARE(Listed(list), QStringLiteral("3:Favorites 4:c 4:a 5:Freezes 6:b 6:z 1:Alpha 2:a 2:b 2:c "
                                              "1:Partners 2:z"));
        // The group of a team the organisation store lacks is not listed.
        QVERIFY(!tab_->FindFeedGroup(91));
        // Group 91 belongs to team 9, which StoreTeams(2) did not add, so it is neither listed nor
        // given an alert entry.
        QVERIFY(!AlertStore::GetInstance()->FindFeedGroupAlert(91));
        // Only group 11 was built with alertfeed set, while alertreply is set for every group that
        // GroupJson builds.
        QVERIFY(AlertStore::GetInstance()->FindFeedGroupAlert(11)->alertfeed);
        QVERIFY(!AlertStore::GetInstance()->FindFeedGroupAlert(12)->alertfeed);
        QVERIFY(AlertStore::GetInstance()->FindFeedGroupAlert(21)->alertreply);
        // Group rows answer GetFeedGroupInfo; FindFeedGroup takes the first row, a favourite here.
        feedgroups_info info;
        QVERIFY(tab_->GetFeedGroupInfo(13, &info));
        QVERIFY(info.star);
        // Feed group 0 is the id of header rows, and asking for it fails.
        QVERIFY(!tab_->GetFeedGroupInfo(0, &info));
        // Row 0 is the Favorites header, so row 1 is group 13's favourite copy, which
        // FindFeedGroup returns before the team row. Row 5 is "z", group 21, in the Freezes
        // section.
        QCOMPARE(tab_->FindFeedGroup(13), &list->ItemAt(1)->MutableGroup());
        QCOMPARE(tab_->FindFeedGroup(21), &list->ItemAt(5)->MutableGroup());
        QVERIFY(tab_->IsFeedGroupListed(21));
        QVector<feedgroups_info> favorites;
        QVERIFY(tab_->GetFavoriteGroups(favorites));
        // Two favourites, 13 and 12, because the star list's 99 matches no group.
        QCOMPARE(favorites.size(), 2);
        QVector<feedgroups_info> groups;
        tab_->GetFeedGroupList(groups, nullptr, nullptr);
        // Each team header (feed group 0, the team's name) before its groups; no favourite or fixed copies.
        QStringList listed;
        for (const feedgroups_info& group : qAsConst(groups))
            listed << QStringLiteral("%1/%2:%3").arg(group.team).arg(group.feedgroup).arg(group.groupname);
        QCOMPARE(listed.join(QLatin1Char(' ')), QStringLiteral("1/0:Alpha 1/12:a 1/11:b 1/13:c 2/0:Partners 2/21:z"));
    }

    void collapsedHeadersOnlyAtTheFirstFill()
    {
        EditionConfig::GetInstance()->feedGroupFreeze_ = true;
        UserConfig::GetInstance()->SetGroupListCollapse({2, 0});
        ScriptGroups();
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups/star"), Ids({13}));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups/freeze"), Ids({11}));
        tab_->OnReloadFeedGroupList(0, 0);
        FeedGroupListWidget* list = tab_->GetGroupList();
        // Ten rows: Favorites with c, Freezes with b, Alpha with a, b, c, and Partners with z.
        QVERIFY(LocalService::SpinUntil([&] { return list->count() == 10 && list->updatesEnabled(); }, 10000));
        // A leading minus marks a row under a collapsed header. Headers saved as 0 and 2 collapse
        // the Favorites and Freezes sections and team 2.
        QCOMPARE(Listed(list), QStringLiteral("3:Favorites -4:c 5:Freezes -6:b 1:Alpha 2:a 2:b 2:c 1:Partners -2:z"));
        QCOMPARE(list->CollapsedIds(), (QVector<quint64>{0, 2}));
        service_.ClearRequests();
        tab_->OnReloadFeedGroupList(0, 0);
        // The second rebuild starts from cleared requests, so its single freeze request shows it
        // has run. The later comparison finds no hidden rows left.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups/freeze")) == 1 && list->count() == 10; },
            10000));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Listed(list), QStringLiteral("3:Favorites 4:c 5:Freezes 6:b 1:Alpha 2:a 2:b 2:c 1:Partners 2:z"));
    }

    void rebuildOpensTheAskedGroup_data()
    {
        QTest::addColumn<quint64>("team");
        QTest::addColumn<quint64>("feedgroup");
        QTest::addColumn<bool>("opens");
        // The rebuild opens the group page only when both the team and the feed group are
        // non-zero.
        QTest::newRow("team and group") << quint64(1) << kAnnouncements << true;
        QTest::newRow("group only") << quint64(0) << kAnnouncements << false;
        QTest::newRow("team only") << quint64(1) << quint64(0) << false;
    }
    void rebuildOpensTheAskedGroup()
    {
        QFETCH(quint64, team);
        QFETCH(quint64, feedgroup);
        QFETCH(bool, opens);
        QVERIFY(ShowTab(tab_.get(), service_));
        now_ += 1000;
        tab_->OnReloadFeedGroupList(team, feedgroup);
        // The count of 2 is the star request of ShowTab's fill plus the one of this rebuild, since
        // nothing was cleared in between.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups/star")) == 2; }, 10000));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(bool(tab_->GetGroupPage()), opens);
        QCOMPARE(tab_->GetCurrentPageKind() == MainFeedWidget::kGroupPage, opens);
    }

    void rebuildAskedWhileFavouritesAreOutRunsAfterThem()
    {
        QVERIFY(ShowTab(tab_.get(), service_));
        Answer held = Ids({qint64(kDesignReviews)});
        held.mode = Response::Hold;
        held.times = 1;
        // The star request is held once, so the favourites reload stays out while the rebuild is
        // asked.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups/star"), held);
        service_.ClearRequests();
        tab_->OnReloadFavoriteList();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        LogTail log;
        tab_->OnReloadFeedGroupList(0, 0);
        // The rebuild returns early while the favourites reload has the list's updates turned off,
        // and it logs that it did so.
        QVERIFY(log.Text().contains("updatesEnabled false return"));
        QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
        // No list request goes out while the favourites request is held.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroups")), 0);
        service_.ReleaseHeld();
        // After the release the postponed rebuild sends exactly one list request.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups")) == 1; }, 10000));
    }

    void overlappingFavouriteReloadsListEachGroupOnce()
    {
        QVERIFY(ShowTab(tab_.get(), service_));
        Answer held = Ids({qint64(kDesignReviews)});
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups/star"), held);
        tab_->OnReloadFavoriteList();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // The second reload starts while the first is held. With ShowTab's fill that makes three
        // star requests.
        tab_->OnReloadFavoriteList();
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups/star")) == 3; }, 10000));
        // The later reload's answer is in before the held one comes.
        QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
        service_.ReleaseHeld();
        FeedGroupListWidget* list = tab_->GetGroupList();
        QVERIFY(WaitForRequestsBack());
        QVERIFY(list->updatesEnabled());
        QVector<feedgroups_info> favorites;
        QVERIFY(tab_->GetFavoriteGroups(favorites));
        // Both answers name only kDesignReviews, and the favourites hold it once, not twice.
        QCOMPARE(favorites.size(), 1);
    }

    void favouriteSwitchSendsTheOppositeStar()
    {
        // Only "Design reviews" a favourite, so that "Announcements" is not one.
        service_.State().Update([](QJsonObject& data) {
            // The stored state stars only 760 for user 101, so 701 ("Announcements") starts as no
            // favourite.
            data.insert(QStringLiteral("feedgroup_stars"), QJsonObject{{QStringLiteral("101"), QJsonArray{760}}});
        });
        QVERIFY(ShowTab(tab_.get(), service_));
        FeedGroupListWidget* list = tab_->GetGroupList();
        QVERIFY(!list->FindGroupItem(kAnnouncements)->Group().star);
        service_.ClearRequests();
        tab_->ToggleFavoriteGroup(kAnnouncements);
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups/star")) == 1; }, 10000));
        const auto puts = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/701"));
        QCOMPARE(puts.size(), 1);
        // The PUT sends the opposite of the row's current star, here 1, and the favourites are
        // then reloaded with one star request.
        QCOMPARE(QJsonDocument::fromJson(puts.first().body).object(), (QJsonObject{{QStringLiteral("star"), 1}}));
        QVERIFY(LocalService::SpinUntil([&] { return list->updatesEnabled(); }, 10000));
        QVERIFY(list->FindGroupItem(kAnnouncements)->Group().star);
        QVector<feedgroups_info> favorites;
        QVERIFY(tab_->GetFavoriteGroups(favorites));
        QCOMPARE(favorites.size(), 2);
        // An unlisted group sends nothing.
        tab_->ToggleFavoriteGroup(702);
        QVERIFY(WaitForRequestsBack());
        // 702 is not in the list, so the switch sends no PUT for it.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/702"), QString(), "PUT"), 0);
    }

    // ---- Windows ----

    void profileWindowsOnePerPerson()
    {
        MsgBoxRecorder boxes;
        tab_->ShowUserProfile(nullptr, kTeam, kMe, 0);
        // A second call for the same person in the same team gives no second window.
        tab_->ShowUserProfile(nullptr, kTeam, kMe, 0);
        QCOMPARE(tab_->findChildren<ProfileDlg*>().size(), 1);
        tab_->ShowUserProfile(nullptr, kTeam, kAnn, 0);
        QCOMPARE(tab_->findChildren<ProfileDlg*>().size(), 2);
        // An unknown user, or team 0, opens no window.
        tab_->ShowUserProfile(nullptr, kTeam, 999, 0);
        tab_->ShowUserProfile(nullptr, 0, kAnn, 0);
        QCOMPARE(tab_->findChildren<ProfileDlg*>().size(), 2);
        QCOMPARE(tab_->ProfileWindowCount(), 2);
        tab_->CloseProfileWindows();
        // The windows go away later than the close call, hence the waiting check.
        QTRY_VERIFY(tab_->findChildren<ProfileDlg*>().isEmpty());
        QCOMPARE(tab_->ProfileWindowCount(), 0);
    }

    // The same colleague in another organisation of the team, or in another team, is another window;
    // the windows closed and the tab deleted at once (before the windows' deferred deletion) crash nothing.
    void profileWindowsPerTeamAndOrganisation()
    {
        user_info partnerOffice = User(kAnn, QStringLiteral("Ann"));
        // The last argument of ShowUserProfile is the organisation index, and index 5 makes Ann's
        // partner-office entry a separate window.
        partnerOffice.organization_index = 5;
        TeamPool::SetTeamAll(kTeam, QStringLiteral("Alpha"), 1,
                             {User(kMe, QStringLiteral("Me")), User(kAnn, QStringLiteral("Ann")), partnerOffice}, {});
        user_info inPartners = User(kAnn, QStringLiteral("Ann"));
        inPartners.team = 2;
        TeamPool::SetTeamAll(2, QStringLiteral("Partners"), 1, {inPartners}, {});
        tab_->ShowUserProfile(nullptr, kTeam, kAnn, 0);
        tab_->ShowUserProfile(nullptr, kTeam, kAnn, 5);
        QCOMPARE(tab_->findChildren<ProfileDlg*>().size(), 2);
        tab_->ShowUserProfile(nullptr, 2, kAnn, 0);
        QCOMPARE(tab_->findChildren<ProfileDlg*>().size(), 3);
        tab_->ShowUserProfile(nullptr, kTeam, kAnn, 5);
        tab_->ShowUserProfile(nullptr, 2, kAnn, 0);
        QCOMPARE(tab_->findChildren<ProfileDlg*>().size(), 3);
        QCOMPARE(tab_->ProfileWindowCount(), 3);
        // The test waits for every request to be answered before the close that follows.
        QVERIFY(WaitForRequestsBack());  // what the windows ask is in before they go
        tab_->CloseProfileWindows();
    }

    void ownProfileEditorIsOne()
    {
        tab_->ShowProfileEdit();
        const QPointer<QWidget> editor = tab_->GetProfileEditor();
        QVERIFY(editor);
        // The own-profile editor has no parent, and a second ShowProfileEdit returns the same
        // editor.
        QVERIFY(!editor->parentWidget());
        tab_->ShowProfileEdit();
        QCOMPARE(tab_->GetProfileEditor(), editor.data());
        QVERIFY(WaitForRequestsBack());  // what the editor asks is in before it goes
        editor->close();
        // Closing deletes the editor, and the tab then reports none.
        QTRY_VERIFY(!editor);
        QVERIFY(!tab_->GetProfileEditor());
    }

    // The tab's close (also the one of a sign-out) closes the member dialog and the own-profile
    // editor, which has no parent and would outlive the session.
    void closingTheTabClosesTheMemberDialogAndTheEditor()
    {
        tab_->ShowProfileEdit();
        FeedGroupHeader group;
        group.feedgroup = 701;
        tab_->ShowFeedGroupUsers(group);
        const QPointer<QWidget> editor = tab_->GetProfileEditor();
        const QPointer<QWidget> members = tab_->GetGroupUserDlg();
        QVERIFY(editor && members);
        QVERIFY(editor->isVisible() && members->isVisible());
        QVERIFY(WaitForRequestsBack());  // what the windows ask is in before they go
        // After the tab's close both windows are hidden at once, and the editor is deleted soon
        // after.
        tab_->close();
        QVERIFY(!editor || !editor->isVisible());
        QVERIFY(!members || !members->isVisible());
        QTRY_VERIFY(!editor);
        QVERIFY(!tab_->GetProfileEditor());
        QVERIFY(!tab_->GetGroupUserDlg());
    }

    // A profile window fills in the team's name in the organisation store's record itself.
    void profileWindowFillsTheTeamNameInTheStore()
    {
        user_info* ann = TeamPool::GetUser(kTeam, kAnn);
        QVERIFY(ann);
        // The record's team name is cleared first, so only the profile window can have filled it
        // back in.
        ann->team_name.clear();
        tab_->ShowUserProfile(nullptr, kTeam, kAnn, 0);
        QCOMPARE(TeamPool::GetUser(kTeam, kAnn)->team_name, TeamPool::GetTeamName(kTeam));
        QVERIFY(!TeamPool::GetTeamName(kTeam).isEmpty());
        QVERIFY(WaitForRequestsBack());  // what the window asks is in before it goes
        tab_->CloseProfileWindows();
    }

    void memberDialogReplacesTheOpenOne()
    {
        FeedGroupHeader a;
        a.feedgroup = 701;
        FeedGroupHeader b;
        b.feedgroup = 760;
        tab_->ShowFeedGroupUsers(a);
        const QPointer<FeedGroupUserDlg> first = tab_->GetGroupUserDlg();
        QVERIFY(first);
        QVERIFY(WaitForRequestsBack());  // what the first dialog asks is in before it goes
        // Showing the users of another group deletes the first dialog and leaves one dialog, the
        // one for 760.
        tab_->ShowFeedGroupUsers(b);
        QTRY_VERIFY(!first);
        QCOMPARE(tab_->GetGroupUserDlg()->Group().feedgroup, quint64(760));
        QCOMPARE(tab_->findChildren<FeedGroupUserDlg*>().size(), 1);
        // Closing the one left lets go of it (its destroyed() comes when it is a plain QWidget).
        const QPointer<FeedGroupUserDlg> second = tab_->GetGroupUserDlg();
        QVERIFY(WaitForRequestsBack());
        second->close();
        QTRY_VERIFY(!second);
        QVERIFY(!tab_->GetGroupUserDlg());
    }

    void createGroupDialog_data()
    {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("edition");
        QTest::addColumn<int>("agreement");
        QTest::addColumn<bool>("opens");
        // An edition 3 row asks the agreement dialog for its forced result: 1 opens the create
        // dialog and 0 stops it. The edition 4 rows leave the forced result at -1.
        QTest::newRow("allowed") << true << 4 << -1 << true;
        QTest::newRow("no permission") << false << 4 << -1 << false;
        QTest::newRow("agreed") << true << 3 << 1 << true;
        QTest::newRow("agreement refused") << true << 3 << 0 << false;
    }
    void createGroupDialog()
    {
        QFETCH(bool, allowed);
        QFETCH(int, edition);
        QFETCH(int, agreement);
        QFETCH(bool, opens);
        // A missing right gives the permission notice and no dialog, whatever the edition.
        host_->canCreateGroups = allowed;
        EditionConfig::GetInstance()->editionType_ = edition;
        AgreementDlg::SetResultForTest(agreement);
        MsgBoxRecorder boxes;
        tab_->ShowCreateFeedGroupDlg(2);
        QCOMPARE(bool(tab_->GetGroupNameDlg()), opens);
        QCOMPARE(boxes.Texts(), allowed ? QStringList() : QStringList{QStringLiteral("Notice/You do not have permission.")});
        if (!opens)
            return;
        FeedGroupNameDlg* dialog = tab_->GetGroupNameDlg();
        QCOMPARE(dialog->DefaultTeam(), quint64(2));
        // Asking again while a create dialog is open reuses it instead of making a second one.
        tab_->OnCreateGroupBtn();
        QCOMPARE(tab_->GetGroupNameDlg(), dialog);
        QCOMPARE(tab_->findChildren<FeedGroupNameDlg*>().size(), 1);
        // A made group rebuilds the list and opens the group.
        emit dialog->sig_ReloadFeedGroupList(1, kAnnouncements);
        QVERIFY(LocalService::SpinUntil([&] { return bool(tab_->GetGroupPage()); }, 10000));
        QCOMPARE(tab_->GetGroupPage()->GetFeedGroup(), kAnnouncements);
        // Closing the dialog lets go of it.
        const QPointer<FeedGroupNameDlg> open(dialog);
        // Closing the create dialog deletes it, and the tab then returns null for it.
        dialog->close();
        QTRY_VERIFY(!open);
        QVERIFY(!tab_->GetGroupNameDlg());
    }

    // ---- Favourite ordering ----

    void orderingSavesTheDraggedOrder()
    {
        const QPointer<FeedGroupOrderingDlg> dialog = OrderingDialog();
        FeedGroupOrderingList* list = dialog->GetList();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Change order of favorites"));
        // The third row dropped onto the upper half of the first.
        list->setCurrentRow(2);
        const QRect first = list->visualItemRect(list->item(0));
        QVERIFY(list->MoveSelectedTo(QPoint(first.center().x(), first.top() + 3)));
        QCOMPARE(list->FeedGroupIds(), (QVector<quint64>{3, 1, 2}));
        QCOMPARE(list->count(), 3);
        QSignalSpy saved(dialog.data(), &FeedGroupOrderingDlg::sig_OrderSaved);
        service_.ClearRequests();
        // The save button is found by its object name. The PUT carries the new order, and the
        // dialog, which deletes itself on close, is gone after sig_OrderSaved.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("saveButton_")), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(saved.count(), 1, 10000);
        const auto puts = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroups/star"));
        QCOMPARE(puts.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(puts.first().body).object(),
                 (QJsonObject{{QStringLiteral("feedgroups"), QJsonArray{3, 1, 2}}}));
        QTRY_VERIFY(!dialog);
    }

    void orderingFailuresKeepTheDialogAndTheOrder_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("server error") << true;
        QTest::newRow("no token") << false;
    }
    void orderingFailuresKeepTheDialogAndTheOrder()
    {
        QFETCH(bool, signedIn);
        const QPointer<FeedGroupOrderingDlg> dialog = OrderingDialog();
        // Every star PUT is answered with 500. With the token cleared, the no-token row is
        // expected to end in the same notice.
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroups/star"),
                        Answer(Response::Error(500, "internal")));
        if (!signedIn)
            Holvikapi::SetAccessToken(QString());
        QSignalSpy saved(dialog.data(), &FeedGroupOrderingDlg::sig_OrderSaved);
        MsgBoxRecorder boxes;
        service_.ClearRequests();
        dialog->OnSaveButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(),
                                  QStringList{QStringLiteral("Notice/Unknown error has occurred. Please try again.")}, 10000);
        // A failed save keeps the dialog, emits no sig_OrderSaved and keeps the order 1, 2, 3.
        QVERIFY(dialog);
        QCOMPARE(saved.count(), 0);
        QCOMPARE(dialog->GetList()->FeedGroupIds(), (QVector<quint64>{1, 2, 3}));
        if (!signedIn)
            return;
        // Save sends the same order again.
        dialog->OnSaveButtonClicked();
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroups/star"), QString(), "PUT") == 2; }, 10000));
        const auto puts = service_.RequestsMatching(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroups/star"));
        // A second save after the failure sends the same body as the first.
        QCOMPARE(puts.last().body, puts.first().body);
        delete dialog.data();
    }

    void orderingWithoutRowsSendsNothing()
    {
        // A dialog given no groups sends no PUT on save.
        FeedGroupOrderingDlg dialog;
        service_.ClearRequests();
        dialog.OnSaveButtonClicked();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroups/star"), QString(), "PUT"), 0);
    }

    void orderingDropMarker_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("onto a row") << 20;
        QTest::newRow("between rows") << 0;
    }
    void orderingDropMarker()
    {
        QFETCH(int, height);
        TestStyle style;
        QImage image(100, 60, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOption option;
        // The rect starts at y = 20. Its top line at y = 20 is blue and y = 21 is not. With a
        // height of 20 the marker also has a bottom edge (y = 40) and a left edge (x = 10), while
        // its inside (50, 30) stays unpainted. With a height of 0 there is only the top line.
        option.rect = QRect(10, 20, 80, height);
        style.drawPrimitive(QStyle::PE_IndicatorItemViewItemDrop, &option, &painter);
        painter.end();
        // The drop marker's colour, which the test compares pixel by pixel.
        const QColor blue(0, 168, 255);
        QCOMPARE(image.pixelColor(50, 20), blue);
        QCOMPARE(image.pixelColor(50, 21) == blue, false);
        QCOMPARE(image.pixelColor(50, 40) == blue, height > 0);
        QCOMPARE(image.pixelColor(10, 30) == blue, height > 0);
        QCOMPARE(image.pixelColor(50, 30) == blue, false);
    }

private:
    // An ordering dialog of groups 1, 2, 3 (team 1), shown, deleted on close.
    FeedGroupOrderingDlg* OrderingDialog()
    {
        auto* dialog = new FeedGroupOrderingDlg;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QVector<feedgroups_info> groups;
        for (quint64 id : {1, 2, 3}) {
            feedgroups_info group;
            group.team = 1;
            group.feedgroup = id;
            group.groupname = QStringLiteral("Group %1").arg(id);
            groups << group;
        }
        dialog->SetFeedGroups(groups);
        dialog->show();
        // QVERIFY cannot be used in a function that returns a value, so a window that is not shown
        // only gives a warning.
        if (!QTest::qWaitForWindowExposed(dialog))
            qWarning("the ordering dialog was not exposed");
        return dialog;
    }

    // Groups "b", "a", "c" of team 1, "z" of team 2, "lost" of a team the store lacks.
    void ScriptGroups()
    {
        // The answer is deliberately unsorted and includes group 91 of team 9, which the store
        // lacks. The rebuild tests check the sorting and the dropped group.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroups"),
                        Answer(Response::Json(QJsonObject{
                            {QStringLiteral("feedgroups"),
                             QJsonArray{GroupJson(1, 11, QStringLiteral("b"), true), GroupJson(2, 21, QStringLiteral("z")),
                                        GroupJson(1, 12, QStringLiteral("a")), GroupJson(9, 91, QStringLiteral("lost")),
                                        GroupJson(1, 13, QStringLiteral("c"))}}})));
    }

    QTranslator english_;
    LocalService service_;
    // The tab is handed to DeleteTab in cleanup, and its result decides whether the test passes.
    std::unique_ptr<MainFeedWidget> tab_;
    TabHost* host_ = nullptr;
    // The clock the tab reads, given to MakeTab by address.
    qint64 now_ = 0;
};

QTEST_MAIN(TestFeedGroupList)
#include "tst_feedgrouplist.moc"
