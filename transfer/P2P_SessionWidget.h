#pragma once

// The hidden owner of the direct file-transfer sessions, one per session of the user. This small
// stand-in records the calls it gets, the relay events among them, until the real transfers
// replace it.

#include "app/CallRecorder.h"
#include "events/TransferEventReceiver.h"

class P2P_SessionWidget : public TransferEventReceiver
{
public:
    static P2P_SessionWidget* GetInstance();
    // The existing widget or null.
    static P2P_SessionWidget* FindInstance();
    static void ReleaseInstance();

    void SocketListen(int port);
    void OnEventInfoP2P(const get_events_Ret::Event_Etc* se) override;

    // E.g. "SocketListen:4000", "OnEventInfoP2P:<relay key>".
    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    P2P_SessionWidget() = default;
    ~P2P_SessionWidget() = default;

    CallRecorder recorder_{"P2P_SessionWidget"};
};
