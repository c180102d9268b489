#pragma once

#include "api/NoteRecords.h"

#include <QtCore/QObject>

// The popup notifier. This recording placeholder takes the note popup until the real notifier
// replaces it.
class PushNotifier : public QObject
{
    Q_OBJECT

public:
    static PushNotifier* GetInstance();

    void ShowNotePopup(const notes_info& note);

private:
    PushNotifier();
};
