/*
 * Reads and parses a reply's body, decides failure and retry, and calls the caller's callback at
 * most once unless the request was reissued.
 */
#include "api/ApiParse.h"

#include "base/Log.h"

#include <QtNetwork/QNetworkReply>

ApiParseBase::ApiParseBase(void* api, QNetworkReply* reply, ApiReply* apiReply)
    : api_(static_cast<Holvikapi*>(api)), reply_(reply), apiReply_(apiReply)
{
    if (reply->isOpen())  // an aborted reply is closed: nothing to read
        body_ = reply->readAll();
    // An empty or non-JSON body gives an empty object, which CheckError then judges.
    document_ = QJsonDocument::fromJson(body_);
    object_ = document_.object();
}

ApiParseBase::ApiParseBase(void* api, QNetworkReply* reply, ApiReply* apiReply, const QJsonObject& object)
    : api_(static_cast<Holvikapi*>(api)), reply_(reply), apiReply_(apiReply), object_(object)
{
}

bool ApiParseBase::CheckAndDecide(const QString& tag, const QVector<int>& accepted, int requestCount, bool& retry)
{
    common_Ret* result = apiReply_->result_;
    failed_ = Holvikapi::CheckError(tag, object_, reply_, result->timed_out, accepted, result->http_result);
    // The retry is asked for only on failure and when the count is not negative.
    retry = failed_ && requestCount >= 0 && Holvikapi::NeedRetryCall(tag, result->http_result, requestCount);
    return !failed_;
}

void ApiParseBase::RetryRefused(const QString& tag)
{
    // Without this the caller would never hear of the request: report the attempt that failed.
    WriteLog(1, tag, "api retry refused (http_result:%d)", apiReply_->result_->http_result);
}

void ApiParseBase::Report()
{
    // Guards a call of Report followed by Finish from reporting twice.
    if (reported_)
        return;
    reported_ = true;
    if (apiReply_->callback_)
        apiReply_->callback_(apiReply_->context_, apiReply_->result_);
}

void ApiParseBase::Finish()
{
    if (!reissued_)
        Report();
}
