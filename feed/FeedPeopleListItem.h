#pragma once

// One person of a people window: team, user, the time of reading or liking (0: none) and, when
// the window shows times, that time as text.

#include "api/FeedRecords.h"

#include <QtCore/QString>
#include <QtWidgets/QListWidgetItem>

class FeedPeopleListItem : public QListWidgetItem
{
public:
    FeedPeopleListItem() = default;
    FeedPeopleListItem(const people_info& person, quint64 team)
        : team_(team), user_(person.user), time_(person.created)
    {
    }

    QString GetReadTimeText() const { return readTimeText_; }

    quint64 team_ = 0;
    quint64 user_ = 0;
    quint64 time_ = 0;
    QString readTimeText_;
};
