#include "app/HttpTransfer.h"

#include "api/Holvikapi.h"
#include "app/EditionConfig.h"
#include "base/Log.h"

#include <QtCore/QEventLoop>
#include <QtCore/QAtomicInt>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryFile>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslCertificate>
#include <QtNetwork/QSslConfiguration>
#include <QtWidgets/QProgressBar>

#include <cstdio>
#include <mutex>
#include <thread>

namespace {

// What may wait in memory between two writes to disk; the rest waits in the socket.
const qint64 kReadBufferBytes = 256 * 1024;

bool IsLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Deleting a large file can hold the caller up for tens of milliseconds (extents freed, blocks
// discarded): an older file in the way is moved aside at once, and deleted on a thread of its own
// once its successor has taken its place. The name it was moved to; empty when there was none (or
// it could not be moved: the rename over it then replaces it).
QByteArray MoveAside(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QByteArray();
    static QAtomicInt counter;
    const QByteArray aside = QFile::encodeName(
        info.absolutePath() + QStringLiteral("/.") + info.fileName()
        + QStringLiteral(".old-%1-%2").arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1)));
    if (std::rename(QFile::encodeName(path).constData(), aside.constData()) != 0)
        return QByteArray();
    return aside;
}

void DeleteInBackground(const QByteArray& aside)
{
    if (!aside.isEmpty())
        std::thread([aside] { std::remove(aside.constData()); }).detach();
}

// The system's CAs (the library's, read once per process) plus those of the extra CA file, read
// once per file; empty when there is no such file (Qt's default configuration then applies,
// which looks the system's up as needed).
QList<QSslCertificate> TrustedCertificates(const QString& path)
{
    static std::mutex mutex;
    static QString loadedPath;
    static QList<QSslCertificate> certificates;
    std::lock_guard<std::mutex> lock(mutex);
    if (path != loadedPath) {
        loadedPath = path;
        certificates.clear();
        const QList<QSslCertificate> extra =
            path.isEmpty() ? QList<QSslCertificate>() : QSslCertificate::fromPath(path, QSsl::Pem);
        if (!extra.isEmpty())
            certificates = Holvikapi::SystemCaCertificates() + extra;
    }
    return certificates;
}

}  // namespace

void HttpTransfer::PrepareTrust()
{
    const QString path = EditionConfig::GetInstance()->GetExtraCaFile();
    if (path.isEmpty())
        return;
    QThread* loader = QThread::create([path] { TrustedCertificates(path); });
    connect(loader, &QThread::finished, loader, &QObject::deleteLater);
    loader->start(QThread::LowPriority);
}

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
    ApplyTrust(request);
    return request;
}

void HttpTransfer::ApplyTrust(QNetworkRequest& request)
{
    const QList<QSslCertificate> trusted =
        TrustedCertificates(EditionConfig::GetInstance()->GetExtraCaFile());
    if (!trusted.isEmpty()) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(trusted);
        request.setSslConfiguration(ssl);
    }
    Holvikapi::AddTestHeader(request);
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
        // Every hop starts afresh in a hidden file beside the target, which replaces the target
        // only once the whole body is there (removed otherwise).
        QTemporaryFile file(folder + QStringLiteral("/.") + fileName + QStringLiteral(".XXXXXX"));
        if (!file.open()) {
            WriteLog(1, "HttpTransfer::Download", "[ERROR]Open file fail_(%ls)", qUtf16Printable(path));
            return false;
        }
        QUrl redirect;
        if (!DownloadOnce(current, file, &redirect))
            return false;
        WriteLog(2, "HttpTransfer::Download", "RedirectURL: %ls",
                 qUtf16Printable(redirect.toDisplayString()));
        if (redirect.isEmpty()) {
            // No fsync and no deletion of a large older file on this thread. The older file stays
            // until the new one is whole on disk, and comes back when the new one cannot take its
            // place.
            const auto failed = [&path] {
                WriteLog(1, "HttpTransfer::Download", "[ERROR]Write file fail_(%ls)", qUtf16Printable(path));
                return false;
            };
            if (!file.flush())
                return failed();
            const QByteArray target = QFile::encodeName(path);
            const QByteArray aside = MoveAside(path);
            if (std::rename(QFile::encodeName(file.fileName()).constData(), target.constData()) != 0) {
                if (!aside.isEmpty())
                    std::rename(aside.constData(), target.constData());
                return failed();
            }
            DeleteInBackground(aside);
            file.setAutoRemove(false);
            return true;
        }
        if (redirects >= kMaxRedirects || !IsAllowedRedirect(current, redirect)) {
            WriteLog(1, "HttpTransfer::Download", "[ERROR] redirect refused (%d)", redirects + 1);
            return false;
        }
        current = redirect;
    }
}

bool HttpTransfer::DownloadOnce(const QUrl& url, QFile& file, QUrl* redirect)
{
    file_ = &file;
    QEventLoop loop;
    reply_ = manager_.get(MakeRequest(url));
    QNetworkReply* reply = reply_;
    // Each arrival goes to disk at once, in pieces of at most the read buffer: a large setup is
    // never held in memory, and no single write holds the GUI thread up.
    reply->setReadBufferSize(kReadBufferBytes);
    connect(reply, &QNetworkReply::readyRead, this, [this] {
        if (reply_ && RedirectTarget(reply_).isEmpty())
            DrainReply();
    });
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
