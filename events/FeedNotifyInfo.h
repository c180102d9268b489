#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// One feed announcement as the feed tab fills it for PushNotifier::ShowFeedPopup.
struct FeedNotifyInfo
{
    int kind = 0;  // server event type: 7 new post, 8 reply, 11 mention in a post, 12 mention in a reply
    quint64 team = 0;
    quint64 feed_group = 0;
    quint64 feed = 0;
    bool watch = false;  // the user watches the post
    bool push = false;   // the post carries a forced notification
    quint64 reply = 0;   // 0 for kinds 7 and 11
    quint64 sender = 0;
    QString title;
    QStringList names;  // words of the title shown in bold
    QString content;
    QString group_name;
};
