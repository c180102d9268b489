# Run by CTest (cmake -P): preprocesses a file that includes only the library's public header and
# fails when the result (without line markers) grows past LIMIT lines, since every file of the
# program that calls the library pays for each of them.
# Arguments: COMPILER, INCLUDES and DEFINES ("|"-separated), WORK (a scratch folder), LIMIT.
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
set(args)
foreach(dir IN LISTS includes)
    list(APPEND args "-I${dir}")
endforeach()
foreach(def IN LISTS defines)
    list(APPEND args "-D${def}")
endforeach()
file(MAKE_DIRECTORY "${WORK}")
file(WRITE "${WORK}/public_header_only.cpp" "#include \"api/Holvikapi.h\"\n")
execute_process(COMMAND "${COMPILER}" -std=c++17 -fPIC -E -P ${args} "${WORK}/public_header_only.cpp"
    OUTPUT_FILE "${WORK}/public_header_only.i" RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "preprocessing api/Holvikapi.h failed:\n${errors}")
endif()
file(READ "${WORK}/public_header_only.i" text)
string(REGEX MATCHALL "\n" newlines "${text}")
list(LENGTH newlines lines)
message(STATUS "api/Holvikapi.h alone: ${lines} preprocessed lines (limit ${LIMIT})")
if(lines GREATER LIMIT)
    message(FATAL_ERROR "api/Holvikapi.h alone preprocesses to ${lines} lines, more than ${LIMIT}: "
        "declare records ahead (api/RecordsFwd.h) and keep heavy includes in api/HolvikapiInternal.h")
endif()
