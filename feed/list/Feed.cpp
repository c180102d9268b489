/*
 * Builds a feed row from a post record and turns its tag strings into id lists.
 */
#include "feed/list/Feed.h"

Feed::Feed(const feeds_info& info)
{
    SetFeedInfo(info);
}

void Feed::SetFeedInfo(const feeds_info& info)
{
    static_cast<feeds_info&>(*this) = info;
    tagfeed_ids += SplitTagIds(info.tagfeeds);
    taguser_ids += SplitTagIds(info.tagusers);
}

QVector<quint64> Feed::SplitTagIds(const QString& text)
{
    QVector<quint64> ids;
    // Example: "12||34|" gives 12 and 34; a part such as "x" gives 0 from toULongLong.
    const QStringList parts = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    ids.reserve(parts.size());
    for (const QString& part : parts)
        ids.append(part.toULongLong());
    return ids;
}
