#pragma once

// A reply as get_feed_reply delivers it, turned into the record the reply list and the reply
// window keep; the ids come from the request.

#include "api/FeedCallRecords.h"

// Fills everything of `reply` that the answer carries; the reply's id is the one asked for.
inline void ApplyFetchedReply(const get_feed_reply_Ret& ret, reply_info& reply)
{
    reply.reply = ret.arg.reply;
    reply.user = ret.user;
    reply.parent = ret.parent;
    reply.len = ret.len;
    reply.cut = ret.cut;
    reply.content = ret.content;
    reply.removable = ret.removable;
    reply.liked = ret.liked;
    reply.likecount = ret.likecount;
    reply.tagusers = ret.tagusers;
    reply.tagfeeds = ret.tagfeeds;
    reply.created = ret.created;
    reply.files = ret.files;
}
