#pragma once

#include "storage/StorageHeaderViewBase.h"

// The header above the shared-files window's list (10-point grey labels, no own section clicks;
// the skinned header still reports clicks on its sortable columns).
class StorageFileListHeaderView : public StorageHeaderViewBase
{
    Q_OBJECT

public:
    explicit StorageFileListHeaderView(QWidget* parent = nullptr) : StorageHeaderViewBase(parent) {}
};
