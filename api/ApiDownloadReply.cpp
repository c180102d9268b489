#include "api/ApiDownloadReply.h"

#include "api/ApiManagerReaper.h"
#include "api/ApiTransferLane.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>

#include <mutex>

namespace {

// What arrives faster than the disk takes it waits in the socket, not in memory.
constexpr qint64 kDownloadLaneBufferBytes = 1024 * 1024;
// Progress goes to the asking thread at most this often (and always the last report).
constexpr qint64 kDownloadReportMs = 100;

// The lane's side of one download: its file and when progress was last told.
struct Receiving
{
    QFile file;
    bool writeFailed = false;
    QElapsedTimer lastReport;

    void Write(QNetworkReply* reply)
    {
        const QByteArray piece = reply->readAll();
        // After a failed write the rest is still read (and dropped): the end reports the failure.
        if (!writeFailed && !piece.isEmpty() && file.write(piece) != piece.size())
            writeFailed = true;
    }
};

}  // namespace

// What the reply and its download on the lane share. `reply` is cleared (under the mutex) when the
// reply goes, so the lane never posts to a reply that is gone; `fetching` is touched on the lane only.
struct ApiDownloadReply::Link
{
    std::mutex mutex;
    ApiDownloadReply* reply = nullptr;
    bool abortAsked = false;
    QPointer<QNetworkReply> fetching;

    // Runs `work` on the reply's thread, if the reply is still there.
    template <class Work>
    void Tell(Work work)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (reply) {
            ApiDownloadReply* target = reply;
            QMetaObject::invokeMethod(target, [target, work] { work(target); }, Qt::QueuedConnection);
        }
    }
};

struct ApiDownloadReply::Outcome
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    QVariant status;
    QVariant reason;
    QList<QNetworkReply::RawHeaderPair> headers;
    bool opened = false;
    bool written = false;
};

ApiDownloadReply* ApiDownloadReply::Get(const QNetworkRequest& request, const QString& spoolPath, QObject* parent)
{
    QObject* lane = ApiTransferLane::Object();
    if (!lane || spoolPath.isEmpty())
        return nullptr;
    auto* reply = new ApiDownloadReply(request, parent);
    std::shared_ptr<Link> link = reply->link_;
    QMetaObject::invokeMethod(lane, [lane, link, request, spoolPath] {
        {
            std::lock_guard<std::mutex> lock(link->mutex);
            if (link->abortAsked || !link->reply)
                return;
        }
        auto receiving = std::make_shared<Receiving>();
        receiving->file.setFileName(spoolPath);
        // The library made the file; once it has removed it (the download dropped meanwhile) it is
        // never made again here.
        if (!receiving->file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
            // Nothing goes out when the bytes would have nowhere to go.
            Outcome outcome;
            outcome.error = OperationCanceledError;
            outcome.errorText = receiving->file.errorString();
            link->Tell([outcome](ApiDownloadReply* target) { target->OnFinished(outcome); });
            return;
        }
        auto* manager = new QNetworkAccessManager(lane);
        QNetworkReply* fetching = manager->get(request);
        ApiManagerReaper::MarkUsed(manager);
        fetching->setReadBufferSize(kDownloadLaneBufferBytes);
        link->fetching = fetching;
        QObject::connect(fetching, &QNetworkReply::readyRead, fetching,
                         [fetching, receiving] { receiving->Write(fetching); });
        QObject::connect(fetching, &QNetworkReply::downloadProgress, fetching,
                         [link, receiving](qint64 received, qint64 total) {
                             if (received != total && receiving->lastReport.isValid()
                                 && receiving->lastReport.elapsed() < kDownloadReportMs)
                                 return;
                             receiving->lastReport.start();
                             link->Tell([received, total](ApiDownloadReply* target) { target->OnProgress(received, total); });
                         });
        QObject::connect(fetching, &QNetworkReply::finished, fetching, [lane, link, manager, fetching, receiving] {
            if (fetching->isOpen())
                receiving->Write(fetching);  // what is still buffered
            Outcome outcome;
            outcome.error = fetching->error();
            outcome.errorText = fetching->errorString();
            outcome.status = fetching->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            outcome.reason = fetching->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
            outcome.headers = fetching->rawHeaderPairs();
            outcome.opened = true;
            outcome.written = !receiving->writeFailed && receiving->file.flush()
                              && receiving->file.error() == QFileDevice::NoError;
            receiving->file.close();
            link->Tell([outcome](ApiDownloadReply* target) { target->OnFinished(outcome); });
            // After this signal: the manager goes with its reply, off the lane.
            QMetaObject::invokeMethod(lane, [manager] {
                manager->setParent(nullptr);
                qDeleteAll(manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly));
                ApiManagerReaper::Dispose(manager, false);
            }, Qt::QueuedConnection);
        });
    }, Qt::QueuedConnection);
    return reply;
}

ApiDownloadReply::ApiDownloadReply(const QNetworkRequest& request, QObject* parent)
    : QNetworkReply(parent), link_(std::make_shared<Link>())
{
    link_->reply = this;
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ApiDownloadReply::~ApiDownloadReply()
{
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->reply = nullptr;
    }
    if (!isFinished())
        DropOnLane();  // nothing is reported from here
}

void ApiDownloadReply::abort()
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

void ApiDownloadReply::DropOnLane()
{
    {
        std::lock_guard<std::mutex> lock(link_->mutex);
        link_->abortAsked = true;
    }
    if (QObject* lane = ApiTransferLane::Object()) {
        std::shared_ptr<Link> link = link_;
        QMetaObject::invokeMethod(lane, [link] {
            if (link->fetching)
                link->fetching->abort();
        }, Qt::QueuedConnection);
    }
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
    if (isFinished())
        return;
    spoolOpened_ = outcome.opened;
    spoolWritten_ = outcome.written;
    if (outcome.status.isValid())
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, outcome.status);
    if (outcome.reason.isValid())
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, outcome.reason);
    for (const RawHeaderPair& header : outcome.headers)
        setRawHeader(header.first, header.second);
    if (outcome.error != NoError) {
        setError(outcome.error, outcome.errorText);
        emit errorOccurred(outcome.error);
    }
    Finish();
}

void ApiDownloadReply::Finish()
{
    setFinished(true);
    QPointer<ApiDownloadReply> self(this);
    emit finished();
    // The manager's own replies are announced by it as well.
    if (self) {
        if (auto* manager = qobject_cast<QNetworkAccessManager*>(parent()))
            emit manager->finished(this);
    }
}
