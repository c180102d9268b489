/*
 * Shows the organisation as a tree whose rows are made only when needed. InitAllDepartment builds
 * one DepartmentTreeLayout per team plus the team rows. MakeNode later turns a layout node into
 * child rows when that node is expanded, looked up or visited, and records them in
 * departmentIndex_ and userIndex_. The two visitors walk made rows and unmade nodes alike, without
 * making rows. A rebuild saves the expansion, selection and scroll position by identity, clears
 * the rows and restores them; a rebuild asked for while dragging or busy is parked in
 * pendingTeams_ and retried by a timer. The favourites root is carried across rebuilds.
 */
#include "org/DepartmentTree.h"

#include "api/Holvikapi.h"
#include "app/CommonUtilStyle.h"
#include "app/EditionConfig.h"
#include "app/ItemColors.h"
#include "base/Log.h"
#include "app/UserConfig.h"
#include "app/WaitCursor.h"
#include "org/DepartmentTreeItem.h"
#include "org/DepartmentTreeItemDelegate.h"
#include "org/DepartmentTreeRows.h"
#include "org/OrgSession.h"
#include "org/ProfilePictureSource.h"
#include "org/TeamPool.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtGui/QPalette>
#include <QtWidgets/QScrollBar>

using namespace DepartmentTreeRows;

namespace {

// Shared by every tree. It is read when a tree is constructed and each time SetBusy(false)
// restarts the timer.
int g_pendingRebuildIntervalMs = 1000;
// Caps how many user rows a single expansion requests pictures and presence for.
const int kMaxUsersPerExpansion = 200;

}  // namespace

uint qHash(const DepartmentTree::UserKey& key, uint seed)
{
    // Each of the three fields is hashed with its own seed, so keys that only swap values between
    // fields do not collide trivially.
    return qHash(key.team, seed) ^ qHash(key.user, seed + 1) ^ qHash(key.organization, seed + 2);
}

DepartmentTree::DepartmentTree(QWidget* parent)
    : QTreeWidget(parent),
      api_(new Holvikapi),
      waitCursor_(new WaitCursor(true)),
      pendingRebuildTimer_(new QTimer(this)),
      toolTipTimer_(new QTimer(this)),
      hoverExpandTimer_(new QTimer(this)),
      autoScrollTimer_(new QTimer(this))
{
    setItemDelegate(new DepartmentTreeItemDelegate(this));
    connect(this, &QTreeWidget::itemExpanded, this, &DepartmentTree::OnItemExpanded);
    connect(this, &QTreeWidget::itemCollapsed, this, &DepartmentTree::OnItemCollapsed);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &DepartmentTree::OnItemSelectionChanged);
    connect(this, &QTreeWidget::itemChanged, this, &DepartmentTree::OnItemChanged);
    connect(OrgSession::GetInstance(), &OrgSession::sig_ProfileChanged, this, &DepartmentTree::OnProfileChanged);
    // The application object announces a new catalogue by name; a plain QApplication (tests)
    // has no such signal.
    QCoreApplication* app = QCoreApplication::instance();
    // The signal is looked up by name at run time, hence the string-based connect.
    if (app && app->metaObject()->indexOfSignal("sig_languageChanged()") >= 0)
        connect(app, SIGNAL(sig_languageChanged()), this, SLOT(OnLanguageChanged()));
    pendingRebuildTimer_->setObjectName(QStringLiteral("pendingRebuildTimer_"));  // found by the tests
    pendingRebuildTimer_->setInterval(g_pendingRebuildIntervalMs);
    connect(pendingRebuildTimer_, &QTimer::timeout, this, &DepartmentTree::OnPendingRebuildTimer);
    SetUpInteractionTimers();
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The style fills a selected row's indentation with the palette's highlight; the rows paint
    // their own part in the selection colour: one colour across the row, with focus or without.
    QPalette colours = palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        colours.setColor(group, QPalette::Highlight, COLOR_TREE_ITEM_SELECTED_BG);
    setPalette(colours);
    CommonUtil::SetScrollBarStyle(this);
}

DepartmentTree::~DepartmentTree()
{
    // Stops a wait cursor left running by a rebuild that never reached EndRebuild.
    if (waitCursor_->IsStarted())
        waitCursor_->Stop();
}

void DepartmentTree::SetPendingRebuildIntervalForTest(int ms)
{
    g_pendingRebuildIntervalMs = ms;
}

// Must be set before InitAllDepartment. Mode 1 adds check boxes, the preset checked users and the
// user's own index; mode 3 loads departments only, makes team rows unselectable and drops the
// favourites root.
void DepartmentTree::SetMode(int mode)
{
    mode_ = mode;
}

bool DepartmentTree::IsBuilding() const
{
    // True from BeginRebuild until EndRebuild.
    return waitCursor_->IsStarted();
}

void DepartmentTree::SetCheckedUsers(const QSet<quint64>& users)
{
    // Read only by CheckPresetUsers during InitAllDepartment in mode 1, so it has to be set before
    // the build.
    checkedUsers_ = users;
}

DepartmentTreeItem* DepartmentTree::ItemFromIndex(const QModelIndex& index) const
{
    // Every row in this tree is a DepartmentTreeItem; the cast relies on that.
    return static_cast<DepartmentTreeItem*>(itemFromIndex(index));
}

bool DepartmentTree::IsDragged(QTreeWidgetItem* item) const
{
    return draggedItems_.contains(item);
}

QTreeWidgetItem* DepartmentTree::GetFavoritesRoot() const
{
    return favoritesRoot_;
}

// ---- building ----

void DepartmentTree::InitAllDepartment(const QList<team_info>& teams)
{
    if (dragging_ || busy_) {
        // Only the latest list is kept; OnPendingRebuildTimer builds it once the tree is neither
        // dragging nor busy.
        pendingTeams_ = teams;
        return;
    }
    // A build already running refuses a nested one, and the teams passed in are then dropped.
    if (!BeginRebuild())
        return;
    // clear() would delete the favourites root, so it is detached first and put back at the top
    // afterwards.
    DepartmentTreeItem* root = TakeFavoritesRoot();
    ClearRows();
    PutBackFavoritesRoot(root);

    WriteLog(1, "DepartmentTree::InitAllDepartment", "construct start");
    const bool expandFirstTeam = EditionConfig::GetInstance()->editionType_ == 4;
    // Only mode 1 passes the user's own index to the layout build; every other mode passes 0.
    const quint64 me = mode_ == 1 ? OrgSession::GetInstance()->GetMyUserIndex() : 0;
    for (const team_info& team : teams) {
        DepartmentTreeItem* teamRow = NewRow(1, team.index, 0, team.name);
        teamRow->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        if (mode_ == 3)
            teamRow->setFlags(teamRow->flags() & ~Qt::ItemIsSelectable);
        QVector<const department_info*> departments;
        TeamPool::GetDepartmentEntries(team.index, departments);
        QVector<const user_info*> users;
        if (mode_ != 3)
            TeamPool::GetTeamUserEntries(team.index, users);
        // operator[] reuses a slot left over from an earlier build, but ClearRows has already
        // emptied layouts_.
        DepartmentTreeLayout& layout = layouts_[team.index];
        layout.Build(departments, users, me);
        // Node 0 is the team itself. Only its row exists now; MakeNode creates the rows below it
        // on demand.
        layout.At(0).row = teamRow;
        addTopLevelItem(teamRow);
        if (mode_ == 1)
            CheckPresetUsers(team.index, users);
        if (mode_ != 3)
            resizeColumnToContents(0);
        if (expandFirstTeam && team.index == 1)
            teamRow->setExpanded(true);
    }
    // The pre-checked users make their departments checked or partially checked.
    for (QTreeWidgetItem* row : qAsConst(preCheckedItems_))
        PropagateCheckState(row, -1);
    preCheckedItems_.clear();
    WriteLog(1, "DepartmentTree::InitAllDepartment", "construct end");
    EndRebuild();
}

// Expansion and selection are saved by identity, not by row pointer, because ClearRows destroys
// every row. Updates stay off until EndRebuild.
bool DepartmentTree::BeginRebuild()
{
    if (waitCursor_->IsStarted())
        return false;
    waitCursor_->Start();
    setUpdatesEnabled(false);
    scrollValue_ = verticalScrollBar()->value();
    SaveExpandedState();
    SaveSelection();
    return true;
}

void DepartmentTree::EndRebuild()
{
    RestoreExpandedState();
    RestoreSelection();
    // A position of 0 needs no restore. Otherwise the delayed layout is forced so the scroll range
    // reflects the restored rows before the value is set.
    if (scrollValue_ > 0) {
        executeDelayedItemsLayout();
        verticalScrollBar()->setValue(scrollValue_);
    }
    setUpdatesEnabled(true);
    waitCursor_->Stop();
}

void DepartmentTree::CheckPresetUsers(quint64 team, const QVector<const user_info*>& users)
{
    // Last listed first, as the check marks have always been announced.
    for (int i = users.size() - 1; i >= 0; --i) {
        const user_info* user = users.at(i);
        // A user index of 0 is never checked.
        if (user->index == 0 || !checkedUsers_.contains(user->index))
            continue;
        // Finding the user makes the rows along its department path, so the user's row exists
        // before it is checked.
        QTreeWidgetItem* row = FindUserItem(team, user->index, user->organization_index);
        if (!row)
            continue;
        row->setCheckState(0, Qt::Checked);
        preCheckedItems_.append(row);
        // Opens the path to each checked user. Nothing is opened if the parent row is already
        // expanded.
        ExpandWithParents(row->parent(), true);
        emit sig_ItemChecked(row, 0);
    }
}

// ---- rows made on demand ----

int DepartmentTree::NodeOfRow(const QTreeWidgetItem* item, DepartmentTreeLayout** layout) const
{
    // Only organisation team and department rows map to a node; favourites rows and user rows give
    // -1, and *layout is written only on success.
    const DepartmentItemInfo& info = Row(item)->info_;
    if (info.favorite || (info.kind != 1 && info.kind != 2))
        return -1;
    const auto found = layouts_.find(info.teamId);
    if (found == layouts_.end())
        return -1;
    // NodeOfDepartment is trusted for departments, and node 0 stands for the team.
    const int node = info.kind == 1 ? 0 : found->NodeOfDepartment(info.id);
    // A department listed twice: only the last one listed has rows below it.
    if (node < 0 || found->At(node).row != item)
        return -1;
    *layout = &found.value();
    return node;
}

void DepartmentTree::MakeChildRows(QTreeWidgetItem* item) const
{
    DepartmentTreeLayout* layout = nullptr;
    // Null, favourites and user rows make nothing.
    const int node = item ? NodeOfRow(item, &layout) : -1;
    if (node >= 0)
        MakeNode(Row(item)->info_.teamId, *layout, node);
}

void DepartmentTree::MakeAllRows()
{
    for (auto layout = layouts_.begin(); layout != layouts_.end(); ++layout) {
        // Parents come before their sub-departments in the node order.
        for (int node = 0; node < layout->Count(); ++node)
            MakeNode(layout.key(), *layout, node);
    }
}

void DepartmentTree::expandAll()
{
    // QTreeWidget::expandAll only reaches items that exist, so every node's rows are made first.
    MakeAllRows();
    QTreeWidget::expandAll();
}

void DepartmentTree::MakePath(quint64 team, DepartmentTreeLayout& layout, int node) const
{
    // A node's row is set only when its parent node is made, and MakeNode skips a node without a
    // row, so every node on the path is made in turn, in the order PathTo returns.
    const QVector<int> path = layout.PathTo(node);
    for (int at : path)
        MakeNode(team, layout, at);
}

void DepartmentTree::MakeNode(quint64 team, DepartmentTreeLayout& layout, int node) const
{
    DepartmentTreeLayout::Node& made = layout.At(node);
    // Making a node happens once. A node whose own row does not exist yet is left unmade, so a
    // later call can still make it.
    if (made.made || !made.row)
        return;
    made.made = true;
    QList<QTreeWidgetItem*> rows;
    rows.reserve(made.users.size() + made.departments.size());
    // Colleagues ahead of departments, each in the store's order.
    for (const DepartmentTreeLayout::User& placed : qAsConst(made.users)) {
        // Gone from the store since the build: the rebuild that follows drops it anyway.
        const user_info* user = TeamPool::FindUserEntry(team, placed.index, placed.organization);
        if (!user)
            continue;
        DepartmentTreeItem* row = NewRow(3, team, user->index, user->name);
        CopyUserFields(*user, row->info_);
        const UserKey key{team, user->index, user->organization_index};
        // A profile that changed before the row existed, kept by OnProfileChanged, is applied now.
        const auto changed = changedProfiles_.constFind(key);
        if (changed != changedProfiles_.cend())
            CopyChangedProfile(*changed, row->info_);
        // The user's department name is the name of the row it is placed under, which is the team
        // name for node 0.
        row->info_.departmentName = made.row->info_.name;
        if (mode_ == 1)
            row->setCheckState(0, Qt::Unchecked);
        // A user listed more than once keeps the first row made as the indexed one.
        if (!userIndex_.contains(key))
            userIndex_.insert(key, row);
        rows.append(row);
    }
    for (int child : qAsConst(made.departments)) {
        const department_info& department = layout.DepartmentOf(child);
        DepartmentTreeItem* row = NewRow(2, team, department.index, department.name);
        row->info_.parentId = department.parent;
        row->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        if (mode_ == 1)
            row->setCheckState(0, Qt::Unchecked);
        // Giving the child node its row is what allows MakeNode to make that node later.
        layout.At(child).row = row;
        // Only the node that NodeOfDepartment returns is indexed, so lookups land on the copy that
        // carries rows below it.
        if (layout.NodeOfDepartment(department.index) == child)
            departmentIndex_.insert(qMakePair(team, department.index), row);
        rows.append(row);
    }
    // All the children are added in one call, users first.
    made.row->addChildren(rows);
}

// Walks the organisation depth first in display order, leaving out the favourites. visit gets a
// record and a getter that makes the real row and returns its info, or null. Returning false from
// visit stops the walk. For unmade nodes the record is a single reused local, so it is valid only
// during that visit call.
void DepartmentTree::VisitOrganisationRows(const RowVisitor& visit)
{
    // A row; or, for rows not made yet, a department's own record (`record`) or the rows below
    // a node of a layout.
    struct Pending
    {
        QTreeWidgetItem* row;
        quint64 team;
        DepartmentTreeLayout* layout;
        int node;
        bool record;
    };
    QVector<Pending> pending;
    // A node not made yet is queued as a whole, so walking it does not make it.
    auto pushChildren = [&](QTreeWidgetItem* row) {
        DepartmentTreeLayout* layout = nullptr;
        const int node = NodeOfRow(row, &layout);
        if (node >= 0 && !layout->At(node).made) {
            pending.append({nullptr, Row(row)->info_.teamId, layout, node, false});
            return;
        }
        for (int i = row->childCount() - 1; i >= 0; --i)
            pending.append({row->child(i), 0, nullptr, -1, false});
    };
    // Pushed in reverse so that takeLast pops them in display order.
    for (int i = topLevelItemCount() - 1; i >= 0; --i)
        pending.append({topLevelItem(i), 0, nullptr, -1, false});
    DepartmentItemInfo record;
    while (!pending.isEmpty()) {
        const Pending current = pending.takeLast();
        if (current.row) {
            DepartmentItemInfo& info = Row(current.row)->info_;
            // A favourites row is skipped together with everything below it.
            if (info.favorite)
                continue;
            // Children are queued before the visit. The stack is therefore already filled if the
            // visit's getter makes rows.
            pushChildren(current.row);
            if (!visit(info, [&info] { return &info; }))
                return;
            continue;
        }
        const quint64 team = current.team;
        DepartmentTreeLayout& layout = *current.layout;
        const int node = current.node;
        if (current.record) {
            // What MakeNode would make for the department, then the rows below it.
            const department_info& department = layout.DepartmentOf(node);
            record = DepartmentItemInfo();
            record.kind = 2;
            record.teamId = team;
            record.id = department.index;
            record.name = department.name;
            record.parentId = department.parent;
            // Queued after the record, so the department's contents come right after it, users
            // first.
            pending.append({nullptr, team, &layout, node, false});
            const auto row = [this, &layout, team, node]() -> DepartmentItemInfo* {
                // Making the path to the parent node creates this department's row.
                MakePath(team, layout, layout.At(node).parent);
                return layout.At(node).row ? &layout.At(node).row->info_ : nullptr;
            };
            if (!visit(record, row))
                return;
            continue;
        }
        // The node's row may not be made yet either: its name is the department's (or the team's).
        const QString departmentName = node == 0 ? Row(layout.At(0).row)->info_.name : layout.DepartmentOf(node).name;
        for (const DepartmentTreeLayout::User& placed : layout.At(node).users) {
            const user_info* user = TeamPool::FindUserEntry(team, placed.index, placed.organization);
            if (!user)
                continue;
            const UserKey key{team, user->index, user->organization_index};
            record = DepartmentItemInfo();
            record.kind = 3;
            record.teamId = team;
            record.id = user->index;
            record.name = user->name;
            CopyUserFields(*user, record);
            const auto changed = changedProfiles_.constFind(key);
            if (changed != changedProfiles_.cend())
                CopyChangedProfile(*changed, record);
            record.departmentName = departmentName;
            const auto row = [this, &layout, team, node, key]() -> DepartmentItemInfo* {
                // Making the node's path creates its user rows, and the row is then found through
                // userIndex_.
                MakePath(team, layout, node);
                DepartmentTreeItem* made = userIndex_.value(key);
                return made ? &made->info_ : nullptr;
            };
            if (!visit(record, row))
                return;
        }
        const QVector<int>& children = layout.At(node).departments;
        for (int i = children.size() - 1; i >= 0; --i)
            pending.append({nullptr, team, &layout, children.at(i), true});
    }
}

void DepartmentTree::VisitUsersBelow(QTreeWidgetItem* item,
                                     const std::function<void(quint64 team, quint64 user)>& visit) const
{
    // Either a row, or a node of a layout whose rows are not made.
    struct Pending
    {
        QTreeWidgetItem* row;
        DepartmentTreeLayout* layout;
        int node;
    };
    QVector<Pending> pending;
    auto pushChildren = [&](QTreeWidgetItem* row) {
        DepartmentTreeLayout* layout = nullptr;
        const int node = NodeOfRow(row, &layout);
        if (node >= 0 && !layout->At(node).made) {
            pending.append({nullptr, layout, node});
            return;
        }
        for (int i = row->childCount() - 1; i >= 0; --i)
            pending.append({row->child(i), nullptr, -1});
    };
    // Only rows below the item are visited; a user row passed in yields nothing.
    pushChildren(item);
    while (!pending.isEmpty()) {
        const Pending current = pending.takeLast();
        if (current.row) {
            const DepartmentItemInfo& info = Row(current.row)->info_;
            if (info.kind == 3)
                visit(info.teamId, info.id);
            else
                pushChildren(current.row);
            continue;
        }
        // The team is read from node 0's row, which always exists once the layout is built.
        const quint64 team = Row(current.layout->At(0).row)->info_.teamId;
        const DepartmentTreeLayout::Node& node = current.layout->At(current.node);
        for (const DepartmentTreeLayout::User& placed : node.users) {
            // Users gone from the store are skipped. No rows are made here.
            if (TeamPool::FindUserEntry(team, placed.index, placed.organization))
                visit(team, placed.index);
        }
        for (int i = node.departments.size() - 1; i >= 0; --i)
            pending.append({nullptr, current.layout, node.departments.at(i)});
    }
}

DepartmentTreeItem* DepartmentTree::TakeFavoritesRoot()
{
    if (!favoritesRoot_)
        return nullptr;
    // The root is detached only if it is a top-level item, but it is returned either way.
    const int index = indexOfTopLevelItem(favoritesRoot_);
    if (index >= 0)
        takeTopLevelItem(index);
    return favoritesRoot_;
}

void DepartmentTree::PutBackFavoritesRoot(DepartmentTreeItem* root)
{
    // In mode 3, or with user favourites off, the root is deleted and not replaced.
    if (mode_ == 3 || !UserFavoritesOn()) {
        delete root;
        favoritesRoot_ = nullptr;
        return;
    }
    if (!root)
        root = NewFavoritesRoot();
    favoritesRoot_ = root;
    insertTopLevelItem(0, root);
}

DepartmentTreeItem* DepartmentTree::NewFavoritesRoot()
{
    DepartmentTreeItem* root = NewRow(1, 0, 0, tr("Favorites"));
    root->info_.favorite = true;
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return root;
}

void DepartmentTree::ClearRows()
{
    // Every index points into rows that clear() is about to delete, so they are emptied together.
    // favoritesRoot_ is left as it is: callers take the root out first, or null it as ClearAll
    // does.
    layouts_.clear();
    departmentIndex_.clear();
    userIndex_.clear();
    changedProfiles_.clear();
    draggedItems_.clear();
    hoverItem_ = nullptr;
    expandedItems_.clear();
    clear();
}

void DepartmentTree::ClearAll()
{
    // Nulled before clear() deletes the root, so the pointer is never left dangling.
    favoritesRoot_ = nullptr;
    ClearRows();
    // The section is gone: nothing is loaded any more, and no edit may be saved over the stored
    // favourites.
    SetFavoritesState(kFavoritesNone, QStringLiteral("DepartmentTree::ClearAll"));
    expandedState_.clear();
    selectedState_.clear();
    // A list parked before the clear must not bring the old teams back.
    pendingTeams_.clear();
    pendingRebuildTimer_->stop();
}

void DepartmentTree::SetBusy(bool busy)
{
    busy_ = busy;
    // Ending busy starts the timer, which rebuilds only if a list was parked.
    if (!busy) {
        pendingRebuildTimer_->setInterval(g_pendingRebuildIntervalMs);
        pendingRebuildTimer_->start();
    }
}

void DepartmentTree::OnPendingRebuildTimer()
{
    // While busy or dragging the timer keeps running and tries again on the next tick.
    if (busy_ || dragging_)
        return;
    pendingRebuildTimer_->stop();
    if (pendingTeams_.isEmpty())
        return;
    // Cleared before the build, so InitAllDepartment can park a new list of its own.
    const QList<team_info> teams = pendingTeams_;
    pendingTeams_.clear();
    InitAllDepartment(teams);
}

// ---- saved state ----

TreeItemState DepartmentTree::StateOf(QTreeWidgetItem* item) const
{
    const DepartmentItemInfo& info = Row(item)->info_;
    TreeItemState state;
    state.kind = info.kind;
    // Favourites rows are found by names. For example, user Bob in group A gives ["A", "Bob"],
    // because ItemPathList stops at the root, which is kind 1.
    if (info.favorite)
        state.favoritesPath = ItemPathList(item, false);
    state.teamId = info.teamId;
    state.id = info.id;
    return state;
}

void DepartmentTree::SaveExpandedState()
{
    expandedState_.clear();
    for (int i = 0; i < topLevelItemCount(); ++i)
        SaveExpandedState(topLevelItem(i));
}

void DepartmentTree::SaveExpandedState(QTreeWidgetItem* item)
{
    // Only expanded rows are saved, and recursion goes only into them. The list is in preorder, so
    // parents are restored before their children.
    if (!item->isExpanded())
        return;
    expandedState_.append(StateOf(item));
    for (int i = 0; i < item->childCount(); ++i)
        SaveExpandedState(item->child(i));
}

void DepartmentTree::SaveSelection()
{
    selectedState_.clear();
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* item : selected) {
        TreeItemState state = StateOf(item);
        // The organisation id is needed only to find users, which are restored for the selection
        // only.
        state.organizationId = Row(item)->info_.organizationId;
        selectedState_.append(state);
    }
}

QTreeWidgetItem* DepartmentTree::FindStateItem(const TreeItemState& state, bool selection) const
{
    if (!state.favoritesPath.isEmpty())
        return FindFavoritesItem(state.favoritesPath, state.teamId, state.id);
    switch (state.kind) {
    case 1:
        return FindTeamItem(state.teamId);
    case 2:
        return FindDepartmentItem(state.teamId, state.id);
    case 3:
        // User rows are restored for the selection but never re-expanded.
        return selection ? FindUserItem(state.teamId, state.id, state.organizationId) : nullptr;
    default:
        return nullptr;
    }
}

void DepartmentTree::RestoreExpandedState()
{
    for (const TreeItemState& state : qAsConst(expandedState_)) {
        if (QTreeWidgetItem* item = FindStateItem(state, false))
            item->setExpanded(true);
    }
}

void DepartmentTree::RestoreSelection()
{
    for (const TreeItemState& state : qAsConst(selectedState_)) {
        if (QTreeWidgetItem* item = FindStateItem(state, true))
            item->setSelected(true);
    }
}

// ---- lookups ----

void DepartmentTree::ExpandTeams()
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (KindOf(topLevelItem(i)) == 1)
            topLevelItem(i)->setExpanded(true);
    }
}

void DepartmentTree::ExpandWithParents(QTreeWidgetItem* item, bool expand)
{
    // Returns early when the item is already expanded, so its ancestors are then left untouched as
    // well.
    if (!item || item->isExpanded())
        return;
    for (QTreeWidgetItem* current = item; current; current = current->parent())
        current->setExpanded(expand);
}

QTreeWidgetItem* DepartmentTree::FindTeamItem(quint64 team) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (KindOf(item) == 1 && Row(item)->info_.teamId == team)
            return item;
    }
    return nullptr;
}

QTreeWidgetItem* DepartmentTree::FindDepartmentItem(quint64 team, quint64 department) const
{
    // A made row is found through the index. Otherwise its path is made, then it is looked up
    // again.
    const QPair<quint64, quint64> key(team, department);
    if (DepartmentTreeItem* row = departmentIndex_.value(key))
        return row;
    const auto layout = layouts_.find(team);
    const int node = layout != layouts_.end() ? layout->NodeOfDepartment(department) : -1;
    // 0 is the team's own node, not a department, and -1 means unknown. Both give null.
    if (node <= 0)
        return nullptr;
    MakePath(team, *layout, node);
    return departmentIndex_.value(key);
}

QTreeWidgetItem* DepartmentTree::FindUserItem(quint64 team, quint64 user, quint64 organization) const
{
    const UserKey key{team, user, organization};
    if (DepartmentTreeItem* row = userIndex_.value(key))
        return row;
    const auto layout = layouts_.find(team);
    const user_info* entry = layout != layouts_.end() ? TeamPool::FindUserEntry(team, user, organization) : nullptr;
    // The user's node comes from the department the store records for it.
    const int node = entry ? layout->NodeOfUsersIn(entry->department.index) : -1;
    if (node < 0)
        return nullptr;
    MakePath(team, *layout, node);
    return userIndex_.value(key);
}

QTreeWidgetItem* DepartmentTree::GetTeamItem(QTreeWidgetItem* item) const
{
    for (QTreeWidgetItem* current = item; current; current = current->parent()) {
        if (KindOf(current) == 1)
            return current;
    }
    return nullptr;
}

QTreeWidgetItem* DepartmentTree::FindFavoritesItem(const QStringList& path, quint64 team, quint64 user) const
{
    if (!favoritesRoot_)
        return nullptr;
    // Both ids must be non-zero for the path to name a user. Otherwise it names a group, and an
    // empty path names the root.
    const bool isUser = team != 0 && user != 0;
    QStringList groups = path;
    if (isUser && !groups.isEmpty())
        groups.removeLast();  // the user's own name
    QTreeWidgetItem* current = favoritesRoot_;
    for (const QString& name : qAsConst(groups)) {
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < current->childCount() && !next; ++i) {
            QTreeWidgetItem* child = current->child(i);
            // Groups are matched by name, and the first match at each level wins.
            if (KindOf(child) == 2 && Row(child)->info_.name == name)
                next = child;
        }
        if (!next)
            return nullptr;
        current = next;
    }
    if (!isUser)
        return current;
    for (int i = 0; i < current->childCount(); ++i) {
        QTreeWidgetItem* child = current->child(i);
        const DepartmentItemInfo& info = Row(child)->info_;
        if (info.kind == 3 && info.teamId == team && info.id == user)
            return child;
    }
    return nullptr;
}

QStringList DepartmentTree::GetDepartmentPath(quint64 team, quint64 department) const
{
    QTreeWidgetItem* item = FindDepartmentItem(team, department);
    return item ? ItemPathList(item, false) : QStringList();
}

QString DepartmentTree::GetDepartmentPathText(quint64 team, quint64 department, const QString& separator) const
{
    return GetDepartmentPath(team, department).join(separator);
}

QStringList DepartmentTree::ItemPathList(QTreeWidgetItem* item, bool includeTop) const
{
    QStringList names;
    for (QTreeWidgetItem* current = item; current; current = current->parent()) {
        // Without includeTop the walk stops at the first team row and leaves it out: team T > A >
        // B gives ["A", "B"].
        if (!includeTop && KindOf(current) == 1)
            break;
        names.prepend(Row(current)->info_.name);
    }
    return names;
}

QString DepartmentTree::MakeItemPath(QTreeWidgetItem* item, const QString& separator, bool includeTop,
                                     bool trailingSeparator) const
{
    QString text;
    for (QTreeWidgetItem* current = item; current; current = current->parent()) {
        const DepartmentItemInfo& info = Row(current)->info_;
        if (!includeTop && info.kind == 1)
            break;
        // User rows add nothing. For T > A > B with "/" the result is "A/B", or "A/B/" with
        // trailingSeparator.
        if (info.kind == 3)
            continue;
        if (!text.isEmpty() || trailingSeparator)
            text = info.name + separator + text;
        else
            text = info.name;
    }
    return text;
}

void DepartmentTree::CollectUserItems(QTreeWidgetItem* item, QVector<QTreeWidgetItem*>& items) const
{
    const int kind = KindOf(item);
    if (kind != 1 && kind != 2)
        return;
    // Unlike CollectUserIds this makes rows, and it appends only rows not already in items.
    QSet<QTreeWidgetItem*> known(items.cbegin(), items.cend());
    // Depth first in display order: children go onto the stack last first.
    MakeChildRows(item);
    QVector<QTreeWidgetItem*> pending;
    for (int i = item->childCount() - 1; i >= 0; --i)
        pending.append(item->child(i));
    while (!pending.isEmpty()) {
        QTreeWidgetItem* current = pending.takeLast();
        if (KindOf(current) == 3) {
            if (!known.contains(current)) {
                known.insert(current);
                items.append(current);
            }
            continue;
        }
        MakeChildRows(current);
        for (int i = current->childCount() - 1; i >= 0; --i)
            pending.append(current->child(i));
    }
}

void DepartmentTree::CollectUserIds(QTreeWidgetItem* item, QVector<quint64>& users) const
{
    const int kind = KindOf(item);
    if (kind != 1 && kind != 2)
        return;
    // Adds only user ids not already in users. No rows are made.
    QSet<quint64> known(users.cbegin(), users.cend());
    VisitUsersBelow(item, [&](quint64, quint64 user) {
        if (!known.contains(user)) {
            known.insert(user);
            users.append(user);
        }
    });
}

quint64 DepartmentTree::GetSelectedUsers(const QList<QTreeWidgetItem*>& items, QVector<quint64>& users) const
{
    quint64 team = 0;
    bool mixed = false;
    QSet<quint64> known(users.cbegin(), users.cend());
    auto take = [&](quint64 rowTeam, quint64 user) {
        // The first non-zero team is kept. For example, users from teams 5 and 5 give 5, while 5
        // and 7 give 0.
        if (team == 0 && rowTeam != 0 && !mixed)
            team = rowTeam;
        else if (rowTeam != team)
            mixed = true;
        if (!known.contains(user)) {
            known.insert(user);
            users.append(user);
        }
    };
    for (QTreeWidgetItem* item : items) {
        if (!item)
            continue;
        const int kind = KindOf(item);
        if (kind == 3)
            take(Row(item)->info_.teamId, Row(item)->info_.id);
        else if (kind == 1 || kind == 2)
            VisitUsersBelow(item, take);
    }
    // 0 also when no user was found at all.
    return mixed || users.isEmpty() ? 0 : team;
}

void DepartmentTree::GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const
{
    const int height = viewport()->height();
    // Walks the shown rows from the top of the viewport down to the first row starting below it.
    for (QTreeWidgetItem* item = itemAt(0, 0); item && visualItemRect(item).top() < height; item = itemBelow(item)) {
        const DepartmentItemInfo& info = Row(item)->info_;
        if (info.kind == 3)
            users[info.teamId].insert(info.id);
    }
}

// ---- slots ----

void DepartmentTree::OnItemExpanded(QTreeWidgetItem* item)
{
    const int kind = KindOf(item);
    // Only organisation team and department rows go on. The favourites root is kind 1, but
    // MakeChildRows makes nothing for it.
    if (kind != 1 && kind != 2) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
        return;
    }
    MakeChildRows(item);
    QMap<quint64, QVector<quint64>> usersByTeam;
    int counted = 0;
    for (int i = 0; i < item->childCount(); ++i) {
        const DepartmentTreeItem* child = Row(item->child(i));
        if (child->info_.kind != 3)
            continue;
        // Only the first 200 user rows are counted and get requests.
        if (++counted > kMaxUsersPerExpansion)
            break;
        RequestProfilePicture(child);
        usersByTeam[child->info_.teamId].append(child->info_.id);
    }
    // Expansions that a rebuild restores ask for no presence.
    if (waitCursor_->IsStarted())
        return;
    // One presence request is sent per team.
    for (auto it = usersByTeam.cbegin(); it != usersByTeam.cend(); ++it) {
        if (it.value().isEmpty())
            continue;
        get_user_pcstatus_team_Arg arg;
        arg.team = it.key();
        arg.users = it.value();
        api_->get_user_pcstatus_team(arg, this, &DepartmentTree::_get_user_pcstatus_team_finished_callback);
    }
}

void DepartmentTree::_get_user_pcstatus_team_finished_callback(void*, common_Ret* result)
{
    // A failed call leaves the stored states as they are.
    if (result->http_result != 0)
        return;
    const auto* ret = static_cast<get_user_pcstatus_team_Ret*>(result);
    TeamPool::SetUserStates(ret->team_index, ret->users, ret->users_mobile);
    TeamPool::NotifyUserStatesChanged();
}

void DepartmentTree::RequestProfilePicture(const DepartmentTreeItem* row)
{
    if (ProfilePictureSource* pictures = ProfilePictureSource::Get())
        pictures->RequestProfileThumb(api_.get(), row->info_.teamId, row->info_.id,
                                      ProfilePictureSource::kThumbSize, viewport());
}

void DepartmentTree::OnItemCollapsed(QTreeWidgetItem* item)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        // Child departments that are still empty get their expand arrow back.
        if (KindOf(child) == 2 && child->childCount() == 0) {
            child->setExpanded(false);
            child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        }
    }
}

void DepartmentTree::OnItemSelectionChanged()
{
    // The selection is kept within the team of the current row; the favourites root counts as a
    // team of its own.
    QTreeWidgetItem* current = currentItem();
    if (!current)
        return;
    QTreeWidgetItem* team = GetTeamItem(current);
    const QList<QTreeWidgetItem*> selected = selectedItems();
    for (QTreeWidgetItem* item : selected) {
        if (GetTeamItem(item) != team)
            item->setSelected(false);
    }
}

void DepartmentTree::OnLanguageChanged()
{
    if (!favoritesRoot_)
        return;
    // The root's text follows a change of language.
    favoritesRoot_->info_.name = tr("Favorites");
    favoritesRoot_->setText(0, favoritesRoot_->info_.name);
}

void DepartmentTree::OnProfileChanged(QVector<user_info> users)
{
    for (const user_info& user : qAsConst(users)) {
        const UserKey key{user.team, user.index, user.organization_index};
        DepartmentTreeItem* row = userIndex_.value(key);
        if (!row) {
            // No row yet: the change is kept for MakeNode and the visitors, but only for teams
            // that are loaded.
            if (layouts_.contains(user.team))
                changedProfiles_.insert(key, user);
            continue;
        }
        if (row->info_.kind != 3 || row->info_.id != user.index)
            continue;
        CopyChangedProfile(user, row->info_);
        // The picture is requested again only when the row can be seen under an expanded parent.
        if (row->parent() && row->parent()->isExpanded())
            RequestProfilePicture(row);
    }
    viewport()->update();
}
