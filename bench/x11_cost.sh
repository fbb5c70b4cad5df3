#!/usr/bin/env bash
# What the X11 desktop costs on a real X server, next to xpenguins (another
# desktop toy, 10 penguins at 10 frames a second) on the same desktop.
#
# Both run under their own Xvfb (1280x1024) with openbox and three xterms
# that jump to new places every half second (MOVE_EVERY), so that the
# roaches keep losing their cover and keep running, as the penguins do.  Measured for each:
#   - own CPU and the X server's CPU per 1000 sprite moves (a roach step
#     or a penguin frame), from /proc/PID/task/*/schedstat (nanoseconds: a
#     run costs only a few clock ticks), leaving out the first 3 seconds;
#   - X requests and round trips (requests with a reply) per move in the
#     steady state (after the first 3 seconds), counted by xtrace in a
#     second, shorter run;
#   - resident memory at the end, and its peak.
# Also the roach steps per wake-up (the trace counts wake-ups), and the
# least a wake-up costs any X client here (bench/x11_wakeup_floor), which
# together bound the CPU per step from below.
# A roach step is a sprite drawn, counted by the program's trace
# (SKITTRAX_X11_TRACE) with SKITTRAX_X11_TRACE_COUNT=draw,erased,window,wake: the
# per-step events are only counted, and their totals written once a
# second, so the trace costs next to nothing; the steps from the 3rd second
# to the end signal are read off those totals.  A penguin move is one
# CopyArea of a penguin, counted by xtrace; the CPU run is scaled by the
# rate xtrace saw.
#
# Usage: bench/x11_cost.sh [SKITTRAX] [SECONDS]   (build/skittrax, 30)
# Give it an optimized build (RelWithDebInfo, as ./test makes): a Debug
# build measures the compiler's missing inlining, not the design.
# xtrace and xpenguins are installed when missing and we are root; without
# them their parts are skipped with a note.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=$(realpath "${1:-build/skittrax}")
FLOOR_BIN=${FLOOR_BIN:-$(dirname "$BIN")/bench/x11_wakeup_floor}
SECS=${2:-30}
TRACE_SECS=10
MOVE_EVERY=${MOVE_EVERY:-0.5}  # seconds between moves of the xterms
WORK=$(mktemp -d /tmp/skittrax-bench.XXXXXX)
STARTED=()
cleanup() {
  local i
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do kill "${STARTED[i]}" 2>/dev/null || true; done
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do wait "${STARTED[i]}" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
PYTHON=$(command -v /usr/bin/python3 || command -v python3)

for tool in Xvfb openbox xterm xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "x11_cost: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
done
want=()
command -v xtrace >/dev/null || want+=(xtrace)
command -v xpenguins >/dev/null || want+=(xpenguins)
if [ ${#want[@]} -gt 0 ] && [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${want[@]}" >/dev/null 2>&1 \
    || echo "x11_cost: could not install ${want[*]}; those parts are skipped" >&2
fi

cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {print n + 0}'; }

# desktop: a fresh Xvfb, openbox, three xterms and their mover; sets XVFB.
desktop() {
  local n
  for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB=$!
    STARTED+=("$XVFB")
    export DISPLAY=":$n"
    for _ in $(seq 100); do xprop -root >/dev/null 2>&1 && break; sleep 0.05; done
    break
  done
  openbox >/dev/null 2>&1 &
  STARTED+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
  sleep 0.5  # openbox announces itself before it has finished starting
  local g
  for g in 70x24+100+100 70x24+600+500 50x16+800+80; do
    xterm -T "bench$g" -geometry "$g" -e sleep 3600 >/dev/null 2>&1 &
    STARTED+=($!)
  done
  for _ in $(seq 100); do [ "$(xdotool search --name '^bench' 2>/dev/null | wc -l)" -ge 3 ] && break; sleep 0.05; done
  local windows
  windows=$(xdotool search --name '^bench' | tr '\n' ' ')
  ( RANDOM=7
    while sleep "$MOVE_EVERY"; do
      for w in $windows; do xdotool windowmove "$w" $((RANDOM % 900)) $((RANDOM % 700)) 2>/dev/null || true; done
    done ) &
  STARTED+=($!)
}

# stop_desktop: ends everything desktop started.
stop_desktop() {
  local i
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do kill "${STARTED[i]}" 2>/dev/null || true; done
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do wait "${STARTED[i]}" 2>/dev/null || true; done
  STARTED=()
}

# run_for SECONDS CMD...: runs the program for that long and sets OWN and
# SERVER, the CPU nanoseconds of it and of the X server from the 3rd second
# on (start-up is not what we measure), RSS and PEAK (kB) at the end, and RC,
# its exit code once told to end.
run_for() {
  local secs=$1; shift
  local x0 o0 pid
  "$@" >/dev/null 2>"$WORK/stderr" &
  pid=$!
  sleep 3
  x0=$(cpu_ns "$XVFB") o0=$(cpu_ns "$pid")
  sleep $((secs - 3))
  OWN=$(($(cpu_ns "$pid") - o0))
  SERVER=$(($(cpu_ns "$XVFB") - x0))
  RSS=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status")
  PEAK=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  RC=0
  wait "$pid" || RC=$?
}

# free_display: a display number nobody uses, for xtrace's proxy.
# xtrace leaves its socket behind when it is stopped: one it left (a socket
# with no server's lock file and nobody listening) is taken again.
free_display() {
  local n
  for n in $(seq 200 250); do
    [ -e "/tmp/.X$n-lock" ] && continue
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      DISPLAY=":$n" xprop -root >/dev/null 2>&1 && continue
      rm -f "/tmp/.X11-unix/X$n" 2>/dev/null || continue
    fi
    echo ":$n"
    return
  done
  echo "x11_cost: no free display number for xtrace" >&2
  return 1
}

# xtrace_counts LOG: "requests replies copyareas" after the first 3 seconds.
xtrace_counts() {
  "$PYTHON" - "$1" <<'EOF'
import re, sys
req = rep = copy = 0
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"([\d.]+) \d+:([<>]):", line)
    if not m or float(m.group(1)) < 3.0:
        continue
    if m.group(2) == "<" and "Request(" in line:
        req += 1
        copy += "Request(62)" in line
    elif m.group(2) == ">" and "Reply to" in line:
        rep += 1
print(req, rep, copy)
EOF
}

# counted_after TRACE [EVENT]: how many EVENTs (draw: sprites drawn) from the
# 3rd second until the end signal, and in all, from the running totals of a
# counting trace (linear between them).
counted_after() {
  "$PYTHON" - "$1" "${2:-draw}" <<'EOF'
import json, sys
key = sys.argv[2]
points, end = [(0, 0)], None
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["event"] == "count" and key in e:
        points.append((e["t"], e[key]))
    elif e["event"] == "signal" and end is None:
        end = e["t"]
def at(t):
    for (t0, n0), (t1, n1) in zip(points, points[1:]):
        if t <= t1:
            return n0 + (n1 - n0) * (t - t0) / (t1 - t0) if t1 > t0 else n1
    return points[-1][1]
end = points[-1][0] if end is None else end
print(round(at(end) - at(3000)), points[-1][1])
EOF
}

per1000() { awk -v t="$1" -v n="$2" 'BEGIN { if (n > 0) printf "%.4f", t / 1e9 / n * 1000; else print "n/a" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "n/a" }'; }

mkdir -p "$WORK/config"
# Wandering every second keeps settled roaches on the move.
printf '[SkitTrax]\nRoaches=10\nSpeed=100\nWander=1000\n' >"$WORK/config/SKITTRAX.INI"
echo "x11_cost: ${SECS}s runs under Xvfb 1280x1024 + openbox + 3 xterms moved every ${MOVE_EVERY}s"

# --- skittrax
desktop
export SKITTRAX_X11_TRACE=$WORK/trace.jsonl SKITTRAX_X11_TRACE_COUNT=draw,erased,window,wake
run_for "$SECS" "$BIN" --config-dir "$WORK/config" /nomin
[ "$RC" = 0 ] || echo "x11_cost: skittrax exited with $RC" >&2
read -r steps _ < <(counted_after "$WORK/trace.jsonl")
read -r wakes _ < <(counted_after "$WORK/trace.jsonl" wake)
floor=n/a
[ -x "$FLOOR_BIN" ] && floor=$("$FLOOR_BIN" 100 50)
stop_desktop
sk_cpu=$(per1000 "$OWN" "$steps") sk_server=$(per1000 "$SERVER" "$steps") rss=$RSS peak=$PEAK
sk_req=n/a sk_rt=n/a
if command -v xtrace >/dev/null; then
  desktop
  export SKITTRAX_X11_TRACE=$WORK/trace2.jsonl
  run_for "$TRACE_SECS" xtrace --relative-timestamps -n -o "$WORK/sk.xtrace" \
    -d "$DISPLAY" -D "$(free_display)" -- "$BIN" --config-dir "$WORK/config" /nomin
  read -r late _ < <(counted_after "$WORK/trace2.jsonl")
  read -r req rep _ < <(xtrace_counts "$WORK/sk.xtrace")
  sk_req=$(ratio "$req" "$late") sk_rt=$(ratio "$rep" "$late")
  stop_desktop
fi
unset SKITTRAX_X11_TRACE SKITTRAX_X11_TRACE_COUNT

# --- xpenguins
xp_cpu=n/a xp_server=n/a xp_req=n/a xp_rt=n/a xp_rss=n/a xp_peak=n/a xp_moves=n/a
if command -v xpenguins >/dev/null && command -v xtrace >/dev/null; then
  desktop
  run_for "$TRACE_SECS" xtrace --relative-timestamps -n -o "$WORK/xp.xtrace" \
    -d "$DISPLAY" -D "$(free_display)" -- xpenguins -n 10 -m 100 -q
  read -r req rep copies < <(xtrace_counts "$WORK/xp.xtrace")
  xp_req=$(ratio "$req" "$copies") xp_rt=$(ratio "$rep" "$copies")
  rate=$(awk -v c="$copies" -v s="$TRACE_SECS" 'BEGIN { printf "%.3f", c / (s - 3) }')
  stop_desktop
  desktop
  run_for "$SECS" xpenguins -n 10 -m 100 -q
  stop_desktop
  xp_moves=$(awk -v r="$rate" -v s="$SECS" 'BEGIN { printf "%d", r * (s - 3) }')
  xp_cpu=$(per1000 "$OWN" "$xp_moves") xp_server=$(per1000 "$SERVER" "$xp_moves")
  xp_rss=$RSS xp_peak=$PEAK
else
  echo "x11_cost: xpenguins or xtrace missing: no comparison" >&2
fi

printf '\n%-34s %14s %14s\n' "" skittrax xpenguins
printf '%-34s %14s %14s\n' "sprite moves, seconds 3 to $SECS" "$steps" "$xp_moves"
printf '%-34s %14s %14s\n' "own CPU s per 1000 moves" "$sk_cpu" "$xp_cpu"
printf '%-34s %14s %14s\n' "X server CPU s per 1000 moves" "$sk_server" "$xp_server"
printf '%-34s %14s %14s\n' "X requests per move (steady)" "$sk_req" "$xp_req"
printf '%-34s %14s %14s\n' "round trips per move (steady)" "$sk_rt" "$xp_rt"
printf '%-34s %14s %14s\n' "resident memory at end, kB" "$rss" "$xp_rss"
printf '%-34s %14s %14s\n' "peak resident memory, kB" "$peak" "$xp_peak"
printf '%-34s %14s\n' "roach steps per wake-up" "$(ratio "$steps" "$wakes")"
if [ "$sk_cpu" != n/a ] && [ "$xp_cpu" != n/a ]; then
  echo "own CPU per move, skittrax / xpenguins: $(ratio "$sk_cpu" "$xp_cpu") (target: at most 0.33)"
fi
# The floor: what waking up alone costs, spread over the steps one wake-up
# brings, next to the budget the target leaves for a whole step.
if [ "$floor" != n/a ] && [ "${wakes:-0}" -gt 0 ]; then
  awk -v f="$floor" -v s="$steps" -v w="$wakes" -v xp="$xp_cpu" 'BEGIN {
    printf "one wake-up of the least X client here costs %.1f us of CPU (x11_wakeup_floor)\n", f
    printf "at %.2f steps per wake-up that is %.1f us per roach step before any work", s / w, f * w / s
    if (xp != "n/a") printf "; the target allows %.1f us per step", xp * 1000 / 3
    printf "\n"
  }'
fi
