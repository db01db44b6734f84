# Builds examples/first-window as a user would, a project of its own that
# adds this repository with add_subdirectory() (which then leaves out the
# demo, the tests, the examples and the control gallery), builds all of it
# as the README says, and runs it offscreen with
# firstwindowshim preloaded: the window must show its controls and skins,
# answer a click and close with exit code 0, and say nothing with the
# library's logging categories on.
#
#   cmake -DSOURCE_DIR=<repository> -DBUILD_DIR=<scratch folder>
#         -DSHIM=<firstwindowshim module> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> [-DQT_MAJOR_VERSION=<5 or 6>] -P run-first-window.cmake
#
# The scratch folder is kept, so later runs build only what changed.

foreach(required SOURCE_DIR BUILD_DIR SHIM GENERATOR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "run-first-window.cmake: ${required} is not set")
    endif()
endforeach()

function(run_step what)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${what} failed (${result}):\n${output}")
    endif()
endfunction()

# Unoptimised: the test is about building and linking, and -O0 halves the
# time the library takes.
set(configure "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/first-window" -B "${BUILD_DIR}" -G "${GENERATOR}"
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVELQ_WERROR=ON)
if(CXX_COMPILER)
    list(APPEND configure "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
# The Qt of the build that runs the test, which the shim is built against.
if(QT_MAJOR_VERSION)
    list(APPEND configure "-DQT_MAJOR_VERSION=${QT_MAJOR_VERSION}")
endif()
run_step("configuring the example" ${configure})
# As a subproject the repository brings the library and the tools only.
foreach(folder app tests examples)
    if(EXISTS "${BUILD_DIR}/velqtlib/${folder}")
        message(FATAL_ERROR "added with add_subdirectory(), the repository still configures ${folder}/")
    endif()
endforeach()
if(NOT EXISTS "${BUILD_DIR}/velqtlib/tools")
    message(FATAL_ERROR "added with add_subdirectory(), the repository leaves out its tools")
endif()
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
# A gallery package left by an earlier run would be packed again by a build
# that still has the rule, and so be seen below.
set(gallery "${BUILD_DIR}/velqtlib/tools/gallery.data")
file(REMOVE "${gallery}")
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --parallel ${cores}
    RESULT_VARIABLE result OUTPUT_VARIABLE built ERROR_VARIABLE built)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "building the example failed (${result}):\n${built}")
endif()
# Nothing of the gallery: its package would lint with notes a user cannot
# act on.
if(EXISTS "${gallery}")
    message(FATAL_ERROR "added with add_subdirectory(), the repository packs its control gallery")
endif()
foreach(word gallery note:)
    string(FIND "${built}" "${word}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "building the example says \"${word}\":\n${built}")
    endif()
endforeach()

# Not from its own folder: the package is found beside the executable.
get_filename_component(elsewhere "${BUILD_DIR}" DIRECTORY)
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env QT_QPA_PLATFORM=offscreen "LD_PRELOAD=${SHIM}"
            "QT_LOGGING_RULES=velqtlib.*=true" "${BUILD_DIR}/first-window"
    WORKING_DIRECTORY "${elsewhere}"
    TIMEOUT 60
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "first-window said:\n${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "first-window ended with ${result}")
endif()

set(expected
    "controls greeting sayHello close files"
    "size 480 320"
    "button 2f6bff"
    "rows 3"
    "greeting Hello from VelQtLib"
    "close")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "first-window did not report \"${line}\"")
    endif()
endforeach()
string(FIND "${errors}" "velqtlib." logged)
if(NOT logged EQUAL -1)
    message(FATAL_ERROR "the example's documents have faults the library reports")
endif()
