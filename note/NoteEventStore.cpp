/*
 * Forwards note events through one gate. Each handler calls Take, which drops the event outside a
 * session or when it is null, and otherwise counts it by kind. Only then is the matching signal
 * emitted.
 */
#include "note/NoteEventStore.h"

NoteEventStore::NoteEventStore(QObject* parent) : QObject(parent) {}

NoteEventStore::~NoteEventStore() = default;

void NoteEventStore::Start()
{
    // Only Start clears the counts. Stop leaves them readable until the next Start.
    started_ = true;
    for (int& count : counts_)
        count = 0;
}

void NoteEventStore::Stop()
{
    started_ = false;
}

bool NoteEventStore::Take(Kind kind, const get_events_Ret::Event_Note* e)
{
    if (!started_ || !e)
        return false;
    ++counts_[kind];
    return true;
}

void NoteEventStore::OnEventNewNote(const get_events_Ret::Event_Note* e)
{
    if (Take(kNew, e))
        emit sig_NewNote(e);
}

void NoteEventStore::OnEventReadNote(const get_events_Ret::Event_Note* e)
{
    if (Take(kRead, e))
        emit sig_ReadNote(e);
}

void NoteEventStore::OnEventRemoveNote(const get_events_Ret::Event_Note* e)
{
    if (Take(kRemove, e))
        emit sig_RemoveNote(e);
}

void NoteEventStore::OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e)
{
    if (Take(kRemoveAll, e))
        emit sig_RemoveNoteAll(e);
}
