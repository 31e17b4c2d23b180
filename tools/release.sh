#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes a release of the commit checked out, into dist/:
#
#   zomoraki-VERSION.tar.gz        the source (git archive)
#   zomoraki_VERSION_ARCH.deb      the Debian package, built from that source
#   zomoraki-VERSION-web.zip       the web page, built from that source
#   SHA256SUMS                     the SHA-256 sums of the three
#
# The version is project()'s in CMakeLists.txt (debian/changelog must name
# the same).  Installs the Debian packages it needs first.  The working
# tree must be clean: what is released is the commit.
set -euo pipefail
cd "$(dirname "$0")/.."
fail() { echo "release: $*" >&2; exit 1; }

version=$(sed -nE 's/^project\([A-Za-z_]+ VERSION ([0-9]+\.[0-9]+\.[0-9]+).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || fail "no project(... VERSION ...) in CMakeLists.txt"
changelog=$(sed -nE '1s/^zomoraki \(([^)]*)\).*/\1/p' debian/changelog)
[ "$changelog" = "$version" ] ||
  fail "debian/changelog's newest entry is ${changelog:-none}, CMakeLists.txt says $version: add an entry for $version"
[ -z "$(git status --porcelain)" ] || fail "the working tree has changes (git status): commit them first"

missing=""
for p in git dpkg-dev debhelper zip; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
if [ -n "$missing" ]; then
  echo "Installing Debian packages:$missing" >&2
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq $missing >/dev/null
fi

name=zomoraki-$version
dist=$PWD/dist
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -rf dist
mkdir dist

# The source: the commit as git archive writes it.
git archive --format=tar.gz --prefix="$name/" -o "dist/$name.tar.gz" HEAD
echo "Wrote dist/$name.tar.gz" >&2

# The Debian package, from that tarball, with its build dependencies and
# its fast tests.
tar -C "$work" -xzf "dist/$name.tar.gz"
if ! dpkg-checkbuilddeps "$work/$name/debian/control" 2>/dev/null; then
  echo "Installing the package's build dependencies" >&2
  (cd "$work/$name" && DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get build-dep -y -qq ./ >/dev/null)
fi
echo "Building the Debian package" >&2
if ! (cd "$work/$name" && unset MAKEFLAGS MFLAGS MAKELEVEL &&
      DEB_BUILD_OPTIONS="parallel=6 ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -us -uc -b) >"$work/deb.log" 2>&1; then
  tail -n 40 "$work/deb.log" >&2
  fail "dpkg-buildpackage failed"
fi
deb=zomoraki_${version}_$(dpkg --print-architecture).deb
cp "$work/$deb" dist/
echo "Wrote dist/$deb" >&2

# The web page, from the same source, with the licence it is given under
# (it carries GNU Unifont's glyphs: GPL-2.0-or-later as a whole).  Every
# file the page serves goes in; the build's own files do not.
(cd "$work/$name" && bash tools/build-web.sh) >&2
page=$work/$name/build-web
mkdir -p "$work/web/$name-web"
(cd "$page" && find . -type f \( -name '*.html' -o -name '*.js' -o -name '*.wasm' -o -name '*.json' \
    -o -name '*.webmanifest' -o -name '*.png' -o -name '*.svg' -o -name '*.ico' -o -name '*.css' \
    -o -name '*.gz' -o -name '*.br' \) \
    -not -path './gen/*' -not -path './obj/*' -not -path './core/*' -not -path '*/CMakeFiles/*' \
    -not -name compile_commands.json -print0 | xargs -0 cp --parents -t "$work/web/$name-web")
[ -f "$work/web/$name-web/index.html" ] || fail "tools/build-web.sh left no index.html in build-web/"
cp "$work/$name/LICENSE" "$work/web/$name-web/"
# The same bytes for the same commit: every file dated the commit, in a
# fixed order, without the extra attributes of this file system.
stamp=$(git log -1 --format=%ct HEAD)
find "$work/web" -exec touch -h -d "@$stamp" {} +
(cd "$work/web" && find "$name-web" -print | LC_ALL=C sort | TZ=UTC zip -q -X -D "$dist/$name-web.zip" -@)
echo "Wrote dist/$name-web.zip" >&2

(cd dist && sha256sum "$name.tar.gz" "$deb" "$name-web.zip" >SHA256SUMS)
echo "Wrote dist/SHA256SUMS" >&2
cat dist/SHA256SUMS
