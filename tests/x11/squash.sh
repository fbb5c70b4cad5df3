#!/usr/bin/env bash
# A press on a running roach squashes it: the splat shows for a second,
# two beeps sound, the roach is gone.  Left and right buttons both squash;
# a press beside the sprites never reaches the program.  Under openbox,
# with xdotool as the hand on the mouse.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
start_x 800x600
start_wm
"$XPROBE" root-bg $BG

# Roaches that take a step every 30 s stand still long enough to be hit.
ini Roaches 2 Speed 30000 Wander 0
start_in_sight 4 /nomin

# squash BUTTON: presses the centre of the sprite drawn last.
squash() {
  local x y icon t before
  read -r x y icon t < <(trace last-draw)
  before=$(trace count beep)
  xdotool mousemove $((x + 16)) $((y + 16)) click "$1"
  wait_until 1 '[ "$(pixels_in "$x" "$y" 32 32 $BG)" -gt 50 ]' \
    || { "$XPROBE" shot "$WORK/nosplat.png"; fail "no splat is seen at $x,$y"; }
  wait_until 2 '[ "$(trace count draw icon=SKTX_SPLAT x=$x y=$y)" = 1 ]' \
    || fail "button $1 at $x,$y did not squash the $icon there"
  wait_until 3 '[ "$(sprite_pixels_in "$x" "$y" 32 32 $BG)" = 0 ]' || { "$XPROBE" shot "$WORK/splat.png"; fail "the splat at $x,$y was not erased: $(sprite_pixels_in "$x" "$y" 32 32 $BG) pixels"; }
  local shown
  wait_until 2 '[ "$(trace lifetime "$x" "$y" SKTX_SPLAT)" != -1 ]' || fail "the splat's end was not traced"
  shown=$(trace lifetime "$x" "$y" SKTX_SPLAT)
  [ "$shown" -ge 950 ] && [ "$shown" -le 1500 ] || fail "the splat was shown for $shown ms, not a second"
  wait_until 2 '[ "$(trace count beep)" = $((before + 2)) ]' || fail "not two beeps for a squash"
}

# --- Section: squashes
squash 1
[ "$(trace roaches)" = "0 1" ] || fail "the squashed roach's window is still there: $(trace roaches)"
ok "a left press squashes a roach; its splat shows for a second with two beeps"
squash 3
[ "$(trace roaches)" = "0 0" ] || fail "roach windows left: $(trace roaches)"
ok "a right press squashes the other"

# --- Section: misses
presses=$(trace count press)
xdotool mousemove 400 300 click 1
trace_mark
[ "$(trace count press)" = "$presses" ] || fail "a press on the bare desktop reached the layer"
[ "$(pixels_outside 0 0 0 0 $BG)" = 0 ] || fail "sprite pixels left on the desktop"
ok "with no roach left, presses go to the desktop and nothing is left drawn"

stop_skittrax TERM
ok "SIGTERM ends with exit 0"
