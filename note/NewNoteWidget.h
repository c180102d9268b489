#pragma once

#include "api/NoteRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

// The note composer. This recording placeholder keeps what it is given until the real composer
// replaces it.
class NewNoteWidget : public QWidget
{
    Q_OBJECT

public:
    explicit NewNoteWidget(QWidget* parent = nullptr);

    void SetTeam(quint64 team);
    // The signed-in user is skipped there.
    void AddRecipients(const QVector<quint64>& users);
    // Mode 2 reply, 3 forward; a null note does nothing.
    void SetNote(const note_info* note, int mode);

    // E.g. "SetTeam:1", "AddRecipients:102|103", "SetNote:902,2".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"NewNoteWidget"};
};
