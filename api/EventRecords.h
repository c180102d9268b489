#pragma once

// Records of the event calls: the long poll (get_events) with its typed event records, and the
// presence calls put_events and delete_events.

#include "api/ApiTypes.h"
#include "api/HolvikapiGlobal.h"
#include "api/RecordBase.h"

#include <QtCore/QString>
#include <QtCore/QVector>

class QJsonArray;

// The long poll is never tracked or retried, so its request record has no url or count.
struct HOLVIKAPI_EXPORT get_events_Arg
{
    QString ip;          // local address; sent as "ip" when not empty
    bool state = false;  // true while the user is at the desktop
};

// One poll's result. Owns its events and frees them (each with its own fields) when destroyed.
struct HOLVIKAPI_EXPORT get_events_Ret : public common_Ret
{
    // Contiguous per category: 1-6 chat, 7-19 feed, 20-25 feed group, 26-27 inform,
    // 28-34 user, 35-38 note, 39 other. 0 is a known category with an unknown action.
    enum EventType : int {
        et_nothing = 0,
        et_chat_message,
        et_chat_read,
        et_chat_detach,
        et_chat_join,
        et_chat_room,
        et_chat_retrieve,
        et_feed_feed,
        et_feed_reply,
        et_feed_like,
        et_feed_likereply,
        et_feed_tagfeed,
        et_feed_tagreply,
        et_feed_removefeed,
        et_feed_removereply,
        et_feed_removelike,
        et_feed_removelikereply,
        et_feed_changefeed,
        et_feed_changereply,
        et_feed_watch,
        et_feedgroup_join,
        et_feedgroup_autojoin,
        et_feedgroup_detach,
        et_feedgroup_admin,
        et_feedgroup_config,
        et_feedgroup_newfeed,
        et_inform_readfeed,
        et_inform_removefeed,
        et_user_password,
        et_user_multilogin,
        et_user_approval,
        et_user_exit,
        et_user_block,
        et_user_drop,
        et_user_changepush,
        et_note_note,
        et_note_read,
        et_note_removenote,
        et_note_removenoteall,
        et_etc_transfer
    };

    struct HOLVIKAPI_EXPORT Event
    {
        EventType type = et_nothing;

        Event() = default;
        Event(const Event&) = default;
        Event& operator=(const Event&) = default;
        virtual ~Event();  // a record is deleted through this base
    };

    struct HOLVIKAPI_EXPORT Event_Chat : public Event
    {
        quint64 team = 0;
        quint64 room = 0;
        quint64 msg = 0;
        quint64 user = 0;
        bool alert = false;
        QString name;
    };

    struct HOLVIKAPI_EXPORT Event_Feed : public Event
    {
        quint64 team = 0;
        quint64 feedgroup = 0;
        quint64 feed = 0;
        bool watch = false;
        bool push = false;
        quint64 reply = 0;
        quint64 parent = 0;
        int inform = 0;
        quint64 user = 0;
    };

    struct HOLVIKAPI_EXPORT Event_FeedGroup : public Event
    {
        quint64 team = 0;
        quint64 feedgroup = 0;
        int newfeed = 0;
    };

    struct HOLVIKAPI_EXPORT Event_Inform : public Event
    {
        quint64 feedgroup = 0;
        quint64 feed = 0;
        quint64 noti = 0;
        int read = 0;
        bool watch = false;
    };

    struct HOLVIKAPI_EXPORT Event_User : public Event
    {
        quint64 user = 0;
        quint64 team = 0;
        QVector<quint64> users;
    };

    struct HOLVIKAPI_EXPORT Event_Note : public Event
    {
        quint64 note = 0;
        quint64 team = 0;
        quint64 user = 0;
        quint64 note_type = 0;  // "type" inside the "note" object
    };

    struct HOLVIKAPI_EXPORT Event_Etc : public Event
    {
        QString relaykey;
    };

    QVector<Event*> events;  // reply order; owned

    get_events_Ret() = default;
    ~get_events_Ret() override;
    // Owning raw pointers: a copy would free them twice.
    get_events_Ret(const get_events_Ret&) = delete;
    get_events_Ret& operator=(const get_events_Ret&) = delete;

    // Appends one record per usable element of a poll's "events" array; elements with a
    // malformed or unknown type are logged and skipped.
    static void ParseEvents(const QJsonArray& array, QVector<Event*>& events);
};

struct HOLVIKAPI_EXPORT put_events_Arg : public common_Arg
{
    int state = 0;        // 1 present at the desktop, 0 away; the last path segment
    bool silent = false;  // caller's own flag, not sent
};

struct HOLVIKAPI_EXPORT put_events_Ret : public common_Ret
{
    int state = 0;  // 1 exactly when the server answers 1
    put_events_Arg arg;
};

struct HOLVIKAPI_EXPORT delete_events_Arg : public common_Arg
{
    qint32 caller_value = 0;  // caller's own value, not sent
};

struct HOLVIKAPI_EXPORT delete_events_Ret : public common_Ret
{
    delete_events_Arg arg;
};
