/*
 * Moves events from the event threads to the GUI thread and fans them out to receivers. Handoff
 * queues each delivery as a functor on the router's thread. It then blocks the calling thread on
 * that thread's EventStop until a shared Ticket reads Finished or Dropped, or the stop is
 * requested. On the GUI thread, Dispatch picks a branch by the event type's range in
 * get_events_Ret. It asks the providers for a receiver at that moment. For feed, note and inform
 * events it then also tells the notification panel through Notify, which checks the stop first. A
 * change of batch pointer between deliveries raises the batch serial.
 */
#include "events/EventRouter.h"

#include "api/CustomEventNotify.h"
#include "events/ChatWindowEventReceiver.h"
#include "events/EventStop.h"
#include "events/FeedEventReceiver.h"
#include "events/NoteEventReceiver.h"
#include "events/NotifyEventReceiver.h"
#include "events/RoomEventReceiver.h"
#include "events/SessionEventReceiver.h"
#include "events/TransferEventReceiver.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QThread>

namespace {

using R = get_events_Ret;

// A guarded pointer: it reads null once the application object has deleted the router, and
// GetInstance then makes a new one.
QPointer<EventRouter> g_router;

// One delivery on its way to the GUI thread; its state is guarded by the stop's lock, so that a
// stop and the start of the delivery cannot cross.
struct Ticket
{
    // Queued until the GUI thread picks the call up. Running while it delivers, Finished after it.
    // Dropped when the stop came first or the queued functor was destroyed unrun.
    enum State { Queued, Running, Finished, Dropped };

    explicit Ticket(std::shared_ptr<EventStop> s) : stop(std::move(s)) {}

    // The check and the move to Running happen under the stop's lock, the same lock Request takes.
    // So a stop lands either before the check (Dropped) or after the delivery has begun (it runs
    // to the end).
    bool Begin()
    {
        bool begun = false;
        stop->Change([&] {
            begun = state == Queued && !stop->IsRequested();
            state = begun ? Running : Dropped;
        });
        return begun;
    }
    // Finished always wins, while Dropped only replaces Queued. For example, the abandoned deleter
    // running after a finished delivery leaves Finished as it is. Each call wakes the waiting
    // thread through Change.
    void End(State end)
    {
        stop->Change([&] {
            if (state == Queued || end == Finished)
                state = end;
        });
    }

    const std::shared_ptr<EventStop> stop;
    State state = Queued;
};

// An empty std::function gives null here instead of throwing bad_function_call.
template <class Receiver>
Receiver* Ask(const std::function<Receiver*()>& provider)
{
    return provider ? provider() : nullptr;
}

using FeedSlot = void (FeedEventReceiver::*)(const R::Event_Feed*);

// Null for the feed-group types and any other, which DispatchFeed then handles as a feed-group
// record.
FeedSlot FeedSlotOf(int type)
{
    switch (type) {
    case R::et_feed_feed: return &FeedEventReceiver::OnEventNewFeed;
    case R::et_feed_reply: return &FeedEventReceiver::OnEventNewReply;
    case R::et_feed_like: return &FeedEventReceiver::OnEventNewLike;
    case R::et_feed_likereply: return &FeedEventReceiver::OnEventNewLikeReply;
    case R::et_feed_tagfeed: return &FeedEventReceiver::OnEventFeedAtTag;
    case R::et_feed_tagreply: return &FeedEventReceiver::OnEventFeedReplyTag;
    case R::et_feed_removefeed: return &FeedEventReceiver::OnEventDeleteFeed;
    case R::et_feed_removereply: return &FeedEventReceiver::OnEventDeleteReply;
    case R::et_feed_removelike: return &FeedEventReceiver::OnEventCancelLike;
    case R::et_feed_removelikereply: return &FeedEventReceiver::OnEventCancelLikeReply;
    case R::et_feed_changefeed: return &FeedEventReceiver::OnEventModifyFeed;
    case R::et_feed_changereply: return &FeedEventReceiver::OnEventModifyReply;
    case R::et_feed_watch: return &FeedEventReceiver::OnEventWatchChange;
    default: return nullptr;
    }
}

using NoteSlot = void (NoteEventReceiver::*)(const R::Event_Note*);

// Null for every non-note type, so Dispatch falls through to the transfer test.
NoteSlot NoteSlotOf(int type)
{
    switch (type) {
    case R::et_note_note: return &NoteEventReceiver::OnEventNewNote;
    case R::et_note_read: return &NoteEventReceiver::OnEventReadNote;
    case R::et_note_removenote: return &NoteEventReceiver::OnEventRemoveNote;
    case R::et_note_removenoteall: return &NoteEventReceiver::OnEventRemoveNoteAll;
    default: return nullptr;
    }
}

}  // namespace

EventRouter::EventRouter(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("EventRouter"));
}

EventRouter* EventRouter::GetInstance()
{
    // Parented to the application object, which deletes it when the application object goes.
    if (!g_router)
        g_router = new EventRouter(QCoreApplication::instance());
    return g_router;
}

void EventRouter::SetReceivers(const Receivers& receivers)
{
    receivers_ = receivers;
}

void EventRouter::Handoff(const std::shared_ptr<EventStop>& stop, std::function<void()> deliver)
{
    // Already on the router's thread: the delivery runs at once, unless stopped, because queueing
    // and then waiting here would deadlock.
    if (QThread::currentThread() == thread()) {
        if (!stop->IsRequested())
            deliver();
        return;
    }
    // Shared between this frame and the queued functor, which may be run or destroyed after
    // Handoff has returned.
    auto ticket = std::make_shared<Ticket>(stop);
    // When the queued call goes without running (the router is gone), the thread is let go.
    std::shared_ptr<void> abandoned(nullptr, [ticket](void*) { ticket->End(Ticket::Dropped); });
    // The functor holds the ticket, the abandoned guard and the delivery. Destroying it, run or
    // not, drops the last copy of the guard and runs its deleter.
    QMetaObject::invokeMethod(
        this,
        [ticket, abandoned = std::move(abandoned), deliver = std::move(deliver)] {
            // False when the stop came first: the state is then Dropped and the waiter has already
            // been woken.
            if (!ticket->Begin())
                return;
            deliver();
            // Only now may the event thread go on, so the batch and the event stay untouched while
            // receivers read them.
            ticket->End(Ticket::Finished);
        },
        Qt::QueuedConnection);
    // Capturing by reference is valid because this frame waits here. The predicate is checked
    // under the stop's lock, which the ticket's changes also take, so no wake-up between the check
    // and the sleep is lost.
    stop->WaitUntil([&] { return ticket->state == Ticket::Finished || ticket->state == Ticket::Dropped; });
    // Stopped: a delivery that has not begun never will; one under way finishes without us.
    ticket->End(Ticket::Dropped);
}

void EventRouter::DeliverEvent(const std::shared_ptr<EventStop>& stop, const std::shared_ptr<const get_events_Ret>& batch,
                               const get_events_Ret::Event* event)
{
    // Capturing `batch` keeps the record alive as long as the queued functor, even if the event
    // thread has already left after a stop.
    Handoff(stop, [this, stop, batch, event] {
        // A weak pointer, so the router never keeps an old batch alive. For example, events 1 to 3
        // of batch A read serial 1, and the first event of batch B raises it to 2. An expired
        // batch locks to null, which counts as different.
        if (lastBatch_.lock() != batch) {
            lastBatch_ = batch;
            ++batchSerial_;
        }
        Dispatch(*stop, event);
    });
}

void EventRouter::DeliverRefresh(const std::shared_ptr<EventStop>& stop)
{
    Handoff(stop, [this] {
        if (SessionEventReceiver* session = Ask(receivers_.session))
            session->OnEventRefresh();
    });
}

void EventRouter::DeliverToken(const std::shared_ptr<EventStop>& stop)
{
    Handoff(stop, [this] {
        if (SessionEventReceiver* session = Ask(receivers_.session))
            session->OnToken();
    });
}

void EventRouter::PostNotice(int code)
{
    // No ticket and no wait: the call runs on the router's thread even after a stop. postEvent
    // takes ownership of the new event.
    QMetaObject::invokeMethod(
        this,
        [this, code] {
            if (QObject* target = Ask(receivers_.notices))
                QCoreApplication::postEvent(target, new CustomEventNotify(code));
        },
        Qt::QueuedConnection);
}

RoomEventReceiver* EventRouter::Rooms() const
{
    return Ask(receivers_.rooms);
}

FeedEventReceiver* EventRouter::Feed() const
{
    return Ask(receivers_.feed);
}

void EventRouter::Notify(const EventStop& stop, const get_events_Ret::Event* event)
{
    // Checked here because receivers called just before may have run long enough for a stop to
    // arrive.
    if (stop.IsRequested())
        return;
    if (NotifyEventReceiver* panel = Ask(receivers_.panel))
        panel->OnEventNotify(event);
}

// The range tests rely on the enum order of get_events_Ret. The note test comes after them, and a
// type matching no branch reaches no receiver.
void EventRouter::Dispatch(const EventStop& stop, const get_events_Ret::Event* event)
{
    const int type = event->type;
    // For example, et_chat_read lies between et_chat_message and et_chat_retrieve, so it goes to
    // DispatchChat.
    if (type >= R::et_chat_message && type <= R::et_chat_retrieve) {
        DispatchChat(stop, static_cast<const R::Event_Chat*>(event));
    } else if (type >= R::et_feed_feed && type <= R::et_feedgroup_newfeed) {
        DispatchFeed(stop, event);
    } else if (type == R::et_inform_readfeed || type == R::et_inform_removefeed) {
        Notify(stop, event);
    } else if (type >= R::et_user_approval && type <= R::et_user_block) {
        if (SessionEventReceiver* session = Ask(receivers_.session))
            session->OnEventUser(event);
    } else if (type == R::et_user_changepush) {
        if (SessionEventReceiver* session = Ask(receivers_.session))
            session->OnEventUserPush(event);
    } else if (const NoteSlot slot = NoteSlotOf(type)) {
        if (NoteEventReceiver* notes = Ask(receivers_.notes))
            (notes->*slot)(static_cast<const R::Event_Note*>(event));
        Notify(stop, event);
    } else if (type == R::et_etc_transfer) {
        if (TransferEventReceiver* transfer = Ask(receivers_.transfer))
            transfer->OnEventInfoP2P(static_cast<const R::Event_Etc*>(event));
    }
}

void EventRouter::DispatchChat(const EventStop& stop, const get_events_Ret::Event_Chat* event)
{
    // Without a conversations list, the room's chat window hears nothing either.
    RoomEventReceiver* rooms = Rooms();
    if (!rooms)
        return;
    switch (event->type) {
    case R::et_chat_message: rooms->OnEventUpdateRoomMsg(event); break;
    case R::et_chat_read: rooms->OnEventUpdateReadCount(event); break;
    default: rooms->OnEventUpdateRoomState(event); break;
    }
    // Asked again: the list may have gone in its slot.
    rooms = Rooms();
    // et_chat_room goes only to the list. Every other chat type may also reach the room's open
    // window.
    if (stop.IsRequested() || !rooms || event->type == R::et_chat_room)
        return;
    ChatWindowEventReceiver* window = rooms->FindChatWindowReceiver(event->room);
    if (!window)
        return;
    switch (event->type) {
    case R::et_chat_message: window->OnEventUpdateRecentMsgs(event->msg, event->user); break;
    case R::et_chat_read: window->OnEventUpdateReadCount(); break;
    case R::et_chat_detach:
    // Detach and join carry zeros in place of a message and a user.
    case R::et_chat_join: window->OnEventUpdateRecentMsgs(0, 0); break;
    case R::et_chat_retrieve: window->OnEventRetrieveMsg(event->team, event->room, event->msg); break;
    default: break;
    }
}

void EventRouter::DispatchFeed(const EventStop& stop, const get_events_Ret::Event* event)
{
    const int type = event->type;
    // Per-post events reach the feed tab first and then the panel.
    if (const FeedSlot slot = FeedSlotOf(type)) {
        if (FeedEventReceiver* feed = Feed())
            (feed->*slot)(static_cast<const R::Event_Feed*>(event));
        Notify(stop, event);
        return;
    }
    // Any type in the feed range without a feed slot is taken as a feed-group record.
    const auto* group = static_cast<const R::Event_FeedGroup*>(event);
    FeedEventReceiver* feed = Feed();
    // A new post in a group goes to the feed tab only; the panel is not told.
    if (type == R::et_feedgroup_newfeed) {
        if (feed)
            feed->OnEventFeedGroupNewFeed(group);
        return;
    }
    if (feed)
        feed->OnEventFeedGroupConfigChange(group);
    // Group configuration changes reach both the feed tab and the panel.
    Notify(stop, event);
}
