#pragma once

// One person of a people window: team, user, the time of reading or liking (0: none) and, when
// the window shows times, that time as text (made when first asked for: a long list formats only
// the rows it paints).

#include "api/FeedRecords.h"
#include "app/CommonUtilFormat.h"

#include <QtCore/QDateTime>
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

    QString GetReadTimeText() const
    {
        if (showTime_ && time_ != 0 && readTimeText_.isEmpty()) {
            const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(time_));
            readTimeText_ = CommonUtil::FormatFullDate(time.date(), time);
        }
        return readTimeText_;
    }

    quint64 team_ = 0;
    quint64 user_ = 0;
    quint64 time_ = 0;
    bool showTime_ = false;

private:
    mutable QString readTimeText_;
};
