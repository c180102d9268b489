/*
 * Runs the long-poll loop for server events on its own thread and hands the results to
 * EventRouter. Each pass calls get_events with the local address and the presence state. A batch
 * is logged, then delivered in fixed passes by type range. Empty answers, missing tokens and
 * dropped connections wait the idle time. Errors count up: a 401 asks for a new token, and more
 * than kMaxErrors posts a logout. The first success after errors triggers a refresh. A shared
 * EventStop ends the loop and goes with every delivery, and a timer renews the token ahead of its
 * expiry.
 */
#include "events/ResponseEventThread.h"

#include "api/CustomEventNotify.h"
#include "api/Holvikapi.h"
#include "base/Log.h"
#include "app/Presence.h"
#include "events/EventRouter.h"
#include "events/EventStop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMutex>
#include <QtCore/QTimerEvent>

namespace {

using R = get_events_Ret;

// Events logged by every thread of the process: the count goes on across sessions.
std::atomic<int> g_eventCount{0};

// Guards g_pauseWaiter, which the test setter and Pause use from different threads.
QMutex g_waiterMutex;
ResponseEventThread::PauseWaiter g_pauseWaiter;

constexpr int kPauseAfterErrorSeconds = 3;
constexpr int kMaxErrors = 10;

// Indexed by event type; LogName maps any index outside the table to et_unknown.
const char* const kLogNames[] = {
    "et_nothing",            "et_chat_message",         "et_chat_read",          "et_chat_detach",
    "et_chat_join",          "et_chat_room",            "et_chat_retrieve",      "et_feed_feed",
    "et_feed_reply",         "et_feed_like",            "et_unknown",            "et_feed_tagfeed",
    "et_feed_tagreply",      "et_feed_removefeed",      "et_feed_removereply",   "et_feed_removelike",
    "et_feed_removelikereply", "et_feed_changefeed",    "et_feed_changereply",   "et_feed_watch",
    "et_feedgroup_join",     "et_feedgroup_autojoin",   "et_feedgroup_detach",   "et_feedgroup_admin",
    "et_feedgroup_config",   "et_feedgroup_newfeed",    "et_inform_readfeed",    "et_inform_removefeed",
    "et_user_password",      "et_user_multilogin",      "et_user_approval",      "et_user_exit",
    "et_user_block",         "et_user_drop",            "et_user_changepush",    "et_note_note",
    "et_note_read",          "et_note_removenote",      "et_note_removenoteall", "et_etc_transfer"};

const char* LogName(int type)
{
    return type >= 0 && type < int(sizeof(kLogNames) / sizeof(kLogNames[0])) ? kLogNames[type] : "et_unknown";
}

// The passes of a batch, in delivery order: the first and last type of each.
struct Pass
{
    int first;
    int last;
};
// A batch delivers all chat events before any feed event, whatever their order in the answer. An
// event whose type lies in no range is logged but never delivered.
const Pass kPasses[] = {{R::et_chat_message, R::et_chat_retrieve},     {R::et_feed_feed, R::et_feed_watch},
                        {R::et_feedgroup_join, R::et_feedgroup_newfeed}, {R::et_inform_readfeed, R::et_inform_removefeed},
                        {R::et_user_password, R::et_user_changepush},    {R::et_note_note, R::et_note_removenoteall},
                        {R::et_etc_transfer, R::et_etc_transfer}};

// The user events that end the session, and the notice each posts.
int StopNotice(int type)
{
    switch (type) {
    case R::et_user_password: return nt_user_password;
    case R::et_user_multilogin: return nt_user_multilogin;
    case R::et_user_drop: return nt_user_drop;
    default: return 0;
    }
}

}  // namespace

ResponseEventThread::ResponseEventThread()
    : QThread(nullptr),
      stop_(std::make_shared<EventStop>()),
      router_(EventRouter::GetInstance()),
      localAddress_(router_->GetReceivers().localAddress)
{
    setObjectName(QStringLiteral("ResponseEventThread"));
    // The thread object lives in its own thread, so its queued slot and its timers belong to that
    // thread.
    moveToThread(this);
    connect(this, &ResponseEventThread::sig_StartTokenTimer, this, &ResponseEventThread::OnStartTokenTimer,
            Qt::QueuedConnection);
}

ResponseEventThread::~ResponseEventThread() = default;

void ResponseEventThread::SetPauseWaiterForTest(const PauseWaiter& waiter)
{
    QMutexLocker lock(&g_waiterMutex);
    g_pauseWaiter = waiter;
}

int ResponseEventThread::GetEventCount()
{
    return g_eventCount.load();
}

int ResponseEventThread::TokenTimerSeconds(int lifetime)
{
    // Renews 30 seconds before expiry, with at least 1 second: 3600 gives 3570, 20 gives 1, and 0
    // or less gives 0, which means no timer.
    return lifetime <= 0 ? 0 : qMax(1, lifetime - 30);
}

void ResponseEventThread::exit(int retcode)
{
    WriteLog(2, "ResponseEventThread::exit", "[retcode:%d]", retcode);
    // The stop is requested first so that Loop and PushEvent see it at their next check.
    stop_->Request();
    QThread::exit(retcode);
}

bool ResponseEventThread::Pause(int seconds)
{
    PauseWaiter waiter;
    {
        QMutexLocker lock(&g_waiterMutex);
        waiter = g_pauseWaiter;
    }
    // A test waiter turns the seconds into the milliseconds to wait.
    return stop_->Pause(waiter ? waiter(seconds) : seconds * 1000);
}

void ResponseEventThread::run()
{
    emit sig_StartTokenTimer();
    Loop();
    KillTokenTimer();
}

void ResponseEventThread::Loop()
{
    const char* const scope = "ResponseEventThread::Loop";
    WriteLog(2, scope, "start [exit:%d, suspend:%d]", int(stop_->IsRequested()), int(Holvikapi::GetSuspend()));
    int errorCount = 0;
    while (!stop_->IsRequested()) {
        const QString ip = localAddress_ ? localAddress_() : QString();
        WriteLog(2, scope, "EVENT CALL [ip:%ls, exit:%d, suspend:%d]", qUtf16Printable(ip),
                 int(stop_->IsRequested()), int(Holvikapi::GetSuspend()));
        // While suspended, no poll is made; the loop waits 3 seconds and checks again.
        if (Holvikapi::GetSuspend()) {
            Pause(kPauseAfterErrorSeconds);
            continue;
        }
        auto ret = std::make_shared<get_events_Ret>();
        bool ok = false;
        {
            Holvikapi api;
            get_events_Arg arg;
            arg.ip = ip;
            arg.state = IsPresenceActive();
            ok = api.get_events(arg, *ret);
        }
        // A stop while the poll waited ends it at once: whatever came back is neither counted
        // nor delivered.
        if (stop_->IsRequested())
            break;
        if (ok) {
            // On the first success after errors, a refresh goes out and a short pause follows
            // before this batch is delivered.
            if (errorCount > 0) {
                router_->DeliverRefresh(stop_);
                Pause(kPauseAfterErrorSeconds);
            }
            errorCount = 0;
            WriteLog(2, scope, "EVENT RETURN OK [count:%d]", int(ret->events.size()));
            if (ret->events.isEmpty())
                Pause(Holvikapi::GetEventIdleTime());
            else
                PushEvent(ret);
            continue;
        }
        // A failure during suspend is not counted; the suspend check at the top then waits.
        if (Holvikapi::GetSuspend())
            continue;
        const int code = ret->http_result;
        // No token (4) waits for one without counting; the server closing the connection (7) is
        // the end of a normal wait.
        if (code == 4 || code == 7) {
            Pause(Holvikapi::GetEventIdleTime());
            continue;
        }
        ++errorCount;
        WriteLog(1, scope, "EVENT RETURN ERROR!!! [error result:%d, error count:%d, exit:%d, suspend:%d]", code,
                 errorCount, int(stop_->IsRequested()), int(Holvikapi::GetSuspend()));
        // The eleventh counted error since the last success posts the logout and ends the loop.
        if (errorCount > kMaxErrors) {
            WriteLog(1, scope, "postEvent nt_event_logout [errorCount:%d]", errorCount);
            router_->PostNotice(nt_event_logout);
            break;
        }
        // Unauthorized asks the router for a new token and still waits 3 seconds before the next
        // poll.
        if (code == 401) {
            WriteLog(1, scope, "[ERROR] Respons_Unauthorized");
            router_->DeliverToken(stop_);
        }
        Pause(kPauseAfterErrorSeconds);
    }
    WriteLog(2, scope, "out [exit:%d, suspend:%d]", int(stop_->IsRequested()), int(Holvikapi::GetSuspend()));
}

void ResponseEventThread::PushEvent(const std::shared_ptr<get_events_Ret>& ret)
{
    // Numbers run on across sessions: the first event ever logged is 1.
    for (const R::Event* event : qAsConst(ret->events)) {
        const int number = ++g_eventCount;
        WriteLog(2, "ResponseEventThread::PushEvent", "[EVENT:%d] %s", number, LogName(event->type));
    }
    // Each delivery gets shared ownership of the batch along with its event pointer into it.
    const std::shared_ptr<const get_events_Ret> batch = ret;
    for (const Pass& pass : kPasses) {
        for (const R::Event* event : qAsConst(ret->events)) {
            // A stop in mid-batch, including one set by a session-ending user event, drops the
            // remaining events.
            if (stop_->IsRequested())
                return;
            if (event->type < pass.first || event->type > pass.last)
                continue;
            // Password, multilogin and drop events end the session instead of being delivered.
            if (StopNotice(event->type) != 0)
                PushUserEvent(event);
            else
                router_->DeliverEvent(stop_, batch, event);
        }
    }
}

void ResponseEventThread::PushUserEvent(const get_events_Ret::Event* event)
{
    // The stop comes before the notice, so no later event of the batch is delivered.
    stop_->Request();
    router_->PostNotice(StopNotice(event->type));
}

void ResponseEventThread::OnStartTokenTimer()
{
    // A call left queued after the thread ended is no one's.
    if (QThread::currentThread() != this || !isRunning())
        return;
    WriteLog(2, "ResponseEventThread::OnStartTokenTimer", "%s", "");
    // Zero means no lifetime and no timer.
    const int seconds = TokenTimerSeconds(Holvikapi::GetExpiresIn());
    if (seconds == 0)
        return;
    KillTokenTimer();
    tokenTimerId_ = startTimer(seconds * 1000, Qt::CoarseTimer);
    // Reports 0 seconds when startTimer fails.
    tokenTimerSeconds_.store(tokenTimerId_ != 0 ? seconds : 0);
}

void ResponseEventThread::KillTokenTimer()
{
    if (tokenTimerId_ != 0)
        killTimer(tokenTimerId_);
    tokenTimerId_ = 0;
    tokenTimerSeconds_.store(0);
}

void ResponseEventThread::timerEvent(QTimerEvent* event)
{
    if (tokenTimerId_ != 0 && event->timerId() == tokenTimerId_) {
        // One-shot: the timer is killed before the renewal goes out.
        KillTokenTimer();
        router_->DeliverToken(stop_);
    }
    QThread::timerEvent(event);
}
