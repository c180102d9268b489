#pragma once

// The received-note popup. This recording placeholder keeps what it was made with and, on a left
// click, asks the notifier to open the note and closes, until the note popup replaces it.

#include "app/CallRecorder.h"
#include "events/NotifyDlg.h"

class NoteNotifyDlg : public NotifyDlg
{
    Q_OBJECT

public:
    NoteNotifyDlg(quint64 team, quint64 note, quint64 user, const QString& teamName, const QString& senderName,
                  const QString& text);

    quint64 GetNote() const { return note_; }
    // E.g. "NoteNotifyDlg:1,902,103,Alpha,Aiko,[Note] Lunch".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    quint64 note_;
    CallRecorder recorder_{"NoteNotifyDlg"};
};
