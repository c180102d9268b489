#pragma once

#include "api/EventRecords.h"

// What the event channel hands the session's notes store of the four note events. Called on the GUI thread
// while the event thread waits; a record is valid only during the call.
class NoteEventReceiver
{
public:
    virtual void OnEventNewNote(const get_events_Ret::Event_Note* e) = 0;
    virtual void OnEventReadNote(const get_events_Ret::Event_Note* e) = 0;
    virtual void OnEventRemoveNote(const get_events_Ret::Event_Note* e) = 0;
    virtual void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e) = 0;

protected:
    ~NoteEventReceiver() = default;
};
