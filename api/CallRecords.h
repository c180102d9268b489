#pragma once

// Every request and result record of the messaging, storage, organisation, feed and note calls,
// the shared records they carry, the permission calls' records and the JSON helpers. Field names
// and how the call descriptions name the same fields: api/RECORDS.md.

#include "api/FeedCallRecords.h"
#include "api/FeedGroupRecords.h"
#include "api/FeedRecords.h"
#include "api/FileJson.h"
#include "api/FileRecords.h"
#include "api/JsonRead.h"
#include "api/JsonWrite.h"
#include "api/MessageRecords.h"
#include "api/NoteRecords.h"
#include "api/NotiRecords.h"
#include "api/PermissionRecords.h"
#include "api/RecordMetaTypes.h"
#include "api/StorageRecords.h"
#include "api/TeamRecords.h"
#include "api/UserRecords.h"
