#!/usr/bin/env bash
# The Debian packages of `cpack -G DEB`: a runtime package named after the
# SONAME holding the shared library alone, and a -dev package with the rest,
# each with the dependencies a system needs to use it.
#
#   debian.sh BUILD_DIR WORK_DIR [QT_MAJOR]
#
# QT_MAJOR (5 by default) is the Qt the build is made with; a Qt 6 build
# makes libvelqt6lib<soversion> and libvelqt6lib-dev, which install beside
# the Qt 5 ones.
set -euo pipefail

build=$1
work=$2
qt_major=${3:-5}

# shellcheck source=names.sh
source "$(dirname "${BASH_SOURCE[0]}")/names.sh"
velq_install_names "$qt_major"
headers=usr/$headers
if [[ "$qt_major" == 6 ]]; then
    qt_runtime=(libqt6core6 libqt6gui6 libqt6widgets6 libqt6core5compat6) qt_dev=qt6-base-dev
else
    qt_runtime=(libqt5core5a libqt5gui5 libqt5widgets5) qt_dev=qtbase5-dev
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
(cd "$build" && cpack -G DEB -B "$work" > "$work/cpack.log" 2>&1) ||
    { cat "$work/cpack.log"; fail "cpack -G DEB"; }

version=0.1.0
runtime=$(find "$work" -maxdepth 1 -name "lib${pc}0.1_${version}_*.deb")
dev=$(find "$work" -maxdepth 1 -name "lib${pc}-dev_${version}_*.deb")
[[ -n "$runtime" && -n "$dev" ]] || fail "packages made: $(cd "$work" && ls ./*.deb)"

field() { dpkg-deb -f "$1" "$2"; }
# The names of a package's dependencies, alternatives and versions dropped.
depends() { field "$1" Depends | tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/ //g'; }
contents() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed 's|^\./||'; }
has_line() { grep -qx -- "$2" <<< "$1"; }

# Runtime: the library and its SONAME link; nothing for development.
[[ "$(field "$runtime" Package)" == "lib${pc}0.1" ]] || fail "runtime Package"
[[ "$(field "$runtime" Version)" == "$version" ]] || fail "runtime Version"
[[ "$(field "$runtime" Section)" == libs ]] || fail "runtime Section"
runtime_depends=$(depends "$runtime")
for package in "${qt_runtime[@]}" libjsoncpp25 libzip4 libstdc++6 libc6; do
    has_line "$runtime_depends" "$package" || fail "runtime does not depend on $package: $(field "$runtime" Depends)"
done
dpkg-deb -I "$runtime" shlibs | grep -qx "lib$lib 0.1 lib${pc}0.1 (= $version)" ||
    fail "runtime shlibs: $(dpkg-deb -I "$runtime" shlibs 2>&1)"
runtime_files=$(contents "$runtime" | grep -v '/$')
library=$(grep -E "/lib$lib\\.so\\.0\\.1\\.0\$" <<< "$runtime_files") || fail "runtime lacks lib$lib.so.0.1.0"
has_line "$runtime_files" "${library%.0}" || fail "runtime lacks the SONAME link"
[[ $(wc -l <<< "$runtime_files") -eq 2 ]] || fail "runtime holds more than the library:"$'\n'"$runtime_files"
# The package name follows the SONAME inside it.
mkdir "$work/runtime"
dpkg-deb -x "$runtime" "$work/runtime"
soname=$(objdump -p "$work/runtime/$library" | awk '$1 == "SONAME" { print $2 }')
[[ "$soname" == "lib$lib.so.0.1" ]] || fail "SONAME in the package is '$soname'"

# -dev: exactly this runtime, the -dev packages our headers and CMake files
# need, and what the tools link.
[[ "$(field "$dev" Package)" == "lib${pc}-dev" ]] || fail "dev Package"
[[ "$(field "$dev" Section)" == libdevel ]] || fail "dev Section"
field "$dev" Depends | tr ',' '\n' | sed 's/^ //' | grep -qx "lib${pc}0.1 (= $version)" ||
    fail "dev does not depend on exactly the runtime: $(field "$dev" Depends)"
dev_depends=$(depends "$dev")
for package in "$qt_dev" libjsoncpp-dev libzip4; do
    has_line "$dev_depends" "$package" || fail "dev does not depend on $package: $(field "$dev" Depends)"
done
dev_files=$(contents "$dev")
for file in "$headers/velqtlib.h" "$headers/layout/velqlayoutloader.h" \
            "$headers/skin/velqstyleslots.h" "usr/bin/velqlint$tool" "usr/bin/velqpack$tool" \
            "usr/bin/velqpreview$tool" "usr/share/doc/lib$pc-dev/README.md" \
            "usr/share/doc/lib$pc-dev/docs/layout-reference.md"; do
    has_line "$dev_files" "$file" || fail "dev lacks $file"
done
for pattern in "/lib$lib\\.so\$" "/cmake/$lib/${lib}Config\\.cmake\$" "/cmake/$lib/${lib}ConfigVersion\\.cmake\$" \
               "/cmake/$lib/${lib}Targets\\.cmake\$" "/cmake/$lib/VelQtPackage\\.cmake\$" "/pkgconfig/$pc\\.pc\$"; do
    grep -qE -- "$pattern" <<< "$dev_files" || fail "dev lacks a file matching $pattern"
done
! grep -qE '_p\.h$' <<< "$dev_files" || fail "dev holds private headers"
! grep -qE '\.so\.[0-9]' <<< "$dev_files" || fail "dev holds the runtime library"

echo "debian: $(basename "$runtime") and $(basename "$dev") checked"
