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

    DepartmentItemInfo info_;
};
