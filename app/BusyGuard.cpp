/*
 * Clears the pointed-to flag on destruction; a null pointer does nothing.
 */
#include "app/BusyGuard.h"

BusyGuard::BusyGuard(bool* flag)
    : flag_(flag)
{
}

BusyGuard::~BusyGuard()
{
    if (flag_)
        *flag_ = false;
}
