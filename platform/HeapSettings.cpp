/*
 * Applies both thresholds through mallopt; true only when each call reports success.
 */
#include "platform/HeapSettings.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

bool HeapSettings::Apply()
{
#if defined(__GLIBC__)
    return mallopt(M_MMAP_THRESHOLD, kMmapThreshold) == 1 && mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
#else
    return false;
#endif
}
