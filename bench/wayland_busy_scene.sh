#!/usr/bin/env bash
# The busy scene on the Wayland desktop, under a headless sway of its own
# (the Wayland tests' set-up: tests/wayland/lib/common.bash): three foot
# terminals moved every 0.25 s, 10 roaches at Speed 100 and Wander 0.  Gives
# the CPU time SkitTrax and sway spent, a second, per 1000 terminal moves and
# per 1000 roach moves, read from /proc before and after; roach moves,
# wake-ups and polls of sway's window tree are counted by the program's trace
# (SKITTRAX_WAYLAND_TRACE_COUNT: running totals once a second, so the count
# costs next to nothing and is right to within a second's worth).
#
#   bench/wayland_busy_scene.sh build/skittrax [SECONDS]
#
# Run as root (sway runs as nobody in a private namespace).
set -euo pipefail
seconds=${2:-30}
source "$(dirname "$0")/../tests/wayland/lib/common.bash" "$1" ""

# cpu_ms PID: user + system CPU time of a process so far, in ms.
cpu_ms() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}

start_sway
for n in 1 2 3; do
  start_foot "Busy$n" 202020
  place "Busy$n" $((n * 300)) 300 160 100
done
COVERS=(Busy1 Busy2 Busy3)
ini Roaches 10 Speed 100 Wander 0
export SKITTRAX_WAYLAND_TRACE_COUNT=draw,wake,poll
start_skittrax /nomin
sleep 2

# total EVENT: the trace's latest running total of it.
total() { local n; n=$(trace field count "$1"); echo "${n:-0}"; }
sk0=$(cpu_ms "$SK_PID") sw0=$(cpu_ms "$SWAY_PID")
d0=$(total draw) k0=$(total wake) p0=$(total poll)
moves=0
deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
  n=$((moves % 3 + 1))
  swaymsg -q "[app_id=\"^Busy$n\$\"] move position $((RANDOM % 1100)) $((RANDOM % 900))"
  moves=$((moves + 1))
  sleep 0.25
done
sk1=$(cpu_ms "$SK_PID") sw1=$(cpu_ms "$SWAY_PID")
kill -0 "$SK_PID" || fail "skittrax ended during the scene"
sleep 1.3   # the next running totals
draws=$(($(total draw) - d0)) wakes=$(($(total wake) - k0)) polls=$(($(total poll) - p0))
[ "$draws" -gt 0 ] || fail "no roach moved"

sk=$((sk1 - sk0)) sw=$((sw1 - sw0))
echo "busy scene on headless sway: $seconds s, $moves terminal moves, 10 roaches at Speed 100"
echo "roach moves:  $draws ($((draws / seconds)) a second, $(awk "BEGIN { printf \"%.1f\", $draws / $seconds / 10 }") roaches running on average at 10 moves a second each);" \
     "wake-ups $((wakes / seconds)) a second; window-tree polls $((polls / seconds)) a second"
echo "skittrax CPU: $sk ms ($((sk / seconds)) ms a second, $((sk * 1000 / moves)) ms per 1000 terminal moves," \
     "$((sk * 1000 / draws)) ms per 1000 roach moves)"
echo "sway CPU:     $sw ms ($((sw / seconds)) ms a second, $((sw * 1000 / moves)) ms per 1000 terminal moves," \
     "$((sw * 1000 / draws)) ms per 1000 roach moves)"
stop_skittrax TERM
