#include "api/ApiManagerReaper.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>
#include <QtNetwork/QNetworkAccessManager>

#include <mutex>

namespace {

// At exit the managers still in line are destroyed first; one whose HTTP thread never ends is
// left to the end of the process.
constexpr unsigned long kExitWaitMs = 6000;

const char kUsedProperty[] = "holvikapiUsed";

std::mutex g_mutex;
QThread* g_thread = nullptr;
QObject* g_inThread = nullptr;  // lives in g_thread: the target of queued work
bool g_stopped = false;

void StopThread()
{
    QThread* thread = nullptr;
    QObject* inThread = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        std::swap(thread, g_thread);
        std::swap(inThread, g_inThread);
        g_stopped = true;
    }
    if (!thread)
        return;
    // Queued behind every destruction already handed over.
    QMetaObject::invokeMethod(inThread, [thread] { thread->quit(); }, Qt::QueuedConnection);
    if (thread->wait(kExitWaitMs)) {
        delete inThread;
        delete thread;
    }
}

// The object through which work reaches the thread; null without an application.
QObject* Target()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!g_thread && !g_stopped && app) {
        g_thread = new QThread;
        g_thread->setObjectName(QStringLiteral("Holvikapi manager reaper"));
        g_inThread = new QObject;
        g_inThread->moveToThread(g_thread);
        g_thread->moveToThread(app->thread());
        g_thread->start();
        qAddPostRoutine(StopThread);
    }
    return g_inThread;
}

// Hands its manager over when it is destroyed, which deleteLater puts after the current signal.
class Handoff : public QObject
{
public:
    explicit Handoff(QNetworkAccessManager* manager) : manager_(manager) {}
    ~Handoff() override { ApiManagerReaper::Dispose(manager_, false); }

private:
    QNetworkAccessManager* manager_;
};

}  // namespace

void ApiManagerReaper::MarkUsed(QNetworkAccessManager* manager)
{
    manager->setProperty(kUsedProperty, true);
}

void ApiManagerReaper::Dispose(QNetworkAccessManager* manager, bool later)
{
    if (!manager->property(kUsedProperty).toBool()) {
        if (later)
            manager->deleteLater();
        else
            delete manager;
        return;
    }
    if (later) {
        (new Handoff(manager))->deleteLater();
        return;
    }
    QObject* target = Target();
    if (!target) {
        delete manager;  // no application (any more): no event loop to keep responsive
        return;
    }
    manager->moveToThread(target->thread());
    QMetaObject::invokeMethod(target, [manager] { delete manager; }, Qt::QueuedConnection);
}
