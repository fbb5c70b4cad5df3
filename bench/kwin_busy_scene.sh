#!/usr/bin/env bash
# The busy scene on the Wayland desktop under KWin, in the KWin tests' set-up
# (tests/wayland/lib/kwin.bash: a copy of KWin nested on an Xvfb of its own):
# three xterms moved every 0.25 s through KWin's XWayland, 10 roaches at
# Speed 100 and Wander 0.  Gives the CPU time SkitTrax, KWin and XWayland
# spent, a second, per 1000 terminal moves and per 1000 roach moves, read
# from /proc before and after; roach moves are counted by the program's
# trace (SKITTRAX_WAYLAND_TRACE_COUNT, running totals once a second).  Every
# move makes KWin's script send the window list over the session bus;
# SkitTrax asks it for nothing.
#
#   bench/kwin_busy_scene.sh build/skittrax build/tests/skittrax_xprobe [SECONDS]
#
# Run as root (KWin runs in a private namespace).
set -euo pipefail
seconds=${3:-30}
source "$(dirname "$0")/../tests/wayland/lib/common.bash" "$1" ""
XPROBE=$(readlink -f "$2")  # run inside KWin's namespace, from another folder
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
export SKITTRAX_WAYLAND_TRACE_COUNT=draw,wake
start_skittrax /nomin
sleep 2

# total EVENT: the trace's latest running total of it.
total() { local n; n=$(trace field count "$1"); echo "${n:-0}"; }
d0=$(total draw)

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
sleep 1.3   # the next running totals
draws=$(($(total draw) - d0))
[ "$draws" -gt 0 ] || fail "no roach moved"

sk=$((sk1 - sk0)) kw=$((kw1 - kw0)) xw=$((xw1 - xw0))
echo "busy scene on KWin (nested on Xvfb): $seconds s, $moves terminal moves, 10 roaches at Speed 100"
echo "roach moves: $draws ($((draws / seconds)) a second)"
for who in "skittrax:$sk" "KWin:$kw" "XWayland:$xw"; do
  n=${who#*:}
  printf '%-9s CPU: %d ms (%d ms a second, %d ms per 1000 terminal moves, %d ms per 1000 roach moves)\n' \
    "${who%%:*}" "$n" $((n / seconds)) $((n * 1000 / moves)) $((n * 1000 / draws))
done
stop_skittrax TERM
