#pragma once

// Teams, their status choices, job titles and positions, presence and counters, and the records of
// the team and organisation calls.

#include "api/UserRecords.h"

#include <QtCore/QMap>

// One entry of a team's list of user statuses.
struct HOLVIKAPI_EXPORT team_userstatus_info
{
    qint64 index = -1;
    QString name;
    int seq = -1;

    team_userstatus_info() = default;
    team_userstatus_info(const team_userstatus_info&) = default;
    team_userstatus_info& operator=(const team_userstatus_info&) = default;
    virtual ~team_userstatus_info();
};

struct jobtitle_info
{
    quint64 index = 0;
    QString name;
    int seq = 0;
};

struct position_info
{
    quint64 index = 0;
    QString name;
    int seq = 0;
};

struct team_info
{
    int state = 0;  // never filled by a reply: the program's loading state
    quint64 index = 0;
    QString name;
    QString invite_user;
    quint64 sync_time = 0;  // never filled by a reply: "time" of the last organisation load
    QString status;
    QString direct_url;
    int direct_width = 0;
    int direct_height = 0;
    quint64 storage_capacity = 0;  // bytes of cloud storage the team may use; 0: unknown
    quint64 file_limit = 0;        // largest file in bytes; 0: unknown
    QVector<team_userstatus_info> userstatus;  // from get_team_userstatus
};

// The account's chosen status in one team.
struct user_teams_userstatus_info
{
    quint64 team_index = 0;
    qint64 user_status_index = -1;  // -1: none
    QString user_status;            // reply only
    QString memo;                   // null: not sent; empty: sent as ""
};

// ---- team calls ----

struct get_teams_Arg : common_Arg
{
    bool show_window = false;     // not sent
    bool ask_if_no_team = false;  // not sent
};

struct get_teams_Ret : common_Ret
{
    QVector<team_info> teams;
    get_teams_Arg arg;
};

struct get_team_all_Arg : common_Arg
{
    quint64 team = 0;
    int concurrent_position = -1;
    int version = 2;  // 1: "v1" and the nested layout; otherwise "v3" and the flat layout
};

struct get_team_all_Ret : common_Ret
{
    quint64 index = 0;
    QString name;
    quint64 time = 0;
    QVector<department_info> departments;
    QVector<user_info> users;
    get_team_all_Arg arg;
};

struct get_team_change_Arg : common_Arg
{
    quint64 team = 0;
    quint64 time = 0;
    int concurrent_position = -1;
};

struct get_team_change_Ret : common_Ret
{
    quint64 index = 0;
    QString name;
    quint64 time = 0;
    QVector<department_info> departments;
    QVector<user_info> users;
    QVector<quint64> removed;  // no reply fills it
    get_team_change_Arg arg;
};

struct get_team_jobtitle_Arg : common_Arg
{
    quint64 team = 0;
};

struct get_team_jobtitle_Ret : common_Ret
{
    QVector<jobtitle_info> jobtitles;
    get_team_jobtitle_Arg arg;
};

struct get_team_position_Arg : common_Arg
{
    quint64 team = 0;
};

struct get_team_position_Ret : common_Ret
{
    QVector<position_info> positions;
    get_team_position_Arg arg;
};

struct get_team_userstatus_Arg : common_Arg
{
    quint64 team = 0;
};

struct get_team_userstatus_Ret : common_Ret
{
    QVector<team_userstatus_info> userstatus;
    get_team_userstatus_Arg arg;
};

struct put_user_teams_userstatus_Arg : common_Arg
{
    quint64 user = 0;  // not sent
    QVector<user_teams_userstatus_info> statuses;
};

struct put_user_teams_userstatus_Ret : common_Ret
{
    QVector<user_teams_userstatus_info> statuses;
    put_user_teams_userstatus_Arg arg;
};

struct get_user_pcstatus_team_Arg : common_Arg
{
    quint64 team = 0;
    QVector<quint64> users;
};

struct get_user_pcstatus_team_Ret : common_Ret
{
    quint64 team_index = 0;
    QMap<quint64, QString> users;         // member id -> desktop presence
    QMap<quint64, QString> users_mobile;  // member id -> mobile presence
    quint64 time = 0;
    get_user_pcstatus_team_Arg arg;
};

struct get_status_usercount_Arg : common_Arg
{
    quint64 team = 0;
};

struct get_status_usercount_Ret : common_Ret
{
    quint64 team_index = 0;
    int approval = 0;
    int block = 0;
    int wait = 0;
    int exit = 0;
    get_status_usercount_Arg arg;
};

Q_DECLARE_METATYPE(team_userstatus_info)
Q_DECLARE_METATYPE(jobtitle_info)
Q_DECLARE_METATYPE(position_info)
Q_DECLARE_METATYPE(team_info)
Q_DECLARE_METATYPE(user_teams_userstatus_info)
