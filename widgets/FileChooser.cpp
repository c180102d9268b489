/*
 * Runs a file dialog modally, or passes it to a test hook when one is set.
 */
#include "widgets/FileChooser.h"

#include <QtWidgets/QFileDialog>

namespace {

FileChooser::Hook& TestHook()
{
    // A function-local static, made on first use and shared by Run and SetHookForTest.
    static FileChooser::Hook hook;
    return hook;
}

}  // namespace

bool FileChooser::Run(QFileDialog& dialog, QStringList& chosen)
{
    chosen.clear();
    if (TestHook())
        return TestHook()(dialog, chosen);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.selectedFiles();
    return true;
}

void FileChooser::SetHookForTest(Hook hook)
{
    TestHook() = std::move(hook);
}
