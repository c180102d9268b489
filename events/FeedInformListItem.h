#pragma once

#include "api/NotiRecords.h"

#include <QtWidgets/QListWidgetItem>

// One row of a notification list: the list item and a full copy of the server's record. The panel
// changes only `status` after creating it.
class FeedInformListItem : public QListWidgetItem, public noti_info
{
public:
    explicit FeedInformListItem(QListWidget* list = nullptr);
    explicit FeedInformListItem(const noti_info& info, QListWidget* list = nullptr);
    ~FeedInformListItem() override;
};
