#include "api/ApiReply.h"

#include "api/ApiCallTo.h"

#include <QtCore/QTimer>
#include <QtNetwork/QNetworkReply>

#include <atomic>

namespace {

constexpr int kRequestTimeoutMs = 60000;
constexpr int kUploadTimeoutMs = 600000;

std::atomic<int> g_requestTimeoutMs{kRequestTimeoutMs};
std::atomic<int> g_uploadTimeoutMs{kUploadTimeoutMs};

}  // namespace

ApiReply::ApiReply(QNetworkReply* parent, int timeoutMs) : QObject(parent)
{
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(timeoutMs);
    connect(timer_, &QTimer::timeout, this, &ApiReply::api_timeout);
    timer_->start();
}

ApiReply::~ApiReply()
{
    delete result_;
    ApiCallRelay::Drop(context_, callback_);
}

int ApiReply::RequestTimeout()
{
    return g_requestTimeoutMs.load();
}

int ApiReply::UploadTimeout()
{
    return g_uploadTimeoutMs.load();
}

void ApiReply::SetTimeoutsForTest(int requestMs, int uploadMs)
{
    g_requestTimeoutMs.store(requestMs > 0 ? requestMs : kRequestTimeoutMs);
    g_uploadTimeoutMs.store(uploadMs > 0 ? uploadMs : kUploadTimeoutMs);
}

void ApiReply::api_timeout()
{
    if (!reply_ || !reply_->isRunning())
        return;
    if (result_)
        result_->timed_out = true;
    // The reply finishes inside abort(): its parser runs now and turns the flag into code 11.
    reply_->abort();
}

void ApiReply::down_progress(qint64 bytesProgress, qint64 bytesTotal)
{
    timer_->start();  // the time-out counts from the latest progress
    if (!reply_) {
        file_.close();
        return;
    }
    qint64 total = bytesTotal;
    if (total == -1 && fileSize_ != -1)
        total = fileSize_;
    // abort() closes the reply before its last progress.
    if (bytesProgress > 0 && reply_->isOpen() && file_.isOpen())
        file_.write(reply_->readAll());
    if (ReportProgress(bytesProgress, total))
        file_.close();
}

void ApiReply::up_progress(qint64 bytesProgress, qint64 bytesTotal)
{
    // From the first progress on, only ten minutes without progress end an upload.
    timer_->setInterval(UploadTimeout());
    timer_->start();
    if (!reply_)
        return;
    ReportProgress(bytesProgress, bytesTotal);
}

bool ApiReply::ReportProgress(qint64 done, qint64 total)
{
    bool cancel = false;
    if (progressCallback_)
        progressCallback_(progressContext_, filePath_, done, total, cancel);
    if (!cancel || !reply_)
        return false;
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->abort();  // the call's parser reports code 6 inside
    return true;
}
