# Sourced by the install tests: the names an install of the Qt 5 or the
# Qt 6 build uses (the top-level CMakeLists.txt gives them).
#
#   velq_install_names QT_MAJOR
#
# sets lib (the library and the CMake package), pc (the pkg-config module),
# headers (their folder below the prefix) and tool (the tools' suffix).
velq_install_names() {
    if [[ "$1" == 6 ]]; then
        lib=VelQt6Lib headers=include/VelQt6Lib/VelQtLib tool=6
    else
        lib=VelQtLib headers=include/VelQtLib tool=
    fi
    pc=${lib,,}
}
