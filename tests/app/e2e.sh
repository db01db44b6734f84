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
# exit code 0 after "btnClose". The theme button switches to the dark skin
# and back in place (the view, the checked rows, the selection and the
# scroll position stay; back, the window is the same to the pixel), and a
# client started with "--theme dark" shows the dark skin. Then, from plain documents, a window that
# asks for 33000 x 33000: held to 8192 a side, painted and closed with exit
# code 0. Positions come from scripts/lib/layout.sh, which takes them from
# the layout documents. Exits 77 (skipped) without Xvfb.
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

work=$(mktemp -d)
# Screenshots go to the private folder; they are kept in E2E_SHOTS (or
# ./e2e-shots) only when a check fails.
shots="$work/shots"
mkdir -p "$shots"
# The client must reach this display, whatever platform the caller set.
unset QT_QPA_PLATFORM
# Qt wants a private runtime folder; give it one rather than a warning.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The theme button saves its choice: into this folder, never the user's.
export XDG_CONFIG_HOME="$work/config"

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

# shellcheck source=../../scripts/lib/check.sh
source "$root/scripts/lib/check.sh"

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

# Whether two screenshots are the same, pixel for pixel.
same_image() {
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1 || true)
    [[ "$differing" == 0 ]]
}

# Shoots window $1 (an id, or "root" for the screen) into $2 until two
# shots in a row are alike (repaints and animations are over) and
# `predicate... file` holds, for at most $3 shots a tenth of a second apart.
shoot_settled() {
    local window=$1 file=$2 tries=$3 i
    shift 3
    local previous="$work/previous.png"
    rm -f "$previous"
    for ((i = 0; i < tries; i++)); do
        # A grab of a very large window may take long; give up on one.
        if ! timeout 20 import -window "$window" "$file"; then
            sleep 0.1
            continue
        fi
        if [[ -f "$previous" ]] && same_image "$file" "$previous" && { (($# == 0)) || "$@" "$file"; }; then
            return 0
        fi
        cp "$file" "$previous"
        sleep 0.1
    done
    return 1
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
blue=2f6bff
upload_shown() { near "$(pixel "$1" "$UPLOAD_PROBE_X" "$UPLOAD_PROBE_Y")" "$blue" 40; }
indicator_under() { near "$(pixel "$2" "$(indicator_mark_x "$1")" "$(indicator_mark_y)")" ffffff 40; }
transfer_shown() { ! upload_shown "$1" && indicator_under "$BTN_TRANSFER_X" "$1"; }
mydisk_shown() { upload_shown "$1" && indicator_under "$BTN_MYDISK_X" "$1"; }

park_pointer "$window" 700 420
check "the window settles on the My Disk view" shoot_settled "$window" "$shots/start.png" 50 mydisk_shown

# --- Transfer view ---------------------------------------------------------------

click_in_window "$window" "$(nav_button_centre_x "$BTN_TRANSFER_X")" "$(nav_button_centre_y)"
park_pointer "$window" 700 420
# Until the 200 ms indicator animation and the repaints are over.
check "the window settles on the Transfer view" shoot_settled "$window" "$shots/transfer.png" 50 transfer_shown

upload_before=$(pixel "$shots/start.png" "$UPLOAD_PROBE_X" "$UPLOAD_PROBE_Y")
upload_after=$(pixel "$shots/transfer.png" "$UPLOAD_PROBE_X" "$UPLOAD_PROBE_Y")
check "My Disk page's Upload button shows at start (#$upload_before)" near "$upload_before" "$blue" 40
check "and is gone on the Transfer page (#$upload_after)" far "$upload_after" "$blue" 40

op_region=("$((OPERATE_X + OP_BUTTONS_X))" "$((TRANSFER_GRID_Y + GRID_HEADER_H))" "$OP_BUTTONS_W" "$OP_BUTTON_H")
# The My Disk list's stretched columns reach under that region at start.
ops_changed=$(changed_pixels "$shots/start.png" "$shots/transfer.png" "${op_region[@]}")
ops_after=$(dark_share "$shots/transfer.png" "${op_region[@]}")
check "the operation buttons come with the Transfer page ($ops_changed pixels)" \
    greater "$ops_changed" $((OP_BUTTONS_W * OP_BUTTON_H / 20))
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
check "the window settles back on the My Disk view" shoot_settled "$window" "$shots/mydisk.png" 50 mydisk_shown
click_in_window "$window" "$HEADER_CHECK_X" "$HEADER_CHECK_Y"
header_checked() { near "$(pixel "$1" "$CHECK_COLUMN_X" "$((HEADER_CHECK_Y - 4))")" "$blue" 40; }
check "the window settles with the header box checked" shoot_settled "$window" "$shots/checked.png" 50 header_checked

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

# --- the theme button ----------------------------------------------------------------
#
# The list scrolled and a row selected first, so that there is state to keep.

# Every channel of the caption behind the top buttons below 0x40.
caption_dark() {
    local c
    c=$(pixel "$1" "$CAPTION_GRIP_X" "$CAPTION_GRIP_Y")
    ((16#${c:0:2} < 64 && 16#${c:2:2} < 64 && 16#${c:4:2} < 64))
}
caption_light() { ! caption_dark "$1"; }
theme_x=$(caption_button_centre_x "$WINDOW_W" "$CBK_THEME_RIGHT")
theme_y=$(caption_button_centre_y)
xdotool mousemove --window "$window" 700 400 click 5 click 5 click 5
click_in_window "$window" 700 $((ROWS_TOP + 3 * 31 + 14))
park_pointer "$window" "$CAPTION_GRIP_X" 50
check "the scrolled list with a selected row settles" shoot_settled "$window" "$shots/theme-light.png" 50 caption_light
click_in_window "$window" "$theme_x" "$theme_y"
park_pointer "$window" "$CAPTION_GRIP_X" 50
check "the theme button turns the caption dark" shoot_settled "$window" "$shots/theme-dark.png" 50 caption_dark
theme_changed=$(changed_pixels "$shots/theme-light.png" "$shots/theme-dark.png" 0 0 "$WINDOW_W" "$WINDOW_H")
check "the dark skin changes the window ($theme_changed pixels)" greater "$theme_changed" 50000
# The dark skin's checked boxes are a blue within reach of the light one's.
read -r blue_dark grey_dark < <(strip_colours "$shots/theme-dark.png" "$CHECK_COLUMN_X" "$ROWS_TOP" $((GRID_BOTTOM - ROWS_TOP)) | count_glyphs)
check "the rows stay checked in the dark skin ($blue_dark checked)" eval '((blue_dark >= 15))'
dark_upload=2a5cd6
check "the My Disk view stays" near "$(pixel "$shots/theme-dark.png" "$UPLOAD_PROBE_X" "$UPLOAD_PROBE_Y")" "$dark_upload" 40
click_in_window "$window" "$theme_x" "$theme_y"
park_pointer "$window" "$CAPTION_GRIP_X" 50
check "the theme button turns the caption light again" shoot_settled "$window" "$shots/theme-back.png" 50 caption_light
# Scroll position, selection, checked rows and view are all in the picture.
check "back in the light skin the window is the first one, pixel for pixel" \
    same_image "$shots/theme-light.png" "$shots/theme-back.png"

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
shot_size() { [[ "$(identify -format '%wx%h' "$3")" == "$1x$2" ]]; }
check "the maximised window settles" shoot_settled "$window" "$shots/maximised.png" 50 shot_size "$screen_w" "$screen_h"
read -r max_x max_y _ _ < <(window_geometry "$window")
check "the maximised window starts at the screen corner ($max_x,$max_y)" eval '((max_x == 0 && max_y == 0))'

click_in_window "$window" "$(caption_button_centre_x "$screen_w" "$CBK_MAX_RIGHT")" "$(caption_button_centre_y)"
check "cbkMax restores ${WINDOW_W}x${WINDOW_H} where it was ($moved)" xsession_wait 50 has_geometry "$moved"
sleep 0.3
check "and leaves it there ($(window_geometry "$window"))" has_geometry "$moved"
# Painted at the restored size before the close button is looked for.
check "the restored window settles" shoot_settled "$window" "$shots/restored.png" 50 shot_size "$WINDOW_W" "$WINDOW_H"

# --- maximised, a row's look spans the card -------------------------------------------
#
# The name column takes the width the maximised window adds ("stretchColumn"
# 0), so a selected row runs from the grid's left edge to its vertical bar,
# past where the demo's 450 + 170 + 170 pixels of columns end; restored, it
# still does.

span_selected=e6eeff # "grid.row.sel"
span_row_y=$((ROWS_TOP + 3 * 31 + 15))
span_shot="$shots/maximised-row.png"
span_reaches() {
    shoot_window "$window" "$span_shot"
    near "$(pixel "$span_shot" "$1" "$span_row_y")" "$span_selected" 6
}
click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$CBK_MAX_RIGHT")" "$(caption_button_centre_y)"
if xsession_wait 50 has_size "$screen_w" "$screen_h"; then
    # Row 3 of My Disk, clear of its check box; the pointer then rests on the
    # side menu so that no row shows the hover look.
    click_in_window "$window" 700 "$span_row_y"
    park_pointer "$window" 100 600
    span_edge=$(grid_viewport_right "$screen_w")
    check "maximised, the selected row reaches the vertical bar at x $span_edge" \
        xsession_wait 30 span_reaches "$span_edge"
    span_left=$(pixel "$span_shot" $((GRID_X + 1)) "$span_row_y")
    span_middle=$(pixel "$span_shot" $((GRID_X + 450 + 170 + 170 + 40)) "$span_row_y")
    check "from the grid's left edge (#$span_left)" near "$span_left" "$span_selected" 6
    check "and past the 790 pixels of set widths (#$span_middle)" near "$span_middle" "$span_selected" 6
    click_in_window "$window" "$(caption_button_centre_x "$screen_w" "$CBK_MAX_RIGHT")" "$(caption_button_centre_y)"
    check "restored to ${WINDOW_W}x${WINDOW_H}" xsession_wait 50 has_size "$WINDOW_W" "$WINDOW_H"
    span_edge=$(grid_viewport_right "$WINDOW_W")
    check "restored, the selected row still reaches the vertical bar at x $span_edge" \
        xsession_wait 30 span_reaches "$span_edge"
else
    check "cbkMax maximises the window for the row check" false
fi

# --- close ----------------------------------------------------------------------------

click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$BTN_CLOSE_RIGHT")" "$(caption_button_centre_y)"
app_gone() { ! kill -0 "$app_pid" 2>/dev/null; }
# Waits for the client to end and checks it ended with exit code 0.
expect_exit_zero() {
    local what=$1 tenths=${2:-100} status=0
    if xsession_wait "$tenths" app_gone; then
        wait "$app_pid" || status=$?
        app_pid=
        check "$what with exit code 0 (got $status)" eval '((status == 0))'
    else
        check "$what" false
    fi
}
expect_exit_zero "btnClose ends the client"

# --- the operation buttons of a Transfer row ----------------------------------------
#
# A client of its own. A click on row 0's delete button removes the row, so
# row 1 moves up into its place; one on its pause button turns the row's
# file icon into the paused tile. The buttons are those of "colTemp" in
# Transfer.json: 28 wide at x 16 (pause) and 88 (delete), centred on the
# row. Rows are as high as QHeaderView makes them for the font; their
# bottom borders (#f0f2f6 in "grid.row") tell.

if [[ -n "$app_pid" ]]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
fi
(cd "$(dirname "$binary")" && exec "$binary") &
app_pid=$!
window=
if ! xsession_wait 150 find_window; then
    check "a client opens for the row buttons" false
else
    rows_top=$((TRANSFER_GRID_Y + GRID_HEADER_H))
    row_y() { echo $((rows_top + $1 * row_h + row_h / 2)); }
    # The pointer off the grid, so no row shows its hover look.
    away() { park_pointer "$window" 100 $((WINDOW_H - 40)); sleep 0.5; }
    # Pixels that differ between a row of one shot and a row of another,
    # the text columns only, clear of the row borders.
    row_diff() {
        local y1=$((rows_top + $2 * row_h + 3)) y2=$((rows_top + $4 * row_h + 3))
        local region_w=$((OPERATE_X - TRANSFER_GRID_X)) region_h=$((row_h - 6))
        convert "$1" -crop "${region_w}x${region_h}+${TRANSFER_GRID_X}+${y1}" +repage "$work/r1.png"
        convert "$3" -crop "${region_w}x${region_h}+${TRANSFER_GRID_X}+${y2}" +repage "$work/r2.png"
        compare -metric AE -fuzz 2% "$work/r1.png" "$work/r2.png" null: 2>&1 | cut -d' ' -f1 || true
    }

    click_in_window "$window" "$(nav_button_centre_x "$BTN_TRANSFER_X")" "$(nav_button_centre_y)"
    away
    shoot_window "$window" "$shots/rows-start.png"
    # Down an empty part of column 0: the distance between two borders.
    row_h=$(strip_colours "$shots/rows-start.png" $((TRANSFER_GRID_X + 300)) "$rows_top" 200 |
        awk 'tolower($1) == "f0f2f6" { if (last) { print NR - last; exit } last = NR }')
    check "rows have borders to measure them by (${row_h:-none} pixels apart)" eval '[[ "$row_h" =~ ^[0-9]+$ ]] && ((row_h >= 20 && row_h <= 60))'
    [[ "$row_h" =~ ^[0-9]+$ ]] || row_h=30
    click_in_window "$window" $((OPERATE_X + 88 + 14)) "$(row_y 0)"
    away
    shoot_window "$window" "$shots/rows-deleted.png"
    # The row that takes row 0's place is selected then (the grid keeps one
    # row selected), so the shift is seen on the row after it.
    gone=$(row_diff "$shots/rows-start.png" 0 "$shots/rows-deleted.png" 0)
    moved=$(row_diff "$shots/rows-start.png" 2 "$shots/rows-deleted.png" 1)
    check "delete takes row 0 away ($gone pixels of it changed)" greater "$gone" 20
    check "and the rows after it move up a row ($moved pixels differ)" equal_zero "$moved"

    click_in_window "$window" $((OPERATE_X + 16 + 14)) "$(row_y 0)"
    away
    shoot_window "$window" "$shots/rows-paused.png"
    icon_changed=$(changed_pixels "$shots/rows-deleted.png" "$shots/rows-paused.png" \
        "$TRANSFER_GRID_X" $((rows_top + 3)) 34 $((row_h - 6)))
    rest_changed=$(changed_pixels "$shots/rows-deleted.png" "$shots/rows-paused.png" \
        $((TRANSFER_GRID_X + 40)) $((rows_top + 3)) $((OPERATE_X - TRANSFER_GRID_X - 40)) $((row_h - 6)))
    check "pause turns the row's icon ($icon_changed pixels changed)" greater "$icon_changed" 50
    check "and leaves its texts ($rest_changed pixels changed)" equal_zero "$rest_changed"

    click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$BTN_CLOSE_RIGHT")" "$(caption_button_centre_y)"
fi
expect_exit_zero "that client closes"

# --- started with --theme dark ---------------------------------------------------------

if [[ -n "$app_pid" ]]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
fi
"$binary" --theme dark &
app_pid=$!
window=
if ! xsession_wait 150 find_window; then
    check "the client started with --theme dark opens a window" false
else
    park_pointer "$window" "$CAPTION_GRIP_X" 50
    check "started with --theme dark, the caption is dark" shoot_settled "$window" "$shots/dark-start.png" 50 caption_dark
    page_pixel=$(pixel "$shots/dark-start.png" $((MAIN_X + 4)) $((MAIN_Y + 4)))
    check "and so is the page (#$page_pixel)" eval '((16#${page_pixel:0:2} < 64 && 16#${page_pixel:2:2} < 64 && 16#${page_pixel:4:2} < 64))'
    click_in_window "$window" "$(caption_button_centre_x "$WINDOW_W" "$BTN_CLOSE_RIGHT")" "$(caption_button_centre_y)"
    expect_exit_zero "it closes"
fi

# --- a document asking for a 33000 x 33000 window ----------------------------------
#
# X11 refuses a shared-memory backing store that large, and Qt then flushed
# into the refused one. The window is held to 8192 a side; the client paints
# it, stays alive and closes normally. Plain documents, no package: the
# package's own Mainframe.json would win over the edited one.

if [[ -n "$app_pid" ]]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
fi
big="$work/big"
mkdir "$big"
cp "$root"/package/*.json "$big/"
sed -i -E '0,/"w": *[0-9]+/s//"w": 33000/; 0,/"h": *[0-9]+/s//"h": 33000/' "$big/Mainframe.json"
(cd "$big" && exec "$binary") &
app_pid=$!
window=
if ! xsession_wait 150 find_window; then
    check "the 33000 x 33000 document opens a window" false
else
    check "the 33000 x 33000 document opens an 8192x8192 window" xsession_wait 50 has_size 8192 8192
    # An expose of the whole window paints and flushes all of it. The screen
    # rather than the window is grabbed (grabbing a window this large, or a
    # larger one should the bound fail, takes too long), until the window's
    # first visible corner shows its plain caption (or, placed partly off
    # the screen, its plain page) instead of the root's weave pattern and
    # the picture holds still. The probe keeps clear of the window's
    # one-pixel frame, which is on the screen when the window is placed at
    # the screen's corner.
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    read -r huge_x huge_y _ _ < <(window_geometry "$window")
    probe_x=$((huge_x < 0 ? 0 : huge_x + 2)) probe_y=$((huge_y < 0 ? 0 : huge_y + 2))
    corner_plain() {
        equal_zero "$(convert "$1" -crop "20x20+${probe_x}+${probe_y}" +repage -format '%[fx:standard_deviation]' info:)"
    }
    check "the large window at ($huge_x,$huge_y) is painted" shoot_settled root "$shots/huge.png" 30 corner_plain
    peak_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null || echo none)
    check "the client survives painting it (peak ${peak_kb} kB)" eval '! app_gone'
    check "and holds under 600 MB" eval '[[ "$peak_kb" =~ ^[0-9]+$ ]] && ((peak_kb < 600 * 1024))'
    # Its close button lies off the screen: the window manager closes it,
    # once the window is active again. Tearing down a backing store of
    # 8192 x 8192 takes its time on a busy machine of two cores.
    xdotool windowactivate --sync "$window" key alt+F4 >/dev/null 2>&1 || xdotool key alt+F4 || true
fi
expect_exit_zero "it closes" 300

if ((failures > 0)); then
    kept=${E2E_SHOTS:-$PWD/e2e-shots}
    mkdir -p "$kept"
    cp "$shots"/*.png "$kept"/ 2>/dev/null || true
    echo "$failures check(s) failed; screenshots in $kept"
    exit 1
fi
echo "all checks passed"
