# Builds examples/settings as a project of its own (build-example.cmake),
# lints its package, and runs it offscreen with settingsshim preloaded: the
# shim works the window by keys and mouse, the strip must show the page of
# its current tab, the slider move the progress bar, the program hear the
# switch, and on close print the values it read.
#
#   cmake -DSOURCE_DIR=<repository> -DBUILD_DIR=<scratch folder>
#         -DSHIM=<settingsshim module> -DGENERATOR=<generator>
#         -DCXX_COMPILER=<compiler> [-DCXX_LAUNCHER=<launcher>]
#         [-DSHOT=<png>] -P run-settings.cmake
#
# SHOT saves the General and the Storage page side by side.

if(NOT DEFINED SHIM)
    message(FATAL_ERROR "run-settings.cmake: SHIM is not set")
endif()
set(EXAMPLE settings)
include(${CMAKE_CURRENT_LIST_DIR}/build-example.cmake)

# The package lints clean: no error, no warning, not even a note.
# A Qt 6 build names its tools with a 6 (velqlint6).
if(QT_MAJOR_VERSION EQUAL 6)
    set(velqlint "${BUILD_DIR}/velqtlib/tools/velqlint6")
else()
    set(velqlint "${BUILD_DIR}/velqtlib/tools/velqlint")
endif()
execute_process(COMMAND "${velqlint}" "${SOURCE_DIR}/examples/settings/package"
    RESULT_VARIABLE result OUTPUT_VARIABLE linted ERROR_VARIABLE linted)
if(NOT result EQUAL 0 OR NOT linted STREQUAL "")
    message(FATAL_ERROR "velqlint on the settings package ended with ${result}:\n${linted}")
endif()

set(environment QT_QPA_PLATFORM=offscreen "LD_PRELOAD=${SHIM}" "QT_LOGGING_RULES=velqtlib.*=true")
if(SHOT)
    list(APPEND environment "SETTINGS_SHOT=${SHOT}")
endif()
# Not from its own folder: the package is found beside the executable.
get_filename_component(elsewhere "${BUILD_DIR}" DIRECTORY)
execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env ${environment} "${BUILD_DIR}/settings"
    WORKING_DIRECTORY "${elsewhere}"
    TIMEOUT 60
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE errors)
message(STATUS "settings said:\n${output}${errors}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "settings ended with ${result}")
endif()

# In this order; the program's own lines (page, notifications, the values)
# come between the shim's.
set(expected
    "controls tabs userName language notifications notificationsHint uploadLimit uploadShare folders done close"
    # The name a node's "accessibleName" gives, and what the control's
    # accessible interface says; on Unix Qt names a combo box by its
    # current text and leaves the naming to the label it is the buddy of.
    "accessible tabs: Settings pages | Settings pages"
    "accessible userName: Display name | Display name"
    "accessible language: Language | English"
    "labelled language: Language"
    "accessible notifications: Notifications | Notifications"
    "accessible uploadLimit: Upload limit | Upload limit"
    "accessible uploadShare: Share of the connection uploads may use | Share of the connection uploads may use"
    "accessible folders: Synced folders | Synced folders"
    "accessible close: Close | Close"
    "focus tabs userName language notifications done close"
    "typed Ada Lovelace"
    "language Deutsch"
    "notifications off"
    "switch unchecked hint Transfers end quietly."
    "page 1 Storage"
    "pages storagePage"
    "page 2 Folders"
    "pages foldersPage"
    "rows 3"
    "page 1 Storage"
    "pages storagePage"
    "fill 34c38f rest e5e9f0"
    "close"
    "name: Ada Lovelace"
    "language: Deutsch"
    "notifications: off"
    "page: Storage")
set(rest "${output}")
foreach(line IN LISTS expected)
    string(FIND "${rest}" "${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "settings did not report \"${line}\" where expected")
    endif()
    string(LENGTH "${line}\n" length)
    math(EXPR at "${at} + ${length}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()

# The drag moved the thumb from 40 to near four fifths, the bar followed,
# and the program read that value back on close.
if(NOT output MATCHES "\nslider ([0-9]+) bar ([0-9]+)\n")
    message(FATAL_ERROR "settings did not report the slider")
endif()
set(slider ${CMAKE_MATCH_1})
if(NOT CMAKE_MATCH_2 EQUAL slider OR slider LESS 70 OR slider GREATER 90)
    message(FATAL_ERROR "after the drag the slider says ${slider} and the bar ${CMAKE_MATCH_2}")
endif()
string(FIND "${output}" "\nupload limit: ${slider}\n" at)
if(at EQUAL -1)
    message(FATAL_ERROR "the program did not read the slider's ${slider} back")
endif()
string(FIND "${errors}" "velqtlib." logged)
if(NOT logged EQUAL -1)
    message(FATAL_ERROR "the example's documents have faults the library reports")
endif()
