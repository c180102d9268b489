/*
 * Maps a notification type's text to its index in a fixed table of twelve names.
 */
#include "api/NotiRecords.h"

int NotiTypeFromText(const QString& text)
{
    static const char* const kTypes[] = {"feed",    "reply", "like", "likereply", "tagfeed", "tagreply",
                                         "autojoin", "join",  "exit", "admin",     "rename",  "watch"};
    for (int i = 0; i < int(sizeof(kTypes) / sizeof(kTypes[0])); ++i) {
        // Exact, case-sensitive match; no match returns -1.
        if (text == QLatin1String(kTypes[i]))
            return i;
    }
    return -1;
}
