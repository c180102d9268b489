#pragma once

// The signed-in session below the windows: its state (started by the top bar after the login,
// ended at log-out), the edge limits and the event base it asks for at the start, the event
// thread it starts when the event base has answered and stops at the end (waiting at most 5000
// ms), who hears the events (the event router's receivers, looked up when each delivery runs),
// the stores of the session's state (the rooms, the note events, the own profiles), and the services the windows below the main
// folder take from the session (SessionServices, OrgSession's provider while the top bar lives).
// The top bar starts and ends it and keeps its named methods as forwarders; windows read the
// stores. One per process (GetInstance). GUI
// thread only.

#include <QtCore/QObject>

#include <memory>

class Holvikapi;
class NoteEventStore;
class OwnProfileStore;
class ResponseEventThread;
class RoomStore;
class SessionServices;
struct get_edge_base_Ret;
struct get_event_base_Ret;

class AppSession : public QObject
{
    Q_OBJECT

public:
    static AppSession* GetInstance();
    ~AppSession() override;

    // Asks for the edge limits and the event base; the event base's answer (or a request that
    // cannot be issued) starts the event thread. A second call changes nothing.
    void Start();
    // Drops the answers still on their way, stops the event thread and empties the stores.
    void Stop();
    bool IsStarted() const { return started_; }

    void InitEventThread();
    // Stops the event thread and waits for it at most 5000 ms (false: it did not end in time and
    // is deleted once it has finished).
    bool FinalEventThread();
    void StartTokenTimer();
    ResponseEventThread* GetEventThread() const { return eventThread_; }

    // Every room of the signed-in account.
    RoomStore* GetRoomStore() const { return rooms_; }
    // The note events of the session, handed on to the windows that observe them.
    NoteEventStore* GetNoteEvents() const { return notes_; }
    // The signed-in user's own profiles and rights (the top bar's profile widget loads them).
    OwnProfileStore* GetProfileStore() const { return profiles_; }

    // What the organisation, storage and profile windows take from the session; OrgSession hands
    // it to them from ProvideServices (the top bar comes) to WithdrawServices (it goes).
    SessionServices* GetServices() const { return services_.get(); }
    void ProvideServices();
    void WithdrawServices();

private:
    AppSession();

    // The main window and its views and the top bar's feed tab, each looked up when a delivery
    // runs (a window that went hears nothing), and the session's notes store.
    static void RegisterEventReceivers();

    void _get_edge_base_finished_callback(const get_edge_base_Ret& ret);
    void _get_event_base_finished_callback(const get_event_base_Ret& ret);

    bool started_ = false;
    ResponseEventThread* eventThread_ = nullptr;
    RoomStore* rooms_ = nullptr;
    NoteEventStore* notes_ = nullptr;
    OwnProfileStore* profiles_ = nullptr;
    std::unique_ptr<Holvikapi> api_;
    std::unique_ptr<SessionServices> services_;
};
