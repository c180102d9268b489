#pragma once

// What the replies of transfers run on the library's transfer lane (ApiTransferLane) share: the
// link between the reply, on the thread that asked, and its transfer on the lane, the end of the
// transfer applied to the reply, and the cancel road.
//
// To the library such a reply is an ordinary reply of the asynchronous manager that is its parent:
// it finishes with the answer's status and headers (or the transport's error), emits the manager's
// finished signal like the manager's own replies, and abort() ends it at once (code 6) and stops
// the transfer on the lane. Deleting an unfinished reply stops the transfer too, without a report.
// What the transfer does on the lane is the subclass's: it starts it with StartOnLane.

#include "api/ApiTransferEnd.h"

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>

#include <functional>
#include <memory>
#include <mutex>

class ApiLaneExchange;

class ApiLaneReply : public QNetworkReply
{
    Q_OBJECT

public:
    ~ApiLaneReply() override;

    void abort() override;

    // What the reply and its transfer on the lane share. The reply is cleared (under the mutex)
    // when it goes, so the lane never posts to a reply that is gone; the stop is set and run on the
    // lane only.
    class Link
    {
    public:
        // Runs `work` with the reply on the reply's thread, if the reply is still there then.
        template <class Reply, class Work>
        void Tell(Work work)
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (reply_) {
                Reply* target = static_cast<Reply*>(reply_);
                QMetaObject::invokeMethod(target, [target, work] { work(target); }, Qt::QueuedConnection);
            }
        }
        // On the lane: how the running transfer is stopped (closes its connection, tells nothing).
        void SetStop(std::function<void()> stop) { stop_ = std::move(stop); }

    private:
        friend class ApiLaneReply;
        std::mutex mutex_;
        ApiLaneReply* reply_ = nullptr;
        bool abortAsked_ = false;
        std::function<void()> stop_;
    };

protected:
    ApiLaneReply(const QNetworkRequest& request, QNetworkAccessManager::Operation operation, QObject* parent);

    // Runs `start` on the lane, unless the reply was aborted or deleted before it came to run.
    void StartOnLane(std::function<void(QObject* lane, const std::shared_ptr<Link>& link)> start);
    // On the lane: runs `exchange` as the transfer the link stops; its progress and its end are
    // handed to these (on the lane), and it goes after its end.
    static void Run(const std::shared_ptr<Link>& link, ApiLaneExchange* exchange,
                    std::function<void(qint64 done, qint64 total)> progress,
                    std::function<void(const ApiLaneExchange& ended)> finished);
    // The status, reason and headers of the answer onto the reply, then its error if any (told).
    void TakeAnswer(const ApiTransferEnd& end);
    // The end as Qt's replies tell it: finished, and the manager's finished.
    void Finish();

private:
    // Stops the transfer on the lane; the reply itself stays as it is.
    void DropOnLane();

    std::shared_ptr<Link> link_;
};
