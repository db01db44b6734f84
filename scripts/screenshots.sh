#!/usr/bin/env bash
# Screenshots of the client's views, taken from the real binary under Xvfb
# with openbox, into docs/ (the README shows them).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
docs="$root/docs"

# shellcheck source=lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=lib/layout.sh
source "$root/scripts/lib/layout.sh"

bash "$root/scripts/setup-deps.sh"
cmake -S "$root" -B "$build"
cmake --build "$build" -j"$(nproc)" --target VelQtNetDisk

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
app_pid=
cleanup() {
    if [[ -n "$app_pid" ]]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT

xsession_start 1600x1000
cd "$build/app"
./VelQtNetDisk &
app_pid=$!
window=
find_window() { window=$(client_window); [[ -n "$window" ]]; }
xsession_wait 150 find_window || { echo "screenshots: no client window" >&2; exit 1; }
sleep 0.5
mkdir -p "$docs"

# My Disk, with a few rows ticked and the pointer on a row.
first_row_y=$((ROWS_TOP + 14))
row_pitch=31
for row in 1 2 4; do
    click_in_window "$window" "$CHECK_COLUMN_X" $((first_row_y + row * row_pitch))
done
park_pointer "$window" 620 $((first_row_y + 6 * row_pitch))
sleep 0.5
shoot_window "$window" "$docs/mydisk.png"

# Transfer, with the pointer on a row's operation buttons.
click_in_window "$window" "$(nav_button_centre_x "$BTN_TRANSFER_X")" "$(nav_button_centre_y)"
park_pointer "$window" $((OPERATE_X + OP_BUTTONS_X + 14)) $((TRANSFER_GRID_Y + GRID_HEADER_H + 2 * row_pitch + 14))
sleep 0.8
shoot_window "$window" "$docs/transfer.png"

# Share: the Transfer menu over the page that was showing.
click_in_window "$window" "$(nav_button_centre_x "$BTN_MYDISK_X")" "$(nav_button_centre_y)"
sleep 0.4
click_in_window "$window" "$(nav_button_centre_x "$BTN_SHARE_X")" "$(nav_button_centre_y)"
park_pointer "$window" 700 420
sleep 0.8
shoot_window "$window" "$docs/share.png"

click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$BTN_CLOSE_RIGHT")" "$(caption_button_centre_y)"
wait "$app_pid"
app_pid=
echo "screenshots: written to $docs"
