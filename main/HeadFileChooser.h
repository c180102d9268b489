#pragma once

#include <QtCore/QString>

class QWidget;

// How the top bar asks the user for a file or a folder: Qt's own dialogs. Tests install a
// subclass that answers without a window. (The other windows run their prepared dialogs through
// widgets/FileChooser.)
class HeadFileChooser
{
public:
    virtual ~HeadFileChooser();

    // One existing file, read-only; empty when cancelled. `folder` receives the dialog's folder
    // (absolute) whenever a file was chosen.
    virtual QString ChooseFile(QWidget* parent, const QString& title, const QString& startFolder,
                               const QString& filter, QString* folder);
    // Folders only, links left unresolved; empty when cancelled.
    virtual QString ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder);

    static HeadFileChooser* GetInstance();
    // Takes ownership; null restores Qt's dialogs.
    static void InstallForTest(HeadFileChooser* chooser);
};
