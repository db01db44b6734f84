#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs every one of them
# against its anchor, then prints the table of results: medians of
# interleaved rounds, the ratio to the anchor with its quartiles, and
# whether the target is met. Offscreen, and once more under Xvfb for the
# start-up row when Xvfb is there.
#
#     bash scripts/bench.sh [--rounds N]
#
# The machine should be otherwise idle; on a shared one, read the quartiles.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELQ_BENCH_BUILD:-$root/build-bench}
rounds=()
if [[ "${1:-}" == "--rounds" && -n "${2:-}" ]]; then
    rounds=(--rounds "$2")
fi

bash "$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_build bench_grid bench_relayout bench_package \
    bench_startup bench_emptywindow bench_labelwindow velqbenchfirstframe VelQtNetDisk >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
bench=$build/bench
startup=("$bench/bench_startup")
startup_args=("$build/app" "$bench/libvelqbenchfirstframe.so" "$build/app/VelQtNetDisk" "$bench/bench_emptywindow")
# For information: the same window with one label against the empty one,
# what setting Qt's fonts up costs any window that shows text.
label_args=("$build/app" "$bench/libvelqbenchfirstframe.so" "$bench/bench_labelwindow" "$bench/bench_emptywindow")

export QT_QPA_PLATFORM=offscreen
for program in bench_build bench_grid bench_relayout bench_package; do
    echo "== $program" >&2
    "$bench/$program" "${rounds[@]}" | tee -a "$results" | grep -v '^ROW' >&2
done
echo "== start-up, offscreen" >&2
"${startup[@]}" startup "start-up to the first painted frame, offscreen" 1.5 "${startup_args[@]}" "${rounds[@]}" \
    | tee -a "$results" | grep -v '^ROW' >&2
"${startup[@]}" startup-label "an empty window with one label, offscreen" 0 "${label_args[@]}" "${rounds[@]}" \
    | tee -a "$results" | grep -v '^ROW' >&2

if command -v Xvfb >/dev/null 2>&1; then
    # shellcheck source=lib/xsession.sh
    source "$root/scripts/lib/xsession.sh"
    if xsession_start 1600x1000; then
        echo "== start-up, Xvfb" >&2
        QT_QPA_PLATFORM=xcb "${startup[@]}" startup-xvfb "same under Xvfb" 1.15 "${startup_args[@]}" "${rounds[@]}" \
            | tee -a "$results" | grep -v '^ROW' >&2 || true
        QT_QPA_PLATFORM=xcb "${startup[@]}" startup-label-xvfb "an empty window with one label, under Xvfb" 0 "${label_args[@]}" "${rounds[@]}" \
            | tee -a "$results" | grep -v '^ROW' >&2 || true
        xsession_stop
    fi
fi

echo
echo "| benchmark | this library | anchor | ratio (quartiles) | target | met | rounds |"
echo "|---|---|---|---|---|---|---|"
awk -F'\t' '$1 == "ROW" {
    target = ($10 + 0 > 0) ? "<= " $10 : "-";
    met = ($10 + 0 > 0) ? (($7 + 0 <= $10 + 0) ? "yes" : "no") : "-";
    printf "| %s | %s | %s: %s | %s (%s-%s) | %s | %s | %s |\n", $3, $4, $5, $6, $7, $8, $9, target, met, $11
}' "$results"
