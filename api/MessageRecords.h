#pragma once

// Messages with their bot extras, search hits, read counts, rooms, and the records of the
// message family's calls (messages and rooms). Message types: 1 text, 2 file, 3 invitation, 4 a member left,
// 5 deleted (6 or more is stored as 1).

#include "api/FileRecords.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

// One button of a bot message.
struct extra_button_info
{
    int version = 0;  // layout it came from: 1 or 2
    QString type;     // "text" or "url"
    QString id;       // layout 2 only
    QString button_text;
    QString response_text;
    QString url;
};

// The extras of one message, in layout 1 ("answer") or 2 ("bot"). Each button list holds at most 30.
struct extra_info
{
    int version = 0;  // 0 none
    QString type;
    QVector<extra_button_info> scroll_buttons;
    QVector<extra_button_info> msg_buttons;
    QVector<extra_button_info> input_buttons;
    bool calendar = false;
    bool range = false;
    bool text_input = false;
    QString id;    // bottom "id"; sent back as "response_id"
    QString json;  // the whole received "extras" object as indented JSON text
};

// Three texts of the program's own that travel with a message; no reply fills them.
struct msg_spare_info
{
    QString spare_text1;
    QString spare_text2;
    QString spare_text3;
};

struct msg_info
{
    quint64 msg = 0;
    quint64 user = 0;
    int type = 0;
    uint len = 0;
    QString content;
    QString tagfeeds;  // as sent
    quint64 created = 0;
    file_info file;
    extra_info extras;
    QVector<quint64> users;
    bool cut = false;
    quint64 team = 0;  // of the request
    quint64 room = 0;  // of the request
    msg_spare_info spare;
};

struct msg_search_info
{
    quint64 room = 0;
    int type = 0;
    int state = 0;
    QString name;
    quint64 msg = 0;
    quint64 user = 0;
    uint len = 0;
    QString content;
    quint64 created = 0;
    bool cut = false;
    quint64 team = 0;  // of the request
};

struct msg_count_info
{
    uint cnt = 0;
    quint64 msgstart = 0;
    quint64 msgend = 0;
};

struct room_info
{
    quint64 team = 0;
    quint64 room = 0;
    int roomtype = 0;
    int state = 1;
    int alert = 0;  // 1 when notifications are on
    QString name;
    int msgtype = 0;
    quint64 msg = 0;
    quint64 user = 0;
    int len = 0;
    bool cut = false;
    QString content;
    int newcount = 0;
    quint64 newmsg = 0;
    QVector<quint64> users;
    quint64 created = 0;
    file_info file;
    extra_info extras;  // not filled by the room replies
};

// ---- message calls ----

struct get_messages_Arg : common_Arg
{
    quint64 room = 0;
    int limit = 0;
    int direction = -1;  // 0 newest, 1 older than base, 2 newer than base
    quint64 base = 0;
    int all = -1;
    quint64 team = 0;    // not sent
    int local_flag = 0;  // not sent
};

struct get_messages_Ret : common_Ret
{
    QVector<msg_info> msgs;
    get_messages_Arg arg;
};

struct get_message_Arg : common_Arg
{
    quint64 room = 0;
    quint64 msg = 0;
    quint64 created = 0;  // not sent
};

struct get_message_Ret : common_Ret
{
    QString body;
    get_message_Arg arg;
};

struct get_messages_count_Arg : common_Arg
{
    quint64 room = 0;
    quint64 msg = 0;
};

struct get_messages_count_Ret : common_Ret
{
    quint64 cnt = 0;
    get_messages_count_Arg arg;
};

struct get_messages_status_Arg : common_Arg
{
    quint64 room = 0;
    bool mode = false;  // path segment 1 or 0
};

struct get_messages_status_Ret : common_Ret
{
    QVector<msg_count_info> counts;
    get_messages_status_Arg arg;
};

struct get_message_search_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 base = 0;
    QString query;
    int type = -1;  // 0 active, 1 inactive, 2 all rooms
    quint64 room = 0;
    quint64 user = 0;
    bool local_flag = false;  // not sent
};

struct get_message_search_Ret : common_Ret
{
    QVector<msg_search_info> msgs;
    get_message_search_Arg arg;
};

struct post_message_Arg : common_Arg
{
    quint64 room = 0;
    int type = 0;
    QString content;
    QVector<quint64> tagfeeds;
    quint64 local_time = 0;  // not sent: the caller's key of the pending message (ms since epoch)
    extra_info extras;
    quint64 local_data = 0;  // not sent
    // The message queue keeps each message's caller here; post_message overwrites them.
    void* context = nullptr;
    ApiCallback callback = nullptr;
};

struct post_message_Ret : common_Ret
{
    quint64 msg = 0;
    post_message_Arg arg;
};

struct post_message_bot_init_Arg : common_Arg
{
    quint64 room = 0;
    quint64 user = 0;
};

struct post_message_bot_init_Ret : common_Ret
{
    post_message_bot_init_Arg arg;
};

struct delete_message_Arg : common_Arg
{
    quint64 room = 0;
    quint64 msg = 0;
    int kind = -1;
};

struct delete_message_Ret : common_Ret
{
    delete_message_Arg arg;
};

// ---- room calls ----

struct get_rooms_Arg : common_Arg
{
    quint64 team = 0;
    int type = -1;  // 0 active, 1 inactive, 2 all
};

struct get_rooms_Ret : common_Ret
{
    QVector<room_info> rooms;
    get_rooms_Arg arg;
};

struct get_room_Arg : common_Arg
{
    quint64 room = 0;
};

struct get_room_Ret : common_Ret
{
    room_info room;
    get_room_Arg arg;
};

struct post_room_Arg : common_Arg
{
    quint64 team = 0;
    QVector<quint64> users;
    QString name;
    QString message;     // not sent
    QList<QUrl> files;   // not sent
    quint64 open_msg = 0;  // not sent
};

struct post_room_Ret : common_Ret
{
    quint64 room = 0;
    int max_users = -1;             // with result 413
    QVector<quint64> invalid_users; // with result 403
    post_room_Arg arg;
};

struct post_room_join_Arg : common_Arg
{
    quint64 room = 0;
    QVector<quint64> users;
    quint64 ctx_team = 0;        // not sent
    QVector<quint64> ctx_users;  // not sent
    int ctx_value = 0;           // not sent
    QPointer<QObject> owner;     // not sent: the widget the invitation's messages belong to
};

struct post_room_join_Ret : common_Ret
{
    quint64 room = 0;
    int max_users = -1;
    QVector<quint64> invalid_users;
    post_room_join_Arg arg;
};

struct put_room_Arg : common_Arg
{
    quint64 room = 0;
    QString name;    // null: left out; empty but not null: renames to ""
    int alert = -1;
};

struct put_room_Ret : common_Ret
{
    put_room_Arg arg;
};

struct delete_room_Arg : common_Arg
{
    quint64 room = 0;
    QString name;
    int delete_flag = 0;  // sent as "delete"
    bool use_query = false;
};

struct delete_room_Ret : common_Ret
{
    delete_room_Arg arg;
};

Q_DECLARE_METATYPE(extra_button_info)
Q_DECLARE_METATYPE(extra_info)
Q_DECLARE_METATYPE(msg_info)
Q_DECLARE_METATYPE(msg_search_info)
Q_DECLARE_METATYPE(msg_count_info)
Q_DECLARE_METATYPE(room_info)
