#pragma once

// The process-wide note alert flag of the signed-in user, as the last get_user_alert answer gave
// it. This small stand-in keeps the flag and records the calls it gets until the real store (with
// the notification windows that read it) replaces it.

#include "app/CallRecorder.h"

class AlertStore
{
public:
    static AlertStore* GetInstance();

    // -1 unknown, 0 off, 1 on.
    int GetNoteAlert() const { return noteAlert_; }
    void SetNoteAlert(int alert);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    AlertStore() = default;

    int noteAlert_ = -1;
    CallRecorder recorder_{"AlertStore"};
};
