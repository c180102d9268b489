/*
 * The constructor and Clear share one reset routine, so fresh and cleared replies always match.
 */
#include "api/FeedRecords.h"

reply_info::reply_info()
{
    Clear();
}

void reply_info::Clear()
{
    reply = 0;
    parent = 0;
    user = 0;
    len = 0;
    cut = false;
    content.clear();
    removable = false;
    contain = false;
    liked = false;
    likecount = 0;
    tagfeeds.clear();
    tagusers.clear();
    created = 0;
    files.clear();
}
