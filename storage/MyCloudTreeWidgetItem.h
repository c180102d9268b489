#pragma once

#include "api/FileRecords.h"

#include <QtWidgets/QTreeWidgetItem>

// One row of the cloud file chooser's list: a copy of its file.
class MyCloudTreeWidgetItem : public QTreeWidgetItem
{
public:
    explicit MyCloudTreeWidgetItem(const file_info& info) : info_(info) {}

    const file_info& Info() const { return info_; }

private:
    file_info info_;
};
