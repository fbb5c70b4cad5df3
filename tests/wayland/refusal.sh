#!/usr/bin/env bash
# Where roaches cannot hide under the windows, the program says in one line
# what is missing and what to do instead, draws nothing and ends with 1:
# under weston (no layer shell), and under sway when its IPC socket is not
# known (no window source).
source "$(dirname "$0")/lib/common.bash"
"$SKITTRAX" --help 2>&1 | grep -q -- --wayland || skip "this build has no Wayland desktop"

# refused WHAT: runs the program on $WAYLAND_DISPLAY and checks the refusal.
refused() {
  local rc=0
  timeout 20 "$SKITTRAX" --config-dir "$CONFIG" /nomin >"$WORK/out" 2>"$WORK/err" || rc=$?
  [ "$rc" = 1 ] || fail "$1: exit $rc, expected 1 ($(cat "$WORK/err"))"
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$1: not one line: $(cat "$WORK/err")"
  grep -q -- "--playground" "$WORK/err" && grep -qi "X11" "$WORK/err" \
    || fail "$1: the choices are not named: $(cat "$WORK/err")"
  grep -qi "$2" "$WORK/err" || fail "$1: what is missing ($2) is not named: $(cat "$WORK/err")"
}

# weston's headless backend, as the test's own compositor (it runs as root).
mkdir -m 700 "$WORK/weston"
XDG_RUNTIME_DIR=$WORK/weston weston --backend=headless-backend.so --socket=wayland-0 --idle-time=0 \
  --no-config >"$WORK/weston.log" 2>&1 &
STARTED+=($!)
wait_until 20 '[ -S "$WORK/weston/wayland-0" ]' || { cat "$WORK/weston.log" >&2; fail "weston did not start"; }
(
  export XDG_RUNTIME_DIR=$WORK/weston WAYLAND_DISPLAY=wayland-0
  unset SWAYSOCK DISPLAY
  refused weston "layer shell"
)
ok "weston: refused in one line naming the layer shell, --playground and X11; exit 1"

start_sway
(
  unset SWAYSOCK DISPLAY
  refused "sway without SWAYSOCK" SWAYSOCK
)
ok "sway with its IPC socket unknown: refused in one line naming SWAYSOCK; exit 1"
[ "$(pixels_outside $BG)" = 0 ] || fail "something was left on sway's screen"
ok "nothing drawn"
