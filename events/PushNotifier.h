#pragma once

#include "api/MessageRecords.h"
#include "api/NoteRecords.h"
#include "app/CallRecorder.h"

#include <QtCore/QObject>

// The popup notifier. This recording placeholder takes the note and new-message popups, the tray
// balloons and the balloon clicks until the real notifier replaces it.
class PushNotifier : public QObject
{
    Q_OBJECT

public:
    static PushNotifier* GetInstance();

    void ShowNotePopup(const notes_info& note);
    void ShowMessagePopup(const room_info& room);
    // A balloon with the information icon for 10 s.
    void ShowTrayMessage(const QString& title, const QString& text);
    // A balloon was clicked: the main window comes forward.
    void ShowMainWindow();

    // E.g. "ShowNotePopup:902", "ShowMessagePopup:504,1000001", "ShowTrayMessage:Notice,<text>".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    PushNotifier();

    CallRecorder recorder_{"PushNotifier"};
};
