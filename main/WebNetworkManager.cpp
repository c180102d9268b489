#include "main/WebNetworkManager.h"

#include "api/Holvikapi.h"
#include "app/HttpTransfer.h"
#include "main/WebAddress.h"

#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>
#include <QtNetwork/QSslConfiguration>

namespace {

const QByteArray kReferer = QByteArrayLiteral("Referer");
const int kKeptRedirects = 16;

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
        HttpTransfer::ApplyTrust(request);
        QSslConfiguration ssl = request.sslConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(ssl);
    }
    QNetworkReply* reply = QNetworkAccessManager::createRequest(op, request, outgoingData);
    // Counted with the library's requests on their way (Holvikapi::GetRequestsOnTheirWay).
    Holvikapi::CountRequestOnItsWay(reply);
    // Connected before the page's own handling of the answer, so that the target is known when
    // the page is asked to go there.
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (target.isEmpty())
            return;
        redirectTargets_.append(reply->url().resolved(target));
        while (redirectTargets_.size() > kKeptRedirects)
            redirectTargets_.removeFirst();
    });
    return reply;
}

bool WebNetworkManager::TakeRedirectTarget(const QUrl& url)
{
    return redirectTargets_.removeOne(url);
}
