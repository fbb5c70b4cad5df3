#!/usr/bin/env bash
# The Debian package: built by cpack from the same install rules, it holds
# the installed tree, depends on the libraries the binary links and on the
# font it reads, and its binary runs once unpacked.  scripts/package.sh makes
# the same package from a Release build in build-package/, a folder of its
# own, since cpack's install rewrites the build folder's install_manifest.txt;
# here the package is written to a temporary folder.
source "$(dirname "$0")/lib.bash"
need desktop-file-validate desktop-file-utils
need dpkg-shlibdeps dpkg-dev

cpack -G DEB -B "$WORK/out" --config "$BUILD/CPackConfig.cmake" >"$WORK/cpack.log" 2>&1 \
  || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$WORK"/out/skittrax_*.deb)
dpkg-deb -c "$deb" >"$WORK/list"
for path in ./usr/bin/skittrax ./usr/share/man/man6/skittrax.6 \
            ./usr/share/applications/skittrax.desktop \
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
"$WORK/root/usr/bin/skittrax" --version | grep -q '^skittrax ' || fail "the packaged binary does not run"
echo "ok: $(basename "$deb"), Depends: $depends"
