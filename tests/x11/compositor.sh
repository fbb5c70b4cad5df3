#!/usr/bin/env bash
# Under a compositing manager (openbox with xcompmgr) no Expose tells a
# window that it was uncovered, and the root window is not what is seen.
# Roaches must still show on the desktop, never over a window, hide under
# it, and be startled when it moves: cover comes from the mirrored geometry.
source "$(dirname "$0")/lib/common.bash"

WALL=3a6ea5
COVER=2e8b57
start_x 800x600
start_wm
COMPOSITOR=${SKITTRAX_TEST_COMPOSITOR:-xcompmgr}  # or picom, tried by hand
case $COMPOSITOR in
  picom) picom --backend xrender --no-fading-openclose >"$WORK/compositor.log" 2>&1 & ;;
  *) "$COMPOSITOR" >"$WORK/compositor.log" 2>&1 & ;;
esac
STARTED+=($!)
wait_until 10 '"$XPROBE" owner _NET_WM_CM_S0' || fail "$COMPOSITOR did not start"
solid_window Wallpaper 0 0 800 600 $WALL desktop
solid_window Cover 300 250 200 150 $COVER
cover=$WINDOW
wait_until 10 framed "$cover" || fail "cover not framed"
xdotool windowactivate "$cover"
read -r fx fy fw fh < <(frame_of "$cover")
read -r cx cy cw ch < <(geometry_of "$cover")

ini Roaches 4 Wander 0

# --- Section: hidden under the window
# The program's icon is cover too, where moving the window cannot startle a
# roach: the seed is one where none starts near the icon.
seen=0
start_skittrax /nomin
deadline=$((${EPOCHREALTIME/./} + 40000000))   # by the wall clock: a stuck program's trace stops
until [ "$(trace roaches)" = "4 0" ]; do
  [ "$(pixels_in "$cx" "$cy" "$cw" "$ch" $COVER)" = 0 ] || fail "drawn over the window"
  bare=$(pixels_outside "$fx" "$fy" "$fw" "$fh" $WALL)
  [ "$bare" -gt "$seen" ] && seen=$bare
  [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || fail "the roaches did not all hide in 40 s: $(trace roaches)"
  sleep 0.1
done
[ "$(trace roaches-under-icon)" = 0 ] \
  || fail "with SKITTRAX_SEED=$SKITTRAX_SEED a roach hid under the icon: pick another seed"
[ "$seen" -gt 100 ] || fail "no roach was seen on the desktop ($seen pixels)"
# xcompmgr now and then misses a repaint where a sprite was erased (it
# trails its frame's shape): no check for trails here; the other tests make it.
ok "roaches shown on the desktop, never over the window, and all hidden under it"
old_frame="$fx $fy $fw $fh"

# --- Section: the window moves
moved_at=$(trace last-t)
xdotool windowmove "$cover" 20 20
wait_until 5 '[ "$(trace draws-since "$moved_at" SKTX_SURPRISE)" -ge 4 ]' \
  || fail "not every roach was startled: $(trace draws-since "$moved_at" SKTX_SURPRISE)"
wait_until 5 '[ "$(pixels_in $old_frame $WALL)" -gt 100 ]' || fail "no startled roach is seen where the window was"
read -r cx cy cw ch < <(geometry_of "$cover")
for _ in $(seq 10); do
  [ "$(pixels_in "$cx" "$cy" "$cw" "$ch" $COVER)" = 0 ] || fail "drawn over the moved window"
  sleep 0.1
done
ok "moving the window startles every roach it hid, in sight"

stop_skittrax TERM
read -r fx fy fw fh < <(frame_of "$cover")
wait_until 3 '[ "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $WALL)" = 0 ]' || fail "sprite pixels left after the end"
ok "SIGTERM ends with exit 0 and a clean desktop"
