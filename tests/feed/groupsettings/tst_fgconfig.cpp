// The feed-group settings dialog against the local service: the tabs by role and edition, the
// tab buttons' painting and hits, the group page opening one dialog at a time; the notifications
// page (only changes sent, the answers), the permissions page (rules loaded before Apply can send,
// the body, the answers) and the leave page (the refusal of fixed groups, the two-step exchange,
// the questions, a page closed while a question is open).

#include "FGConfigFixture.h"
#include "support/MsgBoxRecorder.h"

#include "app/CommonUtilText.h"
#include "app/EditionConfig.h"
#include "events/AlertStore.h"
#include "feed/groupsettings/FGConfigAlarmPage.h"
#include "feed/groupsettings/FGConfigChangeNamePage.h"
#include "feed/groupsettings/FGConfigChangePermissionPage.h"
#include "feed/groupsettings/FGConfigQuitPage.h"
#include "feed/groupsettings/FGConfigTabButton.h"
#include "feed/pages/GroupFeedWidget.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"
#include "widgets/QSkinRadioButton.h"

#include <QtCore/QJsonArray>
#include <QtGui/QImage>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

using namespace FGConfigFixture;

namespace {

// The order here fixes the order of VisibleTabs' result, so each expected string in
// tabsByRole_data must list its tabs in this same order.
const char* const kTabNames[] = {"alarmButton_",     "quitButton_",     "nameCoverButton_", "autoJoinButton_",
                                 "permissionButton_", "managerButton_", "banishButton_"};

// Builds a space-joined list of the tab buttons that exist and are not hidden, walking kTabNames
// in order; a name with no such child is skipped just like a hidden one. For a member the result
// is "alarmButton_ quitButton_".
QString VisibleTabs(const FGConfigDlg* dialog)
{
    QStringList tabs;
    for (const char* name : kTabNames) {
        const auto* tab = dialog->findChild<FGConfigTabButton*>(QLatin1String(name));
        // isHidden checks the tab's own hidden flag, so the answer is the same whether or not the
        // dialog window is currently shown.
        if (tab && !tab->isHidden())
            tabs << QLatin1String(name);
    }
    // Joining with single spaces lets tabsByRole compare the whole row in one QCOMPARE and later
    // split it back into names.
    return tabs.join(QLatin1Char(' '));
}

}  // namespace

// One LocalService and one ConfigHost serve every test; init resets both before each test. dialog_
// is a QPointer, so it becomes null once a dialog opened with Open deletes itself on close, which
// is how several tests check that the dialog went away.
class TestFGConfig : public QObject
{
    Q_OBJECT

private slots:
    // A failed QVERIFY here stops the whole run, because no test can work without the translation
    // and a running service.
    void initTestCase()
    {
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        CreateUserConfig(QStringLiteral("feed-group-settings@vrel.example"));
    }

    // The service is reset before SignIn so the sign-in lands on fresh service state; the edition
    // config, alert store and recording host are also reset so one test's settings, stored alerts
    // or recorded calls never reach the next.
    void init()
    {
        QVERIFY(ResetService(service_));
        SignIn(service_);
        StoreTeams(1);
        // Several tests change fields of EditionConfig::GetInstance(), so each test starts from a
        // newly installed default config.
        EditionConfig::InstallForTest(new EditionConfig);
        AlertStore::GetInstance()->Reset();
        host_.calls.clear();
        host_.groups.clear();
        host_.onDrop = nullptr;
    }

    // If the dialog already deleted itself, dialog_.data() is null and the delete does nothing;
    // otherwise it removes a dialog the test left open.
    void cleanup() { delete dialog_.data(); }
    void cleanupTestCase() { service_.Stop(); }

    // ---- the dialog ----

    void tabsByRole_data()
    {
        // Columns: the role given to Group, the edition's auto-join switch, and the expected
        // VisibleTabs string.
        QTest::addColumn<int>("membertype");
        QTest::addColumn<bool>("autoJoin");
        QTest::addColumn<QString>("tabs");
        QTest::newRow("administrator") << 2 << true
                                       << "alarmButton_ quitButton_ nameCoverButton_ autoJoinButton_ "
                                          "permissionButton_ managerButton_ banishButton_";
        // Turning auto-join off removes only autoJoinButton_ from the administrator's row.
        QTest::newRow("administrator without auto-invite")
            << 2 << false << "alarmButton_ quitButton_ nameCoverButton_ permissionButton_ managerButton_ banishButton_";
        // Roles 0, 1 and 3 all get the same two tabs; only role 2 gets the administrator tabs.
        QTest::newRow("member") << 1 << true << "alarmButton_ quitButton_";
        QTest::newRow("member type 0") << 0 << true << "alarmButton_ quitButton_";
        QTest::newRow("member type 3") << 3 << true << "alarmButton_ quitButton_";
    }
    void tabsByRole()
    {
        QFETCH(int, membertype);
        QFETCH(bool, autoJoin);
        QFETCH(QString, tabs);
        // This is set before Open so the dialog sees the value when it is built.
        EditionConfig::GetInstance()->feedGroupAutoJoin_ = autoJoin;
        Open(Group(kAnnouncements, membertype));
        const auto* alarm = dialog_->findChild<FGConfigTabButton*>(QStringLiteral("alarmButton_"));
        // On opening, the notifications tab is the checked one and its page is the current,
        // visible page.
        QVERIFY(alarm->isChecked());
        QCOMPARE(dialog_->CurrentPage(), dialog_->PageOf(QStringLiteral("alarmButton_")));
        QVERIFY(dialog_->CurrentPage()->isVisible());
        QVERIFY(qobject_cast<FGConfigAlarmPage*>(dialog_->CurrentPage()));
        QVERIFY(qobject_cast<FGConfigQuitPage*>(dialog_->PageOf(QStringLiteral("quitButton_"))));
        QCOMPARE(VisibleTabs(dialog_), tabs);
        // Every tab is its painted caption's width + 30 and at least 100: no caption is clipped
        // ("Name & cover" in bold 10 pt is wider than 70 px); the tabs sit side by side from the left.
        int x = 0;
        // Checks the layout rule on each shown tab: a caption 60 px wide gives a 100 px tab (60 +
        // 30 is under the minimum), one 85 px wide gives 115 px, and each tab's x is the sum of
        // the widths before it.
        for (const QString& name : tabs.split(QLatin1Char(' '))) {
            const auto* tab = dialog_->findChild<FGConfigTabButton*>(name);
            QCOMPARE(tab->width(), qMax(100, tab->CaptionWidth() + 30));
            // Repeats the width check with the tab's name in the failure message, so a clipped
            // caption says which tab it was.
            QVERIFY2(tab->CaptionWidth() + 30 <= tab->width(), qPrintable(name));
            QCOMPARE(tab->x(), x);
            x += tab->width();
        }
        const QWidget* bar = dialog_->findChild<QWidget*>(QStringLiteral("buttonWidget_"));
        // After the loop, x is the total width of the row, which must fit inside the bar.
        QVERIFY(x <= bar->width());
        // The window is 700 wide at least, wider when the row of tabs needs it.
        QCOMPARE(dialog_->width(), qMax(700, x));
        QCOMPARE(dialog_->findChild<FGConfigTabButton*>(QStringLiteral("nameCoverButton_"))->text(),
                 QStringLiteral("Name & cover"));
        // For an administrator the page count follows the auto-join switch (7 with it, 6 without),
        // while every other role gets exactly the two pages for notifications and leaving, so
        // pages exist only for tabs offered.
        if (membertype == 2) {
            QCOMPARE(dialog_->PageOf(QStringLiteral("autoJoinButton_")) != nullptr, autoJoin);
            QCOMPARE(dialog_->findChildren<FGConfigPage*>().size(), autoJoin ? 7 : 6);
            return;
        }
        QCOMPARE(dialog_->findChildren<FGConfigPage*>().size(), 2);
    }

    // A name holding markup must not change the title, which stays the fixed caption.
    void headerNameIsPlainText()
    {
        feedgroup_info info = Group();
        info.groupname = QStringLiteral("<b>x</b>");
        Open(info);
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Group feed preferences"));
        // The header paints without a crash for an unknown team too.
        info.team = 999;
        // The second dialog lives on the stack without WA_DeleteOnClose and is destroyed when the
        // test returns; grab forces a full paint of its header.
        FGConfigDlg other(info, nullptr, &host_);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QVERIFY(!other.grab().isNull());
    }

    // One button is checked with a caption and one is left plain with none. Row 49 is the bottom
    // line of a 50 px button: brand colour when checked, grey when not. Row 48 in the middle is
    // brand only when checked, so the checked mark is thicker than one row.
    void tabButtonPaintsItsState()
    {
        FGConfigTabButton checked;
        checked.setText(QStringLiteral("Tab"));
        checked.resize(100, 50);
        checked.setChecked(true);
        FGConfigTabButton plain;
        plain.resize(100, 50);
        const QImage on = checked.grab().toImage();
        const QImage off = plain.grab().toImage();
        QCOMPARE(QColor(on.pixel(2, 49)), KitStyle::Brand());
        QCOMPARE(QColor(on.pixel(50, 48)), KitStyle::Brand());
        QCOMPARE(QColor(off.pixel(2, 49)), KitStyle::Grey219());
        QCOMPARE(QColor(off.pixel(50, 48)), KitStyle::White());
        // An empty caption: only white and the line.
        for (int x = 0; x < 100; x += 7) {
            for (int y = 0; y < 49; y += 7)
                QCOMPARE(QColor(off.pixel(x, y)), KitStyle::White());
        }
    }

    // The click lands near the top-right corner of a button with no caption, so it passes only if
    // the whole rectangle counts as a hit.
    void tabClickAnywhere()
    {
        FGConfigTabButton tab;
        tab.resize(100, 50);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QTest::mouseClick(&tab, Qt::LeftButton, Qt::NoModifier, QPoint(97, 3));
        QVERIFY(tab.isChecked());
    }

    // Clicking the permissions tab must make its page current and visible, hide the notifications
    // page, and give the new page the full size of pageWidget_.
    void tabsSwitchPages()
    {
        Open(Group());
        auto* permissions = dialog_->findChild<FGConfigTabButton*>(QStringLiteral("permissionButton_"));
        QTest::mouseClick(permissions, Qt::LeftButton);
        QCOMPARE(dialog_->CurrentPage(), dialog_->PageOf(QStringLiteral("permissionButton_")));
        QVERIFY(dialog_->CurrentPage()->isVisible());
        QVERIFY(!dialog_->PageOf(QStringLiteral("alarmButton_"))->isVisible());
        QCOMPARE(dialog_->CurrentPage()->size(), dialog_->findChild<QWidget*>(QStringLiteral("pageWidget_"))->size());
    }

    void groupPageOpensOneDialogAndFetchesAgainAfterClose_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Esc") << true;
        QTest::newRow("Close") << false;
    }
    // Both rows close the dialog, one with Esc and one with the notifications page's cancel
    // button, and then expect the group page to forget it and fetch the group again.
    void groupPageOpensOneDialogAndFetchesAgainAfterClose()
    {
        QFETCH(bool, escape);
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.IsBusy(), 10000);
        // Requests are cleared after the page has settled, so the fetch counts below cover only
        // what the config button triggers.
        service_.ClearRequests();
        page.OnConfigButtonClicked();
        QTRY_VERIFY_WITH_TIMEOUT(page.ConfigDialog(), 10000);
        // A QPointer is kept so the test can see when the dialog deletes itself after closing.
        const QPointer<FGConfigDlg> dialog = page.ConfigDialog();
        QCOMPARE(dialog->Host(), &host_);
        // A second click while the dialog is open must neither fetch again nor replace the dialog;
        // WaitForRequestsBack lets any such request arrive before the count is checked.
        page.OnConfigButtonClicked();
        QVERIFY(WaitForRequestsBack());
        // The pattern matches any API version number in the group's fetch path.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/701")), 1);
        QCOMPARE(page.ConfigDialog(), dialog.data());
        auto* alarm = static_cast<FGConfigAlarmPage*>(dialog->PageOf(QStringLiteral("alarmButton_")));
        if (escape)
            QTest::keyClick(alarm, Qt::Key_Escape);
        else
            alarm->findChild<QSkinButton*>(QStringLiteral("cancelButton_"))->click();
        // The dialog must be deleted, not only hidden, and the group page must drop its pointer to
        // it.
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(!page.ConfigDialog());
        page.OnConfigButtonClicked();
        QTRY_VERIFY_WITH_TIMEOUT(page.ConfigDialog(), 10000);
        // A fresh click after the close fetches the group a second time before the new dialog
        // appears.
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/701")), 2);
    }

    // Renaming from the dialog must end with the group page fetching the group again, showing the
    // new name and closing the dialog, with no message box.
    void renameReloadsTheGroupPage()
    {
        GroupFeedWidget page(nullptr, kAnnouncements);
        page.SetHost(&host_);
        page.show();
        QTRY_VERIFY_WITH_TIMEOUT(!page.IsBusy(), 10000);
        page.OnConfigButtonClicked();
        QTRY_VERIFY_WITH_TIMEOUT(page.ConfigDialog(), 10000);
        FGConfigDlg* dialog = page.ConfigDialog();
        dialog->OnTabButtonClicked(dialog->findChild<FGConfigTabButton*>(QStringLiteral("nameCoverButton_")));
        auto* name = static_cast<FGConfigChangeNamePage*>(dialog->PageOf(QStringLiteral("nameCoverButton_")));
        name->NameEdit()->setText(QStringLiteral("All hands"));
        // The fetch count is taken before Apply, so the check below needs one more fetch than
        // this.
        const int fetched = Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/701"));
        // The recorder is created before the click so any box the rename raises is caught.
        MsgBoxRecorder boxes;
        name->ApplyButton()->click();
        // The group page reads its group again and shows the new name; no message.
        QTRY_VERIFY_WITH_TIMEOUT(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/701")) > fetched, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(page.Model()->GroupHeader().groupname, QStringLiteral("All hands"), 10000);
        QTRY_VERIFY(!page.ConfigDialog());
        // The host must get exactly one rename call, carrying the group id and the new name.
        QCOMPARE(host_.Calls(QStringLiteral("SetFeedGroupName")), QStringList{QStringLiteral("SetFeedGroupName:701,All hands")});
        QVERIFY(boxes.calls.isEmpty());
    }

    // ---- notifications ----

    void notificationsSendOnlyChanges()
    {
        // Group() sets alertfeed true and alertreply false with watch left unset, and the radio
        // buttons start in those states.
        Open(Group());
        auto* page = Alarm();
        QVERIFY(page->FeedAlertOn()->isChecked());
        QVERIFY(page->ReplyAlertOff()->isChecked());
        QVERIFY(!page->WatchButton()->isChecked());
        // Nothing changed: nothing is sent and the dialog stays.
        page->OnApplyButtonClicked();
        // With nothing changed, Apply starts no request: the page is not busy straight after the
        // call.
        QVERIFY(!page->IsBusy());
        // On, then off again: no change either.
        page->WatchButton()->click();
        page->WatchButton()->click();
        page->OnApplyButtonClicked();
        QVERIFY(WaitForRequestsBack());
        // A change undone before Apply also sends nothing, and the dialog stays open.
        QVERIFY(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/701")).isEmpty());
        QVERIFY(dialog_->isVisible());
        // The watch option alone.
        MsgBoxRecorder boxes;
        page->WatchButton()->click();
        // The host is given the group's record before this save; the UpdateFeedGroupInfo call
        // checked below carries this group's id and its alert values.
        host_.groups = {Group()};
        page->OnApplyButtonClicked();
        QVERIFY(page->IsBusy());
        page->OnApplyButtonClicked();  // ignored while the first is out
        // The second Apply sends no second request: the body list below holds exactly one entry.
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Notice/Notification settings saved.")}, 10000);
        const auto bodies = Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/701"));
        QCOMPARE(bodies.size(), 1);
        // The body holds only the changed watchfeed field, not the unchanged alert values.
        QCOMPARE(bodies.first(), (QJsonObject{{QStringLiteral("watchfeed"), 1}}));
        const FeedGroupAlert* stored = AlertStore::GetInstance()->FindFeedGroupAlert(kAnnouncements);
        QVERIFY(stored);
        // The stored alert keeps the record's type 1, feed on and reply off, since only watch
        // changed.
        QCOMPARE(stored->alerttype, 1);
        QVERIFY(stored->alertfeed);
        QVERIFY(!stored->alertreply);
        QCOMPARE(host_.Calls(QStringLiteral("UpdateFeedGroupInfo")),
                 QStringList{QStringLiteral("UpdateFeedGroupInfo:701,watch1,feed1,reply0")});
        // A successful save closes the dialog, which WA_DeleteOnClose turns into deletion.
        QTRY_VERIFY(!dialog_);
    }

    void notificationsOfAnAdministratorsGroupAreFixed()
    {
        feedgroup_info info = Group();
        // Alert type 2 makes the feed and reply choices fixed, while watch stays editable.
        info.alert.alerttype = 2;
        Open(info);
        auto* page = Alarm();
        QVERIFY(!page->FeedAlertOn()->isEnabled());
        QVERIFY(!page->ReplyAlertOff()->isEnabled());
        QVERIFY(page->WatchButton()->isEnabled());
        // A reload from the permissions page never enables them again.
        page->OnAlarmOptionChanged();
        QVERIFY(!page->FeedAlertOff()->isEnabled());
    }

    void notificationsFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("box");
        // Each failing status maps to its own box text; any status other than 403 shown here falls
        // into the unknown-error box.
        QTest::newRow("403") << 403 << "Error/You do not have permission.";
        QTest::newRow("500") << 500 << "Error/Unknown error occurred.";
    }
    void notificationsFailures()
    {
        QFETCH(int, status);
        QFETCH(QString, box);
        // The script makes every PUT on this group fail with the row's status until ClearScripts.
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/701"),
                        Answer(Response::Error(status, "refused")));
        Open(Group());
        auto* page = Alarm();
        page->ReplyAlertOn()->click();
        MsgBoxRecorder boxes;
        page->OnApplyButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{box}, 10000);
        // After a failure the dialog stays open and no alert is stored, so nothing from the
        // refused change is kept.
        QVERIFY(dialog_->isVisible());
        QVERIFY(!AlertStore::GetInstance()->FindFeedGroupAlert(kAnnouncements));
        // The same change goes again.
        service_.ClearScripts();
        page->OnApplyButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/701")).size(), 2, 10000);
        QCOMPARE(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/701")).last(),
                 (QJsonObject{{QStringLiteral("alertreply"), 1}}));
    }

    // ---- permissions ----

    void permissionsLoadThenSaveEverything()
    {
        Open(Group());
        auto* page = Permissions();
        // Apply can only send once the rules are in, so the test waits for the page to load them.
        QTRY_VERIFY_WITH_TIMEOUT(page->IsLoaded(), 10000);
        // The sample's rules: invite 2, write 2, remove 1, replywrite 2, replyremove 1, member alerts.
        using P = FGConfigChangePermissionPage;
        QVERIFY(page->AdminChoice(P::kInvite)->isChecked());
        QVERIFY(page->AdminChoice(P::kWrite)->isChecked());
        QVERIFY(page->MemberChoice(P::kRemove)->isChecked());
        QVERIFY(page->MemberConfigCheck()->isChecked());
        // With the member check loaded, AlertMode is 2 and only the member row of push choices is
        // enabled.
        QCOMPARE(page->AlertMode(), 2);
        QVERIFY(!page->PushChoice(true, false, true)->isEnabled());
        QVERIFY(page->PushChoice(false, false, true)->isEnabled());
        // Admin All: the administrators' rows apply; a click on the chosen one changes nothing.
        page->AdminConfigCheck()->click();
        QCOMPARE(page->AlertMode(), 1);
        QVERIFY(page->PushChoice(true, false, true)->isEnabled());
        QVERIFY(!page->PushChoice(false, true, true)->isEnabled());
        page->AdminConfigCheck()->click();
        QCOMPARE(page->AlertMode(), 1);
        page->PushChoice(true, true, false)->click();
        // Fixed: the delete choices are disabled but still sent.
        page->FreezeButton()->click();
        QVERIFY(!page->MemberChoice(P::kRemove)->isEnabled());
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        page->ApplyButton()->click();  // ignored while the first is out
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Notice/Applied.")}, 10000);
        const auto bodies = Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/base/701"));
        QCOMPARE(bodies.size(), 1);
        // Unlike the notifications page, this body carries every rule. AlertMode 1 is sent as
        // alerttype 2 here, while in the next test the loaded member choice is sent as alerttype
        // 1.
        QCOMPARE(bodies.first(),
                 (QJsonObject{{QStringLiteral("invite"), 2},     {QStringLiteral("write"), 2},
                              {QStringLiteral("replywrite"), 2}, {QStringLiteral("remove"), 1},
                              {QStringLiteral("replyremove"), 1}, {QStringLiteral("alerttype"), 2},
                              {QStringLiteral("alertfeed"), 1},  {QStringLiteral("alertreply"), 0},
                              {QStringLiteral("watchfeed"), 1},  {QStringLiteral("freeze"), 1}}));
        const FeedGroupAlert* stored = AlertStore::GetInstance()->FindFeedGroupAlert(kAnnouncements);
        QVERIFY(stored);
        QCOMPARE(stored->alerttype, 2);
        QVERIFY(stored->alertfeed);
        QVERIFY(!stored->alertreply);
        // After the save the host is told to reload the fixed groups and then to fetch this group,
        // in that order, and the dialog closes.
        QCOMPARE(host_.Calls(QStringLiteral("Reload|Request")),
                 (QStringList{QStringLiteral("ReloadFixedFeedGroups"), QStringLiteral("RequestFeedGroupInfo:701")}));
        QTRY_VERIFY(!dialog_);
    }

    void permissionsMemberAllReplacesTheAdministratorsRecord()
    {
        // A stored administrators' record (type 2) is put in place first, so the test can show
        // that saving the member choice overwrites it with type 1.
        FeedGroupAlert old;
        old.feedgroup = kAnnouncements;
        old.alerttype = 2;
        old.alertfeed = true;
        AlertStore::GetInstance()->SetFeedGroupAlert(kAnnouncements, old);
        Open(Group());
        auto* page = Permissions();
        QTRY_VERIFY_WITH_TIMEOUT(page->IsLoaded(), 10000);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 1, 10000);
        QCOMPARE(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/base/701")).first().value(QStringLiteral("alerttype")).toInt(), 1);
        QCOMPARE(AlertStore::GetInstance()->FindFeedGroupAlert(kAnnouncements)->alerttype, 1);
    }

    void permissionsCannotSaveBeforeTheRulesArrive_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("pending") << false;
        QTest::newRow("failed") << true;
    }
    void permissionsCannotSaveBeforeTheRulesArrive()
    {
        QFETCH(bool, fails);
        // The failed row keeps this 500 answer; the pending row replaces it with a rules answer
        // that the service holds back.
        Answer answer(Response::Error(500, "internal"));
        if (!fails) {
            answer = Answer(Response::Json(QJsonObject{{QStringLiteral("invite"), 2}}));
            answer.mode = Response::Hold;
        }
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/base/701"), answer);
        MsgBoxRecorder boxes;
        Open(Group());
        auto* page = Permissions();
        if (fails)
            QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")}, 10000);
        else
            QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // In both rows Apply stays disabled, and calling the slot directly starts nothing.
        QVERIFY(!page->ApplyButton()->isEnabled());
        page->OnApplyButtonClicked();
        QVERIFY(!page->IsBusy());
        // The held count is passed in because in the pending row the held GET stays out until
        // ReleaseHeld.
        QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
        QVERIFY(Bodies(service_, "PUT", QStringLiteral("/v3/feedgroup/base/701")).isEmpty());
        // Releasing the held answer at the end keeps no request open past the test.
        service_.ReleaseHeld();
    }

    // A failed save must show the error, keep the dialog open and ask the host for no reload.
    void permissionsSaveFailureKeepsThePage()
    {
        service_.Script(Role::Edge, "PUT", QStringLiteral("/v[0-9]+/feedgroup/base/701"),
                        Answer(Response::Error(500, "internal")));
        Open(Group());
        auto* page = Permissions();
        QTRY_VERIFY_WITH_TIMEOUT(page->IsLoaded(), 10000);
        MsgBoxRecorder boxes;
        page->ApplyButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error occurred.")}, 10000);
        QVERIFY(dialog_->isVisible());
        QVERIFY(host_.Calls(QStringLiteral("Reload")).isEmpty());
    }

    void permissionsEditionTabs()
    {
        // Edition type 2 hides permission tabs 0 and 5 as soon as the page opens, before the rules
        // arrive.
        EditionConfig::GetInstance()->editionType_ = 2;
        Open(Group());
        auto* page = Permissions();
        QVERIFY(page->TabButton(0)->isHidden());
        QVERIFY(page->TabButton(5)->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(page->IsLoaded(), 10000);
        // isVisibleTo checks visibility relative to the page; once loaded, the write page shows
        // and the invite page does not.
        QVERIFY(page->findChild<QWidget*>(QStringLiteral("writePageWidget_"))->isVisibleTo(page));
        QVERIFY(!page->findChild<QWidget*>(QStringLiteral("invitePageWidget_"))->isVisibleTo(page));
    }

    // ---- leaving ----

    void leaveRefusedToMembersOfFixedGroups_data()
    {
        QTest::addColumn<bool>("functionalUnits");
        QTest::addColumn<QString>("box");
        QTest::newRow("fixed") << false << "Notice/Only admins can leave\na fixed group feed.";
        QTest::newRow("functional unit") << true
                                         << "Notice/Only admins can leave\na functional unit group feed.";
    }
    void leaveRefusedToMembersOfFixedGroups()
    {
        QFETCH(bool, functionalUnits);
        QFETCH(QString, box);
        // This edition switch changes only the wording of the refusal.
        EditionConfig::GetInstance()->functionalUnitGroups_ = functionalUnits;
        feedgroup_info info = Group(kAnnouncements, 1);
        info.freeze = true;
        Open(info);
        MsgBoxRecorder boxes;
        Quit()->QuitButton()->click();
        // The box is checked right away without waiting, and no request reaches the service, so
        // the refusal happens before any exchange.
        QCOMPARE(boxes.Texts(), QStringList{box});
        QVERIFY(NothingReached(service_, Role::Edge));
    }

    void memberLeaves()
    {
        // Signs in as user 102, so the leaving user is a plain member of the group.
        SignIn(service_, 102);
        Open(Group(kAnnouncements, 1));
        MsgBoxRecorder boxes;
        // One queued Yes answers the single confirmation box.
        boxes.answers << QMessageBox::Yes;
        Quit()->QuitButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(host_.Calls(QStringLiteral("DropFeedGroup")),
                                  QStringList{QStringLiteral("DropFeedGroup:701")}, 10000);
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/Are you sure you want to leave?")});
        // Leaving is two DELETEs in order: the prepare request, then the leave itself.
        QCOMPARE(Targets(service_, "DELETE", QStringLiteral("/v3/feedgroup/user/.*")),
                 (QStringList{QStringLiteral("/v3/feedgroup/user/prepare/701"), QStringLiteral("/v3/feedgroup/user/701")}));
        // The host refreshes notifications before dropping the group.
        QCOMPARE(host_.calls.filter(QRegularExpression(QStringLiteral("Refresh|Drop"))),
                 (QStringList{QStringLiteral("RefreshNotifications"), QStringLiteral("DropFeedGroup:701")}));
        // Either the dialog was deleted or it is no longer shown.
        QVERIFY(!dialog_ || !dialog_->isVisible());
    }

    void administratorsAreAskedWhatFits_data()
    {
        QTest::addColumn<QJsonObject>("prepared");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("leaves");
        const QString last =
            QStringLiteral("Question/If the last member leaves the group, the group will be removed.\nAre you sure you want to leave this group?");
        const QString admin =
            QStringLiteral("Question/If you leave, you lose your Admin permission. Are you sure you want to leave this group?");
        // The prepared answer picks the second box: removegroup 1 asks about removing the group,
        // needadmin 1 with removegroup 0 only tells the user to appoint an admin, and needadmin 0
        // asks the plain admin question. The user leaves only after a Yes to a question.
        QTest::newRow("last member, yes") << QJsonObject{{QStringLiteral("membertype"), 2}, {QStringLiteral("needadmin"), 1}, {QStringLiteral("removegroup"), 1}}
                                          << int(QMessageBox::Yes) << last << true;
        QTest::newRow("last member, closed") << QJsonObject{{QStringLiteral("membertype"), 2}, {QStringLiteral("needadmin"), 1}, {QStringLiteral("removegroup"), 1}}
                                             << int(QMessageBox::Cancel) << last << false;
        QTest::newRow("last administrator") << QJsonObject{{QStringLiteral("membertype"), 2}, {QStringLiteral("needadmin"), 1}, {QStringLiteral("removegroup"), 0}}
                                            << int(QMessageBox::Ok)
                                            << "Notice/Before you leave, appoint another person as an admin." << false;
        QTest::newRow("one of several, yes") << QJsonObject{{QStringLiteral("membertype"), 2}, {QStringLiteral("needadmin"), 0}, {QStringLiteral("removegroup"), 0}}
                                             << int(QMessageBox::Yes) << admin << true;
        QTest::newRow("one of several, no") << QJsonObject{{QStringLiteral("membertype"), 2}, {QStringLiteral("needadmin"), 0}, {QStringLiteral("removegroup"), 0}}
                                            << int(QMessageBox::No) << admin << false;
    }
    void administratorsAreAskedWhatFits()
    {
        QFETCH(QJsonObject, prepared);
        QFETCH(int, answer);
        QFETCH(QString, box);
        QFETCH(bool, leaves);
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feedgroup/user/prepare/701"),
                        Answer(Response::Json(prepared)));
        Open(Group());
        // The user leaves a dialog that has settled: the rules its permission page asks for on
        // opening are in (the service, having handled the leave first, would answer that request
        // with an error and its box).
        auto* rules = static_cast<FGConfigChangePermissionPage*>(dialog_->PageOf(QStringLiteral("permissionButton_")));
        QTRY_VERIFY_WITH_TIMEOUT(rules->IsLoaded(), 10000);
        MsgBoxRecorder boxes;
        // The first Yes answers the initial confirmation; the second is the row's answer to the
        // box the prepared answer leads to.
        boxes.answers << QMessageBox::Yes << QMessageBox::StandardButton(answer);
        Quit()->QuitButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(boxes.calls.size() >= 2, 10000);
        // Together with the wait above, this holds only when there are exactly two boxes and the
        // second has the row's text.
        QCOMPARE(boxes.Texts().join(QLatin1Char('\n')), boxes.Texts().first() + QLatin1Char('\n') + box);
        if (leaves) {
            QTRY_COMPARE_WITH_TIMEOUT(host_.Calls(QStringLiteral("DropFeedGroup")).size(), 1, 10000);
        } else {
            // When the user does not leave, the final DELETE is never sent, the dialog stays, and
            // the page is no longer busy, so Leave can be tried again.
            QVERIFY(WaitForRequestsBack());
            QVERIFY(Targets(service_, "DELETE", QStringLiteral("/v3/feedgroup/user/701")).isEmpty());
            QVERIFY(dialog_->isVisible());
            QVERIFY(!Quit()->IsBusy());
        }
    }

    void failedLeaveShowsNothing()
    {
        // Only the final DELETE fails; the prepare step still succeeds.
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feedgroup/user/701"),
                        Answer(Response::Error(500, "internal")));
        SignIn(service_, 102);
        Open(Group(kAnnouncements, 1));
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes;
        Quit()->QuitButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(Targets(service_, "DELETE", QStringLiteral("/v3/feedgroup/user/701")).size(), 1, 10000);
        QVERIFY(WaitForRequestsBack());
        // A failed leave adds no box after the confirmation, tells the host nothing, and leaves
        // the page ready for another try.
        QCOMPARE(boxes.calls.size(), 1);
        QVERIFY(dialog_->isVisible());
        QVERIFY(host_.calls.filter(QRegularExpression(QStringLiteral("Refresh|Drop"))).isEmpty());
        QVERIFY(!Quit()->IsBusy());
    }

    void secondClickDuringAnExchangeStartsNothing()
    {
        // The prepare answer is held, so the exchange stays open while the second click is made.
        Answer held(Response::Json(QJsonObject{{QStringLiteral("membertype"), 1}, {QStringLiteral("needadmin"), 0}, {QStringLiteral("removegroup"), 0}}));
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "DELETE", QStringLiteral("/v[0-9]+/feedgroup/user/prepare/701"), held);
        SignIn(service_, 102);
        Open(Group(kAnnouncements, 1));
        MsgBoxRecorder boxes;
        boxes.answers << QMessageBox::Yes << QMessageBox::Yes;
        Quit()->QuitButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // The second click during the held exchange raises no new box and sends no second prepare
        // request.
        Quit()->QuitButton()->click();
        QCOMPARE(boxes.calls.size(), 1);
        service_.ReleaseHeld();
        // After release the single exchange completes with one drop.
        QTRY_COMPARE_WITH_TIMEOUT(host_.Calls(QStringLiteral("DropFeedGroup")).size(), 1, 10000);
        QCOMPARE(Targets(service_, "DELETE", QStringLiteral("/v3/feedgroup/user/prepare/701")).size(), 1);
    }

    void pageClosedWhileAQuestionIsOpen()
    {
        // A detach event closes the group page (and the dialog with it) while the question is open.
        auto* owner = new QWidget;
        // The dialog is a child of owner, so deleting owner deletes the dialog too.
        Open(Group(), owner);
        // The hook runs inside the first question: it destroys the page and the dialog, then
        // answers Yes as if the user agreed.
        MsgBox::SetHookForTest([owner](const msgbox_call&) {
            delete owner;
            return QMessageBox::Yes;
        });
        Quit()->QuitButton()->click();
        // The hook is cleared at once so later boxes in this run are not affected.
        MsgBox::SetHookForTest(nullptr);
        QVERIFY(!dialog_);
        QVERIFY(WaitForRequestsBack());
        // After the question returns into a deleted dialog, no DELETE of any kind is sent, not
        // even the prepare request.
        QVERIFY(Targets(service_, "DELETE", QStringLiteral("/v3/feedgroup/user/.*")).isEmpty());
    }

private:
    // Qt::Window makes the dialog a top-level window even when it has a parent, so it can be
    // exposed and waited on; WA_DeleteOnClose turns every close into deletion, which is what the
    // tests' !dialog_ checks rely on. A failed QVERIFY here records the failure and returns from
    // this helper, while the calling test keeps running.
    void Open(const feedgroup_info& info, QWidget* parent = nullptr)
    {
        dialog_ = new FGConfigDlg(info, parent, &host_);
        dialog_->setWindowFlag(Qt::Window);
        dialog_->setAttribute(Qt::WA_DeleteOnClose);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
    }
    // No tab is clicked here: the notifications page is the current page when the dialog opens.
    FGConfigAlarmPage* Alarm() const
    {
        return static_cast<FGConfigAlarmPage*>(dialog_->PageOf(QStringLiteral("alarmButton_")));
    }
    // The permissions page, shown (the tab clicked).
    FGConfigChangePermissionPage* Permissions() const
    {
        dialog_->OnTabButtonClicked(dialog_->findChild<FGConfigTabButton*>(QStringLiteral("permissionButton_")));
        return static_cast<FGConfigChangePermissionPage*>(dialog_->PageOf(QStringLiteral("permissionButton_")));
    }
    // The tab is clicked only when the page is not shown, so calls made during an exchange do not
    // switch tabs again.
    FGConfigQuitPage* Quit() const
    {
        auto* page = static_cast<FGConfigQuitPage*>(dialog_->PageOf(QStringLiteral("quitButton_")));
        if (!page->isVisible())
            dialog_->OnTabButtonClicked(dialog_->findChild<FGConfigTabButton*>(QStringLiteral("quitButton_")));
        return page;
    }

    // Passed to SetUp once for the whole run.
    QTranslator english_;
    LocalService service_;
    // Records every host call the pages make; init clears it before each test.
    ConfigHost host_;
    QPointer<FGConfigDlg> dialog_;
};

// Runs initTestCase, then init, each test and cleanup in turn, then cleanupTestCase.
QTEST_MAIN(TestFGConfig)
#include "tst_fgconfig.moc"
