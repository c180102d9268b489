#include "api/ApiUploadReply.h"

#include "api/ApiTransferLane.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkAccessManager>

#include <cstring>
#include <mutex>

// What the reply and its upload on the lane share. `reply` is cleared (under the mutex) when the
// reply goes, so the lane never posts to a reply that is gone; `sending` is touched on the lane only.
struct ApiUploadReply::Link
{
    std::mutex mutex;
    ApiUploadReply* reply = nullptr;
    bool abortAsked = false;
    QPointer<ApiUploadSender> sending;

    // Runs `work` on the reply's thread, if the reply is still there.
    template <class Work>
    void Tell(Work work)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (reply) {
            ApiUploadReply* target = reply;
            QMetaObject::invokeMethod(target, [target, work] { work(target); }, Qt::QueuedConnection);
        }
    }
};

ApiUploadReply* ApiUploadReply::Post(const QNetworkRequest& request, const std::shared_ptr<QFile>& file,
                                     const QList<QPair<QByteArray, QByteArray>>& partHeaders, QObject* parent)
{
    QObject* lane = ApiTransferLane::Object();
    if (!lane || !file || file->parent())
        return nullptr;
    auto* reply = new ApiUploadReply(request, parent);
    std::shared_ptr<Link> link = reply->link_;
    file->moveToThread(lane->thread());
    QMetaObject::invokeMethod(lane, [lane, link, request, file, partHeaders] {
        {
            std::lock_guard<std::mutex> lock(link->mutex);
            if (link->abortAsked || !link->reply)
                return;
        }
        auto* sender = new ApiUploadSender(request, file, partHeaders, lane);
        link->sending = sender;
        QObject::connect(sender, &ApiUploadSender::sig_Progress, sender, [link](qint64 sent, qint64 total) {
            link->Tell([sent, total](ApiUploadReply* target) { target->OnProgress(sent, total); });
        });
        QObject::connect(sender, &ApiUploadSender::sig_Finished, sender, [link, sender] {
            const ApiUploadSender::Outcome outcome = sender->Result();
            link->Tell([outcome](ApiUploadReply* target) { target->OnFinished(outcome); });
            sender->deleteLater();
        });
        sender->Start();
    }, Qt::QueuedConnection);
    return reply;
}

ApiUploadReply::ApiUploadReply(const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent), link_(std::make_shared<Link>())
{
    link_->reply = this;
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::PostOperation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ApiUploadReply::~ApiUploadReply()
{
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->reply = nullptr;
    }
    if (!isFinished())
        DropOnLane();  // nothing is reported from here
}

void ApiUploadReply::abort()
{
    if (isFinished())
        return;
    DropOnLane();
    // As Qt's own replies: closed, then the error and the end at once.
    QNetworkReply::close();
    setError(OperationCanceledError, tr("Operation canceled"));
    emit errorOccurred(OperationCanceledError);
    Finish();
}

void ApiUploadReply::DropOnLane()
{
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->abortAsked = true;
    }
    if (QObject* lane = ApiTransferLane::Object()) {
        std::shared_ptr<Link> link = link_;
        QMetaObject::invokeMethod(lane, [link] {
            if (link->sending) {
                link->sending->Abort();
                link->sending->deleteLater();
            }
        }, Qt::QueuedConnection);
    }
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
    if (outcome.status.isValid())
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, outcome.status);
    if (outcome.reason.isValid())
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, outcome.reason);
    for (const RawHeaderPair& header : outcome.headers)
        setRawHeader(header.first, header.second);
    body_ = outcome.body;
    if (outcome.error != NoError) {
        setError(outcome.error, outcome.errorText);
        emit errorOccurred(outcome.error);
    }
    if (!body_.isEmpty())
        emit readyRead();
    Finish();
}

void ApiUploadReply::Finish()
{
    setFinished(true);
    QPointer<ApiUploadReply> self(this);
    emit finished();
    // The manager's own replies are announced by it as well.
    if (self) {
        if (auto* manager = qobject_cast<QNetworkAccessManager*>(parent()))
            emit manager->finished(this);
    }
}
