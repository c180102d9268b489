#pragma once

// One row of a feed list, and a post handed between windows: the library's post record followed
// by what the program adds. Row kinds (`kind`): 1 a post (the default), 2 the footer row below
// the last post, 3 a guide card, 4 a user's header card, 5 a feed group's header card, 6 a team's
// header card. Rows of kinds 2 to 6 keep `feed` 0, and every look-up of posts passes over them.
//
// A plain value: copies are independent (the Qt containers are shared until written).

#include "api/FeedRecords.h"

#include <QtCore/QList>
#include <QtCore/QMetaType>
#include <QtCore/QVector>

struct Feed : feeds_info
{
    int kind = 1;
    // Who likes the post and who has read it, with their times (the detail view keeps them).
    QList<people_info> likes;
    QList<people_info> reads;
    QList<reply_info> replies;
    // The ids of `tagfeeds` and `tagusers` as numbers, in order (a part that is no number gives 0).
    QVector<quint64> tagfeed_ids;
    QVector<quint64> taguser_ids;

    Feed() = default;
    explicit Feed(const feeds_info& info);

    // Replaces the post part and appends the ids of its tag strings; the vectors are not cleared
    // first (every caller fills a fresh record), and kind, likes, reads and replies stay.
    void SetFeedInfo(const feeds_info& info);

    // The "|"-separated ids of a tag string, empty parts dropped.
    static QVector<quint64> SplitTagIds(const QString& text);
};

Q_DECLARE_METATYPE(Feed)
