// The organisation tree over a stored organisation: building (order, hidden rows, modes, the
// favourites root), rebuilds that keep state, postponed rebuilds, selection, visible users,
// profile changes, and the rows' painting, sizes and drop positions.

#include "app/CommonUtilPixmap.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/ItemColors.h"
#include "app/UserConfig.h"
#include "edition/CustomData.h"
#include "org/DepartmentDlg.h"
#include "org/DepartmentTreeItemDelegate.h"
#include "org/OrgSession.h"
#include "tests/org/OrgFixture.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtCore/QTranslator>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QScrollBar>
#include <QtTest/QtTest>

using namespace OrgFixture;


namespace {

// Installs a fresh EditionConfig on every call, so any field not set here has its default value.
// Because init calls this with type 1, an edition changed by one test does not carry into the
// next.
void InstallEdition(int type, bool clickToCall = false)
{
    auto* edition = new EditionConfig;
    edition->editionType_ = type;
    edition->clickToCall_ = clickToCall;
    EditionConfig::InstallForTest(edition);
}

// The tree with the model index of a row in reach.
class ProbeTree : public DepartmentTree
{
public:
    using DepartmentTree::indexFromItem;
};

// Adds `count` users "Many 0".. (indexes 100..) to Beta's "Desk", after Fourth and Fifth.
QVector<user_info> StoreManyInDesk(int count)
{
    // Users get indexes 100..100+count-1 and department 21. For example, count 60 gives ids
    // 100..159, and position 21 in the returned vector is id 121. The vector is returned so a
    // caller can later store a subset of it.
    QVector<user_info> many;
    for (int i = 0; i < count; ++i)
        many.append(User(2, quint64(100 + i), QStringLiteral("Many %1").arg(i), 21));
    // Stores Beta with the whole list as its users. The existing comment places these after Fourth
    // and Fifth.
    TeamPool::SetTeamAll(2, QStringLiteral("Beta"), 2, many, {});
    return many;
}

// Shows the tree at that size and fills it.
bool ShowFilled(DepartmentTree& tree, int width, int height)
{
    // With the header hidden, viewport y coordinates start at the first row. The offset arithmetic
    // in visibleUsers depends on this.
    tree.setHeaderHidden(true);
    tree.resize(width, height);
    tree.show();
    // If the window never becomes exposed, false is returned so the caller's QVERIFY fails,
    // instead of measuring rows with no geometry.
    if (!QTest::qWaitForWindowExposed(&tree))
        return false;
    // The tree is filled only after it has been shown at its final size.
    tree.InitAllDepartment(Teams());
    return true;
}

QString Text(QTreeWidgetItem* item)
{
    // Reads the row's stored name, not its display text. A null item gives an empty string, so
    // lookups that found no row can still be compared.
    return item ? Row(item)->info_.name : QString();
}

// The names of the rows that exist right below `item` (none are made).
QStringList MadeChildren(QTreeWidgetItem* item)
{
    // Only childCount and child are used, never a Find method. Listing names therefore never
    // causes rows to be made, which the on-demand tests rely on.
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << Text(item->child(i));
    return names;
}

}  // namespace

// Every test starts from init's state: the sample store, edition type 1, scale factor 1, signed-in
// user 8 and no UserConfig instance. Tests that need settings create their own config.
class TestDepartmentTree : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One-time setup of the translator, settings folder, session and picture recorder that
        // every test shares.
        QVERIFY(SetUpOrgTest(english_, settingsFolder_, session_, pictures_));
        // A 50 ms interval lets postponedRebuild wait past it with qWait(120), and keeps its QTRY
        // waits short.
        DepartmentTree::SetPendingRebuildIntervalForTest(50);
    }

    void init()
    {
        // Scale factor 1 fixes group rows at 20 px and user rows at 23 px. visibleUsers and the
        // pixel tests depend on these sizes.
        DpiUtil::SetScaleFactorForTest(1.0f);
        InstallEdition(1);
        // User 8 is the row named "Me" in the sample. Check mode leaves this user out.
        session_.me = 8;
        pictures_.requests.clear();
        // Deletes the settings object so each test starts without one. CreateUserConfig makes a
        // new one when a test needs it.
        delete UserConfig::GetInstance();
        // Restores the sample organisation after tests that cleared or changed the store.
        StoreSample();
    }

    void building()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        // Outline strings nest each row's children in parentheses. The expected list is the
        // favourites root followed by the two teams, with every shown department and approved user
        // in store order.
        QCOMPARE(TopLevel(tree), (QStringList{QStringLiteral("Favorites"),
                                              QStringLiteral("Alpha(Root,Parent(First,Second,Third,Child(Me)))"),
                                              QStringLiteral("Beta(Desk(Fourth,Fifth))")}));
        // Rows that did not reach their team are gone, not merely hidden.
        for (quint64 department : {13, 14, 15, 16, 17})
            QVERIFY2(!tree.FindDepartmentItem(1, department), qPrintable(QString::number(department)));
        // FindDepartmentItem(1, 12) is Child, so user 8 is expected to hang directly under Child.
        QCOMPARE(tree.FindDepartmentItem(1, 12), tree.FindUserItem(1, 8, 0)->parent());

        // Second's row record is expected to carry kind 3, its department's id 11 and name
        // "Parent", and its profile message.
        DepartmentTreeItem* second = Row(tree.FindUserItem(1, 2, 0));
        QCOMPARE(second->info_.kind, 3);
        QCOMPARE(second->info_.parentId, quint64(11));
        QCOMPARE(second->info_.departmentName, QStringLiteral("Parent"));
        QCOMPARE(second->info_.message, QStringLiteral("msg 2"));
        // User 7 sits directly under the team, so its department name is expected to be the team
        // name "Alpha".
        QCOMPARE(Row(tree.FindUserItem(1, 7, 0))->info_.departmentName, QStringLiteral("Alpha"));
        // The department path leaves out the team: department 12 gives "Parent > Child", not
        // "Alpha > Parent > Child".
        QCOMPARE(tree.GetDepartmentPathText(1, 12, QStringLiteral(" > ")), QStringLiteral("Parent > Child"));
        // From these two calls: with the third argument true the team is included; with the fourth
        // true a trailing separator is added. In neither case is the row's own name part of the
        // path.
        QCOMPARE(tree.MakeItemPath(second, QStringLiteral(" > "), true, false), QStringLiteral("Alpha > Parent"));
        QCOMPARE(tree.MakeItemPath(second, QStringLiteral("/"), false, true), QStringLiteral("Parent/"));
        // topLevelItem(1) is Alpha, because index 0 is the favourites root. Under edition type 1
        // the first team stays collapsed, matching firstTeamExpanded.
        QVERIFY(!tree.topLevelItem(1)->isExpanded());
    }

    void checkMode()
    {
        DepartmentTree tree;
        // The data rows of favoritesRoot call mode 1 "chooser". Rows in this mode carry check
        // boxes.
        tree.SetMode(1);
        // Checked users are set before the build so their states are applied while the rows are
        // made.
        tree.SetCheckedUsers({2});
        QSignalSpy checked(&tree, &DepartmentTree::sig_ItemChecked);
        tree.InitAllDepartment(Teams());
        // The signed-in user has no row in this mode.
        QCOMPARE(tree.FindUserItem(1, 8, 0), nullptr);  // the signed-in user
        QTreeWidgetItem* second = tree.FindUserItem(1, 2, 0);
        QCOMPARE(second->checkState(0), Qt::Checked);
        QCOMPARE(tree.FindUserItem(1, 1, 0)->checkState(0), Qt::Unchecked);
        // One of its users is checked.
        QCOMPARE(tree.FindDepartmentItem(1, 11)->checkState(0), Qt::PartiallyChecked);
        // Exactly one signal is expected, for Second in column 0. Parent taking the partial state
        // does not emit a separate one.
        QCOMPARE(checked.count(), 1);
        QCOMPARE(checked.first().at(0).value<QTreeWidgetItem*>(), second);
        QCOMPARE(checked.first().at(1).toInt(), 0);
        // The build expands the ancestors of a checked row (Parent and Alpha). Child holds no
        // checked user and stays closed.
        QVERIFY(tree.FindDepartmentItem(1, 11)->isExpanded());
        QVERIFY(tree.FindTeamItem(1)->isExpanded());
        QVERIFY(!tree.FindDepartmentItem(1, 12)->isExpanded());
    }

    void departmentMode()
    {
        DepartmentTree tree;
        // Mode 3 ("departments" in favoritesRoot's data rows) is expected to show teams and
        // departments only: no users and no favourites root.
        tree.SetMode(3);
        tree.InitAllDepartment(Teams());
        QCOMPARE(TopLevel(tree), (QStringList{QStringLiteral("Alpha(Parent(Child))"), QStringLiteral("Beta(Desk)")}));
        // Team rows cannot be selected in this mode; department rows can.
        QVERIFY(!(tree.FindTeamItem(1)->flags() & Qt::ItemIsSelectable));
        QVERIFY(tree.FindDepartmentItem(1, 11)->flags() & Qt::ItemIsSelectable);
    }

    void favoritesRoot_data()
    {
        // The root is expected in modes 0 to 2 whenever the favourites setting is on, hidden in
        // mode 0 when it is off, and absent in mode 3 even with it on.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("favorites");
        QTest::addColumn<bool>("shown");
        QTest::newRow("colleagues, on") << 0 << true << true;
        QTest::newRow("colleagues, off") << 0 << false << false;
        QTest::newRow("chooser, on") << 1 << true << true;
        QTest::newRow("folders, on") << 2 << true << true;
        QTest::newRow("departments, on") << 3 << true << false;
    }

    void favoritesRoot()
    {
        QFETCH(int, mode);
        QFETCH(bool, favorites);
        QFETCH(bool, shown);
        // A config has to exist before the favourites setting can be written, because init deleted
        // the previous one.
        CreateUserConfig(QStringLiteral("tree@vrel.example"));
        UserConfig::GetInstance()->SetUserFavorites(favorites);
        DepartmentTree tree;
        tree.SetMode(mode);
        tree.InitAllDepartment(Teams());
        QTreeWidgetItem* first = tree.topLevelItem(0);
        // All three checks flip together. When the root is shown, it is the first row,
        // GetFavoritesRoot returns it, and FindTeamItem(0) finds it under team id 0. When it is
        // hidden, none of these holds.
        QCOMPARE(Text(first) == QStringLiteral("Favorites"), shown);
        QCOMPARE(tree.GetFavoritesRoot() == first, shown);
        QCOMPARE(tree.FindTeamItem(0) == first, shown);
        if (shown) {
            // The root row carries kind 1 and the favourite flag.
            QCOMPARE(Row(first)->info_.kind, 1);
            QVERIFY(Row(first)->info_.favorite);
        }
        UserConfig::GetInstance()->SetUserFavorites(true);
    }

    void favoritesSurviveRebuilds()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        QTreeWidgetItem* root = tree.GetFavoritesRoot();
        // Builds a favourites group by hand: kind 2 with the favourite flag, holding a copy of
        // Fourth's record, also marked favourite.
        auto* group = new DepartmentTreeItem;
        group->info_.kind = 2;
        group->info_.name = QStringLiteral("Friends");
        group->info_.favorite = true;
        root->addChild(group);
        auto* friendRow = new DepartmentTreeItem;
        friendRow->info_ = Row(tree.FindUserItem(2, 31, 0))->info_;
        friendRow->info_.favorite = true;
        group->addChild(friendRow);
        root->setExpanded(true);
        group->setExpanded(true);
        friendRow->setSelected(true);

        // A rebuild from the team list is expected to keep the favourites root as the same object,
        // together with its hand-made rows and their expansion and selection. Only the
        // organisation rows are rebuilt.
        tree.InitAllDepartment(Teams());
        QCOMPARE(tree.topLevelItem(0), root);
        QCOMPARE(Outline(root), QStringLiteral("Favorites(Friends(Fourth))"));
        QVERIFY(root->isExpanded());
        QVERIFY(group->isExpanded());
        QVERIFY(friendRow->isSelected());
        // A lookup takes a path of names plus a team and user id. The group is found with ids 0, 0
        // and its user with ids 2, 31. A wrong name, or a user who is not in that group (Fifth, id
        // 32), gives null.
        QCOMPARE(tree.FindFavoritesItem({QStringLiteral("Friends")}, 0, 0), group);
        QCOMPARE(tree.FindFavoritesItem({QStringLiteral("Friends"), QStringLiteral("Fourth")}, 2, 31), friendRow);
        QCOMPARE(tree.FindFavoritesItem({QStringLiteral("Nobody")}, 0, 0), nullptr);
        QCOMPARE(tree.FindFavoritesItem({QStringLiteral("Friends"), QStringLiteral("Fifth")}, 2, 32), nullptr);

        // A new catalogue renames the root.
        QTranslator korean;
        // The catalogue has to load, or the text check below would compare against an untranslated
        // string.
        QVERIFY(korean.load(QStringLiteral(":/Holvik/Holvik_ko.qm")));
        QCoreApplication::installTranslator(&korean);
        // OnLanguageChanged re-reads the root's text while the catalogue is installed. Removing
        // the catalogue afterwards does not change the text already set.
        tree.OnLanguageChanged();
        QCoreApplication::removeTranslator(&korean);
        QCOMPARE(root->text(0), QStringLiteral("즐겨찾기"));

        // ClearAll is expected to remove the favourites root as well, not only the team rows.
        tree.ClearAll();
        QCOMPARE(tree.topLevelItemCount(), 0);
        QCOMPARE(tree.GetFavoritesRoot(), nullptr);
    }

    void firstTeamExpanded_data()
    {
        QTest::addColumn<int>("editionType");
        QTest::addColumn<bool>("expanded");
        // Of the three edition types tried, only type 4 expands the first team during a build. The
        // second team is never expanded.
        QTest::newRow("type 4") << 4 << true;
        QTest::newRow("type 3") << 3 << false;
        QTest::newRow("type 1") << 1 << false;
    }

    void firstTeamExpanded()
    {
        QFETCH(int, editionType);
        QFETCH(bool, expanded);
        InstallEdition(editionType);
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        QCOMPARE(tree.FindTeamItem(1)->isExpanded(), expanded);
        QVERIFY(!tree.FindTeamItem(2)->isExpanded());
    }

    void rebuildKeepsState()
    {
        // Sixty extra users make Desk long enough to scroll in a 200 px tall view once Beta and
        // Desk are expanded.
        const QVector<user_info> many = StoreManyInDesk(60);
        DepartmentTree tree;
        QVERIFY(ShowFilled(tree, 300, 200));
        tree.FindTeamItem(1)->setExpanded(true);
        tree.FindDepartmentItem(1, 11)->setExpanded(true);
        tree.FindDepartmentItem(1, 12)->setExpanded(true);
        tree.FindTeamItem(2)->setExpanded(true);
        tree.FindDepartmentItem(2, 21)->setExpanded(true);
        // Extended selection allows the two user rows below to be selected together.
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree.FindUserItem(2, 120, 0)->setSelected(true);
        tree.FindUserItem(2, 121, 0)->setSelected(true);
        // Lets the view lay out the expanded rows so the scroll bar has its range before its value
        // is set.
        QCoreApplication::processEvents();
        // The value may be clamped to the scroll range, so the value that was actually reached is
        // read back and has to be positive.
        tree.verticalScrollBar()->setValue(400);
        const int scrolled = tree.verticalScrollBar()->value();
        QVERIFY(scrolled > 0);

        // Department 12 and user 121 leave the organisation.
        TeamPool::Clear();
        StoreSample();
        TeamPool::SetTeamAll(2, QStringLiteral("Beta"), 2, many.mid(0, 21) + many.mid(22), {});
        TeamPool::GetDepartment(1, 12)->is_delete = true;
        // Rows that survive the rebuild keep their expansion. Child is gone, the selection shrinks
        // to user 120 alone, and the scroll position is unchanged.
        tree.InitAllDepartment(Teams());
        QVERIFY(tree.FindTeamItem(1)->isExpanded());
        QVERIFY(tree.FindDepartmentItem(1, 11)->isExpanded());
        QVERIFY(tree.FindTeamItem(2)->isExpanded());
        QVERIFY(tree.FindDepartmentItem(2, 21)->isExpanded());
        QCOMPARE(tree.FindDepartmentItem(1, 12), nullptr);
        const QList<QTreeWidgetItem*> selected = tree.selectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first(), tree.FindUserItem(2, 120, 0));
        QCOMPARE(tree.verticalScrollBar()->value(), scrolled);
        // The building flag has to be off again once the synchronous rebuild returns.
        QVERIFY(!tree.IsBuilding());
    }

    void postponedRebuild()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        const QList<team_info> teams = Teams();
        // While the tree is busy, a build request is parked instead of being carried out. A second
        // request replaces the first, so only Beta should appear later.
        tree.SetBusy(true);
        tree.InitAllDepartment(teams.mid(0, 1));
        tree.InitAllDepartment(teams.mid(1, 1));  // the newer list wins
        // Three rows remain from the first build: Favorites, Alpha and Beta.
        QCOMPARE(tree.topLevelItemCount(), 3);
        // 120 ms is more than the 50 ms interval, yet nothing happens because the tree is still
        // busy.
        QTest::qWait(120);
        QCOMPARE(tree.topLevelItemCount(), 3);  // still busy
        tree.SetBusy(false);
        // Clearing the busy flag does not rebuild at once. The QTRY below waits for the timer's
        // tick.
        QCOMPARE(tree.topLevelItemCount(), 3);  // after the interval, not at once
        QTRY_COMPARE(TopLevel(tree), (QStringList{QStringLiteral("Favorites"), QStringLiteral("Beta(Desk(Fourth,Fifth))")}));

        // A list parked before a clear never comes back after it.
        tree.SetBusy(true);
        // The full list parked here is dropped by ClearAll. When the timer next ticks it finds
        // nothing to build, and the tree stays empty.
        tree.InitAllDepartment(teams);
        tree.ClearAll();
        tree.SetBusy(false);
        // The timer is found by its object name so the test can wait until it has stopped.
        auto* rebuild = tree.findChild<QTimer*>(QStringLiteral("pendingRebuildTimer_"));
        QVERIFY(rebuild);
        QTRY_VERIFY(!rebuild->isActive());  // its tick came, and found nothing parked
        QCOMPARE(tree.topLevelItemCount(), 0);
    }

    void selectionStaysInOneTeam()
    {
        DepartmentTree tree;
        tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree.InitAllDepartment(Teams());
        tree.ExpandTeams();
        QTreeWidgetItem* root = tree.GetFavoritesRoot();
        QTreeWidgetItem* alpha = tree.FindTeamItem(1);
        QTreeWidgetItem* first = tree.FindUserItem(1, 1, 0);
        // Rows from the favourites root and from Alpha are selected first. Selecting Desk in team
        // 2 is expected to deselect all of them.
        root->setSelected(true);
        alpha->setSelected(true);
        first->setSelected(true);
        QTreeWidgetItem* desk = tree.FindDepartmentItem(2, 21);
        tree.setCurrentItem(desk, 0, QItemSelectionModel::Select);
        QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem*>{desk});

        // Fourth is in the same team as Desk, so both stay selected.
        tree.setCurrentItem(tree.FindUserItem(2, 31, 0), 0, QItemSelectionModel::Select);
        QCOMPARE(tree.selectedItems().size(), 2);
        QVector<quint64> users;
        // When every selected row belongs to one team, that team's id is returned. Desk gives
        // users 31 and 32, and Fourth repeats 31, so only two distinct ids are expected.
        QCOMPARE(tree.GetSelectedUsers(tree.selectedItems(), users), quint64(2));
        QCOMPARE(users.size(), 2);
        users.clear();
        // Rows from two teams give 0, but the ids are still collected in row order: 1 from First,
        // then Desk's 31 and 32.
        QCOMPARE(tree.GetSelectedUsers({first, desk}, users), quint64(0));  // mixed
        QCOMPARE(users, (QVector<quint64>{1, 31, 32}));
    }

    void visibleUsers()
    {
        StoreManyInDesk(100);
        DepartmentTree tree;
        QVERIFY(ShowFilled(tree, 300, 230));
        tree.FindTeamItem(2)->setExpanded(true);
        tree.FindDepartmentItem(2, 21)->setExpanded(true);
        QCoreApplication::processEvents();

        // Rows: Favorites, Alpha, Beta, Desk at 20 px, then Fourth, Fifth and the 100 at 23 px.
        const int offset = 4 * 20 + 23 * 40 + 7;  // in the middle of the 41st user row
        tree.verticalScrollBar()->setValue(offset);
        QCOMPARE(tree.verticalScrollBar()->value(), offset);
        const int height = tree.viewport()->height();
        QSet<quint64> expected;
        // Index 0 and 1 are Fourth and Fifth (ids 31, 32); index r ≥ 2 is id 100 + r - 2. A row
        // counts as visible when any part of its 23 px lies between 0 and the viewport height.
        for (int row = 0; row < 102; ++row) {
            const int top = 4 * 20 + 23 * row - offset;
            if (top + 23 > 0 && top < height)
                expected.insert(row < 2 ? 31 + row : 100 + row - 2);
        }
        QMap<quint64, QSet<quint64>> visible;
        tree.GetVisibleUsers(visible);
        // Only Beta's rows are in view after scrolling, so team 2 is expected to be the only key.
        QCOMPARE(visible.keys(), QList<quint64>{2});
        QCOMPARE(visible.value(2), expected);
        // A viewport of about 230 px holds roughly ten 23 px rows, so at least nine ids are
        // expected. This also guards against a check that passes trivially.
        QVERIFY(expected.size() >= 9);
    }

    void profileChanges()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        tree.FindTeamItem(2)->setExpanded(true);
        tree.FindDepartmentItem(2, 21)->setExpanded(true);
        // Clears the picture requests caused by expanding Beta and Desk, so only requests caused
        // by profile changes are counted.
        pictures_.requests.clear();

        user_info collapsed = User(1, 2, QStringLiteral("Renamed"), 11);  // Parent is collapsed
        collapsed.message = QStringLiteral("new message");
        collapsed.phone = QStringLiteral("100");
        collapsed.mobile = QStringLiteral("200");
        collapsed.email = QStringLiteral("s@x");
        user_info shown = User(2, 31, QStringLiteral("Fourth"), 21);
        shown.message = QStringLiteral("hello");
        // The list also carries user 77, who has no row. The signal is expected to leave the tree
        // unchanged for that user.
        emit OrgSession::GetInstance()->sig_ProfileChanged({collapsed, User(1, 77, QStringLiteral("Stranger"), 0)});
        const DepartmentItemInfo& info = Row(tree.FindUserItem(1, 2, 0))->info_;
        QCOMPARE(info.message, QStringLiteral("new message"));
        QCOMPARE(info.phone, QStringLiteral("100"));
        QCOMPARE(info.mobile, QStringLiteral("200"));
        QCOMPARE(info.email, QStringLiteral("s@x"));
        // A profile change updates the message and contact fields of an existing row but not its
        // name; the name changes only when the tree is rebuilt.
        QCOMPARE(info.name, QStringLiteral("Second"));  // names wait for a rebuild
        // Second's department is collapsed, so no picture is requested for it.
        QVERIFY(pictures_.requests.isEmpty());

        emit OrgSession::GetInstance()->sig_ProfileChanged({shown});
        QCOMPARE(Row(tree.FindUserItem(2, 31, 0))->info_.message, QStringLiteral("hello"));
        // Fourth is in view in the expanded Desk, so its changed profile requests exactly one
        // picture, for team 2, user 31.
        QCOMPARE(pictures_.requests, (QVector<QPair<quint64, quint64>>{qMakePair(quint64(2), quint64(31))}));
    }

    void rowSizes_data()
    {
        QTest::addColumn<float>("factor");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("user");
        // At factor 1.5, group rows scale from 20 to 30 px and user rows from 23 to 34.5, which
        // becomes 34.
        QTest::newRow("factor 1") << 1.0f << 20 << 23;
        QTest::newRow("factor 1.5") << 1.5f << 30 << 34;
    }

    void rowSizes()
    {
        QFETCH(float, factor);
        QFETCH(int, group);
        QFETCH(int, user);
        DpiUtil::SetScaleFactorForTest(factor);
        // ProbeTree makes indexFromItem reachable, so the delegate can be asked about a single
        // row.
        ProbeTree tree;
        tree.InitAllDepartment(Teams());
        QAbstractItemDelegate* delegate = tree.itemDelegate();
        const QStyleOptionViewItem option;
        auto hint = [&](QTreeWidgetItem* item) {
            return delegate->sizeHint(option, tree.indexFromItem(item));
        };
        // Width is always 10. Height depends only on whether the row is a user row: teams,
        // departments and the favourites root all use the group height.
        QCOMPARE(hint(tree.FindTeamItem(1)), QSize(10, group));
        QCOMPARE(hint(tree.FindDepartmentItem(1, 11)), QSize(10, group));
        QCOMPARE(hint(tree.FindUserItem(1, 1, 0)), QSize(10, user));
        QCOMPARE(hint(tree.GetFavoritesRoot()), QSize(10, group));
        // An invalid index gives (-1, -1).
        QCOMPARE(delegate->sizeHint(option, QModelIndex()), QSize(-1, -1));
        // A delegate made without a tree gives (-1, -1) even for a valid index.
        DepartmentTreeItemDelegate orphan(nullptr);
        QCOMPARE(orphan.sizeHint(option, tree.indexFromItem(tree.FindTeamItem(1))), QSize(-1, -1));
    }

    void jobText_data()
    {
        QTest::addColumn<QString>("job");
        QTest::addColumn<QString>("position");
        QTest::addColumn<bool>("showJob");
        QTest::addColumn<bool>("showPosition");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QString>("text");
        // Job and position are joined with "/". Equal values collapse to one only when the edition
        // merges equal titles. An empty or hidden side drops out and leaves the other, so "equal,
        // job hidden" gives "A" from the position alone.
        QTest::newRow("different") << QStringLiteral("A") << QStringLiteral("B") << true << true << true << QStringLiteral("A/B");
        QTest::newRow("equal, merged") << QStringLiteral("A") << QStringLiteral("A") << true << true << true << QStringLiteral("A");
        QTest::newRow("equal, not merged") << QStringLiteral("A") << QStringLiteral("A") << true << true << false << QStringLiteral("A/A");
        QTest::newRow("job only") << QStringLiteral("A") << QStringLiteral("") << true << true << true << QStringLiteral("A");
        QTest::newRow("position only") << QStringLiteral("") << QStringLiteral("B") << true << true << true << QStringLiteral("B");
        QTest::newRow("job hidden") << QStringLiteral("A") << QStringLiteral("B") << false << true << true << QStringLiteral("B");
        QTest::newRow("position hidden") << QStringLiteral("A") << QStringLiteral("B") << true << false << true << QStringLiteral("A");
        QTest::newRow("equal, job hidden") << QStringLiteral("A") << QStringLiteral("A") << false << true << true << QStringLiteral("A");
        QTest::newRow("none") << QStringLiteral("") << QStringLiteral("") << true << true << true << QStringLiteral("");
    }

    void jobText()
    {
        QFETCH(QString, job);
        QFETCH(QString, position);
        QFETCH(bool, showJob);
        QFETCH(bool, showPosition);
        QFETCH(bool, merge);
        QFETCH(QString, text);
        // The merge flag comes from the edition, and the two show flags come from the user's
        // settings, so both are installed before JobText is called.
        auto* edition = new EditionConfig;
        edition->mergeEqualJobTitle_ = merge;
        EditionConfig::InstallForTest(edition);
        CreateUserConfig(QStringLiteral("rows@vrel.example"));
        UserConfig::GetInstance()->SetShowDutyDepartmentTree(showJob);
        UserConfig::GetInstance()->SetShowRankDepartmentTree(showPosition);
        DepartmentItemInfo info;
        info.jobTitle = job;
        info.position = position;
        QCOMPARE(DepartmentTreeItemDelegate::JobText(info), text);
    }

    void rowContent()
    {
        TeamPool::InitUnknownNames();
        // Fourth gets a status text and an online state in the store before the row content is
        // derived from it.
        TeamPool::GetUser(2, 31)->user_status = QStringLiteral("Busy");
        TeamPool::SetUserState(2, 31, QStringLiteral("on_line"), QString());
        DepartmentItemInfo known;
        known.kind = 3;
        known.teamId = 2;
        known.id = 31;
        // The record holds no message of its own, so the message is taken from the stored user
        // ("msg 31").
        const auto shown = DepartmentTreeItemDelegate::ContentOf(0, known, *TeamPool::GetUser(2, 31));
        QCOMPARE(shown.presence, 1);
        QCOMPARE(shown.userStatus, QStringLiteral("Busy"));
        QCOMPARE(shown.message, QStringLiteral("msg 31"));
        // The first argument decides the presence: 0 here gives 1, while 1 gives 0 for the same
        // user.
        QCOMPARE(DepartmentTreeItemDelegate::ContentOf(1, known, *TeamPool::GetUser(2, 31)).presence, 0);

        // A favourite's memo shows even with status messages switched off.
        CreateUserConfig(QStringLiteral("rows@vrel.example"));
        // With status messages switched off, a favourite's memo still shows. Without a memo the
        // message is empty.
        UserConfig::GetInstance()->SetShowStatusMsgDepartmentTree(false);
        known.favorite = true;
        known.memo = QStringLiteral("my note");
        QCOMPARE(DepartmentTreeItemDelegate::ContentOf(0, known, *TeamPool::GetUser(2, 31)).message, QStringLiteral("my note"));
        known.memo.clear();
        QCOMPARE(DepartmentTreeItemDelegate::ContentOf(0, known, *TeamPool::GetUser(2, 31)).message, QString());
        UserConfig::GetInstance()->SetShowStatusMsgDepartmentTree(true);

        // An edition with customer data shows its absence text instead, and the line state.
        auto* edition = new EditionConfig;
        edition->clickToCall_ = true;
        edition->customData_ = new CustomData;
        EditionConfig::InstallForTest(edition);
        const auto custom = DepartmentTreeItemDelegate::ContentOf(0, known, *TeamPool::GetUser(2, 31));
        QVERIFY(custom.callIcon);
        QVERIFY(!custom.lineBusy);
        QCOMPARE(custom.userStatus, QString());
    }

    // The selected row is coloured across its whole width, its indentation included, in the
    // tree's own selection colour; the rows around keep the plain background.
    void selectionColoursTheWholeRow()
    {
        // Alpha and Parent are expanded, so Second is an indented user row whose indentation can
        // be sampled.
        DepartmentTree tree;
        QVERIFY(ShowFilled(tree, 400, 300));
        tree.ExpandTeams();
        tree.FindDepartmentItem(1, 11)->setExpanded(true);
        QTreeWidgetItem* second = tree.FindUserItem(1, 2, 0);
        QVERIFY(second);
        tree.setCurrentItem(second);
        QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem*>{second});
        QApplication::processEvents();
        const QImage shot = tree.viewport()->grab().toImage();
        const QRect row = tree.visualItemRect(second);
        // Requiring more than 10 px of indentation makes the x samples below the row's left edge
        // actually fall inside the indentation.
        QVERIFY(row.left() > 10);  // an indented row
        const int y = row.center().y();
        const int width = tree.viewport()->width();
        // Samples are taken at the left edge, in the middle of the indentation, just before the
        // row, and near the right edge. All of them must be the selection colour.
        for (int x : {1, row.left() / 2, row.left() - 1, width - 3})
            QVERIFY2(QColor(shot.pixel(x, y)) == ItemColors::Selection(), qPrintable(QStringLiteral("x %1: %2").arg(x).arg(QColor(shot.pixel(x, y)).name())));
        // The row below is not selected, and the same x positions there must show the plain white
        // background.
        const QRect next = tree.visualItemRect(tree.itemBelow(second));
        for (int x : {1, row.left() / 2, width - 3})
            QVERIFY2(QColor(shot.pixel(x, next.center().y())) == ItemColors::White(), qPrintable(QString::number(x)));
    }

    void unknownUserRow()
    {
        TeamPool::InitUnknownNames();
        TeamPool::SetUserState(2, 31, QStringLiteral("on_line"), QString());
        DepartmentTree tree;
        QVERIFY(ShowFilled(tree, 400, 300));
        tree.ExpandTeams();
        tree.FindDepartmentItem(2, 21)->setExpanded(true);
        // The copied row gets id 999, which has no record in the store, so it is painted as an
        // unknown user.
        auto* stranger = new DepartmentTreeItem;
        stranger->info_ = Row(tree.FindUserItem(2, 32, 0))->info_;
        stranger->info_.id = 999;
        stranger->info_.name = QStringLiteral("Stranger");
        tree.FindDepartmentItem(2, 21)->addChild(stranger);

        // Content derived from the unknown-user record has no presence, status or message.
        const auto content = DepartmentTreeItemDelegate::ContentOf(0, stranger->info_, *TeamPool::GetUnknownUser());
        QCOMPARE(content.presence, 0);
        QCOMPARE(content.userStatus, QString());
        QCOMPARE(content.message, QString());
        QCOMPARE(TeamPool::GetUnknownUser()->name, QStringLiteral("unknown"));

        const QImage shot = tree.viewport()->grab().toImage();
        auto iconAt = [&](QTreeWidgetItem* item, const QPixmap& icon) {
            const QRect rect = tree.visualItemRect(item);
            // The photo is 19 px tall and centred in the row. For a row from y 100 to 122, the
            // centre is 111 and photoTop is 111 - 9 = 102.
            const int photoTop = (rect.top() + rect.bottom()) / 2 - 19 / 2;
            // The state icon starts 4 + 19 + 3 = 26 px from the row's left edge and is centred on
            // the photo's vertical middle: (102 + 121) / 2 = 111 in the example.
            const QPoint at(rect.left() + 4 + 19 + 3, (photoTop + photoTop + 19) / 2 - icon.height() / 2);
            return shot.copy(QRect(at, icon.size())).convertToFormat(QImage::Format_ARGB32);
        };
        // The grab shows the icon painted over the white background, so the icon is blended onto
        // white before the two images are compared.
        auto flatten = [](const QPixmap& icon) {
            QImage image(icon.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.drawPixmap(0, 0, icon);
            return image;
        };
        const QPixmap uninstall = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_state_uninstall.png"));
        const QPixmap on = CommonUtil::LoadScaledPixmap(QStringLiteral(":/Holvik/image/icon_state_on.png"));
        QVERIFY(!uninstall.isNull());
        // The unknown row shows the uninstall state icon. Fourth, set online above, shows the "on"
        // icon.
        QCOMPARE(iconAt(stranger, uninstall), flatten(uninstall));
        QCOMPARE(iconAt(tree.FindUserItem(2, 31, 0), on), flatten(on));
    }

    void dropPositions_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("users");
        QTest::addColumn<bool>("groups");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("code");
        // Expected codes on the root: 2 with no point or a point inside the row, 0 for a point 200
        // px below.
        QTest::newRow("root, no point") << QStringLiteral("root") << true << false << false << QStringLiteral("none") << 2;
        QTest::newRow("root, inside") << QStringLiteral("root") << false << true << false << QStringLiteral("middle") << 2;
        QTest::newRow("root, outside") << QStringLiteral("root") << true << false << false << QStringLiteral("outside") << 0;
        QTest::newRow("group, no point") << QStringLiteral("group") << false << false << false << QStringLiteral("none") << 2;
        // On a group: dragged users give 2; dragged groups give 1 in the top third, 2 in the
        // middle and 3 in the bottom third. An expanded group gives 2 at its bottom, and nothing
        // dragged gives 0.
        QTest::newRow("group, users, top") << QStringLiteral("group") << true << false << false << QStringLiteral("top") << 2;
        QTest::newRow("group, users, outside") << QStringLiteral("group") << true << true << false << QStringLiteral("outside") << 0;
        QTest::newRow("group, groups, top third") << QStringLiteral("group") << false << true << false << QStringLiteral("top") << 1;
        QTest::newRow("group, groups, end of top third") << QStringLiteral("group") << false << true << false << QStringLiteral("third") << 1;
        QTest::newRow("group, groups, middle") << QStringLiteral("group") << false << true << false << QStringLiteral("middle") << 2;
        QTest::newRow("group, groups, bottom third") << QStringLiteral("group") << false << true << false << QStringLiteral("bottom") << 3;
        QTest::newRow("group, groups, bottom, expanded") << QStringLiteral("group") << false << true << true << QStringLiteral("bottom") << 2;
        QTest::newRow("group, nothing dragged") << QStringLiteral("group") << false << false << false << QStringLiteral("middle") << 0;
        // On a favourite user row: 1 up to its half and 3 below. Dropping users and groups
        // together gives 0, as does any drop on an organisation team row.
        QTest::newRow("favourite, no point") << QStringLiteral("user") << false << true << false << QStringLiteral("none") << 3;
        QTest::newRow("favourite, upper half") << QStringLiteral("user") << true << false << false << QStringLiteral("half") << 1;
        QTest::newRow("favourite, lower half") << QStringLiteral("user") << true << false << false << QStringLiteral("bottom") << 3;
        QTest::newRow("favourite, outside") << QStringLiteral("user") << true << false << false << QStringLiteral("outside") << 0;
        QTest::newRow("favourite, with groups") << QStringLiteral("user") << true << true << false << QStringLiteral("top") << 0;
        QTest::newRow("organisation row") << QStringLiteral("team") << true << false << false << QStringLiteral("none") << 0;
    }

    void dropPositions()
    {
        QFETCH(QString, target);
        QFETCH(bool, users);
        QFETCH(bool, groups);
        QFETCH(bool, expanded);
        QFETCH(QString, where);
        QFETCH(int, code);
        DepartmentTree tree;
        QVERIFY(ShowFilled(tree, 300, 300));
        QTreeWidgetItem* root = tree.GetFavoritesRoot();
        // Builds the favourites: group G holds a favourite copy of First, and a second copy is
        // inserted directly under the root at index 0. Because it is copied from the inner row, it
        // also carries the favourite flag.
        auto* group = new DepartmentTreeItem;
        group->info_.kind = 2;
        group->info_.favorite = true;
        group->info_.name = QStringLiteral("G");
        root->addChild(group);
        auto* inner = new DepartmentTreeItem;
        inner->info_ = Row(tree.FindUserItem(1, 1, 0))->info_;
        inner->info_.favorite = true;
        group->addChild(inner);
        auto* favourite = new DepartmentTreeItem;
        favourite->info_ = inner->info_;
        root->insertChild(0, favourite);
        root->setExpanded(true);
        // The group's expansion comes from the data row, which changes the result at its bottom
        // edge.
        group->setExpanded(expanded);

        QTreeWidgetItem* item = target == QLatin1String("root") ? root
                                : target == QLatin1String("group") ? static_cast<QTreeWidgetItem*>(group)
                                : target == QLatin1String("user") ? static_cast<QTreeWidgetItem*>(favourite)
                                                                  : tree.FindTeamItem(1);
        const QRect rect = tree.visualItemRect(item);
        // A 20 px group row gives third = 6, so "third" is at top + 6 (still code 1) and "middle"
        // at top + 7 (code 2).
        const int third = rect.height() / 3;
        // QPoint(0, 0) is a null QPoint, which the data rows call "no point".
        const QMap<QString, QPoint> points{{QStringLiteral("none"), QPoint(0, 0)},
                                           {QStringLiteral("top"), QPoint(rect.center().x(), rect.top())},
                                           {QStringLiteral("third"), QPoint(rect.center().x(), rect.top() + third)},
                                           {QStringLiteral("half"), QPoint(rect.center().x(), rect.top() + rect.height() / 2)},
                                           {QStringLiteral("middle"), QPoint(rect.center().x(), rect.top() + third + 1)},
                                           {QStringLiteral("bottom"), QPoint(rect.center().x(), rect.bottom())},
                                           {QStringLiteral("outside"), QPoint(rect.center().x(), rect.bottom() + 200)}};
        QCOMPARE(GetDropPosition(&tree, users, groups, item, points.value(where)), code);
        // Without a tree, every case is expected to give 0.
        QCOMPARE(GetDropPosition(nullptr, users, groups, item, points.value(where)), 0);
    }

    void expansionIndicators()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        QTreeWidgetItem* parent = tree.FindDepartmentItem(1, 11);
        QTreeWidgetItem* child = tree.FindDepartmentItem(1, 12);
        QTreeWidgetItem* empty = new DepartmentTreeItem;
        Row(empty)->info_.kind = 2;
        parent->addChild(empty);
        empty->setExpanded(true);
        // A user row that gets an expansion call is set to show no indicator while it has no
        // children.
        tree.OnItemExpanded(tree.FindUserItem(1, 1, 0));
        QCOMPARE(tree.FindUserItem(1, 1, 0)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);
        parent->setExpanded(true);
        child->setExpanded(true);
        // Collapsing Parent also collapses the empty group below it and gives it an indicator
        // again. Child keeps its expansion because it has children.
        parent->setExpanded(false);
        QVERIFY(!empty->isExpanded());
        QCOMPARE(empty->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
        QVERIFY(child->isExpanded());  // it has children

        QVector<quint64> ids;
        tree.CollectUserIds(tree.FindTeamItem(1), ids);
        // Users are collected depth-first in row order: 7 directly under Alpha, then Parent's 1,
        // 2, 3, then Child's 8.
        QCOMPARE(ids, (QVector<quint64>{7, 1, 2, 3, 8}));
        // With true, the path includes both the team and the row's own name.
        QCOMPARE(tree.ItemPathList(tree.FindUserItem(1, 8, 0), true),
                 (QStringList{QStringLiteral("Alpha"), QStringLiteral("Parent"), QStringLiteral("Child"), QStringLiteral("Me")}));
    }

    // ---- rows made on demand ----

    void rowsMadeOnDemand()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        QTreeWidgetItem* alpha = tree.FindTeamItem(1);
        QTreeWidgetItem* beta = tree.FindTeamItem(2);
        // A build makes the team rows only, each with its expander.
        QCOMPARE(MadeChildren(alpha), QStringList());
        QCOMPARE(MadeChildren(beta), QStringList());
        QCOMPARE(alpha->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

        // Who is below a row is known without making rows.
        QVector<quint64> ids;
        // Member ids and the selected team are worked out from the store; the checks below confirm
        // that no rows were made for them.
        tree.CollectUserIds(alpha, ids);
        QCOMPARE(ids, (QVector<quint64>{7, 1, 2, 3, 8}));
        QVector<quint64> selected;
        QCOMPARE(tree.GetSelectedUsers({beta}, selected), quint64(2));
        QCOMPARE(selected, (QVector<quint64>{31, 32}));
        QCOMPARE(MadeChildren(alpha), QStringList());
        QCOMPARE(MadeChildren(beta), QStringList());

        // Expanding makes one level and asks for the pictures of its colleagues.
        pictures_.requests.clear();
        // Expanding makes a single level: Root and Parent, with Parent left empty. Only Root (user
        // 7) is a user on that level, so only its picture is requested.
        alpha->setExpanded(true);
        QCOMPARE(MadeChildren(alpha), (QStringList{QStringLiteral("Root"), QStringLiteral("Parent")}));
        QCOMPARE(MadeChildren(alpha->child(1)), QStringList());
        QCOMPARE(pictures_.requests, (QVector<QPair<quint64, quint64>>{qMakePair(quint64(1), quint64(7))}));

        // A colleague is found with the rows on the way to it; nothing else is made.
        QTreeWidgetItem* me = tree.FindUserItem(1, 8, 0);
        QCOMPARE(Text(me), QStringLiteral("Me"));
        QCOMPARE(Text(me->parent()), QStringLiteral("Child"));
        QCOMPARE(MadeChildren(alpha->child(1)),
                 (QStringList{QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third"),
                              QStringLiteral("Child")}));
        QVERIFY(!alpha->child(1)->isExpanded());
        QCOMPARE(MadeChildren(beta), QStringList());
        // User 9 sits below a department that is not shown, and user 4 is not approved, so neither
        // gets a row.
        QCOMPARE(tree.FindUserItem(1, 9, 0), nullptr);  // below a department that is not shown
        QCOMPARE(tree.FindUserItem(1, 4, 0), nullptr);  // not approved

        // A department is found with its own rows made; walking rows makes them.
        QCOMPARE(MadeChildren(tree.FindDepartmentItem(2, 21)),
                 (QStringList{QStringLiteral("Fourth"), QStringLiteral("Fifth")}));
        QVector<QTreeWidgetItem*> rows;
        // Collecting user rows makes Beta's rows as it walks.
        tree.CollectUserItems(beta, rows);
        QCOMPARE(rows.size(), 2);

        // Made rows stay made: the same rows are found again.
        QCOMPARE(tree.FindUserItem(1, 8, 0), me);
        QCOMPARE(TopLevel(tree), (QStringList{QStringLiteral("Favorites"),
                                              QStringLiteral("Alpha(Root,Parent(First,Second,Third,Child(Me)))"),
                                              QStringLiteral("Beta(Desk(Fourth,Fifth))")}));
    }

    void rowsMadeLaterTakeTheStore()
    {
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        // A profile change before the rows exist: they are made with it.
        user_info fourth = User(2, 31, QStringLiteral("Fourth"), 21);
        fourth.message = QStringLiteral("changed before the rows");
        // The store is updated before the signal. The rows made later read the store, so they
        // already carry the new message and their department name.
        TeamPool::InsertUser(fourth);
        emit OrgSession::GetInstance()->sig_ProfileChanged({fourth});
        QCOMPARE(MadeChildren(tree.FindTeamItem(2)), QStringList());
        QCOMPARE(Row(tree.FindUserItem(2, 31, 0))->info_.message, QStringLiteral("changed before the rows"));
        QCOMPARE(Row(tree.FindUserItem(2, 31, 0))->info_.departmentName, QStringLiteral("Desk"));
    }

    void searchFindsRowsNotMade()
    {
        user_info fourth = User(2, 31, QStringLiteral("Fourth"), 21);
        // An account on Fourth lets FindUserByAccount be tested without rows.
        fourth.account = QStringLiteral("fourth.account");
        TeamPool::InsertUser(fourth);
        DepartmentTree tree;
        tree.InitAllDepartment(Teams());
        QTreeWidgetItem* alpha = tree.FindTeamItem(1);
        QList<DepartmentItemInfo*> users;
        QList<DepartmentItemInfo*> departments;
        // A search reads the rows that are not made yet without making them ...
        DepartmentDlg::SearchTree(&tree, QStringLiteral("Zqx"), users, departments, false);
        QVERIFY(users.isEmpty() && departments.isEmpty());
        QCOMPARE(DepartmentDlg::FindUserByAccount(&tree, 2, QStringLiteral("fourth.account")), quint64(31));
        QCOMPARE(MadeChildren(alpha), QStringList());
        QCOMPARE(MadeChildren(tree.FindTeamItem(2)), QStringList());

        // ... and makes the rows of its hits, whose own records it lists.
        DepartmentDlg::SearchTree(&tree, QStringLiteral("Fi"), users, departments, false);
        DepartmentDlg::SearchTree(&tree, QStringLiteral("Chi"), users, departments, false);
        QStringList names;
        for (const DepartmentItemInfo* hit : users + departments)
            names << hit->name;
        QCOMPARE(names, (QStringList{QStringLiteral("Fifth"), QStringLiteral("First"), QStringLiteral("Child")}));
        QCOMPARE(users.first(), &Row(tree.FindUserItem(2, 32, 0))->info_);
        QCOMPARE(users.first()->departmentName, QStringLiteral("Desk"));
        QCOMPARE(MadeChildren(alpha), (QStringList{QStringLiteral("Root"), QStringLiteral("Parent")}));
        QTreeWidgetItem* parent = alpha->child(1);
        QCOMPARE(departments.first(), &Row(parent->child(3))->info_);
        // Child's own rows are not made, because no hit lies below it.
        QCOMPARE(MadeChildren(parent->child(3)), QStringList());  // nothing was found below Child

        // Once made, the rows are what the search reads.
        users.clear();
        DepartmentDlg::SearchTree(&tree, QStringLiteral("Fifth"), users, departments, false);
        QCOMPARE(users, QList<DepartmentItemInfo*>{&Row(tree.FindUserItem(2, 32, 0))->info_});
    }

    void checkingRowsNotMade()
    {
        DepartmentTree tree;
        tree.SetMode(1);
        tree.InitAllDepartment(Teams());
        QTreeWidgetItem* alpha = tree.FindTeamItem(1);
        QCOMPARE(MadeChildren(alpha), QStringList());
        QSignalSpy checked(&tree, &DepartmentTree::sig_ItemChecked);
        // Checking Alpha passes the mark down through every row below it, making the rows as it
        // goes.
        alpha->setCheckState(0, Qt::Checked);
        // The mark travels down through every row below, made on the way (the signed-in user
        // has none).
        QStringList heard;
        for (const QList<QVariant>& signal : qAsConst(checked))
            heard << Text(signal.first().value<QTreeWidgetItem*>());
        // The order of the signals is not checked, so the heard names are sorted before comparing.
        // Me has no row in this mode, so it is absent.
        std::sort(heard.begin(), heard.end());
        QCOMPARE(heard, (QStringList{QStringLiteral("Alpha"), QStringLiteral("Child"), QStringLiteral("First"),
                                     QStringLiteral("Parent"), QStringLiteral("Root"), QStringLiteral("Second"),
                                     QStringLiteral("Third")}));
        QCOMPARE(tree.FindDepartmentItem(1, 12)->checkState(0), Qt::Checked);
        QCOMPARE(tree.FindUserItem(1, 3, 0)->checkState(0), Qt::Checked);
        // Beta is neither checked nor made.
        QCOMPARE(tree.FindTeamItem(2)->checkState(0), Qt::Unchecked);
        QCOMPARE(MadeChildren(tree.FindTeamItem(2)), QStringList());
    }

private:
    // The four fields are filled once in initTestCase and shared by every test. Session's me and
    // Pictures' requests are reset by init.
    QTranslator english_;
    QTemporaryDir settingsFolder_;
    Session session_;
    Pictures pictures_;
};

// Runs every private slot as a test, with initTestCase once and init before each test.
QTEST_MAIN(TestDepartmentTree)
#include "tst_departmenttree.moc"
