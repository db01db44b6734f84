#!/usr/bin/env bash
# velqimagegen as a process: --help, wrong arguments, a real run.
#
#     velqimagegen.sh <path to velqimagegen>
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/lib/check.sh
source "$here/../../scripts/lib/check.sh"
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

"$tool" --help >help.out 2>help.err
status=$?
check "--help exits 0 (got $status)" eval '((status == 0))'
check "--help prints the usage on stdout" grep -q '^usage: velqimagegen' help.out
check "--help writes no folder" test ! -e ./--help

"$tool" --bogus >bad.out 2>bad.err
status=$?
check "an unknown option exits 2 (got $status)" eval '((status == 2))'
check "and says the usage on stderr" grep -q '^usage: velqimagegen' bad.err
check "and writes no folder" test ! -e ./--bogus

"$tool" --set gallery out >run.out 2>run.err
status=$?
check "a gallery run exits 0 (got $status)" eval '((status == 0))'
count=$(find out/images -name '*.png' ! -name '*@2x.png' | wc -l)
doubles=$(find out/images -name '*@2x.png' | wc -l)
check "it draws images ($count), each with its @2x ($doubles)" eval '((count > 0 && count == doubles))'
((failures == 0))
