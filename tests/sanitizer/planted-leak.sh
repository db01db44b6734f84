#!/usr/bin/env bash
# The sanitizer stage still fails on a leak of ours:
#
#     planted-leak.sh <path to velq_planted_leak>
#
# Runs the probe with the test environment the sanitizer build gives every
# test, on the offscreen platform and on xcb under Xvfb (the platform the
# e2e client uses, with the same handling of GL drivers). Without the leak
# the probe must exit 0 with no report; with it, it must fail and the report
# must name both planted allocations. Exits 77 (skipped) without Xvfb for
# the xcb half only after the offscreen half passed.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
probe=$1

work=$(mktemp -d)
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# shellcheck source=../../scripts/lib/check.sh
source "$root/scripts/lib/check.sh"

# run_both <platform>: the clean run, then the planted one.
run_both() {
    local platform=$1 status
    QT_QPA_PLATFORM=$platform "$probe" --clean >"$work/clean.out" 2>"$work/clean.err"
    status=$?
    check "$platform: without the leak the probe exits 0 (got $status)" eval '((status == 0))'
    check "$platform: without the leak nothing is reported" \
        eval '! grep -q "LeakSanitizer" "$work/clean.err"'
    QT_QPA_PLATFORM=$platform "$probe" >"$work/leak.out" 2>"$work/leak.err"
    status=$?
    check "$platform: the planted leak fails the probe (got $status)" eval '((status != 0))'
    check "$platform: the report names the leaked object" grep -q 'plantedLeakObject' "$work/leak.err"
    check "$platform: the report names the leaked block" grep -q 'plantedLeakBlock' "$work/leak.err"
    if ((failures > 0)); then
        sed 's/^/  clean: /' "$work/clean.err" | head -40
        sed 's/^/  leak: /' "$work/leak.err" | head -40
    fi
}

run_both offscreen

if ! command -v Xvfb >/dev/null 2>&1; then
    rm -rf "$work"
    ((failures == 0)) || exit 1
    echo "SKIP: Xvfb is not installed (xcb half)"
    exit 77
fi
# shellcheck source=../../scripts/lib/xsession.sh
source "$root/scripts/lib/xsession.sh"
if xsession_start 800x600; then
    run_both xcb
    xsession_stop
else
    check "a private X display starts" false
fi
rm -rf "$work"
((failures == 0))
