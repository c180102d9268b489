/*
 * Builds the notice event with its code under one fixed custom type.
 */
#include "api/CustomEventNotify.h"

CustomEventNotify::CustomEventNotify(int code) : QEvent(EventType), code(code)
{
}

CustomEventNotify::~CustomEventNotify() = default;
