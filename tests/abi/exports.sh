#!/usr/bin/env bash
# Every symbol the shared library exports is a name of the namespace
# VelQtLib: its functions, variables, vtables, typeinfo, thunks, guard
# variables and TLS wrappers. Template instances of Qt or the standard
# library, and C names, stay inside it (velqtlib_export.h, velqtlib.map).
#
#   exports.sh <library>
set -uo pipefail

library=$1
symbols=$(nm -D --defined-only "$library" | awk '{ print $NF }') || exit 1
count=$(grep -c . <<<"$symbols")
# Mangled names whose outermost scope is VelQtLib: N (nested) and the
# namespace, after a special prefix (_ZTV vtable, _ZTI/_ZTS typeinfo, _ZTT
# VTT, _ZTH/_ZTW TLS, _ZGV guard, _ZTh/_ZTv thunks) and local-entity Zs.
outside=$(grep -v -E '^_Z(T[VTISHW]|GV|Th[0-9n_]+|Tv[0-9n_]+|Tc[0-9n_hv]+)?Z*N[KRO]*8VelQtLib' <<<"$symbols")
if [[ -n "$outside" ]]; then
    echo "exports: FAIL, $(grep -c . <<<"$outside") of $count exported symbols are outside the namespace VelQtLib:"
    c++filt <<<"$outside" | sed 's/^/  /'
    exit 1
fi
echo "exports: ok, all $count exported symbols are in the namespace VelQtLib"
