#pragma once

#include <QtNetwork/QNetworkAccessManager>

// The network of one embedded web view. Every request carries the client's user agent and
// trusts the edition's extra CA besides the system ones (TLS errors are never ignored); only
// https, plain http to this machine and data addresses are fetched, so pages reach no local
// file; a request to another host than its referrer's goes without a Referer. Redirects are
// left to the page, which checks each like a navigation and asks here whether it is one.
class WebNetworkManager : public QNetworkAccessManager
{
    Q_OBJECT

public:
    explicit WebNetworkManager(QObject* parent = nullptr);

    // True once for an address that an answer of this manager redirected to.
    bool TakeRedirectTarget(const QUrl& url);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& original, QIODevice* outgoingData) override;

private:
    // The latest redirect targets, oldest first.
    QList<QUrl> redirectTargets_;
};
