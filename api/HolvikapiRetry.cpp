// The one retry of a failed request, the notice to the main window, and the network reset.

#include "api/Holvikapi.h"

#include "api/ApiErrorNames.h"
#include "api/ApiQueuedCall.h"
#include "api/ApiReply.h"
#include "api/CustomEventNotify.h"
#include "base/Log.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtWidgets/QWidget>

bool Holvikapi::NeedRetryCall(const QString& function, int http_result, int request_count)
{
    if (http_result != 2 && http_result != 7 && http_result != 11)
        return false;
    if (request_count <= 1) {
        WriteLog(1, "Holvikapi::NeedRetryCall", "api retry (function:%ls, http_result:%d, request_count:%d)",
                 qUtf16Printable(function), http_result, request_count);
        return true;
    }
    if (QObject* mainWidget = MainWindowObject()) {
        WriteLog(1, "Holvikapi::NeedRetryCall",
                 "postEvent nt_api_logout (function:%ls, http_result:%d, request_count:%d)",
                 qUtf16Printable(function), http_result, request_count);
        QCoreApplication::postEvent(mainWidget, new CustomEventNotify(nt_api_logout));
    }
    return false;
}

void Holvikapi::OnNetworkReset()
{
    WriteLog(1, "Holvikapi::OnNetworkReset", "start [replyMap_:%d, postMessageQueue_:%d, currentSyncReply_:%p]",
             int(replyMap_.size()), int(postMessageQueue_.size()), static_cast<void*>(currentSyncReply_));

    // The new manager is in place before any callback runs, so that a request issued from a
    // callback during the reset goes out on it and is answered.
    QNetworkAccessManager* oldManager = asyncManager_;
    asyncManager_ = NewManager();
    ConnectManager(asyncManager_);

    const QList<ApiQueuedCall*> queued = postMessageQueue_;
    // Guarded pointers: a callback run by an abort below may release replies further down the
    // list (a reset or a Clear of its own), and a request it issues may take a freed one's address.
    QList<QPointer<QNetworkReply>> pending;
    for (QNetworkReply* reply : replyMap_.keys())
        pending << reply;
    QList<QPointer<QNetworkReply>> aborted;
    QPointer<Holvikapi> alive(this);
    for (const QPointer<QNetworkReply>& reply : pending) {
        // Gone or answered meanwhile, or inside its finished signal further up the stack (the
        // callback that asked for this reset may be its own): that dispatch ends it.
        if (!reply || !replyMap_.contains(reply) || dispatching_.contains(reply))
            continue;
        // Its whole answer is in and being read on a worker: it ends as it would have
        // (DisposeManager moves it to the new manager).
        if (replyMap_.value(reply)->finishesLater_)
            continue;
        aborted << reply;
        WriteLog(1, "Holvikapi::OnNetworkReset", "reply [url:%ls]", qUtf16Printable(UrlWithoutToken(reply->url())));
        reply->setProperty(PROPERTY_CANCELED_BY_NETWORK_RESET.toLatin1().constData(), true);
        reply->abort();  // the parser and the callback run inside, with code 20
        if (!alive)
            return;  // a callback destroyed this object, managers and replies included
    }
    // Released now rather than with the old manager, whose destruction waits for its HTTP thread.
    QList<QNetworkReply*> finished;
    for (const QPointer<QNetworkReply>& reply : aborted) {
        if (!reply)
            continue;
        replyMap_.remove(reply);
        finished << reply.data();
    }
    ReleaseReplies(finished);

    // Messages queued before the reset go; ones queued by callbacks during it stay.
    for (ApiQueuedCall* entry : queued) {
        if (postMessageQueue_.removeOne(entry))
            delete entry;
    }

    if (currentSyncReply_) {
        QNetworkReply* reply = currentSyncReply_;
        currentSyncReply_ = nullptr;
        reply->abort();
    }

    // Deferred while the reset runs inside a callback of one of the old manager's replies.
    DisposeManager(oldManager);

    WriteLog(1, "Holvikapi::OnNetworkReset", "finish [replyMap_:%d, postMessageQueue_:%d, currentSyncReply_:%p]",
             int(replyMap_.size()), int(postMessageQueue_.size()), static_cast<void*>(currentSyncReply_));
}
