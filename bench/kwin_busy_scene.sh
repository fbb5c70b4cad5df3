#!/usr/bin/env bash
# The busy scene on the Wayland desktop under KWin, in the KWin tests' set-up
# (tests/wayland/lib/kwin.bash: a copy of KWin nested on an Xvfb of its own):
# three xterms moved every 0.25 s through KWin's XWayland, 10 roaches at
# Speed 100 and Wander 0.  Gives the CPU time SkitTrax, KWin and XWayland
# spent, a second and per 1000 terminal moves, read from /proc before and
# after.  Every move makes KWin's script send the window list over the
# session bus; SkitTrax asks it for nothing.
#
#   bench/kwin_busy_scene.sh build/skittrax build/tests/skittrax_xprobe [SECONDS]
#
# Run as root (KWin runs in a private namespace).
set -euo pipefail
seconds=${3:-30}
source "$(dirname "$0")/../tests/wayland/lib/common.bash" "$1" ""
XPROBE=$2
source "$LIB/kwin.bash"

# cpu_ms PID: user + system CPU time of a process so far, in ms.
cpu_ms() {
  local ticks
  ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
  echo $((ticks * 1000 / $(getconf CLK_TCK)))
}
# child PARENT NAME: the process id of a child of PARENT that runs NAME.
child() {
  local p
  for p in $(cat "/proc/$1/task/$1/children"); do
    [ "$(cat "/proc/$p/comm")" = "$2" ] && { echo "$p"; return; }
  done
  fail "no $2 under process $1"
}

start_kwin
kwin=$(child "$KWIN_PID" kwin_wayland)
xwayland=$(child "$kwin" Xwayland)
ids=()
for n in 1 2 3; do
  start_xterm "Busy$n" 202020
  place "Busy$n" $((n * 300)) 300 160 100
  ids+=("$(in_kwin_ns env DISPLAY=$X_DISPLAY xdotool search --class "^Busy$n$" | head -n1)")
done
COVERS=(Busy1 Busy2 Busy3)
ini Roaches 10 Speed 100 Wander 0
start_skittrax /nomin
sleep 2

sk0=$(cpu_ms "$SK_PID") kw0=$(cpu_ms "$kwin") xw0=$(cpu_ms "$xwayland")
moves=0
deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
while [ "${EPOCHREALTIME/./}" -lt "$deadline" ]; do
  in_kwin_ns env DISPLAY=$X_DISPLAY xdotool windowmove "${ids[moves % 3]}" $((RANDOM % 1100)) $((RANDOM % 900))
  moves=$((moves + 1))
  sleep 0.25
done
sk1=$(cpu_ms "$SK_PID") kw1=$(cpu_ms "$kwin") xw1=$(cpu_ms "$xwayland")
kill -0 "$SK_PID" || fail "skittrax ended during the scene"

sk=$((sk1 - sk0)) kw=$((kw1 - kw0)) xw=$((xw1 - xw0))
echo "busy scene on KWin (nested on Xvfb): $seconds s, $moves terminal moves, 10 roaches at Speed 100"
for who in "skittrax:$sk" "KWin:$kw" "XWayland:$xw"; do
  n=${who#*:}
  printf '%-9s CPU: %d ms (%d ms a second, %d ms per 1000 terminal moves)\n' \
    "${who%%:*}" "$n" $((n / seconds)) $((n * 1000 / moves))
done
stop_skittrax TERM
