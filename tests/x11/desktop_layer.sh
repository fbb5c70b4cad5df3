#!/usr/bin/env bash
# The sprites under openbox: roaches are drawn where the desktop is bare,
# never over a window, leave no trail, and a press beside a sprite goes to
# the desktop as before.  The wallpaper is a desktop-type window, as a file
# manager's desktop would be: the sprites must show above it.
source "$(dirname "$0")/lib/common.bash"

WALL=3a6ea5   # neither colour is in the sprites' 16-colour palette
COVER=2e8b57

start_x 800x600
start_wm
if [ "${SKITTRAX_TEST_WM:-openbox}" = i3 ]; then
  "$XPROBE" root-bg $WALL  # i3 floats a desktop-type window like any other, over the rest
else
  solid_window Wallpaper 0 0 800 600 $WALL desktop
fi
solid_window Cover 250 200 300 200 $COVER
cover=$WINDOW
wait_until 10 framed "$cover" || fail "cover not framed"
read -r fx fy fw fh < <(frame_of "$cover")
read -r cx cy cw ch < <(geometry_of "$cover")

ini Roaches 10 Wander 0
start_skittrax /nomin

# --- Section: while the roaches run
seen=0
for _ in $(seq 30); do
  over=$(pixels_in "$cx" "$cy" "$cw" "$ch" $COVER)
  [ "$over" = 0 ] || { "$XPROBE" shot "$WORK/over.png"; fail "$over pixels drawn over the window"; }
  bare=$(pixels_outside "$fx" "$fy" "$fw" "$fh" $WALL)
  [ "$bare" -gt "$seen" ] && seen=$bare
  sleep 0.1
done
[ "$seen" -gt 200 ] || fail "no roach was seen on the bare desktop ($seen pixels)"
ok "roaches drawn on the bare desktop (up to $seen pixels), none over the window"

# --- Section: all hidden, nothing left behind
wait_until 40 'test "$(trace roaches)" = "10 0"' || fail "the roaches did not all settle: $(trace roaches)"
wait_until 10 'test "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $WALL)" = 0' \
  || { "$XPROBE" shot "$WORK/trail.png"; fail "sprite pixels left on the desktop after all hid"; }
ok "every roach hid and no trail is left"

# --- Section: a press beside the sprites reaches the desktop, not us
xdotool mousemove 700 560 click 1
xdotool mousemove 20 20 click 3
trace_mark
[ "$(trace count press)" = 0 ] || fail "a press on the bare desktop reached the layer"
ok "presses on the bare desktop are not taken"

stop_skittrax TERM
[ "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $WALL)" = 0 ] || fail "sprite pixels left after the end"
[ "$(pixels_in "$cx" "$cy" "$cw" "$ch" $COVER)" = 0 ] || { "$XPROBE" shot "$WORK/over-end.png"; fail "the window was drawn over"; }
ok "SIGTERM ends with exit 0 and a clean desktop"
