#pragma once

// Posts (feeds), replies and the people and candidates around them. `cut` is set when the
// code-point count of `content` differs from `len` (the service sent a shortened text); tagfeeds
// and tagusers of posts and replies are "|"-separated ids as the service sends them.

#include "api/FileRecords.h"

#include <QtCore/QList>

struct feeds_info
{
    quint64 feed = 0;
    int type = 0;  // 1 plain text, 2 rich text
    quint64 user = 0;
    bool push = false;
    int len = 0;
    bool cut = false;
    QString content;
    bool removable = false;
    bool watch = false;
    bool liked = false;
    QString tagfeeds;
    QString tagusers;
    int replycount = 0;
    int likecount = 0;
    int filecount = 0;
    int mediacount = 0;
    quint64 feedgroup = 0;
    QString groupname;
    quint64 team = 0;
    quint64 created = 0;
    int readcount = 0;  // get_feed only
    QVector<file_info> files;
};

struct HOLVIKAPI_EXPORT reply_info
{
    quint64 reply = 0;
    quint64 parent = 0;
    quint64 user = 0;
    int len = 0;
    bool cut = false;
    QString content;
    bool removable = false;
    bool contain = false;
    bool liked = false;
    int likecount = 0;
    QString tagfeeds;
    QString tagusers;
    quint64 created = 0;
    QVector<file_info> files;

    reply_info();
    // Back to the default state: ids, numbers and flags 0, texts and files empty.
    void Clear();
};

// A user with a time: who liked or read, and when (0: has not read yet).
struct people_info
{
    quint64 user = 0;
    quint64 created = 0;
};

struct feed_search_info
{
    quint64 feedgroup = 0;
    QString groupname;
    quint64 feed = 0;
    quint64 user = 0;
    uint len = 0;
    QString content;
    quint64 created = 0;
    bool cut = false;
    quint64 team = 0;  // of the request
};

struct tag_feed_info
{
    quint64 feedgroup = kAllOnesId;
    QString groupname;
    quint64 feed = 0;
    quint64 user = 0;
    int len = 0;
    bool cut = false;
    QString content;
};

Q_DECLARE_METATYPE(feeds_info)
Q_DECLARE_METATYPE(reply_info)
Q_DECLARE_METATYPE(people_info)
Q_DECLARE_METATYPE(feed_search_info)
Q_DECLARE_METATYPE(tag_feed_info)
