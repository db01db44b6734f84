#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, the
# end-to-end test of the real binary included. Fails on any failure.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

bash "$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -DVELQ_WERROR=ON
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure
