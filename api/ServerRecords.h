#pragma once

// Server records, server discovery and the base settings of the edge and event servers.

#include "api/ApiTypes.h"

#include <QtCore/QString>
#include <QtCore/QVector>

// One server: host (with a port when the service gave one, no scheme), the version the dispatcher
// reported, its type name and its scheme (1 plain HTTP, 2 HTTPS).
struct server_info
{
    QString host;
    QString version;
    QString type;
    int scheme = 2;
};

// Selects the path prefix of the versioned calls: 1 gives "v1", anything else "v3".
enum api_version : int
{
    api_version_v1 = 1,
    api_version_v3 = 2,
};

// One server group of the dispatcher's answer.
struct server_group_info
{
    quint64 group_idx = 0;
    QString service_name;
    QString check_start_date;
    QString check_end_date;
    QString check_message;  // maintenance notice; empty when there is none
    server_info auth;
    server_info edge;
    server_info event;
    server_info file;
    QString email;
};

struct get_server_Arg
{
    QString request_url;
    int request_count = 0;
    QString email;
    bool sso_login = false;  // not sent; carried back to the callback
};

struct HOLVIKAPI_EXPORT get_server_Ret : public common_Ret
{
    QVector<server_group_info> groups;
    get_server_Arg arg;
    ~get_server_Ret() override;
};

struct get_edge_base_Arg
{
    QString request_url;
    int request_count = 0;
};

struct HOLVIKAPI_EXPORT get_edge_base_Ret : public common_Ret
{
    QString version;
    int room_name_usercount = 0;
    int room_max_usercount = 0;
    int note_max_usercount = 0;
    int feed_group_max_usercount = 0;
    get_edge_base_Arg arg;
    ~get_edge_base_Ret() override;
};

struct get_event_base_Arg
{
    QString request_url;
    int request_count = 0;
};

struct HOLVIKAPI_EXPORT get_event_base_Ret : public common_Ret
{
    QString version;
    int lp_idle_time = 0;
    int lp_wait_timeout = 0;
    get_event_base_Arg arg;
    ~get_event_base_Ret() override;
};
