#!/usr/bin/env bash
# At start the program minimizes the other programs' windows through the
# window manager, unless told /NOMIN.  A dock and the desktop itself are
# never minimized.  Under openbox with real xterms.
source "$(dirname "$0")/lib/common.bash"

start_x 800x600
start_wm
solid_window Wallpaper 0 0 800 600 3a6ea5 desktop
wallpaper=$WINDOW
solid_window Panel 0 0 800 24 808080 dock
panel=$WINDOW
start_xterm One 40x10+60+60
one=$WINDOW
start_xterm Two 40x10+400+300
two=$WINDOW
ini Roaches 2 Wander 0

# --- Section: minimized at start
start_skittrax
wait_until 10 '[ "$(wm_state "$one")" = Iconic ] && [ "$(wm_state "$two")" = Iconic ]' \
  || fail "the xterms were not minimized: $(wm_state "$one") $(wm_state "$two")"
[ "$(trace count minimize)" = 2 ] || fail "$(trace count minimize) windows reported minimized, not 2"
[ "$(trace count minimize title=One)" = 1 ] && [ "$(trace count minimize title=Two)" = 1 ] \
  || fail "the wrong windows were minimized"
for w in "$wallpaper" "$panel"; do
  [ "$(wm_state "$w")" = Normal ] || fail "window $w was minimized: $(wm_state "$w")"
done
ok "both xterms minimized at start; the dock and the desktop window left alone"
stop_skittrax TERM

# --- Section: /NOMIN, in any case, once or repeated
# The switch must win however it is given: "--nomin --nomin" once joined into
# a command line that was no longer exactly /NOMIN, and everything was minimized.
start_xterm Three 40x10+60+300
three=$WINDOW
for args in "/nomin" "--nomin --nomin" "/NoMin --nomin /NOMIN"; do
  start_skittrax $args
  wait_until 10 '[ "$(trace count draw)" -ge 4 ]' || fail "the roaches did not start running ($args)"
  trace_mark
  [ "$(trace count minimize)" = 0 ] || fail "a window was minimized despite $args"
  [ "$(wm_state "$three")" = Normal ] || fail "the xterm was minimized despite $args"
  ok "$args leaves the windows open"
  stop_skittrax INT
done
ok "SIGINT ends with exit 0"
