#!/usr/bin/env bash
# The screen shrinks under running roaches (RandR, no window manager): the
# program's idea of the screen follows, roaches left outside come back in,
# and no sprite is drawn outside the smaller screen from then on.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
COVER=2e8b57
start_x 1024x768
"$XPROBE" root-bg $BG
solid_window Cover 100 100 300 200 $COVER
ini Roaches 10 Wander 1000 Speed 60
start_skittrax /nomin
wait_until 10 '[ "$(trace count draw)" -ge 20 ]' || fail "no roach was drawn"

"$XPROBE" screen 640 480
wait_until 5 '[ "$(trace count resize)" = 1 ]' || fail "the screen's change was not seen"
changed_at=$(trace last-t)
# Wandering roaches leave their cover for the edges every few seconds.
wait_until 15 '[ "$(trace draws-since "$changed_at")" -ge 40 ]' \
  || fail "too few sprites drawn after the change: $(trace draws-since "$changed_at")"
outside=$(trace draws-outside "$changed_at" 640 480)
[ "$outside" = 0 ] || fail "$outside of $(trace draws-since "$changed_at") sprites drawn outside 640x480"
ok "after the screen shrank to 640x480, $(trace draws-since "$changed_at") sprites drawn, all on it"

stop_skittrax TERM
[ "$(pixels_outside 100 100 300 200 $BG)" = 0 ] || fail "sprite pixels left after SIGTERM"
ok "SIGTERM: exit 0, no sprite pixel left"
