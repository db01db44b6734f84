#!/usr/bin/env bash
# The library's ABI against the baseline committed for its SONAME
# (abi/<library>-<soversion>.abi), with abigail-tools:
#
#   abi.sh check  <abidiff> <baseline> <library> <suppressions>
#   abi.sh update <abidw> <baseline> <library> <source dir> <build dir>
#
# check passes when the library offers everything the baseline has, in the
# same layout: functions and variables may be added, nothing may be removed
# or changed. Any other difference fails with abidiff's report; a break
# that is meant updates the baseline and the SONAME in one commit
# (scripts/update-abi-baseline.sh). Exit codes: 0 compatible, 1 a change or
# an error, 77 skipped (no abidiff, or a library without debug
# information, whose types abidiff cannot see).
#
# update writes the baseline from the library and removes the baselines of
# its earlier SONAMEs.
set -uo pipefail

has_debug_info() {
    readelf -S "$1" 2>/dev/null | grep -q '\.debug_info'
}

check() {
    local abidiff=$1 baseline=$2 library=$3 suppressions=$4
    if [[ ! -x "$abidiff" ]]; then
        echo "abi: SKIP, no abidiff (Debian: abigail-tools)"
        exit 77
    fi
    if ! has_debug_info "$library"; then
        echo "abi: SKIP, $library has no debug information (a build type without -g)"
        exit 77
    fi
    if [[ ! -f "$baseline" ]]; then
        echo "abi: FAIL, no baseline $baseline for this SONAME; write it with scripts/update-abi-baseline.sh"
        exit 1
    fi
    # Additions are left out of the report, and so out of abidiff's exit
    # code (bit 1 an error, 2 a usage error, 4 a change, 8 an incompatible
    # change): whatever is left fails.
    local report status
    report=$("$abidiff" --no-added-syms --suppressions "$suppressions" "$baseline" "$library" 2>&1)
    status=$?
    echo "$report"
    if [[ $status -eq 0 ]]; then
        echo "abi: ok, compatible with $(basename "$baseline")"
        exit 0
    fi
    local what="a change that needs a new SONAME"
    ((status & 8)) && what="an incompatible change"
    ((status & 3)) && what="an error of abidiff"
    echo "abi: FAIL, $what against $(basename "$baseline") (abidiff exit $status)."
    echo "A break that is meant updates the baseline and the SONAME in the same commit:"
    echo "raise VERSION in project() and run scripts/update-abi-baseline.sh."
    exit 1
}

update() {
    local abidw=$1 baseline=$2 library=$3 source_dir=$4 build_dir=$5
    if [[ ! -x "$abidw" ]]; then
        echo "abi: no abidw (Debian: abigail-tools)" >&2
        exit 1
    fi
    if ! has_debug_info "$library"; then
        echo "abi: $library has no debug information; build it with -g (RelWithDebInfo)" >&2
        exit 1
    fi
    # No locations and type ids from the types themselves, so the file
    # changes only where the ABI does. The translation units' paths lose
    # the checkout's folder, which says nothing about the ABI.
    local written
    written=$(mktemp)
    if ! "$abidw" --no-show-locs --no-comp-dir-path --no-corpus-path --type-id-style hash \
        --out-file "$written" "$library"; then
        rm -f "$written"
        exit 1
    fi
    sed -e "s|path='$build_dir/|path='build/|" -e "s|path='$source_dir/|path='|" "$written" >"$baseline"
    rm -f "$written"
    # One baseline per library: the earlier SONAMEs' go.
    local prefix=${baseline%-*.abi} old
    for old in "$prefix"-*.abi; do
        if [[ "$old" != "$baseline" && -f "$old" ]]; then
            rm -f "$old"
            echo "abi: removed $old"
        fi
    done
    echo "abi: wrote $baseline"
}

command=${1:-}
shift || true
case "$command" in
check) check "$@" ;;
update) update "$@" ;;
*)
    echo "usage: abi.sh check|update ..." >&2
    exit 2
    ;;
esac
