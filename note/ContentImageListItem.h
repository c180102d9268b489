#pragma once

#include "api/FileRecords.h"

#include <QtWidgets/QListWidgetItem>

// One row of the content image list: a copy of the attached image's or video's record.
class ContentImageListItem : public QListWidgetItem
{
public:
    explicit ContentImageListItem(const file_info& info);
    ~ContentImageListItem() override;

    file_info info_;
};
