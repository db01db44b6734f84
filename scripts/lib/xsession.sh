# A private X display for driving the real client: Xvfb plus openbox, so
# maximising and window states behave as under a real window manager.
# Source this file, then:
#
#     xsession_start 1600x1000 || exit 1   # sets DISPLAY
#     ...
#     xsession_stop
#
# Helpers for the client's window and its screenshots follow below.

XSESSION_XVFB_PID=
XSESSION_WM_PID=
XSESSION_FONT_DIR=

# The font packages the set-up script installs: the programs started on the
# display see these fonts and no others.
XSESSION_FONT_PACKAGES=(fonts-noto-core fonts-dejavu-core)

# Polls `command...` every 0.1 s until it succeeds or `tenths` polls passed.
xsession_wait() {
    local tenths=$1
    shift
    local i
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    return 1
}

xsession_wm_running() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'
}

# Points FONTCONFIG_FILE at a configuration that is the system's own with
# every font file outside XSESSION_FONT_PACKAGES rejected. What fontconfig
# picks for a family the documents name ("Microsoft YaHei", "Arial") then
# does not depend on the fonts a machine happens to have (recommends, CJK
# fonts, a user's own), and neither do the screenshots. Without dpkg-query
# the system's configuration stays as it is.
xsession_pin_fonts() {
    command -v dpkg-query >/dev/null 2>&1 || return 0
    local files
    files=$(dpkg-query -L "${XSESSION_FONT_PACKAGES[@]}" 2>/dev/null | grep -E '\.(ttf|otf|ttc|pfb)$') || return 0
    XSESSION_FONT_DIR=$(mktemp -d)
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        echo '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
        echo "  <cachedir>$XSESSION_FONT_DIR/cache</cachedir>"
        echo '  <selectfont>'
        echo '    <acceptfont>'
        # Folders are filtered like files while fontconfig scans, so the
        # folders that lead to the accepted files are accepted as well.
        local file
        {
            while IFS= read -r file; do
                echo "$file"
                while [[ "$file" == /*/* ]]; do
                    file=${file%/*}
                    echo "$file"
                done
            done <<<"$files"
        } | sort -u | sed 's|.*|      <glob>&</glob>|'
        echo '    </acceptfont>'
        echo '    <rejectfont><glob>*</glob></rejectfont>'
        echo '  </selectfont>'
        echo '</fontconfig>'
    } >"$XSESSION_FONT_DIR/fonts.conf"
    export FONTCONFIG_FILE="$XSESSION_FONT_DIR/fonts.conf"
}

xsession_start() {
    local size=${1:-1600x1000}
    local number_file
    xsession_pin_fonts
    number_file=$(mktemp)
    # Xvfb picks a free display itself and writes its number to fd 3.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
    XSESSION_XVFB_PID=$!
    if ! xsession_wait 100 test -s "$number_file"; then
        echo "xsession: Xvfb did not start" >&2
        rm -f "$number_file"
        xsession_stop
        return 1
    fi
    export DISPLAY=":$(tr -dc '0-9' <"$number_file")"
    rm -f "$number_file"
    if ! xsession_wait 100 xdpyinfo; then
        echo "xsession: display $DISPLAY does not answer" >&2
        xsession_stop
        return 1
    fi
    openbox >/dev/null 2>&1 &
    XSESSION_WM_PID=$!
    if ! xsession_wait 100 xsession_wm_running; then
        echo "xsession: openbox did not start" >&2
        xsession_stop
        return 1
    fi
}

xsession_stop() {
    local pid
    for pid in "$XSESSION_WM_PID" "$XSESSION_XVFB_PID"; do
        if [[ -n "$pid" ]]; then
            kill "$pid" 2>/dev/null || true
            wait "$pid" 2>/dev/null || true
        fi
    done
    XSESSION_WM_PID=
    XSESSION_XVFB_PID=
    if [[ -n "$XSESSION_FONT_DIR" ]]; then
        rm -rf "$XSESSION_FONT_DIR"
        unset FONTCONFIG_FILE
        XSESSION_FONT_DIR=
    fi
}

# The visible top-level window of the client, or nothing.
client_window() {
    xdotool search --onlyvisible --class VelQtNetDisk 2>/dev/null | head -n 1
}

# "X Y W H" of a window, from xdotool.
window_geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '
        $1 == "X" { x = $2 } $1 == "Y" { y = $2 }
        $1 == "WIDTH" { w = $2 } $1 == "HEIGHT" { h = $2 }
        END { print x, y, w, h }'
}

# Clicks at (x, y) in window coordinates.
click_in_window() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Parks the pointer at (x, y) of the window, where nothing reacts to hover.
park_pointer() {
    xdotool mousemove --window "$1" "$2" "$3"
}

# Screenshot of one window into a PNG.
shoot_window() {
    import -window "$1" "$2"
}
