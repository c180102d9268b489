/*
 * Gives the top bar its file and folder prompts through a single HeadFileChooser held in a static
 * unique_ptr; the first GetInstance call builds the default one, and InstallForTest replaces it,
 * destroying whatever was held before.
 */
#include "main/HeadFileChooser.h"

#include <QtCore/QDir>
#include <QtWidgets/QFileDialog>

#include <memory>

namespace {

std::unique_ptr<HeadFileChooser>& Instance()
{
    static std::unique_ptr<HeadFileChooser> instance;
    return instance;
}

}  // namespace

HeadFileChooser::~HeadFileChooser() = default;

QString HeadFileChooser::ChooseFile(QWidget* parent, const QString& title, const QString& startFolder,
                                const QString& filter, QString* folder)
{
    QFileDialog dialog(parent, title, startFolder, filter);
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Modal: exec blocks until the user answers, and only an accepted dialog with a selection
    // yields a path and writes `folder`.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    if (folder)
        *folder = dialog.directory().absolutePath();
    return dialog.selectedFiles().first();
}

QString HeadFileChooser::ChooseFolder(QWidget* parent, const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
}

HeadFileChooser* HeadFileChooser::GetInstance()
{
    // After an install of null the holder is empty, so the next call builds a fresh default
    // chooser.
    if (!Instance())
        Instance() = std::make_unique<HeadFileChooser>();
    return Instance().get();
}

void HeadFileChooser::InstallForTest(HeadFileChooser* chooser)
{
    Instance().reset(chooser);
}
