/*
 * Starts the worker thread lazily under a mutex and stops it once for good, by queueing the
 * object's deletion and the thread's quit behind earlier work.
 */
#include "api/ApiWorkerThread.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <utility>

ApiWorkerThread::ApiWorkerThread(QString name, unsigned long exitWaitMs, void (*postRoutine)())
    : name_(std::move(name)), exitWaitMs_(exitWaitMs), postRoutine_(postRoutine)
{
}

QObject* ApiWorkerThread::Object()
{
    std::lock_guard<std::mutex> lock(mutex_);
    QCoreApplication* app = QCoreApplication::instance();
    if (!thread_ && !stopped_ && app) {
        thread_ = new QThread;
        thread_->setObjectName(name_);
        object_ = new QObject;
        object_->moveToThread(thread_);
        // The QThread object gets the application thread's affinity, whichever thread first asked.
        thread_->moveToThread(app->thread());
        thread_->start();
        qAddPostRoutine(postRoutine_);
    }
    return object_;
}

void ApiWorkerThread::Stop()
{
    QThread* thread = nullptr;
    QObject* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taken under the lock, so a later Object() returns null and a second Stop() finds
        // nothing.
        std::swap(thread, thread_);
        std::swap(object, object_);
        stopped_ = true;
    }
    if (!thread)
        return;
    // Behind every piece of work already queued; what that work made as the object's children
    // goes with it, on the thread.
    QMetaObject::invokeMethod(object, [thread, object] {
        delete object;
        thread->quit();
    }, Qt::QueuedConnection);
    // On time-out the running QThread is left undeleted.
    if (thread->wait(exitWaitMs_))
        delete thread;
}
