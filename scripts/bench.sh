#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/) and runs every one of them
# against its anchor, then prints the table of results: medians of
# interleaved rounds, the ratio to the anchor with its quartiles, and
# whether the target is met. Offscreen, and once more under Xvfb for the
# start-up row when Xvfb is there.
#
# The machine should be otherwise idle; on a shared one, read the quartiles.
set -euo pipefail

usage() {
    cat <<'EOF'
usage: bash scripts/bench.sh [--rounds N] [--row KEY]...

Builds the benchmarks (Release, in build-bench/ or $VELQ_BENCH_BUILD) and
prints the table of results against their anchors.

  --rounds N   recorded rounds per row (default 15, 31 for start-up)
  --row KEY    run only the rows of KEY (repeatable):
                 build, render, restyle              bench_build
                 grid-paint, grid-scroll             bench_grid
                 relayout-ceiling, window-resize,
                 relayout, build-scaling             bench_relayout
                 package                             bench_package
                 startup, startup-label,
                 startup-xvfb, startup-label-xvfb    bench_startup
  --help       this text

Exit status: 0 when the rows ran, whether or not their targets are met;
2 for a bad option; otherwise that of the build or benchmark that failed.
EOF
}

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VELQ_BENCH_BUILD:-$root/build-bench}
rounds=()
rows=()
chosen=()
while [[ $# -gt 0 ]]; do
    case "$1" in
    --help | -h)
        usage
        exit 0
        ;;
    --rounds | --row)
        if [[ -z "${2:-}" ]]; then
            usage >&2
            exit 2
        fi
        if [[ "$1" == --rounds ]]; then
            rounds=(--rounds "$2")
        else
            rows+=(--row "$2")
            chosen+=("$2")
        fi
        shift 2
        ;;
    *)
        echo "bench.sh: unknown option $1" >&2
        usage >&2
        exit 2
        ;;
    esac
done

# Whether the row KEY is to run: every row when none was chosen.
wanted() {
    [[ ${#chosen[@]} -eq 0 ]] && return 0
    local key
    for key in "${chosen[@]}"; do
        [[ "$key" == "$1" ]] && return 0
    done
    return 1
}

bash "$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target bench_build bench_grid bench_relayout bench_package \
    bench_startup bench_emptywindow bench_labelwindow velqbenchfirstframe VelQtNetDisk >/dev/null

results=$(mktemp)
trap 'rm -f "$results"' EXIT
bench=$build/bench
startup=("$bench/bench_startup")
# The client against a window with one label: the least any window that
# shows text pays, since its first text sets Qt's fonts up.
startup_args=("$build/app" "$bench/libvelqbenchfirstframe.so" "$build/app/VelQtNetDisk" "$bench/bench_labelwindow"
    "window with one label")
# For information: that window against an empty one, what setting Qt's
# fonts up costs.
label_args=("$build/app" "$bench/libvelqbenchfirstframe.so" "$bench/bench_labelwindow" "$bench/bench_emptywindow"
    "empty QWidget window")

export QT_QPA_PLATFORM=offscreen
declare -A program_rows=(
    [bench_build]="build render restyle"
    [bench_grid]="grid-paint grid-scroll"
    [bench_relayout]="relayout-ceiling window-resize relayout build-scaling"
    [bench_package]="package"
)
for program in bench_build bench_grid bench_relayout bench_package; do
    any=false
    for key in ${program_rows[$program]}; do
        if wanted "$key"; then
            any=true
        fi
    done
    $any || continue
    echo "== $program" >&2
    "$bench/$program" "${rounds[@]}" "${rows[@]}" | tee -a "$results" | grep -v '^ROW' >&2
done
if wanted startup || wanted startup-label; then
    echo "== start-up, offscreen" >&2
fi
if wanted startup; then
    "${startup[@]}" startup "start-up to the first painted frame, offscreen" 1.3 "${startup_args[@]}" "${rounds[@]}" \
        | tee -a "$results" | grep -v '^ROW' >&2
fi
if wanted startup-label; then
    "${startup[@]}" startup-label "an empty window with one label, offscreen" 0 "${label_args[@]}" "${rounds[@]}" \
        | tee -a "$results" | grep -v '^ROW' >&2
fi

if { wanted startup-xvfb || wanted startup-label-xvfb; } && command -v Xvfb >/dev/null 2>&1; then
    # shellcheck source=lib/xsession.sh
    source "$root/scripts/lib/xsession.sh"
    if xsession_start 1600x1000; then
        echo "== start-up, Xvfb" >&2
        if wanted startup-xvfb; then
            QT_QPA_PLATFORM=xcb "${startup[@]}" startup-xvfb "same under Xvfb" 1.2 "${startup_args[@]}" \
                "${rounds[@]}" | tee -a "$results" | grep -v '^ROW' >&2 || true
        fi
        if wanted startup-label-xvfb; then
            QT_QPA_PLATFORM=xcb "${startup[@]}" startup-label-xvfb "an empty window with one label, under Xvfb" 0 \
                "${label_args[@]}" "${rounds[@]}" | tee -a "$results" | grep -v '^ROW' >&2 || true
        fi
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
