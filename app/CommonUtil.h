#pragma once

// Shared helper functions of the program, one topic file each.
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilShell.h"
#include "app/CommonUtilText.h"
