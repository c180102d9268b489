/*
 * Sends attention requests either to a test hook kept in a function-local static or, when none is
 * set, to QApplication::alert.
 */
#include "chat/WindowAttention.h"

#include <QtWidgets/QApplication>

namespace {

std::function<void(QWidget*)>& Hook()
{
    static std::function<void(QWidget*)> hook;
    return hook;
}

}  // namespace

void WindowAttention::Alert(QWidget* window)
{
    // A null window is ignored, also while a hook is set.
    if (!window)
        return;
    if (Hook())
        Hook()(window);
    else
        QApplication::alert(window, 0);
}

void WindowAttention::SetHookForTest(std::function<void(QWidget*)> hook)
{
    Hook() = std::move(hook);
}
