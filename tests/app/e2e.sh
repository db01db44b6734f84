#!/usr/bin/env bash
# End-to-end test of the real client under Xvfb with openbox:
#
#     e2e.sh <path to VelQtNetDisk>
#
# Starts the binary in its own folder (where VizOdov.data lies), then drives
# it with xdotool and checks the screen: the Transfer view after a click on
# "btnTransfer", every row checked after a click on the header check box,
# the window dragged by its caption, filling the screen and coming back to
# the same place and size (by a caption double click and by "cbkMax"), and
# exit code 0 after "btnClose". Positions come from scripts/lib/layout.sh, which
# takes them from the layout documents. Exits 77 (skipped) without Xvfb.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
binary=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")

if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is not installed"
    exit 77
fi

# shellcheck source=../../scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
# shellcheck source=../../scripts/lib/layout.sh
source "$root/scripts/lib/layout.sh"

shots=${E2E_SHOTS:-$PWD/e2e-shots}
mkdir -p "$shots"
work=$(mktemp -d)
# The client must reach this display, whatever platform the caller set.
unset QT_QPA_PLATFORM
# Qt wants a private runtime folder; give it one rather than a warning.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

app_pid=
cleanup() {
    if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null || true
        wait "$app_pid" 2>/dev/null || true
    fi
    xsession_stop
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
check() {
    local what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}

# --- pixels -----------------------------------------------------------------

pixel() {
    convert "$1" -format "%[hex:u.p{$2,$3}]" info: | cut -c1-6
}

# True when colour $1 is within $3 of colour $2 in every channel.
near() {
    local a=$1 b=$2 tolerance=$3 i
    for i in 0 2 4; do
        local d=$((16#${a:i:2} - 16#${b:i:2}))
        ((d < 0)) && d=$((-d))
        ((d <= tolerance)) || return 1
    done
}

far() { ! near "$@"; }

# Share of dark pixels (below 60 % grey) in a region, as "0.0123".
dark_share() {
    convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace gray -threshold 60% \
        -format '%[fx:1-mean]' info:
}

# Number of pixels that differ between the same region of two screenshots.
changed_pixels() {
    local region="${5}x${6}+${3}+${4}"
    convert "$1" -crop "$region" +repage "$work/a.png"
    convert "$2" -crop "$region" +repage "$work/b.png"
    # compare reports the count on stderr and exits 1 when images differ.
    compare -metric AE -fuzz 2% "$work/a.png" "$work/b.png" null: 2>&1 | cut -d' ' -f1 || true
}

# The colours of a vertical strip, one "RRGGBB" a line.
strip_colours() {
    convert "$1" -crop "1x${4}+${2}+${3}" +repage -depth 8 txt:- |
        awk 'NR > 1 { sub("#", "", $3); print substr($3, 1, 6) }'
}

# Numeric comparisons of the measurements; text that is not a number fails.
is_number() { [[ "$1" =~ ^[0-9]+(\.[0-9]+)?(e[-+]?[0-9]+)?$ ]]; }
greater() { is_number "$1" && awk -v a="$1" -v b="$2" 'BEGIN { exit !(a + 0 > b + 0) }'; }
equal_zero() { is_number "$1" && awk -v a="$1" 'BEGIN { exit !(a + 0 == 0) }'; }

# --- the session ---------------------------------------------------------------

xsession_start 1600x1000
read -r screen_w screen_h < <(xdotool getdisplaygeometry)

cd "$(dirname "$binary")"
"$binary" &
app_pid=$!

window=
find_window() { window=$(client_window); [[ -n "$window" ]]; }
if ! xsession_wait 150 find_window; then
    echo "FAIL: the client window did not appear"
    exit 1
fi
has_size() { read -r _ _ w h < <(window_geometry "$window"); [[ "$w" == "$1" && "$h" == "$2" ]]; }
check "the window opens at its document size ${WINDOW_W}x${WINDOW_H}" \
    xsession_wait 50 has_size "$WINDOW_W" "$WINDOW_H"
park_pointer "$window" 700 420
sleep 0.5
shoot_window "$window" "$shots/start.png"

# --- Transfer view ---------------------------------------------------------------

click_in_window "$window" "$(nav_button_centre_x "$BTN_TRANSFER_X")" "$(nav_button_centre_y)"
park_pointer "$window" 700 420
sleep 0.8  # the 200 ms indicator animation and the repaints
shoot_window "$window" "$shots/transfer.png"

blue=2f6bff
upload_before=$(pixel "$shots/start.png" "$UPLOAD_PROBE_X" "$UPLOAD_PROBE_Y")
upload_after=$(pixel "$shots/transfer.png" "$UPLOAD_PROBE_X" "$UPLOAD_PROBE_Y")
check "My Disk page's Upload button shows at start (#$upload_before)" near "$upload_before" "$blue" 40
check "and is gone on the Transfer page (#$upload_after)" far "$upload_after" "$blue" 40

op_region=("$((OPERATE_X + OP_BUTTONS_X))" "$((TRANSFER_GRID_Y + GRID_HEADER_H))" "$OP_BUTTONS_W" "$OP_BUTTON_H")
ops_before=$(dark_share "$shots/start.png" "${op_region[@]}")
ops_after=$(dark_share "$shots/transfer.png" "${op_region[@]}")
check "no operation buttons at start ($ops_before)" equal_zero "$ops_before"
check "the Transfer grid draws its operation buttons ($ops_after)" greater "$ops_after" 0.01

menu_region=("$MENU_X" "$MENU_ONLY_TOP" "$((MENU_W - 2))" "$MENU_ONLY_H")
menu_before=$(dark_share "$shots/start.png" "${menu_region[@]}")
menu_after=$(dark_share "$shots/transfer.png" "${menu_region[@]}")
check "the My Disk menu has its later entries ($menu_before)" greater "$menu_before" 0.005
check "the Transfer menu has not ($menu_after)" equal_zero "$menu_after"

page_w=$((WINDOW_W - MAIN_X - 1)) page_h=$((WINDOW_H - MAIN_Y - 1))
page_changed=$(changed_pixels "$shots/start.png" "$shots/transfer.png" "$MAIN_X" "$MAIN_Y" "$page_w" "$page_h")
check "the page changed ($page_changed pixels)" greater "$page_changed" $((page_w * page_h / 20))

mark_new=$(pixel "$shots/transfer.png" "$(indicator_mark_x "$BTN_TRANSFER_X")" "$(indicator_mark_y)")
mark_old=$(pixel "$shots/transfer.png" "$(indicator_mark_x "$BTN_MYDISK_X")" "$(indicator_mark_y)")
check "the indicator sits under Transfer (#$mark_new)" near "$mark_new" ffffff 40
check "and left My Disk (#$mark_old)" far "$mark_old" ffffff 40

# --- header check box --------------------------------------------------------------

click_in_window "$window" "$(nav_button_centre_x "$BTN_MYDISK_X")" "$(nav_button_centre_y)"
park_pointer "$window" 700 420
sleep 0.8
shoot_window "$window" "$shots/mydisk.png"
click_in_window "$window" "$HEADER_CHECK_X" "$HEADER_CHECK_Y"
sleep 0.5
shoot_window "$window" "$shots/checked.png"

# In the column through the glyphs an unchecked box shows its grey outline,
# a checked one a run of blue.
unchecked_grey=b8c1cf
count_glyphs() {
    local colour run=0 blue_runs=0 grey=0
    while read -r colour; do
        if near "$colour" "$blue" 40; then
            run=$((run + 1))
        else
            ((run >= 6)) && blue_runs=$((blue_runs + 1))
            run=0
            near "$colour" "$unchecked_grey" 36 && grey=$((grey + 1))
        fi
    done
    ((run >= 6)) && blue_runs=$((blue_runs + 1))
    echo "$blue_runs $grey"
}
read -r blue_before grey_before < <(strip_colours "$shots/mydisk.png" "$CHECK_COLUMN_X" "$ROWS_TOP" $((GRID_BOTTOM - ROWS_TOP)) | count_glyphs)
read -r blue_after grey_after < <(strip_colours "$shots/checked.png" "$CHECK_COLUMN_X" "$ROWS_TOP" $((GRID_BOTTOM - ROWS_TOP)) | count_glyphs)
check "rows start unchecked ($blue_before checked, $grey_before outline pixels)" \
    eval '((blue_before == 0 && grey_before >= 20))'
check "every visible row is checked ($blue_after checked, $grey_after outline pixels)" \
    eval '((blue_after >= 15 && grey_after == 0))'
header_glyph=$(pixel "$shots/checked.png" "$CHECK_COLUMN_X" "$((HEADER_CHECK_Y - 4))")
check "the header box is checked (#$header_glyph)" near "$header_glyph" "$blue" 40

# --- drag, maximise and restore ---------------------------------------------------

has_geometry() {
    local x y w h
    read -r x y w h < <(window_geometry "$window")
    [[ "$x $y $w $h" == "$*" ]]
}

# A drag in the caption band, clear of the top buttons and the caption buttons.
read -r start_x start_y _ _ < <(window_geometry "$window")
xdotool mousemove --window "$window" "$CAPTION_GRIP_X" "$CAPTION_GRIP_Y" mousedown 1
for _ in 1 2 3 4 5; do
    xdotool mousemove_relative -- 14 9
    sleep 0.05
done
xdotool mouseup 1
moved="$((start_x + 70)) $((start_y + 45)) $WINDOW_W $WINDOW_H"
check "a caption drag moves the window by 70,45 to ($moved)" xsession_wait 50 has_geometry "$moved"

xdotool mousemove --window "$window" "$CAPTION_GRIP_X" "$CAPTION_GRIP_Y" click --repeat 2 --delay 80 1
check "a caption double click maximises the window" xsession_wait 50 has_geometry 0 0 "$screen_w" "$screen_h"
sleep 0.3
xdotool mousemove --window "$window" "$CAPTION_GRIP_X" "$CAPTION_GRIP_Y" click --repeat 2 --delay 80 1
check "and another restores it where it was ($moved)" xsession_wait 50 has_geometry "$moved"
sleep 0.3
check "and leaves it there ($(window_geometry "$window"))" has_geometry "$moved"

click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$CBK_MAX_RIGHT")" "$(caption_button_centre_y)"
check "cbkMax maximises the window to ${screen_w}x${screen_h}" xsession_wait 50 has_size "$screen_w" "$screen_h"
sleep 0.3
shoot_window "$window" "$shots/maximised.png"
read -r max_x max_y _ _ < <(window_geometry "$window")
check "the maximised window starts at the screen corner ($max_x,$max_y)" eval '((max_x == 0 && max_y == 0))'

click_in_window "$window" "$(caption_button_centre_x "$screen_w" "$CBK_MAX_RIGHT")" "$(caption_button_centre_y)"
check "cbkMax restores ${WINDOW_W}x${WINDOW_H} where it was ($moved)" xsession_wait 50 has_geometry "$moved"
sleep 0.3
check "and leaves it there ($(window_geometry "$window"))" has_geometry "$moved"

# --- close ----------------------------------------------------------------------------

click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$BTN_CLOSE_RIGHT")" "$(caption_button_centre_y)"
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
if xsession_wait 100 app_gone; then
    status=0
    wait "$app_pid" || status=$?
    app_pid=
    check "btnClose ends the client with exit code 0 (got $status)" eval '((status == 0))'
else
    check "btnClose ends the client" false
fi

if ((failures > 0)); then
    echo "$failures check(s) failed; screenshots in $shots"
    exit 1
fi
echo "all checks passed; screenshots in $shots"
