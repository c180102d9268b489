/*
 * Gives the abstract host interface its out-of-line virtual destructor.
 */
#include "events/PushHost.h"

PushHost::~PushHost() = default;
