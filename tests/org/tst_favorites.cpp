// The favourites section of the organisation tree and how the tree reacts to the user: leaves in
// and out, group names, moves, the limits, the state's refusals, check boxes, keys, tool tips and
// drag and drop (the drag's own event loop needs a display, so the tests run the drag's bookkeeping
// and send the enter, move and drop events themselves).

#include "app/CommonUtilWindow.h"
#include "app/DpiUtil.h"
#include "app/EditionConfig.h"
#include "app/UserConfig.h"
#include "org/DepartmentTree.h"
#include "org/FavoritesReader.h"
#include "org/OrgSession.h"
#include "tests/org/ColleagueFixture.h"
#include "tests/support/ShownToolTip.h"
#include "tests/support/TimeFactor.h"
#include "tests/support/WatchedFolder.h"

#include <QtCore/QMimeData>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTranslator>
#include <QtGui/QClipboard>
#include <QtGui/QCursor>
#include <QtGui/QDropEvent>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>

using namespace ColleagueFixture;


namespace {

QStringList g_toolTips;

void RecordToolTip(const QPoint&, const QString& text)
{
    g_toolTips << text;
}

// A tree of team 3 shown on screen with its favourites loaded from `leaves`.
class ShownTree : public DepartmentTree
{
public:
    // Mode is set before the teams are built, and the state goes to idle after the favourites are
    // loaded. expandAll runs last so that every row, including those deep in the team, has a
    // non-empty visual rectangle for the geometry helpers below.
    explicit ShownTree(const QVector<DepartmentItemInfo>& leaves = {}, int mode = 0)
    {
        SetMode(mode);
        setHeaderHidden(true);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        EnableDragDrop();
        // The widget must be shown, with a real size, because visualItemRect and the drag events
        // work in viewport pixels.
        resize(400, 900);
        show();
        InitAllDepartment(TeamsOnly({3}));
        SetFavorites(leaves);
        SetFavoritesState(kFavoritesIdle, QStringLiteral("ShownTree"));
        expandAll();
    }

    QPoint Center(QTreeWidgetItem* item) const { return visualItemRect(item).center(); }
    // Gives a point near the row's top edge rather than its middle. For a row with top 40 and
    // height 20 the point's y is 40 + 20 / 4 = 45. A drop there lands above the row instead of
    // into it.
    QPoint TopQuarter(QTreeWidgetItem* item) const
    {
        const QRect rect = visualItemRect(item);
        return QPoint(rect.center().x(), rect.top() + rect.height() / 4);
    }
    // Qt hands moves and drops only to the widget that accepted the drag's entry.
    bool Enter(const QPoint& point, QMimeData* data)
    {
        // Each event offers both copy and move and is sent to the viewport, where the item view
        // handles drag events. The return value reports whether the tree accepted the entry.
        QDragEnterEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
        return event.isAccepted();
    }
    // Sends a drag move over `point`; returns the drop action it was accepted with (IgnoreAction
    // when refused, also when not accepted at all).
    Qt::DropAction MoveOver(const QPoint& point, QMimeData* data)
    {
        // Every call enters afresh at the same point, so each MoveOver stands alone and does not
        // depend on an earlier call in the test.
        if (!Enter(point, data))
            return Qt::IgnoreAction;
        QDragMoveEvent event(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
        return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
    }
    void DropAt(const QPoint& point, QMimeData* data, Qt::DropAction action = Qt::MoveAction)
    {
        // The entry's result is ignored here; the drop is sent in every case, so the tree itself
        // must refuse drops it does not want.
        Enter(point, data);
        QDropEvent event(point, action, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport(), &event);
    }
};

// Lists only the direct children, in their current order, by the name stored in each row's info.
QStringList Children(QTreeWidgetItem* item)
{
    QStringList names;
    for (int i = 0; i < item->childCount(); ++i)
        names << Row(item->child(i))->info_.name;
    return names;
}

// Builds `count` leaves with consecutive user ids, all in one group path. For example, (5, 1000,
// 3) gives users 1000, 1001 and 1002 of team 5, placed at the favourites root "/".
QVector<DepartmentItemInfo> UserLeaves(quint64 team, quint64 first, int count, const QString& path = QStringLiteral("/"))
{
    QVector<DepartmentItemInfo> leaves;
    for (int i = 0; i < count; ++i)
        leaves << Leaf(path, team, first + quint64(i));
    return leaves;
}

}  // namespace

class TestFavorites : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole run. The fixed scale factor keeps pixel positions in the drag and
    // tool tip tests unscaled.
    void initTestCase()
    {
        QVERIFY(SetUpOrgTest(english_, settingsFolder_, session_, pictures_));
        OrgSession::GetInstance()->SetHost(&host_);
        DpiUtil::SetScaleFactorForTest(1.0f);
        SetTraceLevel(2);
    }

    // Runs before every test function and every data row. The signed-in user goes back to 8
    // because some tests switch to 301. The sample teams are stored again because several tests
    // insert users and departments into TeamPool.
    void init()
    {
        InstallEdition(1);
        session_.me = 8;
        delete UserConfig::GetInstance();
        StoreSample();
        StoreTeams();
        g_toolTips.clear();
    }

    void cleanupTestCase()
    {
        // host_ and the other members are destroyed with this object, so the process-wide
        // singletons are detached from them first.
        OrgSession::GetInstance()->SetHost(nullptr);
        OrgSession::GetInstance()->SetProvider(nullptr);
        ProfilePictureSource::Install(nullptr);
    }

    // ---- leaves ----

    void leavesBuildAndCollect()
    {
        // A tree that is never shown is enough here, because only the item structure and the
        // collected leaves are compared.
        DepartmentTree tree;
        tree.InitAllDepartment(TeamsOnly({3}));
        // A leaf with a path but no user is a group. "/A/B/" with user 300 puts Person 00 under B.
        // Collecting yields only the user's leaf: groups A and B hold something, so they are not
        // written separately.
        tree.SetFavorites({Leaf(QStringLiteral("/A/")), Leaf(QStringLiteral("/A/B/"), 3, 300)});
        QCOMPARE(Outline(tree.GetFavoritesRoot()), QStringLiteral("Favorites(A(B(Person 00)))"));
        QVector<DepartmentItemInfo> leaves;
        // A null start item collects from the favourites root.
        tree.CollectFavorites(nullptr, leaves);
        QCOMPARE(LeafTexts(leaves), QStringList{QStringLiteral("/A/B/:3:300")});

        // Users first at every level; empty groups and the root's colleagues come back as written.
        tree.SetFavorites({Leaf(QStringLiteral("/G/"), 3, 301), Leaf(QStringLiteral("/G/E/")),
                           Leaf(QStringLiteral("/G/"), 3, 302), Leaf(QStringLiteral("/"), 3, 303)});
        QCOMPARE(Outline(tree.GetFavoritesRoot()),
                 QStringLiteral("Favorites(Person 03,G(Person 01,Person 02,E))"));
        leaves.clear();
        tree.CollectFavorites(nullptr, leaves);
        QCOMPARE(LeafTexts(leaves), (QStringList{QStringLiteral("/:3:303"), QStringLiteral("/G/:3:301"),
                                                 QStringLiteral("/G/:3:302"), QStringLiteral("/G/E/:0:0")}));
    }

    void leavesOfPeopleWhoCannotBeFavorites()
    {
        // The only expected survivor is the first leaf for 300. The signed-in user (301), the user
        // created just above (320), an id absent from the team (999) and the second copy of 300
        // are all dropped.
        user_info waiting = User(3, 320, QStringLiteral("Waiting"), 42, QStringLiteral("wait"));
        TeamPool::InsertUser(waiting);
        session_.me = 301;
        DepartmentTree tree;
        tree.InitAllDepartment(TeamsOnly({3}));
        tree.SetFavorites({Leaf(QStringLiteral("/"), 3, 300), Leaf(QStringLiteral("/"), 3, 301),
                           Leaf(QStringLiteral("/"), 3, 320), Leaf(QStringLiteral("/"), 3, 999),
                           Leaf(QStringLiteral("/"), 3, 300)});
        QCOMPARE(Children(tree.GetFavoritesRoot()), QStringList{QStringLiteral("Person 00")});
    }

    void groupNames_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("again");  // what the same name gives a second time
        // base is 45 'L's, and longName adds 15 'M's for 60 characters. shortened is the 45 'L's
        // followed by "...", 48 characters in all.
        const QString base(45, QLatin1Char('L'));
        const QString longName = base + QString(15, QLatin1Char('M'));
        const QString shortened = base + QStringLiteral("...");
        // Carriage return and line feed each become a space, giving two spaces. A slash becomes a
        // space as well, since slashes separate levels in leaf paths such as "/A/B/".
        QTest::newRow("line break") << QString() << QStringLiteral("a\r\nb") << QStringLiteral("a  b")
                                    << QStringLiteral("a  b");
        QTest::newRow("trimmed") << QString() << QStringLiteral("  x \n") << QStringLiteral("x") << QStringLiteral("x");
        QTest::newRow("long") << QString() << longName << shortened << shortened;
        // If a group already holds the 45-character base, a long name gets a numbered suffix
        // instead: " (1)" the first time and " (2)" the second time.
        QTest::newRow("long beside its base") << base << longName << base + QStringLiteral(" (1)")
                                              << base + QStringLiteral(" (2)");
        // If the shortened form already exists as a group, adding the long name returns that same
        // group rather than creating another.
        QTest::newRow("long finds its short form") << shortened << longName << shortened << shortened;
        QTest::newRow("slash of a department") << QString() << QStringLiteral("R/D") << QStringLiteral("R D")
                                               << QStringLiteral("R D");
    }

    void groupNames()
    {
        QFETCH(QString, existing);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(QString, again);
        DepartmentTree tree;
        tree.InitAllDepartment({});
        // An empty `existing` means no favourites. Otherwise there is a single empty group named
        // `existing` at the root.
        tree.SetFavorites(existing.isEmpty() ? QVector<DepartmentItemInfo>()
                                             : QVector<DepartmentItemInfo>{Leaf(QLatin1Char('/') + existing + QLatin1Char('/'))});
        QTreeWidgetItem* group = tree.AddFavoritesGroup(name, nullptr, -1);
        QVERIFY(group);
        QCOMPARE(Row(group)->info_.name, expected);
        QCOMPARE(tree.FindFavoritesGroup(expected, nullptr), group);
        QCOMPARE(Row(tree.AddFavoritesGroup(name, nullptr, -1))->info_.name, again);
        // Counts the root's groups after both adds. For "long beside its base": 1 existing + 2 new
        // − 0 = 3. For "long finds its short form": 1 + 1 − 1 = 1, because neither add creates a
        // group. For "trimmed": 0 + 1 − 0 = 1, because the second add returns the first group.
        QCOMPARE(tree.GetFavoritesRoot()->childCount(), (existing.isEmpty() ? 0 : 1) + (again == expected ? 1 : 2)
                                                            - (existing == expected ? 1 : 0));
    }

    void groupMovedBesideItsNamesake()
    {
        DepartmentTree tree;
        tree.InitAllDepartment({});
        // The root holds X, and A holds its own X. Moving the inner X to the root (the true flag,
        // used for moves within the section) appends it after A, renamed "X (1)" because the root
        // already has an X.
        tree.SetFavorites({Leaf(QStringLiteral("/X/")), Leaf(QStringLiteral("/A/X/"))});
        QTreeWidgetItem* inner = tree.FindFavoritesItem({QStringLiteral("A"), QStringLiteral("X")}, 0, 0);
        QVERIFY(tree.AddToFavorites({inner}, nullptr, true, QPoint(0, 0)));
        QCOMPARE(Children(tree.GetFavoritesRoot()),
                 (QStringList{QStringLiteral("X"), QStringLiteral("A"), QStringLiteral("X (1)")}));
    }

    void favoriteMovedIntoAGroupHoldingIt()
    {
        DepartmentTree tree;
        tree.InitAllDepartment({});
        // User 300 is both at the root and in G. Editing can only be reached through idle, so both
        // states are set in order.
        tree.SetFavorites({Leaf(QStringLiteral("/"), 3, 300), Leaf(QStringLiteral("/G/"), 3, 300)});
        tree.SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("test"));
        tree.SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test"));
        QSignalSpy ended(&tree, &DepartmentTree::sig_FavoritesEditEnded);
        QTreeWidgetItem* copy = tree.GetFavoritesRoot()->child(0);
        QTreeWidgetItem* group = tree.FindFavoritesGroup(QStringLiteral("G"), nullptr);
        // The move reports false, but the root copy is still removed, leaving the single entry in
        // G. The edit-ended signal therefore reports a change.
        QVERIFY(!tree.MoveFavoritesItem(copy, group, 0));
        QCOMPARE(Outline(tree.GetFavoritesRoot()), QStringLiteral("Favorites(G(Person 00))"));
        QCOMPARE(ended.count(), 1);
        QCOMPARE(ended.first().first().toBool(), true);  // the deletion is a change
    }

    // ---- limits and states ----

    void leafLimit_data()
    {
        QTest::addColumn<int>("department");
        QTest::addColumn<bool>("accepted");
        // The rows put the limit between 1000 and 1001 leaves. 990 stored favourites plus the
        // copied department's 11 people is refused; with 10 people it fits exactly.
        QTest::newRow("990 + 11") << 11 << false;
        QTest::newRow("990 + 10") << 10 << true;
    }

    void leafLimit()
    {
        QFETCH(int, department);
        QFETCH(bool, accepted);
        StoreTeams(department);
        QVector<user_info> many;
        // Users 1000 to 1989 of team 5, all at department 0, fill the favourites before the copy.
        for (int i = 0; i < 990; ++i)
            many << User(5, quint64(1000 + i), QStringLiteral("Many %1").arg(i), 0);
        StoreTeam(5, QStringLiteral("Many"), {}, many);
        DepartmentTree tree;
        tree.InitAllDepartment(TeamsOnly({3}));
        tree.SetFavorites(UserLeaves(5, 1000, 990));
        tree.SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("test"));
        tree.SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test"));
        Boxes boxes;
        QSignalSpy ended(&tree, &DepartmentTree::sig_FavoritesEditEnded);

        // The false flag copies from the organisation part of the tree into the favourites root.
        QCOMPARE(tree.AddToFavorites({tree.FindDepartmentItem(3, 43)}, nullptr, false, QPoint(0, 0)), accepted);
        QVector<DepartmentItemInfo> leaves;
        tree.CollectFavorites(nullptr, leaves);
        if (accepted) {
            QVERIFY(boxes.calls.isEmpty());
            // An accepted copy reaches exactly 1000 leaves and appears as a group named after the
            // copied department.
            QCOMPARE(leaves.size(), 1000);
            QVERIFY(tree.FindFavoritesGroup(QStringLiteral("Flat"), nullptr));
        } else {
            // A refusal shows one error box, ends the edit with "no change" (false), and leaves
            // the 990 leaves untouched.
            QCOMPARE(boxes.Texts(), QStringList{QStringLiteral("Error/Favorites can hold up to 1000 items.")});
            QCOMPARE(ended.count(), 1);
            QCOMPARE(ended.first().first().toBool(), false);
            QCOMPARE(leaves.size(), 990);
        }
        // Moving rows within the section is never refused for this limit.
        if (!accepted) {
            boxes.calls.clear();
            // The move keeps the count at 990, so the limit check has nothing to add for it.
            QVERIFY(tree.AddToFavorites({tree.GetFavoritesRoot()->child(0)}, nullptr, true, QPoint(0, 0)));
            QVERIFY(boxes.calls.isEmpty());
        }
    }

    void levelLimit_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("accepted");
        // The target sits at depth `level`, and the moved group G/H/I is three deep. So 97 + 3 =
        // 100 is accepted and 98 + 3 = 101 is refused.
        QTest::newRow("98 + 3") << 98 << false;
        QTest::newRow("97 + 3") << 97 << true;
    }

    void levelLimit()
    {
        QFETCH(int, level);
        QFETCH(bool, accepted);
        QStringList chain;
        for (int i = 1; i <= level; ++i)
            chain << QStringLiteral("L%1").arg(i);
        DepartmentTree tree;
        tree.InitAllDepartment({});
        tree.SetFavorites({Leaf(QLatin1Char('/') + chain.join(QLatin1Char('/')) + QLatin1Char('/')),
                           Leaf(QStringLiteral("/G/H/I/"))});
        QTreeWidgetItem* target = tree.FindFavoritesItem(chain, 0, 0);
        QTreeWidgetItem* group = tree.FindFavoritesGroup(QStringLiteral("G"), nullptr);
        // Confirms that the target really is at the chain's depth and that the group counts its
        // own level plus H and I, so the sum above is what the tree checks.
        QCOMPARE(tree.ItemPathList(target, false).size(), level);
        QCOMPARE(tree.GroupDepth(group), 3);
        Boxes boxes;
        QCOMPARE(tree.AddToFavorites({group}, target, true, QPoint(0, 0)), accepted);
        // On refusal the group stays under its old parent.
        QCOMPARE(group->parent() == target, accepted);
        QCOMPARE(boxes.Texts(), accepted ? QStringList()
                                         : QStringList{QStringLiteral(
                                               "Error/The group cannot be created: the maximum length is exceeded.")});
    }

    // A copied department brings its empty sub-departments along, each a leaf of the saved
    // document: the limit counts them as a sign-in reads them back.
    void copyCountsWhatIsSaved_data()
    {
        QTest::addColumn<int>("favorites");
        QTest::addColumn<bool>("accepted");
        // Department 50 brings five people and ten empty sub-departments, 15 leaves in all. 995 +
        // 15 = 1010 is over 1000 and refused; 985 + 15 = 1000 is accepted.
        QTest::newRow("995 + 5 colleagues + 10 empty sub-departments") << 995 << false;
        QTest::newRow("985 + the same") << 985 << true;
    }

    void copyCountsWhatIsSaved()
    {
        QFETCH(int, favorites);
        QFETCH(bool, accepted);
        QVector<department_info> departments{Department(3, 50, QStringLiteral("Wide"), 0)};
        for (int i = 0; i < 10; ++i)
            departments << Department(3, quint64(51 + i), QStringLiteral("Empty %1").arg(i), 50);
        QVector<user_info> people;
        for (int i = 0; i < 5; ++i)
            people << User(3, quint64(600 + i), QStringLiteral("Wide %1").arg(i), 50);
        StoreTeam(3, QStringLiteral("Team"), departments, people);
        QVector<user_info> many;
        for (int i = 0; i < favorites; ++i)
            many << User(5, quint64(1000 + i), QStringLiteral("Many %1").arg(i), 0);
        StoreTeam(5, QStringLiteral("Many"), {}, many);
        DepartmentTree tree;
        tree.InitAllDepartment(TeamsOnly({3}));
        tree.SetFavorites(UserLeaves(5, 1000, favorites));
        tree.SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("test"));
        tree.SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test"));
        Boxes boxes;

        QCOMPARE(tree.AddToFavorites({tree.FindDepartmentItem(3, 50)}, nullptr, false, QPoint(0, 0)), accepted);
        QVector<DepartmentItemInfo> leaves;
        tree.CollectFavorites(nullptr, leaves);
        // Holds in both rows: whatever the outcome, the saved leaves never exceed what the reader
        // accepts.
        QVERIFY(leaves.size() <= FavoritesReader::kMaxLeaves);
        // The group for department 50 itself adds no leaf of its own, because it holds people.
        // Only the five people and the ten empty groups count.
        QCOMPARE(leaves.size(), accepted ? favorites + 15 : favorites);
        QCOMPARE(boxes.Texts(), accepted ? QStringList()
                                         : QStringList{QStringLiteral("Error/Favorites can hold up to 1000 items.")});
    }

    // The group levels of a copy are those of everything below the copied row, also of rows not
    // made yet (a collapsed tree) and of the team's own level when a whole team is copied.
    void copyCountsTheLevelsSaved_data()
    {
        QTest::addColumn<bool>("team");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("accepted");
        // Department 41 holds department 42, which is two levels: 98 + 2 = 100 passes and 99 + 2 =
        // 101 fails. A whole team adds its own level on top, three levels: 97 + 3 passes and 98 +
        // 3 fails.
        QTest::newRow("department of two levels at 98") << false << 98 << true;
        QTest::newRow("department of two levels at 99") << false << 99 << false;
        QTest::newRow("team of three levels at 97") << true << 97 << true;
        QTest::newRow("team of three levels at 98") << true << 98 << false;
    }

    void copyCountsTheLevelsSaved()
    {
        QFETCH(bool, team);
        QFETCH(int, level);
        QFETCH(bool, accepted);
        QStringList chain;
        for (int i = 1; i <= level; ++i)
            chain << QStringLiteral("L%1").arg(i);
        DepartmentTree tree;
        tree.InitAllDepartment(TeamsOnly({3}));
        tree.SetFavorites({Leaf(QLatin1Char('/') + chain.join(QLatin1Char('/')) + QLatin1Char('/'))});
        tree.SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("test"));
        tree.SetFavoritesState(DepartmentTree::kFavoritesEditing, QStringLiteral("test"));
        QTreeWidgetItem* target = tree.FindFavoritesItem(chain, 0, 0);
        QVERIFY(target);
        QTreeWidgetItem* copied = team ? tree.FindTeamItem(3) : tree.FindDepartmentItem(3, 41);
        QVERIFY(copied);
        Boxes boxes;

        QCOMPARE(tree.AddToFavorites({copied}, target, false, QPoint(0, 0)), accepted);
        // On refusal the target gets no children, so nothing partial is left behind.
        QCOMPARE(target->childCount() > 0, accepted);
        QVector<DepartmentItemInfo> leaves;
        tree.CollectFavorites(nullptr, leaves);
        // Every collected path must read back within the reader's level limit, whatever the
        // outcome of the copy.
        for (const DepartmentItemInfo& leaf : qAsConst(leaves))
            QVERIFY2(FavoritesReader::PathLevels(leaf.path, FavoritesReader::kMaxLevels) <= FavoritesReader::kMaxLevels,
                     qPrintable(leaf.path));
        QCOMPARE(boxes.Texts(), accepted ? QStringList()
                                         : QStringList{QStringLiteral(
                                               "Error/The group cannot be created: the maximum length is exceeded.")});
    }

    void stateRefusals_data()
    {
        // `path` is the sequence of states applied first, and `requested` is the refused target.
        // The row names read 2 as loading and 3 as editing, and the log reads 0 as none.
        QTest::addColumn<QList<int>>("path");
        QTest::addColumn<int>("requested");
        QTest::addColumn<QString>("line");
        QTest::newRow("none -> editing") << QList<int>{} << 3 << QStringLiteral("action skip!! favorites status is none.");
        QTest::newRow("loading -> editing") << QList<int>{2} << 3
                                            << QStringLiteral("action skip!! favorites status is loading.");
        QTest::newRow("editing -> loading") << QList<int>{1, 3} << 2
                                            << QStringLiteral("load skip!! favorites status is editing.");
    }

    void stateRefusals()
    {
        QFETCH(QList<int>, path);
        QFETCH(int, requested);
        QFETCH(QString, line);
        DepartmentTree tree;
        for (const int state : path)
            QVERIFY(tree.SetFavoritesState(state, QStringLiteral("test")));
        const int before = tree.GetFavoritesState();
        AppLog log;
        // A refusal returns false, keeps the previous state, and logs the reason together with the
        // caller name passed in.
        QVERIFY(!tree.SetFavoritesState(requested, QStringLiteral("Caller::Method")));
        QCOMPARE(tree.GetFavoritesState(), before);
        QVERIFY2(log.Text().contains(line + QStringLiteral(" func[Caller::Method]")), qPrintable(log.Text()));
        AppLog changed;
        // Going back to none is accepted from each of these states and logged with its caller.
        QVERIFY(tree.SetFavoritesState(0, QStringLiteral("Caller::Other")));
        QVERIFY(changed.Text().contains(QStringLiteral("favorites status changed to none. func[Caller::Other]")));
    }

    // ---- interaction ----

    void checkBoxesTravel()
    {
        // Mode 1 is the mode used for the check-box behaviour below; the other tests use the
        // default 0.
        ShownTree tree({}, 1);
        QSignalSpy checked(&tree, &DepartmentTree::sig_ItemChecked);
        QTreeWidgetItem* parent = tree.FindDepartmentItem(3, 41);
        QTreeWidgetItem* dept = tree.FindDepartmentItem(3, 42);
        // Checking department 41 checks 41, its sub-department 42 and 42's children. One signal
        // fires for each of those rows and for no other, not even the team.
        parent->setCheckState(0, Qt::Checked);
        QSet<QTreeWidgetItem*> heard;
        for (const QList<QVariant>& signal : checked)
            heard << signal.first().value<QTreeWidgetItem*>();
        QSet<QTreeWidgetItem*> below{parent, dept};
        for (int i = 0; i < dept->childCount(); ++i)
            below << dept->child(i);
        QCOMPARE(heard, below);
        for (QTreeWidgetItem* row : qAsConst(below))
            QCOMPARE(row->checkState(0), Qt::Checked);

        QSignalSpy unchecked(&tree, &DepartmentTree::sig_ItemUnchecked);
        // Unchecking one child fires one signal. It turns 42, 41 and the team partially checked,
        // while the sibling stays checked.
        dept->child(0)->setCheckState(0, Qt::Unchecked);
        QCOMPARE(unchecked.count(), 1);
        QCOMPARE(dept->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(parent->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(tree.FindTeamItem(3)->checkState(0), Qt::PartiallyChecked);
        QCOMPARE(dept->child(1)->checkState(0), Qt::Checked);
    }

    void keys()
    {
        ShownTree tree;
        QTreeWidgetItem* team = tree.FindTeamItem(3);
        QTreeWidgetItem* first = RowNamed(tree, QStringLiteral("Person 00"));
        QTreeWidgetItem* second = RowNamed(tree, QStringLiteral("Person 01"));
        tree.clearSelection();
        team->setSelected(true);
        first->setSelected(true);
        second->setSelected(true);
        QGuiApplication::clipboard()->clear();
        // Ctrl+C puts the selected rows' names on the clipboard, joined by commas in the order
        // team, Person 00, Person 01.
        QTest::keyClick(&tree, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Team,Person 00,Person 01"));

        QSignalSpy enter(&tree, &DepartmentTree::sig_KeyEnter);
        tree.clearSelection();
        team->setSelected(true);
        // Return on a team row emits nothing. Only a person row, below, emits the enter signal.
        QTest::keyClick(&tree, Qt::Key_Return);
        QCOMPARE(enter.count(), 0);
        tree.clearSelection();
        first->setSelected(true);
        QTest::keyClick(&tree, Qt::Key_Return);
        QCOMPARE(enter.count(), 1);

        team->setExpanded(false);
        tree.setCurrentItem(team);
        // QTreeView normally expands every descendant on '*'; here the team row stays collapsed.
        QTest::keyClick(&tree, Qt::Key_Asterisk);
        QVERIFY(!team->isExpanded());
    }

    void toolTips_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        // The expected text is the plain conversion of the tool tip: name with head count on the
        // first line, then the path from the team down.
        QTest::newRow("department") << QStringLiteral("Dept") << QStringLiteral("Dept (12 people)\nTeam > Parent > Dept");
        QTest::newRow("markup in a name") << QStringLiteral("<b>x</b>")
                                          << QStringLiteral("<b>x</b> (1 people)\nTeam > <b>x</b>");
    }

    void toolTips()
    {
        QFETCH(QString, row);
        QFETCH(QString, text);
        // Department 44 has a markup-like name and one person, which gives the second row's "(1
        // people)" and a path directly under Team.
        department_info marked = Department(3, 44, QStringLiteral("<b>x</b>"), 0);
        TeamPool::InsertDepartment(marked);
        user_info inside = User(3, 330, QStringLiteral("Inside"), 44);
        TeamPool::InsertUser(inside);
        // Routes tool tips to RecordToolTip, so the text passed to the display can be read back.
        CommonUtil::SetToolTipSeamsForTest(nullptr, &RecordToolTip);
        ShownTree tree;
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem* item = RowNamed(tree, row);
        QVERIFY(item);
        const QPoint point = tree.Center(item);
        QCursor::setPos(tree.viewport()->mapToGlobal(point));
        QElapsedTimer elapsed;
        elapsed.start();
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
        // Waits up to ten seconds, scaled by TimeFactor, for exactly one tool tip.
        QTRY_COMPARE_WITH_TIMEOUT(g_toolTips.size(), 1, 10000 * TimeFactor());
        // The tool tip must not appear sooner than 450 ms after the mouse move.
        QVERIFY(elapsed.elapsed() >= 450);
        // The seam is removed before the comparison, so a failing QCOMPARE, which returns at once,
        // does not leave it installed for later tests.
        CommonUtil::SetToolTipSeamsForTest(nullptr, nullptr);
        QTextDocument shown;
        shown.setHtml(g_toolTips.first());
        QCOMPARE(shown.toPlainText(), text);
    }

    // Names, memos, job titles and department names that look like markup: the tree's tool tip,
    // shown by Qt itself, is the plain conversion of what it reads, holds the text as written and
    // loads nothing the markup names.
    void toolTipsWithMarkup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memo");
        QTest::addColumn<QString>("jobTitle");
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<QString>("written");
        // Each row places the same text in one field only. `row` is the row to hover, `favorite`
        // picks the copy in the favourites section (needed for a memo, which only a favourite leaf
        // carries), and `written` must appear in what is shown.
        const QString hostile = watched_.hostile(QStringLiteral("Aiko "));
        const QString aiko = QStringLiteral("Aiko");
        const QString lab = QStringLiteral("Lab");
        QTest::newRow("name") << hostile << QString() << QString() << lab << hostile << false << hostile;
        QTest::newRow("memo") << aiko << hostile << QString() << lab << aiko << true << hostile;
        QTest::newRow("job title") << aiko << QString() << hostile << lab << aiko << false << hostile;
        QTest::newRow("department") << aiko << QString() << QString() << hostile << hostile << false << hostile;
        // Mixes an ampersand with markup, so the escaping of both is exercised in a single name.
        QTest::newRow("ampersand") << QStringLiteral("R&D <b>Aiko</b>") << QString() << QString() << lab
                                   << QStringLiteral("R&D <b>Aiko</b>") << false << QStringLiteral("R&D <b>Aiko</b>");
    }

    void toolTipsWithMarkup()
    {
        QFETCH(QString, name);
        QFETCH(QString, memo);
        QFETCH(QString, jobTitle);
        QFETCH(QString, department);
        QFETCH(QString, row);
        QFETCH(bool, favorite);
        QFETCH(QString, written);
        QVERIFY(watched_.isValid());
        department_info place = Department(3, 45, department, 0);
        TeamPool::InsertDepartment(place);
        user_info aiko = User(3, 331, name, 45);
        aiko.job_title = jobTitle;
        TeamPool::InsertUser(aiko);
        // The memo travels as the leaf's fourth argument and exists only on the favourite copy.
        ShownTree tree(favorite ? QVector<DepartmentItemInfo>{Leaf(QStringLiteral("/"), 3, 331, memo)}
                                : QVector<DepartmentItemInfo>{});
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        QTreeWidgetItem* item = RowNamed(tree, row, favorite);
        QVERIFY(item);
        // The tree is 900 pixels tall, so the row is scrolled into view to make its centre a point
        // inside the viewport.
        tree.scrollToItem(item);
        const QPoint point = tree.Center(item);
        QCursor::setPos(tree.viewport()->mapToGlobal(point));
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &move);
        QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible(), 10000 * TimeFactor());
        const QString shown = ShownToolTip::Read();
        QVERIFY2(shown.contains(written), qPrintable(shown));
        // What Qt holds as the tool tip's text must equal the plain conversion of what is
        // displayed.
        QCOMPARE(QToolTip::text(), CommonUtil::PlainToolTip(shown));
        QToolTip::hideText();
        // The watched folder must report no file opened while the tool tip was built and shown.
        QCOMPARE(watched_.takeOpened(), QStringList());
    }

    void organisationRowsDropOnlyOnFavorites()
    {
        ShownTree tree;
        tree.clearSelection();
        RowNamed(tree, QStringLiteral("Person 00"))->setSelected(true);
        // Starting a drag moves the favourites into the editing state. The mime data stays empty,
        // so what gets dropped comes from the rows selected when the drag began.
        QVERIFY(tree.BeginDrag());
        QCOMPARE(tree.GetFavoritesState(), int(DepartmentTree::kFavoritesEditing));
        QMimeData data;
        // Dropping is refused over organisation rows and accepted over the favourites root.
        QCOMPARE(tree.MoveOver(tree.Center(RowNamed(tree, QStringLiteral("Person 01"))), &data), Qt::IgnoreAction);
        QVERIFY(tree.MoveOver(tree.Center(tree.GetFavoritesRoot()), &data) != Qt::IgnoreAction);
        QSignalSpy ended(&tree, &DepartmentTree::sig_FavoritesEditEnded);
        tree.DropAt(tree.Center(tree.GetFavoritesRoot()), &data);
        tree.EndDrag();
        QCOMPARE(Children(tree.GetFavoritesRoot()), QStringList{QStringLiteral("Person 00")});
        // EndDrag clears the dragging flag.
        QVERIFY(!tree.IsDragging());
        QCOMPARE(ended.count(), 3);  // the copy, the drop, the end of the drag
        QCOMPARE(ended.at(0).first().toBool(), true);
    }

    void groupNotOntoItsOwnSubgroup()
    {
        ShownTree tree({Leaf(QStringLiteral("/G/H/")), Leaf(QStringLiteral("/K/"))});
        QTreeWidgetItem* group = tree.FindFavoritesGroup(QStringLiteral("G"), nullptr);
        tree.clearSelection();
        group->setSelected(true);
        QVERIFY(tree.BeginDrag());
        QMimeData data;
        // A group is refused over its own subgroup H and over itself, but accepted over the
        // unrelated group K.
        QCOMPARE(tree.MoveOver(tree.Center(group->child(0)), &data), Qt::IgnoreAction);
        QCOMPARE(tree.MoveOver(tree.Center(group), &data), Qt::IgnoreAction);
        QVERIFY(tree.MoveOver(tree.Center(tree.FindFavoritesGroup(QStringLiteral("K"), nullptr)), &data)
                != Qt::IgnoreAction);
        tree.EndDrag();
    }

    void favoriteDroppedAboveAnother()
    {
        ShownTree tree({Leaf(QStringLiteral("/"), 3, 300), Leaf(QStringLiteral("/"), 3, 301)});
        QTreeWidgetItem* root = tree.GetFavoritesRoot();
        QCOMPARE(Children(root), (QStringList{QStringLiteral("Person 00"), QStringLiteral("Person 01")}));
        tree.clearSelection();
        root->child(1)->setSelected(true);
        QVERIFY(tree.BeginDrag());
        QMimeData data;
        // Dropping the second favourite near the top of the first one puts it in front, swapping
        // their order.
        tree.DropAt(tree.TopQuarter(root->child(0)), &data);
        tree.EndDrag();
        QCOMPARE(Children(root), (QStringList{QStringLiteral("Person 01"), QStringLiteral("Person 00")}));
    }

    void filesDroppedOnColleagues()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QList<QUrl> urls;
        // Two real files are created, b.txt before a.txt. Then come a remote URL, a local path
        // that was never created, and the folder itself.
        for (const char* name : {"b.txt", "a.txt"}) {
            QFile file(folder.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            urls << QUrl::fromLocalFile(file.fileName());
        }
        urls << QUrl(QStringLiteral("https://example.test/c.txt")) << QUrl::fromLocalFile(folder.filePath(QStringLiteral("gone.txt")))
             << QUrl::fromLocalFile(folder.path());
        QMimeData data;
        data.setUrls(urls);
        // The signed-in user becomes 301, so Person 01 is the user's own row.
        session_.me = 301;
        ShownTree tree;
        QList<QList<QUrl>> dropped;
        connect(&tree, &DepartmentTree::sig_DropFile, this, [&dropped](QList<QUrl>& files) { dropped << files; });

        const QPoint colleague = tree.Center(RowNamed(tree, QStringLiteral("Person 00")));
        // Files are accepted over a colleague as a copy.
        QCOMPARE(tree.MoveOver(colleague, &data), Qt::CopyAction);
        tree.DropAt(colleague, &data, Qt::CopyAction);
        QCOMPARE(dropped.count(), 1);
        // Only the two existing local files are delivered, in the order a.txt, b.txt, which is the
        // reverse of the order given. The remote URL, the missing file and the folder are left
        // out.
        QCOMPARE(dropped.first(), (QList<QUrl>{urls.at(1), urls.at(0)}));

        // A drop on department 42 and a drop on the user's own row deliver nothing, so the count
        // stays at 1.
        tree.DropAt(tree.Center(tree.FindDepartmentItem(3, 42)), &data, Qt::CopyAction);
        const QPoint own = tree.Center(RowNamed(tree, QStringLiteral("Person 01")));
        QCOMPARE(tree.MoveOver(own, &data), Qt::IgnoreAction);
        tree.DropAt(own, &data, Qt::CopyAction);
        QCOMPARE(dropped.count(), 1);
    }

private:
    // These members live for the whole run; initTestCase hands them to the fixture setup and to
    // the session. cleanupTestCase detaches the singletons from them before they are destroyed.
    QTranslator english_;
    WatchedFolder watched_;
    QTemporaryDir settingsFolder_;
    Session session_;
    Host host_;
    Pictures pictures_;
};

// QTEST_MAIN builds the application object that the shown widgets, clipboard and drag events need.
QTEST_MAIN(TestFavorites)
#include "tst_favorites.moc"
