#!/usr/bin/env bash
# `cmake --install --strip` into a temporary root, as the README has it: the
# binary where Debian puts games, stripped and without the .comment section,
# the man page, a menu entry that desktop-file-validate accepts, the
# documentation, the metainfo and the icon at every size; the installed binary
# runs.
source "$(dirname "$0")/lib.bash"
need desktop-file-validate desktop-file-utils
need appstreamcli appstream
need readelf binutils

DESTDIR=$WORK/root cmake --install "$BUILD" --prefix /usr --strip >/dev/null
check_tree "$WORK/root" /usr
sections=$(readelf -SW "$WORK/root/usr/games/skittrax")
! grep -qE ' \.(comment|debug_info|symtab) ' <<<"$sections" ||
  fail "the stripped binary keeps: $(grep -oE ' \.(comment|debug_info|symtab) ' <<<"$sections" | tr -d '\n')"
"$WORK/root/usr/games/skittrax" --version | grep -q '^skittrax ' || fail "the installed binary does not run"
echo "ok: installed tree"
