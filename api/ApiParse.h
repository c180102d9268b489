#pragma once

// The common steps of every parser (internal to the library): read the body, parse it as JSON,
// map the outcome to a result code, retry once, report once. See the top of Holvikapi.h.

#include "api/HolvikapiInternal.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

class ApiParseBase
{
public:
    ApiParseBase(void* api, QNetworkReply* reply, ApiReply* apiReply);
    // For a body already read elsewhere (on a worker): only `object` is checked for an error.
    ApiParseBase(void* api, QNetworkReply* reply, ApiReply* apiReply, const QJsonObject& object);

    Holvikapi* Api() const { return api_; }
    QNetworkReply* Reply() const { return reply_; }
    ApiReply* Bookkeeping() const { return apiReply_; }
    const QByteArray& Body() const { return body_; }
    const QJsonDocument& Document() const { return document_; }
    // The reply's JSON object; empty when the body is not a JSON object.
    const QJsonObject& Object() const { return object_; }
    bool Failed() const { return failed_; }
    // True when the request went out again: its own parser reports later.
    bool Reissued() const { return reissued_; }

    // Calls the callback with the context and the result record, at most once.
    void Report();
    // Report() unless the request went out again.
    void Finish();

protected:
    // CheckError; on failure also NeedRetryCall (requestCount < 0: the call never retries).
    // True when the call succeeded; `retry` tells whether to issue the request again.
    bool CheckAndDecide(const QString& tag, const QVector<int>& accepted, int requestCount, bool& retry);
    void RetryRefused(const QString& tag);

    Holvikapi* api_;
    QNetworkReply* reply_;
    ApiReply* apiReply_;
    QByteArray body_;
    QJsonDocument document_;
    QJsonObject object_;
    bool failed_ = false;
    bool reissued_ = false;
    bool reported_ = false;
};

template <class Ret>
class ApiParse : public ApiParseBase
{
public:
    using Arg = decltype(Ret::arg);
    using Method = bool (Holvikapi::*)(const Arg&, void*, ApiCallback);

    ApiParse(void* api, QNetworkReply* reply, ApiReply* apiReply) : ApiParseBase(api, reply, apiReply) {}
    ApiParse(void* api, QNetworkReply* reply, ApiReply* apiReply, const QJsonObject& object)
        : ApiParseBase(api, reply, apiReply, object)
    {
    }

    Ret* Result() const { return static_cast<Ret*>(apiReply_->result_); }

    // True when the call succeeded (http_result 0). On failure the request may have gone out
    // again through `method` (nullptr: never retried); see Reissued().
    bool Check(const QString& tag, const QVector<int>& accepted, Method method)
    {
        bool retry = false;
        if (CheckAndDecide(tag, accepted, method ? Result()->arg.request_count : -1, retry))
            return true;
        if (retry) {
            // The copy, not the record itself: the record dies with this reply.
            const Arg again = Result()->arg;
            if ((api_->*method)(again, apiReply_->context_, apiReply_->callback_))
                reissued_ = true;
            else
                RetryRefused(tag);
        }
        return false;
    }
};
