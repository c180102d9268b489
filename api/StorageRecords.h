#pragma once

// Every record of the storage calls: files shared in rooms, feed groups and posts, the relay of a
// direct transfer, the personal cloud storage (saving posts' files into it included), uploads,
// downloads and thumbnails. The file records themselves: api/FileRecords.h.

#include "api/FeedRecords.h"
#include "api/FileRecords.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

struct relay_peer_info
{
    QString remoteip;
    QString clientip;
};

struct storage_saved_info
{
    QString id;      // the new cloud file
    QString origin;  // the file it was copied from
};

// Sources of post_storage_files.
struct storage_room_source
{
    quint64 room = 0;
    QVector<quint64> msgs;
};

struct storage_feed_source
{
    quint64 feed = 0;
    quint64 reply = 0;  // 0: the post itself
    QStringList ids;
};

struct storage_group_source
{
    quint64 group = 0;
    QVector<storage_feed_source> feeds;
};

struct storage_note_source
{
    quint64 note = 0;
    QStringList ids;
};

// ---- cloud storage ----

struct get_storage_Arg : common_Arg
{
    quint64 team = 0;
    int folders = -1;
};

struct get_storage_Ret : common_Ret
{
    quint64 usesize = 0;
    quint64 trashsize = 0;
    quint64 chatsize = 0;
    quint64 feedsize = 0;
    quint64 imagesize = 0;
    quint64 videosize = 0;
    QVector<folder_info> folders;
    get_storage_Arg arg;
};

struct get_storage_files_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    int offset = 0;
    QString parent;
    QString type;
    QString order;
    int reverse = -1;
    quint64 owner = 0;    // not sent: copied into every returned file
    bool reload = false;  // not sent
};

struct get_storage_files_Ret : common_Ret
{
    int cnt = 0;
    QVector<file_info> files;
    get_storage_files_Arg arg;
};

struct get_storage_stash_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    int offset = 0;
    QString order;
    int reverse = -1;
    quint64 owner = 0;    // not sent
    bool reload = false;  // not sent
};

struct get_storage_stash_Ret : common_Ret
{
    int cnt = 0;
    QVector<file_info> files;
    get_storage_stash_Arg arg;
};

struct get_search_storage_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    int offset = 0;
    QVector<QString> query;  // one "q[]" item each
    QString order;
    int reverse = -1;
    QString location;
    int topfolders = -1;
    quint64 owner = 0;  // not sent
};

struct get_search_storage_Ret : common_Ret
{
    QVector<file_info> files;
    get_search_storage_Arg arg;
};

struct post_storage_files_Arg : common_Arg
{
    quint64 team = 0;
    QVector<file_info> files;  // not sent: the caller's copies of the chosen files
    QString folder;            // not sent: the caller's target folder
    quint64 room = 0;
    quint64 group = 0;
    QStringList ids;
    QVector<quint64> msgs;
    QVector<feeds_info> feeds;  // each post with its files ("feed", "reply", "ids")
    int stash = -1;
    QVector<storage_group_source> groups;
    QVector<storage_room_source> rooms;
    QVector<storage_note_source> notes;
};

struct post_storage_files_Ret : common_Ret
{
    QVector<storage_saved_info> files;
    post_storage_files_Arg arg;
};

struct post_storage_folder_Arg : common_Arg
{
    quint64 team = 0;
    QString parent;
    QString name;
};

struct post_storage_folder_Ret : common_Ret
{
    QString id;
    post_storage_folder_Arg arg;
};

struct delete_storage_Arg : common_Arg
{
    quint64 team = 0;
    QVector<QString> ids;
};

struct delete_storage_Ret : common_Ret
{
    delete_storage_Arg arg;
};

// ---- upload, download, thumbnails ----

struct post_files_Arg : common_Arg
{
    quint64 team = 0;
    QString target;  // extra path segment when not empty
    int stash = -1;
    QString path;    // local file to upload
    quint64 tag = 0; // not sent
};

struct post_files_Ret : common_Ret
{
    QVector<file_info> files;
    post_files_Arg arg;
};

struct post_files_premium_Arg : post_files_Arg
{
};

struct post_files_premium_Ret : common_Ret
{
    QVector<file_info> files;
    post_files_premium_Arg arg;
};

struct get_file_Arg : common_Arg
{
    quint64 team = 0;
    QString id;
    quint64 msg = 0;
    quint64 feed = 0;
    quint64 reply = 0;
    quint64 note = 0;
    QString path;            // local file that receives the download
    file_info info;          // its size is the expected total
    void* item = nullptr;    // not sent
    int row = 0;             // not sent
};

struct get_file_Ret : common_Ret
{
    get_file_Arg arg;
};

// request_url: the full image address, filled by the caller.
struct get_thumb_file_Arg : common_Arg
{
    quint64 user_data = 0;     // not sent
    file_info info;            // not sent
    QPointer<QObject> widget;  // not sent: the view to refresh
};

struct get_thumb_file_Ret : common_Ret
{
    QByteArray data;
    get_thumb_file_Arg arg;
};

// request_url: the full image address, filled by the caller; the rest is not sent.
struct get_thumb_profile_Arg : common_Arg
{
    quint64 team = 0;
    quint64 user = 0;
    int target = 0;
    QPointer<QObject> widget;  // not sent: the view to refresh
};

struct get_thumb_profile_Ret : common_Ret
{
    QByteArray data;
    get_thumb_profile_Arg arg;
};

// ---- relay ----

struct post_relay_Arg : common_Arg
{
    quint64 team = 0;
    quint64 user = 0;
    QStringList files;  // not sent
};

struct post_relay_Ret : common_Ret
{
    QString relaykey;
    QString relayhost;
    QString remoteip;
    QString clientip;
    QVector<relay_peer_info> others;
    post_relay_Arg arg;
};

struct get_relay_user_Arg : common_Arg
{
    QString relaykey;
};

struct get_relay_user_Ret : common_Ret
{
    quint64 team = 0;
    quint64 user = 0;
    QString remoteip;
    QString clientip;
    QString relayhost;
    get_relay_user_Arg arg;
};

struct delete_relay_Arg : common_Arg
{
    QString relaykey;
};

struct delete_relay_Ret : common_Ret
{
    delete_relay_Arg arg;
};

// ---- room file listings ----

struct get_room_files_Arg : common_Arg
{
    quint64 room = 0;
    int limit = 0;
    quint64 offset = 0;
    QString type;
    QString order;
    int reverse = -1;
    int own = -1;
    quint64 msg = 0;
    file_info info;  // not sent
};

struct get_room_files_Ret : common_Ret
{
    int cnt = 0;
    QVector<file_info> files;
    get_room_files_Arg arg;
};

struct get_room_files_search_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 offset = 0;
    QString query;
    quint64 room = kAllOnesId;  // all ones: not sent
    QString type;
    QString order;
    int reverse = -1;
    int own = -1;
    quint64 msg = 0;
    file_info info;  // not sent
};

struct get_room_files_search_Ret : common_Ret
{
    int cnt = 0;
    QVector<file_info> files;
    get_room_files_search_Arg arg;
};

// ---- feed-group and post file listings ----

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

struct get_feed_files_Arg : common_Arg
{
    quint64 feed = 0;
    int limit = 0;
    quint64 offset = 0;
    QString extra_text;     // not sent
    quint64 feedgroup = 0;  // not sent: stamped into every returned file
};

struct get_feed_files_Ret : common_Ret
{
    QVector<file_info> files;
    get_feed_files_Arg arg;
};
