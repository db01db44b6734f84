#!/usr/bin/env bash
# Builds the demo client and starts it in the folder that holds its package.
# Without a display it runs under xvfb-run.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

bash "$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" -j"$(nproc)" --target VelQtNetDisk

cd "$build/app"
if [[ -n "${DISPLAY:-}" ]]; then
    exec ./VelQtNetDisk
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" ./VelQtNetDisk
