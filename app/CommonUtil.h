#pragma once

// Shared helper functions of the program, one topic file each.
#include "app/CommonUtilShell.h"
