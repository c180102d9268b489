#pragma once

// The body of a big organisation reply, for the reader on a worker, without the GUI thread
// copying tens of megabytes. A successful answer of known length is received by the network
// thread straight into one buffer (WholeBuffer; asked for with the request's
// MaximumDownloadBufferSizeAttribute), which the worker reads in place. Otherwise (an answer sent
// in chunks, a compressed one) the body is taken off the reply piece by piece while it arrives,
// and the worker joins the pieces. Only a successful (200) answer is taken, and only once it has
// reached `threshold` bytes; anything smaller, and every error answer, stays in the reply for the
// usual parser.

#include <QtCore/QByteArrayList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

class QNetworkReply;

class TeamAllBody : public QObject
{
    Q_OBJECT

public:
    // A child of `reply`, gone with it.
    TeamAllBody(QNetworkReply* reply, qint64 threshold);

    // The body taker of `reply`, or null.
    static TeamAllBody* Of(const QNetworkReply* reply);
    // True once some of the body has been taken: the reply no longer holds the whole body.
    bool HasTaken() const { return !pieces_.isEmpty(); }
    // The pieces taken and what is still in the reply, in order; the taker is empty afterwards.
    QByteArrayList Take();
    // One text of the pieces (kept as it is when there is only one).
    static QByteArray Join(QByteArrayList pieces);
    // The buffer the network thread received the whole body into, or null (pieces then).
    static QSharedPointer<char> WholeBuffer(const QNetworkReply* reply);

private slots:
    void OnReadyRead();

private:
    QNetworkReply* reply_;
    qint64 threshold_;
    QByteArrayList pieces_;
};
