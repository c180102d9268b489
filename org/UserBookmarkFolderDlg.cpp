/*
 * Lets the user pick a favourites group and edit the dialog's copy of the favourites in a
 * DepartmentTree that allows one selected row and drag and drop. A right click on a row fills a
 * context menu whose add, rename and delete actions depend on the row's kind and on how many rows
 * are selected. Each edit first switches the tree's favourites state to editing and does nothing
 * if the tree refuses. The caller fills the dialog with SetInitData before exec(), then reads
 * GetFavorites and GetSelectedPath afterwards.
 */
#include "org/UserBookmarkFolderDlg.h"

#include "org/ChooserForm.h"
#include "org/DepartmentFavoritesNameDlg.h"
#include "org/DepartmentTree.h"
#include "org/DepartmentTreeItem.h"
#include "widgets/KitStyle.h"
#include "widgets/QSkinButton.h"

#include <QtGui/QKeySequence>
#include <QtWidgets/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QMenu>

namespace {

// The static_cast does no check, so every row passed here must be a DepartmentTreeItem; a null row
// gives null.
const DepartmentItemInfo* InfoOrNull(const QTreeWidgetItem* item)
{
    return item ? &static_cast<const DepartmentTreeItem*>(item)->info_ : nullptr;
}

}  // namespace

UserBookmarkFolderDlg::UserBookmarkFolderDlg(QWidget* parent)
    : QDialog(parent)
{
    // The actions are made before BuildForm so the slots connected below can find them.
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("menu_"));
    addGroupAction_ = new QAction(tr("Add group"), this);
    renameGroupAction_ = new QAction(tr("Rename group"), this);
    deleteAction_ = new QAction(tr("Delete"), this);
    BuildForm();
    // Removes the title bar's help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    depTree_->setHeaderHidden(true);
    depTree_->SetMode(2);
    depTree_->setSelectionMode(QAbstractItemView::SingleSelection);
    depTree_->EnableDragDrop();
    connect(depTree_, &DepartmentTree::sig_RButtonClicked, this, &UserBookmarkFolderDlg::OnDepartmentRButtonClick);

    ChooserForm::SkinOkCancel(okButton_, cancelButton_);
    connect(okButton_, &QAbstractButton::clicked, this, &UserBookmarkFolderDlg::OnOkButtonClicked);
    connect(cancelButton_, &QAbstractButton::clicked, this, &UserBookmarkFolderDlg::OnCancelButtonClicked);

    connect(addGroupAction_, &QAction::triggered, this, &UserBookmarkFolderDlg::OnAddFavoritesGroupAction);
    connect(renameGroupAction_, &QAction::triggered, this, &UserBookmarkFolderDlg::OnRenameFavoritesAction);
    renameGroupAction_->setShortcut(QKeySequence(Qt::Key_F2));
    // Added to the dialog as well, so F2 and Delete work while the menu is closed.
    addAction(renameGroupAction_);
    connect(deleteAction_, &QAction::triggered, this, &UserBookmarkFolderDlg::OnDelFavoritesAction);
    deleteAction_->setShortcut(QKeySequence(QKeySequence::Delete));
    addAction(deleteAction_);
}

void UserBookmarkFolderDlg::BuildForm()
{
    setObjectName(QStringLiteral("UserBookmarkFolderDlg"));
    resize(290, 400);
    setMinimumSize(290, 400);
    setStyleSheet(QStringLiteral("background: %1").arg(KitStyle::Sheet(KitStyle::White())));
    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    depTree_ = new DepartmentTree(this);
    depTree_->setObjectName(QStringLiteral("depTree_"));
    depTree_->setFrameShape(QFrame::NoFrame);
    depTree_->headerItem()->setText(0, QStringLiteral("1"));
    verticalLayout->addWidget(depTree_);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setStyleSheet(KitStyle::LineSheet());
    verticalLayout->addWidget(line);
    QWidget* widget = ChooserForm::BuildButtonRow(this, QStringLiteral("widget"), QSize(100, 40),
                                                  QMargins(11, 11, 11, 11), true, okButton_, cancelButton_);
    verticalLayout->addWidget(widget);

    setWindowTitle(tr("Add as favorites"));
    okButton_->setText(tr("Add"));
    cancelButton_->setText(tr("Cancel"));
}

void UserBookmarkFolderDlg::SetInitData(const QVector<DepartmentItemInfo>& favorites)
{
    depTree_->SetFavorites(favorites);
    // The string only names the caller to the tree.
    depTree_->SetFavoritesState(DepartmentTree::kFavoritesIdle, QStringLiteral("UserBookmarkFolderDlg::SetInitData"));
    // The first top-level row is selected, made current and expanded, so the dialog opens on it
    // with its groups visible; with no rows nothing is selected and Add does nothing.
    if (QTreeWidgetItem* top = depTree_->topLevelItem(0)) {
        top->setSelected(true);
        depTree_->setCurrentItem(top);
        top->setExpanded(true);
    }
}

QVector<DepartmentItemInfo> UserBookmarkFolderDlg::GetFavorites() const
{
    QVector<DepartmentItemInfo> favorites;
    // Reads the copy back from the tree as it now stands, so adds, renames, deletes and moves are
    // included.
    depTree_->CollectFavorites(nullptr, favorites);
    return favorites;
}

QStringList UserBookmarkFolderDlg::GetSelectedPath() const
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // Returns an empty list when no row is selected.
    return selected.isEmpty() ? QStringList() : depTree_->ItemPathList(selected.first(), false);
}

QTreeWidgetItem* UserBookmarkFolderDlg::SelectedFavoritesRow(bool rootAllowed) const
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // No selection or several selected rows both give null.
    if (selected.size() != 1)
        return nullptr;
    const DepartmentItemInfo* info = InfoOrNull(selected.first());
    // Rename passes false, so the root (kind 1) gives null there while a group (kind 2) passes;
    // add passes true and accepts either.
    if (!info->favorite || !(info->kind == 2 || (rootAllowed && info->kind == 1)))
        return nullptr;
    return selected.first();
}

void UserBookmarkFolderDlg::OnOkButtonClicked()
{
    // Without a selection the click is ignored and the dialog stays open.
    if (!depTree_->selectedItems().isEmpty())
        accept();
}

void UserBookmarkFolderDlg::OnCancelButtonClicked()
{
    reject();
}

void UserBookmarkFolderDlg::OnDepartmentRButtonClick(QPoint globalPt, QTreeWidgetItem*)
{
    // The row is found from the click point; the row passed with the signal is not used.
    QTreeWidgetItem* item = depTree_->itemAt(depTree_->viewport()->mapFromGlobal(globalPt));
    if (!item || item->isDisabled())
        return;
    menu_->clear();
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    // The menu gets actions only when the clicked row's top-level ancestor is a favourite.
    const DepartmentItemInfo* top = InfoOrNull(depTree_->GetTeamItem(item));
    if (!selected.isEmpty() && top && top->favorite) {
        const int kind = InfoOrNull(item)->kind;
        // The kind is the clicked row's, not the selection's: one selected row and a clicked group
        // give Add, Rename and Delete; a clicked root gives Add only; several selected rows give
        // Delete only.
        if (selected.size() == 1 && (kind == 1 || kind == 2))
            menu_->addAction(addGroupAction_);
        if (selected.size() == 1 && kind == 2)
            menu_->addAction(renameGroupAction_);
        if (kind != 1)
            menu_->addAction(deleteAction_);
    }
    // An empty menu is not shown; otherwise it opens without blocking at the click point.
    if (!menu_->actions().isEmpty()) {
        menu_->move(globalPt);
        menu_->show();
    }
}

void UserBookmarkFolderDlg::OnAddFavoritesGroupAction()
{
    QTreeWidgetItem* parent = SelectedFavoritesRow(true);
    // When CheckGroupLevel refuses the parent, nothing is asked.
    if (!parent || !DepartmentFavoritesNameDlg::CheckGroupLevel(this, depTree_, parent))
        return;
    // The tree must accept the editing state before any edit; a refusal leaves the tree unchanged.
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("UserBookmarkFolderDlg::OnAddFavoritesGroupAction")))
        return;
    DepartmentFavoritesNameDlg::AskNewGroup(this, depTree_, parent);
}

void UserBookmarkFolderDlg::OnRenameFavoritesAction()
{
    QTreeWidgetItem* group = SelectedFavoritesRow(false);
    // The root has no parent, so this check rejects it.
    if (!group || !group->parent())
        return;
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("UserBookmarkFolderDlg::OnRenameFavoritesAction")))
        return;
    DepartmentFavoritesNameDlg::AskRename(this, depTree_, group);
}

void UserBookmarkFolderDlg::OnDelFavoritesAction()
{
    const QList<QTreeWidgetItem*> selected = depTree_->selectedItems();
    const DepartmentItemInfo* first = selected.isEmpty() ? nullptr : InfoOrNull(selected.first());
    // Only the first selected row is checked (a favourite, not the root) before the whole
    // selection is passed on.
    if (!first || !first->favorite || first->kind == 1)
        return;
    if (!depTree_->SetFavoritesState(DepartmentTree::kFavoritesEditing,
                                     QStringLiteral("UserBookmarkFolderDlg::OnDelFavoritesAction")))
        return;
    depTree_->RemoveFavoritesItems(selected);
}
