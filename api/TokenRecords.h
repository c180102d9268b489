#pragma once

// Records of the token calls on the authentication server.

#include "api/ApiTypes.h"
#include "api/HolvikapiGlobal.h"
#include "api/RecordBase.h"

#include <QtCore/QString>

struct HOLVIKAPI_EXPORT post_token_password_Arg : public common_Arg
{
    QString username;
    QString password;
    QString client_id;
    QString client_secret;
};

struct HOLVIKAPI_EXPORT post_token_password_Ret : public common_Ret
{
    quint64 expires_in = 0;  // token lifetime in seconds
    QString access_token;
    QString token_type;
    QString refresh_token;
    QString otp_to;   // where the one-time code went; only on result 17
    int expires = 0;  // the code's validity in seconds; only on result 17
    post_token_password_Arg arg;
};

struct HOLVIKAPI_EXPORT post_token_otp_Arg : public common_Arg
{
    QString client_id;
    QString client_secret;
    QString username;
    QString password;
    QString otp;
};

struct HOLVIKAPI_EXPORT post_token_otp_Ret : public common_Ret
{
    QString access_token;
    quint64 expires_in = 0;
    QString token_type;
    QString refresh_token;
    post_token_otp_Arg arg;
};

struct HOLVIKAPI_EXPORT post_token_refresh_Arg : public common_Arg
{
    QString user_id;  // not sent; comes back in the result
    QString refresh_token;
};

struct HOLVIKAPI_EXPORT post_token_refresh_Ret : public common_Ret
{
    quint64 expires_in = 0;
    QString access_token;
    QString token_type;
    QString refresh_token;
    post_token_refresh_Arg arg;
};

struct HOLVIKAPI_EXPORT post_token_sso_Arg : public common_Arg
{
    QString username;
    QString client_id;
    QString client_secret;
};

struct HOLVIKAPI_EXPORT post_token_sso_Ret : public common_Ret
{
    quint64 expires_in = 0;
    QString access_token;
    QString token_type;
    QString refresh_token;
    QString otp_to;
    int expires = 0;
    post_token_sso_Arg arg;
};

struct HOLVIKAPI_EXPORT post_token_validation_Arg : public common_Arg
{
    QString username;
    QString password;
};

struct HOLVIKAPI_EXPORT post_token_validation_Ret : public common_Ret
{
    post_token_validation_Arg arg;
};

// The token travels in the query; the library's copy keeps request_url without it.
struct HOLVIKAPI_EXPORT get_token_Arg : public common_Arg
{
};

struct HOLVIKAPI_EXPORT get_token_Ret : public common_Ret
{
    quint64 user_idx = 0;    // "userIdx"
    quint64 expires_in = 0;  // remaining lifetime reported for the current token
    get_token_Arg arg;
};

struct HOLVIKAPI_EXPORT get_sso_token_Arg : public common_Arg
{
    quint64 team = 0;  // not sent; comes back in the result
};

struct HOLVIKAPI_EXPORT get_sso_token_Ret : public common_Ret
{
    QString sso_token;
    get_sso_token_Arg arg;
};
