#pragma once

// One candidate of the mention picker.

#include "api/FeedRecords.h"
#include "api/UserRecords.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QListWidgetItem>

class AtTagListItem : public QListWidgetItem
{
public:
    explicit AtTagListItem(const tag_user_info& info);

    bool member_ = false;  // belongs to the feed group of the look-up
    quint64 userId_ = 0;
    QString userName_;
};
