# Shared build helpers.
#
# holvik_module(<target> [LIBS ...] [EXCLUDE file ...] [WIDGETS])
#   A static library made of every .cpp/.h of the calling folder (sub-folders are not globbed).
#   Sources are included from the source root: #include "base/Log.h".
#
# holvik_test(<name> SOURCES ... [LIBS ...] [XVFB] [TIMEOUT s] [SERVICE])
#   One QtTest executable run by CTest. Offscreen by default; XVFB tests need the display that
#   tools/test.sh starts (with a tray host). Without one they fail under CI (CI=true) and under the
#   test command, and are reported as skipped when run on their own (tools/with-display.sh).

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

# Each folder's sources compile in batches of eight: a translation unit spent most of its time
# loading the precompiled Qt headers, so batched the program's folders build in about a quarter
# of the processor time. HOLVIK_UNITY=OFF compiles file by file.
option(HOLVIK_UNITY "Compile the program's folders and the library in batches" ON)
function(holvik_batch_sources target)
    if(HOLVIK_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    endif()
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

# True when linking <libs> brings Qt Gui's headers and definitions (through what the libraries pass
# on to their users).
function(_holvik_uses_gui libs out)
    set(todo ${libs})
    set(seen)
    while(todo)
        list(POP_FRONT todo lib)
        if(lib STREQUAL "Qt5::Gui")
            set(${out} TRUE PARENT_SCOPE)
            return()
        endif()
        if(NOT TARGET ${lib} OR lib IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${lib})
        get_target_property(next ${lib} INTERFACE_LINK_LIBRARIES)
        if(next)
            list(FILTER next EXCLUDE REGEX "^\\$<")
            list(APPEND todo ${next})
        endif()
    endwhile()
    set(${out} FALSE PARENT_SCOPE)
endfunction()

# holvik_share_test_headers()
#   Called once after every test is defined. With GCC the tests share a few precompiled headers
#   (parsing Qt's and QtTest's headers was about half of a test's compile): GCC takes a header only
#   where the definitions it reads match, so each test of the desktop links the same Qt modules,
#   and a header is made for each kind of test (desktop or not, strict strings or not) by a tiny
#   program of the tests' own options.
function(holvik_share_test_headers)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_DISABLE_PRECOMPILE_HEADERS
            OR HOLVIK_SANITIZE OR HOLVIK_FUZZ)
        return()
    endif()
    get_property(tests GLOBAL PROPERTY HOLVIK_TESTS)
    foreach(test IN LISTS tests)
        get_target_property(libs ${test} LINK_LIBRARIES)
        _holvik_uses_gui("${libs}" gui)
        if(gui)
            set(kind gui)
            set(qt Qt5::Widgets Qt5::Network Qt5::Multimedia Qt5::DBus)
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
                <QtTest/QSignalSpy>)
        endif()
        list(REMOVE_ITEM qt ${libs})
        if(qt)
            target_link_libraries(${test} PRIVATE ${qt})
        endif()
        target_precompile_headers(${test} REUSE_FROM ${holder})
    endforeach()
endfunction()

function(holvik_test name)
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
    if(T_XVFB)
        add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tools/with-display.sh $<TARGET_FILE:${name}>)
    else()
        add_test(NAME ${name} COMMAND ${name})
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    # Every test gets its own home so that settings, caches and the log never touch the user's.
    set(home ${CMAKE_BINARY_DIR}/testhome/${name})
    set(env "HOME=${home}" "XDG_CONFIG_HOME=${home}/.config" "XDG_CACHE_HOME=${home}/.cache"
        "XDG_DATA_HOME=${home}/.local/share" "HOLVIK_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        "HOLVIK_TEST_BINARY_DIR=${CMAKE_BINARY_DIR}" "HOLVIK_TIME_FACTOR=${HOLVIK_TIME_FACTOR}"
        ${HOLVIK_SANITIZER_ENV})
    if(T_XVFB)
        list(APPEND env "QT_QPA_PLATFORM=xcb")
        set_tests_properties(${name} PROPERTIES LABELS "xvfb" SKIP_RETURN_CODE 77)
    else()
        list(APPEND env "QT_QPA_PLATFORM=offscreen")
    endif()
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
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
