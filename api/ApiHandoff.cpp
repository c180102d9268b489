#include "api/ApiHandoff.h"

#include "api/Holvikapi.h"

#include <QtCore/QObject>

#include <mutex>

struct ApiHandoff::Link
{
    std::mutex mutex;
    QObject* receiver = nullptr;
};

namespace {

// Holds the answer's place among the requests on their way until its last holder goes.
std::shared_ptr<void> CountOnItsWay(const QObject* receiver)
{
    static char token;
    if (!Holvikapi::CountAnswerOnItsWay(receiver))
        return nullptr;
    return std::shared_ptr<void>(&token, [](void*) { Holvikapi::AnswerHandedOver(); });
}

}  // namespace

ApiHandoff::ApiHandoff(QObject* receiver)
    : link_(std::make_shared<Link>()), onItsWay_(CountOnItsWay(receiver))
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
