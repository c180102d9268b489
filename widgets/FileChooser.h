#pragma once

#include <QtCore/QStringList>

#include <functional>

class QFileDialog;

// Runs a prepared file dialog modally: the way the program's windows ask the user for local
// files, so that tests can answer in the user's place.
class FileChooser
{
public:
    // True when the dialog was accepted; `chosen` then holds the chosen files, and the dialog's
    // directory() is the folder it ended in.
    static bool Run(QFileDialog& dialog, QStringList& chosen);

    // Test seam: while set, the hook gets the prepared dialog instead of the user and answers for
    // it (it may read the dialog's settings and change its folder); the dialog is never shown. An
    // empty function removes it.
    using Hook = std::function<bool(QFileDialog& dialog, QStringList& chosen)>;
    static void SetHookForTest(Hook hook);
};
