#pragma once

// The bookkeeping of one tracked request: a child of the network reply it watches (and destroyed
// with it), owner of the result record, keeper of the caller's context and callback, of the
// call's parser and of the request's time-out. Transfers also stream a download to `file_` and
// report progress.

#include "api/ApiTypes.h"

#include <QtCore/QFile>
#include <QtCore/QObject>

class QNetworkReply;
class QTimer;

class HOLVIKAPI_EXPORT ApiReply : public QObject
{
    Q_OBJECT

public:
    ApiReply(QNetworkReply* parent, int timeoutMs);
    ~ApiReply() override;

    // The time-out of every request (60 s) and of an upload once it reports progress (10 min).
    static int RequestTimeout();
    static int UploadTimeout();
    // Test seam: shorter timers; 0 restores the production value.
    static void SetTimeoutsForTest(int requestMs, int uploadMs);

    QNetworkReply* reply_ = nullptr;  // null once a progress callback cancelled the transfer
    void* context_ = nullptr;
    common_Ret* result_ = nullptr;  // owned
    QFile file_;
    QString filePath_;
    qint64 fileSize_ = -1;  // expected size of a download; -1 none
    void* progressContext_ = nullptr;
    QTimer* timer_ = nullptr;
    ApiFinishedFunc finished_ = nullptr;
    ApiCallback callback_ = nullptr;
    ApiProgressCallback progressCallback_ = nullptr;
    // Set by a parser that reads the body on a worker thread: the reply and this bookkeeping stay
    // until the parser's late end (Holvikapi::FinishLater) has reported.
    bool finishesLater_ = false;

public slots:
    void api_timeout();
    void down_progress(qint64 bytesProgress, qint64 bytesTotal);
    void up_progress(qint64 bytesProgress, qint64 bytesTotal);

private:
    // Calls the progress callback; true when it cancelled the transfer (the reply is aborted).
    bool ReportProgress(qint64 done, qint64 total);

    Q_DISABLE_COPY(ApiReply)
};
