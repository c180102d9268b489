#pragma once

// Shared helper functions of the program, one topic file each.
#include "app/CommonUtilEmoji.h"
#include "app/CommonUtilFolders.h"
#include "app/CommonUtilFormat.h"
#include "app/CommonUtilMarkup.h"
#include "app/CommonUtilPaint.h"
#include "app/CommonUtilPixmap.h"
#include "app/CommonUtilShell.h"
#include "app/CommonUtilStyle.h"
#include "app/CommonUtilSystem.h"
#include "app/CommonUtilText.h"
#include "app/CommonUtilWindow.h"
