# The "ok:"/"FAIL:" lines of the shell tests. Source it, then
#
#     check "what is checked" command args...
#
# runs the command, prints the line and counts failures in $failures.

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
