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

xsession_start() {
    local size=${1:-1600x1000}
    local number_file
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
