#pragma once

// What every request and result record of the library shares, and the callback types.

#include "api/HolvikapiGlobal.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

// Base of every result record. Polymorphic only so that a result can be destroyed through it.
struct HOLVIKAPI_EXPORT common_Ret
{
    int http_result = 0;     // 0 success, a local code 1..20, or the HTTP status
    bool timed_out = false;  // the request's own timer expired while the reply was running

    common_Ret() = default;
    common_Ret(const common_Ret&) = default;
    common_Ret& operator=(const common_Ret&) = default;
    virtual ~common_Ret();
};

// Every asynchronous call reports through this; the record is valid only during the call.
typedef void (*ApiCallback)(void* context, common_Ret* result);
// Transfers report progress through this; setting cancel aborts the transfer.
typedef void (*ApiProgressCallback)(void* context, QString filePath, qint64 done, qint64 total,
                                    bool& cancel);

class ApiReply;
class QNetworkReply;
// The parser of a call (internal to the library): issuing Holvikapi object, finished reply, its
// bookkeeping (api/ApiReply.h).
typedef void (*ApiFinishedFunc)(void* api, QNetworkReply* reply, ApiReply* apiReply);
