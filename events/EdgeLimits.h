#pragma once

// The limits of the edge server, read at each session start (HeadWidget::StartSession) and kept
// across sessions. GUI thread.
namespace EdgeLimits
{
// Most member names joined into a room's display name; 0 lists every member.
extern int room_name_usercount;
// Most members of a chat room (kept, not read by the client).
extern int room_max_usercount;
// Most recipients of a note; -1 when not set.
extern int note_max_usercount;
// Most members of a feed group (kept, not read by the client).
extern int feed_group_max_usercount;
}  // namespace EdgeLimits
