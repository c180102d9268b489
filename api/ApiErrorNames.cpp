/*
 * Defines the exported error names and the property name as shared string constants. Each holds
 * the literal text the service or the network reset uses, so every comparison uses one definition.
 */
#include "api/ApiErrorNames.h"

const QString ERROR_EXPIRED_PASSWORD = QStringLiteral("expired_password");
const QString ERROR_ID_PW_NOT_MATCH = QStringLiteral("id_pw_not_match");
const QString ERROR_INACTIVE_ACCOUNT = QStringLiteral("inactive_account");
const QString ERROR_INVALID_ACCOUNT = QStringLiteral("invalid_account");
const QString ERROR_INVALID_CLIENT = QStringLiteral("invalid_client");
const QString ERROR_INVALID_TOKEN = QStringLiteral("invalid_token");
const QString ERROR_INVALID_USERS = QStringLiteral("invalid_users");
const QString ERROR_MAX_USERCOUNT = QStringLiteral("max_usercount");
const QString ERROR_OTP_EXPIRED = QStringLiteral("otp_expired");
const QString ERROR_OTP_MISMATCH = QStringLiteral("otp_mismatch");
const QString ERROR_OTP_REQUIRED = QStringLiteral("otp_required");
const QString ERROR_OVERFLOW_PASSWORD_MATCH_COUNT = QStringLiteral("overflow_password_match_count");
const QString ERROR_SIZE_LIMIT_EXCEEDED = QStringLiteral("size_limit_exceeded");
// Unlike the others, this is not an error name from the service but the name of a dynamic property
// set on a reply.
const QString PROPERTY_CANCELED_BY_NETWORK_RESET = QStringLiteral("canceled_by_network_reset");
