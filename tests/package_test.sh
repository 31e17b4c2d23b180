#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package, built by dpkg-buildpackage from a copy of the tree,
# twice, in folders of different names: the two .deb files are the same
# bytes, the package holds the programs in /usr/games with their manual
# pages, the documents with the copyright file, the desktop entry, the
# metainfo and the icons, and lintian finds no error and no warning in it.
#
#   package_test.sh SOURCE WORK VERSION
#
# Exit code 77 (ctest: skipped) where dpkg-buildpackage or lintian is not
# installed.
set -eu
src=$1 work=$2 version=$3
for tool in dpkg-buildpackage lintian; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "package_test: skipped: $tool is not installed (Debian's dpkg-dev, debhelper and lintian build and check the package)"
    exit 77
  fi
done
fail() { echo "package_test: $*" >&2; exit 1; }
# Not the build's own make or packaging settings: a package built as
# anyone builds it, without its tests (the suite runs them) and so without
# their build dependencies.
unset MAKEFLAGS MFLAGS MAKELEVEL
export DEB_BUILD_OPTIONS="nocheck parallel=6" DEB_BUILD_PROFILES=nocheck
rm -rf "$work"
mkdir -p "$work"

# The tree's files, without the build folders: git's list where the tree is
# a checkout, else everything but build*/, dist/ and obj-*/.
copy_tree() {
  mkdir -p "$1"
  if [ -e "$src/.git" ] && command -v git >/dev/null 2>&1; then
    (cd "$src" && git ls-files -z --cached --others --exclude-standard | xargs -0 sh -c '
      for f; do [ -f "$f" ] && printf "%s\0" "$f"; done' files | xargs -0 cp -P --parents -t "$1")
  else
    (cd "$src" && tar -cf - --exclude='./build*' --exclude=./dist --exclude='./obj-*' --exclude=./.git .) |
      (cd "$1" && tar -xf -)
  fi
}

build() {
  copy_tree "$1/zomoraki"
  # -d: dpkg-buildpackage's own check of the build dependencies counts a
  # package as missing while another apt run on the machine has its
  # triggers pending; a dependency truly missing stops the build itself.
  if ! (cd "$1/zomoraki" && dpkg-buildpackage -us -uc -b -d) >"$1/build.log" 2>&1; then
    tail -n 40 "$1/build.log" >&2
    fail "dpkg-buildpackage failed in $1 (the whole log: $1/build.log)"
  fi
}
build "$work/first"
build "$work/the-second-folder"
deb=zomoraki_${version}_$(dpkg --print-architecture).deb
test -f "$work/first/$deb" || fail "no $deb (built: $(cd "$work/first" && echo *.deb))"
cmp "$work/first/$deb" "$work/the-second-folder/$deb" ||
  fail "$deb differs between two builds in two folders (diffoscope shows where)"

listing=$(dpkg-deb -c "$work/first/$deb" | awk '{ print $6 }')
id=io.github.zomoraki.Zomoraki
for path in usr/games/zomo usr/games/zomo-window usr/games/zomo-solve \
  usr/share/man/man6/zomo.6.gz usr/share/man/man6/zomo-window.6.gz usr/share/man/man6/zomo-solve.6.gz \
  usr/share/doc/zomoraki/copyright usr/share/doc/zomoraki/LICENSE usr/share/doc/zomoraki/README.md \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/16x16/apps/$id.png usr/share/icons/hicolor/256x256/apps/$id.png; do
  printf '%s\n' "$listing" | grep -qx "\./$path" || fail "$deb holds no /$path"
done
printf '%s\n' "$listing" | grep -q '^\./usr/bin/' && fail "$deb puts programs in /usr/bin"

# lintian's findings, all of them shown; an error or a warning fails.
lintian --info --fail-on error,warning "$work/first/$deb" || fail "lintian finds errors or warnings in $deb"
rm -rf "$work"
