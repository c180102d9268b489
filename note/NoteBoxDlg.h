#pragma once

#include "api/EventRecords.h"

#include <QtWidgets/QWidget>

// The note box. This recording placeholder takes the note events until the real note box
// replaces it.
class NoteBoxDlg : public QWidget
{
    Q_OBJECT

public:
    explicit NoteBoxDlg(QWidget* parent = nullptr);

public slots:
    void OnEventNewNote(const get_events_Ret::Event_Note* e);
    void OnEventReadNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNote(const get_events_Ret::Event_Note* e);
    void OnEventRemoveNoteAll(const get_events_Ret::Event_Note* e);
};
