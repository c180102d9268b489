/*
 * Bridges a network reply living on the asking thread with a transfer run on the lane thread. The
 * reply and its transfer share a Link, whose mutex guards the reply pointer and the abort flag.
 * StartOnLane posts the start, and Run wires an exchange's signals and gives the Link its stop.
 * abort() or deleting an unfinished reply sets the flag and posts that stop to the lane.
 */
#include "api/ApiLaneReply.h"

#include "api/ApiLaneExchange.h"
#include "api/ApiTransferLane.h"

#include <QtCore/QPointer>

ApiLaneReply::ApiLaneReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation,
                           QObject* parent)
    : QNetworkReply(parent), link_(std::make_shared<Link>())
{
    // Link::Tell posts to the reply only while this pointer is set; the destructor clears it.
    link_->reply_ = this;
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    // A parser reads the body only while the reply is open, and abort() closes it.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ApiLaneReply::~ApiLaneReply()
{
    {
        std::lock_guard<std::mutex> lock(link_->mutex_);
        // Cleared before the stop is posted, so a later Tell from the lane finds no reply to post
        // to.
        link_->reply_ = nullptr;
    }
    if (!isFinished())
        DropOnLane();  // nothing is reported from here
}

void ApiLaneReply::StartOnLane(std::function<void(QObject*, const std::shared_ptr<Link>&)> start)
{
    QObject* lane = ApiTransferLane::Object();
    if (!lane)
        return;
    std::shared_ptr<Link> link = link_;
    QMetaObject::invokeMethod(lane, [lane, link, start] {
        {
            std::lock_guard<std::mutex> lock(link->mutex_);
            // Checked under the mutex, so an abort or deletion that came before this queued start
            // keeps the transfer from ever starting.
            if (link->abortAsked_ || !link->reply_)
                return;
        }
        start(lane, link);
    }, Qt::QueuedConnection);
}

void ApiLaneReply::Run(const std::shared_ptr<Link>& link, ApiLaneExchange* exchange,
                       std::function<void(qint64, qint64)> progress,
                       std::function<void(const ApiLaneExchange&)> finished)
{
    QPointer<ApiLaneExchange> running(exchange);
    // The QPointer makes a stop after the exchange's end and deletion do nothing.
    link->SetStop([running] {
        if (running) {
            running->Abort();
            running->deleteLater();
        }
    });
    QObject::connect(exchange, &ApiLaneExchange::sig_Progress, exchange, std::move(progress));
    QObject::connect(exchange, &ApiLaneExchange::sig_Finished, exchange, [exchange, finished] {
        finished(*exchange);
        exchange->deleteLater();
    });
    exchange->Start();
}

void ApiLaneReply::abort()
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

void ApiLaneReply::DropOnLane()
{
    {
        std::lock_guard<std::mutex> lock(link_->mutex_);
        link_->abortAsked_ = true;
    }
    if (QObject* lane = ApiTransferLane::Object()) {
        std::shared_ptr<Link> link = link_;
        QMetaObject::invokeMethod(lane, [link] {
            // stop_ is set and run only on the lane; exchanging it for null runs it at most once.
            if (link->stop_)
                std::exchange(link->stop_, nullptr)();
        }, Qt::QueuedConnection);
    }
}

void ApiLaneReply::TakeAnswer(const ApiTransferEnd& end)
{
    if (end.status.isValid())
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, end.status);
    if (end.reason.isValid())
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, end.reason);
    for (const RawHeaderPair& header : end.headers)
        setRawHeader(header.first, header.second);
    if (end.error != NoError) {
        setError(end.error, end.errorText);
        emit errorOccurred(end.error);
    }
}

void ApiLaneReply::Finish()
{
    // Set before the signals, so slots already see isFinished() and a later abort() returns at
    // once.
    setFinished(true);
    // A slot of finished() may delete this reply; then the manager's signal is skipped.
    QPointer<ApiLaneReply> self(this);
    emit finished();
    // The manager's own replies are announced by it as well.
    if (self) {
        if (auto* manager = qobject_cast<QNetworkAccessManager*>(parent()))
            emit manager->finished(this);
    }
}
