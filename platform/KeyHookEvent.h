#pragma once

#include <QtCore/QEvent>

// One report of the keyboard-hook library, posted to the window that initialised it: the message
// (2025 quick chat, 2026 main window, 2027 a key), for 2027 the key's virtual-key code, and when
// the key was pressed. The press time is taken when the library reports the press, on its own
// thread, so that a busy receiver that handles two reports late still sees how far apart the
// presses were.
class KeyHookEvent : public QEvent
{
public:
    // `pressMs` on the ClockMs() scale; 0 when not known (the receiver then takes its own time).
    KeyHookEvent(int message, int key, qint64 pressMs = 0);

    static QEvent::Type EventType();
    // A monotonic clock in milliseconds, never 0; safe on any thread.
    static qint64 ClockMs();
    // Test seam: another clock for ClockMs (read on the library's thread); null restores the
    // monotonic one.
    static void SetClockForTest(qint64 (*clock)());

    const int message;
    const int key;
    const qint64 pressMs;
};
