#!/usr/bin/env bash
# The library as another project uses it: installs the build into a scratch
# prefix, checks what landed there, builds examples/hello against it with
# find_package and runs it offscreen to its first frame, and builds a small
# program with pkg-config alone.
#
#   consumer.sh BUILD_DIR WORK_DIR HELLO_SOURCE FIRST_FRAME_SHIM GENERATOR CXX [QT_MAJOR]
#
# QT_MAJOR (5 by default) is the Qt the build is made with; a Qt 6 build
# installs under its own names (VelQt6Lib, velqt6lib.pc, velqlint6 ...).
set -euo pipefail

build=$1
work=$2
hello_source=$3
shim=$4
generator=$5
cxx=$6
qt_major=${7:-5}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# shellcheck source=names.sh
source "$here/names.sh"
velq_install_names "$qt_major"

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" > "$work/install.log" ||
    { cat "$work/install.log"; fail "cmake --install"; }

# What landed. The library's folder is the one GNUInstallDirs chose.
config=$(find "$prefix" -name "${lib}Config.cmake" -path "*/cmake/$lib/*")
[[ -n "$config" ]] || fail "no ${lib}Config.cmake under $prefix"
libdir=$(dirname "$(dirname "$(dirname "$config")")")
for file in "$libdir/lib$lib.so" "$libdir/lib$lib.so.0.1" "$libdir/pkgconfig/$pc.pc" \
            "$prefix/$headers/velqtlib.h" "$prefix/$headers/layout/velqlayoutloader.h" \
            "$prefix/$headers/layout/velqcontrolcreator.h" \
            "$(dirname "$config")/${lib}ConfigVersion.cmake" "$(dirname "$config")/VelQtPackage.cmake" \
            "$prefix/bin/velqlint$tool" "$prefix/bin/velqpack$tool" "$prefix/bin/velqpreview$tool" \
            "$prefix/share/doc/lib$pc-dev/README.md" \
            "$prefix/share/doc/lib$pc-dev/docs/layout-reference.md"; do
    [[ -e "$file" ]] || fail "not installed: ${file#"$prefix"/}"
done
private=$(find "$prefix/include" -name '*_p.h')
[[ -z "$private" ]] || fail "private headers installed: $private"
soname=$(objdump -p "$libdir/lib$lib.so" | awk '$1 == "SONAME" { print $2 }')
[[ "$soname" == "lib$lib.so.0.1" ]] || fail "SONAME is '$soname'"
# The tools run from the prefix, beside no build tree.
"$prefix/bin/velqlint$tool" --keys qtbutton | grep -qx 'attr.text' || fail "installed velqlint --keys"

# examples/hello with find_package. The user package registry is off, so
# only the prefix can provide the library.
hello="$work/hello"
cmake -S "$hello_source" -B "$hello" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DQT_MAJOR_VERSION="$qt_major" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF > "$work/hello-configure.log" 2>&1 ||
    { cat "$work/hello-configure.log"; fail "configuring examples/hello"; }
found=$(sed -n "s/^${lib}_DIR:PATH=//p" "$hello/CMakeCache.txt")
[[ "$found" == "$(dirname "$config")" ]] || fail "examples/hello found $lib in '$found'"
cmake --build "$hello" > "$work/hello-build.log" 2>&1 ||
    { cat "$work/hello-build.log"; fail "building examples/hello"; }
grep -q "$prefix/bin/velqpack$tool" "$work/hello-build.log" "$hello"/CMakeFiles/HelloPackage.dir/build.make ||
    fail "Hello.data was not packed by the installed velqpack"
[[ -s "$hello/Hello.data" ]] || fail "no Hello.data"

# The first frame: the caption, the window's face and the button carry the
# colours of examples/hello/package/style.json, which only the package can
# give (a control without its style paints nothing of them).
frame=$(cd "$work" && env QT_QPA_PLATFORM=offscreen LD_PRELOAD="$shim" \
    VELQ_FRAME_POINTS="200,20 30,150 160,190" VELQ_FRAME_IMAGE="$work/hello.png" \
    timeout 60 "$hello/hello") || fail "hello exited with $? (output: $frame)"
expected=$'frame 420 240\npixel 200,20 #2b5797\npixel 30,150 #f4f6fa\npixel 160,190 #2f6bff'
[[ "$frame" == "$expected" ]] || fail "hello's first frame:"$'\n'"$frame"$'\nexpected:\n'"$expected"

# pkg-config alone: the flags find the headers and the library.
export PKG_CONFIG_PATH="$libdir/pkgconfig"
pkg-config --exists "$pc = 0.1.0" || fail "pkg-config does not know $pc 0.1.0"
read -r -a flags <<< "$(pkg-config --cflags --libs "$pc")"
"$cxx" -std=c++17 -fPIC "$here/pkgconfig_consumer.cpp" -o "$work/pkgconfig_consumer" "${flags[@]}" \
    -Wl,-rpath,"$libdir" || fail "building with pkg-config's flags"
out=$(QT_QPA_PLATFORM=offscreen "$work/pkgconfig_consumer") || fail "pkgconfig_consumer exited with $?"
[[ "$out" == "qtbutton ok OK 4,6 80x30" ]] || fail "pkgconfig_consumer printed '$out'"

echo "consumer: installed, examples/hello built and showed its first frame, pkg-config build ran"
