# Shared by the install tests: a temporary folder, failing with a message,
# checks of installed files.
set -euo pipefail
BIN=$1     # the skittrax binary
BUILD=$2   # the build folder
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
SIZES=(16 22 24 32 48 64 128 256)

fail() { echo "FAIL: $*" >&2; exit 1; }
need() { command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2; scripts/deps.sh test installs it)"; }

# png_size FILE: "WIDTH HEIGHT" from the PNG's header.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$1 is not a PNG"
  od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}

# check_tree ROOT PREFIX: what an installed SkitTrax holds under ROOT/PREFIX.
check_tree() {
  local root=$1 prefix=$2 size
  [ -x "$root$prefix/games/skittrax" ] || fail "no $prefix/games/skittrax"
  gzip -t "$root$prefix/share/man/man6/skittrax.6.gz" || fail "no gzipped man page"
  local doc=$root$prefix/share/doc/skittrax
  for f in README.md scenarios.md copyright changelog.gz examples/startup.skit; do
    [ -s "$doc/$f" ] || fail "no $prefix/share/doc/skittrax/$f"
  done
  local entry=$root$prefix/share/applications/example.skittrax.skittrax.desktop
  [ -f "$entry" ] || fail "no desktop entry"
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  grep -qx 'Exec=skittrax' "$entry" || fail "the entry does not run skittrax"
  grep -qx 'Icon=skittrax' "$entry" || fail "the entry does not name the icon"
  grep -qx 'Categories=Game;Amusement;' "$entry" || fail "the entry is not in Game;Amusement;"
  grep -qx 'Terminal=false' "$entry" || fail "the entry asks for a terminal"
  local metainfo=$root$prefix/share/metainfo/example.skittrax.skittrax.metainfo.xml
  appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.log" 2>&1 ||
    { cat "$WORK/appstream.log" >&2; fail "appstreamcli refuses $metainfo"; }
  for size in "${SIZES[@]}"; do
    local icon=$root$prefix/share/icons/hicolor/${size}x${size}/apps/skittrax.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "$icon is $(png_size "$icon"), not $size x $size"
  done
  local svg=$root$prefix/share/icons/hicolor/scalable/apps/skittrax.svg
  grep -q '<svg .*viewBox="0 0 32 32"' "$svg" || fail "no scalable icon of the 32-pixel art"
}
