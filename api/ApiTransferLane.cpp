#include "api/ApiTransferLane.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <mutex>

namespace {

// At exit the lane waits this long for the transfers still on it to be dropped.
constexpr unsigned long kLaneExitWaitMs = 6000;

std::mutex g_laneMutex;
QThread* g_laneThread = nullptr;
QObject* g_laneObject = nullptr;  // lives on the lane: the target of queued work
bool g_laneStopped = false;

void StopTransferLane()
{
    QThread* thread = nullptr;
    QObject* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_laneMutex);
        std::swap(thread, g_laneThread);
        std::swap(object, g_laneObject);
        g_laneStopped = true;
    }
    if (!thread)
        return;
    // After every transfer start already queued; what the transfers made is a child of the object.
    QMetaObject::invokeMethod(object, [thread, object] {
        delete object;
        thread->quit();
    }, Qt::QueuedConnection);
    if (thread->wait(kLaneExitWaitMs))
        delete thread;
}

}  // namespace

namespace ApiTransferLane {

QObject* Object()
{
    std::lock_guard<std::mutex> lock(g_laneMutex);
    QCoreApplication* app = QCoreApplication::instance();
    if (!g_laneThread && !g_laneStopped && app) {
        g_laneThread = new QThread;
        g_laneThread->setObjectName(QStringLiteral("Holvikapi transfer lane"));
        g_laneObject = new QObject;
        g_laneObject->moveToThread(g_laneThread);
        g_laneThread->moveToThread(app->thread());
        g_laneThread->start();
        qAddPostRoutine(StopTransferLane);
    }
    return g_laneObject;
}

}  // namespace ApiTransferLane
