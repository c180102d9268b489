#pragma once

#include <QtCore/QEvent>

// One report of the keyboard-hook library, posted to the window that initialised it: the message
// (2025 quick chat, 2026 main window, 2027 a key) and, for 2027, the key's virtual-key code.
class KeyHookEvent : public QEvent
{
public:
    KeyHookEvent(int message, int key);

    static QEvent::Type EventType();

    const int message;
    const int key;
};
