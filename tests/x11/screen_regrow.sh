#!/usr/bin/env bash
# Under openbox, the screen shrinks and grows back: the desktop icon, lined
# up along the smaller screen's bottom, goes back to the bottom of the
# screen it now has (it was once left halfway up the left edge).
source "$(dirname "$0")/lib/common.bash"

start_x 1024x768
start_wm
ini Roaches 1
start_skittrax /nomin
wait_until 10 '[ -n "$(icon_rect)" ]' || fail "the icon was not shown"
icon=$(trace field shown window kind=icon)
read -r x y w h < <(geometry_of "$icon")
[ $((y + h)) -gt 700 ] || fail "the icon starts at $x,$y, not along the bottom"
ok "the icon starts at $x,$y along the bottom"

"$XPROBE" screen 640 480
wait_until 5 '[ "$(trace count resize)" -ge 1 ]' || fail "the smaller screen was not seen"
wait_until 5 'read -r x y w h < <(geometry_of "$icon"); [ $((y + h)) -le 480 ] && [ $((y + h)) -gt 420 ]' \
  || fail "on 640x480 the icon is at $(geometry_of "$icon"), not along the bottom"
ok "on 640x480 the icon lies along the bottom"

"$XPROBE" screen 1024 768
wait_until 5 '[ "$(trace count resize)" -ge 2 ]' || fail "the larger screen was not seen"
wait_until 5 'read -r x y w h < <(geometry_of "$icon"); [ $((y + h)) -gt 700 ] && [ "$x" -lt 100 ]' \
  || fail "back on 1024x768 the icon is at $(geometry_of "$icon"), not at the bottom left"
ok "back on 1024x768 the icon is at the bottom left again"

stop_skittrax TERM
ok "SIGTERM: exit 0"
