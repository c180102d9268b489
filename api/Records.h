#pragma once

// Every request and result record of the library, by topic.

#include "api/ApiTypes.h"
#include "api/ServerRecords.h"
// Calls of messages, rooms, files, storage, relay, users, teams, feeds, feed groups, notifications
// and notes, the permission calls, and the shared records they carry (names: api/RECORDS.md).
#include "api/CallRecords.h"
// Token calls, the event long poll and the presence calls.
#include "api/EventRecords.h"
#include "api/TokenRecords.h"
