/*
 * Shows Qt's file and folder dialogs for the rest of the program behind one replaceable instance:
 * GetInstance creates a default FileChooser on first use, and InstallForTest swaps in another,
 * deleting the one held before.
 */
#include "main/FileChooser.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>

#include <memory>

namespace {

std::unique_ptr<FileChooser>& Instance()
{
    // Function-local static, so the holder is built on the first call to Instance() and the
    // chooser it holds is deleted at program exit.
    static std::unique_ptr<FileChooser> instance;
    return instance;
}

}  // namespace

FileChooser::~FileChooser() = default;

QString FileChooser::ChooseFile(QWidget* parent, const QString& title, const QString& startFolder,
                                const QString& filter, QString* folder)
{
    QFileDialog dialog(parent, title, startFolder, filter);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A cancelled dialog, or one with nothing selected, returns empty and leaves `folder`
    // untouched.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (folder)
        *folder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

QString FileChooser::ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

FileChooser* FileChooser::GetInstance()
{
    if (!Instance())
        Instance() = std::make_unique<FileChooser>();
    return Instance().get();
}

void FileChooser::InstallForTest(FileChooser* chooser)
{
    Instance().reset(chooser);
}
