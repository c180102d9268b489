/*
 * Row of the post-tag picker: it shows "#" and the post number and carries the post's id, group,
 * author and content.
 */
#pragma once

// One candidate of the post-tag picker.

#include "api/FeedRecords.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtWidgets/QListWidgetItem>

class ShapTagListItem : public QListWidgetItem
{
public:
    explicit ShapTagListItem(const tag_feed_info& info);

    quint64 feedId_ = 0;
    quint64 feedGroupId_ = 0;
    quint64 authorId_ = 0;
    QString content_;
};
