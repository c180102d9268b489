/*
 * Builds an upload reply on the asking thread and hands the moving of its bytes to the transfer
 * lane. Post moves the file onto the lane's thread and gives StartOnLane a job that runs an
 * ApiLaneExchange there. Its progress and outcome come back to the reply through the link as
 * OnProgress and OnFinished. The answer's body is kept whole in body_ and served by readData from
 * read_ on.
 */
#include "api/ApiUploadReply.h"

#include "api/ApiTransferLane.h"

#include <QtCore/QFile>

#include <cstring>

ApiUploadReply* ApiUploadReply::Post(const QNetworkRequest& request, const std::shared_ptr<QFile>& file,
                                     const QList<QPair<QByteArray, QByteArray>>& partHeaders, QObject* parent)
{
    QObject* lane = ApiTransferLane::Object();
    // A file with a parent is refused because QObject::moveToThread cannot move an object that has
    // one.
    if (!lane || !file || file->parent())
        return nullptr;
    auto* reply = new ApiUploadReply(request, parent);
    file->moveToThread(lane->thread());
    reply->StartOnLane([request, file, partHeaders](QObject* lane, const std::shared_ptr<Link>& link) {
        Run(link, new ApiLaneExchange(request, file, partHeaders, lane),
            [link](qint64 sent, qint64 total) {
                link->Tell<ApiUploadReply>([sent, total](ApiUploadReply* target) { target->OnProgress(sent, total); });
            },
            [link](const ApiLaneExchange& ended) {
                const ApiLaneExchange::Outcome outcome = ended.Result();
                link->Tell<ApiUploadReply>([outcome](ApiUploadReply* target) { target->OnFinished(outcome); });
            });
    });
    return reply;
}

ApiUploadReply::ApiUploadReply(const QNetworkRequest& request, QObject* parent)
    : ApiLaneReply(request, QNetworkAccessManager::PostOperation, parent)
{
}

qint64 ApiUploadReply::bytesAvailable() const
{
    return QNetworkReply::bytesAvailable() + body_.size() - read_;
}

qint64 ApiUploadReply::readData(char* data, qint64 maxSize)
{
    const qint64 left = body_.size() - read_;
    // Once drained, the reply returns -1 only after it has finished; before that it returns 0, so
    // a reader waits for more.
    if (left <= 0)
        return isFinished() ? -1 : 0;
    const qint64 n = qMin(left, maxSize);
    std::memcpy(data, body_.constData() + read_, size_t(n));
    read_ += n;
    return n;
}

void ApiUploadReply::OnProgress(qint64 sent, qint64 total)
{
    if (!isFinished())
        emit uploadProgress(sent, total);
}

void ApiUploadReply::OnFinished(const ApiLaneExchange::Outcome& outcome)
{
    // An outcome that arrives after the reply has finished is dropped.
    if (isFinished())
        return;
    body_ = outcome.body;
    TakeAnswer(outcome);
    if (!body_.isEmpty())
        emit readyRead();
    Finish();
}
