# Shared by the install tests: a temporary folder, failing with a message,
# checks of installed files.
set -euo pipefail
BIN=$1     # the skittrax binary
BUILD=$2   # the build folder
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
  [ -x "$root$prefix/bin/skittrax" ] || fail "no $prefix/bin/skittrax"
  [ -s "$root$prefix/share/man/man6/skittrax.6" ] || fail "no man page"
  local entry=$root$prefix/share/applications/skittrax.desktop
  [ -f "$entry" ] || fail "no desktop entry"
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  grep -qx 'Exec=skittrax' "$entry" || fail "the entry does not run skittrax"
  grep -qx 'Icon=skittrax' "$entry" || fail "the entry does not name the icon"
  grep -qx 'Categories=Game;Amusement;' "$entry" || fail "the entry is not in Game;Amusement;"
  grep -qx 'Terminal=false' "$entry" || fail "the entry asks for a terminal"
  for size in "${SIZES[@]}"; do
    local icon=$root$prefix/share/icons/hicolor/${size}x${size}/apps/skittrax.png
    [ -f "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "$size $size" ] || fail "$icon is $(png_size "$icon"), not $size x $size"
  done
}
