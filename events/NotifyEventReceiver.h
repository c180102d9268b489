#pragma once

#include "api/EventRecords.h"

// What the event channel hands the notification panel: the feed, feed-group, inform and note
// events. Called on the GUI thread while the event thread waits; a record is valid only during
// the call.
class NotifyEventReceiver
{
public:
    virtual void OnEventNotify(const get_events_Ret::Event* e) = 0;

protected:
    ~NotifyEventReceiver() = default;
};
