# Checked builds, each in a build folder of its own (tools/ci-extra.sh, tools/fuzz.sh):
#   -DHOLVIK_SANITIZE=ON  everything built with AddressSanitizer and UndefinedBehaviorSanitizer;
#                         undefined behaviour stops the program like a memory fault does.
#   -DHOLVIK_FUZZ=ON      the libFuzzer targets of fuzz/ (clang only), with both sanitizers and the
#                         fuzzer's coverage on every source they compile.
option(HOLVIK_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(HOLVIK_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

if(HOLVIK_SANITIZE OR HOLVIK_FUZZ)
    # float-cast-overflow is not part of "undefined" in GCC; it catches out-of-range numbers read as
    # integers.
    set(holvik_sanitizers -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
    add_compile_options(${holvik_sanitizers} -fno-omit-frame-pointer)
    add_link_options(${holvik_sanitizers})
endif()

if(HOLVIK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "HOLVIK_FUZZ needs clang: configure with CC=clang CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link -ffunction-sections -fdata-sections)
endif()
