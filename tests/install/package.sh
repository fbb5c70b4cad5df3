#!/usr/bin/env bash
# The Debian package: built by cpack from the same install rules, it holds
# the installed tree, depends on the libraries the binary links and on the
# font it reads, its binary runs once unpacked, and lintian finds no error or
# warning in it, nor the hardening, stripping or sections Debian asks for
# missing.  scripts/package.sh makes the same package from a Release build in
# build-package/, a folder of its own, since cpack's install rewrites the
# build folder's install_manifest.txt; here the package is written to a
# temporary folder.
source "$(dirname "$0")/lib.bash"
need desktop-file-validate desktop-file-utils
need dpkg-shlibdeps dpkg-dev
need lintian lintian
need appstreamcli appstream

cpack -G DEB -B "$WORK/out" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 \
  || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$WORK"/out/skittrax_*.deb)
dpkg-deb -c "$deb" >"$WORK/list"
for path in ./usr/games/skittrax ./usr/share/man/man6/skittrax.6.gz \
            ./usr/share/applications/example.skittrax.skittrax.desktop \
            ./usr/share/doc/skittrax/copyright ./usr/share/doc/skittrax/changelog.gz \
            ./usr/share/icons/hicolor/48x48/apps/skittrax.png; do
  grep -q " $path\$" "$WORK/list" || { cat "$WORK/list" >&2; fail "the package lacks $path"; }
done
[ "$(dpkg-deb -f "$deb" Package)" = skittrax ] || fail "the package is not named skittrax"
depends=$(dpkg-deb -f "$deb" Depends)
for dep in libc6 libx11-6 libpng16-16 libfreetype6 fonts-dejavu-core; do
  grep -q "$dep" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
dpkg-deb -x "$deb" "$WORK/root"
check_tree "$WORK/root" /usr
"$WORK/root/usr/games/skittrax" --version | grep -q '^skittrax ' || fail "the packaged binary does not run"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "the package is not in section games"
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "the package names a Homepage, and there is none"
version=$(dpkg-deb -f "$deb" Version)
[ "$version" = "$(dpkg-parsechangelog -l "$SOURCE/packaging/debian/changelog" -S Version)" ] ||
  fail "the changelog's version is not the package's ($version)"
grep -q "<release version=\"$version\"" "$WORK/root/usr/share/metainfo/example.skittrax.skittrax.metainfo.xml" ||
  fail "the metainfo has no release $version"

# lintian, pedantic, in a build meant for a package: the sanitizer build
# makes no hardened binary, by design.
if grep -q '^SKITTRAX_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  echo "ok: $(basename "$deb"), Depends: $depends (lintian left out: a sanitizer build)"
  exit 0
fi
status=0
lintian --pedantic --info --tag-display-limit 0 "$deb" >"$WORK/lintian.log" 2>&1 || status=$?
[ $status -le 1 ] || { cat "$WORK/lintian.log" >&2; fail "lintian did not run (status $status)"; }
real=$(grep -E '^(E|W): |hardening-no-|unstripped-binary|binary-has-unneeded-section' "$WORK/lintian.log" || true)
[ -z "$real" ] || { cat "$WORK/lintian.log" >&2; fail "lintian: $real"; }
echo "ok: $(basename "$deb"), Depends: $depends, lintian clean"
