#pragma once

#include "api/NoteRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QObject>

// The popup notifier. This recording placeholder takes the note popup until the real notifier
// replaces it.
class PushNotifier : public QObject
{
    Q_OBJECT

public:
    static PushNotifier* GetInstance();

    void ShowNotePopup(const notes_info& note);

    // E.g. "ShowNotePopup:902".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    PushNotifier();

    CallRecorder recorder_{"PushNotifier"};
};
