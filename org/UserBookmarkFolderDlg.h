#pragma once

#include "org/DepartmentItemInfo.h"

#include <QtCore/QPoint>
#include <QtCore/QStringList>
#include <QtCore/QVector>
#include <QtWidgets/QDialog>

class DepartmentTree;
class QAction;
class QMenu;
class QSkinButton;
class QTreeWidgetItem;

// Picks the favourites group that colleagues are added to. It edits its own copy of the
// favourites (groups only; the favourite colleagues are there but hidden): groups can be added,
// renamed, deleted and moved by drag and drop. The caller takes the copy back whatever the
// result, and on Add (exec() gives 1) the path of the chosen group.
class UserBookmarkFolderDlg : public QDialog
{
    Q_OBJECT

public:
    explicit UserBookmarkFolderDlg(QWidget* parent = nullptr);

    // Builds the tree from the leaves and selects the favourites root; called once before exec().
    void SetInitData(const QVector<DepartmentItemInfo>& favorites);
    QVector<DepartmentItemInfo> GetFavorites() const;
    // The group names from the top down to the selected group, the root left out.
    QStringList GetSelectedPath() const;
    DepartmentTree* GetTree() const { return depTree_; }

public slots:
    void OnOkButtonClicked();
    void OnCancelButtonClicked();
    void OnDepartmentRButtonClick(QPoint globalPt, QTreeWidgetItem* item);
    void OnAddFavoritesGroupAction();
    void OnRenameFavoritesAction();
    void OnDelFavoritesAction();

private:
    void BuildForm();
    // The single selected favourites row, when it is of one of the kinds (1 root, 2 group).
    QTreeWidgetItem* SelectedFavoritesRow(bool rootAllowed) const;

    QMenu* menu_ = nullptr;
    QAction* addGroupAction_ = nullptr;
    QAction* renameGroupAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    DepartmentTree* depTree_ = nullptr;
    QSkinButton* okButton_ = nullptr;
    QSkinButton* cancelButton_ = nullptr;
};
