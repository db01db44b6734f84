#!/usr/bin/env bash
# The Qt 5 and the Qt 6 build installed into one prefix: neither install
# writes a file of the other, and a program built against either (examples/
# hello with find_package, a pkg-config build) gets its own library and its
# own Qt.
#
#   side-by-side.sh QT5_BUILD_DIR QT6_BUILD_DIR WORK_DIR HELLO_SOURCE GENERATOR CXX
set -euo pipefail

build5=$1
build6=$2
work=$3
hello_source=$4
generator=$5
cxx=$6
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=names.sh
source "$here/names.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
prefix="$work/prefix"

# Each alone first, for the files it writes (the build folder's install
# manifest is no help: the other install tests write it too), then both
# into one prefix.
for major in 5 6; do
    build_var="build$major"
    build=${!build_var}
    for into in "$work/alone$major" "$prefix"; do
        cmake --install "$build" --prefix "$into" > "$work/install$major.log" ||
            { cat "$work/install$major.log"; fail "cmake --install of the Qt $major build"; }
    done
    (cd "$work/alone$major" && find . ! -type d | sort) > "$work/files$major"
done
shared=$(comm -12 "$work/files5" "$work/files6")
[[ -z "$shared" ]] || fail "both installs write:"$'\n'"$shared"

# The libraries a program was linked with, by name.
needed() { objdump -p "$1" | awk '$1 == "NEEDED" { print $2 }'; }

for major in 5 6; do
    velq_install_names $major
    if [[ $major == 6 ]]; then
        qt=libQt6Widgets.so.6 other=libVelQtLib.so.0.1
    else
        qt=libQt5Widgets.so.5 other=libVelQt6Lib.so.0.1
    fi

    hello="$work/hello$major"
    cmake -S "$hello_source" -B "$hello" -G "$generator" -DCMAKE_CXX_COMPILER="$cxx" -DQT_MAJOR_VERSION=$major \
        -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF > "$work/hello$major.log" 2>&1 &&
        cmake --build "$hello" >> "$work/hello$major.log" 2>&1 ||
        { cat "$work/hello$major.log"; fail "building examples/hello for Qt $major"; }
    libs=$(needed "$hello/hello")
    grep -qx "lib$lib.so.0.1" <<< "$libs" && grep -qx "$qt" <<< "$libs" && ! grep -qx "$other" <<< "$libs" ||
        fail "examples/hello for Qt $major links:"$'\n'"$libs"

    libdir=$(dirname "$(find "$prefix" -name "lib$lib.so")")
    read -r -a flags <<< "$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs "$pc")"
    "$cxx" -std=c++17 -fPIC "$here/pkgconfig_consumer.cpp" -o "$work/pkgconfig_consumer$major" "${flags[@]}" \
        -Wl,-rpath,"$libdir" || fail "building with pkg-config's $pc flags"
    out=$(QT_QPA_PLATFORM=offscreen "$work/pkgconfig_consumer$major") || fail "pkgconfig_consumer for Qt $major exited with $?"
    [[ "$out" == "qtbutton ok OK 4,6 80x30" ]] || fail "pkgconfig_consumer for Qt $major printed '$out'"
done

echo "side by side: $(wc -l < "$work/files5") and $(wc -l < "$work/files6") files, none shared; both consumers built and ran"
