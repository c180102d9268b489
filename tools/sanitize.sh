#!/usr/bin/env bash
# The test command on a build with AddressSanitizer and UndefinedBehaviorSanitizer
# (-DHOLVIK_SANITIZE=ON, in build-asan/): every test runs under both, and a memory fault, a leak or
# undefined behaviour fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${HOLVIK_SANITIZE_BUILD_DIR:-$root/build-asan}
source "$root/tools/sanitizers.sh"
"$root/tools/deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DHOLVIK_SANITIZE=ON >/dev/null
# The test command keeps the folder's settings; CI's own checked builds are not run again.
CI= HOLVIK_BUILD_DIR="$build" exec "$root/tools/test.sh"
