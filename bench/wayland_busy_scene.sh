#!/usr/bin/env bash
# The busy scene on the Wayland desktop, under a headless sway of its own
# (the Wayland tests' set-up: tests/wayland/lib/common.bash): three foot
# terminals moved every 0.25 s, 10 roaches at Speed 100 and Wander 0.  Gives
# the CPU time SkitTrax and sway spent, a second and per 1000 terminal moves,
# read from /proc before and after.
#
#   bench/wayland_busy_scene.sh build/skittrax [SECONDS]
#
# Run as root (sway runs as nobody in a private namespace).  With no trace on
# Wayland, roach moves are not counted: at Speed 100 each running roach
# moves ten times a second, so 10 roaches make at most 100 moves a second.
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
start_skittrax /nomin
sleep 2

sk0=$(cpu_ms "$SK_PID") sw0=$(cpu_ms "$SWAY_PID")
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

sk=$((sk1 - sk0)) sw=$((sw1 - sw0))
echo "busy scene on headless sway: $seconds s, $moves terminal moves, 10 roaches at Speed 100"
echo "skittrax CPU: $sk ms ($((sk / seconds)) ms a second, $((sk * 1000 / moves)) ms per 1000 terminal moves;" \
     "at least $((sk * 1000 / (seconds * 100))) ms per 1000 roach moves)"
echo "sway CPU:     $sw ms ($((sw / seconds)) ms a second, $((sw * 1000 / moves)) ms per 1000 terminal moves;" \
     "at least $((sw * 1000 / (seconds * 100))) ms per 1000 roach moves)"
stop_skittrax TERM
