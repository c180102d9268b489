#pragma once

// The organisation tree: one top-level row per team with its departments nested below and the
// colleagues under their departments, and above the teams the favourites root. One class serves
// four windows through its mode: 0 colleague window, 1 people chooser (check boxes, no own row),
// 2 bookmark folder dialog (favourite users hidden), 3 department chooser (no users, team rows not
// selectable, no favourites).
//
// Rebuilds keep the expanded and selected rows and the scroll position of rows that still exist;
// a rebuild asked for while busy or dragging waits for the pending-rebuild timer. A build makes
// only the team rows and works out where every other row goes (DepartmentTreeLayout); the rows
// below a team or department are made when it is expanded, or when something needs them: a
// lookup of one of them, a walk over its colleague rows, a check mark carried down, or
// expandAll (which makes them all). Walks that need only what the rows would show (user ids, tool
// tips, the search) make nothing but the search's hits. Made rows live until the next build and are indexed by team and own index. Expanding a
// team or department asks for the pictures and the presence of up to 200 of its colleagues.
//
// The favourites section (DepartmentTreeFavorites.cpp): nested groups and copies of colleagues
// under the root, users ahead of groups at every level, guarded by the favourites state (none,
// idle, loading, editing). They travel as leaf records: a favourite colleague with the bookmark
// path of its group, or an empty group with its own path ("/", then each group name followed by
// "/"). Every change made while editing is announced by sig_FavoritesEditEnded(true), every
// refusal by false.
//
// Interaction (DepartmentTreeInteraction.cpp): check boxes of mode 1 travel down and up the tree,
// keys, the right button, tool tips 500 ms after the mouse rests, and drag and drop: colleagues
// dragged out to a chat window, rows dragged onto the favourites section, files dropped on a
// colleague. A drag runs a nested event loop that cannot run without a display, so its
// bookkeeping is split out: BeginDrag before the loop, EndDrag after it; "started by this tree"
// is dragging_.

#include "api/TeamRecords.h"
#include "org/DepartmentTreeLayout.h"
#include "org/TreeItemState.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QPoint>
#include <QtCore/QSet>
#include <QtCore/QUrl>
#include <QtCore/QVector>
#include <QtWidgets/QTreeWidget>

#include <functional>

#include <memory>

class DepartmentTreeItem;
class Holvikapi;
struct DepartmentItemInfo;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QTimer;
class WaitCursor;
struct common_Ret;

class DepartmentTree : public QTreeWidget
{
    Q_OBJECT
    friend class DepartmentTreeItemDelegate;

public:
    explicit DepartmentTree(QWidget* parent = nullptr);
    ~DepartmentTree() override;

    void SetMode(int mode);
    int GetMode() const { return mode_; }

    // Rebuilds the organisation rows for the teams, in list order.
    void InitAllDepartment(const QList<team_info>& teams);
    void ClearAll();
    // While busy a rebuild waits; clearing it starts the pending-rebuild timer.
    void SetBusy(bool busy);
    bool IsBusy() const { return busy_; }
    bool IsBuilding() const;
    // Users shown checked by the next build in mode 1.
    void SetCheckedUsers(const QSet<quint64>& users);

    void ExpandTeams();
    void ExpandWithParents(QTreeWidgetItem* item, bool expand);

    // Team 0 finds the favourites root. A department is found with the rows below it made, a
    // colleague with the rows beside it.
    QTreeWidgetItem* FindTeamItem(quint64 team) const;
    QTreeWidgetItem* FindDepartmentItem(quint64 team, quint64 department) const;
    QTreeWidgetItem* FindUserItem(quint64 team, quint64 user, quint64 organization) const;
    // The first kind 1 row at or above the row (a team row or the favourites root).
    QTreeWidgetItem* GetTeamItem(QTreeWidgetItem* item) const;
    // A row of the favourites section by the names of its groups (and, for a user, its own name).
    QTreeWidgetItem* FindFavoritesItem(const QStringList& path, quint64 team, quint64 user) const;
    QTreeWidgetItem* GetFavoritesRoot() const;

    QStringList GetDepartmentPath(quint64 team, quint64 department) const;
    QString GetDepartmentPathText(quint64 team, quint64 department, const QString& separator) const;
    QStringList ItemPathList(QTreeWidgetItem* item, bool includeTop) const;
    QString MakeItemPath(QTreeWidgetItem* item, const QString& separator, bool includeTop,
                         bool trailingSeparator) const;

    // The rows below a team or department row exist after this (a no-op for other rows).
    void MakeChildRows(QTreeWidgetItem* item) const;
    // Every organisation row exists after this.
    void MakeAllRows();
    // The rows in display order, the favourites section left out, without making rows: `visit`
    // gets the record each row has or would have, and `row` makes that row and gives its own
    // record. The walk stops when `visit` returns false.
    using RowVisitor = std::function<bool(const DepartmentItemInfo& record,
                                          const std::function<DepartmentItemInfo*()>& row)>;
    void VisitOrganisationRows(const RowVisitor& visit);

    // Makes the rows below the row.
    void CollectUserItems(QTreeWidgetItem* item, QVector<QTreeWidgetItem*>& items) const;
    void CollectUserIds(QTreeWidgetItem* item, QVector<quint64>& users) const;
    // The users of the rows; the result is their common team, 0 when mixed or when none.
    quint64 GetSelectedUsers(const QList<QTreeWidgetItem*>& items, QVector<quint64>& users) const;
    // Per team, the colleagues of the rows from the viewport's top to the last row starting
    // inside it.
    void GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const;

    bool IsDragged(QTreeWidgetItem* item) const;
    DepartmentTreeItem* ItemFromIndex(const QModelIndex& index) const;

    // ---- favourites ----
    enum FavoritesState { kFavoritesNone = 0, kFavoritesIdle = 1, kFavoritesLoading = 2, kFavoritesEditing = 3 };
    // Refuses none -> editing, loading -> editing and editing -> loading; logs every answer with
    // the caller's name.
    bool SetFavoritesState(int state, const QString& caller);
    int GetFavoritesState() const { return favoritesState_; }
    // Replaces the whole section with the leaves.
    void SetFavorites(const QVector<DepartmentItemInfo>& leaves);
    // The leaves of the row's subtree (null: the whole section), depth first.
    void CollectFavorites(QTreeWidgetItem* item, QVector<DepartmentItemInfo>& leaves) const;
    // Copies organisation rows into the section, or (move) rearranges rows of the section, at the
    // drop position on the target (null: the root); point (0, 0) means no position. Refuses
    // more than 1000 leaves and more than 100 group levels with a message.
    bool AddToFavorites(const QList<QTreeWidgetItem*>& items, QTreeWidgetItem* target, bool move, const QPoint& point);
    // Finds or creates the group (index -1: appended).
    QTreeWidgetItem* AddFavoritesGroup(const QString& name, QTreeWidgetItem* parent, int index);
    // Finds or creates the favourite (index -1: after the parent's leading users).
    QTreeWidgetItem* AddFavoriteUser(quint64 team, quint64 user, const QString& memo, QTreeWidgetItem* parent,
                                     int index);
    bool CopyToFavorites(QTreeWidgetItem* item, QTreeWidgetItem* parent, int index);
    bool MoveFavoritesItem(QTreeWidgetItem* item, QTreeWidgetItem* target, int index);
    bool RemoveFavoritesItem(QTreeWidgetItem* item);
    // Removes each row with everything below it; rows below another row of the list go with it.
    void RemoveFavoritesItems(const QList<QTreeWidgetItem*>& items);
    bool RenameGroup(QTreeWidgetItem* item, const QString& name);
    bool SetFavoriteMemo(QTreeWidgetItem* item, const QString& memo);
    QTreeWidgetItem* FindFavoritesGroup(const QString& name, QTreeWidgetItem* parent) const;
    QTreeWidgetItem* FindFavoriteUser(quint64 team, quint64 user, QTreeWidgetItem* parent) const;
    int GroupDepth(QTreeWidgetItem* item) const;
    // What a copy of the row adds to the saved favourites: its leaves (colleagues and groups
    // without rows below them) and its group levels, its own included. Makes the rows below it.
    void MeasureCopy(QTreeWidgetItem* item, qint64* leaves, int* levels) const;
    // The index after the row's leading user rows.
    int FirstNonUserIndex(QTreeWidgetItem* item) const;
    void HideUsers(QTreeWidgetItem* item);
    bool IsAncestorOrSelf(QTreeWidgetItem* ancestor, QTreeWidgetItem* item) const;

    // ---- interaction ----
    void EnableDragDrop();
    // The colleagues of the dragged rows (the selected rows when no drag runs), without duplicates.
    void GetDraggedUsers(QVector<quint64>& users) const;
    bool GetDraggedTeam(quint64& team) const;
    bool IsDragging() const { return dragging_; }
    // The bookkeeping around the drag loop (startDrag runs BeginDrag, the loop, EndDrag); tests
    // call them around synthesized drag events.
    bool BeginDrag();
    void EndDrag();
    // The expanded rows kept around a drop.
    void SaveExpandedItems();
    void ReExpandSavedItems();
    static QString MakeUserToolTip(const user_info& user, const QString& memo);

    static void _get_user_pcstatus_team_finished_callback(void* context, common_Ret* result);

    // Test seam: the pending-rebuild interval (1000 ms).
    static void SetPendingRebuildIntervalForTest(int ms);

    // Test seam: the tool-tip, hover-expand and auto-scroll intervals (500, 1000, 100 ms).
    static void SetInteractionIntervalsForTest(int toolTipMs, int hoverExpandMs, int autoScrollMs);

signals:
    void sig_ItemChecked(QTreeWidgetItem* item, int col);
    void sig_ItemUnchecked(QTreeWidgetItem* item, int col);
    void sig_FavoritesEditEnded(bool success);
    void sig_RButtonClicked(QPoint globalPt, QTreeWidgetItem* item);
    void sig_KeyEnter();
    void sig_DropFile(QList<QUrl>& urls);

public slots:
    // Makes every row, then expands them all.
    void expandAll();
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnItemCollapsed(QTreeWidgetItem* item);
    void OnItemSelectionChanged();
    void OnLanguageChanged();
    void OnProfileChanged(QVector<user_info> users);
    void OnItemChanged(QTreeWidgetItem* item, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private slots:
    void OnPendingRebuildTimer();
    void OnToolTipTimer();
    void OnHoverExpandTimer();
    void OnAutoScrollTimer();

private:
    struct UserKey
    {
        quint64 team;
        quint64 user;
        quint64 organization;
        bool operator==(const UserKey& other) const
        {
            return team == other.team && user == other.user && organization == other.organization;
        }
    };
    friend uint qHash(const UserKey& key, uint seed);

    // Starts a rebuild (wait cursor, updates off, the state to restore); false while one runs.
    bool BeginRebuild();
    void EndRebuild();
    // The layout node behind a team or department row whose rows this tree makes, or -1.
    int NodeOfRow(const QTreeWidgetItem* item, DepartmentTreeLayout** layout) const;
    void MakeNode(quint64 team, DepartmentTreeLayout& layout, int node) const;
    // Makes the rows of the node's ancestors and of the node itself.
    void MakePath(quint64 team, DepartmentTreeLayout& layout, int node) const;
    // The colleagues below the row, depth first in display order, without making rows.
    void VisitUsersBelow(QTreeWidgetItem* item, const std::function<void(quint64 team, quint64 user)>& visit) const;
    // Mode 1: checks the rows of the users to show checked, expanding their departments.
    void CheckPresetUsers(quint64 team, const QVector<const user_info*>& users);
    DepartmentTreeItem* TakeFavoritesRoot();
    void PutBackFavoritesRoot(DepartmentTreeItem* root);
    void SaveExpandedState();
    void SaveExpandedState(QTreeWidgetItem* item);
    void SaveSelection();
    void RestoreExpandedState();
    void RestoreSelection();
    TreeItemState StateOf(QTreeWidgetItem* item) const;
    QTreeWidgetItem* FindStateItem(const TreeItemState& state, bool selection) const;
    void RequestProfilePicture(const DepartmentTreeItem* row);
    void ClearRows();
    void SetUpInteractionTimers();
    DepartmentTreeItem* NewFavoritesRoot();
    // AddFavoritesGroup with the parent's groups looked up by `find` (by name).
    QTreeWidgetItem* AddFavoritesGroup(const QString& name, QTreeWidgetItem* parent, int index,
                                       const std::function<QTreeWidgetItem*(const QString&)>& find);
    // Takes a favourites row out of the tree and deletes it with its subtree, forgetting every
    // pointer this tree keeps to those rows.
    void DeleteFavoritesRows(QTreeWidgetItem* item);
    void EmitWhileEditing(bool success);
    void PropagateCheckState(QTreeWidgetItem* item, int column);
    bool AllowsDrop(QDragMoveEvent* event, QTreeWidgetItem* target);

    int mode_ = 0;
    // Per team; rows are made (and indexed) from const lookups.
    mutable QHash<quint64, DepartmentTreeLayout> layouts_;
    mutable QHash<QPair<quint64, quint64>, DepartmentTreeItem*> departmentIndex_;
    mutable QHash<UserKey, DepartmentTreeItem*> userIndex_;
    // Profile changes heard for colleagues whose rows are not made yet: the rows take them.
    QHash<UserKey, user_info> changedProfiles_;
    DepartmentTreeItem* favoritesRoot_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
    std::unique_ptr<WaitCursor> waitCursor_;
    QVector<TreeItemState> expandedState_;
    QVector<TreeItemState> selectedState_;
    int scrollValue_ = 0;
    QList<team_info> pendingTeams_;
    bool busy_ = false;
    // A drag started by this tree: rebuilds wait, tool tips stay away, and the rows paint their
    // drop markers.
    bool dragging_ = false;
    bool dragFromFavorites_ = false;
    bool dragHasUsers_ = false;
    bool dragHasGroups_ = false;
    QList<QTreeWidgetItem*> draggedItems_;
    QTreeWidgetItem* hoverItem_ = nullptr;
    QList<QTreeWidgetItem*> expandedItems_;
    int favoritesState_ = kFavoritesNone;
    QTimer* pendingRebuildTimer_ = nullptr;
    QTimer* toolTipTimer_ = nullptr;
    QTimer* hoverExpandTimer_ = nullptr;
    QTimer* autoScrollTimer_ = nullptr;
    QSet<quint64> checkedUsers_;
    QList<QTreeWidgetItem*> preCheckedItems_;
    // The row whose children a check change is being carried down to.
    QTreeWidgetItem* settingChildrenOf_ = nullptr;
};
