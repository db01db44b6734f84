# Compiles a one-line translation unit for each installed header, including
# that header alone, as a program of ours would include it:
#
#     cmake -DSETTINGS=<file> -DWORK=<folder> -P headers.cmake
#
# SETTINGS (written by CMakeLists.txt) sets `compiler`, `flags` and
# `headers` (paths below include/VelQtLib/) and `header_root` (the folder
# they are read from); the units are written to WORK.
# Every header that does not compile by itself is named with the compiler's
# messages, and so is every one that includes a header of the library that
# is not installed (a private one); the test fails when there is one.
cmake_minimum_required(VERSION 3.16)
include(${SETTINGS})

# The tree has the private headers on the include path, so only their names
# tell that an installed header would not compile where it is installed.
set(leaks)
foreach(header IN LISTS headers)
    file(STRINGS "${header_root}/${header}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
        string(REGEX REPLACE ".*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
        if(NOT included IN_LIST headers)
            list(APPEND leaks "${header} includes ${included}, which is not installed")
        endif()
    endforeach()
endforeach()
if(leaks)
    list(JOIN leaks "\n" text)
    message(FATAL_ERROR "Installed headers that need a header that is not installed:\n${text}")
endif()

# The units of one batch compile side by side: execute_process runs its
# commands at the same time (as a pipeline, whose pipes no compiler here
# reads or writes).
set(batch_size 8)

function(compile_alone header out_output)
    string(MAKE_C_IDENTIFIER "${header}" unit)
    execute_process(
        COMMAND ${compiler} ${flags} -fsyntax-only "${WORK}/${unit}.cpp"
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(batch)
set(commands)
set(failed)
list(LENGTH headers count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
    list(GET headers ${index} header)
    string(MAKE_C_IDENTIFIER "${header}" unit)
    file(WRITE "${WORK}/${unit}.cpp" "#include <VelQtLib/${header}>\n")
    list(APPEND batch ${header})
    list(APPEND commands COMMAND ${compiler} ${flags} -fsyntax-only "${WORK}/${unit}.cpp")
    list(LENGTH batch size)
    if(size EQUAL batch_size OR index EQUAL last)
        execute_process(${commands} RESULTS_VARIABLE results OUTPUT_QUIET ERROR_QUIET)
        math(EXPR batch_last "${size} - 1")
        foreach(position RANGE ${batch_last})
            list(GET results ${position} result)
            if(NOT result EQUAL 0)
                # Once more alone, for messages of its own.
                list(GET batch ${position} failing)
                compile_alone(${failing} output)
                message("${failing} does not compile on its own:\n${output}")
                list(APPEND failed ${failing})
            endif()
        endforeach()
        set(batch)
        set(commands)
    endif()
endforeach()

if(failed)
    list(JOIN failed ", " names)
    message(FATAL_ERROR "Headers that need another include first: ${names}")
endif()
message("${count} installed headers compile on their own")
