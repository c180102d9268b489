#include "platform/KeyHookEvent.h"

KeyHookEvent::KeyHookEvent(int message, int key)
    : QEvent(EventType()),
      message(message),
      key(key)
{
}

QEvent::Type KeyHookEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}
