#pragma once

#include "api/EventRecords.h"
#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

// The note box. This recording placeholder takes the note events until the real note box
// replaces it.
class NoteBoxDlg : public QWidget
{
    Q_OBJECT

public:
    explicit NoteBoxDlg(QWidget* parent = nullptr);

    // E.g. "OnEventNewNote:902".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

public slots:
    void OnEventNewNote(const get_events_Ret::Event_Note* e);
    void OnEventReadNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e);

private:
    void Record(const char* slot, const get_events_Ret::Event_Note* e);

    CallRecorder recorder_{"NoteBoxDlg"};
};
