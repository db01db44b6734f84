#!/usr/bin/env bash
# Runs the libFuzzer targets of a VELQ_FUZZING build side by side, each for
# a bounded time:
#
#     run-fuzzers.sh <build folder> [seconds per target, default 60]
#
# Every target starts from the committed seeds (tests/fuzz/corpus), the
# package documents and the generated seed packages, with the dictionary
# tests/fuzz/velq.dict, and keeps what it finds in <build>/fuzz-corpus/.
# A crash, a leak, undefined behaviour, a Qt warning, an input that takes
# longer than 20 s or a single allocation above 2 GB stops the target; its
# input is kept in <build>/fuzz-artifacts/ and the script fails.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=${2:-60}
fuzz="$build/tests/fuzz"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

declare -A seeds=(
    [fuzz_layout]="$root/tests/fuzz/corpus/layout $root/package"
    [fuzz_style]="$root/tests/fuzz/corpus/style $fuzz/seeds/style"
    [fuzz_package]="$fuzz/seeds/package"
    [fuzz_json]="$root/tests/fuzz/corpus/layout $root/tests/fuzz/corpus/style $root/package"
)

mkdir -p "$build/fuzz-artifacts"
# Documents name images and other documents by relative paths: nothing
# there for them to find.
work="$runtime/work"
mkdir "$work"
cd "$work"
pids=()
for target in fuzz_layout fuzz_style fuzz_package fuzz_json; do
    corpus="$build/fuzz-corpus/$target"
    mkdir -p "$corpus"
    # shellcheck disable=SC2086 # the seed folders are separate words
    "$fuzz/$target" -max_total_time="$seconds" -timeout=20 -max_len=16384 \
        -dict="$root/tests/fuzz/velq.dict" -print_final_stats=1 \
        -artifact_prefix="$build/fuzz-artifacts/$target-" \
        "$corpus" ${seeds[$target]} >"$build/fuzz-artifacts/$target.log" 2>&1 &
    pids+=("$!")
done

failed=0
index=0
for target in fuzz_layout fuzz_style fuzz_package fuzz_json; do
    log="$build/fuzz-artifacts/$target.log"
    if wait "${pids[$index]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1)
        echo "fuzz: $target: ${runs:-?} inputs in ${seconds} s, $coverage"
    else
        echo "fuzz: $target FAILED; the end of $log:"
        tail -n 60 "$log"
        failed=1
    fi
    index=$((index + 1))
done
exit "$failed"
