#pragma once

// Error names that the service puts into the "error" member of a failed reply, and the mark that
// the network reset puts on the replies it aborts. Compared character for character.

#include "api/HolvikapiGlobal.h"

#include <QtCore/QString>

HOLVIKAPI_EXPORT extern const QString ERROR_EXPIRED_PASSWORD;
HOLVIKAPI_EXPORT extern const QString ERROR_ID_PW_NOT_MATCH;
HOLVIKAPI_EXPORT extern const QString ERROR_INACTIVE_ACCOUNT;
HOLVIKAPI_EXPORT extern const QString ERROR_INVALID_ACCOUNT;
HOLVIKAPI_EXPORT extern const QString ERROR_INVALID_CLIENT;
HOLVIKAPI_EXPORT extern const QString ERROR_INVALID_TOKEN;
HOLVIKAPI_EXPORT extern const QString ERROR_INVALID_USERS;
HOLVIKAPI_EXPORT extern const QString ERROR_MAX_USERCOUNT;
HOLVIKAPI_EXPORT extern const QString ERROR_OTP_EXPIRED;
HOLVIKAPI_EXPORT extern const QString ERROR_OTP_MISMATCH;
HOLVIKAPI_EXPORT extern const QString ERROR_OTP_REQUIRED;
HOLVIKAPI_EXPORT extern const QString ERROR_OVERFLOW_PASSWORD_MATCH_COUNT;
HOLVIKAPI_EXPORT extern const QString ERROR_SIZE_LIMIT_EXCEEDED;
// Name of the dynamic property (value true) on a reply aborted by the network reset.
HOLVIKAPI_EXPORT extern const QString PROPERTY_CANCELED_BY_NETWORK_RESET;
