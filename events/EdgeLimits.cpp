/*
 * The starting values of the limits, which stay in use until a session start overwrites them.
 */
#include "events/EdgeLimits.h"

namespace EdgeLimits
{
int room_name_usercount = 10;
int room_max_usercount = 200;
int note_max_usercount = -1;
int feed_group_max_usercount = -1;
}  // namespace EdgeLimits
