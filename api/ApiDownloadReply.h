#pragma once

// The reply of a file download, received on the library's transfer lane (ApiTransferLane, the
// thread uploads are sent from), which also writes the body into the download's temporary file,
// rather than on the thread that asked for it.
//
// Received on the GUI thread, a large file costs that thread the decryption and the write of every
// piece, and whenever the GUI thread is busy (painting, a slow slot) the transfer stands still;
// long writes also stall the GUI. On the lane the connection is read and the file written by a
// thread that does nothing else, and the thread that asked only hears the progress (at most about
// ten reports a second) and the end.
//
// To the library this is an ordinary reply of the asynchronous manager that is its parent: it
// reports progress, finishes with the answer's status and headers (the body is in the file, not in
// the reply) or with the transport's error, emits the manager's finished signal like the manager's
// own replies, and abort() ends it at once and drops the connection on the lane. Each download is
// an ApiLaneExchange on the lane: a connection of its own, read in large pieces straight into the
// file (Qt's manager handed the body from its HTTP thread to the lane in small queued pieces). The
// lane never renames or removes the file: the library does, once it has heard the end.

#include "api/ApiLaneReply.h"

class ApiDownloadReply : public ApiLaneReply
{
    Q_OBJECT

public:
    // Null when there is no lane (no application): the caller receives the download itself.
    // Otherwise the lane GETs `request` and writes every byte of the answer into `spoolPath`, a file
    // that must exist already.
    static ApiDownloadReply* Get(const QNetworkRequest& request, const QString& spoolPath, QObject* parent);

    // False once the lane reported that the file could not be opened (nothing was sent then).
    bool SpoolOpened() const { return spoolOpened_; }
    // True once the lane reported every byte written and the file flushed and closed.
    bool SpoolWritten() const { return spoolWritten_; }

    struct Outcome;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    ApiDownloadReply(const QNetworkRequest& request, QObject* parent);
    void OnProgress(qint64 received, qint64 total);
    void OnFinished(const Outcome& outcome);

    bool spoolOpened_ = true;
    bool spoolWritten_ = false;
};
