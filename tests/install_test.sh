#!/bin/sh
# cmake --install puts the programs, the manual page and the README (with
# the pictures it shows) in place, and the manual page renders; with the
# window game, zomo-window, its desktop entry and metainfo, and its icon at
# every size, each a PNG of that size.
#
#   install_test.sh PREFIX BUILD [ICON_ID SIZE...]
set -eu
prefix=$1 build=$2
shift 2
fail() { echo "install_test: $*" >&2; exit 1; }
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
test -x "$prefix/bin/zomo" || fail "no bin/zomo"
test -x "$prefix/bin/zomo-solve" || fail "no bin/zomo-solve"
test -f "$prefix/share/doc/zomo/README.md" || fail "no README"
# The README's pictures, where its links find them (there are some).
grep -q '<img src="' "$prefix/share/doc/zomo/README.md" || fail "no pictures in the README"
for picture in $(grep -o '<img src="[^"]*"' "$prefix/share/doc/zomo/README.md" | sed 's/^<img src="//; s/"$//'); do
  test -f "$prefix/share/doc/zomo/$picture" || fail "the README shows $picture, not installed"
done
MANWIDTH=80 man -l "$prefix/share/man/man6/zomo.6" | grep -q 'EXIT STATUS' || fail "the manual page does not render"
if [ $# -gt 0 ]; then
  id=$1
  shift
  test -x "$prefix/bin/zomo-window" || fail "no bin/zomo-window"
  test -f "$prefix/share/applications/$id.desktop" || fail "no desktop entry"
  test -f "$prefix/share/metainfo/$id.metainfo.xml" || fail "no metainfo"
  for size in "$@"; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    test -f "$icon" || fail "no $icon"
    # The signature, then IHDR: its length (13), its name, width and height.
    header=$(od -An -tu1 -N24 "$icon" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
    s1=$((size >> 8)) s0=$((size & 255))
    want="137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 0 0 $s1 $s0 0 0 $s1 $s0"
    [ "$header" = "$want" ] || fail "$icon is not a ${size} x ${size} PNG (its first bytes: $header)"
  done
fi
rm -rf "$prefix"
