// The favourites section of DepartmentTree: its state, the leaf records it is built from and
// collected into, and every editing operation with its limits and naming rules.

#include "org/DepartmentTree.h"

#include "base/Log.h"
#include "org/DepartmentTreeItemDelegate.h"
#include "org/DepartmentTreeRows.h"
#include "org/FavoritesReader.h"
#include "org/OrgSession.h"
#include "org/TeamPool.h"
#include "widgets/MsgBox.h"

#include <QtCore/QHash>
#include <QtCore/QPair>
#include <QtCore/QRegularExpression>

#include <algorithm>

using namespace DepartmentTreeRows;

namespace {

// The leaf and level limits come from FavoritesReader, so a copy is refused by the same counts
// that a later load of the saved favourites applies.
const int kMaxFavoriteLeaves = FavoritesReader::kMaxLeaves;
const int kMaxGroupLevels = FavoritesReader::kMaxLevels;
// A cleaned group name longer than 50 characters is cut to its first 45. Example: a 60-character
// name becomes its first 45 characters plus "..." (48 in all), or "base (1)", "base (2)" and so on
// when the 45-character base is already taken under the same parent.
const int kMaxGroupNameLength = 50;
const int kShortGroupNameLength = 45;
// An index past any child count: "at the end" (of the groups, for AddToFavorites).
const int kIntoIndex = 1001;
// Used as the index for the children of a copied group and as the bound in AddToFavorites' move
// loop: indexes at or above it are "at the end" and are never shifted down.
const int kCopyIndex = 1000;

// Indexed by the requested state, in the order of the FavoritesState enum; the range check in
// SetFavoritesState keeps the index within these four entries.
const char* const kStateNames[] = {"none", "idle", "loading", "editing"};

// A user placed into a group: a stored, approved colleague who is not the signed-in user.
const user_info* FavoriteCandidate(quint64 team, quint64 user)
{
    // The signed-in user is never placed into the favourites, whatever the caller asks.
    if (user == OrgSession::GetInstance()->GetMyUserIndex())
        return nullptr;
    const user_info* info = TeamPool::GetUser(team, user, 0);
    // A user the pool does not hold, a record with index 0 and any status other than "approval"
    // are all refused alike, so a refused user gets no row.
    if (!info || info->index == 0 || info->status != QLatin1String("approval"))
        return nullptr;
    return info;
}

// A group name as it is stored: trimmed, and without the characters that would break its line or
// its bookmark path (a department name may hold "/", which a reload would read as one more level).
QString CleanGroupName(const QString& name)
{
    // Example: " Sales/East\n" becomes "Sales East" after the inner trim and the replacement; the
    // outer trim removes spaces that a replaced character leaves at either end.
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n/]"));
    return QString(name.trimmed()).replace(breaks, QStringLiteral(" ")).trimmed();
}

}  // namespace

// Only three transitions are refused, so none -> loading, idle -> editing and editing -> editing
// all pass. Example: while loading, a request for editing is logged with the caller's name and
// returns false, and the state stays loading.
bool DepartmentTree::SetFavoritesState(int state, const QString& caller)
{
    const char* const tag = "DepartmentTree::SetFavoritesState";
    const char* refusal = nullptr;
    if (state == kFavoritesEditing && favoritesState_ == kFavoritesNone)
        refusal = "action skip!! favorites status is none. func[%ls]";
    else if (state == kFavoritesEditing && favoritesState_ == kFavoritesLoading)
        refusal = "action skip!! favorites status is loading. func[%ls]";
    else if (state == kFavoritesLoading && favoritesState_ == kFavoritesEditing)
        refusal = "load skip!! favorites status is editing. func[%ls]";
    if (refusal) {
        WriteLog(2, tag, refusal, qUtf16Printable(caller));
        return false;
    }
    // An out-of-range state is refused after the refusal checks and without a log line; this also
    // keeps kStateNames from being read past its end.
    if (state < kFavoritesNone || state > kFavoritesEditing)
        return false;
    favoritesState_ = state;
    WriteLog(2, tag, "favorites status changed to %s. func[%ls]", kStateNames[state], qUtf16Printable(caller));
    return true;
}

// Outside editing nothing is emitted. A load through SetFavorites therefore makes its groups and
// favourites without announcing each one.
void DepartmentTree::EmitWhileEditing(bool success)
{
    if (favoritesState_ == kFavoritesEditing)
        emit sig_FavoritesEditEnded(success);
}

void DepartmentTree::DeleteFavoritesRows(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // Drags, hovers and drops keep plain row pointers: none may outlive its row.
    auto forget = [this, item](QList<QTreeWidgetItem*>& rows) {
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [this, item](QTreeWidgetItem* row) { return IsAncestorOrSelf(item, row); }),
                   rows.end());
    };
    forget(draggedItems_);
    forget(expandedItems_);
    if (hoverItem_ && IsAncestorOrSelf(item, hoverItem_))
        hoverItem_ = nullptr;
    // The row is detached before the deletion loop. Because it then has no parent, the climb below
    // stops at it and never reaches the rows above.
    if (QTreeWidgetItem* parent = item->parent())
        parent->removeChild(item);
    else if (indexOfTopLevelItem(item) >= 0)
        takeTopLevelItem(indexOfTopLevelItem(item));
    if (item == favoritesRoot_)
        favoritesRoot_ = nullptr;
    // ~QTreeWidgetItem deletes its children recursively, which a deep section would overflow:
    // the rows go leaf by leaf, each the last child of its parent, so no sibling list is searched.
    QTreeWidgetItem* row = item;
    // Example: a group G holding users A and B. The walk goes G -> B, takes and deletes B, climbs
    // back to G, then does the same with A, and finally deletes G, whose parent is now null, which
    // ends the loop.
    while (row) {
        if (row->childCount() > 0) {
            row = row->child(row->childCount() - 1);
            continue;
        }
        QTreeWidgetItem* parent = row->parent();
        if (parent)
            parent->takeChild(parent->childCount() - 1);
        // The row is already out of its parent and has no children left, so its destructor has
        // nothing to recurse into.
        delete row;
        row = parent;
    }
}

void DepartmentTree::SetFavorites(const QVector<DepartmentItemInfo>& leaves)
{
    // Nothing changes while a rebuild is running; BeginRebuild also saves the expanded and
    // selected rows, which EndRebuild restores.
    if (!UserFavoritesOn() || !BeginRebuild())
        return;

    DeleteFavoritesRows(favoritesRoot_);
    // Mode 3 gets no root. favoritesRoot_ stays null after the delete above, and every leaf is
    // then skipped by the null checks below.
    if (mode_ != 3) {
        favoritesRoot_ = NewFavoritesRoot();
        insertTopLevelItem(0, favoritesRoot_);
    }
    // The groups made so far by parent and name: each is found in one look-up, never by going
    // through its siblings.
    QHash<QPair<QTreeWidgetItem*, QString>, QTreeWidgetItem*> groups;
    for (const DepartmentItemInfo& leaf : leaves) {
        QTreeWidgetItem* current = favoritesRoot_;
        // Example: the path "/A/B/" yields "A" then "B". Group A is found or made under the root,
        // and B under A.
        const QStringList parts = leaf.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            const QString name = part.trimmed();
            if (name.isEmpty() || !current)
                continue;
            QTreeWidgetItem* parent = current;
            current = AddFavoritesGroup(name, parent, -1, [&groups, parent](const QString& groupName) {
                return groups.value(qMakePair(parent, groupName));
            });
            if (current)
                groups.insert(qMakePair(parent, Row(current)->info_.name), current);
        }
        // A leaf whose team or id is 0 records an empty group: its path makes the groups, and no
        // colleague is added.
        if (current && leaf.teamId != 0 && leaf.id != 0)
            AddFavoriteUser(leaf.teamId, leaf.id, leaf.memo, current, -1);
    }

    EndRebuild();
}

void DepartmentTree::CollectFavorites(QTreeWidgetItem* item, QVector<DepartmentItemInfo>& leaves) const
{
    if (!item)
        item = favoritesRoot_;
    if (!item)
        return;
    // Pre-order, children in display order.
    QVector<QTreeWidgetItem*> pending{item};
    // Children are pushed last-to-first, so they pop first-to-last and the leaves come out in
    // display order.
    while (!pending.isEmpty()) {
        QTreeWidgetItem* current = pending.takeLast();
        if (current->childCount() == 0) {
            // A childless root has no leaf to record, so an empty section collects nothing.
            if (KindOf(current) == 1)
                continue;
            DepartmentItemInfo leaf = Row(current)->info_;
            leaf.path = QLatin1Char('/') + MakeItemPath(current, QStringLiteral("/"), false, true);
            // Group records carry team and id 0, which SetFavorites reads back as "no colleague at
            // this path".
            if (leaf.kind == 2) {
                leaf.teamId = 0;
                leaf.id = 0;
            }
            leaves.append(leaf);
            continue;
        }
        for (int i = current->childCount() - 1; i >= 0; --i)
            pending.append(current->child(i));
    }
}

bool DepartmentTree::AddToFavorites(const QList<QTreeWidgetItem*>& items, QTreeWidgetItem* target, bool move,
                                    const QPoint& point)
{
    if (!target)
        target = favoritesRoot_;
    if (!target)
        return false;
    // Keeps only the topmost picks: a row below another picked row travels with that row and is
    // not handled twice.
    auto hasTakenAncestor = [](QTreeWidgetItem* row, const QList<QTreeWidgetItem*>& rows) {
        for (QTreeWidgetItem* current = row->parent(); current; current = current->parent()) {
            if (rows.contains(current))
                return true;
        }
        return false;
    };
    QList<QTreeWidgetItem*> groups;
    for (QTreeWidgetItem* row : items) {
        const int kind = KindOf(row);
        if ((kind == 1 || kind == 2) && !hasTakenAncestor(row, items))
            groups.append(row);
    }
    QList<QTreeWidgetItem*> users;
    for (QTreeWidgetItem* row : items) {
        if (KindOf(row) == 3 && !hasTakenAncestor(row, groups))
            users.append(row);
    }

    // A copy is measured as a sign-in reads the saved document back: each colleague and each group
    // without rows below it is a leaf (a department brings its empty sub-departments along), and
    // every level below the copied row counts, also of rows not made yet.
    int depth = 0;
    // A move adds no leaves, so for moves only the group depth below the moved rows is checked.
    qint64 count = users.size();
    for (QTreeWidgetItem* group : qAsConst(groups)) {
        if (move) {
            depth = qMax(depth, GroupDepth(group));
            continue;
        }
        qint64 leaves = 0;
        int levels = 0;
        MeasureCopy(group, &leaves, &levels);
        count += leaves;
        depth = qMax(depth, levels);
    }
    if (!move) {
        QVector<DepartmentItemInfo> leaves;
        CollectFavorites(nullptr, leaves);
        count += leaves.size();
        // The existing leaves are counted as well, so the limit applies to the section as it will
        // be saved after the copy.
        if (count > kMaxFavoriteLeaves) {
            MsgBox::Information(this, tr("error"),
                                tr("User Bookmarks can add up to %0 items.").arg(kMaxFavoriteLeaves), QMessageBox::Ok);
            emit sig_FavoritesEditEnded(false);
            return false;
        }
    }
    // The depth of the target's group path plus the deepest group level being brought in must stay
    // within the reader's level limit.
    if (ItemPathList(target, false).size() + depth > kMaxGroupLevels) {
        MsgBox::Information(this, tr("error"),
                            tr("Group can not be created because the maximum length is exceeded."), QMessageBox::Ok);
        emit sig_FavoritesEditEnded(false);
        return false;
    }

    // A drop position of 0 refuses the drop. A value of 2 places the rows into the target; any
    // other value places them beside it, and 3 places them after it.
    const int drop = GetDropPosition(this, !users.isEmpty(), !groups.isEmpty(), target, point);
    if (drop == 0)
        return false;
    QTreeWidgetItem* parent = target;
    int n = kIntoIndex;
    if (drop != 2) {
        parent = target->parent();
        if (!parent)
            return false;
        n = parent->indexOfChild(target) + (drop == 3 ? 1 : 0);
    }
    // Users land right after the last user row before the drop place.
    int u = qMin(n, parent->childCount());
    // Example: children [U1, U2, G1, G2] with a drop before G2 give n = 3. The scan stops at U2,
    // so u = 2 and the users land after U2, keeping users ahead of groups.
    while (u > 0 && KindOf(parent->child(u - 1)) != 3)
        --u;

    if (move) {
        auto moveAll = [&](const QList<QTreeWidgetItem*>& rows, int& index) {
            for (QTreeWidgetItem* row : rows) {
                // Taking a row out from before the insertion point shifts later rows up by one.
                // Example: moving G1 of [G1, G2, G3] to index 3 turns it into 2, which is the end
                // of [G2, G3].
                if (row->parent() == parent && parent->indexOfChild(row) <= index && index < kCopyIndex)
                    --index;
                if (MoveFavoritesItem(row, parent, index))
                    ++index;
            }
        };
        moveAll(groups, n);
        moveAll(users, u);
    } else {
        for (QTreeWidgetItem* group : qAsConst(groups)) {
            if (CopyToFavorites(group, parent, n))
                ++n;
        }
        for (QTreeWidgetItem* row : qAsConst(users)) {
            const DepartmentItemInfo& info = Row(row)->info_;
            // A copy skips colleagues already present under the drop parent instead of adding a
            // second row.
            if (!FindFavoriteUser(info.teamId, info.id, parent)
                && AddFavoriteUser(info.teamId, info.id, info.memo, parent, u))
                ++u;
        }
    }
    parent->setExpanded(true);
    return true;
}

QTreeWidgetItem* DepartmentTree::AddFavoritesGroup(const QString& name, QTreeWidgetItem* parent, int index)
{
    if (!parent)
        parent = favoritesRoot_;
    // The public overload searches the parent's children; SetFavorites passes its own hash lookup
    // instead.
    return AddFavoritesGroup(name, parent, index, [this, parent](const QString& groupName) {
        return FindFavoritesGroup(groupName, parent);
    });
}

QTreeWidgetItem* DepartmentTree::AddFavoritesGroup(const QString& name, QTreeWidgetItem* parent, int index,
                                                   const std::function<QTreeWidgetItem*(const QString&)>& find)
{
    QString cleaned = CleanGroupName(name);
    if (!parent || cleaned.isEmpty()) {
        EmitWhileEditing(false);
        return nullptr;
    }
    if (cleaned.size() > kMaxGroupNameLength) {
        const QString base = cleaned.left(kShortGroupNameLength);
        cleaned = base;
        int count = 0;
        // The base itself is tried first, then numbered variants until one is free under this
        // parent.
        while (find(cleaned))
            cleaned = QStringLiteral("%1 (%2)").arg(base).arg(++count);
        if (count == 0)
            cleaned += QStringLiteral("...");
    }
    // An existing group is returned without a signal, so adding the same name twice yields one
    // group and no edit announcement.
    if (QTreeWidgetItem* existing = find(cleaned))
        return existing;

    DepartmentTreeItem* group = NewRow(2, 0, 0, cleaned);
    group->info_.favorite = true;
    group->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (mode_ == 1)
        group->setCheckState(0, Qt::Unchecked);
    // Indexes outside the child range, such as -1, kIntoIndex and kCopyIndex, append the group
    // after the parent's existing children.
    if (index >= 0 && index < parent->childCount())
        parent->insertChild(index, group);
    else
        parent->addChild(group);
    EmitWhileEditing(true);
    return group;
}

QTreeWidgetItem* DepartmentTree::AddFavoriteUser(quint64 team, quint64 user, const QString& memo,
                                                 QTreeWidgetItem* parent, int index)
{
    if (!parent)
        parent = favoritesRoot_;
    const user_info* stored = parent ? FavoriteCandidate(team, user) : nullptr;
    if (!stored) {
        EmitWhileEditing(false);
        return nullptr;
    }
    if (QTreeWidgetItem* existing = FindFavoriteUser(team, user, parent))
        return existing;

    QString departmentName;
    // The department name comes from the pool for a colleague in a department, and from the team
    // row's name when the colleague's department index is 0.
    if (stored->department.index != 0) {
        if (const department_info* department = TeamPool::GetDepartment(team, stored->department.index))
            departmentName = department->name;
    } else if (QTreeWidgetItem* teamRow = FindTeamItem(team)) {
        departmentName = Row(teamRow)->info_.name;
    }
    DepartmentTreeItem* row = NewRow(3, team, stored->index, stored->name);
    CopyUserFields(*stored, row->info_);
    row->info_.favorite = true;
    row->info_.memo = memo;
    row->info_.departmentName = departmentName;
    row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    if (mode_ == 1 && stored->index != 0)
        row->setCheckState(0, Qt::Unchecked);
    // With -1 the favourite goes after the parent's existing leading users, so users stay ahead of
    // groups; any other index is clamped to the child count.
    const int position = index < 0 ? FirstNonUserIndex(parent) : qMin(index, parent->childCount());
    parent->insertChild(position, row);
    EmitWhileEditing(true);
    // Mode 2 shows folders only, so the favourite exists but stays hidden.
    if (mode_ == 2)
        row->setHidden(true);
    return row;
}

bool DepartmentTree::CopyToFavorites(QTreeWidgetItem* item, QTreeWidgetItem* parent, int index)
{
    if (!parent)
        parent = favoritesRoot_;
    if (!parent || !item)
        return false;
    const DepartmentItemInfo& info = Row(item)->info_;
    // A copied colleague gets an empty memo and, through -1, the place after the leading users.
    // The result is true even when the user is refused.
    if (info.kind == 3) {
        AddFavoriteUser(info.teamId, info.id, QString(), parent, -1);
        return true;
    }
    QTreeWidgetItem* group = AddFavoritesGroup(info.name, parent, index);
    if (group) {
        // The source's rows are made first, so a department copies every colleague and
        // sub-department, not only the rows already expanded.
        MakeChildRows(item);
        // The children are listed before copying, so the walk covers only the children that
        // existed when the copy of this row started.
        QList<QTreeWidgetItem*> children;
        for (int i = 0; i < item->childCount(); ++i)
            children.append(item->child(i));
        for (QTreeWidgetItem* child : qAsConst(children))
            CopyToFavorites(child, group, kCopyIndex);
    }
    return true;
}

bool DepartmentTree::MoveFavoritesItem(QTreeWidgetItem* item, QTreeWidgetItem* target, int index)
{
    if (!target)
        target = favoritesRoot_;
    // A row moved below itself would leave its subtree hanging nowhere.
    if (!target || !item || !item->parent() || IsAncestorOrSelf(item, target) || !IsFavorite(item)) {
        EmitWhileEditing(false);
        return false;
    }
    DepartmentItemInfo& info = Row(item)->info_;
    QString name = info.name;
    if (target != item->parent()) {
        if (info.kind == 3) {
            if (FindFavoriteUser(info.teamId, info.id, target)) {
                // The target already holds this colleague, so the moved row is deleted instead.
                // While editing, the removal announces true and the move then returns false.
                RemoveFavoritesItem(item);
                return false;
            }
        } else if (info.kind == 2 && FindFavoritesGroup(name, target)) {
            int count = 0;
            do {
                // Example: moving "Sales" into a group that already has "Sales" and "Sales (1)"
                // renames the moved group to "Sales (2)".
                name = QStringLiteral("%1 (%2)").arg(info.name).arg(++count);
            } while (FindFavoritesGroup(name, target));
        }
    }
    item->parent()->removeChild(item);
    if (index >= 0 && index < target->childCount())
        target->insertChild(index, item);
    else
        target->addChild(item);
    if (name != info.name) {
        info.name = name;
        item->setText(0, name);
    }
    // Users brought along by a move are hidden again in mode 2.
    if (mode_ == 2)
        HideUsers(item);
    EmitWhileEditing(true);
    return true;
}

bool DepartmentTree::RemoveFavoritesItem(QTreeWidgetItem* item)
{
    // Only favourites rows below the root can be removed, so the root itself survives.
    if (!item || !item->parent() || !IsFavorite(item)) {
        EmitWhileEditing(false);
        return false;
    }
    DeleteFavoritesRows(item);
    EmitWhileEditing(true);
    return true;
}

void DepartmentTree::RemoveFavoritesItems(const QList<QTreeWidgetItem*>& items)
{
    // Only the topmost rows are removed: removing a row deletes its subtree, so a listed
    // descendant would otherwise be removed after its row was freed.
    QList<QTreeWidgetItem*> topmost;
    for (QTreeWidgetItem* item : items) {
        bool below = false;
        for (QTreeWidgetItem* current = item->parent(); current && !below; current = current->parent())
            below = items.contains(current);
        if (!below)
            topmost.append(item);
    }
    for (QTreeWidgetItem* item : qAsConst(topmost))
        RemoveFavoritesItem(item);
}

bool DepartmentTree::RenameGroup(QTreeWidgetItem* item, const QString& name)
{
    // The name is stored as given, without the cleaning and length rules of AddFavoritesGroup.
    if (!item || name.isEmpty()) {
        EmitWhileEditing(false);
        return false;
    }
    Row(item)->info_.name = name;
    item->setText(0, name);
    EmitWhileEditing(true);
    // Only the row's own rectangle is repainted, which is enough to show the changed text.
    viewport()->update(visualItemRect(item));
    return true;
}

bool DepartmentTree::SetFavoriteMemo(QTreeWidgetItem* item, const QString& memo)
{
    if (!item) {
        EmitWhileEditing(false);
        return false;
    }
    Row(item)->info_.memo = memo;
    EmitWhileEditing(true);
    viewport()->update(visualItemRect(item));
    return true;
}

QTreeWidgetItem* DepartmentTree::FindFavoritesGroup(const QString& name, QTreeWidgetItem* parent) const
{
    if (!parent)
        parent = favoritesRoot_;
    // Lookups succeed only for favourites rows, so an organisation row passed as parent finds
    // nothing.
    if (!IsFavorite(parent))
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        QTreeWidgetItem* child = parent->child(i);
        // Only direct children are compared, by exact stored name.
        if (KindOf(child) == 2 && Row(child)->info_.name == name)
            return child;
    }
    return nullptr;
}

QTreeWidgetItem* DepartmentTree::FindFavoriteUser(quint64 team, quint64 user, QTreeWidgetItem* parent) const
{
    if (!parent)
        parent = favoritesRoot_;
    if (!IsFavorite(parent))
        return nullptr;
    const user_info* stored = TeamPool::GetUser(team, user, 0);
    // A user the pool does not hold is never reported as present, even if a row for it exists.
    if (!stored || stored->index == 0)
        return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        const DepartmentItemInfo& info = Row(parent->child(i))->info_;
        if (info.kind == 3 && info.teamId == team && info.id == user)
            return parent->child(i);
    }
    return nullptr;
}

int DepartmentTree::GroupDepth(QTreeWidgetItem* item) const
{
    // Counts group levels from this row down over the made rows; colleagues count 0. Example:
    // group G1 holding group G2 holding a colleague gives 2.
    if (KindOf(item) != 2)
        return 0;
    int deepest = 0;
    for (int i = 0; i < item->childCount(); ++i)
        deepest = qMax(deepest, GroupDepth(item->child(i)));
    return 1 + deepest;
}

// Example: department D holding an empty sub-department E and colleagues U1 and U2 gives 3 leaves
// (U1, U2, E) and 2 levels.
void DepartmentTree::MeasureCopy(QTreeWidgetItem* item, qint64* leaves, int* levels) const
{
    *leaves = 0;
    *levels = 0;
    // Iteratively: an organisation can be deeper than the stack allows.
    QVector<QPair<QTreeWidgetItem*, int>> pending{qMakePair(item, 1)};
    while (!pending.isEmpty()) {
        const QPair<QTreeWidgetItem*, int> current = pending.takeLast();
        QTreeWidgetItem* row = current.first;
        if (KindOf(row) == 3) {
            ++*leaves;
            continue;
        }
        *levels = qMax(*levels, current.second);
        // Rows not made yet are made here, so the count covers the whole organisation below the
        // row.
        MakeChildRows(row);
        if (row->childCount() == 0)
            ++*leaves;
        for (int i = 0; i < row->childCount(); ++i)
            pending.append(qMakePair(row->child(i), current.second + 1));
    }
}

// Example: children [U1, U2, G1] give 2. A colleague row or a null row gives 0.
int DepartmentTree::FirstNonUserIndex(QTreeWidgetItem* item) const
{
    if (!item || KindOf(item) == 3)
        return 0;
    int index = 0;
    while (index < item->childCount() && KindOf(item->child(index)) == 3)
        ++index;
    return index;
}

// Hides every colleague row at or below the row, at every depth.
void DepartmentTree::HideUsers(QTreeWidgetItem* item)
{
    if (!item)
        return;
    if (KindOf(item) == 3)
        item->setHidden(true);
    for (int i = 0; i < item->childCount(); ++i)
        HideUsers(item->child(i));
}

// The row counts as its own ancestor, so a row and any row below it both give true.
bool DepartmentTree::IsAncestorOrSelf(QTreeWidgetItem* ancestor, QTreeWidgetItem* item) const
{
    for (QTreeWidgetItem* current = item; current; current = current->parent()) {
        if (current == ancestor)
            return true;
    }
    return false;
}
