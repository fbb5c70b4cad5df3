#!/usr/bin/env bash
# Runs inside `unshare -m -n`: a /tmp of its own, so that XWayland's lock and
# socket (display :0, the first free one) meet no other X server of this
# machine, then sway as the unprivileged user (sway refuses to run as
# root).  Everything else the test shares with sway lives in its work folder,
# outside /tmp.
#   sway_ns.sh CONFIG RUNTIME_DIR
set -euo pipefail
mount -t tmpfs -o mode=1777 tmpfs /tmp
mkdir -m 1777 /tmp/.X11-unix
exec setpriv --reuid=65534 --regid=65534 --clear-groups \
  env -i PATH="$PATH" HOME=/nonexistent XDG_RUNTIME_DIR="$2" \
  WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
  sway -c "$1"
