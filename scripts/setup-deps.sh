#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running the demo
# need (dpkg-dev and file for the Debian packages cpack makes). Only packages that dpkg does not report as installed are installed,
# so running it again changes nothing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config dpkg-dev file
    qtbase5-dev qtbase5-dev-tools qttools5-dev libjsoncpp-dev rapidjson-dev libzip-dev zlib1g-dev
    # Qt's platform interface, for the test that switches accessibility on
    qtbase5-private-dev
    # the Qt 6 build (QT_MAJOR_VERSION=6): Core5Compat for QTextCodec, the
    # tools for UiTools (the build benchmark, which needs Qt's OpenGL), the
    # xcb and offscreen platforms
    qt6-base-dev qt6-base-private-dev qt6-base-dev-tools qt6-5compat-dev qt6-tools-dev libqt6opengl6-dev qt6-qpa-plugins
    xvfb xauth xdotool openbox x11-utils imagemagick
    fonts-noto-core fonts-dejavu-core
    # the AT-SPI end-to-end test: a session bus, the accessibility bus and
    # registry, and a reader client
    dbus at-spi2-core python3-pyatspi
    # the fuzz targets: Clang with its libFuzzer and sanitizer runtimes
    clang libclang-rt-dev
    # the ABI check of the shared library against its baseline (abidw, abidiff)
    abigail-tools
)

if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "setup-deps: no dpkg-query here; install these by hand: ${packages[*]}" >&2
    exit 0
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    echo "setup-deps: missing ${missing[*]}; run as root or install sudo" >&2
    exit 1
fi

echo "setup-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
