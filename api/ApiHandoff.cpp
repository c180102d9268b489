#include "api/ApiHandoff.h"

#include "api/Holvikapi.h"

#include <QtCore/QObject>

#include <mutex>

struct ApiHandoff::Link
{
    std::mutex mutex;
    QObject* receiver = nullptr;
};

ApiHandoff::ApiHandoff(QObject* receiver)
    : link_(std::make_shared<Link>()), onItsWay_(Holvikapi::CountAnswerOnItsWay(receiver))
{
    link_->receiver = receiver;
    const std::weak_ptr<Link> weak = link_;
    // Runs in the receiver's destructor, before its queued calls are discarded: a call posted
    // after this point is never queued.
    QObject::connect(receiver, &QObject::destroyed, [weak] {
        if (const std::shared_ptr<Link> link = weak.lock()) {
            std::lock_guard<std::mutex> lock(link->mutex);
            link->receiver = nullptr;
        }
    });
}

void ApiHandoff::Post(std::function<void()> call) const
{
    std::lock_guard<std::mutex> lock(link_->mutex);
    if (link_->receiver) {
        QMetaObject::invokeMethod(
            link_->receiver, [call = std::move(call), onItsWay = onItsWay_] { call(); }, Qt::QueuedConnection);
    }
}
