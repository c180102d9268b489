#pragma once

// Feed groups, their alerts and members, and the records of every feed-group call.
// Permission values: 1 all members, 2 administrators only (0 in a change request: unchanged).
// Member roles: 2 administrator, 1 member. Switches in change requests: -1 unchanged, 1 on, 0 off.

#include "api/FeedRecords.h"

struct feedgroup_alert_info
{
    quint64 feedgroup = 0;
    int alerttype = 0;
    bool alertfeed = false;
    bool alertreply = false;
};

// One feed group as the group lists carry it.
struct feedgroups_info
{
    quint64 team = 0;
    quint64 feedgroup = 0;
    QString groupname;
    bool watchfeed = false;
    bool writable = false;
    feedgroup_alert_info alert;  // alert.feedgroup equals feedgroup after a list parse
    bool star = false;
    bool freeze = false;
    int newfeed = 0;
    thumbnail_info thumbnail;  // cover image
};

// One feed group as get_feedgroup returns it.
struct feedgroup_info : feedgroups_info
{
    uint usercount = 0;
    int membertype = 1;
    int invite = 0;
    bool remove = false;
    bool replywrite = false;
    bool replyremove = false;
};

struct feedgroup_user_info
{
    quint64 user = 0;
    int membertype = 1;
    int autojoin = 0;
};

// ---- group lists ----

struct get_feedgroups_Arg : common_Arg
{
    quint64 team = 0;              // further path segment when not 0
    quint64 select_team = 0;       // not sent
    quint64 select_feedgroup = 0;  // not sent
};

struct get_feedgroups_Ret : common_Ret
{
    QVector<feedgroups_info> feedgroups;
    get_feedgroups_Arg arg;
};

struct get_feedgroups_star_Arg : common_Arg
{
    quint64 team = 0;  // further path segment when not 0
};

struct get_feedgroups_star_Ret : common_Ret
{
    QVector<quint64> feedgroups;
    get_feedgroups_star_Arg arg;
};

struct get_feedgroups_freeze_Arg : common_Arg
{
    quint64 team = 0;  // further path segment when not 0
};

struct get_feedgroups_freeze_Ret : common_Ret
{
    QVector<quint64> feedgroups;
    get_feedgroups_freeze_Arg arg;
};

struct put_feedgroups_star_Arg : common_Arg
{
    QVector<quint64> feedgroups;  // in the order to keep
};

struct put_feedgroups_star_Ret : common_Ret
{
    put_feedgroups_star_Arg arg;
};

// ---- one group ----

struct get_feedgroup_Arg : common_Arg
{
    quint64 feedgroup = 0;
};

struct get_feedgroup_Ret : common_Ret
{
    feedgroup_info group;
    get_feedgroup_Arg arg;
};

struct put_feedgroup_Arg : common_Arg
{
    quint64 feedgroup = 0;
    int watchfeed = -1;
    int alertfeed = -1;
    int alertreply = -1;
    int star = -1;
    int freeze = -1;
    feedgroup_alert_info alert;  // not sent
};

struct put_feedgroup_Ret : common_Ret
{
    put_feedgroup_Arg arg;
};

struct get_feedgroup_base_Arg : common_Arg
{
    quint64 feedgroup = 0;
};

struct get_feedgroup_base_Ret : common_Ret
{
    QString groupname;
    bool watchfeed = false;
    int write = 0;
    int remove = 0;
    int replywrite = 0;
    int replyremove = 0;
    int alerttype = 0;
    int invite = 0;
    bool alertfeed = false;
    bool alertreply = false;
    bool freeze = false;
    thumbnail_info thumbnail;
    get_feedgroup_base_Arg arg;
};

struct put_feedgroup_base_Arg : common_Arg
{
    quint64 feedgroup = 0;
    QString name;
    int watchfeed = -1;
    int alerttype = 0;
    int alertfeed = -1;
    int alertreply = -1;
    int write = 0;
    int remove = 0;
    int replywrite = 0;
    int replyremove = 0;
    int invite = 0;
    QString coverimage;  // file id; "delete_image" removes the cover
    int freeze = -1;
};

struct put_feedgroup_base_Ret : common_Ret
{
    put_feedgroup_base_Arg arg;
};

// ---- members and administrators ----

struct get_feedgroup_users_Arg : common_Arg
{
    quint64 feedgroup = 0;
    int filter = -1;    // further path segment unless -1
    int autojoin = -1;  // query unless -1
};

struct get_feedgroup_users_Ret : common_Ret
{
    QVector<feedgroup_user_info> users;
    get_feedgroup_users_Arg arg;
};

struct put_feedgroup_admins_Arg : common_Arg
{
    quint64 feedgroup = 0;
    QVector<quint64> users;
};

struct put_feedgroup_admins_Ret : common_Ret
{
    put_feedgroup_admins_Arg arg;
};

struct delete_feedgroup_user_prepare_Arg : common_Arg
{
    quint64 feedgroup = 0;
};

struct delete_feedgroup_user_prepare_Ret : common_Ret
{
    int membertype = 1;
    bool needadmin = false;
    bool removegroup = false;
    delete_feedgroup_user_prepare_Arg arg;
};

struct delete_feedgroup_user_Arg : common_Arg
{
    quint64 feedgroup = 0;
    QVector<quint64> users;  // at most 1000; empty: the user leaves
};

struct delete_feedgroup_user_Ret : common_Ret
{
    delete_feedgroup_user_Arg arg;
};

struct post_feedgroup_join_Arg : common_Arg
{
    quint64 feedgroup = 0;
    QVector<quint64> users;
    QPointer<QObject> widget;  // not sent: the caller's people chooser
};

struct post_feedgroup_join_Ret : common_Ret
{
    int max_users = -1;              // with result 413
    QVector<quint64> invalid_users;  // with result 403
    post_feedgroup_join_Arg arg;
};

// ---- creating a group ----

struct post_feedgroup_Arg : common_Arg
{
    quint64 team = 0;
    QString name;
    QVector<quint64> users;
    QString coverimage;
    int invite = 0;
};

struct post_feedgroup_Ret : common_Ret
{
    quint64 feedgroup = 0;
    int max_users = -1;
    QVector<quint64> invalid_users;
    post_feedgroup_Arg arg;
};

// ---- automatic invitation ----

struct get_feedgroup_autojoin_Arg : common_Arg
{
    quint64 feedgroup = 0;
};

struct get_feedgroup_autojoin_Ret : common_Ret
{
    int auto_join = 0;
    int join_all = 0;
    QVector<quint64> department;
    QVector<quint64> job_title;
    QVector<quint64> job_position;
    get_feedgroup_autojoin_Arg arg;
};

struct put_feedgroup_autojoin_Arg : common_Arg
{
    quint64 feedgroup = 0;
    int type = -1;  // 0 off, 1 everybody, otherwise by the lists
    QVector<quint64> department;
    QVector<quint64> job_title;
    QVector<quint64> job_position;
};

struct put_feedgroup_autojoin_Ret : common_Ret
{
    int max_users = -1;  // with result 413
    put_feedgroup_autojoin_Arg arg;
};

// ---- files of a group ----

struct get_feedgroup_files_Arg : common_Arg
{
    quint64 feedgroup = 0;
    int limit = 0;
    quint64 offset = 0;
    QString type;
    QString order;
    int reverse = -1;
    int own = -1;
    int replies = -1;
};

struct get_feedgroup_files_Ret : common_Ret
{
    int cnt = 0;
    QVector<file_info> files;
    get_feedgroup_files_Arg arg;
};

struct get_feedgroup_files_search_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 offset = 0;
    QString query;
    quint64 group = kAllOnesId;  // all ones: not sent
    QString type;
    QString order;
    int reverse = -1;
    int own = -1;
};

struct get_feedgroup_files_search_Ret : common_Ret
{
    int cnt = 0;
    QVector<file_info> files;
    get_feedgroup_files_search_Arg arg;
};

Q_DECLARE_METATYPE(feedgroup_alert_info)
Q_DECLARE_METATYPE(feedgroups_info)
Q_DECLARE_METATYPE(feedgroup_info)
Q_DECLARE_METATYPE(feedgroup_user_info)
