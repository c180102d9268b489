#pragma once

// Notes: titled messages to a list of recipients, optionally sent later (a reservation).

#include "api/FeedRecords.h"

struct note_to_info
{
    quint64 user = 0;
    quint64 readtime = 0;  // 0 while unread
    QString name;          // filled by the program when it sends a note
};

// A note as the lists carry it.
struct notes_info
{
    quint64 team = 0;
    quint64 note = 0;
    quint64 user = 0;
    QVector<note_to_info> to;
    int readcount = 0;  // recipients whose readtime is not 0
    QString title;
    quint64 created = 0;
    quint64 readtime = 0;
    uint sendtime = 0;  // 0: sent at once
    uint status = 0;    // 1 reserved, 2 sent, 3 reservation cancelled, 4 sending failed
    uint filecount = 0;
};

// A whole note.
struct HOLVIKAPI_EXPORT note_info : notes_info
{
    int type = 1;  // 1 plain text, 2 rich text
    QString content;
    QVector<qint64> tagusers;
    QVector<qint64> tagfeeds;
    QVector<file_info> files;

    note_info() = default;
    note_info(const note_info&) = default;
    note_info& operator=(const note_info&) = default;
    virtual ~note_info();
};

struct get_notes_Arg : common_Arg
{
    int limit = 0;
    int direction = 2;
    quint64 base = 0;
    int box = 0;         // 0 "inbox", 1 "sent", other: none
    int filtertype = 0;  // 0 "all", 1 "unread", 2 "reserve", other: none
};

struct get_notes_Ret : common_Ret
{
    QVector<notes_info> notes;
    get_notes_Arg arg;
};

struct get_note_search_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 base = 0;
    QString query;
    int box = 0;
};

struct get_note_search_Ret : common_Ret
{
    QVector<notes_info> notes;
    get_note_search_Arg arg;
};

struct get_note_Arg : common_Arg
{
    quint64 note = 0;
};

struct get_note_Ret : common_Ret
{
    note_info note;
    get_note_Arg arg;
};

struct get_note_summary_Arg : common_Arg
{
    quint64 note = 0;
};

struct get_note_summary_Ret : common_Ret
{
    notes_info note;
    get_note_summary_Arg arg;
};

struct post_note_Arg : common_Arg
{
    quint64 team = 0;
    int type = 1;
    quint64 parent = 0;
    note_info note;
};

struct post_note_Ret : common_Ret
{
    quint64 note = 0;
    int max_users = -1;              // with result 413
    QVector<quint64> invalid_users;  // with result 403
    post_note_Arg arg;
};

struct delete_note_Arg : common_Arg
{
    quint64 note = 0;
};

struct delete_note_Ret : common_Ret
{
    delete_note_Arg arg;
};

// kind: 1 inbox, 2 sent box, 4 reserved notes, 5 read notes.
struct delete_batch_notes_Arg : common_Arg
{
    int kind = 0;
};

struct delete_batch_notes_Ret : common_Ret
{
    delete_batch_notes_Arg arg;
};

Q_DECLARE_METATYPE(note_to_info)
Q_DECLARE_METATYPE(notes_info)
Q_DECLARE_METATYPE(note_info)
