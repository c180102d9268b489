// The feed-group member dialog and its list against the local service: one member load on the
// first show, the order (me, administrators, others, unknown users), the title, the search on
// Enter only, the rows' labels and job texts, the picture as the only click target, and the
// invitation: the right checked on a fresh record, the chooser opened outside the library's
// callback, the join and the table of refusals, and a chooser closed during a re-send.

#include "tests/feed/tab/FeedTabFixture.h"
#include "support/MsgBoxRecorder.h"

#include "feed/groups/FeedGroupUserDlg.h"
#include "feed/groups/FeedGroupUserList.h"
#include "feed/groups/FeedGroupUserListItem.h"
#include "feed/groups/FeedGroupUserListItemDelegate.h"
#include "org/JoinOtherDlg.h"
#include "widgets/SearchEdit.h"

#include <QtGui/QCursor>

using namespace FeedTabFixture;

namespace {

// Matches the 9 in every scripted path (/feedgroup/9, /feedgroup/users/9/0, /feedgroup/join/9), so
// the dialog's requests reach the scripts only when SetFeedGroup is given this id.
constexpr quint64 kGroup = 9;

// One entry of the member list answer; in these tests membertype 2 marks an administrator and 1 a
// plain member, and autojoin is fixed at 0.
QJsonObject Member(quint64 user, int membertype)
{
    return QJsonObject{{QStringLiteral("user"), qint64(user)}, {QStringLiteral("membertype"), membertype},
                       {QStringLiteral("autojoin"), 0}};
}

// Wraps the entries under "users", the shape the member load reads.
Answer Members(const QJsonArray& users)
{
    return Answer(Response::Json(QJsonObject{{QStringLiteral("users"), users}}));
}

// The group record fetched when the invite button is pressed; membertype is the caller's own
// right, and invite is who may invite (1 everyone, 2 administrators only, per inviteRight's rows);
// the default newfeed of 3 is what the expected SetNewFeedCount:9,3 call carries.
Answer GroupRecord(int membertype, int invite, int newfeed = 3)
{
    return Answer(Response::Json(QJsonObject{{QStringLiteral("team"), 1},
                                             {QStringLiteral("feedgroup"), qint64(kGroup)},
                                             {QStringLiteral("groupname"), QStringLiteral("Sales desk")},
                                             {QStringLiteral("membertype"), membertype},
                                             {QStringLiteral("invite"), invite},
                                             {QStringLiteral("newfeed"), newfeed}}));
}

// "name:kind" of each row, "-" before a hidden one.
QString Rows(const FeedGroupUserList* list)
{
    // Rows are listed in list order, so the string also checks the sort; with ScriptMembers it
    // reads "101:1 7:2 8:3 5:3", and hidden rows stay in it with a leading dash.
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) {
        const auto* item = static_cast<const FeedGroupUserListItem*>(list->item(row));
        rows << (item->isHidden() ? QStringLiteral("-") : QString()) + QString::number(item->userIndex_) +
                    QLatin1Char(':') + QString::number(item->kind_);
    }
    return rows.join(QLatin1Char(' '));
}

}  // namespace

class TestFeedGroupMembers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed verify here stops the whole class, since every test needs the English texts and
        // the running local service.
        QVERIFY(SetUp(english_));
        QVERIFY(StartService(service_));
        // The user configuration is created once for the run; init only resets the service and
        // signs in again.
        CreateUserConfig(QStringLiteral("feed-group-members@vrel.example"));
    }

    void init()
    {
        // Each test starts from an empty script and request log, then signs in again.
        QVERIFY(ResetService(service_));
        SignIn(service_);
        // Scale 1.0 keeps the delegate's measures in plain pixels, which the 6-pixel gap, the
        // 40-pixel picture and the row geometry below rely on.
        DpiUtil::SetScaleFactorForTest(1.0f);
        StoreTeams(1);
        // Bob gets both a job title and a position and Ann only a position, so
        // rowsPaintLabelsAndJobs can check both label forms.
        TeamPool::GetUser(kTeam, kBob)->job_title = QStringLiteral("Engineer");
        TeamPool::GetUser(kTeam, kBob)->position = QStringLiteral("Staff");
        TeamPool::GetUser(kTeam, kAnn)->position = QStringLiteral("Head");
        // Cleared so that each test compares only the host calls its own steps make.
        host_.calls.clear();
    }

    // dialog_ is a QPointer, so when a test has already deleted the dialog it is null here and the
    // delete does nothing.
    void cleanup() { delete dialog_.data(); }
    void cleanupTestCase() { service_.Stop(); }

    void loadsOnceInOrder()
    {
        // The members arrive as Bob, Ann, me and 5 and must be sorted into me, the administrator
        // Ann, Bob, then the unknown id; the count of 4 also reaches the title and the group's
        // usercount.
        ScriptMembers();
        Open();
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->List()->count(), 4, 10000);
        QCOMPARE(Rows(dialog_->List()), QStringLiteral("101:1 7:2 8:3 5:3"));
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Members (4)"));
        QCOMPARE(dialog_->Group().usercount, 4u);
        // Hiding and showing again must not start a second load: once the outstanding requests are
        // back, the member path was hit only once.
        dialog_->hide();
        dialog_->show();
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/users/9/0")), 1);
    }

    void orderTable_data()
    {
        QTest::addColumn<quint64>("a");
        QTest::addColumn<int>("aType");
        QTest::addColumn<quint64>("b");
        QTest::addColumn<int>("bType");
        QTest::addColumn<bool>("before");
        // Being the signed-in user wins over an administrator, even when that user is only a plain
        // member.
        QTest::newRow("me before an admin") << kMe << 1 << kAnn << 2 << true;
        // Type decides before names: Bob as administrator still comes ahead of Ann.
        QTest::newRow("admin before a member") << kBob << 2 << kAnn << 1 << true;
        QTest::newRow("names among members") << kAnn << 1 << kBob << 1 << true;
        // Id 5 has no user in the organisation, so it follows Bob although both are plain members;
        // two unknown ids fall back to their numbers, 5 before 6.
        QTest::newRow("unknown last") << quint64(5) << 1 << kBob << 1 << false;
        QTest::newRow("unknown by id") << quint64(5) << 1 << quint64(6) << 1 << true;
    }
    void orderTable()
    {
        QFETCH(quint64, a);
        QFETCH(int, aType);
        QFETCH(quint64, b);
        QFETCH(int, bType);
        QFETCH(bool, before);
        feedgroup_user_info first;
        first.user = a;
        first.membertype = aType;
        feedgroup_user_info second;
        second.user = b;
        second.membertype = bType;
        // The static comparison is tested without a dialog; its answer depends only on the team,
        // the signed-in id and the two records.
        QCOMPARE(FeedGroupUserDlg::IsMemberBefore(kTeam, kMe, first, second), before);
    }

    void loadErrorIsSilent()
    {
        // A failing member load must show no message box, keep the plain "Members" title with no
        // count, and leave no busy cursor set.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/9/0"),
                        Answer(Response::Error(500, "internal")));
        MsgBoxRecorder boxes;
        Open();
        // Spinning until the GET is logged proves the load really ran before the silence is
        // checked.
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/users/9/0")) == 1; }, 10000));
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(dialog_->windowTitle(), QStringLiteral("Members"));
        QVERIFY(boxes.calls.isEmpty());
        QVERIFY(!QApplication::overrideCursor());
    }

    void closingDuringTheLoadRestoresTheCursor()
    {
        // The answer is held on the service so the load is still out when the dialog is destroyed;
        // times 1 limits the script to this one request.
        Answer held = Members(QJsonArray{Member(kMe, 1)});
        held.mode = Response::Hold;
        held.times = 1;
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/9/0"), held);
        Open();
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        // The busy cursor stays set while the load is out, so the dialog's destruction itself must
        // restore it, since the reply never reaches the dialog.
        QVERIFY(QApplication::overrideCursor());
        delete dialog_.data();
        QVERIFY(!QApplication::overrideCursor());
        // Released only after the delete, so the late reply arrives with no dialog left to update.
        service_.ReleaseHeld();
    }

    void searchOnEnterOnly()
    {
        ScriptMembers();
        TeamPool::GetUser(kTeam, kAnn)->department.name = QStringLiteral("Sales");
        Open();
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->List()->count(), 4, 10000);
        // Setting the text alone leaves every row shown; the list is filtered only once Enter is
        // pressed.
        dialog_->SearchField()->setText(QStringLiteral(" sales "));
        QCOMPARE(Rows(dialog_->List()), QStringLiteral("101:1 7:2 8:3 5:3"));
        QTest::keyClick(dialog_->SearchField(), Qt::Key_Return);
        // Only Ann matches, through the department name "Sales" set above, and the others stay in
        // the list hidden; the keyword is kept trimmed and lower-cased, " sales " becoming
        // "sales".
        QCOMPARE(Rows(dialog_->List()), QStringLiteral("-101:1 7:2 -8:3 -5:3"));
        QCOMPARE(dialog_->List()->Delegate()->keyword_, QStringLiteral("sales"));
        PaintRecorder recorder(dialog_->List()->viewport()->size());
        // Row 1 is Ann's, and her match must be painted with the yellow highlight fill.
        PaintRow(recorder, 1);
        bool yellow = false;
        for (const Painted::Fill& fill : recorder.painted.fills)
            yellow = yellow || fill.color == QColor(255, 222, 127);
        QVERIFY(yellow);
        // The field's delete signal, sent after the text is cleared, brings every row back.
        dialog_->SearchField()->clear();
        emit dialog_->SearchField()->sig_deleteClicked();
        QCOMPARE(Rows(dialog_->List()), QStringLiteral("101:1 7:2 8:3 5:3"));
    }

    void rowsPaintLabelsAndJobs()
    {
        ScriptMembers();
        Open();
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->List()->count(), 4, 10000);
        PaintRecorder me(dialog_->List()->viewport()->size());
        PaintRow(me, 0);
        // Row 0 is the signed-in user, a plain member, so it carries the "Me" label and no "Admin"
        // label.
        QVERIFY(me.Find(QStringLiteral("Me")));
        QVERIFY(!me.Find(QStringLiteral("Admin")));
        PaintRecorder ann(dialog_->List()->viewport()->size());
        PaintRow(ann, 1);
        // Ann has only a position, shown alone in brackets, while Bob's job title and position are
        // joined by a slash.
        QVERIFY(ann.TextList().join(QString()).contains(QStringLiteral("(Head)")));
        QVERIFY(ann.Find(QStringLiteral("Admin")));
        PaintRecorder bob(dialog_->List()->viewport()->size());
        PaintRow(bob, 2);
        QVERIFY(bob.TextList().join(QString()).contains(QStringLiteral("(Engineer/Staff)")));
        // Myself and admin together, S(6) apart.
        auto* item = static_cast<FeedGroupUserListItem*>(dialog_->List()->item(0));
        // Forcing the combined kind on the loaded row makes the delegate draw both labels, and the
        // admin label must start more than 6 pixels past the end of "Me".
        item->kind_ = FeedGroupUserListItem::kMyselfAdmin;
        PaintRecorder both(dialog_->List()->viewport()->size());
        PaintRow(both, 0);
        const PaintRecorder::Text* myself = both.Find(QStringLiteral("Me"));
        const PaintRecorder::Text* admin = both.Find(QStringLiteral("Admin"));
        QVERIFY(myself && admin);
        QVERIFY(admin->box.left() > myself->box.right() + 6);
    }

    void pictureIsTheOnlyClickTarget()
    {
        ScriptMembers();
        Open();
        QTRY_COMPARE_WITH_TIMEOUT(dialog_->List()->count(), 4, 10000);
        FeedGroupUserList* list = dialog_->List();
        const QModelIndex index = list->model()->index(1, 0);
        // Row 1 is Ann, id 7; her picture is a 40 by 40 square 10 pixels from the left, vertically
        // centred on the row.
        const QRect picture = list->Delegate()->ProfileRect(index);
        QCOMPARE(picture, QRect(10, list->visualRect(index).center().y() - 20, 40, 40));
        // The list answers itemClicked from the pointer position, so the cursor is moved onto the
        // picture before the signal is emitted.
        QCursor::setPos(list->viewport()->mapToGlobal(picture.center()));
        emit list->itemClicked(list->item(1));
        // The profile call carries the team and Ann's id 7.
        QCOMPARE(host_.Calls(QStringLiteral("ShowUserProfile")), QStringList{QStringLiteral("ShowUserProfile:1,7")});
        // A click 30 pixels right of the picture on the same row opens nothing, so the call count
        // stays at one.
        QCursor::setPos(list->viewport()->mapToGlobal(QPoint(picture.right() + 30, picture.center().y())));
        emit list->itemClicked(list->item(1));
        QCOMPARE(host_.Calls(QStringLiteral("ShowUserProfile")).size(), 1);
        // Hovering gives the pointing hand only over the picture and the arrow cursor elsewhere in
        // the row.
        QTest::mouseMove(list->viewport(), picture.center());
        QCOMPARE(list->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(list->viewport(), QPoint(picture.right() + 30, picture.center().y()));
        QCOMPARE(list->cursor().shape(), Qt::ArrowCursor);
    }

    void rowHeightsByScale()
    {
        // At scale 1.5 a plain member row is 75 pixels high, 50 times 1.5; the scale is put back
        // at the end for the tests that follow.
        DpiUtil::SetScaleFactorForTest(1.5f);
        FeedGroupUserList list;
        list.resize(300, 400);
        auto* item = new FeedGroupUserListItem;
        item->kind_ = FeedGroupUserListItem::kMember;
        list.addItem(item);
        QStyleOptionViewItem option;
        option.widget = &list;
        option.rect = QRect(0, 0, 300, 10);
        QCOMPARE(list.Delegate()->sizeHint(option, list.model()->index(0, 0)).height(), 75);
        DpiUtil::SetScaleFactorForTest(1.0f);
    }

    void inviteRight_data()
    {
        QTest::addColumn<int>("membertype");
        QTest::addColumn<int>("invite");
        QTest::addColumn<bool>("chooser");
        QTest::newRow("member, admins invite") << 1 << 2 << false;
        QTest::newRow("member, all invite") << 1 << 1 << true;
        QTest::newRow("admin") << 2 << 2 << true;
    }
    void inviteRight()
    {
        QFETCH(int, membertype);
        QFETCH(int, invite);
        QFETCH(bool, chooser);
        // The invite button fetches a fresh group record and decides from its membertype and
        // invite values, not from the header given to SetFeedGroup.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/9"), GroupRecord(membertype, invite));
        Open();
        MsgBoxRecorder boxes;
        dialog_->OnInviteButtonClicked();
        // The record's newfeed of 3 is passed to the host for group 9 whether or not the chooser
        // opens.
        QTRY_VERIFY_WITH_TIMEOUT(!host_.Calls(QStringLiteral("SetNewFeedCount")).isEmpty(), 10000);
        QCOMPARE(host_.Calls(QStringLiteral("SetNewFeedCount")), QStringList{QStringLiteral("SetNewFeedCount:9,3")});
        // A member in a group where only administrators invite gets the notice and no chooser;
        // every other case gets a window-modal chooser titled "Invite…".
        QCOMPARE(bool(dialog_->Chooser()), chooser);
        QCOMPARE(boxes.Texts(), chooser ? QStringList()
                                        : QStringList{QStringLiteral("Notice/You do not have invite permissions.")});
        if (chooser) {
            QVERIFY(dialog_->Chooser()->windowTitle().startsWith(QStringLiteral("Invite")));
            QCOMPARE(dialog_->Chooser()->windowModality(), Qt::WindowModal);
        }
    }

    void recordErrorSaysSo()
    {
        // When the record cannot be fetched, a generic error box appears and no chooser opens.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/9"), Answer(Response::Error(500, "internal")));
        Open();
        MsgBoxRecorder boxes;
        dialog_->OnInviteButtonClicked();
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{QStringLiteral("Error/Unknown error has occurred.")}, 10000);
        QVERIFY(!dialog_->Chooser());
    }

    void joinAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QString>("box");
        // With max_usercount in the answer, its value of 50 is put into the notice; without it a
        // fixed text is used.
        QTest::newRow("413 with 50") << 413 << QByteArray("max_usercount")
                                     << QJsonObject{{QStringLiteral("max_usercount"), 50}}
                                     << "Notice/You cannot invite more than 50 people.";
        QTest::newRow("413 without") << 413 << QByteArray("too_many") << QJsonObject() << "Notice/Too many group members.";
        // Both chosen ids are 5 and both are refused, so nobody is left to invite and the plain
        // refusal is shown, not the question asked in someRefusedAsks.
        QTest::newRow("all refused") << 403 << QByteArray("invalid_users")
                                     << QJsonObject{{QStringLiteral("invalid_users"), QJsonArray{5, 5}}}
                                     << "Notice/This user cannot be invited.";
        QTest::newRow("403 without a list") << 403 << QByteArray("forbidden") << QJsonObject() << "Notice/You do not have permission.";
        QTest::newRow("500") << 500 << QByteArray("internal") << QJsonObject() << "Error/Unknown error has occurred.";
    }
    void joinAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, error);
        QFETCH(QJsonObject, extra);
        QFETCH(QString, box);
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"),
                        Answer(Response::Error(status, error, extra)));
        // OpenChooser scripts an administrator record so that the chooser opens before the join is
        // sent.
        JoinOtherDlg* chooser = OpenChooser();
        MsgBoxRecorder boxes;
        QVector<quint64> chosen{5, 5};
        emit chooser->sig_JoinUsers(chosen, chooser);
        // The chooser is disabled while the join is out and enabled again once the answer's box
        // appears; the box is parented to the chooser, which stays open after each refusal.
        QVERIFY(!chooser->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(boxes.Texts(), QStringList{box}, 10000);
        QVERIFY(chooser->isEnabled());
        QVERIFY(dialog_->Chooser());
        QCOMPARE(boxes.calls.first().parent, static_cast<QWidget*>(chooser));
    }

    void joinedClosesTheChooserAndReloads()
    {
        // A 201 answer stands for a successful join.
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"),
                        Answer(Response::Json(QJsonObject(), 201)));
        JoinOtherDlg* chooser = OpenChooser();
        QSignalSpy done(chooser, &JoinOtherDlg::sig_Done);
        QSignalSpy reload(dialog_.data(), &FeedGroupUserDlg::sig_ReloadGroupInfo);
        // Dropping the requests made while opening means the member GET and the single POST
        // counted below come from the join alone.
        service_.ClearRequests();
        QVector<quint64> chosen{kBob};
        emit chooser->sig_JoinUsers(chosen, chooser);
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 10000);
        // The chooser closes through sig_Done with 1024 as its first argument, the dialog asks for
        // the group info once, and the member list is loaded again.
        QCOMPARE(done.first().at(0).toInt(), 1024);
        QCOMPARE(reload.count(), 1);
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/users/9/0")) == 1; }, 10000));
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"));
        QCOMPARE(posts.size(), 1);
    }

    void nobodyChosenKeepsTheChooser()
    {
        JoinOtherDlg* chooser = OpenChooser();
        MsgBoxRecorder boxes;
        service_.ClearRequests();
        QVector<quint64> none;
        emit chooser->sig_JoinUsers(none, chooser);
        // An empty selection is refused locally with a notice: no POST goes out and the chooser
        // stays open.
        QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Notice/There is no selected member. Please try again.")});
        QVERIFY(dialog_->Chooser());
        QVERIFY(WaitForRequestsBack());
        QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/join/9"), QString(), "POST"), 0);
    }

    // A logout closes the member window with the chooser open and a join out: nothing is touched later.
    void closedWithTheChooserOpenAndAJoinOut()
    {
        // Holding the 201 keeps the join out while the member dialog is destroyed.
        Answer held(Response::Json(QJsonObject(), 201));
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"), held);
        JoinOtherDlg* chooser = OpenChooser();
        const QPointer<JoinOtherDlg> guard(chooser);
        QVector<quint64> chosen{kBob};
        emit chooser->sig_JoinUsers(chosen, chooser);
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        MsgBoxRecorder boxes;
        // Deleting the dialog takes the chooser with it, as the null guard shows, and the reply
        // released afterwards must show no box.
        delete dialog_.data();
        QVERIFY(!guard);
        service_.ReleaseHeld();
        QVERIFY(WaitForRequestsBack());
        QVERIFY(boxes.calls.isEmpty());
    }

    void someRefusedAsks_data()
    {
        // yes is the answer given to the question; closeChooser deletes the chooser while the
        // re-send is held.
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("closeChooser");
        QTest::newRow("yes") << true << false;
        QTest::newRow("no") << false << false;
        QTest::newRow("yes, chooser closed meanwhile") << true << true;
    }
    void someRefusedAsks()
    {
        QFETCH(bool, yes);
        QFETCH(bool, closeChooser);
        // The first POST refuses only id 6 (times 1), and the next POST falls to the held 201, so
        // the re-send can be caught in flight.
        Answer refused(Response::Error(403, "invalid_users", QJsonObject{{QStringLiteral("invalid_users"), QJsonArray{6}}}));
        refused.times = 1;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"), refused);
        Answer held(Response::Json(QJsonObject(), 201));
        held.mode = Response::Hold;
        service_.Script(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"), held);
        JoinOtherDlg* chooser = OpenChooser();
        const QPointer<JoinOtherDlg> guard(chooser);
        MsgBoxRecorder boxes;
        // The recorder answers the question with Yes or No.
        boxes.answers << (yes ? QMessageBox::Yes : QMessageBox::No);
        service_.ClearRequests();
        // Of the chosen 6 and 5 only 6 is refused, so the dialog asks whether to go on without the
        // refused one.
        QVector<quint64> chosen{6, 5};
        emit chooser->sig_JoinUsers(chosen, chooser);
        QTRY_COMPARE_WITH_TIMEOUT(boxes.calls.size(), 1, 10000);
        QCOMPARE(boxes.Texts().first(),
                 QStringLiteral("Notice/Some people cannot be invited. Do you want to go on without them?"));
        // On No nothing more is sent: only the refused POST is logged and the chooser is enabled
        // again.
        if (!yes) {
            QVERIFY(WaitForRequestsBack([&] { return service_.HeldCount(); }));
            QCOMPARE(Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/join/9"), QString(), "POST"), 1);
            QVERIFY(chooser->isEnabled());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(service_.HeldCount(), 1, 10000);
        const auto posts = service_.RequestsMatching(Role::Edge, "POST", QStringLiteral("/v[0-9]+/feedgroup/join/9"));
        // On Yes the refused id is dropped and the join is sent again with the remaining id as a
        // string, "5".
        QCOMPARE(QJsonDocument::fromJson(posts.last().body).object().value(QStringLiteral("users")).toArray(),
                 QJsonArray{QStringLiteral("5")});
        // The chooser stays disabled for the second request too.
        QVERIFY(!chooser->isEnabled());
        // Closing the chooser while the re-send is out must not stop the reload: after the release
        // the member list is still fetched once.
        if (closeChooser) {
            delete chooser;
            QVERIFY(!guard);
        }
        service_.ReleaseHeld();
        QVERIFY(LocalService::SpinUntil(
            [&] { return Matching(service_, QStringLiteral("/v[0-9]+/feedgroup/users/9/0")) == 1; }, 10000));
    }

private:
    // Bob, Ann (administrator), me, and someone the organisation lacks.
    void ScriptMembers()
    {
        // The ids are given out of the expected order so the sort shows in Rows; 5 has no user in
        // the organisation.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/users/9/0"),
                        Members(QJsonArray{Member(kBob, 1), Member(kAnn, 2), Member(kMe, 1), Member(5, 1)}));
    }

    void Open()
    {
        // A fresh dialog per call, given the host before the group; waiting for exposure gives the
        // paint and geometry checks a laid-out list.
        dialog_ = new FeedGroupUserDlg;
        dialog_->SetHost(&host_);
        FeedGroupHeader group;
        group.team = kTeam;
        group.feedgroup = kGroup;
        group.groupname = QStringLiteral("Sales desk");
        dialog_->SetFeedGroup(group);
        dialog_->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog_.data()));
    }

    JoinOtherDlg* OpenChooser()
    {
        // An administrator with administrators-only invites passes the right check; the spin ends
        // when the chooser exists, and the result is null if it never opened within ten seconds.
        service_.Script(Role::Edge, "GET", QStringLiteral("/v[0-9]+/feedgroup/9"), GroupRecord(2, 2));
        Open();
        dialog_->OnInviteButtonClicked();
        LocalService::SpinUntil([&] { return bool(dialog_->Chooser()); }, 10000);
        return dialog_->Chooser();
    }

    void PaintRow(QPaintDevice& device, int row)
    {
        // Paints one row straight through the delegate into a recording device, with the row's
        // visual rectangle and only the enabled state, so no hover or selection is drawn.
        QPainter painter(&device);
        QStyleOptionViewItem option;
        option.widget = dialog_->List();
        option.rect = dialog_->List()->visualRect(dialog_->List()->model()->index(row, 0));
        option.state = QStyle::State_Enabled;
        dialog_->List()->Delegate()->paint(&painter, option, dialog_->List()->model()->index(row, 0));
    }

    QTranslator english_;
    LocalService service_;
    RecordingHost host_;
    // A guarded pointer, so a test may delete the dialog itself and cleanup still works.
    QPointer<FeedGroupUserDlg> dialog_;
};

QTEST_MAIN(TestFeedGroupMembers)
#include "tst_feedgroupmembers.moc"
