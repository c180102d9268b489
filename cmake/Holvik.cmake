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

function(holvik_module name)
    cmake_parse_arguments(M "WIDGETS" "" "LIBS;EXCLUDE" ${ARGN})
    file(GLOB srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(ex IN LISTS M_EXCLUDE)
        list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    add_library(${name} STATIC ${srcs})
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

function(holvik_test name)
    cmake_parse_arguments(T "XVFB" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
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
