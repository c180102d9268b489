#pragma once

// The allocator's thresholds of the program, set once at start: blocks up to 4 MiB come from the
// heap, and up to 8 MiB of free space at the heap's top is kept for the next blocks. These are
// the values glibc moves to by itself once a program has freed one block of 4 MiB; set from the
// start, a fresh program does not hand the top of its heap back and fault it in again for every
// 64 KiB frame of a transfer (where each hand-back makes every core flush its address cache, a
// peer-to-peer transfer on a virtual machine went from 100 MiB/s to 10).
class HeapSettings
{
public:
    static constexpr int kMmapThreshold = 4 * 1024 * 1024;
    static constexpr int kTrimThreshold = 8 * 1024 * 1024;

    // False where the C library has no such settings.
    static bool Apply();
};
