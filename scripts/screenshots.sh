#!/usr/bin/env bash
# Screenshots of the client's views, taken from the real binary under Xvfb
# with openbox, into docs/ (the README shows them): the three views at the
# window's own size, the window maximised on a 1920 x 1080 screen, and the
# My Disk view on a 2x screen (QT_SCALE_FACTOR=2) with a detail of it; then
# the same in the dark skin (--theme dark) as docs/dark-*.png.
#
# VELQ_BUILD_DIR names the build tree to use (default: build/).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="${VELQ_BUILD_DIR:-$root/build}"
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
# The client keeps its skin in the settings: these, never the user's.
export XDG_CONFIG_HOME="$work/config"
unset QT_QPA_PLATFORM
app_pid=
stop_client() {
    if [[ -n "$app_pid" ]]; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    app_pid=
}
cleanup() {
    stop_client
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT

window=
find_window() { window=$(client_window); [[ -n "$window" ]]; }
has_size() { read -r _ _ w h < <(window_geometry "$window"); [[ "$w" == "$1" && "$h" == "$2" ]]; }

# Starts the client (with the environment given as arguments, e.g.
# QT_SCALE_FACTOR=2, and the options in $client_options) and waits for its
# window at `expected_w` x `expected_h`.
client_options=()
start_client() {
    local expected_w=$1 expected_h=$2
    shift 2
    (cd "$build/app" && exec env "$@" ./VelQtNetDisk "${client_options[@]}") &
    app_pid=$!
    xsession_wait 150 find_window || { echo "screenshots: no client window" >&2; exit 1; }
    xsession_wait 50 has_size "$expected_w" "$expected_h" ||
        { echo "screenshots: the window is not ${expected_w}x${expected_h}" >&2; exit 1; }
    sleep 0.5
}

mkdir -p "$docs"
first_row_y=$((ROWS_TOP + 14))
row_pitch=31

# Every shot of one skin; `prefix` goes before the file names.
shoot_skin() {
    local prefix=$1
    # --- the window's own size, then maximised, on a 1920 x 1080 screen --------------

    xsession_start 1920x1080
    read -r screen_w screen_h < <(xdotool getdisplaygeometry)
    start_client "$WINDOW_W" "$WINDOW_H"

    # My Disk, with a few rows ticked and the pointer on a row.
    for row in 1 2 4; do
        click_in_window "$window" "$CHECK_COLUMN_X" $((first_row_y + row * row_pitch))
    done
    park_pointer "$window" 620 $((first_row_y + 6 * row_pitch))
    sleep 0.5
    shoot_window "$window" "$docs/${prefix}mydisk.png"

    # Transfer, with the pointer on a row's operation buttons.
    click_in_window "$window" "$(nav_button_centre_x "$BTN_TRANSFER_X")" "$(nav_button_centre_y)"
    park_pointer "$window" $((OPERATE_X + OP_BUTTONS_X + 14)) $((TRANSFER_GRID_Y + GRID_HEADER_H + 2 * row_pitch + 14))
    sleep 0.8
    shoot_window "$window" "$docs/${prefix}transfer.png"

    # Share: the Transfer menu over the page that was showing.
    click_in_window "$window" "$(nav_button_centre_x "$BTN_MYDISK_X")" "$(nav_button_centre_y)"
    sleep 0.4
    click_in_window "$window" "$(nav_button_centre_x "$BTN_SHARE_X")" "$(nav_button_centre_y)"
    park_pointer "$window" 700 420
    sleep 0.8
    shoot_window "$window" "$docs/${prefix}share.png"

    # Maximised: My Disk again, a row selected and the pointer on another; the
    # name column takes the width the screen adds.
    click_in_window "$window" "$(nav_button_centre_x "$BTN_MYDISK_X")" "$(nav_button_centre_y)"
    click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$CBK_MAX_RIGHT")" "$(caption_button_centre_y)"
    xsession_wait 50 has_size "$screen_w" "$screen_h" || { echo "screenshots: no maximised window" >&2; exit 1; }
    click_in_window "$window" 900 $((first_row_y + 3 * row_pitch))
    park_pointer "$window" 1400 $((first_row_y + 8 * row_pitch))
    sleep 0.8
    shoot_window "$window" "$docs/${prefix}maximised.png"

    click_in_window "$window" "$(caption_button_centre_x "$screen_w" "$BTN_CLOSE_RIGHT")" "$(caption_button_centre_y)"
    wait "$app_pid"
    app_pid=
    xsession_stop

    # --- a 2x screen ----------------------------------------------------------------------
    #
    # Every position doubles; the window is 2520 x 1520 device pixels.

    xsession_start 2600x1600
    start_client $((2 * WINDOW_W)) $((2 * WINDOW_H)) QT_SCALE_FACTOR=2
    for row in 1 2 4; do
        click_in_window "$window" $((2 * CHECK_COLUMN_X)) $((2 * (first_row_y + row * row_pitch)))
    done
    park_pointer "$window" $((2 * 620)) $((2 * (first_row_y + 6 * row_pitch)))
    sleep 0.8
    shoot_window "$window" "$docs/${prefix}mydisk-2x.png"
    # The top-left corner at its device pixels: caption, menu, toolbar, first rows.
    convert "$docs/${prefix}mydisk-2x.png" -crop 1200x760+0+0 +repage "$docs/${prefix}mydisk-2x-detail.png"

    click_in_window "$window" $((2 * $(caption_button_centre_x "$WINDOW_W" "$BTN_CLOSE_RIGHT"))) \
        $((2 * $(caption_button_centre_y)))
    wait "$app_pid"
    app_pid=
}

shoot_skin ""
client_options=(--theme dark)
shoot_skin dark-
echo "screenshots: written to $docs"
