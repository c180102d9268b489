#pragma once

// The one receiver of every event thread on the GUI thread. An event thread hands each delivery
// over and waits until it has run (Handoff); the router then looks the receivers up, at that
// moment, through the providers the windows above this folder registered, and calls them in the
// order of the event table. A receiver created after a thread started hears its events from then
// on. After its thread's stop, the router delivers nothing more of it and lets the thread go at
// once; the batch a delivery reads stays alive until the delivery has returned.
//
//     EventRouter::Receivers receivers;
//     receivers.rooms = [] { return roomList; };      // null while there is none
//     EventRouter::GetInstance()->SetReceivers(receivers);

#include "api/EventRecords.h"

#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

class ChatWindowEventReceiver;
class EventStop;
class FeedEventReceiver;
class NoteEventReceiver;
class NotifyEventReceiver;
class RoomEventReceiver;
class SessionEventReceiver;
class TransferEventReceiver;

class EventRouter : public QObject
{
    Q_OBJECT

public:
    // Who hears what. Each provider is asked on the GUI thread when a delivery runs and may give
    // null (nobody hears it then); an empty provider is the same as null.
    struct Receivers
    {
        std::function<QObject*()> notices;  // gets CustomEventNotify: the main window
        std::function<SessionEventReceiver*()> session;
        std::function<RoomEventReceiver*()> rooms;  // the conversations list
        std::function<FeedEventReceiver*()> feed;   // the feed tab
        std::function<NoteEventReceiver*()> notes;  // the session's notes store
        std::function<NotifyEventReceiver*()> panel;  // the notification panel
        std::function<TransferEventReceiver*()> transfer;
        // The client's own address sent with every poll. Copied by each event thread when it is
        // made and called on that thread: it must be safe to call from any thread.
        std::function<QString()> localAddress;
    };

    // GUI thread; made on first use, it lives as long as the application object.
    static EventRouter* GetInstance();

    void SetReceivers(const Receivers& receivers);
    const Receivers& GetReceivers() const { return receivers_; }

    // From an event thread; each returns when the delivery has run, was dropped, or `stop` was
    // requested. `batch` owns `event`.
    void DeliverEvent(const std::shared_ptr<EventStop>& stop, const std::shared_ptr<const get_events_Ret>& batch,
                      const get_events_Ret::Event* event);
    void DeliverRefresh(const std::shared_ptr<EventStop>& stop);
    void DeliverToken(const std::shared_ptr<EventStop>& stop);
    // Posts CustomEventNotify with the code to the notice receiver, whatever the stop.
    void PostNotice(int code);

    // GUI thread: the number of the poll batch whose events were delivered last (0 before any).
    // A receiver that asked the server while batch N was delivered knows that the later events of
    // batch N happened before its request, and those of a higher number maybe after it.
    quint64 GetBatchSerial() const { return batchSerial_; }

private:
    explicit EventRouter(QObject* parent);

    void Handoff(const std::shared_ptr<EventStop>& stop, std::function<void()> deliver);
    // GUI thread: calls the receivers of one event, asking `stop` before each call.
    void Dispatch(const EventStop& stop, const get_events_Ret::Event* event);
    void DispatchChat(const EventStop& stop, const get_events_Ret::Event_Chat* event);
    void DispatchFeed(const EventStop& stop, const get_events_Ret::Event* event);
    void Notify(const EventStop& stop, const get_events_Ret::Event* event);

    RoomEventReceiver* Rooms() const;
    FeedEventReceiver* Feed() const;

    Receivers receivers_;
    std::weak_ptr<const get_events_Ret> lastBatch_;
    quint64 batchSerial_ = 0;
};
