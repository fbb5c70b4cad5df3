#!/usr/bin/env bash
# Roaches on sway wander: once all hide under a window, one now and then
# leaves its cover for an open spot at an edge of the screen, though no
# window moved, and is never drawn inside the window on its way.
source "$(dirname "$0")/lib/common.bash"

start_sway
# A large window in the middle, the screen's edges bare around it.
start_foot Cover ff0000
place Cover 240 200 800 600
COVERS=(Cover)
read -r fx fy fw fh < <(window_rect Cover)

ini Roaches 3 Wander 1000
start_skittrax /nomin
wait_until 60 '[ "$(sprite_pixels)" = 0 ]' || fail "the roaches did not all hide: $(sprite_pixels) pixels"
ok "the roaches hide under the window"

# Nothing moves now: a roach seen again has wandered out on its own.
seen=
for _ in $(seq 1 150); do
  n=$(sprite_pixels)
  [ "$(pixels_in $((fx + 4)) $((fy + 28)) $((fw - 8)) $((fh - 32)) ff0000)" = 0 ] \
    || fail "a sprite was drawn inside the window"
  if [ "$n" -gt 0 ]; then seen=$n; break; fi
  sleep 0.2
done
[ -n "$seen" ] || fail "no roach wandered out in 30 seconds"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-wander.png"
ok "a hidden roach wanders out though no window moved ($seen pixels seen)"

stop_skittrax TERM
ok "SIGTERM ends with exit 0"
