#!/usr/bin/env bash
# Renders the same label and button texts with the Qt 5 and the Qt 6 build
# (tests/textrender/velqtextsamples, offscreen, the tests' fonts) and prints,
# for each, how many pixels differ and by how much at most (0-255 on the
# worst channel), with ImageMagick's compare.
#
#   compare-text-rendering.sh [QT5_BUILD] [QT6_BUILD] [OUTPUT_FOLDER]
#
# Defaults: build and build-qt6 in the checkout, output in
# build-qt6/text-rendering (the two renderings and a difference image of each).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build5=${1:-$root/build}
build6=${2:-$root/build-qt6}
out=${3:-$build6/text-rendering}

rm -rf "$out"
mkdir -p "$out/qt5" "$out/qt6" "$out/diff"
for major in 5 6; do
    build_var="build$major"
    QT_QPA_PLATFORM=offscreen "${!build_var}/tests/textrender/velqtextsamples" "$out/qt$major" \
        > /dev/null 2> "$out/qt$major.log" || { cat "$out/qt$major.log" >&2; exit 1; }
done

printf '%-16s %8s %10s %9s\n' sample pixels differing 'max diff'
for image in "$out"/qt5/*.png; do
    name=$(basename "$image" .png)
    total=$(identify -format '%[fx:w*h]' "$image")
    # compare exits 1 when the images differ; the counts are on stderr.
    differing=$(compare -metric AE "$image" "$out/qt6/$name.png" "$out/diff/$name.png" 2>&1 || true)
    peak=$(compare -metric PAE "$image" "$out/qt6/$name.png" null: 2>&1 || true)
    # PAE prints "absolute (normalised)"; the normalised part times 255.
    peak=$(sed -E 's/.*\(([0-9.e+-]+)\).*/\1/' <<< "$peak")
    printf '%-16s %8s %10s %9.0f\n' "$name" "$total" "$differing" "$(awk -v p="$peak" 'BEGIN { print p * 255 }')"
done
