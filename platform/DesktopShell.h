#pragma once

#include <QtCore/QString>

class QUrl;

// How the program reaches the desktop: files, folders and web pages open with the desktop's own
// handlers, and a saved file can be shown selected in the file manager. Production uses
// SystemDesktopShell; tests install a double that records the requests.
class DesktopShell
{
public:
    virtual ~DesktopShell();

    // Hands the URL, as one argument, to the desktop's handler for its scheme.
    virtual bool OpenUrl(const QUrl& url) = 0;
    // Shows the file (an absolute path) selected in a file-manager window; when no file manager
    // answers, the folder that holds it is opened instead. Does not wait for the file manager.
    virtual void ShowItem(const QString& filePath) = 0;

    static DesktopShell* GetInstance();
    // Takes ownership; null restores the system shell.
    static void InstallForTest(DesktopShell* shell);
};
