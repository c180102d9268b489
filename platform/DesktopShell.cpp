/*
 * Holds the one process-wide DesktopShell in a function-local owner. GetInstance creates a
 * SystemDesktopShell on first use, and InstallForTest deletes the current shell when replacing it.
 */
#include "platform/DesktopShell.h"

#include "platform/SystemDesktopShell.h"

#include <memory>

namespace {
std::unique_ptr<DesktopShell>& CurrentShell()
{
    static std::unique_ptr<DesktopShell> shell;
    return shell;
}
}  // namespace

DesktopShell::~DesktopShell() = default;

DesktopShell* DesktopShell::GetInstance()
{
    std::unique_ptr<DesktopShell>& shell = CurrentShell();
    if (!shell)
        shell.reset(new SystemDesktopShell);
    return shell.get();
}

void DesktopShell::InstallForTest(DesktopShell* shell)
{
    CurrentShell().reset(shell);
}
