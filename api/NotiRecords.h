#pragma once

// Notifications about posts (the feed list and the watch list).

#include "api/ApiTypes.h"
#include "api/HolvikapiGlobal.h"
#include "api/RecordBase.h"

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtCore/QVector>

struct noti_info
{
    quint64 noti = 0;
    int type = -1;  // NotiTypeFromText
    int status = 0; // 0 unread
    quint64 user = 0;
    int len = 0;
    bool cut = false;
    QString content;
    int joincount = 0;
    bool push = false;
    quint64 feed = 0;
    quint64 reply = 0;
    quint64 parent = 0;
    quint64 replyuser = 0;
    quint64 feeduser = 0;
    quint64 feedgroup = 0;
    QString groupname;
    quint64 team = 0;
    quint64 created = 0;
};

// "feed" 0, "reply" 1, "like" 2, "likereply" 3, "tagfeed" 4, "tagreply" 5, "autojoin" 6, "join" 7,
// "exit" 8, "admin" 9, "rename" 10, "watch" 11; any other text (case matters) -1.
HOLVIKAPI_EXPORT int NotiTypeFromText(const QString& text);

struct get_inform_feeds_Arg : common_Arg
{
    bool watch_list = false;  // path 1: the watch list, 0: the feed list
    int limit = 0;
    int direction = -1;
    quint64 base = 0;
};

struct get_inform_feeds_Ret : common_Ret
{
    QVector<noti_info> notis;
    get_inform_feeds_Arg arg;
};

struct delete_inform_feeds_Arg : common_Arg
{
    bool watch_list = false;
    quint64 noti = 0;  // 0: the whole list
    int read = -1;     // query unless -1
};

struct delete_inform_feeds_Ret : common_Ret
{
    delete_inform_feeds_Arg arg;
};

struct put_inform_feed_reset_Arg : common_Arg
{
    quint64 noti = 0;
};

struct put_inform_feed_reset_Ret : common_Ret
{
    put_inform_feed_reset_Arg arg;
};

Q_DECLARE_METATYPE(noti_info)
