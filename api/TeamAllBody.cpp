/*
 * Takes a large successful reply body off its QNetworkReply in pieces as it arrives, unless the
 * network thread already holds it whole, and joins those pieces into one text.
 */
#include "api/TeamAllBody.h"

#include <QtNetwork/QNetworkReply>

#include <limits>

// Lets the download-buffer attribute's QVariant be read back as QSharedPointer<char>.
Q_DECLARE_METATYPE(QSharedPointer<char>)

TeamAllBody::TeamAllBody(QNetworkReply* reply, qint64 threshold) : QObject(reply), reply_(reply), threshold_(threshold)
{
    connect(reply, &QIODevice::readyRead, this, &TeamAllBody::OnReadyRead);
}

TeamAllBody* TeamAllBody::Of(const QNetworkReply* reply)
{
    return reply->findChild<TeamAllBody*>(QString(), Qt::FindDirectChildrenOnly);
}

QSharedPointer<char> TeamAllBody::WholeBuffer(const QNetworkReply* reply)
{
    return reply->attribute(QNetworkRequest::DownloadBufferAttribute).value<QSharedPointer<char>>();
}

void TeamAllBody::OnReadyRead()
{
    if (!reply_->isOpen() || reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200 ||
        WholeBuffer(reply_))
        return;
    // The first take waits for threshold bytes; once pieces exist every later chunk is taken, so
    // the pieces stay in body order.
    if (pieces_.isEmpty() && reply_->bytesAvailable() < threshold_)
        return;
    // readAll hands over the reply's first buffered piece without copying it.
    while (reply_->bytesAvailable() > 0) {
        QByteArray piece = reply_->readAll();
        if (piece.isEmpty())
            break;
        pieces_.append(std::move(piece));
    }
}

QByteArrayList TeamAllBody::Take()
{
    // Takes whatever arrived since the last readyRead, so the pieces end with the reply's tail.
    if (reply_->isOpen())
        OnReadyRead();
    QByteArrayList pieces;
    pieces.swap(pieces_);
    return pieces;
}

QByteArray TeamAllBody::Join(QByteArrayList pieces)
{
    if (pieces.size() == 1)
        return pieces.takeFirst();
    qint64 size = 0;
    for (const QByteArray& piece : qAsConst(pieces))
        size += piece.size();
    QByteArray body;
    // Capped below the int maximum because QByteArray sizes are int.
    body.reserve(int(qMin<qint64>(size, std::numeric_limits<int>::max() - 64)));
    for (QByteArray& piece : pieces) {
        body += piece;
        piece = QByteArray();
    }
    return body;
}
