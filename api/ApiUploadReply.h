#pragma once

// The reply of a multipart upload, sent from a thread of the library's own (the upload lane) rather
// than from the thread that asked for it.
//
// Qt's HTTP thread pulls an upload body in pieces of 16 KiB, each one read on the thread that owns
// the reply and handed over by a queued signal. Sent from the GUI thread, a large file thus costs
// the GUI thread tens of thousands of wake-ups, and every moment the GUI thread is busy (painting,
// a slow slot) the upload stands still. On the lane the pieces go back and forth between two
// threads that do nothing else, and the thread that asked only hears the progress reports (at most
// about ten a second) and the answer.
//
// To the library this is an ordinary reply of the asynchronous manager that is its parent: it
// reports progress, finishes with the answer's status, headers and body (or with the transport's
// error), emits the manager's finished signal like the manager's own replies, and abort() ends it
// at once (code 6) and drops the connection on the lane. Each upload has a manager of its own on the
// lane, disposed of when it ends, so no connection or credential outlives it.

#include <QtNetwork/QNetworkReply>

#include <memory>

class QHttpMultiPart;

class ApiUploadReply : public QNetworkReply
{
    Q_OBJECT

public:
    // Null when there is no lane (no application): the caller sends the upload itself.
    // Otherwise the reply takes `multiPart` (which has no parent) and sends it on the lane.
    static ApiUploadReply* Post(const QNetworkRequest& request, QHttpMultiPart* multiPart, QObject* parent);
    ~ApiUploadReply() override;

    void abort() override;
    qint64 bytesAvailable() const override;

    struct Link;
    struct Outcome;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    ApiUploadReply(const QNetworkRequest& request, QObject* parent);
    void OnProgress(qint64 sent, qint64 total);
    void OnFinished(const Outcome& outcome);
    void Finish();
    // Stops the upload on the lane (its connection closes); the reply itself stays as it is.
    void DropOnLane();

    std::shared_ptr<Link> link_;
    QByteArray body_;
    qint64 read_ = 0;
};
