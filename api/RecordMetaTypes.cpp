/*
 * Registers each shared record type, and the vectors and lists that carry them, with Qt's
 * meta-type system under its own name. This lets them travel through queued signal connections and
 * QVariant.
 */
#include "api/RecordMetaTypes.h"

#include "api/FeedGroupRecords.h"
#include "api/MessageRecords.h"
#include "api/NoteRecords.h"
#include "api/NotiRecords.h"
#include "api/TeamRecords.h"

#include <QtCore/QMetaType>

void RegisterApiMetaTypes()
{
    // Each string is the name a queued connection looks up, so it must match the type as spelled
    // in signal signatures.
    qRegisterMetaType<thumbnail_info>("thumbnail_info");
    qRegisterMetaType<file_info>("file_info");
    qRegisterMetaType<folder_info>("folder_info");
    // Containers need entries of their own: a signal carrying QVector<file_info> looks up that
    // exact type, not file_info.
    qRegisterMetaType<QVector<file_info>>("QVector<file_info>");
    qRegisterMetaType<extra_button_info>("extra_button_info");
    qRegisterMetaType<extra_info>("extra_info");
    qRegisterMetaType<msg_info>("msg_info");
    qRegisterMetaType<QVector<msg_info>>("QVector<msg_info>");
    qRegisterMetaType<msg_search_info>("msg_search_info");
    qRegisterMetaType<msg_count_info>("msg_count_info");
    qRegisterMetaType<room_info>("room_info");
    qRegisterMetaType<QVector<room_info>>("QVector<room_info>");
    qRegisterMetaType<department_info>("department_info");
    qRegisterMetaType<user_info>("user_info");
    qRegisterMetaType<QVector<user_info>>("QVector<user_info>");
    qRegisterMetaType<bookmark_user_info>("bookmark_user_info");
    qRegisterMetaType<bookmark_folder_info>("bookmark_folder_info");
    qRegisterMetaType<team_userstatus_info>("team_userstatus_info");
    qRegisterMetaType<jobtitle_info>("jobtitle_info");
    qRegisterMetaType<position_info>("position_info");
    qRegisterMetaType<team_info>("team_info");
    qRegisterMetaType<user_teams_userstatus_info>("user_teams_userstatus_info");
    qRegisterMetaType<feeds_info>("feeds_info");
    qRegisterMetaType<reply_info>("reply_info");
    qRegisterMetaType<people_info>("people_info");
    // Only the QList form of people_info is registered; a signal using another container of it
    // would need its own entry.
    qRegisterMetaType<QList<people_info>>("QList<people_info>");
    qRegisterMetaType<feed_search_info>("feed_search_info");
    qRegisterMetaType<tag_feed_info>("tag_feed_info");
    qRegisterMetaType<tag_user_info>("tag_user_info");
    qRegisterMetaType<feedgroup_alert_info>("feedgroup_alert_info");
    qRegisterMetaType<feedgroups_info>("feedgroups_info");
    qRegisterMetaType<feedgroup_info>("feedgroup_info");
    qRegisterMetaType<feedgroup_user_info>("feedgroup_user_info");
    qRegisterMetaType<noti_info>("noti_info");
    qRegisterMetaType<note_to_info>("note_to_info");
    qRegisterMetaType<notes_info>("notes_info");
    // note_info gets its own entry even though it derives from notes_info, since each type a
    // signal names is looked up by its own name.
    qRegisterMetaType<note_info>("note_info");
}
