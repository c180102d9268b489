// The search-result rows and list (texts, person rows, Return, picture clicks) and the quick-chat
// popup (when it shows, what it lists, opening a chat, closing, language) without a service.

#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/FontHelper.h"
#include "app/UserConfig.h"
#include "chat/ChattingDlg.h"
#include "chat/QuickChatHost.h"
#include "chat/QuickChatListItem.h"
#include "chat/QuickChatListItemDelegate.h"
#include "chat/QuickChatListWidget.h"
#include "chat/QuickChatWidget.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomListView.h"
#include "chat/SearchEditFilter.h"
#include "chat/UserListItemDelegate.h"
#include "chat/UserListWidget.h"
#include "chat/UserListWidgetItem.h"
#include "edition/CustomData.h"
#include "org/DepartmentDlg.h"
#include "org/OrgHost.h"
#include "org/OrgSession.h"
#include "org/PendingMessage.h"
#include "tests/chat/RoomsFixture.h"
#include "tests/support/ShortenedText.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QCursor>
#include <QtTest/QtTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <memory>

using namespace RoomsFixture;

// Drives the quick-chat list widgets, their row delegates, the popup and the room list's search
// field through public calls, checking row texts and kinds, geometry, painted pixels, emitted
// signals and the host calls each action causes. AppHost stands in for the main window for both
// OrgSession and QuickChatWidget, and records analytics events and started chats as strings the
// tests compare. initTestCase installs the fixture session, edition and config once. init restores
// the sample organisation, scale 1 and the display settings before every test, and cleanup
// releases the popup singleton and deletes both dialogs after clearing the host's pointers to
// them. The metatype declaration and its registration let QSignalSpy store the QListWidgetItem
// pointers the list signals carry.
Q_DECLARE_METATYPE(QListWidgetItem*)

namespace {

// An edition's customer data that knows one record for every colleague.
class OneRecordData : public CustomData
{
public:
    // Both ids are ignored, so whatever a test writes into record is what the delegate reads for
    // any colleague.
    custom_user_info GetUserInfo(quint64, quint64) override { return record; }

    // Filled by statusTextFromTheCustomerData before the edition points at this object.
    custom_user_info record;
};

// The main window as the colleague page and the popup see it.
class AppHost : public OrgHost, public QuickChatHost
{
public:
    // The popup consults these two flags before showing; showsOnlySignedInAndUnlocked flips each
    // one in turn.
    bool IsSignedIn() const override { return signedIn; }
    bool IsAppLocked() const override { return locked; }
    // Raw pointers into the test's unique_ptrs; cleanup nulls them before the dialogs are deleted,
    // so the host never hands out a freed dialog.
    DepartmentDlg* GetDepartmentDlg() const override { return colleagues; }
    RoomListDlg* GetRoomListDlg() const override { return rooms; }
    // The three parts are joined with slashes into one entry per call, which the tests compare
    // whole.
    void SendAnalyticsEvent(const QString& category, const QString& action, const QString& label) override
    {
        events << QStringList{category, action, label}.join(QLatin1Char('/'));
    }
    // Records team, room and the user ids joined by '|'. For example, team 1, room 0 and users
    // {103} give "1,0,103". The pending message is ignored, and returning true reports the chat as
    // started.
    bool StartChat(quint64 team, quint64 room, const QList<quint64>& users, const PendingMessage&) override
    {
        QStringList ids;
        for (const quint64 user : users)
            ids << QString::number(user);
        chats << QStringLiteral("%1,%2,%3").arg(team).arg(room).arg(ids.join(QLatin1Char('|')));
        return true;
    }
    // The popup's hits go into a QuickChatListWidget, so its rows are QuickChatListItems that
    // RowTexts can read. The parent passed in owns the list.
    ColleagueHitList* CreateHitList(QWidget* parent) override { return new QuickChatListWidget(parent); }

    // These defaults match what init resets before each test.
    bool signedIn = true;
    bool locked = false;
    DepartmentDlg* colleagues = nullptr;
    RoomListDlg* rooms = nullptr;
    // Appended to here and never cleared here; init clears both lists.
    QStringList events;
    QStringList chats;
};

// Builds a room in team 1 through the fixture's Room helper. The caller gives the room id, the
// room type and the member ids.
room_info RoomInfo(quint64 room, int roomtype, const QVector<quint64>& users)
{
    return Room(room, 1, roomtype, users);
}

// Turns each row into "kind:id", using the room id for kind 3 and user.index otherwise, so a
// department row prints the index it was left with. The cast is unchecked, so every item must be a
// QuickChatListItem.
QStringList RowTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i) {
        const auto* row = static_cast<QuickChatListItem*>(list.item(i));
        texts << QStringLiteral("%1:%2").arg(row->kind).arg(row->kind == 3 ? row->room.room : row->user.index);
    }
    return texts;
}

}  // namespace

// Qt Test fixture whose private slots each run between init and cleanup. Its members hold the
// English translator, a temporary settings folder, the fixture session and pictures, the host, and
// the two dialogs the popup and the room search need.
class TestQuickChat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void jobText_data();
    void jobText();
    void statusMessageFollowsTheSetting();
    void statusTextFromTheCustomerData_data();
    void statusTextFromTheCustomerData();
    void blankContactLinesKeepTheLabelLine();
    void singleUser_data();
    void singleUser();
    void unknownIdsAddNoRow();
    void returnNeedsOneSelectedRow();
    void pictureClicks_data();
    void pictureClicks();
    void rowsPaint();
    void destroyedAfterAskingForPictures();

    void showsOnlySignedInAndUnlocked();
    void listsPersonsThenGroupRooms();
    void ownRowsNeverShow();
    void returnOpensTheFirstHit_data();
    void returnOpensTheFirstHit();
    void closeHidesAndReleaseDestroys();
    void searchHintShortenedOnlyWhereItDoesNotFit_data();
    void searchHintShortenedOnlyWhereItDoesNotFit();
    void languageChangeRenewsTexts();

    void roomResultsHeight_data();
    void roomResultsHeight();
    void blanksAndCompositionAreSearched();
    void arrowKeysLeaveTheField();
    void clearIconNeedsPressAndRelease();
    void returnOpensTheRoomResult();

    void userPictureClicks();
    void userRowsAtScaleTwo();
    void userBubbleOnlyWithAMessage();

private:
    // These helpers sit outside the slots section, so Qt Test does not run them as tests.
    void ShowPopup();
    void ShowRooms(int count);
    // Both look children up by object name and return null when no child has that name.
    QLineEdit* RoomSearchEdit() const { return rooms_->findChild<QLineEdit*>(QStringLiteral("searchEdit_")); }
    QuickChatListWidget* RoomResults() const
    {
        return rooms_->findChild<QuickChatListWidget*>(QStringLiteral("searchList_"));
    }

    // The fixture setup installs this translator; languageChangeRenewsTexts removes it and
    // installs it again.
    QTranslator english_;
    // A QTemporaryDir deletes its folder when destroyed, so it is kept for the whole run.
    QTemporaryDir settings_;
    Session session_;
    Pictures pictures_;
    AppHost host_;
    // Declared after host_, so they are destroyed before it. cleanup has already reset them by
    // then.
    std::unique_ptr<DepartmentDlg> colleagues_;
    std::unique_ptr<RoomListDlg> rooms_;
};

void TestQuickChat::initTestCase()
{
    // A failing check here returns from initTestCase, and Qt Test then skips every test.
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    // QSignalSpy can only keep the QListWidgetItem* arguments of sig_ReturnPressed and
    // sig_UserIconClicked once the type is registered.
    qRegisterMetaType<QListWidgetItem*>();
    InstallEdition(4);
    // Marks the signed-in user, whose own rows ownRowsNeverShow expects to be left out.
    session_.me = kMe;
    // Both singletons get the same host, so the colleague page and the popup share the signed-in
    // flags and the recorded calls.
    OrgSession::GetInstance()->SetHost(&host_);
    QuickChatWidget::SetHost(&host_);
    CreateUserConfig(QStringLiteral("mina.park@vrel.example"));
}

void TestQuickChat::init()
{
    // Stored again before every test; rowsPaint and userBubbleOnlyWithAMessage change records in
    // the pool.
    StoreSampleOrganisation();
    // Scale 1 is the baseline for every pixel size expected below; tests that need scale 2 set it
    // after init.
    DpiUtil::SetScaleFactorForTest(1.0f);
    UserConfig* config = UserConfig::GetInstance();
    // All three display settings start on; jobText and statusMessageFollowsTheSetting switch them
    // per case.
    config->SetShowDutyDepartmentTree(true);
    config->SetShowRankDepartmentTree(true);
    config->SetShowStatusMsgDepartmentTree(true);
    SetShowExitRoom(false);
    // Merging stays off unless a jobText row turns it on.
    EditionConfig::GetInstance()->mergeEqualJobTitle_ = false;
    host_.signedIn = true;
    host_.locked = false;
    host_.events.clear();
    host_.chats.clear();
    session_.calls.clear();
}

void TestQuickChat::cleanup()
{
    // Released first, so the popup is gone before the dialogs it reaches through the host.
    QuickChatWidget::ReleaseInstance();
    // The pointers are cleared before the resets, so the host never returns a deleted dialog.
    host_.colleagues = nullptr;
    host_.rooms = nullptr;
    colleagues_.reset();
    rooms_.reset();
}

void TestQuickChat::jobText_data()
{
    QTest::addColumn<bool>("duty");
    QTest::addColumn<bool>("rank");
    QTest::addColumn<bool>("merge");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("shown");
    // With duty and rank both shown, equal titles come out once only when merging is on ("Lead")
    // and twice otherwise ("Lead/Lead"). An empty job title drops the slash, and each setting
    // alone shows only its own part.
    QTest::newRow("both, equal, merged") << true << true << true << "Lead" << "Lead" << "Lead";
    QTest::newRow("both, equal, not merged") << true << true << false << "Lead" << "Lead" << "Lead/Lead";
    QTest::newRow("both, different") << true << true << true << "Lead" << "Manager" << "Lead/Manager";
    QTest::newRow("both, no job title") << true << true << false << "" << "Manager" << "Manager";
    QTest::newRow("duty only") << true << false << false << "Lead" << "Manager" << "Lead";
    QTest::newRow("rank only") << false << true << false << "Lead" << "Manager" << "Manager";
    QTest::newRow("neither") << false << false << false << "Lead" << "Manager" << "";
}

void TestQuickChat::jobText()
{
    QFETCH(bool, duty);
    QFETCH(bool, rank);
    QFETCH(bool, merge);
    QFETCH(QString, job);
    QFETCH(QString, position);
    QFETCH(QString, shown);
    // JobText reads both settings and the edition's merge flag at call time, so setting them just
    // before the call is enough.
    UserConfig::GetInstance()->SetShowDutyDepartmentTree(duty);
    UserConfig::GetInstance()->SetShowRankDepartmentTree(rank);
    EditionConfig::GetInstance()->mergeEqualJobTitle_ = merge;
    user_info user = User(1, 102, QStringLiteral("Jonas Berg"), 11);
    user.job_title = job;
    user.position = position;
    QCOMPARE(QuickChatListItemDelegate::JobText(user), shown);
}

void TestQuickChat::statusMessageFollowsTheSetting()
{
    const user_info user = User(1, 102, QStringLiteral("Jonas Berg"), 11);
    // The fixture's user 102 carries the message "msg 102"; turning the setting off gives an empty
    // string instead.
    QCOMPARE(QuickChatListItemDelegate::StatusMessage(user), QStringLiteral("msg 102"));
    UserConfig::GetInstance()->SetShowStatusMsgDepartmentTree(false);
    QCOMPARE(QuickChatListItemDelegate::StatusMessage(user), QString());
}

void TestQuickChat::statusTextFromTheCustomerData_data()
{
    QTest::addColumn<QString>("absence");
    QTest::addColumn<QString>("supporter");
    QTest::addColumn<QString>("shown");
    // Absence and supporter are joined by "->"; a supporter without an absence shows nothing at
    // all.
    QTest::newRow("absence and supporter") << "Leave" << "Lee" << "Leave->Lee";
    QTest::newRow("absence only") << "R&D trip" << "" << "R&D trip";
    // No fallback to the colleague's own status while the edition has customer data.
    QTest::newRow("supporter only") << "" << "Lee" << "";
    QTest::newRow("neither") << "" << "" << "";
}

void TestQuickChat::statusTextFromTheCustomerData()
{
    QFETCH(QString, absence);
    QFETCH(QString, supporter);
    QFETCH(QString, shown);
    user_info user = User(1, 102, QStringLiteral("Jonas Berg"), 11);
    user.user_status = QStringLiteral("In a meeting");
    EditionConfig* edition = EditionConfig::GetInstance();
    // Without customer data, the status comes from user_status.
    QCOMPARE(QuickChatListItemDelegate::StatusText(user), user.user_status);
    auto* data = new OneRecordData;
    data->record.absence = absence;
    data->record.supporter = supporter;
    // customData_ is a raw pointer. It is set back to null before the delete, so the edition never
    // holds a freed object, and before QCOMPARE, because a failing compare returns at once.
    edition->customData_ = data;
    const QString text = QuickChatListItemDelegate::StatusText(user);
    edition->customData_ = nullptr;
    delete data;
    QCOMPARE(text, shown);
}

void TestQuickChat::blankContactLinesKeepTheLabelLine()
{
    user_info user = User(1, 102, QStringLiteral("Jonas Berg"), 11);
    // Mail and telephone lines are a blank each, so the team label stays on the fourth line.
    QCOMPARE(QuickChatListItemDelegate::MailText(user), QStringLiteral(" "));
    QCOMPARE(QuickChatListItemDelegate::PhoneText(user), QStringLiteral(" "));
    // With both numbers set, they are joined by " / "; with one missing, only the other shows,
    // without the separator.
    user.email = QStringLiteral("jonas@vrel.example");
    user.phone = QStringLiteral("100");
    user.mobile = QStringLiteral("200");
    QCOMPARE(QuickChatListItemDelegate::MailText(user), user.email);
    QCOMPARE(QuickChatListItemDelegate::PhoneText(user), QStringLiteral("100 / 200"));
    user.phone.clear();
    QCOMPARE(QuickChatListItemDelegate::PhoneText(user), QStringLiteral("200"));
}

void TestQuickChat::singleUser_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("roomtype");
    QTest::addColumn<int>("members");
    QTest::addColumn<bool>("single");
    // IsSingleUser holds for a person and for a one-to-one room (type 1) with a member. A group
    // room with one other member, a member-less one-to-one room, a department and an unset row all
    // give false.
    QTest::newRow("person") << 1 << 0 << 0 << true;
    QTest::newRow("department") << 2 << 0 << 0 << false;
    QTest::newRow("one-to-one room") << 3 << 1 << 1 << true;
    QTest::newRow("group room with one other member") << 3 << 2 << 1 << false;
    QTest::newRow("one-to-one room without members") << 3 << 1 << 0 << false;
    QTest::newRow("nothing yet") << 0 << 0 << 0 << false;
}

void TestQuickChat::singleUser()
{
    QFETCH(int, kind);
    QFETCH(int, roomtype);
    QFETCH(int, members);
    QFETCH(bool, single);
    // A default row has kind 0 until one of the setters runs.
    QuickChatListItem row;
    if (kind == 1)
        row.SetUser(*TeamPool::GetUser(1, 102), QVariant());
    else if (kind == 2)
        row.SetDepartment(*TeamPool::GetDepartment(1, 11), QVariant());
    else if (kind == 3)
        row.SetRoom(RoomInfo(7, roomtype, QVector<quint64>(members, 102)));
    QCOMPARE(row.kind, kind);
    QCOMPARE(row.IsSingleUser(), single);
}

void TestQuickChat::unknownIdsAddNoRow()
{
    QuickChatListWidget list;
    // An unknown user, an unknown department and an unknown team each add nothing.
    list.AddUserItem(1, 999, 0, QVariant());
    list.AddDepartmentItem(1, 999, QVariant());
    list.AddUserItem(9, 102, 0, QVariant());
    QCOMPARE(list.count(), 0);
    // The tag passed in is stored on the row unchanged, as the check of row 0 shows.
    list.AddUserItem(1, 102, 0, QVariant(5));
    list.AddDepartmentItem(1, 11, QVariant());
    list.AddRoomItem(RoomInfo(7, 2, {102, 103}));
    // The department row reads 2:0 because RowTexts prints user.index, which a department row
    // leaves at 0.
    QCOMPARE(RowTexts(list), (QStringList{QStringLiteral("1:102"), QStringLiteral("2:0"), QStringLiteral("3:7")}));
    QCOMPARE(static_cast<QuickChatListItem*>(list.item(0))->tag, QVariant(5));
    QCOMPARE(list.item(1)->text(), QStringLiteral("Engineering"));
    // Every kind of row gets the same height, 80 at scale 1.
    for (int i = 0; i < list.count(); ++i)
        QCOMPARE(list.item(i)->sizeHint(), QSize(0, 80));
}

void TestQuickChat::returnNeedsOneSelectedRow()
{
    QuickChatListWidget list;
    // Extended selection allows the two-row selection below.
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.AddUserItem(1, 102, 0, QVariant());
    list.AddUserItem(1, 103, 0, QVariant());
    list.show();
    QSignalSpy returned(&list, &QuickChatListWidget::sig_ReturnPressed);
    // Neither an empty selection nor two selected rows emits, and both Key_Return and Key_Enter
    // are tried.
    list.clearSelection();
    QTest::keyClick(&list, Qt::Key_Return);
    list.item(0)->setSelected(true);
    list.item(1)->setSelected(true);
    QTest::keyClick(&list, Qt::Key_Enter);
    QCOMPARE(returned.count(), 0);
    list.item(0)->setSelected(false);
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(returned.count(), 1);
    // The signal carries the one selected item, here the second row.
    QCOMPARE(returned.first().first().value<QListWidgetItem*>(), list.item(1));
}

void TestQuickChat::pictureClicks_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("onPicture");
    QTest::addColumn<QString>("reported");
    // Only a person row and a one-to-one room row report a click, as team, user and a third value
    // 0. The one-to-one room reports its single member 110 in team 2, while a group room, a click
    // beside the picture or disabled profile clicks report nothing.
    QTest::newRow("person's picture") << true << 0 << true << "1,103,0";
    QTest::newRow("one-to-one room's picture") << true << 1 << true << "2,110,0";
    QTest::newRow("group room's picture") << true << 2 << true << "";
    QTest::newRow("beside the picture") << true << 1 << false << "";
    QTest::newRow("profile clicks off") << false << 1 << true << "";
}

void TestQuickChat::pictureClicks()
{
    QFETCH(bool, enabled);
    QFETCH(int, row);
    QFETCH(bool, onPicture);
    QFETCH(QString, reported);
    QuickChatListWidget list;
    list.resize(400, 300);
    list.SetProfileClickEnabled(enabled);
    list.AddUserItem(1, 103, 0, QVariant());
    // Room 8 is in team 2 with type 1 and the single member 110, unlike row 2's group room 9 in
    // team 1.
    room_info direct = Room(8, 2, 1, {110});
    list.AddRoomItem(direct);
    list.AddRoomItem(RoomInfo(9, 2, {110}));
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QSignalSpy clicked(&list, &QuickChatListWidget::sig_ProfileClicked);
    auto* delegate = qobject_cast<QuickChatListItemDelegate*>(list.itemDelegate());
    QVERIFY(delegate);
    const QRect icon = delegate->IconRect(list.model()->index(row, 0));
    // Centred on the row: (top + bottom) / 2 - 20.
    QCOMPARE(icon, QRect(10, row * 80 + 19, 40, 40));
    // 100 pixels right of the centre lands beside the picture, still inside the 400-wide list.
    const QPoint at = onPicture ? icon.center() : icon.center() + QPoint(100, 0);
    // The cursor is moved to the click point as well, so anything reading QCursor::pos sees the
    // same point as the click.
    QCursor::setPos(list.viewport()->mapToGlobal(at));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QStringList got;
    for (const QList<QVariant>& args : clicked)
        got << QStringLiteral("%1,%2,%3").arg(args[0].toULongLong()).arg(args[1].toULongLong()).arg(args[2].toULongLong());
    QCOMPARE(got.join(QLatin1Char(';')), reported);
}

void TestQuickChat::rowsPaint()
{
    QuickChatListWidget list;
    list.resize(400, 300);
    user_info* user = TeamPool::GetUser(1, 102);
    // Filling mail, job and status gives every text line of the person row something to paint.
    user->email = QStringLiteral("jonas@vrel.example");
    user->job_title = QStringLiteral("Lead");
    user->user_status = QStringLiteral("Away");
    list.AddUserItem(1, 102, 0, QVariant());
    list.AddDepartmentItem(1, 11, QVariant());
    list.AddRoomItem(RoomInfo(7, 2, {102, 103}));
    list.item(0)->setSelected(true);
    list.show();
    // Filled black first, so any pixel the view leaves unpainted fails the white check.
    QImage image(list.viewport()->size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    list.viewport()->render(&image);
    // Selected person row in selection blue, the others white; the separator on each row's last line.
    QCOMPARE(image.pixelColor(390, 5), QColor(218, 240, 255));
    QCOMPARE(image.pixelColor(390, 85), QColor(Qt::white));
    // y 79 is the last pixel line of the first 80-pixel row.
    QCOMPARE(image.pixelColor(200, 79), QColor(224, 225, 228));
}

// A list that once asked for pictures holds its queue's storage; its model, deleted by QWidget's
// destructor after this class's members, resets on the way out and must not reach the queue.
// (Under AddressSanitizer the old order showed as a use after free; in the conversations list it
// corrupted the heap at every end.)
void TestQuickChat::destroyedAfterAskingForPictures()
{
    // Allocated on the heap, so the delete at the end runs the destructor inside this test, where
    // a failure shows against it.
    auto* list = new QuickChatListWidget;
    list->AddUserItem(1, 102, 0, QVariant());
    list->AddUserItem(1, 103, 0, QVariant());
    QCOMPARE(list->count(), 2);
    // The first request gives an invalid bottom index and the second a one-row range, both with a
    // null third argument; the list must still be deletable after either.
    list->RequestVisiblePictures(list->model()->index(0, 0), QModelIndex(), nullptr);
    list->RequestVisiblePictures(list->model()->index(1, 0), list->model()->index(1, 0), nullptr);
    delete list;
}

void TestQuickChat::ShowPopup()
{
    // The department tree is loaded before the popup searches it through the host.
    colleagues_.reset(new DepartmentDlg);
    colleagues_->ReloadTree();
    rooms_.reset(new RoomListDlg);
    // Two group rooms in team 1, one of them named, and a one-to-one room in team 2 with member
    // 110.
    rooms_->AddRoom(Room(1, 1, 2, {101, 104, 106}, 0, 100, QStringLiteral("Lunch club")));
    rooms_->AddRoom(Room(2, 2, 1, {110}, 0, 400));
    rooms_->AddRoom(Room(3, 1, 2, {101, 103, 105}, 0, 300));
    // Set before ShowQuickChat, which asks the host for these dialogs.
    host_.colleagues = colleagues_.get();
    host_.rooms = rooms_.get();
    // GetInstance creates the popup on first use; cleanup releases it.
    QuickChatWidget::GetInstance()->ShowQuickChat();
}

void TestQuickChat::showsOnlySignedInAndUnlocked()
{
    // With no host, the popup does not show at all.
    QuickChatWidget::SetHost(nullptr);
    ShowPopup();
    QVERIFY(!QuickChatWidget::GetInstance()->isVisible());
    QuickChatWidget::SetHost(&host_);
    host_.signedIn = false;
    QuickChatWidget::GetInstance()->ShowQuickChat();
    QVERIFY(!QuickChatWidget::GetInstance()->isVisible());
    host_.signedIn = true;
    host_.locked = true;
    QuickChatWidget::GetInstance()->ShowQuickChat();
    QVERIFY(!QuickChatWidget::GetInstance()->isVisible());
    host_.locked = false;
    QuickChatWidget::GetInstance()->ShowQuickChat();
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    QVERIFY(popup->isVisible());
    QVERIFY(popup->windowFlags() & Qt::Tool);
    QVERIFY(popup->windowFlags() & Qt::WindowStaysOnTopHint);
    // With no hits yet, only the field row is shown, 90 high at scale 1.
    QCOMPARE(popup->size(), QSize(400, 90));
    QVERIFY(popup->GetListWidget()->isHidden());
    QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("infoLabel_"))->text(),
             QStringLiteral("Please enter a search term."));
}

void TestQuickChat::listsPersonsThenGroupRooms()
{
    ShowPopup();
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    // "o" finds Jonas, Liam O'Connor, Sofia Rossi, Kim Seo-yeon, Omar, Lukas Novak, Ana Souza, and
    // the rooms with them; the one-to-one room with Lukas is left out, he is listed as a person.
    popup->GetInputEdit()->setText(QStringLiteral("Sofia"));
    // One name matches a person and the group room holding that person; person rows come before
    // rooms, and the first row is made current.
    QCOMPARE(RowTexts(*popup->GetListWidget()), (QStringList{QStringLiteral("1:106"), QStringLiteral("3:1")}));
    QVERIFY(popup->GetListWidget()->isVisible());
    // With hits, the popup grows to 400 high.
    QCOMPARE(popup->size(), QSize(400, 400));
    QCOMPARE(popup->GetListWidget()->currentRow(), 0);
    popup->GetInputEdit()->setText(QStringLiteral("Lukas"));
    // Only the person row appears; the one-to-one room with that colleague is not listed again.
    QCOMPARE(RowTexts(*popup->GetListWidget()), QStringList{QStringLiteral("1:110")});
    popup->GetInputEdit()->setText(QStringLiteral("zzz"));
    QVERIFY(popup->GetListWidget()->isHidden());
    QCOMPARE(popup->size(), QSize(400, 90));
}

void TestQuickChat::ownRowsNeverShow()
{
    ShowPopup();
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    // Mina is the signed-in user, in both teams; her only other hits are one-to-one rooms.
    rooms_->AddRoom(Room(4, 1, 1, {101}, 0, 500, QStringLiteral("Mina alone")));
    popup->GetInputEdit()->setText(QStringLiteral("Mina"));
    // No rows, yet the list stays shown and the popup keeps its tall size, unlike the no-match
    // case in listsPersonsThenGroupRooms.
    QCOMPARE(popup->GetListWidget()->count(), 0);
    QVERIFY(popup->GetListWidget()->isVisible());
    QCOMPARE(popup->size(), QSize(400, 400));
}

void TestQuickChat::returnOpensTheFirstHit_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chat");
    QTest::addColumn<quint64>("window");
    // A person hit starts a chat through the host as team 1, room 0, user 103. A group room hit
    // opens that room's window in the room list instead and starts nothing through the host.
    QTest::newRow("a person") << "Aiko" << "1,0,103" << quint64(0);
    QTest::newRow("a group room") << "Lunch" << "" << quint64(1);
}

void TestQuickChat::returnOpensTheFirstHit()
{
    QFETCH(QString, text);
    QFETCH(QString, chat);
    QFETCH(quint64, window);
    // At scale 2, the popup's reset size doubles from 400 by 90 to 800 by 180.
    DpiUtil::SetScaleFactorForTest(2.0f);
    ShowPopup();
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    // keyClicks types letter by letter, so the search runs on each change of the text.
    QTest::keyClicks(popup->GetInputEdit(), text);
    QVERIFY(popup->GetListWidget()->isVisible());
    QTest::keyClick(popup->GetInputEdit(), Qt::Key_Return);
    QCOMPARE(host_.chats, chat.isEmpty() ? QStringList() : QStringList{chat});
    if (window)
        QVERIFY(rooms_->FindChattingDlg(window));
    // Exactly one analytics event is recorded for the open.
    QCOMPARE(host_.events, QStringList{QStringLiteral("05_Search/0501_Search/050105_Quick_Search")});
    // After opening a hit, the popup hides, empties the field and hides the list, so the next show
    // starts at the small size.
    QVERIFY(!popup->isVisible());
    QVERIFY(popup->GetInputEdit()->text().isEmpty());
    QVERIFY(popup->GetListWidget()->isHidden());
    QCOMPARE(popup->size(), QSize(800, 180));
}

void TestQuickChat::closeHidesAndReleaseDestroys()
{
    ShowPopup();
    // A QPointer becomes null when its object is deleted, which the last checks rely on.
    QPointer<QuickChatWidget> popup = QuickChatWidget::GetInstance();
    popup->GetInputEdit()->setText(QStringLiteral("Sofia"));
    // Closing only hides the popup and clears its text; the same instance survives.
    popup->close();
    QVERIFY(popup);
    QVERIFY(!popup->isVisible());
    QVERIFY(popup->GetInputEdit()->text().isEmpty());
    QCOMPARE(QuickChatWidget::FindInstance(), popup.data());
    QuickChatWidget::ReleaseInstance();
    // Checked right after the release, which shows the delete is not deferred.
    QVERIFY(!popup);
    QVERIFY(!QuickChatWidget::FindInstance());
}

void TestQuickChat::searchHintShortenedOnlyWhereItDoesNotFit_data()
{
    QTest::addColumn<int>("scale");
    // Row names come out as "100%", "125%" and "150%".
    for (const int scale : {100, 125, 150})
        QTest::addRow("%d%%", scale) << scale;
}

// The empty field's colleague search hint, measured in the font that paints it.
void TestQuickChat::searchHintShortenedOnlyWhereItDoesNotFit()
{
    QFETCH(int, scale);
    // The scale is set before a fresh popup is created, hence the release and the new GetInstance.
    FontHelper::SetTextScale(scale);
    QuickChatWidget::ReleaseInstance();
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    popup->show();
    const QString why = ShortenedOnlyWhereNeeded(popup->GetInputEdit(), popup->GetSearchHint());
    // The popup is released and the scale restored before the check, since a failing QVERIFY2
    // returns at once and would leave both for later tests.
    QuickChatWidget::ReleaseInstance();
    FontHelper::SetTextScale(100);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestQuickChat::languageChangeRenewsTexts()
{
    // Takes the existing popup, or creates one.
    QuickChatWidget* popup = QuickChatWidget::GetInstance();
    QCOMPARE(popup->windowTitle(), QStringLiteral("Holvik - Quick chat"));
    QVERIFY(popup->GetSearchHint().startsWith(QStringLiteral("Search colleagues")));
    // Without the English translator, the untranslated source strings show.
    QCoreApplication::removeTranslator(&english_);
    popup->OnLanguageChanged();
    QCOMPARE(popup->windowTitle(), QStringLiteral("Holvik - QuickChatWidget"));
    QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("infoLabel_"))->text(),
             QStringLiteral("please enter a search term."));
    // Installed again so later tests see the English texts.
    QCoreApplication::installTranslator(&english_);
    popup->OnLanguageChanged();
    QCOMPARE(popup->windowTitle(), QStringLiteral("Holvik - Quick chat"));
}

// `count` group rooms "Team N" and a one-to-one room with Lukas, shown.
void TestQuickChat::ShowRooms(int count)
{
    rooms_.reset(new RoomListDlg);
    for (int i = 1; i <= count; ++i)
        rooms_->AddRoom(Room(quint64(i), 1, 2, {101, 102, 103}, 0, quint64(100 + i), QStringLiteral("Team %1").arg(i)));
    rooms_->AddRoom(Room(50, 2, 1, {110}, 0, 10));
    rooms_->resize(320, 700);
    rooms_->show();
    // A failing QVERIFY here returns only from this helper, and the calling test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(rooms_.get()));
}

void TestQuickChat::roomResultsHeight_data()
{
    QTest::addColumn<int>("rooms");
    QTest::addColumn<float>("scale");
    QTest::addColumn<int>("height");
    // The expected heights follow 80 per row plus 4: one match gives 84, four give 324, and five
    // would give 404, so they are capped at 400. At scale 2, one match gives 168.
    QTest::newRow("one match") << 1 << 1.0f << 84;
    QTest::newRow("one match at scale 2") << 1 << 2.0f << 168;
    QTest::newRow("four matches") << 4 << 1.0f << 324;
    QTest::newRow("five matches reach the cap") << 5 << 1.0f << 400;
    QTest::newRow("seven matches") << 7 << 1.0f << 400;
}

void TestQuickChat::roomResultsHeight()
{
    QFETCH(int, rooms);
    QFETCH(float, scale);
    QFETCH(int, height);
    DpiUtil::SetScaleFactorForTest(scale);
    ShowRooms(rooms);
    // "team" matches every group room whatever the case, but not the one-to-one room.
    RoomSearchEdit()->setText(QStringLiteral("team"));
    QuickChatListWidget* results = RoomResults();
    QVERIFY(results->isVisible());
    QCOMPARE(results->count(), rooms);
    QCOMPARE(results->height(), height);
    // The result list takes the search field's width.
    QCOMPARE(results->width(), RoomSearchEdit()->width());
    QCOMPARE(results->currentRow(), 0);
    RoomSearchEdit()->setText(QStringLiteral("zzz"));
    QVERIFY(results->isHidden());
}

void TestQuickChat::blanksAndCompositionAreSearched()
{
    ShowRooms(2);
    auto* filter = RoomSearchEdit()->findChild<SearchEditFilter*>();
    QVERIFY(filter);
    // Blanks: searched as typed ("Team 1", "Lukas Novak" hold one); no hint, no clear icon.
    RoomSearchEdit()->setText(QStringLiteral(" "));
    RoomSearchEdit()->grab();
    QVERIFY(filter->ClearRect().isNull());
    QCOMPARE(RoomResults()->count(), 3);
    // Two letters typed and a third composing: the three are searched before the commit.
    RoomSearchEdit()->setText(QStringLiteral("Te"));
    RoomSearchEdit()->grab();
    QVERIFY(!filter->ClearRect().isNull());
    QList<QInputMethodEvent::Attribute> attributes{
        QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, 1, QVariant())};
    // A composing "x" after "Te" matches nothing, so the list hides.
    QInputMethodEvent composing(QStringLiteral("x"), attributes);
    QCoreApplication::sendEvent(RoomSearchEdit(), &composing);
    QVERIFY(RoomResults()->isHidden());
    // Replacing the composition with "a" searches "Tea", which matches both group rooms.
    QInputMethodEvent composingAgain(QStringLiteral("a"), attributes);
    QCoreApplication::sendEvent(RoomSearchEdit(), &composingAgain);
    QCOMPARE(RoomResults()->count(), 2);
}

void TestQuickChat::arrowKeysLeaveTheField()
{
    ShowRooms(3);
    rooms_->activateWindow();
    RoomSearchEdit()->setFocus();
    RoomSearchEdit()->setText(QStringLiteral("team"));
    // Down in the field moves focus to the results and on to the second row. QTRY polls because
    // the focus change comes through the event loop.
    QTest::keyClick(RoomSearchEdit(), Qt::Key_Down);
    QTRY_VERIFY(RoomResults()->hasFocus());
    QTRY_COMPARE(RoomResults()->currentRow(), 1);
    // With an empty field, Down moves focus to the room list instead.
    RoomSearchEdit()->setText(QString());
    RoomSearchEdit()->setFocus();
    QTest::keyClick(RoomSearchEdit(), Qt::Key_Down);
    QTRY_VERIFY(rooms_->GetRoomList()->hasFocus());
}

void TestQuickChat::clearIconNeedsPressAndRelease()
{
    ShowRooms(1);
    QLineEdit* edit = RoomSearchEdit();
    edit->setText(QStringLiteral("team"));
    edit->grab();
    const QRect clear = edit->findChild<SearchEditFilter*>()->ClearRect();
    QVERIFY(!clear.isNull());
    // The icon sits at least 10 pixels inside the field's right edge.
    QVERIFY(clear.right() <= edit->rect().right() - 10);
    // A press on the icon with the release elsewhere leaves the text as it was.
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, clear.center());
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(5, clear.center().y()));
    QCOMPARE(edit->text(), QStringLiteral("team"));
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, clear.center());
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, clear.center());
    // Clearing the text also hides the results.
    QVERIFY(edit->text().isEmpty());
    QVERIFY(RoomResults()->isHidden());
}

void TestQuickChat::returnOpensTheRoomResult()
{
    ShowRooms(3);
    RoomSearchEdit()->setText(QStringLiteral("team 2"));
    // "team 2" matches only room 2.
    QCOMPARE(RoomResults()->count(), 1);
    QTest::keyClick(RoomSearchEdit(), Qt::Key_Return);
    QVERIFY(rooms_->FindChattingDlg(2));
    QVERIFY(RoomResults()->isHidden());
    // The room search sends its own event, not the quick-chat one.
    QCOMPARE(host_.events, QStringList{QStringLiteral("05_Search/0501_Search/050102_Conversations")});
    // A profile click on a result opens that person's profile.
    rooms_->OnSearchListItemProfileClicked(2, 110, 0);
    // The room list passes the click on to the session, which the fixture records as this string.
    QCOMPARE(session_.calls, QStringList{QStringLiteral("ShowUserProfile:2,110,0")});
}

namespace {

// Each row gets team 1 and the given user id. A row built with the list as parent is added to it,
// so the list owns its rows, and the returned pointer owns the list.
std::unique_ptr<UserListWidget> ShownUsers(const QVector<quint64>& users)
{
    auto list = std::make_unique<UserListWidget>();
    list->resize(400, 300);
    for (const quint64 user : users) {
        auto* row = new UserListWidgetItem(list.get());
        row->team = 1;
        row->user = user;
    }
    list->show();
    return list;
}

// Whether anything but white was painted in that part of the list's viewport.
bool PaintedIn(QWidget* viewport, const QRect& area)
{
    // grab renders the viewport now, so the check sees the current painting.
    const QImage image = viewport->grab().toImage();
    // Both edges are included, matching QRect's inclusive right and bottom.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
        }
    }
    return false;
}

}  // namespace

void TestQuickChat::userPictureClicks()
{
    auto list = ShownUsers({102, 103});
    QVERIFY(QTest::qWaitForWindowExposed(list.get()));
    QSignalSpy clicked(list.get(), &UserListWidget::sig_UserIconClicked);
    const QRect row = list->visualItemRect(list->item(1));
    const QRect icon = UserListItemDelegate::IconRect(row);
    // At scale 1 the icon is 40 square, 10 in from the row's left and 5 down from its top.
    QCOMPARE(icon, QRect(row.left() + 10, row.top() + 5, 40, 40));
    // A point right of the icon, on the name, selects the row without emitting the signal.
    const QPoint name(icon.right() + 20, icon.top() + 5);
    QCursor::setPos(list->viewport()->mapToGlobal(name));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, name);
    QCOMPARE(clicked.count(), 0);
    QCOMPARE(list->currentRow(), 1);
    // The icon's top-left pixel already counts as on the picture.
    QCursor::setPos(list->viewport()->mapToGlobal(icon.topLeft()));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, icon.topLeft());
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.first().first().value<QListWidgetItem*>(), list->item(1));
}

void TestQuickChat::userRowsAtScaleTwo()
{
    DpiUtil::SetScaleFactorForTest(2.0f);
    auto list = ShownUsers({102, 999});
    const QRect row = list->visualItemRect(list->item(0));
    // At scale 2 a row is 100 high and the icon 80 square, while the 10 and 5 offsets stay
    // unscaled; the unknown id 999 still gets a row of the same height, starting 100 lower.
    QCOMPARE(row.height(), 100);
    QCOMPARE(UserListItemDelegate::IconRect(row), QRect(row.left() + 10, row.top() + 5, 80, 80));
    QCOMPARE(list->visualItemRect(list->item(1)).top(), row.top() + 100);
}

void TestQuickChat::userBubbleOnlyWithAMessage()
{
    // Clearing user 103's message should leave that row's right side unpainted.
    TeamPool::GetUser(1, 103)->message.clear();
    auto list = ShownUsers({102, 103, 999});
    const int width = list->viewport()->width();
    // The area from just right of the row's middle, less 10, to its right edge, clipped to the
    // viewport. For a row whose right edge is 397, it starts at 198 - 10 + 1 = 189.
    const auto rightHalf = [&](int row) {
        const QRect rect = list->visualItemRect(list->item(row));
        return QRect(QPoint(rect.right() / 2 - 10 + 1, rect.top()), rect.bottomRight()).intersected(
            QRect(0, 0, width, list->viewport()->height()));
    };
    QVERIFY(PaintedIn(list->viewport(), rightHalf(0)));
    QVERIFY(!PaintedIn(list->viewport(), rightHalf(1)));
    // An unknown colleague: the fallback record has no message, and no presence mark is drawn.
    QVERIFY(!PaintedIn(list->viewport(), rightHalf(2)));
    QVERIFY(TeamPool::GetUnknownUser()->message.isEmpty());
    QCOMPARE(TeamPool::GetUserState(1, 999), 0);
}

// Creates the application object and runs the private slots in the order they are declared.
QTEST_MAIN(TestQuickChat)
#include "tst_quickchat.moc"
