// The member-picking pages of the feed-group settings and the name, cover and auto-invite pages
// against the local service: the removal list (who is listed, order, search, the 1000 limit, the
// filter, the request and its answers), the administrators page (checked administrators, the own
// entry, the question, the set sent once per member, the record fetched when the own status
// changed), the member list's press and release, the name counter and checks, the cover change
// and its reduction, and the auto-invite setting loaded, chosen and saved.

#include "FGConfigFixture.h"
#include "support/MsgBoxRecorder.h"
#include "support/RequestsBack.h"

#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "feed/groupsettings/FGConfigAutoJoinPage.h"
#include "feed/groupsettings/FGConfigBanishPage.h"
#include "feed/groupsettings/FGConfigChangeNamePage.h"
#include "feed/groupsettings/FGConfigSelectManagerPage.h"
#include "feed/groupsettings/FGConfigTabButton.h"
#include "feed/groupsettings/FGUserSearchRetList.h"
#include "feed/groupsettings/FGUserSearchRetListItem.h"
#include "feed/groupsettings/FGUserSearchRetListItemDelegate.h"
#include "org/JoinList.h"
#include "org/JoinListItem.h"
#include "org/TeamPool.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinCheckButton.h"
#include "widgets/QSkinRadioButton.h"
#include "widgets/SearchEdit.h"

#include <QtCore/QJsonArray>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

using namespace FGConfigFixture;

namespace {

// kKim is the one stored colleague with a department name set, so only his row matches a
// department search; removal and administrator tests share it.
constexpr quint64 kKim = 107;
// kStranger is not among the users StoreColleagues stores, so its row is shown under TeamPool's
// unknown-user name, which the removal test expects after the named rows.
constexpr quint64 kStranger = 9001;

// Member builds one entry of the service's member list: the id goes as a decimal string,
// membertype and autojoin as numbers. In these tests membertype 2 rows are left out of the removal
// list and come checked on the administrators page, and autojoin 1 rows are the ones the removal
// filter hides.
QJsonObject Member(quint64 user, int membertype, int autojoin = 0)
{
    return QJsonObject{{QStringLiteral("user"), QString::number(user)},
                       {QStringLiteral("membertype"), membertype},
                       {QStringLiteral("autojoin"), autojoin}};
}

// Members wraps the entries into the {"users": [...]} body the scripted list request answers with.
Answer Members(const QJsonArray& users)
{
    return Answer(Response::Json(QJsonObject{{QStringLiteral("users"), users}}));
}

// Team 1: Mina (me), Ann, Bob, Kim Seo-yeon of "Research", Omar whose job title and position are
// both "Lead KIMONO designer" (a search for "kim" finds him too) and Wei, an engineer and senior.
void StoreColleagues()
{
    // The team store is prepared before SetTeamAll fills team kTeam with the six users below; any
    // id outside these six, such as kStranger or 103, has no stored record.
    StoreTeams(1);
    user_info kim = User(kKim, QStringLiteral("Kim Seo-yeon"));
    // The department name makes the case-insensitive search "RESEARCH" in banishSearch match this
    // user alone.
    kim.department.name = QStringLiteral("Research");
    user_info omar = User(108, QStringLiteral("Omar Haddad"));
    // Title and position are equal on purpose: jobTexts shows the item drops position_ when they
    // match, unless mergeEqualJobTitle_ is turned off.
    omar.job_title = QStringLiteral("Lead KIMONO designer");
    omar.position = QStringLiteral("Lead KIMONO designer");
    user_info wei = User(105, QStringLiteral("Wei Chen"));
    // Different title and position are both kept; jobTexts reads them back as "Engineer/Senior".
    wei.job_title = QStringLiteral("Engineer");
    wei.position = QStringLiteral("Senior");
    TeamPool::SetTeamAll(kTeam, QStringLiteral("Alpha"), 1,
                         {User(kMe, QStringLiteral("Mina Park")), User(kAnn, QStringLiteral("Ann")),
                          User(kBob, QStringLiteral("Bob")), kim, omar, wei},
                         {});
}

// Reads a list as text: item names in row order joined by commas, a trailing "*" on each checked
// row. With visibleOnly, hidden rows are skipped, which is how search and filter results are
// compared; two rows A and B with B checked give "A,B*".
QString RowNames(const FGUserSearchRetList* list, bool visibleOnly = false)
{
    QStringList names;
    for (int row = 0; row < list->count(); ++row) {
        const FGUserSearchRetListItem* item = list->ItemAt(row);
        if (visibleOnly && item->isHidden())
            continue;
        names << item->name_ + (item->checkState() == Qt::Checked ? QStringLiteral("*") : QString());
    }
    return names.join(QLatin1Char(','));
}

}  // namespace

// Each test opens its own FGConfigDlg through the helpers at the end; dialog_ is a QPointer, so it
// turns null when the dialog deletes itself on close, and "!dialog_" checks rely on that.
class TestFGConfigPages : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected box and label texts below are English, loaded through english_.
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-group-pages@vrel.example"));
    }

    void init()
    {
        // The service is reset per test so scripted answers and recorded requests don't carry
        // over; several tests compare the exact list of requests sent.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        // A fresh EditionConfig for each test, because jobTexts and autoJoinWordingByEdition
        // change fields on the installed instance.
        EditionConfig::InstallForTest(new EditionConfig);
        StoreColleagues();
        // Both department-tree options are switched on before any page is built.
        UserConfig::GetInstance()->SetShowDutyDepartmentTree(true);
        UserConfig::GetInstance()->SetShowRankDepartmentTree(true);
        // Tests count host calls such as ReloadGroupInfo exactly, so earlier calls and a leftover
        // chosen image are dropped.
        host_.calls.clear();
        host_.chosenImage.clear();
    }

    void cleanup()
    {
        // The dialog goes also when its requests did not come back in time: none outlives its test.
        const bool back = WaitForRequestsBack();
        delete dialog_.data();
        // The check comes after the delete because a failing QVERIFY returns at once and would
        // otherwise leave the dialog alive.
        QVERIFY(back);
    }
    void cleanupTestCase() { service_.Stop(); }

    // ---- removing members ----

    void banishListsOrdinaryMembersByName()
    {
        // The pattern covers any query string; the expected targets below show this request goes
        // out as "?autojoin=1". Of the six entries, kMe (the signed-in user) and the membertype 2
        // entry get no row, so four rows remain.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/1.*"),
                        Members({Member(kStranger, 1), Member(kKim, 1), Member(kMe, 1), Member(kBob, 2), Member(kAnn, 1),
                                 Member(108, 1, 1)}));
        // With auto_join 1 answered, the setting is fetched first and the member request then
        // carries autojoin=1, as the order of the expected targets shows.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/autojoin/701"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("auto_join"), 1}})));
        FGConfigBanishPage* page = Banish();
        QTRY_COMPARE_WITH_TIMEOUT(page->List()->count(), 4, 10000);
        QCOMPARE(Targets(service_, "GET", QStringLiteral("/v3/feedgroup/(autojoin|users)/.*")),
                 (QStringList{QStringLiteral("/v3/feedgroup/autojoin/701"),
                              QStringLiteral("/v3/feedgroup/users/701/1?autojoin=1")}));
        const QString unknown = TeamPool::GetUnknownUser()->name;
        // Rows are sorted by name, not by the service's order; the unstored id shows as the
        // unknown user.
        QCOMPARE(RowNames(page->List()), QStringLiteral("Ann,Kim Seo-yeon,Omar Haddad,") + unknown);
        QVERIFY(page->FilterButton()->isVisibleTo(page));
        // The filter hides the automatically joined; a second click shows every row again.
        page->FilterButton()->click();
        // User 108 came with autojoin 1, so the filter hides only that row.
        QCOMPARE(RowNames(page->List(), true), QStringLiteral("Ann,Kim Seo-yeon,") + unknown);
        page->FilterButton()->click();
        // Three commas mean all four rows are visible again.
        QCOMPARE(RowNames(page->List(), true).count(QLatin1Char(',')), 3);
    }

    void banishSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rows");
        // Blanks around the text are trimmed and matching ignores case; "kim" also hits user 108
        // through his job text.
        QTest::newRow("name, blanks around") << "  kim " << "Kim Seo-yeon,Omar Haddad";
        QTest::newRow("department") << "RESEARCH" << "Kim Seo-yeon";
        // An empty search shows every row.
        QTest::newRow("empty") << "" << "Ann,Kim Seo-yeon,Omar Haddad";
    }
    void banishSearch()
    {
        QFETCH(QString, text);
        QFETCH(QString, rows);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/1.*"),
                        Members({Member(kKim, 1), Member(kAnn, 1), Member(108, 1)}));
        FGConfigBanishPage* page = Banish();
        QTRY_COMPARE_WITH_TIMEOUT(page->List()->count(), 3, 10000);
        // Rows are sorted by name, so row 0 is kAnn; the name and department searches hide it,
        // which is what makes the next checks meaningful.
        page->List()->item(0)->setCheckState(Qt::Checked);
        page->SearchField()->setText(text);
        // Return starts the search; setText alone is not enough for the test.
        QTest::keyClick(page->SearchField(), Qt::Key_Return);
        // Checks are stripped with remove('*') so only visibility is compared.
        QCOMPARE(RowNames(page->List(), true).remove(QLatin1Char('*')), rows);
        // Hidden rows keep their check.
        QCOMPARE(page->List()->item(0)->checkState(), Qt::Checked);
        QCOMPARE(page->CheckedCount(), 1);
    }

    void banishWithoutRows()
    {
        // Only the signed-in user and a membertype 2 member come back, so the list stays empty.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/1.*"),
                        Members({Member(kMe, 1), Member(kBob, 2)}));
        FGConfigBanishPage* page = Banish();
        // Select-all turns disabled once the empty answer is handled, yet stays checked.
        QTRY_VERIFY_WITH_TIMEOUT(!page->SelectAll()->isEnabled(), 10000);
        QCOMPARE(page->List()->count(), 0);
        QVERIFY(page->SelectAll()->isChecked());
        QCOMPARE(page->CountText(), QStringLiteral("0 members"));
        MsgBoxRecorder boxes;
        // Applying with nothing to remove shows no box at all, not even the question.
        page->ApplyButton()->click();
        QVERIFY(boxes.calls.isEmpty());
    }

    void banishSelectsAtMostAThousand()
    {
        // 1500 members with ids 20000 to 21499, none stored, so each row shows the unknown name.
        QJsonArray many;
        for (quint64 user = 20000; user < 21500; ++user)
            many.append(Member(user, 1));
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/1.*"), Members(many));
        FGConfigBanishPage* page = Banish();
        QTRY_COMPARE_WITH_TIMEOUT(page->List()->count(), 1500, 10000);
        // Select-all checks rows 0 to 999 only, and leaves its own box unchecked because not every
        // row got checked.
        page->SelectAll()->click();
        QCOMPARE(page->CheckedCount(), 1000);
        QCOMPARE(page->List()->item(999)->checkState(), Qt::Checked);
        QCOMPARE(page->List()->item(1000)->checkState(), Qt::Unchecked);
        QVERIFY(!page->SelectAll()->isChecked());
        QCOMPARE(page->CountText(), QStringLiteral("1000 members (You cannot export more than 1000 at a time.)"));
        // One more is undone at once.
        page->List()->OnItemCheckBoxClicked(page->List()->model()->index(1200, 0));
        QCOMPARE(page->List()->item(1200)->checkState(), Qt::Unchecked);
        QCOMPARE(page->CheckedCount(), 1000);
    }

    void banishAnswers_data()
    {
        // Each expected box is written as title/text: 204 gives the success notice, 403 a
        // permission box, 400 and 413 the too-long box, and any other status the unknown-error
        // box.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        QTest::newRow("204") << 204 << "Notice/Applied.";
        QTest::newRow("403") << 403 << "Remove from group/You do not have permission.";
        QTest::newRow("400") << 400 << "Remove from group/The contents are too long to send.";
        QTest::newRow("413") << 413 << "Remove from group/The contents are too long to send.";
        QTest::newRow("404") << 404 << "Remove from group/Unknown error occurred.";
        QTest::newRow("500") << 500 << "Remove from group/Unknown error occurred.";
    }
    void banishAnswers()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/1.*"),
                        Members({Member(kKim, 1), Member(kAnn, 1), Member(108, 1)}));
        // The DELETE carries the chosen ids in its path after the group id.
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feedgroup/user/701/.*"),
                        Answer(status == 204 ? Response::Empty(204) : Response::Error(status, "refused")));
        FGConfigBanishPage* page = Banish();
        QTRY_COMPARE_WITH_TIMEOUT(page->List()->count(), 3, 10000);
        // Rows 2 and 0 (user 108 and kAnn) are checked in reverse; the expected path /701/kAnn/108
        // shows the ids follow row order, not the order of checking.
        page->List()->item(2)->setCheckState(Qt::Checked);
        page->List()->item(0)->setCheckState(Qt::Checked);
        MsgBoxRecorder boxes;
        // Yes answers the confirmation question; the second recorded box is the answer to the
        // request.
        boxes.answers << QMessageBox::Yes;
        page->ApplyButton()->click();
        page->ApplyButton()->click();  // ignored while the first is out
        // Two boxes: the question and the result.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 2, 10000);
        QCOMPARE(boxes.Texts(), (QStringList{QStringLiteral("Remove from group/Are you sure you want to remove this member?"), box}));
        QCOMPARE(Targets(service_, "DELETE", QStringLiteral("/v3/feedgroup/user/.*")),
                 QStringList{QStringLiteral("/v3/feedgroup/user/701/%1/108").arg(kAnn)});
        // On success the host reloads the group once and the dialog closes, deleting itself and
        // nulling dialog_.
        if (status == 204) {
            QCOMPARE(host_.Calls(QStringLiteral("ReloadGroupInfo")).size(), 1);
            QTRY_VERIFY(!dialog_);
            return;
        }
        // On any failure the dialog stays and Apply can be pressed again.
        QVERIFY(dialog_->isVisible());
        QVERIFY(page->ApplyButton()->isEnabled());
        if (status == 404) {
            // A fresh list without checks.
            QTRY_COMPARE_WITH_TIMEOUT(Targets(service_, "GET", QStringLiteral("/v3/feedgroup/users/.*")).size(), 2, 10000);
            QTRY_COMPARE(page->CheckedCount(), 0);
            QTRY_VERIFY(!RowNames(page->List()).contains(QLatin1Char('*')));
        } else {
            // Failures other than 404 keep both checks for a retry.
            QCOMPARE(page->CheckedCount(), 2);
        }
    }

    void pressOnOneBoxReleaseOnAnotherTogglesNothing()
    {
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/1.*"),
                        Members({Member(kKim, 1), Member(kAnn, 1)}));
        FGConfigBanishPage* page = Banish();
        QTRY_COMPARE_WITH_TIMEOUT(page->List()->count(), 2, 10000);
        FGUserSearchRetList* list = page->List();
        // The delegate reports where each row's check box is painted; its center is used as the
        // click point.
        const QPoint first = FGUserSearchRetListItemDelegate::CheckBoxRect(list, list->model()->index(0, 0)).center();
        const QPoint second = FGUserSearchRetListItemDelegate::CheckBoxRect(list, list->model()->index(1, 0)).center();
        // Press on row 0's box and release on row 1's box: neither row may toggle.
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(RowNames(list), QStringLiteral("Ann,Kim Seo-yeon"));
        // Nor does a later release on a box whose press was elsewhere.
        QTest::mousePress(list->viewport(), Qt::LeftButton, Qt::NoModifier, first + QPoint(200, 0));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        QCOMPARE(RowNames(list), QStringLiteral("Ann,Kim Seo-yeon"));
        // A full click on row 1's box toggles only that row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(RowNames(list), QStringLiteral("Ann,Kim Seo-yeon*"));
        QCOMPARE(page->CheckedCount(), 1);
    }

    void jobTexts()
    {
        // MakeItem builds an item outside any list, so the test owns it and deletes it at the end.
        FGUserSearchRetListItem* wei = FGUserSearchRetList::MakeItem(kTeam, 105);
        QCOMPARE(wei->jobTitle_ + QLatin1Char('/') + wei->position_, QStringLiteral("Engineer/Senior"));
        FGUserSearchRetListItem* omar = FGUserSearchRetList::MakeItem(kTeam, 108);
        // With the default configuration, a position equal to the job title is dropped.
        QCOMPARE(omar->position_, QString());
        // Turning merging off keeps the equal position; init installs a new EditionConfig, so this
        // doesn't leak into other tests.
        EditionConfig::GetInstance()->mergeEqualJobTitle_ = false;
        FGUserSearchRetListItem* both = FGUserSearchRetList::MakeItem(kTeam, 108);
        QCOMPARE(both->position_, QStringLiteral("Lead KIMONO designer"));
        delete wei;
        delete omar;
        delete both;
    }

    // ---- administrators ----

    void administratorsLoadAndTheOwnEntry()
    {
        // Managers scripts the list request ending in /0; the removal page asks with /1, as the
        // expected targets in both tests show.
        FGConfigSelectManagerPage* page = Managers(
            {Member(kMe, 2), Member(kAnn, 1), Member(kKim, 2), Member(kBob, 1)});
        QCOMPARE(Targets(service_, "GET", QStringLiteral("/v3/feedgroup/users/.*")),
                 QStringList{QStringLiteral("/v3/feedgroup/users/701/0")});
        // Every member is listed here, the signed-in one included, sorted by name; the membertype
        // 2 rows come checked.
        QCOMPARE(RowNames(page->RetList()), QStringLiteral("Ann,Bob,Kim Seo-yeon*,Mina Park*"));
        // The chosen list holds exactly the checked rows.
        QCOMPARE(page->SelectList()->count(), 2);
        const JoinListItem* mine = page->SelectList()->FindItem(kMe);
        // The own entry is fixed in the chosen list; other administrators are not.
        QVERIFY(mine && mine->info_.fixed);
        QVERIFY(!page->SelectList()->FindItem(kKim)->info_.fixed);
        // Unchecking myself asks; No checks the row again and keeps the entry.
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::No;
        // The question is asked synchronously inside setCheckState, so the texts can be compared
        // without waiting.
        page->RetList()->FindItem(kMe)->setCheckState(Qt::Unchecked);
        QCOMPARE(boxes.Texts(),
                 QStringList{QStringLiteral("Set admin/Are you sure you want to remove yourself as an admin?")});
        QCOMPARE(page->RetList()->FindItem(kMe)->checkState(), Qt::Checked);
        QCOMPARE(page->SelectList()->count(), 2);
        // Checking a chosen one again adds nothing; the remove mark unchecks the row.
        page->RetList()->FindItem(kKim)->setCheckState(Qt::Checked);
        QCOMPARE(page->SelectList()->count(), 2);
        // The chosen entry's remove handler is called directly, as its mark would.
        page->OnJoinItemRemoveClicked(page->SelectList()->FindItem(kKim));
        QCOMPARE(page->RetList()->FindItem(kKim)->checkState(), Qt::Unchecked);
        QCOMPARE(page->SelectList()->count(), 1);
    }

    void administratorsWithoutAnybody()
    {
        // Only the signed-in user is an administrator; answering Yes leaves no one chosen.
        FGConfigSelectManagerPage* page = Managers({Member(kMe, 2), Member(kAnn, 1)});
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes;
        page->RetList()->FindItem(kMe)->setCheckState(Qt::Unchecked);
        QCOMPARE(page->SelectList()->count(), 0);
        // Applying with no administrator shows a refusal instead of sending.
        page->ApplyButton()->click();
        QCOMPARE(boxes.Texts().last(), QStringLiteral("Set admin/There is no specified administrator.\nPlease try again."));
        // Waiting for all requests first, so a PUT still on its way would show up in the bodies.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/admins/701")).isEmpty());
    }

    void appointSendsTheSet_data()
    {
        QTest::addColumn<bool>("releaseMyself");
        QTest::newRow("own status kept") << false;
        QTest::newRow("released myself") << true;
    }
    void appointSendsTheSet()
    {
        QFETCH(bool, releaseMyself);
        // The PUT is answered with 204 so the success path runs.
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/admins/701"), Answer(Response::Empty(204)));
        FGConfigSelectManagerPage* page = Managers({Member(kMe, 2), Member(kAnn, 1), Member(kKim, 1)});
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes;
        page->RetList()->FindItem(kAnn)->setCheckState(Qt::Checked);
        // After this search kAnn and the own row are hidden; the sent set shows hidden rows still
        // count.
        page->SearchField()->setText(QStringLiteral("KIM"));
        QTest::keyClick(page->SearchField(), Qt::Key_Return);
        QCOMPARE(RowNames(page->RetList(), true), QStringLiteral("Kim Seo-yeon"));
        if (releaseMyself)
            page->RetList()->FindItem(kMe)->setCheckState(Qt::Unchecked);
        // The question box is dropped so only the result box is compared.
        boxes.calls.clear();
        page->ApplyButton()->click();
        page->ApplyButton()->click();  // ignored while the first is out
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Set admin/Admin has been set successfully.")},
                                  10000);
        // Exactly one PUT despite the second click.
        const auto bodies = Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/admins/701"));
        QCOMPARE(bodies.size(), 1);
        QStringList sent;
        // The ids go as strings in "users"; they are sorted because the test does not fix their
        // order.
        for (const QJsonValue& id : bodies.first().value(QStringLiteral("users")).toArray())
            sent << id.toString();
        sent.sort();
        QCOMPARE(sent, releaseMyself ? QStringList{QString::number(kAnn)}
                                     : (QStringList{QString::number(kMe), QString::number(kAnn)}));
        // Group info is fetched again only when the signed-in user's own status changed: once when
        // released, never when kept.
        QCOMPARE(host_.Calls(QStringLiteral("RequestFeedGroupInfo")).size(), releaseMyself ? 1 : 0);
        // Success closes the dialog.
        QTRY_VERIFY(!dialog_);
    }

    void serviceFlagsAndTellsTheMembers()
    {
        // The service marks the members the automatic invitation brought in; appointing queues the
        // administrators' change for every member.
        QJsonObject group = service_.State().Find(QStringLiteral("feedgroups"), double(kAnnouncements), QStringLiteral("feedgroup"));
        group.insert(QStringLiteral("autojoined"), QJsonArray{double(kKim)});
        QVERIFY(service_.State().Replace(QStringLiteral("feedgroups"), double(kAnnouncements), group,
                                         QStringLiteral("feedgroup")));
        // A token for user 103 lets the test see events the service queues for that member.
        const ServiceState::Token aiko = service_.State().IssueToken(103);
        FGConfigBanishPage* banish = Banish();
        QTRY_VERIFY_WITH_TIMEOUT(banish->List()->FindItem(kKim), 10000);
        // autoJoin_ follows the service's list: 1 for kKim, 0 for user 103.
        QCOMPARE(banish->List()->FindItem(kKim)->autoJoin_, 1);
        QCOMPARE(banish->List()->FindItem(103)->autoJoin_, 0);
        // The removal dialog goes before the administrators page opens a new one in dialog_.
        delete dialog_.data();
        // Aiko (103), a member of the group, becomes an administrator beside Mina.
        FGConfigSelectManagerPage* page = Managers({Member(kMe, 2), Member(103, 1)});
        page->RetList()->FindItem(103)->setCheckState(Qt::Checked);
        // No answer is queued: the own row is untouched, so no question is asked and the only box
        // is the result.
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 1, 10000);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Set admin/Admin has been set successfully.")});
        // The change reaches the member as a pending event on the service side.
        QTRY_VERIFY_WITH_TIMEOUT(service_.State().PendingEvents(aiko.accessToken) > 0, 10000);
    }

    void appointFailureKeepsThePage()
    {
        // The PUT fails with 500.
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/admins/701"),
                        Answer(Response::Error(500, "internal")));
        FGConfigSelectManagerPage* page = Managers({Member(kMe, 2)});
        MsgBoxRecorder boxes;
        // Applying with only the signed-in user chosen reaches the service and gets the failure
        // box; the dialog stays open.
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Set admin/Failed to set Admin.\nPlease retry.")},
                                  10000);
        QVERIFY(dialog_->isVisible());
    }

    // ---- name and cover ----

    void nameCounterAndLimit()
    {
        // The counter shows length against 60: "Announcemen1" has 12 characters, so "12/60".
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcemen1"));
        QCOMPARE(page->CounterLabel()->text(), QStringLiteral("12/60"));
        page->NameEdit()->setFocus();
        // end(false) puts the cursor at the end without selecting, so the typed X appends: 13
        // characters, "13/60".
        page->NameEdit()->end(false);
        QTest::keyClick(page->NameEdit(), Qt::Key_X);
        QCOMPARE(page->CounterLabel()->text(), QStringLiteral("13/60"));
        // Typing 60 more characters stops at 60: the edit refuses input past the limit.
        QTest::keyClicks(page->NameEdit(), QString(60, QLatin1Char('y')));
        QCOMPARE(page->NameEdit()->text().size(), 60);
    }

    void nameRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");
        // A change of capitals only counts as no change.
        QTest::newRow("other capitals") << "ANNOUNCEMENTS" << "Notice/There is no change.";
        QTest::newRow("blanks") << "   " << "Notice/Please enter a group feed name.";
        // Names made only of blanks or of U+FFFC object-replacement characters count as empty.
        QTest::newRow("object replacement") << QString(2, QChar(0xFFFC)) << "Notice/Please enter a group feed name.";
    }
    void nameRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcements"));
        page->NameEdit()->setText(name);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QCOMPARE(boxes.Texts(), QStringList{box});
        // After all requests are back, no PUT has reached the service.
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/base/701")).isEmpty());
    }

    void deleteMarkThenChange()
    {
        // The record names a cover path on host 127.0.0.1.
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcements"), QStringLiteral("/covers/701.jpg"));
        // The cover is not in the picture cache, but the record names one: the mark deletes it.
        QVERIFY(page->HasCover());
        // A click on the delete mark's center switches the cover state to deletion.
        QTest::mouseClick(page->ImageWidget(), Qt::LeftButton, Qt::NoModifier, page->DeleteMarkRect().center());
        QCOMPARE(page->CoverStateNow(), int(FGConfigChangeNamePage::kDeleteCover));
        // Blanks around the name are trimmed and the U+FFFC inside becomes a blank: "  All",
        // U+FFFC, "hands  " is sent as "All hands".
        page->NameEdit()->setText(QStringLiteral("  All") + QChar(0xFFFC) + QStringLiteral("hands  "));
        QSignalSpy changed(dialog_.data(), &FGConfigDlg::sig_GroupChanged);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        // The page locks at once, before the answer arrives.
        QVERIFY(page->IsLocked());
        // Either the dialog deleted itself or it is hidden; both count as closed.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog_ || !dialog_->isVisible(), 10000);
        // Deletion is sent as an empty "coverimage" next to the name.
        QCOMPARE(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/base/701")),
                 (QList<QJsonObject>{QJsonObject{{QStringLiteral("name"), QStringLiteral("All hands")},
                                                 {QStringLiteral("coverimage"), QString()}}}));
        QCOMPARE(changed.count(), 1);
        // The host is told the new name once, as "id,name".
        QCOMPARE(host_.Calls(QStringLiteral("SetFeedGroupName")), QStringList{QStringLiteral("SetFeedGroupName:701,All hands")});
        // A successful save shows no box.
        QVERIFY(boxes.calls.isEmpty());
    }

    void deleteMarkWithoutACoverIsNoChange()
    {
        // Without a thumbnail path there is no cover, so the delete mark changes nothing.
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcements"));
        QVERIFY(!page->HasCover());
        QTest::mouseClick(page->ImageWidget(), Qt::LeftButton, Qt::NoModifier, page->DeleteMarkRect().center());
        QCOMPARE(page->CoverStateNow(), int(FGConfigChangeNamePage::kKeepCover));
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        // Nothing changed, so Apply answers with the no-change notice.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/There is no change.")});
    }

    void coverIsReduced_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("sent");
        // A large picture is reduced keeping its ratio: the width becomes 1024 and the height 2000
        // × 1024 / 3000 = 682.67, sent as 682. An 800 × 600 picture is sent at its size.
        QTest::newRow("3000 x 2000") << QSize(3000, 2000) << QSize(1024, 682);
        QTest::newRow("800 x 600") << QSize(800, 600) << QSize(800, 600);
    }
    void coverIsReduced()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, sent);
        QTemporaryDir folder;
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        // host_ hands this file back when the page asks for an image file.
        host_.chosenImage = folder.filePath(QStringLiteral("cover.png"));
        QVERIFY(picture.save(host_.chosenImage));
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcements"));
        // A press, a move of one pixel and a release open nothing.
        const QPoint mark = page->ChangePhotoRect().center();
        QTest::mousePress(page->ImageWidget(), Qt::LeftButton, Qt::NoModifier, mark);
        // Press, a one-pixel move and release do not count as a click, so no file is asked for.
        QTest::mouseRelease(page->ImageWidget(), Qt::LeftButton, Qt::NoModifier, mark + QPoint(1, 0));
        QVERIFY(host_.Calls(QStringLiteral("SelectImageFile")).isEmpty());
        // A proper click asks for the file and switches the state to the file cover.
        QTest::mouseClick(page->ImageWidget(), Qt::LeftButton, Qt::NoModifier, mark);
        QCOMPARE(page->CoverStateNow(), int(FGConfigChangeNamePage::kFileCover));
        page->ApplyButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog_ || !dialog_->isVisible(), 10000);
        const auto bodies = Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/base/701"));
        QCOMPARE(bodies.size(), 1);
        // The unchanged name is sent with the new cover.
        QCOMPARE(bodies.first().value(QStringLiteral("name")).toString(), QStringLiteral("Announcements"));
        // The cover goes as base64 text of JPEG data, so decoding it gives the sent size.
        const QImage decoded = QImage::fromData(
            QByteArray::fromBase64(bodies.first().value(QStringLiteral("coverimage")).toString().toLatin1()), "JPEG");
        QCOMPARE(decoded.size(), sent);
    }

    void nameAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QString>("box");
        // The answer's error code picks the box: 400 with "invalid_name" and 400 with
        // "size_limit_exceeded" give different texts.
        QTest::newRow("409") << 409 << QByteArray("name_exists") << "Edit name/Same name already exists.\nPlease retry.";
        QTest::newRow("400") << 400 << QByteArray("invalid_name") << "Notice/Only texts are allowed in name of group feed.";
        QTest::newRow("size limit") << 400 << QByteArray("size_limit_exceeded")
                                    << "Upload/Your storage is full: you cannot upload files.";
        QTest::newRow("500") << 500 << QByteArray("internal") << "Notice/Unknown error has occurred. Please try again.";
    }
    void nameAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        QFETCH(QString, box);
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/base/701"),
                        Answer(Response::Error(status, error)));
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcements"));
        page->NameEdit()->setText(QStringLiteral("Design reviews"));
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{box}, 10000);
        // After any failure the page unlocks, the edit keeps the typed name and the dialog stays
        // for a retry.
        QVERIFY(!page->IsLocked());
        QVERIFY(page->NameEdit()->isEnabled());
        QCOMPARE(page->NameEdit()->text(), QStringLiteral("Design reviews"));
        QVERIFY(dialog_->isVisible());
    }

    void nameOfAnotherGroupIsRefusedByTheService()
    {
        // No answer is scripted: the local service refuses this name because another group already
        // uses it.
        FGConfigChangeNamePage* page = NamePage(QStringLiteral("Announcements"));
        page->NameEdit()->setText(QStringLiteral("Design reviews"));
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Edit name/Same name already exists.\nPlease retry.")},
                                  10000);
        // Another name goes through and the service keeps it.
        page->NameEdit()->setText(QStringLiteral("All hands"));
        page->ApplyButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog_ || !dialog_->isVisible(), 10000);
        // The service's own stored record shows the new name.
        const QJsonObject stored =
            service_.State().Find(QStringLiteral("feedgroups"), double(kAnnouncements), QStringLiteral("feedgroup"));
        QCOMPARE(stored.value(QStringLiteral("name")).toString(), QStringLiteral("All hands"));
    }

    // ---- automatic invitation ----

    // The service's own record of 701: two departments as text ids.
    void autoJoinOfTheServicesGroup()
    {
        // Apply is enabled only once the setting has arrived from the service.
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_VERIFY_WITH_TIMEOUT(page->ApplyButton()->isEnabled(), 10000);
        QVERIFY(page->AutoJoinCheck()->isChecked());
        QVERIFY(page->DepartmentButton()->isChecked());
        QCOMPARE(page->DepartmentSummary(), QStringLiteral("Division 2"));
    }

    void autoJoinLoadsDepartments()
    {
        // Department ids come mixed, "5" as text and 6 as a number; the saved body below sends
        // both as text, "5" and "6".
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/autojoin/701"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("auto_join"), 1},
                                                          {QStringLiteral("department"), QJsonArray{QStringLiteral("5"), 6}}})));
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_VERIFY_WITH_TIMEOUT(page->ApplyButton()->isEnabled(), 10000);
        QVERIFY(page->AutoJoinCheck()->isChecked());
        QVERIFY(page->DepartmentButton()->isChecked());
        // With departments chosen, only the department add button is enabled.
        QVERIFY(page->DepartmentAddButton()->isEnabled());
        QVERIFY(!page->JobPositionAddButton()->isEnabled());
        QCOMPARE(page->DepartmentSummary(), QStringLiteral("Division 2"));
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Notice/Applied.")}, 10000);
        QCOMPARE(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/autojoin/701")).first().value(QStringLiteral("department")).toArray(),
                 (QJsonArray{QStringLiteral("5"), QStringLiteral("6")}));
    }

    void autoJoinBodies_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QJsonObject>("body");
        // Off sends type 0 and all sends type 1; job titles send the chosen ids as text with an
        // empty job_position list.
        QTest::newRow("off") << "off" << QJsonObject{{QStringLiteral("type"), 0}};
        QTest::newRow("all") << "all" << QJsonObject{{QStringLiteral("type"), 1}};
        QTest::newRow("jobs") << "jobs"
                              << QJsonObject{{QStringLiteral("job_title"), QJsonArray{QStringLiteral("3")}},
                                             {QStringLiteral("job_position"), QJsonArray()}};
    }
    void autoJoinBodies()
    {
        QFETCH(QString, choice);
        QFETCH(QJsonObject, body);
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/autojoin/701"), Answer(Response::Empty(204)));
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_VERIFY_WITH_TIMEOUT(page->ApplyButton()->isEnabled(), 10000);
        page->AutoJoinCheck()->setChecked(choice != QLatin1String("off"));
        // A department list is set too, but the check after the save shows it is not sent for
        // these choices.
        page->SetLists({5}, {3}, {});
        if (choice == QLatin1String("all"))
            page->AllButton()->setChecked(true);
        else if (choice == QLatin1String("jobs"))
            page->JobPositionButton()->setChecked(true);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        // The second click sends nothing more; exactly one PUT is expected.
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Notice/Applied.")}, 10000);
        const auto bodies = Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/autojoin/701"));
        QCOMPARE(bodies.size(), 1);
        // Only the expected keys are compared; the body may hold more.
        for (auto it = body.begin(); it != body.end(); ++it)
            QCOMPARE(bodies.first().value(it.key()), it.value());
        QVERIFY(!bodies.first().contains(QStringLiteral("department")) ||
                bodies.first().value(QStringLiteral("department")).toArray().isEmpty());
        // Success reloads the group once and closes the dialog.
        QCOMPARE(host_.Calls(QStringLiteral("ReloadGroupInfo")).size(), 1);
        QTRY_VERIFY(!dialog_);
    }

    void autoJoinNothingChosen()
    {
        // A group without any automatic invitation yet (the sample's 701 invites two departments).
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/autojoin/701"),
                        Answer(Response::Json(QJsonObject{{QStringLiteral("auto_join"), 0}})));
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_VERIFY_WITH_TIMEOUT(page->ApplyButton()->isEnabled(), 10000);
        // Invitation on with no kind chosen is refused; choosing departments with an empty list is
        // refused the same way.
        page->AutoJoinCheck()->setChecked(true);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        page->DepartmentButton()->setChecked(true);
        page->ApplyButton()->click();
        QCOMPARE(boxes.Texts(), (QStringList{QStringLiteral("Notice/No item selected. Please try again."),
                                             QStringLiteral("Notice/No item selected. Please try again.")}));
        QVERIFY(WaitForRequestsBack());
        // Neither refusal sends a PUT.
        QVERIFY(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/autojoin/701")).isEmpty());
    }

    void autoJoinCannotSaveBeforeTheSettingArrives()
    {
        // The setting fails to load with 500.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/autojoin/701"),
                        Answer(Response::Error(500, "internal")));
        MsgBoxRecorder boxes;
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Failed to load auto invite settings.")},
                                  10000);
        // Apply stays disabled after the failed load.
        QVERIFY(!page->ApplyButton()->isEnabled());
        // Calling the save directly still sends nothing while no setting was loaded.
        page->ApplyAutoJoin();
        QVERIFY(WaitForRequestsBack());
        QVERIFY(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/autojoin/701")).isEmpty());
    }

    void autoJoinTooMany_data()
    {
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("box");
        // A 413 answer with max_usercount puts the count into the box; without it a general
        // message is shown.
        QTest::newRow("with a count") << QJsonObject{{QStringLiteral("max_usercount"), 300}}
                                      << "Notice/You cannot invite more than 300 people.";
        QTest::newRow("without") << QJsonObject() << "Notice/Too many group members.";
    }
    void autoJoinTooMany()
    {
        QFETCH(QJsonObject, extra);
        QFETCH(QString, box);
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/autojoin/701"),
                        Answer(Response::Error(413, "max_usercount", extra)));
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_VERIFY_WITH_TIMEOUT(page->ApplyButton()->isEnabled(), 10000);
        page->AutoJoinCheck()->setChecked(true);
        page->AllButton()->setChecked(true);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{box}, 10000);
        // The dialog stays after the refusal.
        QVERIFY(dialog_->isVisible());
    }

    // Another administrator takes the group away while a chooser is open: the group page deletes
    // the settings dialog, and the chooser with it, inside the chooser's own event loop.
    void autoJoinChooserOpenWhenTheDialogGoes_data()
    {
        QTest::addColumn<QString>("button");
        // Each row names the add button by its object name, found with findChild.
        QTest::newRow("departments") << "departmentAddButton_";
        QTest::newRow("job titles and positions") << "jobPositionAddButton_";
    }
    void autoJoinChooserOpenWhenTheDialogGoes()
    {
        QFETCH(QString, button);
        FGConfigAutoJoinPage* page = AutoJoin();
        QTRY_VERIFY_WITH_TIMEOUT(page->ApplyButton()->isEnabled(), 10000);
        // The job-title add button is enabled only when that kind is chosen; group 701 loads with
        // departments chosen.
        if (button == QLatin1String("jobPositionAddButton_"))
            page->JobPositionButton()->setChecked(true);
        auto* add = page->findChild<QSkinButton*>(button);
        QVERIFY(add && add->isEnabled());
        bool detached = false;
        // The timer fires every 10 ms inside the chooser's modal loop, because the click below
        // does not return until the chooser closes.
        QTimer detach;
        connect(&detach, &QTimer::timeout, this, [&] {
            QWidget* chooser = QApplication::activeModalWidget();
            // Once the chooser's list has come back: a request dropped on its way may still reach
            // the service, after this test.
            if (detached || !chooser || chooser == dialog_ || Holvikapi::GetRequestsOnTheirWay() > 0)
                return;
            // detached makes the deletion happen only once.
            detached = true;
            delete dialog_.data();
        });
        detach.start(10);
        // Returns only after the chooser's loop has ended with the dialog gone.
        add->click();
        detach.stop();
        // The deletion did happen, the dialog is gone and no modal window is left.
        QVERIFY(detached);
        QVERIFY(!dialog_);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void autoJoinWordingByEdition()
    {
        // This edition type changes the wording: the button reads "Job title/appointment" and the
        // summary counts two titles and zero appointments.
        EditionConfig::GetInstance()->editionType_ = 4;
        FGConfigAutoJoinPage* page = AutoJoin();
        // Two job titles are chosen and no positions.
        page->SetLists({}, {1, 2}, {});
        QCOMPARE(page->JobPositionSummary(), QStringLiteral("Job title 2, Appointment 0"));
        QCOMPARE(page->JobPositionButton()->text(), QStringLiteral("Job title/appointment"));
    }

private:
    // Builds the dialog with host_ as its host in its own window; WA_DeleteOnClose makes closing
    // delete it, which nulls dialog_. Waits until it is shown.
    void Open(feedgroup_info info)
    {
        dialog_ = new FGConfigDlg(info, nullptr, &host_);
        dialog_->setWindowFlag(Qt::Window);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
    }
    QWidget* ShowTab(const char* tab)
    {
        // Goes through the tab button's handler as a click would, then returns that tab's page for
        // the caller to cast.
        dialog_->OnTabButtonClicked(dialog_->findChild<FGConfigTabButton*>(QLatin1String(tab)));
        return dialog_->PageOf(QLatin1String(tab));
    }
    FGConfigBanishPage* Banish()
    {
        Open(Group());
        return static_cast<FGConfigBanishPage*>(ShowTab("banishButton_"));
    }
    FGConfigSelectManagerPage* Managers(const QJsonArray& users)
    {
        // The list answer is scripted before opening because the page asks for it when shown. A
        // late list only warns, so the test's own checks report the failure.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/701/0"), Members(users));
        Open(Group());
        auto* page = static_cast<FGConfigSelectManagerPage*>(ShowTab("managerButton_"));
        if (!QTest::qWaitFor([&] { return page->RetList()->count() == users.size(); }, 10000))
            qWarning("the member list did not arrive");
        return page;
    }
    FGConfigChangeNamePage* NamePage(const QString& name, const QString& coverPath = QString())
    {
        feedgroup_info info = Group();
        // The thumbnail path decides whether the page has a cover; an empty path means none.
        info.groupname = name;
        info.thumbnail.host = QStringLiteral("127.0.0.1");
        info.thumbnail.path = coverPath;
        Open(info);
        return static_cast<FGConfigChangeNamePage*>(ShowTab("nameCoverButton_"));
    }
    FGConfigAutoJoinPage* AutoJoin()
    {
        Open(Group());
        return static_cast<FGConfigAutoJoinPage*>(ShowTab("autoJoinButton_"));
    }

    // Translator loaded in initTestCase and kept for the whole run.
    QTranslator english_;
    // The local service that all pages talk to; scripted answers override its own behaviour per
    // test.
    LocalService service_;
    // Records the calls the dialog makes to its host and supplies the chosen image file.
    ConfigHost host_;
    // Tracks the open dialog and turns null when it is deleted.
    QPointer<FGConfigDlg> dialog_;
};

// The moc include is needed because the test class with Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestFGConfigPages)
#include "tst_fgconfigpages.moc"
