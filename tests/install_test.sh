#!/bin/sh
# cmake --install --strip puts the programs, the manual page and the README
# (with the pictures it shows) in place, in the folders GNUInstallDirs gives
# (relative to the prefix), the programs stripped and working, and the
# manual page renders; with the window game, zomo-window, its desktop entry
# and metainfo, and its icon at every size, each a PNG of that size.
#
#   install_test.sh PREFIX BUILD BINDIR MANDIR DOCDIR DATADIR [ICON_ID SIZE...]
set -eu
prefix=$1 build=$2 bindir=$3 mandir=$4 docdir=$5 datadir=$6
shift 6
fail() { echo "install_test: $*" >&2; exit 1; }
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
programs="zomo zomo-solve"
[ $# -gt 0 ] && programs="$programs zomo-window"
for program in $programs; do
  test -x "$prefix/$bindir/$program" || fail "no $bindir/$program"
  # Stripped: no symbol table left.
  if readelf -S "$prefix/$bindir/$program" | grep -q '\.symtab'; then
    fail "$bindir/$program is not stripped"
  fi
done
"$prefix/$bindir/zomo-solve" 1 | grep -q . || fail "the installed zomo-solve does not solve course 1"
test -f "$prefix/$docdir/README.md" || fail "no $docdir/README.md"
# The README's pictures, where its links find them (there are some).
grep -q '<img src="' "$prefix/$docdir/README.md" || fail "no pictures in the README"
for picture in $(grep -o '<img src="[^"]*"' "$prefix/$docdir/README.md" | sed 's/^<img src="//; s/"$//'); do
  test -f "$prefix/$docdir/$picture" || fail "the README shows $picture, not installed"
done
MANWIDTH=80 man -l "$prefix/$mandir/man6/zomo.6" | grep -q 'EXIT STATUS' || fail "the manual page does not render"
if [ $# -gt 0 ]; then
  id=$1
  shift
  test -f "$prefix/$datadir/applications/$id.desktop" || fail "no desktop entry"
  test -f "$prefix/$datadir/metainfo/$id.metainfo.xml" || fail "no metainfo"
  for size in "$@"; do
    icon="$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$id.png"
    test -f "$icon" || fail "no $icon"
    # The signature, then IHDR: its length (13), its name, width and height.
    header=$(od -An -tu1 -N24 "$icon" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//')
    s1=$((size >> 8)) s0=$((size & 255))
    want="137 80 78 71 13 10 26 10 0 0 0 13 73 72 68 82 0 0 $s1 $s0 0 0 $s1 $s0"
    [ "$header" = "$want" ] || fail "$icon is not a ${size} x ${size} PNG (its first bytes: $header)"
  done
fi
rm -rf "$prefix"
