#pragma once

// The reply of a file upload, sent from a thread of the library's own (the transfer lane) rather
// than from the thread that asked for it.
//
// The upload itself is an ApiLaneExchange on the lane: it reads the file in large pieces and writes
// them to a connection of its own, so neither the thread that asked nor a queued hand-over between
// threads sets the pace. The thread that asked only hears the progress reports (at most about ten
// a second) and the answer, whose body the reply carries.

#include "api/ApiLaneReply.h"
#include "api/ApiLaneExchange.h"

#include <QtCore/QList>
#include <QtCore/QPair>

#include <memory>

class QFile;

class ApiUploadReply : public ApiLaneReply
{
    Q_OBJECT

public:
    // A multipart/form-data POST of `file` (open, without a parent) as one part with these headers;
    // the lane shares the file until the upload ends. Null when there is no lane (no application, or
    // it is ending).
    static ApiUploadReply* Post(const QNetworkRequest& request, const std::shared_ptr<QFile>& file,
                                const QList<QPair<QByteArray, QByteArray>>& partHeaders, QObject* parent);

    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;

private:
    ApiUploadReply(const QNetworkRequest& request, QObject* parent);
    void OnProgress(qint64 sent, qint64 total);
    void OnFinished(const ApiLaneExchange::Outcome& outcome);

    QByteArray body_;
    qint64 read_ = 0;
};
