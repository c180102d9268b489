#include "note/NoteBoxDlg.h"

#include "events/PlaceholderCalls.h"

namespace {
void Record(const char* slot, const get_events_Ret::Event_Note* e)
{
    PlaceholderCalls::Record(QStringLiteral("NoteBoxDlg::%1:%2").arg(QLatin1String(slot)).arg(e ? e->note : 0));
}
}  // namespace

NoteBoxDlg::NoteBoxDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoteBoxDlg"));
}

void NoteBoxDlg::OnEventNewNote(const get_events_Ret::Event_Note* e) { Record("OnEventNewNote", e); }
void NoteBoxDlg::OnEventReadNote(const get_events_Ret::Event_Note* e) { Record("OnEventReadNote", e); }
void NoteBoxDlg::OnEventRemoveNote(const get_events_Ret::Event_Note* e) { Record("OnEventRemoveNote", e); }
void NoteBoxDlg::OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e) { Record("OnEventRemoveNoteAll", e); }
