#pragma once

// The event channel of a session: a worker thread that long-polls the event server, one poll at
// a time with a library object of its own per poll, and hands every event to the windows through
// the router (EventRouter) on the GUI thread, pass by pass: chat, feed, feed group, inform, user,
// note, transfer; within a pass in the server's order. It runs the access-token timer too.
//
// The worker touches no window: each delivery waits on the router, which calls the receivers on
// the GUI thread. exit() stops it from the GUI thread: the poll's wait ends, every pause and
// pending delivery is cut short and nothing more is delivered, so the owner's wait for the thread
// is never held up by the GUI thread itself. A thread object that has not finished when its owner
// gives up waiting must be deleted only once `finished` has come.

#include "api/EventRecords.h"

#include <QtCore/QString>
#include <QtCore/QThread>

#include <atomic>
#include <functional>
#include <memory>

class EventRouter;
class EventStop;

class ResponseEventThread : public QThread
{
    Q_OBJECT

public:
    // GUI thread. The receivers are those registered with EventRouter when each delivery runs.
    ResponseEventThread();
    ~ResponseEventThread() override;

    // GUI thread: logs, sets the stop and ends the poll's wait.
    void exit(int retcode);

    // Test seams. The waiter gives how many milliseconds a pause of `seconds` lasts (the pauses
    // are cut short by exit() in any case); an empty one restores seconds * 1000. Called on the
    // worker thread.
    using PauseWaiter = std::function<int(int seconds)>;
    static void SetPauseWaiterForTest(const PauseWaiter& waiter);
    // The token timer's interval in seconds for a token lifetime; 0: no timer.
    static int TokenTimerSeconds(int lifetime);
    // The interval of the running token timer, 0 when none runs (any thread).
    int GetTokenTimerSeconds() const { return tokenTimerSeconds_.load(); }
    // Events logged by every thread of the process so far.
    static int GetEventCount();

signals:
    void sig_StartTokenTimer();

public slots:
    // Worker thread (queued): arms the token timer from the token lifetime.
    void OnStartTokenTimer();

protected:
    void run() override;
    void timerEvent(QTimerEvent* event) override;

private:
    void Loop();
    void PushEvent(const std::shared_ptr<get_events_Ret>& ret);
    void PushUserEvent(const get_events_Ret::Event* event);
    // False when the thread was stopped (at once or during the pause).
    bool Pause(int seconds);
    void KillTokenTimer();

    // The stop request ("exit_"): shared with the deliveries on their way, set by exit() and by
    // the user events that end the session.
    const std::shared_ptr<EventStop> stop_;
    EventRouter* const router_;
    const std::function<QString()> localAddress_;
    int tokenTimerId_ = 0;  // worker thread only
    std::atomic<int> tokenTimerSeconds_{0};
};
