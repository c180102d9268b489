#pragma once

#include "org/DepartmentItemInfo.h"

#include <QtWidgets/QTreeWidgetItem>

// One row of the organisation tree; its record says what it shows.
class DepartmentTreeItem : public QTreeWidgetItem
{
public:
    DepartmentTreeItem();
    ~DepartmentTreeItem() override;

    // Users before departments before teams; within a kind by name.
    bool operator<(const QTreeWidgetItem& other) const override;

    // The record of a row of the organisation tree (every row of it is one of these).
    static DepartmentItemInfo& InfoOf(QTreeWidgetItem* item) { return static_cast<DepartmentTreeItem*>(item)->info_; }

    DepartmentItemInfo info_;
};
