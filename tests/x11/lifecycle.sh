#!/usr/bin/env bash
# The life of one copy on a display with no window manager: it runs alone
# (a second start exits 0 at once), keeps its sprite windows at the bottom
# by itself, follows the screen's size, ends with exit 0 and a clean screen on
# SIGTERM, SIGHUP and a lost X server, and leaves no lock behind for the
# next start.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
COVER=2e8b57
start_x 800x600
"$XPROBE" root-bg $BG
solid_window Cover 300 200 200 150 $COVER
cover=$WINDOW
ini Roaches 6 Wander 0
start_skittrax /nomin
wait_until 10 '[ "$(trace count draw)" -ge 6 ]' || fail "no roach was drawn"
[ "$(trace count start wm=false)" = 1 ] || fail "a window manager was seen where none runs"
ok "runs with no window manager"

# --- Section: one copy per display
begun=${EPOCHREALTIME/./}
rc=0
SKITTRAX_X11_TRACE=$WORK/second.jsonl timeout 10 "$SKITTRAX" --config-dir "$CONFIG" /nomin || rc=$?
took=$(((${EPOCHREALTIME/./} - begun) / 1000))
[ "$rc" = 0 ] || fail "the second copy exited with $rc"
[ "$took" -lt 3000 ] || fail "the second copy took $took ms to give way"
grep -q '"event":"second"' "$WORK/second.jsonl" || fail "the second copy did not see the first"
kill -0 "$SK_PID" || fail "the first copy died"
ok "a second start exits 0 at once ($took ms) and the first runs on"

# --- Section: the sprites stay at the bottom
# xwininfo lists the root's children top first: the highest sprite window
# must come after the window and the icon.
sprite_top_index() { xwininfo -root -children | grep -n '"SkitTrax roach"' | head -1 | cut -d: -f1; }
cover_index() { xwininfo -root -children | grep -n "^ *$cover " | cut -d: -f1; }
[ -n "$(sprite_top_index)" ] || fail "no sprite window"
"$XPROBE" lower "$cover"
wait_until 5 '[ "$(trace count lowered)" -ge 1 ]' || fail "the sprites were not lowered under the window"
wait_until 2 '[ "$(sprite_top_index)" -gt "$(cover_index)" ]' || fail "a sprite window is still above the window"
for _ in $(seq 10); do
  [ "$(pixels_in 300 200 200 150 $COVER)" = 0 ] || fail "drawn over the window"
  sleep 0.1
done
icon_index() { xwininfo -root -children | grep -n '"SkitTrax":' | cut -d: -f1; }
[ -n "$(icon_index)" ] && [ "$(sprite_top_index)" -gt "$(icon_index)" ] || fail "the icon is not above the sprites"
ok "a window lowered under the sprites (XLowerWindow) gets them put back below it, and below the icon"

# --- Section: the screen changes size
"$XPROBE" screen 640 480
wait_until 5 '[ "$(trace count resize)" = 1 ]' \
  || fail "the screen's change to 640x480 was not seen: $(trace count resize) resizes"
icon_bottom() { trace field window rect class=SKITTRAX | cut -d' ' -f4; }
wait_until 5 '[ "$(icon_bottom)" -le 460 ] && [ "$(icon_bottom)" -ge 440 ]' \
  || fail "the icon did not move to the bottom of the smaller screen: $(icon_bottom)"
"$XPROBE" screen 800 600
wait_until 5 '[ "$(trace count resize)" = 2 ]' \
  || fail "the screen's change back to 800x600 was not seen"
kill -0 "$SK_PID" || fail "skittrax died when the screen changed size"
ok "the icon follows RandR changes of the screen size"

# --- Section: ends
stop_skittrax TERM
[ "$(pixels_outside 300 200 200 150 $BG)" = 0 ] || fail "sprite pixels left after SIGTERM"
ok "SIGTERM: exit 0, no sprite pixel left"
start_skittrax /nomin
wait_until 10 '[ "$(trace count draw)" -ge 6 ]' || fail "no roach was drawn after a restart"
stop_skittrax HUP
[ "$(pixels_outside 300 200 200 150 $BG)" = 0 ] || fail "sprite pixels left after SIGHUP"
ok "the lock went with the first copy; SIGHUP: exit 0, clean screen"
start_skittrax /nomin
wait_until 10 '[ "$(trace count draw)" -ge 6 ]' || fail "no roach was drawn after a restart"
kill "$XVFB_PID"
expect_exit 0 20 "after losing the X server"
[ "$(trace count lost)" = 1 ] || fail "the lost connection was not noticed as such"
ok "a lost X server: exit 0"
