# Configures and builds examples/${EXAMPLE} as a user would, a project of its
# own that adds this repository with add_subdirectory() (which then leaves
# out the demo, the tests, the examples and the control gallery), and fails
# on anything the build says that a user would have to act on. Included by
# the run-*.cmake scripts, which set
#
#   SOURCE_DIR    the repository
#   BUILD_DIR     a scratch folder, kept, so later runs build only what changed
#   EXAMPLE       the folder under examples/
#   GENERATOR, CXX_COMPILER, CXX_LAUNCHER (may be empty), QT_MAJOR_VERSION
#   (the Qt of the build that runs the test, which the shims are built
#   against; may be empty)
#
# and then run what was built.

foreach(required SOURCE_DIR BUILD_DIR EXAMPLE GENERATOR)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "build-example.cmake: ${required} is not set")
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
set(configure "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/${EXAMPLE}" -B "${BUILD_DIR}" -G "${GENERATOR}"
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DVELQ_WERROR=ON)
if(CXX_COMPILER)
    list(APPEND configure "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
endif()
if(CXX_LAUNCHER)
    list(APPEND configure "-DCMAKE_CXX_COMPILER_LAUNCHER=${CXX_LAUNCHER}")
endif()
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
foreach(word gallery note: warning:)
    string(FIND "${built}" "${word}" at)
    if(NOT at EQUAL -1)
        message(FATAL_ERROR "building the example says \"${word}\":\n${built}")
    endif()
endforeach()
