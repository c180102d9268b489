#pragma once

// The note events of the signed-in session, below the windows. The event router hands the four
// note events here (GUI thread, while the event thread waits); the store hands each on at once,
// in the order they came, to the windows that observe it (the top bar passes them to its note box
// and asks for a new note's summary). A record is valid only while its signal runs: an observer
// copies what it keeps, and connects directly (a queued connection would read a freed record).
//
// Between Stop and the next Start nothing is handed on, so a delivery still running when the
// session ends reaches no window. The store counts what it handed on in the session (the events of
// each kind), which the windows may read; Start begins the counts afresh. GUI thread only.

#include "api/EventRecords.h"
#include "events/NoteEventReceiver.h"

#include <QtCore/QObject>

class NoteEventStore : public QObject, public NoteEventReceiver
{
    Q_OBJECT

public:
    enum Kind { kNew = 0, kRead, kRemove, kRemoveAll, kKinds };

    explicit NoteEventStore(QObject* parent = nullptr);
    ~NoteEventStore() override;

    void Start();
    void Stop();
    bool IsStarted() const { return started_; }
    // Events of the kind handed on since Start.
    int Count(Kind kind) const { return counts_[kind]; }

    void OnEventNewNote(const get_events_Ret::Event_Note* e) override;
    void OnEventReadNote(const get_events_Ret::Event_Note* e) override;
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e) override;
    void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e) override;

signals:
    void sig_NewNote(const get_events_Ret::Event_Note* e);
    void sig_ReadNote(const get_events_Ret::Event_Note* e);
    void sig_RemoveNote(const get_events_Ret::Event_Note* e);
    void sig_RemoveNoteAll(const get_events_Ret::Event_Note* e);

private:
    // False (and nothing counted) outside a session or without a record.
    bool Take(Kind kind, const get_events_Ret::Event_Note* e);

    bool started_ = false;
    int counts_[kKinds] = {};
};
