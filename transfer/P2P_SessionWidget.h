#pragma once

// The hidden owner of the direct file-transfer sessions, one per session of the user. This small
// stand-in records the calls it gets until the real transfers replace it.

#include "app/CallRecorder.h"

class P2P_SessionWidget
{
public:
    static P2P_SessionWidget* GetInstance();
    // The existing widget or null.
    static P2P_SessionWidget* FindInstance();
    static void ReleaseInstance();

    void SocketListen(int port);

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    P2P_SessionWidget() = default;

    CallRecorder recorder_{"P2P_SessionWidget"};
};
