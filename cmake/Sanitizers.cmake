# Checked builds, each in a build folder of its own (tools/ci-extra.sh, tools/fuzz.sh):
#   -DHOLVIK_SANITIZE=ON  everything built with AddressSanitizer and UndefinedBehaviorSanitizer;
#                         undefined behaviour stops the program like a memory fault does.
#   -DHOLVIK_FUZZ=ON      the libFuzzer targets of fuzz/ (clang only), with both sanitizers and the
#                         fuzzer's coverage on every source they compile.
option(HOLVIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(HOLVIK_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

# How much slower the tests of this build run than those of a plain one: every test reads it from
# HOLVIK_TIME_FACTOR (tests/support/TimeFactor.h) and stretches its time budgets by it.
if(HOLVIK_SANITIZE OR HOLVIK_FUZZ)
    set(HOLVIK_TIME_FACTOR 4 CACHE STRING "Slow-down of the tests of this build against a plain one")
else()
    set(HOLVIK_TIME_FACTOR 1 CACHE STRING "Slow-down of the tests of this build against a plain one")
endif()

if(HOLVIK_SANITIZE OR HOLVIK_FUZZ)
    # float-cast-overflow is not part of "undefined" in GCC; it catches out-of-range numbers read as
    # integers.
    set(holvik_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${holvik_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${holvik_sanitizers})
    # -O1 with line tables: what the sanitizers' reports need, at a fraction of the compile and
    # link time of -O2 with full debug information (CI builds this configuration from cold).
    if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
        if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
            set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -gline-tables-only -DNDEBUG")
            set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -gline-tables-only -DNDEBUG")
        else()
            set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
            set(CMAKE_C_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
        endif()
    endif()
    # The runtimes' options for every test (tools/sanitizers.sh sets the same for the scripts).
    # intercept_tls_get_addr=0: the __tls_get_addr interceptor of this runtime (LLVM up to 16) can
    # take a block of dynamic TLS for an old glibc header and feed the leak check's thread tracer a
    # bogus range, which kills it at exit ("Tracer caught signal 11") after a test has passed.
    set(HOLVIK_SANITIZER_ENV "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
        "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tools/lsan.supp")
endif()

# clang writes a time stamp into a precompiled header, which would keep ccache from reusing it.
if(HOLVIK_CCACHE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

if(HOLVIK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "HOLVIK_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link -ffunction-sections -fdata-sections)
endif()
