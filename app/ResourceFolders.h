#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// Where the picture sets installed with the program lie ("image/emoji", "image/custom"): beside
// the program first (the build tree), then in "holvik/" of the XDG data folders (the installed
// program's share/holvik/). The emoji pool, the pickers and the chat window's emoticon button ask
// here, so that they always agree.
class ResourceFolders
{
public:
    // The first existing folder of that relative path; empty when there is none.
    static QString Locate(const QString& relative);
    // The folders searched, in order.
    static QStringList SearchRoots();

    // Test seam: search only these roots (an empty list restores the program's own).
    static void SetRootsForTest(const QStringList& roots);
};
