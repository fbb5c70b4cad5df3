#!/usr/bin/env bash
# The playground at --scale 2: the window is twice the simulated screen's
# size each way, fixed, and a click lands on the screen's pixel under it
# (the Clock's minimize box, pressed at twice its place, minimizes it).
source "$(dirname "$0")/lib/common.bash"

TRACE_KIND=playground

start_x 1600x1200
start_wm
ini Roaches 2
: >"$TRACE"
SKITTRAX_PLAYGROUND_TRACE=$TRACE "$SKITTRAX" --playground --scale 2 --config-dir "$CONFIG" \
  2>"$WORK/skittrax.err" &
SK_PID=$!
STARTED+=("$SK_PID")
wait_until 20 trace_has start || fail "the playground did not start"
[ "$(trace field start scale)" = 2 ] && [ "$(trace field start screen)" = "640 480" ] \
  || fail "started at scale $(trace field start scale) with a screen of $(trace field start screen)"
WID=$(xdotool search --name '^SkitTrax Playground$' | head -n1)
read -r _ _ w h < <(geometry_of "$WID")
[ "$w x $h" = "1280 x 960" ] || fail "the window is $w x $h, expected 1280 x 960"
xprop -id "$WID" WM_NORMAL_HINTS | grep -q "maximum size: 1280 by 960" || fail "the size is not fixed"
ok "a 640 x 480 playground at scale 2 is a fixed 1280 x 960 window"

fresh_dump
read -r l t r b iconic < <(trace window Clock)
[ "$iconic" = 0 ] || fail "the clock starts minimized"
xdotool mousemove --window "$WID" $((2 * (r - 30))) $((2 * (t + 12))) click 1
# A dump asked for as the click arrives may be written before the click is
# handled: ask again until the clock shows minimized, for a few seconds.
clock_minimized() {
  fresh_dump
  read -r _ _ _ _ iconic < <(trace window Clock)
  [ "$iconic" = 1 ]
}
wait_until 3 clock_minimized || fail "a click at twice the minimize box's place did not minimize the clock"
ok "a click at scale 2 presses the screen's pixel under it"

kill -TERM "$SK_PID"
expect_exit 0 20 "after SIGTERM"
