/*
 * Runs a download on the transfer lane and brings its progress and its end back to the reply. Get
 * opens the existing spool file on the lane and runs an ApiLaneExchange that writes into it.
 * Through the link it tells the reply each progress report and the final outcome. OnFinished keeps
 * only the first end, records whether the file was opened and fully written, and finishes the
 * reply.
 */
#include "api/ApiDownloadReply.h"

#include "api/ApiLaneExchange.h"
#include "api/ApiTransferLane.h"

#include <QtCore/QFile>

// The lane's transfer end plus the spool file's state, copied by value into each call told to the
// reply.
struct ApiDownloadReply::Outcome : ApiTransferEnd
{
    bool opened = false;
    bool written = false;
};

ApiDownloadReply* ApiDownloadReply::Get(const QNetworkRequest& request, const QString& spoolPath, QObject* parent)
{
    QObject* lane = ApiTransferLane::Object();
    // With no lane or no file to write into, the result is null and nothing is started.
    if (!lane || spoolPath.isEmpty())
        return nullptr;
    auto* reply = new ApiDownloadReply(request, parent);
    reply->StartOnLane([request, spoolPath](QObject* lane, const std::shared_ptr<Link>& link) {
        auto file = std::make_shared<QFile>(spoolPath);
        // The library made the file; once it has removed it (the download dropped meanwhile) it is
        // never made again here.
        if (!file->open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
            // Nothing goes out when the bytes would have nowhere to go.
            Outcome outcome;
            outcome.error = OperationCanceledError;
            outcome.errorText = file->errorString();
            link->Tell<ApiDownloadReply>([outcome](ApiDownloadReply* target) { target->OnFinished(outcome); });
            return;
        }
        Run(link, new ApiLaneExchange(request, file, lane),
            [link](qint64 received, qint64 total) {
                link->Tell<ApiDownloadReply>([received, total](ApiDownloadReply* target) {
                    target->OnProgress(received, total);
                });
            },
            [link](const ApiLaneExchange& ended) {
                Outcome outcome;
                // Copies only the transfer-end part of the exchange's result; the two spool flags
                // are set after it.
                static_cast<ApiTransferEnd&>(outcome) = ended.Result();
                outcome.opened = true;
                outcome.written = ended.SinkWritten();
                link->Tell<ApiDownloadReply>([outcome](ApiDownloadReply* target) { target->OnFinished(outcome); });
            });
    });
    return reply;
}

ApiDownloadReply::ApiDownloadReply(const QNetworkRequest& request, QObject* parent)
    : ApiLaneReply(request, QNetworkAccessManager::GetOperation, parent)
{
}

qint64 ApiDownloadReply::readData(char*, qint64)
{
    // The body went to the file on the lane.
    return isFinished() ? -1 : 0;
}

void ApiDownloadReply::OnProgress(qint64 received, qint64 total)
{
    if (!isFinished())
        emit downloadProgress(received, total);
}

void ApiDownloadReply::OnFinished(const Outcome& outcome)
{
    // A progress report or an end told after an abort or an earlier end is dropped.
    if (isFinished())
        return;
    spoolOpened_ = outcome.opened;
    spoolWritten_ = outcome.written;
    TakeAnswer(outcome);
    Finish();
}
