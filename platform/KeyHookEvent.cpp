#include "platform/KeyHookEvent.h"

#include <QtCore/QElapsedTimer>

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

qint64 KeyHookEvent::ClockMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    // Never 0, the value of "not known".
    return clock.elapsed() + 1000000;
}
