#!/usr/bin/env bash
# The tests that link the library's static archive do not load the shared
# library as well: two copies in one process would each have a registry, a
# resource manager and a preview mode of their own.
#
#   onelibrary.sh <file listing the test executables, one a line>
set -uo pipefail

failed=0
count=0
while IFS= read -r executable; do
    [[ -n "$executable" ]] || continue
    count=$((count + 1))
    if ! needed=$(readelf -d "$executable" 2>&1); then
        echo "FAIL: $executable: $needed"
        failed=1
    elif grep -E 'NEEDED.*\[libVelQt6?Lib\.so' <<<"$needed" >/dev/null; then
        echo "FAIL: $(basename "$executable") links the shared library beside the static archive"
        failed=1
    fi
done <"$1"
if [[ $failed -eq 0 ]]; then
    echo "ok: none of $count tests loads the shared library"
fi
exit $failed
