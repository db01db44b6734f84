# Builds examples/first-window as a project of its own (build-example.cmake)
# and runs it offscreen with firstwindowshim preloaded: the window must show
# its controls and skins, answer a click and close with exit code 0, and say
# nothing with the library's logging categories on.
#
#   cmake -DSOURCE_DIR=<repository> -DBUILD_DIR=<scratch folder>
#         -DSHIM=<firstwindowshim module> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> [-DCXX_LAUNCHER=<launcher>] [-DQT_MAJOR_VERSION=<5 or 6>]
#         -P run-first-window.cmake

if(NOT DEFINED SHIM)
    message(FATAL_ERROR "run-first-window.cmake: SHIM is not set")
endif()
set(EXAMPLE first-window)
include(${CMAKE_CURRENT_LIST_DIR}/build-example.cmake)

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
