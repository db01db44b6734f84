#!/usr/bin/env bash
# Runs every QtTest binary of a build with its test functions in reverse
# order and then twice over, so that a test that leans on what an earlier
# function left behind (the cursor, a cached image, a file in the working
# directory) shows up. Also fails when a run leaves files in the build tree.
#
#     scripts/check-test-order.sh [build-dir] [ctest -R regex] [ctest -E regex]
#
# Binaries run in parallel (CHECK_ORDER_JOBS, default nproc); each in the
# environment and working directory CTest gives it.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
regex=${2:-}
exclude=${3:-}
jobs=${CHECK_ORDER_JOBS:-$(nproc)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per test: name<TAB>working directory<TAB>environment<TAB>command,
# from CTest's own description of the tests.
(cd "$build" && ctest -N -V ${regex:+-R "$regex"} ${exclude:+-E "$exclude"}) | awk '
    function flush() {
        if (name != "") printf "%s\t%s\t%s\t%s\n", name, dir, env, cmd
        name = ""; dir = ""; env = ""; cmd = ""; inenv = 0
    }
    /^[0-9]+: Test command: / { flush(); sub(/^[0-9]+: Test command: /, ""); cmd = $0; next }
    /^[0-9]+: Working Directory: / { sub(/^[0-9]+: Working Directory: /, ""); dir = $0; next }
    /^[0-9]+: Environment variables:/ { inenv = 1; next }
    inenv && /^[0-9]+:  / { sub(/^[0-9]+:  /, ""); env = env (env == "" ? "" : " ") $0; next }
    /^  Test +#[0-9]+: / { inenv = 0; n = $0; sub(/^  Test +#[0-9]+: /, "", n); name = n; flush(); next }
    { inenv = 0 }
' >"$work/tests"

# Runs one binary: reverse order, then the list twice.
check_one() {
    local name=$1 dir=$2 env=$3 cmd=$4 out=$5
    local -a envs=() command
    read -r -a command <<<"$cmd"
    [[ -n "$env" ]] && read -r -a envs <<<"$env"
    # Only the build's own binaries are QtTest binaries; a script (the
    # end-to-end test) has no functions to reorder.
    if [[ "${command[0]}" != "$CHECK_ORDER_BUILD"/* ]]; then
        echo "skip   $name (not a QtTest binary)" >"$out"
        return 0
    fi
    local functions
    if ! functions=$(cd "$dir" && env "${envs[@]}" "${command[@]}" -functions 2>/dev/null) \
        || [[ -z "$functions" ]]; then
        echo "skip   $name (not a QtTest binary)" >"$out"
        return 0
    fi
    local -a forward=() backward=()
    mapfile -t forward < <(sed -n 's/()$//p' <<<"$functions")
    mapfile -t backward < <(printf '%s\n' "${forward[@]}" | tac)
    local log="$out.log" status=0
    {
        echo "== reverse"
        (cd "$dir" && env "${envs[@]}" timeout 900 "${command[@]}" "${backward[@]}") || status=1
        echo "== twice"
        (cd "$dir" && env "${envs[@]}" timeout 900 "${command[@]}" "${forward[@]}" "${forward[@]}") || status=1
    } >"$log" 2>&1
    if [[ $status -eq 0 ]]; then
        echo "ok     $name (${#forward[@]} functions)" >"$out"
    else
        { echo "FAIL   $name"; grep -E '^(== |FAIL!|   Loc:|QFATAL)' "$log" || cat "$log"; } >"$out"
    fi
    return $status
}
export -f check_one
export CHECK_ORDER_BUILD=$build

# Binaries share working directories, so the build tree is checked once all
# runs are over: every file written during the runs (also one that was
# there before and got rewritten) and every new directory counts as left
# behind.
directories() { find "$build" -type d | sort; }
directories >"$work/dirs.before"
touch "$work/start"
sleep 1  # file times have a one-second grain on some file systems

status=0
i=0
while IFS=$'\t' read -r name dir env cmd; do
    i=$((i + 1))
    printf '%s\0%s\0%s\0%s\0%s\0' "$name" "$dir" "$env" "$cmd" "$work/result.$i"
done <"$work/tests" >"$work/jobs"
xargs -0 -n 5 -P "$jobs" bash -c 'check_one "$@"' _ <"$work/jobs" || status=1

for ((n = 1; n <= i; n++)); do
    cat "$work/result.$n"
done
left=$( {
    find "$build" ! -type d -newer "$work/start"
    directories | comm -13 "$work/dirs.before" -
} | sort -u)
if [[ -n "$left" ]]; then
    status=1
    printf 'FAIL   files left in the build tree:\n%s\n' "$left"
fi
if [[ $status -ne 0 ]]; then
    echo "check-test-order: some binaries fail in reverse order, when run twice or leave files" >&2
fi
exit $status
