#pragma once

#include "api/EventRecords.h"

// What the event channel hands the feed tab: one slot per feed and feed-group event. Called on
// the GUI thread while the event thread waits; a record is valid only during the call.
class FeedEventReceiver
{
public:
    virtual void OnEventNewFeed(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventFeedAtTag(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventDeleteFeed(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventModifyFeed(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventNewReply(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventFeedReplyTag(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventDeleteReply(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventModifyReply(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventWatchChange(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventNewLike(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventCancelLike(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventNewLikeReply(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventCancelLikeReply(const get_events_Ret::Event_Feed* e) = 0;
    virtual void OnEventFeedGroupConfigChange(const get_events_Ret::Event_FeedGroup* e) = 0;
    virtual void OnEventFeedGroupNewFeed(const get_events_Ret::Event_FeedGroup* e) = 0;

protected:
    ~FeedEventReceiver() = default;
};
