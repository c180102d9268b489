#pragma once

#include "api/EventRecords.h"

// What the event channel hands the main window: the recovery after failed polls, a token that
// needs refreshing, and the user events of the signed-in user's teams. Called on the GUI thread
// while the event thread waits; a record is valid only during the call.
class SessionEventReceiver
{
public:
    virtual void OnEventRefresh() = 0;
    virtual void OnToken() = 0;
    virtual void OnEventUser(const get_events_Ret::Event* e) = 0;
    virtual void OnEventUserPush(const get_events_Ret::Event* e) = 0;

protected:
    ~SessionEventReceiver() = default;
};
