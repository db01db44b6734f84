# What `cmake --install` adds beside the targets' own rules (lib/, tools/):
# the CMake package, the pkg-config file, velq_add_package(), and the Debian
# packages `cpack -G DEB` makes from the same install rules.
#
#   Runtime  the shared library                      -> libvelqtlib<soversion>
#   Devel    headers, the .so link, CMake package,   -> libvelqtlib-dev
#            pkg-config file, velqlint, velqpack and velqpreview, the
#            README and the layout reference
#
# Every name follows VELQ_LIB_NAME, so a Qt 6 build makes VelQt6Lib,
# velqt6lib.pc, libvelqt6lib<soversion> and libvelqt6lib-dev.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELQ_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/${VELQ_LIB_NAME})
# The library is built against this Qt; an older one lacks its symbols.
set(VELQ_QT_VERSION ${Qt${QT_MAJOR_VERSION}_VERSION_MAJOR}.${Qt${QT_MAJOR_VERSION}_VERSION_MINOR})
string(TOLOWER ${VELQ_LIB_NAME} VELQ_PC_NAME)

install(EXPORT VelQtLibTargets
    NAMESPACE ${VELQ_NAMESPACE}::
    DESTINATION ${VELQ_CMAKE_DIR}
    FILE ${VELQ_LIB_NAME}Targets.cmake
    COMPONENT Devel)

configure_package_config_file(cmake/VelQtLibConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/${VELQ_LIB_NAME}Config.cmake
    INSTALL_DESTINATION ${VELQ_CMAKE_DIR})
# Before 1.0 only the same minor release is compatible, as the SONAME says.
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/${VELQ_LIB_NAME}ConfigVersion.cmake
    VERSION ${PROJECT_VERSION}
    COMPATIBILITY SameMinorVersion)
install(FILES
        ${CMAKE_CURRENT_BINARY_DIR}/${VELQ_LIB_NAME}Config.cmake
        ${CMAKE_CURRENT_BINARY_DIR}/${VELQ_LIB_NAME}ConfigVersion.cmake
        ${CMAKE_CURRENT_SOURCE_DIR}/cmake/VelQtPackage.cmake
    DESTINATION ${VELQ_CMAKE_DIR}
    COMPONENT Devel)

# The prefix is found from the file's own place, so the file stays right
# for `cmake --install --prefix` and inside the Debian package.
set(VELQ_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH VELQ_PC_TO_PREFIX /prefix/${VELQ_PC_DIR} /prefix)
string(REGEX REPLACE "/$" "" VELQ_PC_TO_PREFIX "${VELQ_PC_TO_PREFIX}")
configure_file(cmake/velqtlib.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${VELQ_PC_NAME}.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${VELQ_PC_NAME}.pc
    DESTINATION ${VELQ_PC_DIR}
    COMPONENT Devel)

# The README and the layout reference, for the programmers and the layout
# authors the -dev package serves, under its name as Debian keeps them; the
# reference keeps its place beside the README, which links to it.
set(VELQ_DEV_PACKAGE lib${VELQ_PC_NAME}-dev)
set(VELQ_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${VELQ_DEV_PACKAGE})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/README.md
    DESTINATION ${VELQ_DOC_DIR}
    COMPONENT Devel)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/docs/layout-reference.md
    DESTINATION ${VELQ_DOC_DIR}/docs
    COMPONENT Devel)

# Debian packages, one per component; each description's first line is its
# summary. Their dependencies on other packages
# come from dpkg-shlibdeps; the -dev package also needs the -dev packages
# whose headers and CMake files ours name, and exactly our runtime.
get_target_property(VELQ_SOVERSION VelQtLib SOVERSION)
set(CPACK_PACKAGE_NAME ${VELQ_PC_NAME})
set(CPACK_PACKAGE_VENDOR "VelQt")
set(CPACK_PACKAGE_CONTACT "VelQt developers <velqt-devel@example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL Runtime Devel)
set(CPACK_COMPONENT_DEVEL_DEPENDS Runtime)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# A shlibs file, so packages built against ours depend on this runtime.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The tools of the -dev package need the runtime library, which is no
# installed package yet; it is found in the build tree and the dependency
# comes from the component dependency above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/lib)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME lib${VELQ_PC_NAME}${VELQ_SOVERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "${VELQ_LIB_NAME} runtime library\nThe shared library that builds skinned Qt ${QT_MAJOR_VERSION} widget trees from JSON layout\ndocuments and a style document read from a ZIP resource package.")

set(CPACK_DEBIAN_DEVEL_PACKAGE_NAME ${VELQ_DEV_PACKAGE})
set(CPACK_DEBIAN_DEVEL_PACKAGE_SECTION libdevel)
if(QT_MAJOR_VERSION EQUAL 5)
    set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "qtbase5-dev (>= ${VELQ_QT_VERSION}), libjsoncpp-dev")
else()
    set(CPACK_DEBIAN_DEVEL_PACKAGE_DEPENDS "qt6-base-dev (>= ${VELQ_QT_VERSION}), libjsoncpp-dev")
endif()
set(CPACK_DEBIAN_DEVEL_DESCRIPTION
    "${VELQ_LIB_NAME} development files and authoring tools\nHeaders, the CMake package (find_package(${VELQ_LIB_NAME})), the pkg-config file,\nthe linter velqlint${VELQ_TOOL_SUFFIX}, the packer velqpack${VELQ_TOOL_SUFFIX}, the previewer velqpreview${VELQ_TOOL_SUFFIX},\nvelq_add_package(), the README and the layout reference.")

include(CPack)
