#!/usr/bin/env bash
# Two monitors of different sizes on one 2560 x 1440 screen (xrandr
# --setmonitor on Xvfb): a 1920 x 1080 primary at the top left and a
# 640 x 1440 one to its right, an L that leaves the screen's bottom-left
# 1920 x 360 seen by nobody.  The icon lies at the primary monitor's
# bottom-left; while windows move on both monitors no sprite is ever drawn
# in the dead part, and roaches run on both monitors.  When
# the monitors change (the right one moves down), the program follows.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
start_x 2560x1440
# A monitor given the server's one output takes the place of the monitor
# the server made for it.
xrandr --setmonitor left 1920/508x1080/286+0+0 screen >/dev/null
xrandr --setmonitor right 640/169x1440/381+1920+0 none >/dev/null
xrandr --output screen --primary
[ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ] || fail "xrandr made no two monitors"
start_wm
"$XPROBE" root-bg $BG
solid_window Left 200 200 700 500 2e8b57
left=$WINDOW
solid_window Right 2000 900 400 300 8b2e57
right=$WINDOW
ini Roaches 10 Wander 1000 Speed 40
start_skittrax /nomin

wait_until 10 '[ "$(trace count monitor)" = 2 ]' || fail "the monitors were not read"
[ "$(trace field monitor rect primary=true)" = "0 0 1920 1080" ] \
  || fail "primary monitor read as $(trace field monitor rect primary=true)"
wait_until 10 '[ -n "$(icon_rect)" ]' || fail "the icon was not shown"
icon=$(trace field window rect class=SKITTRAX)
[ "$icon" = "22 1026 54 1058" ] || fail "icon at $icon, not at the primary monitor's bottom-left"
ok "two monitors read; the icon at the primary monitor's bottom-left"

for i in 1 2 3 4 5 6; do
  xdotool windowmove "$left" $((100 + i * 150)) $((100 + (i % 3) * 200))
  xdotool windowmove "$right" 2000 $((100 + (i % 4) * 300))
  xdotool windowactivate "$([ $((i % 2)) = 0 ] && echo "$left" || echo "$right")" 2>/dev/null || true
  moved_at=$(trace last-t)
  wait_until 15 "[ \$(trace draws-since $moved_at) -ge 40 ]" || fail "the roaches stopped after move $i"
done
trace_mark
drawn=$(trace draws-since 0)
[ "$drawn" -ge 200 ] || fail "only $drawn sprites drawn"
dead=$(trace draws-touching 0 0 1080 1920 1440)
[ "$dead" = 0 ] || fail "$dead of $drawn sprites drawn where no monitor shows"
on_right=$(trace draws-touching 0 1920 0 2560 1440)
on_left=$(trace draws-touching 0 0 0 1920 1080)
[ "$on_right" -gt 0 ] && [ "$on_left" -gt 0 ] \
  || fail "roaches stayed on one monitor: $on_left drawn on the left, $on_right on the right"
ok "$drawn sprites drawn, $on_left on the left monitor and $on_right on the right, none in the dead part"

[ -n "${SHOT:-}" ] && "$XPROBE" shot "$SHOT"

# The right monitor moves down by 480: its top 480 rows are dead now too.
# A monitor's name is taken until it is deleted.
xrandr --delmonitor right >/dev/null
xrandr --setmonitor right 640/169x960/254+1920+480 none >/dev/null
wait_until 10 '[ "$(trace field monitor rect primary=false)" = "1920 480 2560 1440" ]' \
  || fail "the monitors' change was not seen"
changed_at=$(trace last-t)
for i in 1 2 3; do
  xdotool windowmove "$right" 2000 $((500 + (i % 2) * 400))
  xdotool windowmove "$left" $((300 + i * 200)) 300
  moved_at=$(trace last-t)
  wait_until 15 "[ \$(trace draws-since $moved_at) -ge 40 ]" || fail "the roaches stopped after move $i"
done
trace_mark
after=$(trace draws-since "$changed_at")
[ "$after" -ge 50 ] || fail "only $after sprites drawn after the change"
dead=$(( $(trace draws-touching "$changed_at" 0 1080 1920 1440) + $(trace draws-touching "$changed_at" 1920 0 2560 480) ))
[ "$dead" = 0 ] || fail "$dead of $after sprites drawn where no monitor shows after the change"
ok "after the monitors changed, $after sprites drawn, none where no monitor shows"

[ "$(pixels_in 0 1080 1920 360 $BG)" = 0 ] || fail "pixels other than the background where no monitor shows"
stop_skittrax TERM
ok "nothing but the background where no monitor shows; SIGTERM: exit 0"
