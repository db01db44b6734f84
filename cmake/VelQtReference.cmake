# Puts the output of `velqlint --reference` between the markers of the
# layout reference, or checks that it is there already.
#
#   cmake -DVELQLINT=<velqlint> -DREFERENCE=<docs/layout-reference.md>
#         -DMODE=update|check -P VelQtReference.cmake
set(begin_marker "<!-- BEGIN GENERATED: velqlint --reference -->")
set(end_marker "<!-- END GENERATED -->")

foreach(required VELQLINT REFERENCE MODE)
    if(NOT DEFINED ${required})
        message(FATAL_ERROR "VelQtReference.cmake: ${required} is not set")
    endif()
endforeach()

execute_process(COMMAND ${VELQLINT} --reference
    OUTPUT_VARIABLE tables
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "velqlint --reference failed (${result})")
endif()

file(READ ${REFERENCE} text)
string(FIND "${text}" "${begin_marker}" begin)
string(FIND "${text}" "${end_marker}" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
    message(FATAL_ERROR "${REFERENCE} lacks the markers ${begin_marker} and ${end_marker}")
endif()
string(LENGTH "${begin_marker}" begin_length)
math(EXPR head_length "${begin} + ${begin_length}")
string(SUBSTRING "${text}" 0 ${head_length} head)
string(SUBSTRING "${text}" ${end} -1 tail)
set(wanted "${head}\n\n${tables}\n${tail}")

if(MODE STREQUAL "update")
    if(NOT wanted STREQUAL text)
        file(WRITE ${REFERENCE} "${wanted}")
        message(STATUS "Updated ${REFERENCE}")
    endif()
elseif(MODE STREQUAL "check")
    if(NOT wanted STREQUAL text)
        get_filename_component(name ${REFERENCE} NAME)
        file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${name}.expected "${wanted}")
        message(FATAL_ERROR "${REFERENCE} is not current: its tables differ from `velqlint --reference` "
                            "(wanted: ${CMAKE_CURRENT_BINARY_DIR}/${name}.expected). "
                            "Run `cmake --build <build> --target layout-reference` and commit the result.")
    endif()
    message(STATUS "${REFERENCE} is current")
else()
    message(FATAL_ERROR "VelQtReference.cmake: MODE is update or check, not '${MODE}'")
endif()
