/*
 * Holds only the out-of-line destructor, so the interface's vtable gets one home.
 */
#include "profile/MyProfileHost.h"

MyProfileHost::~MyProfileHost() = default;
