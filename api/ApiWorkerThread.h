#pragma once

// A process-wide worker thread of the library: started at its first use (when an application
// exists), with one object living on it as the target of queued work. At exit, queued behind the
// work already handed over, that object is destroyed on the thread (its children with it) and the
// thread ends; the exit waits a bounded time and leaves a thread that does not end to the end of
// the process. Each user keeps one instance with static storage and registers a plain function
// that calls Stop() (qAddPostRoutine takes no context). Internal to the library.

#include <QtCore/QString>

#include <mutex>

class QObject;
class QThread;

class ApiWorkerThread
{
public:
    // `postRoutine` is registered with qAddPostRoutine when the thread starts; it must call Stop().
    ApiWorkerThread(QString name, unsigned long exitWaitMs, void (*postRoutine)());
    ApiWorkerThread(const ApiWorkerThread&) = delete;
    ApiWorkerThread& operator=(const ApiWorkerThread&) = delete;

    // The object on the thread; null without an application, or once stopped.
    QObject* Object();
    // Ends the thread after the work already queued to it; nothing starts it again.
    void Stop();

private:
    const QString name_;
    const unsigned long exitWaitMs_;
    void (*const postRoutine_)();
    std::mutex mutex_;
    QThread* thread_ = nullptr;
    QObject* object_ = nullptr;
    bool stopped_ = false;
};
