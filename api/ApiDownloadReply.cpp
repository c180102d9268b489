#include "api/ApiDownloadReply.h"

#include "api/ApiManagerReaper.h"
#include "api/ApiTransferLane.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>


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

struct ApiDownloadReply::Outcome : ApiTransferEnd
{
    bool opened = false;
    bool written = false;
};

ApiDownloadReply* ApiDownloadReply::Get(const QNetworkRequest& request, const QString& spoolPath, QObject* parent)
{
    QObject* lane = ApiTransferLane::Object();
    if (!lane || spoolPath.isEmpty())
        return nullptr;
    auto* reply = new ApiDownloadReply(request, parent);
    reply->StartOnLane([request, spoolPath](QObject* lane, const std::shared_ptr<Link>& link) {
        auto receiving = std::make_shared<Receiving>();
        receiving->file.setFileName(spoolPath);
        // The library made the file; once it has removed it (the download dropped meanwhile) it is
        // never made again here.
        if (!receiving->file.open(QIODevice::WriteOnly | QIODevice::ExistingOnly)) {
            // Nothing goes out when the bytes would have nowhere to go.
            Outcome outcome;
            outcome.error = OperationCanceledError;
            outcome.errorText = receiving->file.errorString();
            link->Tell<ApiDownloadReply>([outcome](ApiDownloadReply* target) { target->OnFinished(outcome); });
            return;
        }
        auto* manager = new QNetworkAccessManager(lane);
        QNetworkReply* fetching = manager->get(request);
        ApiManagerReaper::MarkUsed(manager);
        fetching->setReadBufferSize(kDownloadLaneBufferBytes);
        QPointer<QNetworkReply> guarded(fetching);
        link->SetStop([guarded] {
            if (guarded)
                guarded->abort();
        });
        QObject::connect(fetching, &QNetworkReply::readyRead, fetching,
                         [fetching, receiving] { receiving->Write(fetching); });
        QObject::connect(fetching, &QNetworkReply::downloadProgress, fetching,
                         [link, receiving](qint64 received, qint64 total) {
                             if (received != total && receiving->lastReport.isValid()
                                 && receiving->lastReport.elapsed() < kDownloadReportMs)
                                 return;
                             receiving->lastReport.start();
                             link->Tell<ApiDownloadReply>([received, total](ApiDownloadReply* target) {
                                 target->OnProgress(received, total);
                             });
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
            link->Tell<ApiDownloadReply>([outcome](ApiDownloadReply* target) { target->OnFinished(outcome); });
            // After this signal: the manager goes with its reply, off the lane.
            QMetaObject::invokeMethod(lane, [manager] {
                manager->setParent(nullptr);
                qDeleteAll(manager->findChildren<QNetworkReply*>(QString(), Qt::FindDirectChildrenOnly));
                ApiManagerReaper::Dispose(manager, false);
            }, Qt::QueuedConnection);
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
    if (isFinished())
        return;
    spoolOpened_ = outcome.opened;
    spoolWritten_ = outcome.written;
    TakeAnswer(outcome);
    Finish();
}
