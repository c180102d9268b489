#pragma once

// The department chooser: the departments of one team in a tree under a search field, an add
// button below it, and the chosen departments beside it. Only the topmost departments are kept:
// a department under a chosen one is folded into it, and the user is told so. Select ends the
// dialog with 1024 and the chosen indexes in departments_, in the order of the list; it refuses
// an empty choice. Cancel ends it with 4194304, Escape and the close box with 0.

#include <QtCore/QList>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class ColleagueSearchLine;
class DepartmentTree;
class JoinList;
class QListWidgetItem;
class QSkinButton;
class QTreeWidgetItem;
class SearchEdit;
struct TreeItemState;

class DepartmentSelectDlg : public QDialog
{
    Q_OBJECT

public:
    // The departments chosen so far; those the team no longer has are dropped at the first show.
    DepartmentSelectDlg(quint64 team, const QVector<quint64>& departments, QWidget* parent = nullptr);
    ~DepartmentSelectDlg() override;

    // On entry the caller's choice; after Select the chosen indexes in list order.
    QVector<quint64> departments_;

public slots:
    void OnAddButtonClicked();
    void OnSearchEditReturnPressed();
    void OnOkButtonClicked();
    void OnCancelButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildForm();
    void InitOnFirstShow();
    void UpdateAddButtonText(int count);
    // Drops every row that lies below another row of the list; false for an empty list.
    static bool RemoveChildDepartments(DepartmentTree* tree, QList<QTreeWidgetItem*>& rows, bool& removed);
    static bool HasAncestorIn(DepartmentTree* tree, const QList<QTreeWidgetItem*>& rows, QTreeWidgetItem* row);
    // Refills the chosen list with the department rows, each once.
    void SetJoinItems(const QList<QTreeWidgetItem*>& rows);
    void AddJoinItem(QTreeWidgetItem* row);
    void SelectSearchHit(const TreeItemState& hit);

    bool firstShow_ = true;
    quint64 teamId_;
    ColleagueSearchLine* searchLine_ = nullptr;

    SearchEdit* searchEdit_ = nullptr;
    DepartmentTree* depTree_ = nullptr;
    QSkinButton* addButton_ = nullptr;
    JoinList* joinList_ = nullptr;
    QSkinButton* okButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
