#pragma once

// Every request and result record of the library, by topic.

#include "api/ApiTypes.h"
#include "api/ServerRecords.h"
