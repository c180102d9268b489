#pragma once

// Stands in for the send and receive windows until they are built: records each session handed
// over ("OpenDialog:<type>,<peer name>") and each forced close, and opens nothing.

#include "app/CallRecorder.h"
#include "transfer/P2P_Environment.h"

class P2P_RecordingDialogFactory : public P2P_DialogFactory
{
public:
    QObject* OpenDialog(const P2P_DialogOpening& opening) override
    {
        recorder_.Record(QStringLiteral("OpenDialog:%1,%2").arg(opening.type).arg(opening.peerName));
        return nullptr;
    }
    void ForceClose(QObject*) override { recorder_.Record(QStringLiteral("ForceClose")); }

    QStringList RecordedCalls() const { return recorder_.Calls(); }

private:
    CallRecorder recorder_{"P2P_RecordingDialogFactory"};
};
