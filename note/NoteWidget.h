#pragma once

#include "api/EventRecords.h"
#include "api/NoteRecords.h"
#include "app/CallRecorder.h"

#include <QtWidgets/QWidget>

// The note viewer. This recording placeholder keeps the note it is given until the real viewer
// replaces it.
class NoteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NoteWidget(QWidget* parent = nullptr);

    void SetNoteInfo(const notes_info& note);
    // Asks the server for the note and shows it; index 0 does nothing.
    void ShowNote(quint64 note);
    quint64 GetNoteIndex() const { return note_.note; }
    QStringList RecordedCalls() const { return recorder_.Calls(); }

    // The recipients' names as one line and as a tooltip of ten names a line (the composer's
    // MakeRecipientNames).
    static void MakeRecipientsText(quint64 team, const QVector<note_to_info>& to, int limit, QString& text,
                                   QString& toolTip);

signals:
    void sig_NoteDeleted(const get_events_Ret::Event_Note* e);

private:
    notes_info note_;
    CallRecorder recorder_{"NoteWidget"};
};
