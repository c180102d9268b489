# Options of the sanitizer runtimes for the checked builds (sourced by tools/fuzz.sh and
# tools/ci-extra.sh, after setting $root). A leak fails the run like a memory fault; the
# suppressions name what system libraries keep on purpose.
# intercept_tls_get_addr=0: see cmake/Sanitizers.cmake (the leak check's tracer dying at exit).
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/tools/lsan.supp}
