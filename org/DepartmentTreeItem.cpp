/*
 * Gives organisation rows their sort order; rows of any other item type fall back to the base
 * class comparison.
 */
#include "org/DepartmentTreeItem.h"

DepartmentTreeItem::DepartmentTreeItem()
    : QTreeWidgetItem(0)
{
}

DepartmentTreeItem::~DepartmentTreeItem() = default;

bool DepartmentTreeItem::operator<(const QTreeWidgetItem& other) const
{
    const auto* row = dynamic_cast<const DepartmentTreeItem*>(&other);
    if (!row)
        return QTreeWidgetItem::operator<(other);
    if (info_.kind != row->info_.kind)
        return info_.kind > row->info_.kind;
    return info_.name < row->info_.name;
}
