#pragma once

// Users and departments, and the records of the user, alert, bookmark, presence, mention and news
// calls.

#include "api/ApiTypes.h"
#include "api/RecordBase.h"

#include <QtCore/QJsonObject>
#include <QtCore/QMetaType>
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVector>

struct department_info
{
    quint64 index = 0;
    quint64 team = 0;
    QString team_name;
    QString name;
    quint64 parent = 0;  // 0 at the root
    bool is_delete = false;
    quint64 serial = 0;  // never filled by a reply: the organisation store's arrival number
};

// One user as a member of one team.
struct HOLVIKAPI_EXPORT user_info
{
    quint64 index = 0;
    QString email;
    QString account;
    QString name;
    QString birthday;
    QString profile_image;  // read only for an active user
    QString message;
    QString mobile;
    bool is_primary = true;
    bool is_delete = false;
    quint64 organization_index = 0;
    quint64 team = 0;
    QString team_name;
    QString status;  // "approval": an approved member
    QString pc_status;
    QString mobile_status;
    bool is_bot = false;
    QStringList role;
    bool is_profile = false;
    QString phone;
    QString position;
    QString job_title;
    QString user_status;
    QString memo;
    bool is_active = true;
    department_info department;
    quint64 serial = 0;  // never filled by a reply: the organisation store's arrival number
    QJsonObject extra;

    // Empties an e-mail that is not empty and holds no "@".
    void ClearInvalidEmail();
    // "job title/position" when both are set and differ; else the job title when set; else the
    // position (maybe empty).
    QString GetJobTitleAndPosition() const;
    // Reads the birthday as "year-month-day" (withYear) or "month-day": exactly that many parts
    // between the "-" separators (empty parts dropped), each a decimal number of at least 1. The
    // year is written only when wanted; nothing is written on failure.
    bool ParseBirthday(bool withYear, int& year, int& month, int& day) const;
};

struct bookmark_user_info
{
    quint64 team_idx = 0;
    quint64 user_idx = 0;
    QString memo;
};

struct bookmark_folder_info
{
    QString path;
    QVector<bookmark_user_info> users;
};

// A candidate of an "@" mention.
struct tag_user_info
{
    bool joined = false;
    quint64 user = 0;
    QString name;
};

// ---- user and profile calls ----

struct get_user_Arg : common_Arg
{
    int concurrent_position = -1;
};

struct get_user_Ret : common_Ret
{
    QVector<user_info> users;  // the account, then one entry per approved team
    get_user_Arg arg;
};

// The texts are always sent; the picture only when profile_image_name is not empty
// ("delete_image" removes it).
struct put_user_Arg : common_Arg
{
    QString profile_image_base64;
    QString profile_image_name;
    QString birthday;
    QString message;
    QString phone;
    QString mobile;
    quint64 user = 0;  // not sent
};

struct put_user_Ret : common_Ret
{
    QString profile_image;
    QString birthday;
    QString message;
    QString mobile;
    QString phone;
    put_user_Arg arg;
};

struct get_user_team_Arg : common_Arg
{
    quint64 team = 0;
    quint64 user = 0;
    quint64 suffix = 0;  // extra path segment when not 0
    QString team_name;   // not sent
};

struct get_user_team_Ret : common_Ret
{
    user_info user;
    get_user_team_Arg arg;
};

struct put_user_team_Arg : common_Arg
{
    quint64 team = 0;
    QString profile_image_base64;
    QString profile_image_name;
    QString message;
    QString mobile;
    QString phone;
    quint64 suffix = 0;  // extra path segment when not 0
};

struct put_user_team_Ret : common_Ret
{
    QString profile_image;
    QString message;
    QString mobile;
    QString phone;
    put_user_team_Arg arg;
};

struct delete_user_team_Arg : common_Arg
{
    quint64 team = 0;
};

struct delete_user_team_Ret : common_Ret
{
    delete_user_team_Arg arg;
};

struct get_user_alert_Arg : common_Arg
{
};

struct get_user_alert_Ret : common_Ret
{
    bool note = false;
    get_user_alert_Arg arg;
};

struct put_user_alert_Arg : common_Arg
{
    bool note = false;
};

struct put_user_alert_Ret : common_Ret
{
    put_user_alert_Arg arg;
};

struct get_user_bookmark_Arg : common_Arg
{
};

struct get_user_bookmark_Ret : common_Ret
{
    QVector<bookmark_folder_info> folders;
    get_user_bookmark_Arg arg;
};

struct put_user_bookmark_Arg : common_Arg
{
    QVector<bookmark_folder_info> folders;
};

struct put_user_bookmark_Ret : common_Ret
{
    put_user_bookmark_Arg arg;
};

struct put_user_pcstatus_Arg : common_Arg
{
    QString pc;
    int reason = 0;  // not sent
};

struct put_user_pcstatus_Ret : common_Ret
{
    bool success = false;  // the body is exactly "true"
    put_user_pcstatus_Arg arg;
};

// ---- mention candidates ----

struct get_tag_users_Arg : common_Arg
{
    quint64 feedgroup = 0;
    int limit = 0;
    quint64 base = 0;
    QString query;  // the typed text
    QRect rect;     // not sent: where the picker opens
};

struct get_tag_users_Ret : common_Ret
{
    QVector<tag_user_info> users;
    get_tag_users_Arg arg;
};

struct get_tag_team_users_Arg : common_Arg
{
    quint64 team = 0;
    int limit = 0;
    quint64 base = 0;
    QString query;
    QRect rect;  // not sent
};

struct get_tag_team_users_Ret : common_Ret
{
    QVector<tag_user_info> users;
    get_tag_team_users_Arg arg;
};

// ---- look-ups and counters ----

struct get_internal_user_alternative_Arg : common_Arg
{
    quint64 kind = 0;  // first path id (the program passes 1)
    quint64 user = 0;
};

struct get_internal_user_alternative_Ret : common_Ret
{
    quint64 user_index = 0;
    get_internal_user_alternative_Arg arg;
};

struct get_news_Arg : common_Arg
{
    int kinds = 0;  // path, as an unsigned number
};

struct get_news_Ret : common_Ret
{
    int newsgroup = 0;
    int chat = 0;
    int informfeed = 0;
    int informwatch = 0;
    int note = 0;
    get_news_Arg arg;
};

Q_DECLARE_METATYPE(department_info)
Q_DECLARE_METATYPE(user_info)
Q_DECLARE_METATYPE(bookmark_user_info)
Q_DECLARE_METATYPE(bookmark_folder_info)
Q_DECLARE_METATYPE(tag_user_info)
