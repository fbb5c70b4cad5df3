#!/usr/bin/env bash
# Roaches on sway: drawn on the bare background and never inside a window,
# native or X; they hide under the windows, and when a window moves off
# them they are startled and run for cover again.  Ends on SIGTERM with exit
# 0 and nothing left on the screen.
source "$(dirname "$0")/lib/common.bash"

start_sway
start_foot Cover ff0000
place Cover 300 250 450 350
start_xterm XCover 00c000
place XCover 850 150 300 300
COVERS=(Cover XCover)
read -r fx fy fw fh < <(window_rect Cover)
read -r xx xy xw xh < <(window_rect XCover)

ini Roaches 6 Wander 0
start_skittrax /nomin
ok "roaches are drawn on the bare background"

# inside_clean: each window's own area (inside the border, under the title
# bar) shows nothing but its colour.
inside_clean() {
  [ "$(pixels_in $((fx + 4)) $((fy + 28)) $((fw - 8)) $((fh - 32)) ff0000)" = 0 ] &&
    [ "$("$PYTHON" "$LIB/shot.py" "$SHOT" count $((xx + 4)) $((xy + 28)) $((xw - 8)) $((xh - 32)) 00c000)" = 0 ]
}
for i in 1 2 3 4 5 6; do
  inside_clean || { cp "$SHOT" "$WORK/inside.ppm"; fail "a sprite was drawn inside a window"; }
  sleep 0.3
done
ok "nothing is drawn inside the foot or the xterm while roaches run"

wait_until 60 '[ "$(sprite_pixels)" = 0 ]' || fail "the roaches did not all hide: $(sprite_pixels) pixels"
sleep 1.5   # time for several steps, were any roach running
[ "$(sprite_pixels)" = 0 ] || fail "a roach came out while none should"
inside_clean || fail "a hidden roach shows through a window"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-hidden.png"
ok "every roach hides under a window and stays hidden"

# Away from where the roaches hid: those under it are startled there.
swaymsg -q '[app_id="^Cover$"] move position 20 20'
swaymsg -q '[class="^XCover$"] move position 600 650'
wait_until 5 '[ "$(sprite_pixels)" -gt 0 ]' || fail "no roach ran when the windows moved off them"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-startled.png"
read -r fx fy fw fh < <(window_rect Cover)
read -r xx xy xw xh < <(window_rect XCover)
wait_until 60 '[ "$(sprite_pixels)" = 0 ]' || fail "the startled roaches did not hide again"
inside_clean || fail "a sprite shows inside a window that moved"
ok "windows moved off the roaches startle them, and they run for cover again"

stop_skittrax TERM
wait_until 5 '[ "$(pixels_outside $BG $(cover_areas))" = 0 ]' || fail "something of the program is left on the screen"
ok "SIGTERM ends with exit 0 and nothing left on the screen"
