#include "main/WebNetworkManager.h"

#include "api/Holvikapi.h"
#include "app/EditionConfig.h"
#include "main/WebAddress.h"

#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

namespace {

const QByteArray kReferer = QByteArrayLiteral("Referer");

// The system CAs plus the edition's extra ones, read once per file.
QList<QSslCertificate> TrustedCertificates()
{
    static QString loadedPath;
    static QList<QSslCertificate> trusted;
    const QString path = EditionConfig::GetInstance()->GetExtraCaFile();
    if (path != loadedPath || trusted.isEmpty()) {
        loadedPath = path;
        trusted = QSslConfiguration::systemCaCertificates();
        if (!path.isEmpty())
            trusted += QSslCertificate::fromPath(path, QSsl::Pem);
    }
    return trusted;
}

}  // namespace

WebNetworkManager::WebNetworkManager(QObject* parent)
    : QNetworkAccessManager(parent)
{
}

QNetworkReply* WebNetworkManager::createRequest(Operation op, const QNetworkRequest& original, QIODevice* outgoingData)
{
    const QUrl url = original.url();
    if (!WebAddress::IsShowable(url) && url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) != 0) {
        // Refused: the empty address makes the base class answer with an error reply.
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), nullptr);
    }
    QNetworkRequest request(original);
    request.setHeader(QNetworkRequest::UserAgentHeader, Holvikapi::GetUserAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (request.hasRawHeader(kReferer)
        && !WebAddress::IsSameOrigin(QUrl::fromEncoded(request.rawHeader(kReferer)), url))
        request.setRawHeader(kReferer, QByteArray());
    if (url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0) {
        QSslConfiguration ssl = request.sslConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        ssl.setCaCertificates(TrustedCertificates());
        request.setSslConfiguration(ssl);
    }
    return QNetworkAccessManager::createRequest(op, request, outgoingData);
}
