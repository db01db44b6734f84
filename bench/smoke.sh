#!/usr/bin/env bash
# Runs every benchmark program once at small sizes: they must start, build
# what they compare and finish. The figures they print mean nothing here.
set -euo pipefail
build=$1 grid=$2 relayout=$3 package=$4 startup=$5 empty=$6 label=$7 shim=$8 client=$9 clientdir=${10}
for program in "$build" "$grid" "$relayout" "$package"; do
    "$program" --smoke >/dev/null
done
"$startup" startup "start-up" 0 "$clientdir" "$shim" "$client" "$label" "one label" --smoke >/dev/null
"$startup" startup-label "one label" 0 "$clientdir" "$shim" "$label" "$empty" "empty window" --smoke >/dev/null
echo "bench smoke: every benchmark ran"
