#!/usr/bin/env bash
# Runs inside `unshare -m -n`: a /tmp of its own, so that the X servers (Xvfb
# and KWin's XWayland) meet no other X server of this machine; then Xvfb as
# :1, a session bus on a socket in the work folder, and a copy of KWin nested
# on Xvfb, where it can be photographed.  Stopping this script stops them all.
#   kwin_ns.sh WORK WIDTH HEIGHT
set -euo pipefail
WORK=$1 W=$2 H=$3
mount -t tmpfs -o mode=1777 tmpfs /tmp
mkdir -m 1777 /tmp/.X11-unix
PIDS=()
stop() { exit 0; }
cleanup() {
  local p
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap stop TERM INT
trap cleanup EXIT
wait_for() {
  local i
  for ((i = 0; i < 200; i++)); do [ -S "$1" ] && return 0; sleep 0.05; done
  echo "kwin_ns: $1 did not appear" >&2
  exit 1
}

Xvfb :1 -screen 0 "${W}x${H}x24" -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
PIDS+=($!)
dbus-daemon --session --nofork --address="unix:path=$WORK/bus" >"$WORK/dbus.log" 2>&1 &
PIDS+=($!)
wait_for /tmp/.X11-unix/X1
wait_for "$WORK/bus"
# The installed binary carries a file capability that this machine's
# containers refuse to run: a copy has none.
cp /usr/bin/kwin_wayland "$WORK/kwin_wayland"
DBUS_SESSION_BUS_ADDRESS="unix:path=$WORK/bus" XDG_RUNTIME_DIR="$WORK/run" \
  XDG_CONFIG_HOME="$WORK/kwin-config" DISPLAY=:1 \
  "$WORK/kwin_wayland" --x11-display :1 --xwayland --socket wayland-k \
  --width "$W" --height "$H" >"$WORK/kwin.log" 2>&1 &
PIDS+=($!)
wait "${PIDS[2]}"
