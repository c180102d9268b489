#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>

class QNetworkReply;
class QNetworkRequest;
class QProgressBar;
class QFile;

// A small blocking HTTP client for plain web resources outside the service's interface (the
// update manifest and the setup program, customer counters). Each call waits in a local event
// loop of the calling thread, so other events of that thread (a Cancel that calls Abort) run
// meanwhile. Redirects are followed by hand: at most kMaxRedirects, each to the same host over
// https (plain http only when the request began as plain http on loopback). TLS verification
// stays on; the edition's extra CA file is trusted besides the system's CAs.
class HttpTransfer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaxRedirects = 5;
    static constexpr int kRedirectTimeoutMs = 10000;

    explicit HttpTransfer(QObject* parent = nullptr);
    ~HttpTransfer() override;

    // One GET; `body` gets the whole response. False on time-out (the reply is aborted and
    // released), on a network or HTTP error, or on a refused redirect.
    bool Get(const QString& url, QByteArray& body, int timeoutMs);

    // One GET written to "<folder>/<fileName>" through a temporary file beside it, renamed only
    // on success: a failed or aborted download leaves no file. When the file cannot be created
    // no request is sent. A bar, once given, shows every later download of this object on a
    // 0-1000 range.
    bool Download(const QString& url, const QString& folder, const QString& fileName,
                  QProgressBar* bar = nullptr);

    // Aborts the request in progress, so that a waiting Get or Download returns false.
    void Abort();

    // Reads the trusted CAs ahead on a worker thread, so that the first request does not wait
    // for the system's CA store when the edition adds a CA file.
    static void PrepareTrust();
    // Gives the request the trust of this class: the system's CAs plus the edition's extra CA file
    // (and the test header of the library, when a test set one).
    static void ApplyTrust(QNetworkRequest& request);

    // Parts per thousand of `received` over `total`, in 64 bits; 0 when the total is unknown.
    static int Permille(qint64 received, qint64 total);
    // Whether a redirect from `from` may be followed to `to`.
    static bool IsAllowedRedirect(const QUrl& from, const QUrl& to);

public slots:
    void OnDownloadProgress(qlonglong bytesReceived, qlonglong bytesTotal);

private:
    QNetworkRequest MakeRequest(const QUrl& url) const;
    // The redirect target of a finished reply, resolved against its URL; empty when none.
    static QUrl RedirectTarget(QNetworkReply* reply);
    bool DownloadOnce(const QUrl& url, QFile& file, QUrl* redirect);
    void DrainReply();

    QPointer<QProgressBar> progressBar_;
    QNetworkAccessManager manager_;
    QNetworkReply* reply_ = nullptr;
    QFile* file_ = nullptr;  // the download in progress
};
