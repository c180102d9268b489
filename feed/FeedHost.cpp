/*
 * The virtual destructor is defined out of line, giving the interface's vtable a home in this
 * file.
 */
#include "feed/FeedHost.h"

FeedHost::~FeedHost() = default;
