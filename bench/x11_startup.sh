#!/usr/bin/env bash
# How long SkitTrax takes to start on a crowded screen, and how long it
# holds the X server grabbed meanwhile (every other program stands still).
#
# Usage: bench/x11_startup.sh SKITTRAX PROBE [COUNTS...]
#   SKITTRAX  the program (build/skittrax)
#   PROBE     build/bench/x11_startup_probe
#   COUNTS    numbers of other windows on the screen (100 1000 2000 5000)
#
# For each count: an Xvfb of its own (1280x1024, no window manager), that
# many small mapped windows of another client, and a second client making
# round trips all the while; SkitTrax starts with its trace on.  Reported:
#   grab      the longest round trip of the second client while SkitTrax
#             started, in ms (with no grab, well under 1 ms);
#   start-up  from the program's start to the "start" line of its trace
#             (the window tree read and told to the layer), in ms.
# Each figure is the median of RUNS runs (3; set RUNS to change it).
set -euo pipefail

SKITTRAX=$(realpath "$1")
PROBE=$(realpath "$2")
shift 2
COUNTS=("$@")
[ ${#COUNTS[@]} -gt 0 ] || COUNTS=(100 1000 2000 5000)
RUNS=${RUNS:-3}
WORK=$(mktemp -d /tmp/skittrax-startup.XXXXXX)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

wait_for() {  # SECONDS COMMAND...
  local deadline=$((${EPOCHREALTIME/./} + $1 * 1000000))
  shift
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.02
  done
}

free_display() {
  local n
  for n in $(seq 200 299); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || { echo "$n"; return; }
  done
  echo "no free display number" >&2
  exit 1
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

mkdir -p "$WORK/config"
printf '[SkitTrax]\nRoaches=10\n' >"$WORK/config/SKITTRAX.INI"

run_once() {  # COUNT: prints "GRAB START"
  local n display xvfb crowd stall sk
  n=$(free_display)
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
  xvfb=$!
  PIDS+=("$xvfb")
  export DISPLAY=":$n"
  wait_for 10 xdpyinfo -display ":$n" >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }
  "$PROBE" windows "$1" >"$WORK/crowd" &
  crowd=$!
  PIDS+=("$crowd")
  wait_for 60 test -s "$WORK/crowd" || { echo "the windows did not appear" >&2; exit 1; }
  "$PROBE" stall >"$WORK/stall" &
  stall=$!
  PIDS+=("$stall")
  wait_for 10 test -s "$WORK/stall"
  rm -f "$WORK/trace"
  SKITTRAX_X11_TRACE=$WORK/trace "$SKITTRAX" --config-dir "$WORK/config" /nomin 2>/dev/null &
  sk=$!
  PIDS+=("$sk")
  wait_for 300 grep -q '"event":"start"' "$WORK/trace" 2>/dev/null || { echo "no start" >&2; exit 1; }
  kill "$stall"
  wait "$stall" || true
  kill "$sk"
  wait "$sk" || true
  kill "$crowd" "$xvfb"
  wait "$crowd" "$xvfb" 2>/dev/null || true
  PIDS=()
  echo "$(tail -n1 "$WORK/stall") $(grep -m1 '"event":"start"' "$WORK/trace" | sed 's/.*"t":\([0-9]*\).*/\1/')"
}

printf '%8s %10s %12s\n' windows "grab ms" "start-up ms"
for count in "${COUNTS[@]}"; do
  : >"$WORK/runs"
  for _ in $(seq "$RUNS"); do run_once "$count" >>"$WORK/runs"; done
  grab=$(awk '{print $1}' "$WORK/runs" | median)
  start=$(awk '{print $2}' "$WORK/runs" | median)
  printf '%8s %10s %12s\n' "$count" "$grab" "$start"
done
