#pragma once

// The paint recorder is shared by the tests of several folders.
#include "tests/support/PaintRecorder.h"
