#pragma once

#include "api/EventRecords.h"

// What the event channel hands the file transfer: a relay offered for a transfer. Called on the
// GUI thread while the event thread waits; a record is valid only during the call.
class TransferEventReceiver
{
public:
    virtual void OnEventInfoP2P(const get_events_Ret::Event_Etc* se) = 0;

protected:
    ~TransferEventReceiver() = default;
};
