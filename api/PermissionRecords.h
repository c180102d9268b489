#pragma once

// The two access-permission calls: the answer is the result code alone; the caller fields come back
// unchanged in the result's `arg`.

#include "api/MessageRecords.h"

struct get_access_permission_Arg : common_Arg
{
    QString addr;            // the client's own address, query "addr"
    QString user_id;         // not sent
    bool sso_login = false;  // not sent
};

struct get_access_permission_Ret : common_Ret
{
    get_access_permission_Arg arg;
};

struct get_internal_permission_check_Arg : common_Arg
{
    int caller_value = 0;      // not sent
    QVector<room_info> rooms;  // not sent
};

struct get_internal_permission_check_Ret : common_Ret
{
    get_internal_permission_check_Arg arg;
};
