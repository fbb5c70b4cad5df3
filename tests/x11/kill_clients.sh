#!/usr/bin/env bash
# Windows vanish between any two requests: xterms under which roaches hide
# are killed at random moments, a hundred times, while fast roaches run
# for cover.  The program must survive it with no unexpected X error, still
# find cover afterwards, and end cleanly.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
start_x 800x600
start_wm
"$XPROBE" root-bg $BG
ini Roaches 10 Speed 20 Wander 0
start_skittrax /nomin

# --- Section: a hundred kills
RANDOM=4242   # the same moments on every run
victims=()
for i in $(seq 100); do
  xterm -geometry "$((20 + RANDOM % 40))x$((5 + RANDOM % 15))+$((RANDOM % 600))+$((RANDOM % 450))" \
    -e sleep 60 >/dev/null 2>&1 &
  victims+=($!)
  sleep "0.$((RANDOM % 25))"
  if [ ${#victims[@]} -gt 2 ]; then
    kill -9 "${victims[0]}" 2>/dev/null || true
    wait "${victims[0]}" 2>/dev/null || true
    victims=("${victims[@]:1}")
  fi
  kill -0 "$SK_PID" 2>/dev/null || fail "skittrax died at kill $i"
done
for v in "${victims[@]}"; do kill -9 "$v" 2>/dev/null || true; wait "$v" 2>/dev/null || true; done
ok "alive after 100 xterms killed under the roaches"

# --- Section: the mirror is still true
start_xterm Shelter 60x20+200+150
wait_until 40 '[ "$(trace roaches)" = "10 0" ]' || fail "the roaches did not all hide afterwards: $(trace roaches)"
read -r fx fy fw fh < <(frame_of "$WINDOW")
wait_until 3 '[ "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $BG)" = 0 ]' || fail "sprite pixels left behind"
ok "all roaches then hide under a new xterm, nothing left drawn"

stop_skittrax TERM
ok "SIGTERM ends with exit 0 and no unexpected X error"
