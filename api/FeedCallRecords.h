/*
 * Declares the request (_Arg) and result (_Ret) records of the post, reply, like, reader and
 * post-tag calls. Each result derives from common_Ret and holds an `arg` of its own request type
 * next to the fields read from the reply. Fields marked "not sent" travel with the request but are
 * never part of it. Post and reply payloads reuse feeds_info, reply_info, people_info,
 * feed_search_info, tag_feed_info and file_info from FeedRecords.h. Page anchors differ by call:
 * the anchor post in `feed`, a `base` id, or a numeric `offset`.
 */
#pragma once

// The records of the post, reply, like, reader and post-tag calls.
// direction: 0 the newest page, 1 older than the anchor, 2 newer than the anchor.

#include "api/FeedRecords.h"

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QStringList>

// ---- reading posts ----

struct get_feeds_Arg : common_Arg
{
    int limit = 0;
    // -1 is none of the three direction values listed at the top, so a caller that never sets it
    // asks for no defined page.
    int direction = -1;
    quint64 feed = 0;  // anchor
    quint64 team = 0;
    quint64 group = 0;
    quint64 user = 0;
    int filecount = 0;
    QString filetype;
};

struct get_feeds_Ret : common_Ret
{
    QVector<feeds_info> feeds;
    get_feeds_Arg arg;
};

struct get_feed_Arg : common_Arg
{
    quint64 feed = 0;
    QString keyword;
};

struct get_feed_Ret : common_Ret
{
    // Read by FeedJson::ReadPost with `single` set: "readcount" is filled but the post id is not
    // taken from the reply, so feed.feed keeps whatever was stored before. Files attached to the
    // post are stamped with that id.
    feeds_info feed;
    // Each entry is read with every reply key. Its files get the post's feed group, feed and reply
    // id.
    QVector<reply_info> replies;
    // Both lists hold one {user, created} pair per element of the reply's "likes" and "reads"
    // arrays.
    QVector<people_info> likes;
    QVector<people_info> reads;
    get_feed_Arg arg;
};

struct get_feed_summary_Arg : common_Arg
{
    quint64 feed = 0;
    bool mode = false;   // second path segment 1 or 0
    int event_type = 0;  // not sent
    QPoint pos;          // not sent
};

struct get_feed_summary_Ret : common_Ret
{
    quint64 team = 0;
    quint64 feedgroup = 0;
    QString groupname;
    quint64 user = 0;
    int type = 0;
    bool push = false;
    bool watch = false;
    // `cut` is derived from these two. If `content` arrives with 120 code points but `len` is 300,
    // `cut` is true.
    uint len = 0;
    bool cut = false;
    QString content;
    quint64 created = 0;
    get_feed_summary_Arg arg;
};

struct get_feed_markup_Arg : common_Arg
{
    quint64 feed = 0;
};

struct get_feed_markup_Ret : common_Ret
{
    QString body;  // the whole reply body as UTF-8
    get_feed_markup_Arg arg;
};

struct get_feed_search_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 base = 0;
    QString query;
    quint64 group = 0;
    quint64 user = 0;
};

struct get_feed_search_Ret : common_Ret
{
    QVector<feed_search_info> feeds;
    get_feed_search_Arg arg;
};

struct get_tag_feeds_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 base = 0;
    quint64 feed = 0;  // the number typed after the tag sign
    QRect rect;        // not sent
};

struct get_tag_feeds_Ret : common_Ret
{
    QVector<tag_feed_info> feeds;
    get_tag_feeds_Arg arg;
};

// ---- writing posts ----

struct post_feed_Arg : common_Arg
{
    quint64 team = 0;  // not sent
    quint64 feedgroup = 0;
    // Defaults to 1, plain text (2 is rich text, as in feeds_info::type).
    int type = 1;
    QString content;
    // Tags go out as numeric id lists, while posts and replies read back carry them as a single
    // "|"-separated string.
    QVector<qint64> tagusers;
    QVector<qint64> tagfeeds;
    QStringList ids;
    bool push = false;
};

struct post_feed_Ret : common_Ret
{
    quint64 feed = 0;
    post_feed_Arg arg;
};

struct put_feed_Arg : common_Arg
{
    quint64 team = 0;  // not sent
    quint64 feed = 0;
    int type = 1;
    QString content;
    QStringList ids;
    QVector<qint64> tagusers;
    QVector<qint64> tagfeeds;
    quint64 feedgroup = 0;  // not sent
};

struct put_feed_Ret : common_Ret
{
    put_feed_Arg arg;
};

struct delete_feed_Arg : common_Arg
{
    quint64 feed = 0;
};

struct delete_feed_Ret : common_Ret
{
    delete_feed_Arg arg;
};

struct put_feed_watch_Arg : common_Arg
{
    quint64 feed = 0;
    bool watch = false;
};

struct put_feed_watch_Ret : common_Ret
{
    put_feed_watch_Arg arg;
};

// ---- replies ----

struct get_feed_replies_Arg : common_Arg
{
    quint64 feed = 0;
    int limit = 0;
    // -1 again lies outside the 0-2 direction values and selects no defined page.
    int direction = -1;
    quint64 base = 0;
};

struct get_feed_replies_Ret : common_Ret
{
    QVector<reply_info> replies;
    get_feed_replies_Arg arg;
};

struct get_feed_replies_count_Arg : common_Arg
{
    quint64 feed = 0;
    quint64 base = 0;    // further path segment when not 0
    quint64 parent = 0;  // query, always sent
};

struct get_feed_replies_count_Ret : common_Ret
{
    int cnt = 0;
    get_feed_replies_count_Arg arg;
};

struct get_feed_reply_Arg : common_Arg
{
    quint64 reply = 0;
    bool all = false;
    bool scroll = false;  // not sent
    quint64 feed = 0;     // not sent
};

struct get_feed_reply_Ret : common_Ret
{
    quint64 user = 0;
    quint64 parent = 0;
    int len = 0;
    bool cut = false;
    QString content;
    bool removable = false;
    bool liked = false;
    int likecount = 0;
    int filecount = 0;
    quint64 created = 0;
    QVector<file_info> files;
    // Kept as the "|"-separated text the service sends, not as ids.
    QString tagusers;
    QString tagfeeds;
    get_feed_reply_Arg arg;
};

struct get_feed_reply_summary_Arg : common_Arg
{
    quint64 feed = 0;
    quint64 reply = 0;
    bool watch = false;  // not sent
    int event_type = 0;  // not sent
};

struct get_feed_reply_summary_Ret : common_Ret
{
    quint64 user = 0;
    uint len = 0;
    bool cut = false;
    QString content;
    bool joined = false;
    quint64 parent = 0;
    quint64 replyuser = 0;
    quint64 feeduser = 0;
    quint64 feedgroup = 0;
    QString groupname;
    quint64 team = 0;
    quint64 created = 0;
    get_feed_reply_summary_Arg arg;
};

struct post_feed_reply_Arg : common_Arg
{
    // Caller context only, never sent.
    quint64 tag = 0;  // not sent
    quint64 feed = 0;
    quint64 parent = 0;
    QString content;
    QVector<qint64> tagusers;
    QVector<qint64> tagfeeds;
    QStringList ids;  // only the first is sent, as "id"
};

struct post_feed_reply_Ret : common_Ret
{
    quint64 reply = 0;
    quint64 parent = 0;
    post_feed_reply_Arg arg;
};

struct put_feed_reply_Arg : common_Arg
{
    quint64 reply = 0;
    QString content;
    QVector<qint64> tagusers;
    QVector<qint64> tagfeeds;
    QStringList ids;
};

struct put_feed_reply_Ret : common_Ret
{
    put_feed_reply_Arg arg;
};

struct delete_feed_reply_Arg : common_Arg
{
    quint64 reply = 0;
};

struct delete_feed_reply_Ret : common_Ret
{
    delete_feed_reply_Arg arg;
};

// ---- likes ----

struct get_feed_likes_Arg : common_Arg
{
    quint64 feed = 0;
    int limit = 0;
    // Likes are paged by a count to skip (`offset`) rather than by an anchor id and direction.
    quint64 offset = 0;
};

struct get_feed_likes_Ret : common_Ret
{
    // `cnt` and `liked` describe the whole like list. `users` holds only the page requested by
    // limit and offset.
    int cnt = 0;
    bool liked = false;
    QVector<people_info> users;
    get_feed_likes_Arg arg;
};

struct get_feed_replylikes_Arg : common_Arg
{
    quint64 reply = 0;
    int limit = 0;
    quint64 offset = 0;
};

struct get_feed_replylikes_Ret : common_Ret
{
    // Same paging and meaning as get_feed_likes_Ret, but for the likes of one reply.
    int cnt = 0;
    bool liked = false;
    QVector<people_info> users;
    get_feed_replylikes_Arg arg;
};

// Liking and unliking take only the post id. The results carry nothing beyond common_Ret and the
// request.
struct post_feed_like_Arg : common_Arg
{
    quint64 feed = 0;
};

struct post_feed_like_Ret : common_Ret
{
    post_feed_like_Arg arg;
};

struct delete_feed_like_Arg : common_Arg
{
    quint64 feed = 0;
};

struct delete_feed_like_Ret : common_Ret
{
    delete_feed_like_Arg arg;
};

// The reply counterparts of the post like calls, keyed by the reply id.
struct post_feed_likereply_Arg : common_Arg
{
    quint64 reply = 0;
};

struct post_feed_likereply_Ret : common_Ret
{
    post_feed_likereply_Arg arg;
};

struct delete_feed_likereply_Arg : common_Arg
{
    quint64 reply = 0;
};

struct delete_feed_likereply_Ret : common_Ret
{
    delete_feed_likereply_Arg arg;
};
