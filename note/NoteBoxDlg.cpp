#include "note/NoteBoxDlg.h"

NoteBoxDlg::NoteBoxDlg(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("NoteBoxDlg"));
}

void NoteBoxDlg::Record(const char* slot, const get_events_Ret::Event_Note* e)
{
    recorder_.Record(QStringLiteral("%1:%2").arg(QLatin1String(slot)).arg(e ? e->note : 0));
}

void NoteBoxDlg::OnEventNewNote(const get_events_Ret::Event_Note* e) { Record("OnEventNewNote", e); }
void NoteBoxDlg::OnEventReadNote(const get_events_Ret::Event_Note* e) { Record("OnEventReadNote", e); }
void NoteBoxDlg::OnEventRemoveNote(const get_events_Ret::Event_Note* e) { Record("OnEventRemoveNote", e); }
void NoteBoxDlg::OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e) { Record("OnEventRemoveNoteAll", e); }
