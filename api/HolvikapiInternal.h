#pragma once

// The library's own view of Holvikapi (never included by the program): what one request sends and
// IssueCall, which sends it and keeps its bookkeeping. Every call file includes this header and the
// record headers of the calls it implements; parsers include api/ApiParse.h (which includes this).

#if !defined(HOLVIKAPI_LIBRARY)
#error "api/HolvikapiInternal.h belongs to the library's own files; include api/Holvikapi.h"
#endif

#include "api/ApiReply.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>

class QFile;

// Content types of request bodies.
inline QString JsonContentType() { return QStringLiteral("application/json"); }
inline QString JsonUtf8ContentType() { return QStringLiteral("application/json; charset=utf-8"); }

// What one request sends (see the top of api/Holvikapi.h).
struct Holvikapi::ApiCall
{
    ApiCall(const char* tag, ApiServer server) : tag(tag), server(server) {}

    const char* tag;
    ApiServer server;
    QString path;                  // encoded path and query after the base URL; empty: the base URL
    QUrl url;                      // when valid: this full URL instead of server and path (https,
                                   // or http to this machine); the token goes only to our hosts
    QByteArray verb = "GET";
    QByteArray body;
    QString contentType;           // empty: no Content-Type header
    // When set: a multipart/form-data POST of this open file as one part with `uploadPartHeaders`,
    // sent from the library's upload lane.
    std::shared_ptr<QFile> uploadFile;
    QList<QPair<QByteArray, QByteArray>> uploadPartHeaders;
    QList<QPair<QByteArray, QByteArray>> headers;
    bool needsToken = true;        // refused while the access token is empty
    bool sendsToken = true;        // carries "Authorization"
    bool alwaysTrack = false;      // bookkeeping even without a context; refused without a callback
    // When > 0: a 200 answer of known length up to this size is received straight into one buffer
    // of its own (the reply's DownloadBufferAttribute) instead of pieces copied on the GUI thread.
    qint64 wholeBodyBuffer = 0;
    // When set: a GET received on the library's transfer lane, which writes the answer's body into
    // this file (ApiDownloadReply); the reply itself then carries no body.
    QString downloadSpool;
    const char* logText = "request";
};

template <class Ret, class Arg>
bool Holvikapi::IssueCall(const ApiCall& call, const Arg& arg, void* context, ApiCallback callback,
                          ApiFinishedFunc parser, ApiReply** tracked)
{
    if (tracked)
        *tracked = nullptr;
    if (call.alwaysTrack && !callback)
        return false;  // its end would reach nobody
    QNetworkReply* reply = SendCall(call);
    if (!reply)
        return false;
    if ((context && callback) || call.alwaysTrack) {
        Ret* result = new Ret;
        result->arg = arg;
        result->arg.request_count = arg.request_count + 1;
        result->arg.request_url = IssuedUrl(reply);
        ApiReply* apiReply = TrackReply(call, reply, result, context, callback, parser);
        if (tracked)
            *tracked = apiReply;
    }
    return true;
}
