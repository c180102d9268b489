#!/usr/bin/env bash
# The test command on the checked build (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# in build-asan/), as CI runs it but without CI's fuzzing: every test runs under both, and a
# memory fault, a leak or undefined behaviour fails its test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
CI= HOLVIK_SANITIZE=1 exec "$root/tools/test.sh"
