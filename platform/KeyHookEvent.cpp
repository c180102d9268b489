/*
 * Defines the key-hook event and the clock its press times use.
 */
#include "platform/KeyHookEvent.h"

#include <QtCore/QElapsedTimer>

#include <atomic>

namespace {

// Atomic because a test sets it on one thread while ClockMs reads it on the library's thread.
std::atomic<qint64 (*)()> g_clockForTest{nullptr};

}  // namespace

KeyHookEvent::KeyHookEvent(int message, int key, qint64 pressMs)
    : QEvent(EventType()),
      message(message),
      key(key),
      pressMs(pressMs)
{
}

QEvent::Type KeyHookEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void KeyHookEvent::SetClockForTest(qint64 (*clock)())
{
    g_clockForTest = clock;
}

qint64 KeyHookEvent::ClockMs()
{
    if (qint64 (*clock)() = g_clockForTest.load())
        return clock();
    // Started on the first call; the offset below keeps every value at or above 1000000.
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0, the value of "not known".
    return clock.elapsed() + 1000000;
}
