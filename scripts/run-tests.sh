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
# Every test binary again with its functions in reverse order and twice
# over, and no files left behind. The two slowest binaries (the fuzzing and
# the windows without documents, some 15 s a run, three runs each) are left
# to a full `scripts/check-test-order.sh build`.
bash "$root/scripts/check-test-order.sh" "$build" "" 'tst_robustness|tst_velqtnetdisk_missing' |
    { grep -v -E '^(ok|skip) ' || true; }
