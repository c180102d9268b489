#pragma once

#include "storage/StorageHeaderViewBase.h"

// The header above the attached-files manager's list (10-point grey labels, no own section clicks;
// the skinned header still reports clicks on its sortable columns).
class AttachFileListHeaderView : public StorageHeaderViewBase
{
    Q_OBJECT

public:
    explicit AttachFileListHeaderView(QWidget* parent = nullptr) : StorageHeaderViewBase(parent) {}
};
