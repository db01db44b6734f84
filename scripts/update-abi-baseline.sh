#!/usr/bin/env bash
# Writes the ABI baselines (abi/<library>-<soversion>.abi) from the Qt 5 and
# the Qt 6 build, the folders scripts/run-tests.sh uses (VELQ_BUILD_DIR, by
# default build/ and build-qt6/ in the checkout), or from the build folders
# given. Each is built first. A baseline changes in the commit that changes
# the ABI on purpose, together with the SONAME (VERSION in project());
# additions need no new baseline.
#
#   scripts/update-abi-baseline.sh [<build folder>...]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [[ $# -gt 0 ]]; then
    builds=("$@")
else
    build=${VELQ_BUILD_DIR:-$root/build}
    builds=("$build" "$build-qt6")
fi

for dir in "${builds[@]}"; do
    if [[ ! -f "$dir/CMakeCache.txt" ]]; then
        echo "update-abi-baseline: $dir is no configured build; configure it first (scripts/run-tests.sh does)" >&2
        exit 1
    fi
    cmake --build "$dir" -j"$(nproc)" --target abi-baseline
done
