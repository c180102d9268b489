#include "api/ApiUploadReply.h"

#include "api/ApiTransferLane.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>

#include <cstring>

ApiUploadReply* ApiUploadReply::Post(const QNetworkRequest& request, const std::shared_ptr<QFile>& file,
                                     const QList<QPair<QByteArray, QByteArray>>& partHeaders, QObject* parent)
{
    QObject* lane = ApiTransferLane::Object();
    if (!lane || !file || file->parent())
        return nullptr;
    auto* reply = new ApiUploadReply(request, parent);
    file->moveToThread(lane->thread());
    reply->StartOnLane([request, file, partHeaders](QObject* lane, const std::shared_ptr<Link>& link) {
        auto* sender = new ApiUploadSender(request, file, partHeaders, lane);
        QPointer<ApiUploadSender> sending(sender);
        link->SetStop([sending] {
            if (sending) {
                sending->Abort();
                sending->deleteLater();
            }
        });
        QObject::connect(sender, &ApiUploadSender::sig_Progress, sender, [link](qint64 sent, qint64 total) {
            link->Tell<ApiUploadReply>([sent, total](ApiUploadReply* target) { target->OnProgress(sent, total); });
        });
        QObject::connect(sender, &ApiUploadSender::sig_Finished, sender, [link, sender] {
            const ApiUploadSender::Outcome outcome = sender->Result();
            link->Tell<ApiUploadReply>([outcome](ApiUploadReply* target) { target->OnFinished(outcome); });
            sender->deleteLater();
        });
        sender->Start();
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

void ApiUploadReply::OnFinished(const ApiUploadSender::Outcome& outcome)
{
    if (isFinished())
        return;
    body_ = outcome.body;
    TakeAnswer(outcome);
    if (!body_.isEmpty())
        emit readyRead();
    Finish();
}
