// The rows of the conversations list without a service: the model's order, lookups and texts,
// the display names of rooms, the row painting (recorded by a paint device, and on an image), and
// the list view's mouse, key, drop, scroll and empty-list handling, driven as a user would.

#include "tests/chat/RoomsFixture.h"
#include "tests/support/PaintRecorder.h"
#include "tests/support/PastTimer.h"
#include "tests/support/TimeFactor.h"

#include "app/CommonUtilFormat.h"
#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/FontHelper.h"
#include "chat/RoomListDlg.h"
#include "chat/RoomListItemDelegate.h"
#include "chat/RoomListView.h"
#include "events/AlertStore.h"
#include "events/EdgeLimits.h"
#include "image/PixPool.h"
#include "rooms/MsgListModel.h"
#include "rooms/RoomListModel.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QDrag>
#include <QtGui/QImage>
#include <QtGui/QStandardItemModel>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QtTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QListView>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStyleOptionViewItem>

using namespace RoomsFixture;

// Lets the data functions declare QVector<quint64> columns and lets QFETCH read them back;
// roomNames_data and findRoomByMembers_data depend on it.
Q_DECLARE_METATYPE(QVector<quint64>)

namespace {

// The fixed moment FixedNow hands out. initTestCase sets it, and it is read again in
// displayText_data, which Qt Test runs after initTestCase, to derive creation times such as "two
// minutes ago".
QDateTime g_now;

// Installed as the formatting clock, so relative times like "(2 min ago)" depend on g_now and not
// on when the test runs.
QDateTime FixedNow()
{
    return g_now;
}

// Room ids in the model's stored order, as GetRooms returns them, for comparison with an expected
// order.
QList<quint64> RoomOrder(const RoomListModel& model)
{
    QList<quint64> order;
    for (const RoomListEntry& entry : model.GetRooms())
        order << entry.room;
    return order;
}

// What the view hands its delegate for a row.
QStyleOptionViewItem Option(const RoomListView& view)
{
    // Only the rect is set, so the state is the default: an unselected row.
    QStyleOptionViewItem option;
    // 80 is the unscaled row height. At scale 1.0, which init sets, a shown row's sizeHint is
    // expected to be exactly this rect's size.
    option.rect = QRect(0, 0, view.viewport()->width(), 80);
    return option;
}

// Matches by cacheKey, so it finds only a painted pixmap that shares data with `picture`. The same
// image loaded into a separate pixmap with equal pixels would not match.
bool DrewPicture(const PaintRecorder& recorder, const QPixmap& picture)
{
    for (const Painted::Picture& painted : recorder.painted.pictures) {
        if (painted.pixmap.cacheKey() == picture.cacheKey())
            return true;
    }
    return false;
}

// Records the source texts that are translated while it is installed.
class TranslationLog : public QTranslator
{
public:
    // Records the lookup and returns an empty string, which Qt treats as "not translated here".
    // The later translators or the source text still decide what is shown, so installing this log
    // leaves the painted texts unchanged.
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        asked << QStringLiteral("%1/%2").arg(QLatin1String(context), QString::fromUtf8(source));
        return QString();
    }
    // Mutable because QTranslator::translate is const.
    mutable QStringList asked;
};

// Drops `urls` on the view's viewport at `pos` with the given proposed action; whether it was taken.
bool Drop(RoomListView& view, const QPoint& pos, const QList<QUrl>& urls, Qt::DropActions actions = Qt::CopyAction)
{
    // The data must outlive all three events, so it lives on this stack frame for the whole drag.
    QMimeData data;
    data.setUrls(urls);
    // Enter, move and drop are sent in that order and synchronously, as a real drag delivers them,
    // so the view can refuse at any stage.
    QDragEnterEvent enter(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QDragMoveEvent move(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &move);
    QDropEvent drop(pos, actions, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &drop);
    // The result is the view's decision on the drop event itself, not on the enter or move events.
    return drop.isAccepted();
}

}  // namespace

// Uses the sample organisation and the fixed clock but no local service, so every step runs
// synchronously except the view's own timers.
class TestRoomRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modelOrder_data();
    void modelOrder();
    void addingAListedRoomChangesNothing();
    void removingOneTeamOfAlternatingRows();
    void displayText_data();
    void displayText();
    void otherRolesAreInvalid();

    void roomNames_data();
    void roomNames();
    void findRoomByMembers_data();
    void findRoomByMembers();
    void searchRooms_data();
    void searchRooms();
    void searchFollowsNameChanges();

    void memberBadgeAndUnreadBadge_data();
    void memberBadgeAndUnreadBadge();
    void lastMessageBoldWhenUnread();
    void leftRoomHiddenOrGrey();
    void teamLabelOnlyForKnownTeams();
    void nameShortenedOnlyWhereItDoesNotFit_data();
    void nameShortenedOnlyWhereItDoesNotFit();
    void delegatePaintsFromTheRolesAlone();
    void scaledRowGeometry();

    void pictureClickOpensProfile_data();
    void pictureClickOpensProfile();
    void doubleClickOnPictureDoesNotOpen();
    void rightClickBelowRowsEmitsNothing();
    void droppedFilesReachTheRoom();
    void droppedFilesRefused_data();
    void droppedFilesRefused();
    void endKeySkipsLeftRooms();
    void steadyScrollingReportsEveryHalfSecond();
    void emptyListPaintsTheNotice();
    void visibleRowsAskForPictures();

private:
    // A shown view of the rows (in order), 300 x 400.
    std::unique_ptr<RoomListView> ShowView(const QVector<RoomListEntry>& rows);
    // Paints the row into a log (and onto an image when given).
    void PaintRow(PaintRecorder& log, const RoomListEntry& room, QImage* image = nullptr, bool selected = false);
    // 300 wide to match ShowView's width; the height follows the scale factor (80 at 1.0, 120 at
    // 1.5).
    QRect RowRect() const { return QRect(0, 0, 300, DpiUtil::Scale(80)); }
    // The picture is inset 10 px, unscaled, and is 40 px square, scaled; scaledRowGeometry expects
    // the same figures from the delegate.
    QRect IconRect() const { return QRect(10, 10, DpiUtil::Scale(40), DpiUtil::Scale(40)); }
    // A mark smaller than the picture in the picture's bottom-right corner.
    bool DrewPresence(const PaintRecorder& log) const
    {
        // QRect's right() and bottom() are inclusive (left + width − 1), so a mark counts only
        // when its float target ends exactly on those inclusive coordinates.
        for (const Painted::Picture& picture : log.painted.pictures) {
            if (picture.target.bottomRight() == QPointF(IconRect().right(), IconRect().bottom()) &&
                picture.target.width() < IconRect().width())
                return true;
        }
        return false;
    }

    // The translator, settings folder, session and picture source that SetUpOrgTest prepares once
    // for all tests.
    QTranslator english_;
    QTemporaryDir settings_;
    // session_.calls collects what the code under test asks of the session, e.g.
    // "ShowUserProfile:1,103,0"; init clears it before each test.
    Session session_;
    // The default picture source; visibleRowsAskForPictures installs its own and puts this one
    // back at the end.
    Pictures pictures_;
};

void TestRoomRows::initTestCase()
{
    QVERIFY(SetUpOrgTest(english_, settings_, session_, pictures_));
    // One edition for the whole run; no test here changes it.
    InstallEdition(4);
    session_.me = kMe;
    // The hook reads g_now on every call, so setting g_now on the next line is enough as long as
    // nothing formats a time in between.
    CommonUtil::SetClockForTest(&FixedNow);
    // Local time, so "today" and the relative-time rows are computed against the same zone the
    // formatter uses.
    g_now = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::LocalTime);
}

void TestRoomRows::init()
{
    // Restores the sample teams each test, undoing the rename in searchFollowsNameChanges and the
    // users added by displayText and roomNames.
    StoreSampleOrganisation();
    // Room alert flags set by one test would otherwise change the marks painted in the next.
    AlertStore::GetInstance()->Reset();
    DpiUtil::SetScaleFactorForTest(1.0f);
    // The default cap on names in a generated room name; roomNames sets other values per row.
    EdgeLimits::room_name_usercount = 10;
    // Left rooms are hidden unless a test turns them on; several expectations (zero row height,
    // End skipping rows) depend on this default.
    SetShowExitRoom(false);
    session_.calls.clear();
}

void TestRoomRows::cleanup()
{
    // Undoes the 1.5 factor of scaledRowGeometry and the text scales of
    // nameShortenedOnlyWhereItDoesNotFit. init resets the factor but not the text scale, so this
    // line is the only reset of the text scale.
    DpiUtil::SetScaleFactorForTest(1.0f);
    FontHelper::SetTextScale(100);
}

std::unique_ptr<RoomListView> TestRoomRows::ShowView(const QVector<RoomListEntry>& rows)
{
    auto view = std::make_unique<RoomListView>();
    // Per-pixel scrolling makes the scroll bar value a pixel offset, which the +20 steps in
    // steadyScrollingReportsEveryHalfSecond rely on.
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    for (const RoomListEntry& row : rows)
        view->GetModel()->AddRoom(row);
    view->resize(300, 400);
    view->show();
    // Returns null when the window never becomes exposed; every caller QVERIFYs the result before
    // use.
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    // Forces the layout now, so visualRect and hit tests are valid before the first paint.
    view->doItemsLayout();
    return view;
}

// Paints the same row twice: the recorder yields the drawing calls, and the image, when given,
// yields real pixels. Some checks need one, some the other.
void TestRoomRows::PaintRow(PaintRecorder& log, const RoomListEntry& room, QImage* image, bool selected)
{
    QStyleOptionViewItem option;
    option.rect = RowRect();
    // Selection changes the background colour painted; leftRoomHiddenOrGrey checks both the
    // selected and unselected colours.
    if (selected)
        option.state |= QStyle::State_Selected;
    {
        QPainter painter(&log);
        RoomListItemDelegate::PaintRoom(&painter, option, RowRect(), IconRect(), &room);
    }
    if (image) {
        *image = QImage(RowRect().size(), QImage::Format_ARGB32);
        image->fill(Qt::transparent);
        QPainter painter(image);
        RoomListItemDelegate::PaintRoom(&painter, option, RowRect(), IconRect(), &room);
    }
}

// ---- model

void TestRoomRows::modelOrder_data()
{
    // Rooms are added in the listed order and the expected column gives their ids after Sort.
    QTest::addColumn<QVector<RoomListEntry>>("rows");
    QTest::addColumn<QList<quint64>>("order");
    // Creation times with the top bit set check that created is compared as unsigned. A signed
    // comparison would place them below 4000000000 instead of above it.
    const quint64 topBit = quint64(1) << 63;
    // Room 2 has 3 unread and comes first despite being created at 100. Then the read rooms
    // follow, newest first: 1 (900) before 3 (50).
    QTest::newRow("unread first whatever created")
        << QVector<RoomListEntry>{Room(1, 1, 2, {}, 0, 900), Room(2, 1, 2, {}, 3, 100), Room(3, 1, 2, {}, 0, 50)}
        << QList<quint64>{2, 1, 3};
    // Unread rooms 3 (200) and 1 (100) come first, then the read rooms 4 (400) and 2 (300).
    QTest::newRow("newest first within each group")
        << QVector<RoomListEntry>{Room(1, 1, 2, {}, 1, 100), Room(2, 1, 2, {}, 0, 300), Room(3, 1, 2, {}, 1, 200),
                                  Room(4, 1, 2, {}, 0, 400)}
        << QList<quint64>{3, 1, 4, 2};
    // topBit | 5 > topBit > 4000000000, so the expected order is 3, 2, 1.
    QTest::newRow("a top-bit created is the largest")
        << QVector<RoomListEntry>{Room(1, 1, 2, {}, 0, 4000000000ULL), Room(2, 1, 2, {}, 0, topBit),
                                  Room(3, 1, 2, {}, 0, topBit | 5)}
        << QList<quint64>{3, 2, 1};
    // newcount −1 is treated like a positive count, so room 2 leads despite being older.
    QTest::newRow("an unread count below 0 counts as unread")
        << QVector<RoomListEntry>{Room(1, 1, 2, {}, 0, 900), Room(2, 1, 2, {}, -1, 100)} << QList<quint64>{2, 1};
}

void TestRoomRows::modelOrder()
{
    QFETCH(QVector<RoomListEntry>, rows);
    QFETCH(QList<quint64>, order);
    RoomListModel model;
    // The tester checks the model's consistency after each change and reports failures through
    // QtTest, so bad signals from AddRoom or Sort fail the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const RoomListEntry& row : rows)
        model.AddRoom(row);
    // Connected after the adds, so only what Sort emits is counted.
    QSignalSpy changed(&model, &RoomListModel::dataChanged);
    model.Sort();
    QCOMPARE(RoomOrder(model), order);
    // Sort reports its result as one dataChanged over every row (first row 0, last row size − 1),
    // not as moves or a reset.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().at(0).value<QModelIndex>().row(), 0);
    QCOMPARE(changed.first().at(1).value<QModelIndex>().row(), rows.size() - 1);
    // FindRow must follow the new order, so Sort also rebuilds the id-to-row lookup.
    for (int row = 0; row < order.size(); ++row)
        QCOMPARE(model.FindRow(order.at(row)).row(), row);
}

void TestRoomRows::addingAListedRoomChangesNothing()
{
    RoomListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.AddRoom(Room(7, 1, 2, {102, 103}, 1, 100, QStringLiteral("First")));
    QSignalSpy inserted(&model, &RoomListModel::rowsInserted);
    // Same room id 7 with a different team, type, count and name: the model keeps the first record
    // and inserts nothing.
    model.AddRoom(Room(7, 2, 1, {104}, 9, 900, QStringLiteral("Second")));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(inserted.size(), 0);
    const RoomListEntry* listed = model.EntryAt(model.index(0, 0));
    QCOMPARE(listed->name, QStringLiteral("First"));
    QCOMPARE(listed->team, quint64(1));
    QCOMPARE(listed->newcount, 1);
    // An id never added gives an invalid index, in a filled model and in an empty one.
    QVERIFY(!model.FindRow(8).isValid());
    QVERIFY(!RoomListModel().FindRow(7).isValid());
}

void TestRoomRows::removingOneTeamOfAlternatingRows()
{
    RoomListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Odd ids go to team 1 and even ids to team 2, so team 1's rows are never next to each other.
    for (quint64 room = 1; room <= 10; ++room)
        model.AddRoom(Room(room, room % 2 ? 1 : 2, 2, {}));
    QSignalSpy removed(&model, &RoomListModel::rowsRemoved);
    // Non-adjacent rows are removed one at a time: five rowsRemoved signals, each with first ==
    // last.
    model.RemoveTeamRooms(1);
    QCOMPARE(RoomOrder(model), (QList<quint64>{2, 4, 6, 8, 10}));
    QCOMPARE(removed.size(), 5);
    for (const QList<QVariant>& signal : removed)
        QCOMPARE(signal.at(1).toInt(), signal.at(2).toInt());  // one row at a time
    // After removal, 2, 4, 6 occupy rows 0–2, so the lookup was rebuilt along with the rows.
    QCOMPARE(model.FindRow(6).row(), 2);
    // A team with no rooms removes nothing.
    model.RemoveTeamRooms(3);
    QCOMPARE(model.rowCount(), 5);
    model.RemoveRoom(4);
    QCOMPARE(RoomOrder(model), (QList<quint64>{2, 6, 8, 10}));
    QCOMPARE(model.FindRow(10).row(), 3);
}

void TestRoomRows::displayText_data()
{
    QTest::addColumn<RoomListEntry>("room");
    QTest::addColumn<QString>("text");
    // 120 s before the fixed now, which the formatter shows as "(2 min ago)".
    const quint64 twoMinutesAgo = quint64(g_now.toSecsSinceEpoch() - 120);
    RoomListEntry file = Room(1, 1, 2, {102}, 0, twoMinutesAgo);
    file.user = 103;
    // Message type 2 shows the file's name in place of the content, which here holds only the file
    // id.
    file.msgtype = 2;
    file.content = QStringLiteral("f-0001");
    file.file.name = QStringLiteral("release-plan.txt");
    QTest::newRow("file message shows the file name") << file << QStringLiteral("Aiko Tanaka:\nrelease-plan.txt\n(2 min ago)");
    RoomListEntry cut = Room(2, 1, 2, {102}, 0, twoMinutesAgo);
    cut.user = 102;
    cut.content = QStringLiteral("The first 500 characters");
    // A cut content gets "..." appended after the stored text.
    cut.cut = true;
    QTest::newRow("truncated content ends with ...") << cut << QStringLiteral("Jonas Berg:\nThe first 500 characters...\n(2 min ago)");
    RoomListEntry marks = Room(3, 1, 2, {102}, 0, twoMinutesAgo);
    marks.user = 150;  // stored by the test as "Ann %2"
    // The stored name and content both contain %1/%2. The expected text keeps them, so the row
    // text must not be built by chained substitution that would fill in the markers.
    marks.content = QStringLiteral("100%2 sure %1");
    QTest::newRow("place markers stay as they are") << marks << QStringLiteral("Ann %2:\n100%2 sure %1\n(2 min ago)");
    RoomListEntry stranger = Room(4, 1, 2, {102}, 0, twoMinutesAgo);
    // Sender 99 is not stored in team 1: the line names "unknown", and the content is what Room
    // gives room 4 by default.
    stranger.user = 99;
    QTest::newRow("a sender not stored") << stranger << QStringLiteral("unknown:\nhello 4\n(2 min ago)");
}

void TestRoomRows::displayText()
{
    QFETCH(RoomListEntry, room);
    QFETCH(QString, text);
    // Stored before the room is added, so the name carrying place markers is known whenever the
    // text is built.
    user_info ann = User(1, 150, QStringLiteral("Ann %2"), 11);
    TeamPool::InsertUser(ann);
    RoomListModel model;
    model.AddRoom(room);
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), text);
}

void TestRoomRows::otherRolesAreInvalid()
{
    RoomListModel model;
    model.AddRoom(Room(1, 1, 2, {102}));
    const QModelIndex index = model.index(0, 0);
    // Only DisplayRole is answered; decoration, tooltip, edit and the first user role all give an
    // invalid QVariant.
    for (const int role : {int(Qt::DecorationRole), int(Qt::ToolTipRole), int(Qt::EditRole), int(Qt::UserRole)})
        QVERIFY2(!model.data(index, role).isValid(), qPrintable(QString::number(role)));
    // The default index and a row past the end (only row 0 exists) both give invalid data, and
    // EntryAt gives null for the latter.
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(model.index(1, 0), Qt::DisplayRole).isValid());
    QVERIFY(!model.EntryAt(model.index(1, 0)));
    // The list is flat, so a valid parent has no children.
    QCOMPARE(model.rowCount(index), 0);
}

// ---- names

void TestRoomRows::roomNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QVector<quint64>>("users");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("shown");
    // Team 1 holds 101 (me) to 109 and 112; more names come from a third team made for the test.
    QVector<quint64> twelve;
    // twelve holds 301–312 and ten holds 301–310, all members of the test's third team.
    QVector<quint64> ten;
    for (quint64 user = 1; user <= 12; ++user) {
        twelve << 300 + user;
        if (user <= 10)
            ten << 300 + user;
    }
    QTest::newRow("named room") << QStringLiteral("Lunch club") << QVector<quint64>{102, 103} << 10
                                << QStringLiteral("Lunch club");
    // At limit 10 the first ten names by name are joined, and "..." marks that the list was cut.
    QTest::newRow("12 others at limit 10")
        << QString() << twelve << 10
        << QStringLiteral("P01,P02,P03,P04,P05,P06,P07,P08,P09,P10...");
    // Exactly ten names also ends in "...", so the suffix is added when the count reaches the
    // limit, not only when it exceeds it.
    QTest::newRow("exactly 10 others") << QString() << ten << 10
                                       << QStringLiteral("P01,P02,P03,P04,P05,P06,P07,P08,P09,P10...");
    // Limit 0 means no cap; the names come out sorted even though the ids were given as 303, 301,
    // 302.
    QTest::newRow("limit 0 lists every name") << QString() << QVector<quint64>{303, 301, 302} << 0
                                              << QStringLiteral("P01,P02,P03");
    // No members at all gives the notice text; oneself alone gives an empty name.
    QTest::newRow("no members") << QString() << QVector<quint64>() << 10 << QStringLiteral("No colleagues to chat with");
    QTest::newRow("only oneself") << QString() << QVector<quint64>{kMe} << 10 << QString();
    // Oneself is skipped, and the known names are sorted (P01, P03). Each id not stored in the
    // team (399, 398) adds one "unknown", after the known names.
    QTest::newRow("unknown after the sorted known ones")
        << QString() << QVector<quint64>{399, 303, kMe, 398, 301} << 10 << QStringLiteral("P01,P03,unknown,unknown");
}

void TestRoomRows::roomNames()
{
    QFETCH(QString, name);
    QFETCH(QVector<quint64>, users);
    QFETCH(int, limit);
    QFETCH(QString, shown);
    QVector<user_info> people;
    // Stored from 312 down to 301, so a sorted result cannot come from the store's order.
    // Two-digit zero padding makes text order equal numeric order.
    for (int user = 12; user >= 1; --user)  // stored out of order
        people << User(3, 300 + user, QStringLiteral("P%1").arg(user, 2, 10, QLatin1Char('0')), 0);
    StoreTeam(3, QStringLiteral("Third"), {}, people);
    // Set after StoreTeam and after init's reset to 10, so each row's limit is the one in force
    // when the name is made.
    EdgeLimits::room_name_usercount = limit;
    QCOMPARE(RoomListDlg::MakeRoomName(3, name, users), shown);
}

void TestRoomRows::findRoomByMembers_data()
{
    QTest::addColumn<QVector<quint64>>("users");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("found");
    QTest::newRow("same people") << QVector<quint64>{104, 105, 108} << 1 << true;
    QTest::newRow("other order") << QVector<quint64>{108, 104, 105} << 1 << true;
    QTest::newRow("one more") << QVector<quint64>{104, 105, 108, 109} << 1 << false;
    QTest::newRow("one less") << QVector<quint64>{104, 105} << 1 << false;
    QTest::newRow("one other") << QVector<quint64>{104, 105, 109} << 1 << false;
    QTest::newRow("room left") << QVector<quint64>{104, 105, 108} << 0 << false;
    QTest::newRow("nobody") << QVector<quint64>() << 1 << false;
}

void TestRoomRows::findRoomByMembers()
{
    QFETCH(QVector<quint64>, users);
    QFETCH(int, state);
    QFETCH(bool, found);
    RoomListDlg rooms;
    // The same three members in team 2: the lookup below asks for team 1, so this room never
    // matches.
    rooms.AddRoom(Room(510, 2, 2, {104, 105, 108}));  // another team
    rooms.AddRoom(Room(511, 1, 1, {104}));
    // Room 504 carries the row's state; with state 0 (left) it is not found even for the same
    // people.
    rooms.AddRoom(Room(504, 1, 2, {104, 105, 108}, 0, 1000, QString(), state));
    const RoomListEntry* entry = rooms.FindRoomByMembers(1, users);
    QCOMPARE(entry != nullptr, found);
    if (found)
        QCOMPARE(entry->room, quint64(504));
    // The direct-room lookup is by team and partner: the one-to-one room 511 with 104 in team 1.
    // Team 2 has only a group room with 104, so it has no direct room.
    QCOMPARE(rooms.FindDirectRoom(1, 104)->room, quint64(511));
    QVERIFY(!rooms.FindDirectRoom(2, 104));
}

void TestRoomRows::searchRooms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("showLeft");
    QTest::addColumn<QList<quint64>>("found");
    // Matching ignores case and includes member names. Room 2 (created 300) comes before room 1
    // (100), newest first among groups.
    QTest::newRow("a member of a named room, any case") << QStringLiteral("omar") << false << QList<quint64>{2, 1};
    QTest::newRow("the room's own name") << QStringLiteral("LUNCH") << false << QList<quint64>{1};
    // The search text spans the comma between two joined member names, so members are matched as
    // one comma-joined string.
    QTest::newRow("across the comma of two names") << QStringLiteral("haddad,sofia") << false << QList<quint64>{1};
    // One-to-one rooms come first, even from another team (4 at 400, then 3 at 50), then groups
    // newest first (2, then 1).
    QTest::newRow("one-to-one first, then groups, newest first")
        << QStringLiteral("a") << false << QList<quint64>{4, 3, 2, 1};
    // Left rooms are appended after the active ones, following the same rule: one-to-one room 6
    // before group room 5.
    QTest::newRow("left rooms last when shown") << QStringLiteral("a") << true << QList<quint64>{4, 3, 2, 1, 6, 5};
    QTest::newRow("nobody") << QStringLiteral("zz") << true << QList<quint64>();
}

void TestRoomRows::searchRooms()
{
    QFETCH(QString, text);
    QFETCH(bool, showLeft);
    QFETCH(QList<quint64>, found);
    // Set before the dialog is built, so both the dialog and its search see the row's setting.
    SetShowExitRoom(showLeft);
    RoomListDlg rooms;
    rooms.AddRoom(Room(1, 1, 2, {104, 106, 108}, 0, 100, QStringLiteral("Lunch club")));
    rooms.AddRoom(Room(2, 1, 2, {104, 108}, 0, 300));
    rooms.AddRoom(Room(3, 1, 1, {103}, 0, 50));
    rooms.AddRoom(Room(4, 2, 1, {110}, 2, 400));
    rooms.AddRoom(Room(5, 1, 2, {105, 109}, 0, 900, QString(), 0));
    rooms.AddRoom(Room(6, 1, 1, {109}, 0, 20, QString(), 0));
    QVector<room_info> results;
    rooms.SearchRooms(text, results);
    QList<quint64> order;
    for (const room_info& room : results)
        order << room.room;
    QCOMPARE(order, found);
}

void TestRoomRows::searchFollowsNameChanges()
{
    RoomListDlg rooms;
    rooms.AddRoom(Room(1, 1, 2, {104, 106}));
    // The number of rooms whose names match the text.
    const auto find = [&rooms](const QString& text) {
        QVector<room_info> results;
        rooms.SearchRooms(text, results);
        return results.size();
    };
    QCOMPARE(find(QStringLiteral("sofia")), 1);
    // A colleague renamed: found under the new name once the profiles changed.
    TeamPool::GetUser(1, 106)->name = QStringLiteral("Sophie Rossi");
    emit OrgSession::GetInstance()->sig_ProfileChanged({*TeamPool::GetUser(1, 106)});
    QCOMPARE(find(QStringLiteral("sofia")), 0);
    QCOMPARE(find(QStringLiteral("sophie")), 1);
    // Members changed: the room's names follow its record.
    RoomListEntry change = *rooms.FindRoom(1);
    change.users = {104, 109};
    // The Members flag makes the dialog rebuild the room's searchable names from the changed
    // member list.
    rooms.UpdateRoom(change, RoomStore::Members);
    QCOMPARE(find(QStringLiteral("sophie")), 0);
    QCOMPARE(find(QStringLiteral("emma")), 1);
    // Oneself is left out, the known names are sorted, and the id not stored (999) comes last as
    // "unknown".
    QCOMPARE(RoomListDlg::MakeMemberNames(1, {kMe, 109, 104, 999}), QStringLiteral("Emma Lind,Liam O'Connor,unknown"));
}

// ---- painting

void TestRoomRows::memberBadgeAndUnreadBadge_data()
{
    QTest::addColumn<RoomListEntry>("room");
    QTest::addColumn<QString>("members");
    QTest::addColumn<QString>("unread");
    // The member badge counts oneself too: four others show "5".
    QTest::newRow("group of 4 others") << Room(1, 1, 2, {102, 103, 104, 105}, 0) << QStringLiteral("5") << QString();
    // 120 unread shows "99+", and two others show a member badge of "3".
    QTest::newRow("120 unread") << Room(2, 1, 2, {102, 103}, 120) << QStringLiteral("3") << QStringLiteral("99+");
    // A one-to-one room paints no member badge, only the unread count.
    QTest::newRow("7 unread, one-to-one") << Room(3, 1, 1, {102}, 7) << QString() << QStringLiteral("7");
}

void TestRoomRows::memberBadgeAndUnreadBadge()
{
    QFETCH(RoomListEntry, room);
    QFETCH(QString, members);
    QFETCH(QString, unread);
    PaintRecorder log(RowRect().size());
    PaintRow(log, room);
    // Badges are the only texts painted at 7 points, so the font size alone tells them apart from
    // the other texts.
    QStringList small;  // texts of the badges: 7 points
    for (const PaintRecorder::Text& text : log.painted.texts) {
        if (text.font.pointSize() == 7)
            small << text.text;
    }
    QStringList expected;
    if (!members.isEmpty())
        expected << members;
    if (!unread.isEmpty())
        expected << unread;
    // When both badges are painted, the member badge comes first in paint order.
    QCOMPARE(small, expected);
    if (!members.isEmpty()) {
        const PaintRecorder::Text* count = log.Find(members);
        QCOMPARE(count->color, QColor(0, 168, 255));
        QVERIFY(!count->font.bold());
    }
    if (!unread.isEmpty()) {
        const PaintRecorder::Text* badge = log.Find(unread);
        QCOMPARE(badge->color, QColor(Qt::white));
        QVERIFY(badge->font.bold());
    }
}

void TestRoomRows::lastMessageBoldWhenUnread()
{
    for (const int newcount : {0, 2}) {
        RoomListEntry room = Room(4, 1, 2, {102, 103}, newcount);
        // The line break in the content must become a blank in the painted line.
        room.content = QStringLiteral("Lunch?\nAt noon");
        PaintRecorder log(RowRect().size());
        PaintRow(log, room);
        // One line, blanks for line breaks; painted as plain text.
        const PaintRecorder::Text* line = log.Find(QStringLiteral("Lunch? At noon"));
        QVERIFY2(line, qPrintable(log.TextList().join(QLatin1Char('|'))));
        // Unread rooms show the last message bold and black; read rooms show it in regular grey.
        QCOMPARE(line->font.bold(), newcount > 0);
        QCOMPARE(line->color, newcount > 0 ? QColor(Qt::black) : QColor(165, 165, 165));
    }
    RoomListEntry file = Room(5, 1, 1, {102});
    file.msgtype = 2;
    // A file message with file type 1 paints as "[file : name]", not as its content.
    file.file.type = 1;
    file.file.name = QStringLiteral("plan.txt");
    PaintRecorder log(RowRect().size());
    PaintRow(log, file);
    QVERIFY2(log.Find(QStringLiteral("[file : plan.txt]")), qPrintable(log.TextList().join(QLatin1Char('|'))));
    RoomListEntry deleted = Room(7, 1, 1, {102});
    // Message type 5 paints the same deleted-message text the message list model uses.
    deleted.msgtype = 5;
    PaintRecorder gone(RowRect().size());
    PaintRow(gone, deleted);
    QVERIFY2(gone.Find(MsgListModel::DeletedMessageText()), qPrintable(gone.TextList().join(QLatin1Char('|'))));
    RoomListEntry markup = Room(6, 1, 2, {102, 103});
    // Mentions @{id,name} are reduced to the name and #{n} to n. The HTML tags stay as literal
    // characters because the line is painted as plain text.
    markup.content = QStringLiteral("<b>@{102,Jonas}</b> see #{42}");
    PaintRecorder marked(RowRect().size());
    PaintRow(marked, markup);
    QVERIFY2(marked.Find(QStringLiteral("<b>Jonas</b> see #42")), qPrintable(marked.TextList().join(QLatin1Char('|'))));
}

void TestRoomRows::leftRoomHiddenOrGrey()
{
    // A left one-to-one room with 3 unread, alerts off, and an online partner: when active, every
    // mark would be drawn.
    RoomListEntry left = Room(5, 1, 1, {102}, 3, 1000, QString(), 0);
    AlertStore::GetInstance()->SetRoomAlert(5, false);
    TeamPool::SetUserState(1, 102, QStringLiteral("on_line"), QString());
    RoomListEntry group = Room(6, 1, 2, {102, 103, 104, 105}, 0, 1000, QString(), 0);
    AlertStore::GetInstance()->SetRoomAlert(6, false);

    // Hidden: no height and nothing painted.
    const auto view = ShowView({left, Room(7, 1, 2, {102, 103})});
    QVERIFY(view);
    QCOMPARE(view->GetDelegate()->sizeHint(Option(*view), view->GetModel()->index(0, 0)), QSize(0, 0));
    QCOMPARE(view->visualRect(view->GetModel()->index(0, 0)).height(), 0);
    PaintRecorder hidden(RowRect().size());
    QImage image;
    PaintRow(hidden, left, &image);
    // Nothing at all is recorded, and the image keeps a transparent pixel near the corner.
    QCOMPARE((hidden.painted.texts.size() + hidden.painted.pictures.size()), 0);
    QCOMPARE(image.pixelColor(5, 5).alpha(), 0);

    // Shown: the inactive grey, the unread badge, and no presence, member badge or alerts-off mark.
    SetShowExitRoom(true);
    QCOMPARE(view->GetDelegate()->sizeHint(Option(*view), view->GetModel()->index(0, 0)),
             QSize(Option(*view).rect.width(), 80));
    PaintRecorder shown(RowRect().size());
    PaintRow(shown, left, &image);
    // A pixel near the top right shows the background: the inactive grey for a left, unselected
    // row.
    QCOMPARE(image.pixelColor(RowRect().right() - 2, 2), QColor(240, 240, 240));
    // The unread count is still painted for a left room.
    QVERIFY(shown.Find(QStringLiteral("3")));
    const QPixmap alarm = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_chat_list_alarm.png"));
    QVERIFY(!alarm.isNull());
    // No alerts-off mark and no presence mark, although alerts are off and the partner is online.
    QVERIFY(!DrewPicture(shown, alarm));
    QVERIFY(!DrewPresence(shown));
    PaintRecorder shownGroup(RowRect().size());
    // Selected, the left group uses its own selection colour and hides the member badge, which
    // would read "5".
    PaintRow(shownGroup, group, &image, true);
    QCOMPARE(image.pixelColor(RowRect().right() - 2, 2), QColor(170, 225, 255));
    QVERIFY(!shownGroup.Find(QStringLiteral("5")));
    QVERIFY(!DrewPicture(shownGroup, alarm));

    // The same rooms active: presence, member badge and the mark.
    left.state = 1;
    group.state = 1;
    PaintRecorder active(RowRect().size());
    PaintRow(active, left, &image);
    QCOMPARE(image.pixelColor(RowRect().right() - 2, 2), QColor(Qt::white));
    QVERIFY(DrewPicture(active, alarm));
    QVERIFY(DrewPresence(active));
    PaintRecorder activeGroup(RowRect().size());
    PaintRow(activeGroup, group, &image, true);
    // The selection colour of an active row differs from that of a left one.
    QCOMPARE(image.pixelColor(RowRect().right() - 2, 2), QColor(218, 240, 255));
    QVERIFY(activeGroup.Find(QStringLiteral("5")));
    QVERIFY(DrewPicture(activeGroup, alarm));
}

void TestRoomRows::teamLabelOnlyForKnownTeams()
{
    PaintRecorder known(RowRect().size());
    // Team 2 is stored, so its label is painted next to the partner's name, which is bold and
    // black.
    PaintRow(known, Room(8, 2, 1, {107}));
    QVERIFY(known.Find(QStringLiteral("Vrel Partners")));
    QVERIFY(known.Find(QStringLiteral("Kim Seo-yeon")));
    const PaintRecorder::Text* name = known.Find(QStringLiteral("Kim Seo-yeon"));
    QVERIFY(name->font.bold());
    QCOMPARE(name->color, QColor(Qt::black));
    PaintRecorder unknown(RowRect().size());
    // Team 5 is not stored: the team label is left out.
    PaintRow(unknown, Room(9, 5, 1, {107}));
    // The 8-point texts: the time and the team, or the time alone.
    const auto eightPoint = [](const PaintRecorder& log) {
        int count = 0;
        for (const PaintRecorder::Text& text : log.painted.texts)
            count += text.font.pointSize() == 8 ? 1 : 0;
        return count;
    };
    QCOMPARE(eightPoint(known), 2);
    QCOMPARE(eightPoint(unknown), 1);
    QVERIFY(!unknown.Find(QStringLiteral("Vrel Partners")));
}

void TestRoomRows::nameShortenedOnlyWhereItDoesNotFit_data()
{
    QTest::addColumn<RoomListEntry>("room");
    QTest::addColumn<bool>("alertOff");
    QTest::addColumn<int>("scale");
    // Long enough not to fit the name line at 300 px, so it must be shortened.
    const QString longName = QStringLiteral("Quarterly planning and design review");
    QTest::newRow("short group") << Room(21, 1, 2, {102, 103}, 0, 1000, QStringLiteral("Crew")) << false << 100;
    QTest::newRow("long group") << Room(22, 1, 2, {102, 103}, 2, 1000, longName) << false << 100;
    QTest::newRow("long group, alerts off") << Room(23, 1, 2, {102, 103}, 0, 1000, longName) << true << 100;
    QTest::newRow("long group 125%") << Room(24, 1, 2, {102, 103}, 0, 1000, longName) << false << 125;
    QTest::newRow("one-to-one") << Room(25, 1, 1, {107}) << false << 100;
    QTest::newRow("one-to-one 150%, alerts off") << Room(26, 1, 1, {107}) << true << 150;
    // CJK characters are wider, so a character count cannot predict where the name has to be cut.
    QTest::newRow("cjk group") << Room(27, 1, 2, {102}, 0, 1000, QStringLiteral("Language exchange \u8A00\u8A9E \uAD50\uD658"))
                               << false << 100;
    // Created earlier on the fixed day, so the time painted on the name line is today's format,
    // whose width differs from other formats.
    const quint64 today = quint64(QDateTime(QDate(2026, 3, 10), QTime(10, 43), Qt::LocalTime).toSecsSinceEpoch());
    // An unnamed group shows its members' names, made by MakeRoomName.
    QTest::newRow("members' names, today") << Room(28, 1, 2, {104, 105, 106}, 0, today) << false << 100;
    QTest::newRow("members' names, today, alerts off") << Room(29, 1, 2, {104, 105, 106}, 0, today) << true << 100;
}

// The room's name is shortened only where the whole name does not fit its place on the name line
// (up to the time, less the member badge and the alerts-off mark with their gaps), measured in the
// font it is painted in; a shortened name keeps as much of the name as fits.
void TestRoomRows::nameShortenedOnlyWhereItDoesNotFit()
{
    QFETCH(RoomListEntry, room);
    QFETCH(bool, alertOff);
    QFETCH(int, scale);
    FontHelper::SetTextScale(scale);
    // Alerts off adds the mark after the name, which takes width away from it.
    AlertStore::GetInstance()->SetRoomAlert(room.room, !alertOff);
    // The whole name the row would show if it fitted.
    const QString name = RoomListDlg::MakeRoomName(room.team, room.name, room.users);
    PaintRecorder log(RowRect().size());
    PaintRow(log, room);
    const QString texts = log.painted.TextList().join(QLatin1Char('|'));
    const PaintRecorder::Text* painted = nullptr;
    const PaintRecorder::Text* time = nullptr;
    // The name is the first bold text starting like the whole name, and the time is the text equal
    // to FormatListTime of the creation time.
    for (const PaintRecorder::Text& text : log.painted.texts) {
        if (!painted && text.font.bold() && text.text.startsWith(name.left(3)))
            painted = &text;
        if (!time && text.text == CommonUtil::FormatListTime(uint(room.created)))
            time = &text;
    }
    QVERIFY2(painted && time, qPrintable(texts));
    // The pictures on the name line after the name: the member badge, the alerts-off mark.
    int after = 0;
    int pictures = 0;
    for (const Painted::Picture& picture : log.painted.pictures) {
        if (picture.target.left() > painted->position.x() && picture.target.top() < painted->box.bottom()
            && picture.target.bottom() > painted->box.top()) {
            after += qRound(picture.target.width());
            ++pictures;
        }
    }
    const bool group = room.roomtype != 1;
    QCOMPARE(pictures, int(group) + int(alertOff));
    // A gap of 7 px (scaled) before the member badge and 5 px before the mark are added to their
    // widths.
    if (group)
        after += DpiUtil::Scale(7);
    if (alertOff)
        after += DpiUtil::Scale(5);
    // The width left for the name. For example, with the time at x 250, the name at x 60, a 20 px
    // badge and a 16 px mark: after = 20+7+16+5 = 48 and place = 250−10−48−60 = 132.
    const qreal place = time->box.left() - DpiUtil::Scale(10) - after - painted->position.x();
    const QFontMetricsF metrics(painted->font);
    const QString why = QStringLiteral("\"%1\" (%2 px) in %3 px: %4")
                            .arg(painted->text)
                            .arg(metrics.horizontalAdvance(painted->text))
                            .arg(place)
                            .arg(texts);
    // The painter measures in whole pixels: two of slack either way.
    QVERIFY2(metrics.horizontalAdvance(painted->text) <= place + 2, qPrintable(why));
    if (painted->text == name)
        return;
    // A shortened name ends in the single character U+2026, not three dots.
    const QChar ellipsis(0x2026);
    QVERIFY2(painted->text.endsWith(ellipsis), qPrintable(why));
    // The kept part must be a prefix of the whole name.
    const QString kept = painted->text.left(painted->text.size() - 1);
    QVERIFY2(name.startsWith(kept), qPrintable(why));
    // The whole name and one character more than kept would not have fitted.
    QVERIFY2(metrics.horizontalAdvance(name) > place - 2, qPrintable(why));
    QVERIFY2(metrics.horizontalAdvance(name.left(kept.size() + 1) + ellipsis) > place - 2, qPrintable(why));
}

void TestRoomRows::delegatePaintsFromTheRolesAlone()
{
    // A plain item model holding nothing but the rows' roles paints what the room records paint.
    RoomListEntry direct = Room(8, 2, 1, {107}, 2, 1200);
    RoomListEntry group = Room(9, 1, 2, {102, 103}, 0, 900, QStringLiteral("Platform"));
    group.msgtype = 5;
    AlertStore::GetInstance()->SetRoomAlert(9, false);
    const QVector<RoomListEntry> rows{direct, group};
    QStandardItemModel plain;
    for (const RoomListEntry& row : rows) {
        auto* item = new QStandardItem;
        // Copies every role from RoomRole to PictureRole, both included, relying on the roles
        // being numbered contiguously.
        for (int role = RoomListModel::RoomRole; role <= RoomListModel::PictureRole; ++role)
            item->setData(RoomListModel::ValueOf(row, role), role);
        plain.appendRow(item);
    }
    QListView view;
    // Parented to the view, so it is alive as long as the view paints with it.
    RoomListItemDelegate delegate(&view);
    view.setItemDelegate(&delegate);
    view.setModel(&plain);
    view.resize(300, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    for (int row = 0; row < rows.size(); ++row) {
        const QModelIndex index = plain.index(row, 0);
        QStyleOptionViewItem option;
        option.rect = view.visualRect(index);
        option.widget = &view;
        // The delegate gives the 80 px (scaled) row height from the roles alone.
        QCOMPARE(delegate.sizeHint(option, index).height(), DpiUtil::Scale(80));
        QImage fromRoles(option.rect.size(), QImage::Format_ARGB32);
        fromRoles.fill(Qt::transparent);
        // The copies share data until painted, then detach, so blank stays an empty image to
        // compare against.
        QImage fromRecord = fromRoles;
        const QImage blank = fromRoles;
        {
            QPainter painter(&fromRoles);
            // Moves the row's rect to the image origin, so both paints land at the same pixels.
            painter.translate(-option.rect.topLeft());
            delegate.paint(&painter, option, index);
        }
        {
            QPainter painter(&fromRecord);
            painter.translate(-option.rect.topLeft());
            // Paints straight from the record, with the picture rect the delegate computes for
            // this index.
            RoomListItemDelegate::PaintRoom(&painter, option, option.rect, delegate.UserIconRect(index), &rows[row]);
        }
        // The roles paint something; an empty image would also make the next comparison pass
        // trivially.
        QVERIFY(fromRoles != blank);
        QCOMPARE(fromRoles, fromRecord);
    }
    // A left room takes no height and paints nothing unless left rooms are shown.
    plain.item(1)->setData(0, RoomListModel::StateRole);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 300, 80);
    option.widget = &view;
    QCOMPARE(delegate.sizeHint(option, plain.index(1, 0)), QSize(0, 0));
}

void TestRoomRows::scaledRowGeometry()
{
    // Set before the view is built, so its rows are laid out at this factor.
    DpiUtil::SetScaleFactorForTest(1.5f);
    const auto view = ShowView({Room(1, 1, 1, {102}), Room(2, 1, 2, {102, 103})});
    QVERIFY(view);
    const QModelIndex second = view->GetModel()->index(1, 0);
    // 80 × 1.5 = 120 px for the row.
    QCOMPARE(view->GetDelegate()->sizeHint(Option(*view), second).height(), 120);
    QCOMPARE(view->visualRect(second).height(), 120);
    const QRect picture = view->GetDelegate()->UserIconRect(second);
    // The picture is 40 × 1.5 = 60 px square, while its 10 px inset stays unscaled, measured from
    // the row's top.
    QCOMPARE(picture, QRect(10, view->visualRect(second).top() + 10, 60, 60));
    // An invalid index gives the empty QRect (0, 0, −1, −1).
    QCOMPARE(view->GetDelegate()->UserIconRect(QModelIndex()), QRect(0, 0, -1, -1));
    QStyleOptionViewItem invalid = Option(*view);
    invalid.rect = QRect();
    // An empty option rect gives the 20 × 20 fallback size, and an invalid index gives (−1, −1).
    QCOMPARE(view->GetDelegate()->sizeHint(invalid, second), QSize(20, 20));
    QCOMPARE(view->GetDelegate()->sizeHint(Option(*view), QModelIndex()), QSize(-1, -1));
}

// ---- the view

void TestRoomRows::pictureClickOpensProfile_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<QStringList>("calls");
    // The expected call names team 1, user 103 (the partner of row 0) and 0.
    const QStringList profile{QStringLiteral("ShowUserProfile:1,103,0")};
    QTest::newRow("still") << 0 << QPoint(30, 30) << QPoint(30, 30) << profile;
    // A move of (10, 9) has a Manhattan length of 19 and still counts as a click; (10, 10), which
    // is 20, does not. So the limit is a length below 20.
    QTest::newRow("moved 19") << 0 << QPoint(20, 20) << QPoint(30, 29) << profile;
    QTest::newRow("moved 20") << 0 << QPoint(20, 20) << QPoint(30, 30) << QStringList();
    // x 150 is in the row but outside the picture, so no profile opens.
    QTest::newRow("beside the picture") << 0 << QPoint(150, 30) << QPoint(150, 30) << QStringList();
    // A group row's picture opens no profile.
    QTest::newRow("group picture") << 1 << QPoint(30, 30) << QPoint(30, 30) << QStringList();
}

void TestRoomRows::pictureClickOpensProfile()
{
    QFETCH(int, row);
    QFETCH(QPoint, press);
    QFETCH(QPoint, release);
    QFETCH(QStringList, calls);
    const auto view = ShowView({Room(1, 1, 1, {103}), Room(2, 1, 2, {102, 103})});
    QVERIFY(view);
    // The press points are given relative to the row's top.
    const QPoint offset(0, view->visualRect(view->GetModel()->index(row, 0)).top());
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, press + offset);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, release + offset);
    QCOMPARE(session_.calls, calls);
    // The press also gives the view the focus.
    QVERIFY(view->hasFocus());
    // The cursor shows the hit area.
    QMouseEvent move(QEvent::MouseMove, QPoint(30, 30) + offset, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    // The pointing hand shows only over the picture of a one-to-one row.
    QCOMPARE(view->viewport()->cursor().shape(), row == 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TestRoomRows::doubleClickOnPictureDoesNotOpen()
{
    const auto view = ShowView({Room(1, 1, 1, {103})});
    QVERIFY(view);
    QSignalSpy opened(view.get(), &RoomListView::doubleClicked);
    // At each point, a click followed by a double-click.
    for (const QPoint& point : {QPoint(30, 30), QPoint(200, 40)}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }
    // Only the double-click off the picture, at (200, 40), reaches doubleClicked. The one on the
    // picture is swallowed.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().at(0).value<QModelIndex>().row(), 0);
}

void TestRoomRows::rightClickBelowRowsEmitsNothing()
{
    const auto view = ShowView({Room(1, 1, 1, {103})});
    QVERIFY(view);
    QSignalSpy clicked(view.get(), &RoomListView::sig_RButtonClicked);
    // Set beforehand, so the check below shows that a right click on empty space puts the arrow
    // back.
    view->viewport()->setCursor(Qt::PointingHandCursor);
    // y 300 lies below the only row, which is 80 px high.
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(150, 300));
    QCOMPARE(clicked.size(), 0);
    QCOMPARE(view->viewport()->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(150, 40));
    QCOMPARE(clicked.size(), 1);
    QCOMPARE(clicked.first().at(1).value<QModelIndex>().row(), 0);
    // The signal carries the global position first and the row's index second.
    QCOMPARE(clicked.first().at(0).toPoint(), view->viewport()->mapToGlobal(QPoint(150, 40)));
}

void TestRoomRows::droppedFilesReachTheRoom()
{
    const auto view = ShowView({Room(1, 1, 1, {103}), Room(2, 1, 2, {102, 103})});
    QVERIFY(view);
    view->setAcceptDrops(true);
    QTemporaryDir folder;
    QList<QUrl> files;
    // Created out of name order, so the sorted list delivered below is not simply the drop order.
    for (const char* name : {"c.txt", "a.txt", "b.txt"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        files << QUrl::fromLocalFile(file.fileName());
    }
    QList<QList<QUrl>> dropped;
    QList<qulonglong> rooms;
    // The slot takes QList<QUrl>& to match the signal's non-const reference parameter.
    connect(view.get(), &RoomListView::sig_DropFile, this, [&](qulonglong room, QList<QUrl>& urls) {
        rooms << room;
        dropped << urls;
    });
    // The drop lands on the centre of row 1, the group room 2.
    QVERIFY(Drop(*view, QPoint(150, view->visualRect(view->GetModel()->index(1, 0)).center().y()), files));
    QCOMPARE(rooms, QList<qulonglong>{2});
    QList<QUrl> sorted = files;
    std::sort(sorted.begin(), sorted.end());
    // The URLs arrive sorted by QUrl's ordering, here by file name within the one folder, starting
    // with a.txt.
    QCOMPARE(dropped.first(), sorted);
    QCOMPARE(dropped.first().first().fileName(), QStringLiteral("a.txt"));
    // The drop also makes the target row current.
    QCOMPARE(view->currentIndex().row(), 1);
}

void TestRoomRows::droppedFilesRefused_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("actions");
    // Apart from the left room, each row adds one bad URL to a good local file, and the whole drop
    // is refused for that one URL.
    QTest::newRow("left room") << 0 << QStringLiteral("file") << int(Qt::CopyAction);
    QTest::newRow("remote address") << 1 << QStringLiteral("http") << int(Qt::CopyAction);
    QTest::newRow("missing file") << 1 << QStringLiteral("missing") << int(Qt::CopyAction);
    QTest::newRow("a folder") << 1 << QStringLiteral("folder") << int(Qt::CopyAction);
    // Only a proposed copy is taken; a move is refused even for a good file.
    QTest::newRow("a move") << 1 << QStringLiteral("file") << int(Qt::MoveAction);
}

void TestRoomRows::droppedFilesRefused()
{
    QFETCH(int, state);
    QFETCH(QString, kind);
    QFETCH(int, actions);
    const auto view = ShowView({Room(1, 1, 1, {103}, 0, 1000, QString(), state)});
    QVERIFY(view);
    // Shows left rooms and lays the view out again, so the left room's row has height and y 40
    // hits it.
    SetShowExitRoom(true);
    view->doItemsLayout();
    view->setAcceptDrops(true);
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("a.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QList<QUrl> urls{QUrl::fromLocalFile(file.fileName())};
    if (kind == QLatin1String("http"))
        urls << QUrl(QStringLiteral("http://example.com/b.txt"));
    else if (kind == QLatin1String("missing"))
        urls << QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.txt")));
    else if (kind == QLatin1String("folder"))
        urls << QUrl::fromLocalFile(folder.path());
    QSignalSpy dropped(view.get(), &RoomListView::sig_DropFile);
    QVERIFY(!Drop(*view, QPoint(150, 40), urls, Qt::DropActions(actions)));
    QCOMPARE(dropped.size(), 0);
}

void TestRoomRows::endKeySkipsLeftRooms()
{
    // Rows 4 and 5 are left rooms and hidden by init's default.
    const auto view = ShowView({Room(1, 1, 2, {102, 103}, 0, 900), Room(2, 1, 2, {102, 104}, 0, 800),
                                Room(3, 1, 2, {102, 105}, 0, 700), Room(4, 1, 1, {106}, 0, 600, QString(), 0),
                                Room(5, 1, 1, {107}, 0, 500, QString(), 0)});
    QVERIFY(view);
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_End);
    // End stops at row 2, the last visible row.
    QCOMPARE(view->currentIndex().row(), 2);
    // Shown left rooms are rows like the others.
    SetShowExitRoom(true);
    view->doItemsLayout();
    QTest::keyClick(view.get(), Qt::Key_End);
    QCOMPARE(view->currentIndex().row(), 4);
}

void TestRoomRows::steadyScrollingReportsEveryHalfSecond()
{
    QVector<RoomListEntry> rows;
    // 200 rows at 80 px each far exceed the 400 px view, so there is room to scroll.
    for (quint64 room = 1; room <= 200; ++room)
        rows << Room(room, 1, 1, {102});
    const auto view = ShowView(rows);
    QVERIFY(view);
    QSignalSpy reports(view.get(), &RoomListView::sig_ScrollVisibleUser);
    // Showing the list sends one report of its own; it is dropped before timing starts.
    QTRY_COMPARE(reports.size(), 1);  // the first show
    reports.clear();
    // The list reports its rows at most every half second (a coarse timer).
    const int reportMs = 500;
    QElapsedTimer timer;
    QVector<qint64> at;
    // Records the time of each report since the scrolling began.
    connect(view.get(), &RoomListView::sig_ScrollVisibleUser, this, [&] { at << timer.elapsed(); });
    timer.start();
    // Steady scrolling, a step every 40 ms: the reports come while it goes on, not once it stops.
    while (reports.size() < 3) {
        // A budget of 10 s, stretched by TimeFactor on slow machines, for three reports to arrive.
        QVERIFY2(timer.elapsed() < 10000 * TimeFactor(), qPrintable(QString::number(reports.size())));
        // Keeps the bar short of its end; at the maximum the value would stop changing and
        // scrolling would stop.
        QVERIFY(view->verticalScrollBar()->value() < view->verticalScrollBar()->maximum());
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + 20);
        QTest::qWait(40);  // wait-ok: the pace of the scrolling, not a wait for an event
    }
    // Even the first report comes no earlier than a coarse 500 ms timer can fire, and so does each
    // gap after it.
    QVERIFY2(at.at(0) >= CoarseTimerEarliestMs(reportMs), qPrintable(QString::number(at.at(0))));
    for (int i = 1; i < at.size(); ++i)
        QVERIFY2(at.at(i) - at.at(i - 1) >= CoarseTimerEarliestMs(reportMs), qPrintable(QString::number(at.at(i) - at.at(i - 1))));
    // Each report names the rows at the top and bottom edges then.
    const QList<QVariant> last = reports.last();
    QVERIFY(last.at(0).value<QModelIndex>().isValid());
    // The two indexes are the top and bottom visible rows, and the bottom one comes later.
    QVERIFY(last.at(1).value<QModelIndex>().row() > last.at(0).value<QModelIndex>().row());
    // Once the scrolling stops, the one report still due comes, and no more.
    reports.clear();
    QVERIFY(WaitPastTimer(reportMs));
    // At most one more report after the scrolling stops.
    QVERIFY(reports.size() <= 1);
}

void TestRoomRows::emptyListPaintsTheNotice()
{
    // Installed last, so it is searched first and sees each lookup before the other translators.
    TranslationLog log;
    QCoreApplication::installTranslator(&log);
    const auto view = ShowView({});
    QVERIFY(view);
    QImage before(view->viewport()->size(), QImage::Format_ARGB32);
    // Rendering paints the viewport, and with no rows the notice texts are looked up now.
    view->viewport()->render(&before);
    // Removed before the log goes out of scope.
    QCoreApplication::removeTranslator(&log);
    QVERIFY(log.asked.contains(QStringLiteral("RoomListView/There is no chatting room.")));
    QVERIFY(log.asked.contains(
        QStringLiteral("RoomListView/Select a contact from the organization Begin your conversation by right-clicking.")));
    // The picture sits above the centre, the first text under it in dark grey.
    const int centreX = (view->width() - 1) / 2;
    const int centreY = (view->height() - 1) / 2;
    bool pictureAbove = false;
    // Looks for any non-white pixel in the centre column, between 75 and 15 px above the centre.
    for (int y = centreY - 75; y < centreY - 15; ++y)
        pictureAbove |= before.pixelColor(centreX, y) != QColor(Qt::white);
    QVERIFY(pictureAbove);
    bool text = false;
    // A dark pixel (red below 120) near the centre stands for the first line of notice text.
    for (int y = centreY - 30; y < centreY + 20 && !text; ++y) {
        for (int x = 20; x < view->width() - 20 && !text; ++x)
            text = before.pixelColor(x, y).red() < 120;
    }
    QVERIFY(text);
    // The corner keeps the white background.
    QCOMPARE(before.pixelColor(3, 3), QColor(Qt::white));
}

void TestRoomRows::visibleRowsAskForPictures()
{
    // Asks like the pool, and may act inside the first request (a nested event loop would).
    struct Hooked : Pictures
    {
        // Records the request through the base class, then runs `inside` once to act while the
        // request is in progress.
        void RequestProfileThumb(Holvikapi* api, quint64 team, quint64 user, int size, QWidget* widget) override
        {
            Pictures::RequestProfileThumb(api, team, user, size, widget);
            if (inside) {
                // Copies the callable and clears the member before calling, so a nested request
                // does not run it again and the running callable is not destroyed.
                const std::function<void()> once = inside;
                inside = nullptr;
                once();
            }
        }
        std::function<void()> inside;
    };
    Hooked pictures;
    // Visible-row picture requests now go through this hooked source until pictures_ is
    // reinstalled at the end.
    ProfilePictureSource::Install(&pictures);
    RoomListDlg rooms;
    // Rows in insertion order: one-to-one rooms 1 (103, team 1) and 3 (110, team 2), group room 2,
    // and the left one-to-one room 4 (109).
    for (const RoomListEntry& room : {Room(1, 1, 1, {103}, 0, 900), Room(2, 1, 2, {104, 105}, 0, 800),
                                      Room(3, 2, 1, {110}, 0, 700), Room(4, 1, 1, {109}, 0, 600, QString(), 0)})
        rooms.AddRoom(room);
    RoomListModel* model = rooms.GetModel();
    using Asked = QVector<QPair<quint64, quint64>>;

    // From the second row to the end: the one-person rows past the group row too.
    rooms.OnScrollVisibleUser(model->index(1, 0), QModelIndex());
    // Each pair is (team, user).
    QCOMPARE(pictures.requests, (Asked{{2, 110}, {1, 109}}));
    QCOMPARE(pictures.sizes.first(), 80);
    QCOMPARE(pictures.widgets.first(), rooms.GetRoomList()->viewport());

    // A report that comes while pictures are asked for waits for the running walk.
    pictures.requests.clear();
    // The nested report for row 0 is held until the running walk over row 2 ends, so 110 is asked
    // before 103.
    pictures.inside = [&] { rooms.OnScrollVisibleUser(model->index(0, 0), model->index(0, 0)); };
    rooms.OnScrollVisibleUser(model->index(2, 0), model->index(2, 0));
    QCOMPARE(pictures.requests, (Asked{{2, 110}, {1, 103}}));

    // A list refilled meanwhile ends the walk and drops the waiting report.
    pictures.requests.clear();
    // The clear happens during the first request: the outer walk over rows 0–3 stops after 103,
    // and the held report is discarded.
    pictures.inside = [&] {
        rooms.OnScrollVisibleUser(model->index(0, 0), model->index(0, 0));
        model->Clear();
    };
    rooms.OnScrollVisibleUser(model->index(0, 0), model->index(3, 0));
    QCOMPARE(pictures.requests, (Asked{{1, 103}}));
    // Invalid indexes on the now empty list ask for nothing.
    rooms.OnScrollVisibleUser(QModelIndex(), QModelIndex());
    QCOMPARE(pictures.requests.size(), 1);
    // Puts back the default source, because `pictures` is destroyed when this test returns.
    ProfilePictureSource::Install(&pictures_);
}

QTEST_MAIN(TestRoomRows)
#include "tst_roomrows.moc"
