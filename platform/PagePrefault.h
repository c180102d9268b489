#pragma once

#include <cstddef>

// Readies a large block of memory before it is first written: asks for large pages (2 MiB on
// x86-64, where the system hands them out on request) and maps every page in one call. Where the
// first touch of each small page costs a trap of its own (tens of microseconds a page on some
// virtual machines: most of a second for a picture of a wide desktop) this takes a small part of
// that. Pages already mapped cost nothing; where the system has neither call nothing happens and
// the pages are mapped as they are touched.
namespace PagePrefault {

void Map(const void* data, std::size_t bytes);

}  // namespace PagePrefault
