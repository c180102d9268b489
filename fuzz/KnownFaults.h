#pragma once

// Invariants of the client library that its current code is known to break, each being mended
// on its own. While a switch below is false, the fuzz targets pass over the inputs that show the
// fault; the check itself is written out and runs once the switch is true (set it when the mend
// lands).

namespace KnownFaults {

// A number out of a field's range (1e300 in an integer field) reads as the field's failure value
// (0) instead of going through an out-of-range conversion.
constexpr bool kJsonIntegerRangeMended = true;

// JsonWrite::Serialize never turns user text that looks like its internal 64-bit marker into a
// number (or, for a key after a comma, into invalid JSON).
constexpr bool kJsonWriteMarkerMended = true;

}  // namespace KnownFaults
