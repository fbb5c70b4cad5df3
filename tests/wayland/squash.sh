#!/usr/bin/env bash
# A press on a roach squashes it: the splat shows, then it is gone with the
# roach.  A press on the bare background beside it never reaches the program
# (it goes to what lies beneath) and the roach runs on; so does a press on
# a corner of the roach's square that its picture leaves transparent.  Run
# under KWin too (kwin_squash.sh).
source "$(dirname "$0")/lib/common.bash"

start_desktop
# A roach that takes a step every 30 s stands still long enough to be hit.
ini Roaches 1 Speed 30000 Wander 0
start_skittrax /nomin
# Where it stands once it has stood still for a second.
still=
wait_until 20 'box=$(stray_box $BG "${ICON_AREA[@]}" "${PARK_AREA[@]}"); [ -n "$box" ] && [ "$box" = "$still" ] || { still=$box; sleep 1; false; }' \
  || fail "the roach is not seen standing still"
read -r l t r b <<<"$still"
echo "# the roach stands at $still"
[ $((r - l)) -le 32 ] && [ $((b - t)) -le 32 ] || fail "one roach covers $l,$t-$r,$b"

# A press just beside it.
click $((r + 40)) $((b + 40))
sleep 0.5
[ "$(stray_box $BG "${ICON_AREA[@]}" "${PARK_AREA[@]}")" = "$l $t $r $b" ] || fail "a press beside the roach changed it"
ok "a press beside the roach leaves it alone"

# A corner of the square the roach was drawn in (the trace's last draw) that
# shows the background: the input region is the picture's pixels.
read -r dx dy _ < <(trace last-draw)
corner=
for p in "$dx $dy" "$((dx + 31)) $dy" "$dx $((dy + 31))" "$((dx + 31)) $((dy + 31))"; do
  [ "$(colour_at $p)" = $BG ] && { corner=$p; break; }
done
[ -n "$corner" ] || fail "no corner of the roach's square at $dx,$dy shows the background"
click $corner
sleep 0.5
[ "$(stray_box $BG "${ICON_AREA[@]}" "${PARK_AREA[@]}")" = "$l $t $r $b" ] || fail "a press on a bare corner ($corner) of the roach's square changed it"
ok "a press on a bare corner of the roach's square leaves it alone"

click $(((l + r) / 2)) $(((t + b) / 2))
wait_until 3 '[ "$(stray_box $BG "${ICON_AREA[@]}" "${PARK_AREA[@]}")" != "$l $t $r $b" ]' || fail "the press on the roach changed nothing"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/$SHOT_PREFIX-splat.png"
wait_until 5 '[ "$(sprite_pixels)" = 0 ]' || fail "the splat was not erased"
sleep 1
[ "$(sprite_pixels)" = 0 ] || fail "a roach is seen after the only one was squashed"
ok "a press on the roach squashes it: the splat shows, then nothing is left"

stop_skittrax TERM
ok "SIGTERM ends with exit 0"
