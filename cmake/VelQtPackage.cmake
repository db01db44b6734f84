# velq_add_package(TARGET <name> DIRECTORY <folder> OUTPUT <package>
#                  [EXTRA_DIRECTORIES <folder>...]
#                  [DEPENDS <file or target>...]
#                  [LINT_OPTIONS <velqlint option>...])
#
# Adds the target <name>, built by default, that packs every file below
# DIRECTORY and the EXTRA_DIRECTORIES into the resource package OUTPUT with
# velqpack. The package is linted first (layout documents, style.json and
# the images they name); a lint error fails the build and leaves OUTPUT as
# it was. Warnings and notes are printed and do not fail it.
#
#   TARGET             name of the custom target that builds the package
#   DIRECTORY          the folder of documents; relative to the current
#                      source folder. Its files are tracked: a change to any
#                      of them (or a new one) rebuilds the package.
#   OUTPUT             the package file; relative to the current build folder
#   EXTRA_DIRECTORIES  further folders packed beside it, typically generated
#                      ones; their files are not tracked, so name what makes
#                      them in DEPENDS
#   DEPENDS            files or targets the package is rebuilt after
#   LINT_OPTIONS       severity options passed to the linter, for instance
#                      --disable unused-image for images only code loads
#
# Example:
#   velq_add_package(TARGET GalleryPackage
#       DIRECTORY ${PROJECT_SOURCE_DIR}/gallery
#       OUTPUT Gallery.data)

# The packer's target: VelQt::velqpack, or VelQt6::velqpack for the Qt 6
# build, whose package sets VELQ_PACKER before it includes this file. Kept
# where a function called from any folder finds it.
if(NOT VELQ_PACKER)
    set(VELQ_PACKER VelQt::velqpack)
endif()
set_property(GLOBAL PROPERTY VELQ_PACKER ${VELQ_PACKER})

function(velq_add_package)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "TARGET;DIRECTORY;OUTPUT"
                          "EXTRA_DIRECTORIES;DEPENDS;LINT_OPTIONS")
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "velq_add_package: unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    get_property(packer GLOBAL PROPERTY VELQ_PACKER)
    if(NOT TARGET ${packer})
        message(FATAL_ERROR "velq_add_package: the packer ${packer} is not there; "
                            "find_package(VelQtLib) (VelQt6Lib for Qt 6) brings it")
    endif()
    foreach(required TARGET DIRECTORY OUTPUT)
        if(NOT ARG_${required})
            message(FATAL_ERROR "velq_add_package: ${required} is required")
        endif()
    endforeach()

    get_filename_component(directory "${ARG_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    get_filename_component(output "${ARG_OUTPUT}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
    set(folders "${directory}")
    foreach(extra IN LISTS ARG_EXTRA_DIRECTORIES)
        get_filename_component(extra "${extra}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
        list(APPEND folders "${extra}")
    endforeach()
    file(GLOB_RECURSE tracked CONFIGURE_DEPENDS LIST_DIRECTORIES false "${directory}/*")

    get_filename_component(name "${output}" NAME)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${VELQ_TOOL_LAUNCHER} $<TARGET_FILE:${packer}> ${folders} -o "${output}" ${ARG_LINT_OPTIONS}
        DEPENDS ${packer} ${tracked} ${ARG_DEPENDS}
        COMMENT "Linting and packing ${name}"
        VERBATIM)
    add_custom_target(${ARG_TARGET} ALL DEPENDS "${output}")
endfunction()
