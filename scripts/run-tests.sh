#!/usr/bin/env bash
# Builds everything with warnings as errors and runs every test, the
# end-to-end test of the real binary included, in four stages:
#
#   1. the normal build against Qt 5 (build/) and its tests;
#   2. the same against Qt 6 (build-qt6/, -DQT_MAJOR_VERSION=6), every
#      test again, and both builds installed side by side;
#   3. the Qt 5 build with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-sanitize/), every test again;
#   4. the libFuzzer targets built with Clang (build-fuzz/), each run for
#      FUZZ_SECONDS (default 60); skipped without clang++.
#
# VELQ_BUILD_DIR moves the four folders (default: build in the checkout;
# the others get -qt6, -sanitize and -fuzz appended). Fails on any failure;
# prints what each stage took.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELQ_BUILD_DIR:-$root/build}
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

bash "$root/scripts/setup-deps.sh"

stage_start=0
begin() {
    echo "=== $1"
    stage_start=$SECONDS
}
end() {
    echo "=== $1: $((SECONDS - stage_start)) s"
}

begin "normal build"
cmake -S "$root" -B "$build" -DVELQ_WERROR=ON
cmake --build "$build" -j"$jobs"
end "normal build"
begin "normal tests"
(cd "$build" && ctest --output-on-failure -j"$jobs")
end "normal tests"
begin "test order"
# Every test binary again with its functions in reverse order and twice
# over, and no files left behind. The two slowest binaries (the fuzzing and
# the windows without documents, some 15 s a run, three runs each) are left
# to a full `scripts/check-test-order.sh build`.
bash "$root/scripts/check-test-order.sh" "$build" "" 'tst_robustness|tst_velqtnetdisk_missing' |
    { grep -v -E '^(ok|skip) ' || true; }
end "test order"

begin "qt6 build"
cmake -S "$root" -B "$build-qt6" -DVELQ_WERROR=ON -DQT_MAJOR_VERSION=6 -DVELQ_QT5_BUILD_DIR="$build"
cmake --build "$build-qt6" -j"$jobs"
end "qt6 build"
begin "qt6 tests"
(cd "$build-qt6" && ctest --output-on-failure -j"$jobs")
# What differs in the texts the two builds paint (information, no check).
bash "$root/scripts/compare-text-rendering.sh" "$build" "$build-qt6"
end "qt6 tests"

begin "sanitizer build"
cmake -S "$root" -B "$build-sanitize" -DVELQ_WERROR=ON -DVELQ_SANITIZE=ON
cmake --build "$build-sanitize" -j"$jobs"
end "sanitizer build"
begin "sanitizer tests"
(cd "$build-sanitize" && ctest --output-on-failure -j"$jobs")
end "sanitizer tests"

if ! command -v clang++ >/dev/null 2>&1; then
    echo "=== fuzzing: SKIPPED, no clang++"
    exit 0
fi
begin "fuzz build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build-fuzz" -DVELQ_WERROR=ON -DVELQ_FUZZING=ON
cmake --build "$build-fuzz" -j"$jobs" --target velq_fuzzers
end "fuzz build"
begin "fuzzing"
bash "$root/scripts/run-fuzzers.sh" "$build-fuzz" "$fuzz_seconds"
end "fuzzing"
