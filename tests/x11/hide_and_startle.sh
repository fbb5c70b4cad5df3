#!/usr/bin/env bash
# Roaches hiding under an xterm stay hidden, and nothing of them is drawn,
# until the xterm moves away; then each one is startled where it hid and
# runs for cover again.  Runs under openbox with a real xterm.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
start_x 800x600
start_wm
"$XPROBE" root-bg $BG
start_xterm Cover 50x16+150+150
xterm_id=$WINDOW
wait_until 10 framed "$xterm_id" || fail "xterm not framed"
read -r fx fy fw fh < <(frame_of "$xterm_id")

ini Roaches 4 Wander 0

# --- Section: hidden under the xterm
# The program's icon is cover too, where moving the xterm cannot startle a
# roach: the seed is one where none starts near the icon.
start_skittrax /nomin
wait_until 40 'test "$(trace roaches)" = "4 0"' || fail "the roaches did not all hide: $(trace roaches)"
[ "$(trace roaches-under-icon)" = 0 ] \
  || fail "with SKITTRAX_SEED=$SKITTRAX_SEED a roach hid under the icon: pick another seed"
while read -r l t r b; do
  cx=$(((l + r) / 2)) cy=$(((t + b) / 2))
  [ "$cx" -ge "$fx" ] && [ "$cx" -lt $((fx + fw)) ] && [ "$cy" -ge "$fy" ] && [ "$cy" -lt $((fy + fh)) ] \
    || fail "a roach settled at $l,$t outside the xterm ($fx,$fy ${fw}x$fh)"
done < <(trace roach-rects)
wait_until 3 'test "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $BG)" = 0' \
  || { "$XPROBE" shot "$WORK/left.png"; fail "sprite pixels left on the desktop"; }
trace_mark
quiet_from=$(trace last-t)
sleep 1.5   # time for several steps, were any roach running
trace_mark
[ "$(trace draws-since "$quiet_from")" = 0 ] || fail "something was drawn while the roaches hid"
[ "$(trace roaches)" = "4 0" ] || fail "a roach moved while hidden: $(trace roaches)"
ok "four roaches hide under the xterm and stay hidden"

# --- Section: the xterm moves away
moved_at=$(trace last-t)
xdotool windowmove "$xterm_id" $((800 - fw)) $((600 - fh))
wait_until 5 'test "$(trace draws-since "$moved_at" SKTX_SURPRISE)" -ge 4' \
  || fail "not every roach was startled: $(trace draws-since "$moved_at" SKTX_SURPRISE) surprises"
wait_until 5 'test "$(pixels_outside 0 0 0 0 $BG)" -gt "$(pixels_in $((800 - fw)) $((600 - fh)) "$fw" "$fh" $BG)"' \
  || fail "no startled roach is seen on the desktop"
ok "each roach is startled the moment its cover goes, in sight"
wait_until 5 'test "$(trace draws-since "$moved_at")" -gt 8' || fail "the roaches did not run"
ok "the roaches run"

# --- Section: they find the xterm again
wait_until 40 'test "$(trace roaches)" = "4 0"' || fail "the roaches did not hide again: $(trace roaches)"
read -r fx fy fw fh < <(frame_of "$xterm_id")
wait_until 3 'test "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $BG)" = 0' || fail "sprite pixels left behind"
ok "they hide under the xterm at its new place"

stop_skittrax TERM
ok "SIGTERM ends with exit 0"
