# Shared build helpers.
#
# holvik_module(<target> [LIBS ...] [EXCLUDE file ...] [WIDGETS])
#   A static library made of every .cpp/.h of the calling folder (sub-folders are not globbed).
#   Sources are included from the source root: #include "base/Log.h".
#
# holvik_test(<name> SOURCES ... [LIBS ...] [XVFB] [TIMEOUT s] [SERVICE])
#   One QtTest class run by CTest, in a process of its own, from its folder's test program
#   (tests_<folder> <name>; see _holvik_test_program below). Offscreen by default; XVFB tests need
#   the display that tools/test.sh starts (with a tray host). Without one they fail under CI
#   (CI=true) and under the test command, and are reported as skipped when run on their own
#   (tools/with-display.sh).

set(HOLVIK_PCH_CORE <QtCore/QObject> <QtCore/QString> <QtCore/QByteArray> <QtCore/QList>
    <QtCore/QVector> <QtCore/QMap> <QtCore/QHash> <QtCore/QDateTime> <QtCore/QJsonObject>
    <QtCore/QJsonArray> <QtCore/QJsonDocument> <QtCore/QJsonValue> <QtCore/QVariant>
    <QtCore/QPointer> <QtCore/QTimer> <QtCore/QDebug>)
set(HOLVIK_PCH_GUI ${HOLVIK_PCH_CORE} <QtGui/QPixmap> <QtGui/QPainter> <QtGui/QFont>
    <QtGui/QColor> <QtWidgets/QWidget> <QtWidgets/QLabel> <QtWidgets/QPushButton>
    <QtWidgets/QDialog> <QtWidgets/QApplication>)

# Text never changes type silently: every byte string names its encoding, and no URL is parsed
# from a string by accident.
set(HOLVIK_STRICT_STRINGS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING)

# Each folder's sources compile in batches: a translation unit spent most of its time loading the
# precompiled Qt headers, so batched the program's folders build in about a quarter of the
# processor time. Every compile still loads the 100 MB header once (4-5 s of processor time, half
# of it the page faults of mapping it), so batches of sixteen rather than eight save a third of
# the batches. Files that declare one name at file scope (a helper or constant of an anonymous
# namespace) go to different batches (holvik_batch_apart). HOLVIK_UNITY=OFF compiles file by file.
option(HOLVIK_UNITY "Compile the program's folders and the library in batches" ON)
set(HOLVIK_UNITY_BATCH_SIZE 16 CACHE STRING "Sources of a program folder compiled in one batch")
function(holvik_batch_sources target)
    get_target_property(sources ${target} SOURCES)
    holvik_batch_apart(${target} "${sources}" ${HOLVIK_UNITY_BATCH_SIZE})
endfunction()

function(holvik_module name)
    cmake_parse_arguments(M "WIDGETS" "" "LIBS;EXCLUDE" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(ex IN LISTS M_EXCLUDE)
        list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    add_library(${name} STATIC ${srcs})
    holvik_batch_sources(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
    target_link_libraries(${name} PUBLIC ${M_LIBS})
    target_compile_definitions(${name} PRIVATE ${HOLVIK_STRICT_STRINGS})
    # With GCC the program's folders share holvik_app's precompiled header (they build with the same
    # definitions and options): one header of about 100 MB instead of one a folder, which filled the
    # disk of a small CI machine. Clang refuses a header built with other definitions.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT name STREQUAL "holvik_app"
            AND (M_WIDGETS OR "holvik_app" IN_LIST M_LIBS))
        target_precompile_headers(${name} REUSE_FROM holvik_app)
    elseif(M_WIDGETS)
        target_precompile_headers(${name} PRIVATE ${HOLVIK_PCH_GUI})
    else()
        target_precompile_headers(${name} PRIVATE ${HOLVIK_PCH_CORE})
    endif()
endfunction()

# The targets that <libs> reach through <property> (INTERFACE_LINK_LIBRARIES: what passes its
# headers and definitions on to its users; LINK_LIBRARIES: what is linked), <libs> among them.
function(_holvik_reach libs property out)
    set(todo ${libs})
    set(seen)
    while(todo)
        list(POP_FRONT todo lib)
        if(lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        if(NOT TARGET ${lib})
            continue()
        endif()
        get_target_property(next ${lib} ${property})
        if(next)
            list(FILTER next EXCLUDE REGEX "^\\$<")
            list(APPEND todo ${next})
        endif()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# True when linking <libs> brings <qt> (Qt5::Gui, Qt5::Widgets) with its headers and definitions.
function(_holvik_uses_qt libs qt out)
    _holvik_reach("${libs}" INTERFACE_LINK_LIBRARIES reached)
    if(qt IN_LIST reached)
        set(${out} TRUE PARENT_SCOPE)
    else()
        set(${out} FALSE PARENT_SCOPE)
    endif()
endfunction()

function(_holvik_uses_gui libs out)
    _holvik_uses_qt("${libs}" Qt5::Gui gui)
    set(${out} ${gui} PARENT_SCOPE)
endfunction()

# True when the tests share the precompiled headers of holvik_share_test_headers.
function(_holvik_tests_share_headers out)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_DISABLE_PRECOMPILE_HEADERS
            OR HOLVIK_SANITIZE OR HOLVIK_FUZZ)
        set(${out} FALSE PARENT_SCOPE)
    else()
        set(${out} TRUE PARENT_SCOPE)
    endif()
endfunction()

# holvik_share_test_headers()
#   Called once after every test is defined. With GCC the tests share a few precompiled headers
#   (parsing Qt's and QtTest's headers was about half of a test's compile): GCC takes a header only
#   where the definitions it reads match, so each test of the desktop links the same Qt modules,
#   and a header is made for each kind of test (desktop or not, strict strings or not) by a tiny
#   program of the tests' own options. The header of the folders' test programs ends with
#   tests/support/TestRegistry.h, which they get through the compiler's -include where there is no
#   shared header.
function(holvik_share_test_headers)
    _holvik_tests_share_headers(share)
    if(NOT share)
        return()
    endif()
    get_property(tests GLOBAL PROPERTY HOLVIK_TESTS)
    foreach(test IN LISTS tests)
        get_target_property(libs ${test} LINK_LIBRARIES)
        _holvik_uses_gui("${libs}" gui)
        if(gui)
            set(kind gui)
            set(qt Qt5::Widgets Qt5::Network Qt5::DBus)
            set(headers ${HOLVIK_PCH_GUI})
        else()
            set(kind core)
            set(qt Qt5::Network)
            set(headers ${HOLVIK_PCH_CORE})
        endif()
        get_target_property(defs ${test} COMPILE_DEFINITIONS)
        # The string definitions a test sets name its header (each set needs its own).
        set(strict)
        foreach(def IN LISTS HOLVIK_STRICT_STRINGS)
            if(defs AND def IN_LIST defs)
                list(APPEND strict ${def})
                list(FIND HOLVIK_STRICT_STRINGS ${def} i)
                set(kind ${kind}_s${i})
            endif()
        endforeach()
        # The compile groups of the folders' test programs read QTEST_MAIN as a registration.
        get_target_property(program ${test} HOLVIK_TEST_PROGRAM)
        set(registry)
        if(program)
            set(kind ${kind}_r)
            set(registry ${CMAKE_SOURCE_DIR}/tests/support/TestRegistry.h)
        endif()
        set(holder holvik_test_pch_${kind})
        if(NOT TARGET ${holder})
            set(src ${CMAKE_BINARY_DIR}/generated/${holder}.cpp)
            if(NOT EXISTS ${src})
                file(WRITE ${src} "int main() { return 0; }\n")
            endif()
            add_executable(${holder} ${src})
            set_target_properties(${holder} PROPERTIES AUTOMOC OFF)
            target_link_libraries(${holder} PRIVATE Qt5::Test ${qt})
            target_compile_definitions(${holder} PRIVATE ${strict})
            target_compile_options(${holder} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
            target_precompile_headers(${holder} PRIVATE ${headers} <QtTest/QtTest>
                <QtTest/QSignalSpy> ${registry})
        endif()
        list(REMOVE_ITEM qt ${libs})
        if(qt)
            target_link_libraries(${test} PRIVATE ${qt})
            # The test program links what its compile groups link.
            if(program)
                get_target_property(linked ${program} LINK_LIBRARIES)
                list(REMOVE_ITEM qt ${linked})
                if(qt)
                    target_link_libraries(${program} PRIVATE ${qt})
                endif()
            endif()
        endif()
        target_precompile_headers(${test} REUSE_FROM ${holder})
    endforeach()
endfunction()

# The tests of a folder (tests/<area>) are one program, tests_<area>, that runs one test class a
# process; the tests compile in batches like the program's folders. The test files keep their
# QTEST_MAIN: tests/support/TestRegistry.h turns it into a registration under the file's base name.
# Tests that set other compile definitions or options (target_compile_definitions(tst_x ...) after
# holvik_test) compile in a group of their own inside the program. Each test name stays a target
# (built only when asked for) that builds its folder's program.
# A folder may put some of its tests into a program of their own: set(HOLVIK_TEST_PROGRAM
# tests_<folder>_<what>) before their holvik_test() calls, and unset it after. The folders that
# make one program are listed here; the others still make an executable a test.
set(HOLVIK_TEST_BATCH_SIZE 8 CACHE STRING "Test sources compiled in one batch")
set(HOLVIK_TEST_FOLDERS api app chat e2e edition events feed image localservice login main note org platform
    profile rooms search storage transfer widgets)
set(HOLVIK_TEST_PLACEHOLDER ${CMAKE_BINARY_DIR}/generated/holvik_test_placeholder.cpp)
if(NOT EXISTS ${HOLVIK_TEST_PLACEHOLDER})
    file(WRITE ${HOLVIK_TEST_PLACEHOLDER}
        "// A test's own target builds its folder's test program; it compiles nothing itself.\n")
endif()

# The CTest entry of a test: the command after <timeout>, offscreen or under the display (xvfb).
function(_holvik_add_test name xvfb timeout)
    # Each run starts in an empty home (tools/fresh-home.sh): nothing an earlier run left is found.
    set(fresh ${CMAKE_SOURCE_DIR}/tools/fresh-home.sh)
    if(xvfb)
        add_test(NAME ${name} COMMAND ${fresh} ${CMAKE_SOURCE_DIR}/tools/with-display.sh ${ARGN})
    else()
        add_test(NAME ${name} COMMAND ${fresh} ${ARGN})
    endif()
    if(NOT timeout)
        set(timeout 300)
    endif()
    # A slower build (the sanitizers') gets its factor times the time before CTest stops a test.
    if(HOLVIK_TIME_FACTOR GREATER 1)
        math(EXPR timeout "${timeout} * ${HOLVIK_TIME_FACTOR}")
    endif()
    # Every test gets its own home so that settings, caches and the log never touch the user's.
    set(home ${CMAKE_BINARY_DIR}/testhome/${name})
    set(env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "XDG_CACHE_HOME=${home}/.cache"
        "XDG_DATA_HOME=${home}/.local/share" "HOLVIK_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        "HOLVIK_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}" "HOLVIK_TIME_FACTOR=${HOLVIK_TIME_FACTOR}"
        ${HOLVIK_SANITIZER_ENV})
    if(xvfb)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
        set_tests_properties(${name} PROPERTIES LABELS "xvfb" SKIP_RETURN_CODE 77)
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${timeout})
endfunction()

# A test of a folder not yet in HOLVIK_TEST_FOLDERS: an executable of its own, with its own main().
function(_holvik_test_alone name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    set_property(GLOBAL APPEND PROPERTY HOLVIK_TESTS ${name})
    # A test includes its own moc output, so the generated file that gathers the target's moc
    # outputs is empty: without the precompiled header it compiles in a blink instead of loading
    # 100 MB of parsed headers (that was about a sixth of a fresh build's processor time).
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated
        ${CMAKE_SOURCE_DIR}/tests)
    # A test's own code needs no optimisation (what it drives is built optimised); unoptimised it
    # compiles about a quarter faster. The checked builds keep their own level.
    if(NOT HOLVIK_SANITIZE AND NOT HOLVIK_FUZZ)
        target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
    endif()
    _holvik_add_test(${name} "${T_XVFB}" "${T_TIMEOUT}" $<TARGET_FILE:${name}>)
endfunction()

function(holvik_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    get_filename_component(area ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    if(NOT area IN_LIST HOLVIK_TEST_FOLDERS)
        _holvik_test_alone(${ARGV})
        return()
    endif()
    if(HOLVIK_TEST_PROGRAM)
        set(program ${HOLVIK_TEST_PROGRAM})
    else()
        set(program tests_${area})
    endif()
    # The test's entry: the base name of its first own source.
    set(key)
    set(sources)
    foreach(src IN LISTS T_SOURCES)
        get_filename_component(abs ${src} ABSOLUTE)
        list(APPEND sources ${abs})
        get_filename_component(ext ${abs} LAST_EXT)
        if(NOT key AND ext STREQUAL ".cpp")
            get_filename_component(key ${abs} NAME_WE)
        endif()
    endforeach()
    if(NOT key)
        message(FATAL_ERROR "holvik_test(${name}): no .cpp among the sources")
    endif()
    # The test's own target: the settings made on it after this call (compile definitions and
    # options, dependencies, libraries) are read when the folder's program is made.
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${HOLVIK_TEST_PLACEHOLDER})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
        HOLVIK_TEST_KEY ${key} HOLVIK_TEST_SOURCES "${sources}")
    target_link_libraries(${name} PRIVATE Qt5::Test ${T_LIBS})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated
        ${CMAKE_SOURCE_DIR}/tests)
    add_dependencies(${name} ${program})
    get_property(programs DIRECTORY PROPERTY HOLVIK_TEST_PROGRAMS)
    if(NOT programs)
        cmake_language(DEFER CALL _holvik_test_programs)
    endif()
    if(NOT program IN_LIST programs)
        set_property(DIRECTORY APPEND PROPERTY HOLVIK_TEST_PROGRAMS ${program})
    endif()
    set_property(DIRECTORY APPEND PROPERTY HOLVIK_TESTS_OF_${program} ${name})

    _holvik_add_test(${name} "${T_XVFB}" "${T_TIMEOUT}" $<TARGET_FILE:${program}> ${key})
endfunction()

# True when one of <libs> or what they link (among this build's libraries) compiles <source>.
function(_holvik_compiles libs source out)
    _holvik_reach("${libs}" LINK_LIBRARIES reached)
    foreach(lib IN LISTS reached)
        if(NOT TARGET ${lib})
            continue()
        endif()
        get_target_property(imported ${lib} IMPORTED)
        get_target_property(type ${lib} TYPE)
        if(imported OR type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        get_target_property(srcs ${lib} SOURCES)
        get_target_property(dir ${lib} SOURCE_DIR)
        list(TRANSFORM srcs PREPEND ${dir}/ REGEX "^[^/$]")
        if(source IN_LIST srcs)
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# The names a test file declares at file scope (at the start of a line: its constants, helper
# functions and classes, mostly in an anonymous namespace).
function(_holvik_file_scope_names src out)
    file(STRINGS ${src} lines REGEX "^([A-Za-z_]|# *define )")
    set(names)
    foreach(line IN LISTS lines)
        # A macro stays defined for the rest of a batch.
        if(line MATCHES "^# *define +([A-Za-z_][A-Za-z0-9_]*)")
            list(APPEND names "macro:${CMAKE_MATCH_1}")
            continue()
        endif()
        # A type declared to the meta-object system twice in one batch is a redefinition.
        if(line MATCHES "^Q_DECLARE_METATYPE\\(([^)]+)\\)")
            string(REPLACE " " "" type "${CMAKE_MATCH_1}")
            list(APPEND names "metatype:${type}")
            continue()
        endif()
        # A namespace alias may be repeated only for the same namespace.
        if(line MATCHES "^namespace +([A-Za-z_][A-Za-z0-9_]*) *= *([A-Za-z_:][A-Za-z0-9_:]*) *;")
            list(APPEND names "${CMAKE_MATCH_1}@alias:${CMAKE_MATCH_2}")
            continue()
        endif()
        if(line MATCHES "^(namespace|template|typedef|QTEST_|HOLVIK_TEST_|Q_[A-Z_]+\\()"
                OR line MATCHES "^using namespace")
            continue()
        endif()
        # A using-declaration brings the name in (beside the file's own of that name it is an
        # ambiguity); two of the same entity agree.
        if(line MATCHES "^using +([A-Za-z_:][A-Za-z0-9_:]*::([A-Za-z_][A-Za-z0-9_]*)) *;")
            list(APPEND names "${CMAKE_MATCH_2}@using:${CMAKE_MATCH_1}")
        elseif(line MATCHES "^(class|struct|union|enum class|enum) +([A-Za-z_][A-Za-z0-9_]*)")
            list(APPEND names ${CMAKE_MATCH_2})
        elseif(line MATCHES "^using +([A-Za-z_][A-Za-z0-9_]*) *=")
            list(APPEND names ${CMAKE_MATCH_1})
        elseif(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>,*& ]* [*&]?([A-Za-z_][A-Za-z0-9_]*) *(\\(|=|\\{|\\[|;)")
            list(APPEND names ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# The names a test file brings into a batch, each as <name>@<where it is declared>: its own
# file-scope names, and those of the test folders' headers it includes, directly or through another
# (a fixture's helpers, which its `using namespace` makes visible to the files after it).
function(_holvik_batch_names src out)
    set(todo ${src})
    set(seen)
    set(names)
    while(todo)
        list(POP_FRONT todo file)
        if(file IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${file})
        get_property(read GLOBAL PROPERTY HOLVIK_BATCH_READ_${file} SET)
        if(NOT read)
            _holvik_file_scope_names(${file} own)
            file(STRINGS ${file} lines REGEX "^#include \"[^\"]+\\.h\"")
            # The namespaces whose names the file's `using namespace` brings into the batch (one
            # inside a function meets those another file of the batch brought in).
            file(STRINGS ${file} used REGEX "^ *using namespace [A-Za-z_][A-Za-z0-9_]*;")
            list(TRANSFORM used REPLACE "^ *using namespace ([A-Za-z0-9_]+);.*" "\\1")
            list(REMOVE_DUPLICATES used)
            get_filename_component(dir ${file} DIRECTORY)
            set(headers)
            foreach(line IN LISTS lines)
                string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${line}")
                foreach(base ${dir} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR})
                    if(EXISTS ${base}/${inc})
                        get_filename_component(abs ${base}/${inc} ABSOLUTE)
                        string(FIND "${abs}" "${CMAKE_SOURCE_DIR}/tests/" at)
                        if(at EQUAL 0)
                            list(APPEND headers ${abs})
                        elseif(used)
                            # A header of the program that opens one of those namespaces.
                            list(JOIN used "|" alternatives)
                            file(STRINGS ${abs} opens REGEX "^namespace (${alternatives}) *({|$)")
                            if(opens)
                                list(APPEND headers ${abs})
                            endif()
                        endif()
                        break()
                    endif()
                endforeach()
            endforeach()
            set_property(GLOBAL PROPERTY HOLVIK_BATCH_READ_${file} TRUE)
            set_property(GLOBAL PROPERTY HOLVIK_BATCH_NAMES_${file} "${own}")
            set_property(GLOBAL PROPERTY HOLVIK_BATCH_HEADERS_${file} "${headers}")
        endif()
        get_property(own GLOBAL PROPERTY HOLVIK_BATCH_NAMES_${file})
        get_property(headers GLOBAL PROPERTY HOLVIK_BATCH_HEADERS_${file})
        foreach(name IN LISTS own)
            if(name MATCHES "@")
                list(APPEND names "${name}")
            else()
                list(APPEND names "${name}@${file}")
            endif()
        endforeach()
        list(APPEND todo ${headers})
    endwhile()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

# holvik_batch_apart(<target> <sources> [<size>])
#   The batches of a compile group (a folder's tests, or a program folder or library), of up to
#   <size> (default HOLVIK_TEST_BATCH_SIZE) files each. Two files go to
# different batches when a name declared at file scope by one (a constant or a helper of an
# anonymous namespace, say) is declared elsewhere by the other or by a test header it includes: a
# file's `using namespace X;` would make such a name ambiguous for the files after it, and two
# definitions of one name would clash. A file with SKIP_UNITY_BUILD_INCLUSION set, or that includes
# X11's headers, compiles alone; a folder that sets HOLVIK_TEST_BATCH_SIZE to 1 compiles file by
# file. (Read when CMake configures: a changed test file that fails in its batch for a name clash
# builds after configuring again.)
function(holvik_batch_apart target sources)
    set(size ${HOLVIK_TEST_BATCH_SIZE})
    if(ARGC GREATER 2)
        set(size ${ARGV2})
    endif()
    if(NOT HOLVIK_UNITY OR size LESS 2)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    set(batches 0)
    foreach(src IN LISTS sources)
        if(NOT src MATCHES "\\.cpp$")
            continue()
        endif()
        get_source_file_property(alone ${src} SKIP_UNITY_BUILD_INCLUSION)
        # X11's headers define macros such as None, Bool and KeyPress for the rest of a batch.
        file(STRINGS ${src} x11 REGEX "^#include <X11/")
        if(alone OR x11)
            continue()
        endif()
        _holvik_batch_names(${src} entries)
        set(names ${entries})
        list(TRANSFORM names REPLACE "@.*" "")
        # The first batch with room where each name is declared where this file has it, or nowhere.
        set(batch 0)
        while(TRUE)
            if(batch EQUAL batches)
                math(EXPR batches "${batches} + 1")
                set(size_${batch} 0)
                set(names_${batch})
                set(entries_${batch})
            endif()
            set(fits TRUE)
            if(size_${batch} GREATER_EQUAL size)
                set(fits FALSE)
            else()
                foreach(entry IN LISTS entries)
                    string(REGEX REPLACE "@.*" "" name "${entry}")
                    if(name IN_LIST names_${batch} AND NOT entry IN_LIST entries_${batch})
                        set(fits FALSE)
                        break()
                    endif()
                endforeach()
            endif()
            if(fits)
                break()
            endif()
            math(EXPR batch "${batch} + 1")
        endwhile()
        math(EXPR size_${batch} "${size_${batch}} + 1")
        list(APPEND names_${batch} ${names})
        list(APPEND entries_${batch} ${entries})
        set_source_files_properties(${src} PROPERTIES UNITY_GROUP b${batch})
    endforeach()
endfunction()

# Run at the end of a test folder's list file: makes its test programs of every holvik_test() there.
function(_holvik_test_programs)
    get_property(programs DIRECTORY PROPERTY HOLVIK_TEST_PROGRAMS)
    foreach(program IN LISTS programs)
        _holvik_test_program(${program})
    endforeach()
endfunction()

# The start of the test programs (tests/support/TestMain.cpp), compiled once for each application
# object it may have to make: <kind> 0 QCoreApplication, 1 QGuiApplication, 2 QApplication.
function(_holvik_test_main kind out)
    set(name holvik_test_main_${kind})
    if(NOT TARGET ${name})
        set(qt_0 Qt5::Core)
        set(qt_1 Qt5::Gui)
        set(qt_2 Qt5::Widgets)
        add_library(${name} STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
        set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
        target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
        target_link_libraries(${name} PUBLIC Qt5::Test ${qt_${kind}})
    endif()
    set(${out} ${name} PARENT_SCOPE)
endfunction()

function(_holvik_test_program program)
    get_property(tests DIRECTORY PROPERTY HOLVIK_TESTS_OF_${program})
    _holvik_tests_share_headers(share)
    set(keys)
    set(all_libs)
    set(all_deps)
    set(all_sources)
    set(apps)
    set(program_app 0)
    foreach(test IN LISTS tests)
        set(own)
        foreach(prop COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
            get_target_property(value ${test} ${prop})
            if(value)
                list(APPEND own "${prop}=${value}")
            endif()
        endforeach()
        string(SHA1 key "${own}")
        if(NOT key IN_LIST keys)
            list(APPEND keys ${key})
            set(group_${key}_tests)
            set(group_${key}_sources)
            set(group_${key}_libs)
        endif()
        list(APPEND group_${key}_tests ${test})
        get_target_property(libs ${test} LINK_LIBRARIES)
        foreach(lib IN LISTS libs)
            if(NOT lib IN_LIST group_${key}_libs)
                list(APPEND group_${key}_libs ${lib})
            endif()
            if(NOT lib IN_LIST all_libs)
                list(APPEND all_libs ${lib})
            endif()
        endforeach()
        get_target_property(sources ${test} HOLVIK_TEST_SOURCES)
        foreach(src IN LISTS sources)
            # A header shared by several tests is listed (and its classes' meta-objects made) once.
            if(NOT src IN_LIST all_sources)
                list(APPEND all_sources ${src})
                list(APPEND group_${key}_sources ${src})
            endif()
        endforeach()
        get_target_property(deps ${test} MANUALLY_ADDED_DEPENDENCIES)
        list(REMOVE_ITEM deps ${program})
        foreach(dep IN LISTS deps)
            if(NOT dep IN_LIST all_deps)
                list(APPEND all_deps ${dep})
            endif()
        endforeach()
        # The application object QTEST_MAIN gives the test: as if it were linked on its own.
        _holvik_uses_qt("${libs}" Qt5::Widgets widgets)
        _holvik_uses_qt("${libs}" Qt5::Gui gui)
        if(widgets OR (gui AND share))
            set(app 2)
        elseif(gui)
            set(app 1)
        else()
            set(app 0)
        endif()
        get_target_property(entry ${test} HOLVIK_TEST_KEY)
        string(APPEND apps "    {\"${entry}\", ${app}},\n")
        if(app GREATER program_app)
            set(program_app ${app})
        endif()
    endforeach()

    set(objects)
    set(n 0)
    foreach(key IN LISTS keys)
        math(EXPR n "${n} + 1")
        set(objs ${program}_${n})
        # A source of the program's folders that a test compiles itself (tst_textpatterns) is left
        # to its library where another test of the folder links that library.
        set(sources)
        foreach(src IN LISTS group_${key}_sources)
            if(NOT src MATCHES "^${CMAKE_CURRENT_SOURCE_DIR}/" AND src MATCHES "\\.cpp$")
                _holvik_compiles("${all_libs}" ${src} found)
                if(found)
                    continue()
                endif()
            endif()
            list(APPEND sources ${src})
        endforeach()
        add_library(${objs} OBJECT ${sources})
        holvik_batch_apart(${objs} "${sources}")
        list(GET group_${key}_tests 0 first)
        foreach(prop COMPILE_DEFINITIONS COMPILE_OPTIONS INCLUDE_DIRECTORIES)
            get_target_property(value ${first} ${prop})
            if(value)
                set_property(TARGET ${objs} PROPERTY ${prop} "${value}")
            endif()
        endforeach()
        target_link_libraries(${objs} PRIVATE ${group_${key}_libs})
        set_target_properties(${objs} PROPERTIES HOLVIK_TEST_PROGRAM ${program})
        # The generated file that gathers the moc outputs of the group's headers compiles without
        # the precompiled header (the tests include their own moc output).
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${objs}_autogen/mocs_compilation.cpp
            PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        # A test's own code needs no optimisation (what it drives is built optimised); unoptimised
        # it compiles about a quarter faster. The checked builds keep their own level.
        if(NOT HOLVIK_SANITIZE AND NOT HOLVIK_FUZZ)
            target_compile_options(${objs} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
        endif()
        # A class of a batched test file that holds a member of a type in the file's anonymous
        # namespace is no fault of a header.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${objs} PRIVATE -Wno-subobject-linkage)
        endif()
        if(NOT share)
            target_compile_options(${objs} PRIVATE
                "SHELL:-include ${CMAKE_SOURCE_DIR}/tests/support/TestRegistry.h")
        endif()
        set_property(GLOBAL APPEND PROPERTY HOLVIK_TESTS ${objs})
        list(APPEND objects ${objs})
    endforeach()

    set(table ${CMAKE_CURRENT_BINARY_DIR}/${program}_apps.cpp)
    file(CONFIGURE OUTPUT ${table} CONTENT "// Made by holvik_test (cmake/Holvik.cmake).
namespace HolvikTest {
struct DefaultApp {
    const char* name;
    int kind;
};
extern const DefaultApp kDefaultApps[];
const DefaultApp kDefaultApps[] = {
${apps}    {nullptr, 0}};
}  // namespace HolvikTest
")
    _holvik_test_main(${program_app} main)
    add_executable(${program} ${table})
    set_target_properties(${program} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    target_link_libraries(${program} PRIVATE ${main} ${objects} ${all_libs})
    if(all_deps)
        add_dependencies(${program} ${all_deps})
    endif()
endfunction()

# holvik_check_link_graph()
#   Called once at the end of the top-level list file. Stops the configuration when a target of
#   this build names a library twice among its link libraries, or when the libraries of this build
#   link each other in a cycle (static libraries must be ordered, never linked around).
function(_holvik_collect_targets dir out)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        _holvik_collect_targets(${sub} sub_targets)
        list(APPEND targets ${sub_targets})
    endforeach()
    set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(_holvik_link_deps target out)
    set(deps)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(libs ${target} LINK_LIBRARIES)
        if(libs)
            foreach(lib IN LISTS libs)
                if(TARGET ${lib})
                    get_target_property(imported ${lib} IMPORTED)
                    if(NOT imported)
                        list(APPEND deps ${lib})
                    endif()
                endif()
            endforeach()
        endif()
    endif()
    set(${out} ${deps} PARENT_SCOPE)
endfunction()

function(_holvik_visit target path)
    get_property(done GLOBAL PROPERTY _HOLVIK_LINK_CHECKED)
    if(target IN_LIST done)
        return()
    endif()
    if(target IN_LIST path)
        list(FIND path ${target} first)
        list(SUBLIST path ${first} -1 cycle)
        list(APPEND cycle ${target})
        string(REPLACE ";" " -> " cycle "${cycle}")
        message(FATAL_ERROR "link cycle: ${cycle}")
    endif()
    list(APPEND path ${target})
    _holvik_link_deps(${target} deps)
    foreach(dep IN LISTS deps)
        _holvik_visit(${dep} "${path}")
    endforeach()
    set_property(GLOBAL APPEND PROPERTY _HOLVIK_LINK_CHECKED ${target})
endfunction()

function(holvik_check_link_graph)
    _holvik_collect_targets(${CMAKE_SOURCE_DIR} targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "UTILITY" OR type STREQUAL "INTERFACE_LIBRARY")
            continue()
        endif()
        get_target_property(libs ${target} LINK_LIBRARIES)
        if(libs)
            set(unique ${libs})
            list(REMOVE_DUPLICATES unique)
            if(NOT unique STREQUAL libs)
                message(FATAL_ERROR "${target} names a library twice among its link libraries: ${libs}")
            endif()
        endif()
    endforeach()
    foreach(target IN LISTS targets)
        _holvik_visit(${target} "")
    endforeach()
endfunction()
