#!/bin/sh
# SPDX-License-Identifier: MIT
# cmake --install --strip puts the programs (stripped and working), a
# manual page for each, and the documents (the README with the pictures it
# shows and the guides it links, the news, the licence) in place, in the
# folders GNUInstallDirs gives (relative to the prefix), and the manual
# pages render; with the window game, zomo-window, its desktop entry and
# metainfo, and its icon at every size, each a PNG of that size.
#
#   install_test.sh PREFIX BUILD BINDIR MANDIR DOCDIR DATADIR [ICON_ID SIZE...]
set -eu
prefix=$1 build=$2 bindir=$3 mandir=$4 docdir=$5 datadir=$6
shift 6
fail() { echo "install_test: $*" >&2; exit 1; }
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" --strip >/dev/null
doc=$prefix/$docdir
programs="zomo zomo-solve"
[ $# -gt 0 ] && programs="$programs zomo-window"
for program in $programs; do
  test -x "$prefix/$bindir/$program" || fail "no $bindir/$program"
  # Stripped: no symbol table left.
  if readelf -S "$prefix/$bindir/$program" | grep -q '\.symtab'; then
    fail "$bindir/$program is not stripped"
  fi
  page=$prefix/$mandir/man6/$program.6
  test -f "$page" || fail "no manual page for $program"
  # Rendered, with its name and this version on it, and without a word
  # the build should have filled in.
  text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>&1) || fail "the manual page of $program does not render"
  printf '%s\n' "$text" | grep -qE "^ +$program +- " || fail "the manual page of $program does not name it"
  printf '%s\n' "$text" | grep -q '@' && fail "the manual page of $program has a word left to fill in"
  printf '%s\n' "$text" | grep -q "^Zomoraki [0-9]" || fail "the manual page of $program gives no version"
done
"$prefix/$bindir/zomo-solve" 1 | grep -q . || fail "the installed zomo-solve does not solve course 1"
test -f "$doc/README.md" || fail "no README in $docdir"
grep -q 'MIT License' "$doc/LICENSE" || fail "no licence in $docdir"
test -f "$doc/NEWS.md" || fail "no NEWS.md in $docdir"
# The README's pictures and the guides it links to, where its links find
# them (there are some of each).
grep -q '<img src="' "$doc/README.md" || fail "no pictures in the README"
grep -q '](.*\.md)' "$doc/README.md" || fail "no guides linked from the README"
for target in $(grep -o '<img src="[^"]*"\|]([^)]*)' "$doc/README.md" | sed 's/^<img src="//; s/"$//; s/^](//; s/)$//' | grep -v '^https\?:'); do
  test -f "$doc/$target" || fail "the README links to $target, not installed"
done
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
