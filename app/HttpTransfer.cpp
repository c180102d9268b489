#include "app/HttpTransfer.h"

#include "app/EditionConfig.h"
#include "app/Log.h"

#include <QtCore/QEventLoop>
#include <QtCore/QSaveFile>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtWidgets/QProgressBar>

#include <mutex>

namespace {

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// The system's CAs plus those of the edition's extra CA file, read once per file; empty when
// the edition names none (Qt's default configuration then applies).
QList<QSslCertificate> TrustedCertificates()
{
    static std::mutex mutex;
    static QString loadedPath;
    static QList<QSslCertificate> certificates;
    const QString path = EditionConfig::GetInstance()->GetExtraCaFile();
    std::lock_guard<std::mutex> lock(mutex);
    if (path != loadedPath) {
        loadedPath = path;
        certificates.clear();
        const QList<QSslCertificate> extra =
            path.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(path, QSsl::Pem);
        if (!extra.isEmpty())
            certificates = QSslConfiguration::systemCaCertificates() + extra;
    }
    return certificates;
}

}  // namespace

HttpTransfer::HttpTransfer(QObject* parent)
    : QObject(parent),
      manager_(this)
{
    manager_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpTransfer::~HttpTransfer()
{
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

QNetworkRequest HttpTransfer::MakeRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    const QList<QSslCertificate> trusted = TrustedCertificates();
    if (!trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(trusted);
        request.setSslConfiguration(ssl);
    }
    return request;
}

QUrl HttpTransfer::RedirectTarget(QNetworkReply* reply)
{
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    return target.isEmpty() ? QUrl() : reply->url().resolved(target);
}

bool HttpTransfer::IsAllowedRedirect(const QUrl& from, const QUrl& to)
{
    if (!to.isValid() || to.host().isEmpty()
        || to.host().compare(from.host(), Qt::CaseInsensitive) != 0)
        return false;
    const QString scheme = to.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    // Never from https down to plain http; plain http stays on this machine.
    return scheme == QLatin1String("http") && from.scheme().toLower() == QLatin1String("http")
           && IsLoopbackHost(to.host());
}

int HttpTransfer::Permille(qint64 received, qint64 total)
{
    if (total <= 0 || received <= 0)
        return 0;
    if (received >= total)
        return 1000;
    // received < total, so received * 1000 / total fits once total is below 2^53.
    return int(qint64(double(received) * 1000.0 / double(total)));
}

bool HttpTransfer::Get(const QString& url, QByteArray& body, int timeoutMs)
{
    if (url.isEmpty()) {
        WriteLog(1, "HttpTransfer::Get", "[ERROR]Source url is empty_");
        return false;
    }
    QUrl current(url);
    int timeout = timeoutMs;
    for (int redirects = 0;; ++redirects) {
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        connect(&timer, &QTimer::timeout, &loop, [&loop, &timedOut] {
            timedOut = true;
            loop.quit();
        });
        reply_ = manager_.get(MakeRequest(current));
        QNetworkReply* reply = reply_;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        timer.start(timeout);
        loop.exec();
        timer.stop();
        reply->disconnect(&loop);
        reply_ = nullptr;

        if (timedOut && !reply->isFinished()) {
            WriteLog(1, "HttpTransfer::Get", "[ERROR] get time-out (%d ms)", timeout);
            reply->abort();
            delete reply;
            return false;
        }
        if (reply->error() != QNetworkReply::NoError) {
            WriteLog(1, "HttpTransfer::Get", "[ERROR] get (%d) %ls", int(reply->error()),
                     qUtf16Printable(reply->errorString()));
            delete reply;
            return false;
        }
        body = reply->readAll();
        WriteLog(2, "HttpTransfer::Get", "GetDataLen: %d", int(body.size()));
        const QUrl redirect = RedirectTarget(reply);
        delete reply;
        if (redirect.isEmpty())
            return true;
        WriteLog(2, "HttpTransfer::Get", "RedirectURL: %ls",
                 qUtf16Printable(redirect.toDisplayString()));
        if (redirects >= kMaxRedirects || !IsAllowedRedirect(current, redirect)) {
            WriteLog(1, "HttpTransfer::Get", "[ERROR] redirect refused (%d)", redirects + 1);
            body.clear();
            return false;
        }
        body.clear();
        current = redirect;
        timeout = kRedirectTimeoutMs;
    }
}

bool HttpTransfer::Download(const QString& url, const QString& folder, const QString& fileName,
                            QProgressBar* bar)
{
    if (url.isEmpty()) {
        WriteLog(1, "HttpTransfer::Download", "[ERROR]Source url is empty_");
        return false;
    }
    if (folder.isEmpty()) {
        WriteLog(1, "HttpTransfer::Download", "[ERROR]Dest directory path is empty_");
        return false;
    }
    if (fileName.isEmpty()) {
        WriteLog(1, "HttpTransfer::Download", "[ERROR]Dest filename is empty_");
        return false;
    }
    if (bar) {
        progressBar_ = bar;
        bar->setRange(0, 1000);
    }

    const QString path = folder + QLatin1Char('/') + fileName;
    QUrl current(url);
    for (int redirects = 0;; ++redirects) {
        // Every hop starts the file afresh; it replaces the target only when committed.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            WriteLog(1, "HttpTransfer::Download", "[ERROR]Open file fail_(%ls)", qUtf16Printable(path));
            return false;
        }
        QUrl redirect;
        if (!DownloadOnce(current, file, &redirect)) {
            file.cancelWriting();
            return false;
        }
        WriteLog(2, "HttpTransfer::Download", "RedirectURL: %ls",
                 qUtf16Printable(redirect.toDisplayString()));
        if (redirect.isEmpty()) {
            if (!file.commit()) {
                WriteLog(1, "HttpTransfer::Download", "[ERROR]Write file fail_(%ls)",
                         qUtf16Printable(path));
                return false;
            }
            return true;
        }
        file.cancelWriting();
        if (redirects >= kMaxRedirects || !IsAllowedRedirect(current, redirect)) {
            WriteLog(1, "HttpTransfer::Download", "[ERROR] redirect refused (%d)", redirects + 1);
            return false;
        }
        current = redirect;
    }
}

bool HttpTransfer::DownloadOnce(const QUrl& url, QSaveFile& file, QUrl* redirect)
{
    file_ = &file;
    QEventLoop loop;
    reply_ = manager_.get(MakeRequest(url));
    QNetworkReply* reply = reply_;
    connect(reply, &QNetworkReply::downloadProgress, this, &HttpTransfer::OnDownloadProgress);
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    reply->disconnect(this);
    reply->disconnect(&loop);

    bool ok = reply->error() == QNetworkReply::NoError;
    if (ok) {
        *redirect = RedirectTarget(reply);
        if (redirect->isEmpty())
            DrainReply();
        ok = file.error() == QFileDevice::NoError;
    } else {
        WriteLog(1, "HttpTransfer::Download", "[ERROR](%d)%ls", int(reply->error()),
                 qUtf16Printable(reply->errorString()));
    }
    reply_ = nullptr;
    file_ = nullptr;
    delete reply;
    return ok;
}

void HttpTransfer::DrainReply()
{
    // An aborted reply is closed (and still reports a last progress).
    if (!reply_ || !file_ || !reply_->isOpen())
        return;
    const QByteArray data = reply_->readAll();
    if (!data.isEmpty() && file_->write(data) != data.size())
        reply_->abort();  // the disk is full or gone: end the transfer as failed
}

void HttpTransfer::OnDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal)
{
    if (!reply_ || !reply_->isOpen())
        return;
    // A redirect's own body is not the file.
    if (!RedirectTarget(reply_).isEmpty()) {
        reply_->readAll();
        return;
    }
    if (progressBar_)
        progressBar_->setValue(Permille(bytesReceived, bytesTotal));
    DrainReply();
}

void HttpTransfer::Abort()
{
    if (reply_)
        reply_->abort();
}
