#include "platform/PagePrefault.h"

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace PagePrefault {

#if defined(__linux__)
namespace {

// MADV_POPULATE_WRITE since Linux 5.14; older kernels refuse the advice and nothing is lost.
constexpr int kPopulateWrite = 23;
constexpr std::uintptr_t kLargePage = 2 * 1024 * 1024;
// Blocks from this size on are mapped by a few threads at once, each its own run of large pages:
// the system maps them side by side.
constexpr std::uintptr_t kSharedFrom = 8 * kLargePage;
constexpr unsigned kMostThreads = 4;

void Populate(std::uintptr_t begin, std::uintptr_t end)
{
    madvise(reinterpret_cast<void*>(begin), end - begin, kPopulateWrite);
}

}  // namespace
#endif

void Map(const void* data, std::size_t bytes)
{
#if defined(__linux__)
    const long page = sysconf(_SC_PAGESIZE);
    if (!data || page <= 0)
        return;
    const auto size = std::uintptr_t(page);
    // Whole pages inside the block only: the pages it shares with neighbours are theirs to touch.
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + size - 1) / size * size;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + bytes) / size * size;
    if (end <= begin)
        return;
#if defined(MADV_HUGEPAGE)
    // Only the large pages wholly inside the block become large; shared memory may refuse.
    madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
    const unsigned threads = std::min(kMostThreads, std::max(1u, std::thread::hardware_concurrency()));
    if (end - begin < kSharedFrom || threads < 2) {
        Populate(begin, end);
        return;
    }
    // Runs that end on large-page boundaries; the last one takes what is left.
    const std::uintptr_t run = (end - begin) / threads;
    std::vector<std::thread> helpers;
    std::uintptr_t from = begin;
    for (unsigned i = 0; i + 1 < threads; ++i) {
        const std::uintptr_t to = (from + run + kLargePage - 1) / kLargePage * kLargePage;
        if (to >= end)
            break;
        helpers.emplace_back(Populate, from, to);
        from = to;
    }
    Populate(from, end);
    for (std::thread& helper : helpers)
        helper.join();
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace PagePrefault
