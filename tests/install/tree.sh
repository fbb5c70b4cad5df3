#!/usr/bin/env bash
# `cmake --install` into a temporary root: the binary, the man page, a menu
# entry that desktop-file-validate accepts, and the icon at every size; the
# installed binary runs.
source "$(dirname "$0")/lib.bash"
need desktop-file-validate desktop-file-utils

DESTDIR=$WORK/root cmake --install "$BUILD" --prefix /usr >/dev/null
check_tree "$WORK/root" /usr
"$WORK/root/usr/bin/skittrax" --version | grep -q '^skittrax ' || fail "the installed binary does not run"
echo "ok: installed tree"
