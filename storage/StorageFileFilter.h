#pragma once

#include <QtCore/QString>

// The query of a shared-files listing, as the storage image viewer asks its further pages.
struct StorageFileFilter
{
    QString type;     // empty: all files; "media" or "normal"
    QString order;    // "name" or "created"
    int reverse = -1;  // 1 descending, 0 ascending, -1 not sent
    int own = -1;      // 1 only the user's files, 0 all, -1 not sent
    QString keyword;  // the search text; empty when the listing is no search
};
