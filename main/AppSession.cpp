/*
 * Runs the signed-in session's background work. Start asks the server for the edge limits and the
 * event base; the event base's answer, or a request that could not be issued, starts
 * ResponseEventThread. Stop drops the answers still pending, ends the thread and empties the
 * stores, and the destructor ends the thread too. Events reach the windows through EventRouter,
 * whose receivers are lambdas that look each window up at delivery time.
 */
#include "main/AppSession.h"

#include "api/ApiCallTo.h"
#include "api/Holvikapi.h"
#include "api/ServerRecords.h"
#include "chat/RoomListDlg.h"
#include "events/EdgeLimits.h"
#include "events/EventRouter.h"
#include "events/NotifyWidget.h"
#include "events/ResponseEventThread.h"
#include "feed/tab/MainFeedWidget.h"
#include "main/HeadWidget.h"
#include "main/MainWindow.h"
#include "main/SessionServices.h"
#include "note/NoteEventStore.h"
#include "profile/OwnProfileStore.h"
#include "org/OrgSession.h"
#include "rooms/RoomStore.h"
#include "transfer/P2P_SessionWidget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>

namespace {

constexpr int kThreadWaitMs = 5000;

}  // namespace

AppSession* AppSession::GetInstance()
{
    // Created on the first call; nothing here deletes it.
    static AppSession* session = new AppSession;
    return session;
}

AppSession::AppSession()
    : rooms_(new RoomStore(this))
    , notes_(new NoteEventStore(this))
    , profiles_(new OwnProfileStore(this))
    , api_(std::make_unique<Holvikapi>(nullptr))
    , services_(std::make_unique<SessionServices>(rooms_, profiles_))
{
}

AppSession::~AppSession()
{
    FinalEventThread();
}

void AppSession::Start()
{
    if (started_)
        return;
    started_ = true;
    notes_->Start();
    RegisterEventReceivers();
    // This answer is not waited for; if the request cannot be issued, the limits keep their
    // current values.
    ApiCallTo(api_.get(), &Holvikapi::get_edge_base, get_edge_base_Arg(), this,
              &AppSession::_get_edge_base_finished_callback);
    // Without this fallback a request that could not be issued would leave the session with no
    // event thread.
    if (!ApiCallTo(api_.get(), &Holvikapi::get_event_base, get_event_base_Arg(), this,
                   &AppSession::_get_event_base_finished_callback))
        InitEventThread();
}

void AppSession::Stop()
{
    // Cleared first, so an event-base answer that still arrives starts nothing and a later Start
    // runs in full again.
    started_ = false;
    // Answers still on their way belong to the session that ends.
    api_->Clear();
    FinalEventThread();
    notes_->Stop();
    rooms_->Clear();
}

void AppSession::ProvideServices()
{
    OrgSession::GetInstance()->SetProvider(services_.get());
}

void AppSession::WithdrawServices()
{
    OrgSession* session = OrgSession::GetInstance();
    // Only this session's own provider is withdrawn; one that was set by someone else stays in
    // place.
    if (session->GetProvider() == services_.get())
        session->SetProvider(nullptr);
}

void AppSession::RegisterEventReceivers()
{
    EventRouter::Receivers receivers;
    // Each lambda runs at delivery time, so a window that has gone yields null instead of a
    // dangling pointer.
    receivers.notices = [] { return static_cast<QObject*>(MainWindow::FindInstance()); };
    receivers.session = [] { return static_cast<SessionEventReceiver*>(MainWindow::FindInstance()); };
    receivers.rooms = []() -> RoomEventReceiver* {
        const MainWindow* window = MainWindow::FindInstance();
        return window ? window->GetRoomListDlg() : nullptr;
    };
    receivers.panel = []() -> NotifyEventReceiver* {
        const MainWindow* window = MainWindow::FindInstance();
        return window ? window->GetNotifyWidget() : nullptr;
    };
    receivers.feed = []() -> FeedEventReceiver* {
        const HeadWidget* head = HeadWidget::FindInstance();
        return head ? head->GetFeedTab() : nullptr;
    };
    receivers.notes = []() -> NoteEventReceiver* { return GetInstance()->GetNoteEvents(); };
    receivers.transfer = [] { return static_cast<TransferEventReceiver*>(P2P_SessionWidget::GetInstance()); };
    // The main window stops the thread before it goes, and keeps the address under a mutex.
    receivers.localAddress = [] {
        const MainWindow* window = MainWindow::FindInstance();
        return window ? window->GetLocalIp() : QString();
    };
    EventRouter::GetInstance()->SetReceivers(receivers);
}

void AppSession::_get_edge_base_finished_callback(const get_edge_base_Ret& ret)
{
    if (ret.http_result != 0)
        return;
    // 0 (also a missing key) would list every member: the current value stays.
    if (ret.room_name_usercount != 0)
        EdgeLimits::room_name_usercount = ret.room_name_usercount;
    // Unlike the name count, these three are taken as given, zero included.
    EdgeLimits::room_max_usercount = ret.room_max_usercount;
    EdgeLimits::note_max_usercount = ret.note_max_usercount;
    EdgeLimits::feed_group_max_usercount = ret.feed_group_max_usercount;
}

void AppSession::_get_event_base_finished_callback(const get_event_base_Ret&)
{
    // An answer that comes after the session ended starts nothing.
    if (started_)
        InitEventThread();
}

void AppSession::InitEventThread()
{
    // A second call while a thread exists does nothing.
    if (eventThread_)
        return;
    eventThread_ = new ResponseEventThread;
    eventThread_->start(QThread::InheritPriority);
}

bool AppSession::FinalEventThread()
{
    if (!eventThread_)
        return true;
    ResponseEventThread* thread = eventThread_;
    // Cleared before the wait, so InitEventThread afterwards creates a fresh thread instead of
    // reusing the one being stopped.
    eventThread_ = nullptr;
    thread->exit(0);
    const bool waited = thread->wait(kThreadWaitMs);
    if (waited) {
        delete thread;
    } else {
        // Deleted once it has finished, never before.
        const QPointer<ResponseEventThread> late(thread);
        // Queued to the application object, so the deletion runs on the GUI thread after
        // finished(); the QPointer skips a thread that was already deleted.
        connect(thread, &QThread::finished, QCoreApplication::instance(), [late] {
            if (late) {
                late->wait();
                delete late.data();
            }
        }, Qt::QueuedConnection);
        // The thread may have finished between the timed wait and the connect, in which case its
        // finished() has already gone out; it is then deleted here, and the QPointer makes the
        // queued lambda skip it.
        if (!thread->isRunning()) {
            thread->wait();
            delete thread;
        }
    }
    return waited;
}

void AppSession::StartTokenTimer()
{
    // Emitted on the thread object; without a running thread the request is dropped.
    if (eventThread_)
        emit eventThread_->sig_StartTokenTimer();
}
