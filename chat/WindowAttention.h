#pragma once

// Asks the desktop to draw the user's attention to a window (QApplication::alert: the urgency
// hint on X11) without raising it. Tests watch the requests through the hook.

#include <functional>

class QWidget;

namespace WindowAttention
{
void Alert(QWidget* window);

// While set, Alert hands the window to the hook instead; an empty function restores the desktop.
void SetHookForTest(std::function<void(QWidget*)> hook);
}  // namespace WindowAttention
