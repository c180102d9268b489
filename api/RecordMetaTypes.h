#pragma once

// Registers the shared records for queued signals and QVariant; call once at start-up (the program)
// or before the first queued connection that carries them (tests). Safe to call again.

#include "api/HolvikapiGlobal.h"

HOLVIKAPI_EXPORT void RegisterApiMetaTypes();
