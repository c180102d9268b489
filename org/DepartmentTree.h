#pragma once

// The organisation tree: one top-level row per team with its departments nested below and the
// colleagues under their departments, and above the teams the favourites root. One class serves
// four windows through its mode: 0 colleague window, 1 people chooser (check boxes, no own row),
// 2 bookmark folder dialog (favourite users hidden), 3 department chooser (no users, team rows not
// selectable, no favourites).
//
// Rebuilds keep the expanded and selected rows and the scroll position of rows that still exist;
// a rebuild asked for while busy or dragging waits for the pending-rebuild timer. Organisation rows
// live from one build to the next and are indexed by team and own index, so lookups do not walk
// the tree. Expanding a team or department asks for the pictures and the presence of up to 200 of
// its colleagues.

#include "api/TeamRecords.h"
#include "org/TreeItemState.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QPair>
#include <QtCore/QSet>
#include <QtCore/QVector>
#include <QtWidgets/QTreeWidget>

#include <memory>

class DepartmentTreeItem;
class Holvikapi;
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

    // Team 0 finds the favourites root.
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

    void CollectUserItems(QTreeWidgetItem* item, QVector<QTreeWidgetItem*>& items) const;
    void CollectUserIds(QTreeWidgetItem* item, QVector<quint64>& users) const;
    // The users of the rows; the result is their common team, 0 when mixed or when none.
    quint64 GetSelectedUsers(const QList<QTreeWidgetItem*>& items, QVector<quint64>& users) const;
    // Per team, the colleagues of the rows from the viewport's top to the last row starting
    // inside it.
    void GetVisibleUsers(QMap<quint64, QSet<quint64>>& users) const;

    bool IsDragged(QTreeWidgetItem* item) const;
    DepartmentTreeItem* ItemFromIndex(const QModelIndex& index) const;

    static void _get_user_pcstatus_team_finished_callback(void* context, common_Ret* result);

    // Test seam: the pending-rebuild interval (1000 ms).
    static void SetPendingRebuildIntervalForTest(int ms);

signals:
    void sig_ItemChecked(QTreeWidgetItem* item, int col);

public slots:
    void OnItemExpanded(QTreeWidgetItem* item);
    void OnItemCollapsed(QTreeWidgetItem* item);
    void OnItemSelectionChanged();
    void OnLanguageChanged();
    void OnProfileChanged(QVector<user_info> users);

private slots:
    void OnPendingRebuildTimer();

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

    void AddDepartments(quint64 team, const QList<department_info>& departments);
    void AddUsers(quint64 team, const QList<user_info>& users);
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

    int mode_ = 0;
    QMap<quint64, DepartmentTreeItem*> teamItems_;
    QMap<quint64, DepartmentTreeItem*> departmentItems_;
    QHash<QPair<quint64, quint64>, DepartmentTreeItem*> departmentIndex_;
    QHash<UserKey, DepartmentTreeItem*> userIndex_;
    DepartmentTreeItem* favoritesRoot_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
    std::unique_ptr<WaitCursor> waitCursor_;
    QVector<TreeItemState> expandedState_;
    QVector<TreeItemState> selectedState_;
    int scrollValue_ = 0;
    QList<team_info> pendingTeams_;
    bool busy_ = false;
    // A drag started by this tree (its handling comes with drag and drop): rebuilds wait, and the
    // rows paint their drop markers.
    bool dragging_ = false;
    bool dragHasUsers_ = false;
    bool dragHasGroups_ = false;
    QList<QTreeWidgetItem*> draggedItems_;
    QTimer* pendingRebuildTimer_ = nullptr;
    QSet<quint64> checkedUsers_;
};
