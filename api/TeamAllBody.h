#pragma once

// The body of a big organisation reply, taken off the network reply while it arrives: the GUI
// thread then moves each piece as it comes (no copy when the reply holds one piece) instead of
// gathering tens of megabytes in one go when the reply has finished, and the reader on the worker
// joins the pieces. Only a successful (200) answer is taken, and only once it has reached
// `threshold` bytes; anything smaller, and every error answer, stays in the reply for the usual
// parser.

#include <QtCore/QByteArrayList>
#include <QtCore/QObject>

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

private slots:
    void OnReadyRead();

private:
    QNetworkReply* reply_;
    qint64 threshold_;
    QByteArrayList pieces_;
};
