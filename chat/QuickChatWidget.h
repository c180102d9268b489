#pragma once

// The quick-chat popup, one per session. This small stand-in records the calls it gets until the
// real popup replaces it.

#include "app/CallRecorder.h"

class QuickChatWidget
{
public:
    static QuickChatWidget* GetInstance();
    // The existing popup or null.
    static QuickChatWidget* FindInstance();
    static void ReleaseInstance();

    void ShowQuickChat();

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    QuickChatWidget() = default;

    CallRecorder recorder_{"QuickChatWidget"};
};
