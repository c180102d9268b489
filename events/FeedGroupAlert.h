#pragma once

#include <QtCore/QtGlobal>

// The alert part of a feed group's record, as the alert store keeps it.
struct FeedGroupAlert
{
    quint64 feedgroup = 0;
    int alerttype = 0;        // "alerttype" as the server sends it
    bool alertfeed = false;   // alert on new posts
    bool alertreply = false;  // alert on replies
};
