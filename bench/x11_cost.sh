#!/usr/bin/env bash
# What the X11 desktop costs on a real X server, next to xpenguins (another
# desktop toy, 10 penguins at 10 frames a second) on the same desktop.
#
# Each program runs under its own Xvfb (1280x1024) with openbox (and, with
# --compositor, plain xcompmgr) and xterms that jump to new places on a
# timer, in one or both of two scenes:
#   calm  three xterms moved every 0.5 s, Wander=1000: roaches spend much of
#         their time under cover;
#   busy  three small xterms (12x4) moved every 0.1 s, Wander=1: cover is
#         small, so a roach runs a while before it reaches some, and gone
#         within 0.1 s, so at least 8 of the 10 roaches run on average (the
#         script prints how many: 8.2 to 8.7 on the 2-core machine; with
#         20x6 xterms it was 7.5 to 8.5 there).
# The xterms' moves come from one fixed random sequence, the same for both
# programs.  Measured in each run, for each program:
#   - its CPU, the X server's, openbox's and xcompmgr's per 1000 sprite moves
#     (a roach step or a penguin frame), from /proc/PID/task/*/schedstat
#     (nanoseconds: a run costs only a few clock ticks), from the 3rd second
#     to the end (start-up is not what we measure); openbox also per second,
#     since its work is mostly the xterms' moves, which do not scale with
#     the sprites';
#   - X requests and round trips (requests with a reply) per move in the
#     steady state (after the first 3 seconds), counted by xtrace in a
#     second, shorter run;
#   - resident memory at the end, and its peak; and the proportional share
#     at the end (PSS: a shared library's pages divided among the processes
#     that map them), which a resident figure of shared pages overstates;
#   - for SkitTrax: wake-ups a second, roach steps per wake-up, and the
#     average number of roaches running.
# A roach step is a sprite drawn, counted by the program's trace
# (SKITTRAX_X11_TRACE with SKITTRAX_X11_TRACE_COUNT=draw,erased,window,wake:
# the per-step events are only counted and their running totals written once
# a second, so the trace costs next to nothing).  Steps and wake-ups in the
# measured span are read off those totals.  A running roach steps once every
# Speed ms (100 here: 10 steps a second) and a hidden one not at all, so the
# average number running is the steps a second divided by 1000 / Speed (a
# step in which a roach is held back draws nothing, so this errs low).
# A penguin move is one CopyArea of a penguin, counted by xtrace; the CPU run
# is scaled by the rate xtrace saw.
# Also the least a wake-up costs any X client here (bench/x11_wakeup_floor),
# set beside the steps per wake-up: together they bound the CPU per step
# from below.
#
# With --runs N every figure is the median of N runs, and each ratio the
# median of the ratios within a run (SkitTrax and xpenguins run one after
# the other in each run, so they see the same load).
#
# Usage: bench/x11_cost.sh [SKITTRAX] [SECONDS] [--scene calm|busy|both]
#                          [--runs N] [--compositor] [--tree DIR]
#   SKITTRAX  the binary (build/skittrax); SECONDS a run (30, at least 8);
#   --tree    the checkout the binary was built from, for the commit in the
#             table's heading (default: the one holding the binary);
#   FLOOR_BIN the wake-up floor binary (next to SKITTRAX: bench/x11_wakeup_floor);
#   KEEP=1    keeps the work directory (traces, xtrace logs) and names it.
# Give it an optimized build (RelWithDebInfo, as ./test makes): a Debug
# build measures the compiler's missing inlining, not the design.
# xtrace and xpenguins are installed when missing and we are root; without
# them their parts are skipped with a note.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '/^# Usage:/,/^# them their parts/p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit "${1:-2}"
}

BIN='' SECS='' SCENES="calm busy" RUNS=1 COMPOSITOR=0 TREE=
while [ $# -gt 0 ]; do
  case $1 in
    --scene=*) set -- --scene "${1#*=}" "${@:2}"; continue ;;
    --runs=*) set -- --runs "${1#*=}" "${@:2}"; continue ;;
    --tree=*) set -- --tree "${1#*=}" "${@:2}"; continue ;;
    --scene)
      case ${2:-} in
        calm | busy) SCENES=$2 ;;
        both) SCENES="calm busy" ;;
        *) echo "x11_cost: --scene takes calm, busy or both" >&2; usage ;;
      esac
      shift ;;
    --runs)
      [[ ${2:-} =~ ^[1-9][0-9]*$ ]] || { echo "x11_cost: --runs takes a count" >&2; usage; }
      RUNS=$2; shift ;;
    --tree) [ -n "${2:-}" ] || usage; TREE=$2; shift ;;
    --compositor) COMPOSITOR=1 ;;
    -h | --help) usage 0 ;;
    -*) echo "x11_cost: unknown option $1" >&2; usage ;;
    *)
      if [ -z "$BIN" ]; then BIN=$1
      elif [ -z "$SECS" ]; then SECS=$1
      else usage
      fi ;;
  esac
  shift
done
BIN=$(realpath "${BIN:-build/skittrax}")
[ -x "$BIN" ] || { echo "x11_cost: $BIN is not a program" >&2; exit 2; }
SECS=${SECS:-30}
[[ $SECS =~ ^[0-9]+$ ]] && [ "$SECS" -ge 8 ] || { echo "x11_cost: a run takes at least 8 seconds" >&2; exit 2; }
FLOOR_BIN=${FLOOR_BIN:-$(dirname "$BIN")/bench/x11_wakeup_floor}
TREE=${TREE:-$(dirname "$BIN")}
BUILT=$(date -u -r "$BIN" '+%Y-%m-%d %H:%M UTC')
TRACE_SECS=10
SPEED=100  # ms between steps of a running roach
PYTHON=$(command -v /usr/bin/python3 || command -v python3)

WORK=$(mktemp -d /tmp/skittrax-bench.XXXXXX)
STARTED=()  # every process we started and have not ended yet
stop_started() {
  local i
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do kill "${STARTED[i]}" 2>/dev/null || true; done
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do wait "${STARTED[i]}" 2>/dev/null || true; done
  STARTED=()
}
XTRACE_DISPLAY=
cleanup() {
  stop_started
  [ -z "$XTRACE_DISPLAY" ] || rm -f "/tmp/.X11-unix/X${XTRACE_DISPLAY#:}"
  if [ "${KEEP:-0}" = 1 ]; then echo "x11_cost: traces and logs kept in $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# Every run uses one copy of the binary: a rebuild while the bench runs
# would otherwise mix two programs in one table.
cp "$BIN" "$WORK/skittrax"
# pause SECONDS: a sleep a signal can cut short (bash waits for a sleep in
# the foreground before it runs a trap).
pause() { sleep "$1" & wait $! || true; }

for tool in Xvfb openbox xterm xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "x11_cost: $tool is missing (scripts/deps.sh test)" >&2; exit 1; }
done
want=()
command -v xtrace >/dev/null || want+=(xtrace)
command -v xpenguins >/dev/null || want+=(xpenguins)
[ "$COMPOSITOR" = 0 ] || command -v xcompmgr >/dev/null || want+=(xcompmgr)
if [ ${#want[@]} -gt 0 ] && [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${want[@]}" >/dev/null 2>&1 \
    || echo "x11_cost: could not install ${want[*]}" >&2
fi
HAVE_XTRACE=0 HAVE_XPENGUINS=0
command -v xtrace >/dev/null && HAVE_XTRACE=1
command -v xpenguins >/dev/null && HAVE_XPENGUINS=1
[ "$HAVE_XTRACE" = 1 ] || echo "x11_cost: no xtrace: requests and round trips, and xpenguins, are skipped" >&2
[ "$HAVE_XPENGUINS" = 1 ] || echo "x11_cost: no xpenguins: no comparison" >&2
if [ "$COMPOSITOR" = 1 ] && ! command -v xcompmgr >/dev/null; then
  echo "x11_cost: no xcompmgr: runs without a compositor" >&2
  COMPOSITOR=0
fi

# cpu_ns PID: CPU nanoseconds of all its threads so far (0 once it is gone).
# printf, not print: awk prints a large sum as 2.14748e+09.
cpu_ns() {
  [ "$1" -gt 0 ] || { echo 0; return 0; }
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{n += $1} END {printf "%.0f\n", n}'
}
now() { date +%s.%N; }

# scene NAME: sets the xterms' geometries, how often they move, how far,
# and the roaches' Wander setting.
scene() {
  case $1 in
    calm)
      GEOMETRIES="70x24+100+100 70x24+600+500 50x16+800+80" MOVE_EVERY=0.5 WANDER=1000
      MAX_X=900 MAX_Y=700 ;;
    busy)
      GEOMETRIES="12x4+100+100 12x4+600+500 12x4+800+80" MOVE_EVERY=0.1 WANDER=1
      MAX_X=1100 MAX_Y=900 ;;
  esac
  SCENE_TEXT="3 xterms ($GEOMETRIES) moved every ${MOVE_EVERY} s, Wander=$WANDER"
}

# free_display FIRST LAST: a display number in that range nobody uses.  A
# socket with no server's lock file and nobody listening (xtrace leaves its
# own behind when it is stopped) is taken again.
free_display() {
  local n
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X$n-lock" ] && continue
    if [ -e "/tmp/.X11-unix/X$n" ]; then
      DISPLAY=":$n" xprop -root >/dev/null 2>&1 && continue
      rm -f "/tmp/.X11-unix/X$n" 2>/dev/null || continue
    fi
    echo ":$n"
    return 0
  done
  echo "x11_cost: no free display number in $1-$2" >&2
  return 1
}

# desktop: a fresh Xvfb, openbox, xcompmgr with --compositor, the scene's
# xterms and their mover; sets XVFB, WM and COMP (0: none) to their ids.
desktop() {
  local display up
  XVFB=0
  for _ in 1 2 3 4 5; do
    display=$(free_display 150 199)
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    XVFB=$!
    STARTED+=("$XVFB")
    up=0
    for _ in $(seq 100); do
      DISPLAY=$display xprop -root >/dev/null 2>&1 && { up=1; break; }
      kill -0 "$XVFB" 2>/dev/null || break  # someone took the number first
      sleep 0.05
    done
    [ "$up" = 1 ] && break
    kill "$XVFB" 2>/dev/null || true
    wait "$XVFB" 2>/dev/null || true
    unset 'STARTED[-1]'
    XVFB=0
  done
  [ "$XVFB" != 0 ] || { echo "x11_cost: no Xvfb would start" >&2; exit 1; }
  export DISPLAY=$display
  openbox >/dev/null 2>&1 &
  WM=$!
  STARTED+=("$WM")
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.05; done
  sleep 0.5  # openbox announces itself before it has finished starting
  COMP=0
  if [ "$COMPOSITOR" = 1 ]; then
    xcompmgr >/dev/null 2>&1 &
    COMP=$!
    STARTED+=("$COMP")
    sleep 0.3
  fi
  local g count
  count=$(wc -w <<<"$GEOMETRIES")
  for g in $GEOMETRIES; do
    xterm -T "bench$g" -geometry "$g" -e sleep 3600 >/dev/null 2>&1 &
    STARTED+=($!)
  done
  for _ in $(seq 100); do [ "$(xdotool search --name '^bench' 2>/dev/null | wc -l)" -ge "$count" ] && break; sleep 0.05; done
  local windows
  windows=$(xdotool search --name '^bench' | tr '\n' ' ')
  # One xdotool a round for all the xterms, so that the mover's own cost
  # and delay stay small at short intervals.
  ( RANDOM=7
    while sleep "$MOVE_EVERY"; do
      args=()
      for w in $windows; do args+=(windowmove "$w" $((RANDOM % MAX_X)) $((RANDOM % MAX_Y))); done
      xdotool "${args[@]}" 2>/dev/null || true
    done ) &
  STARTED+=($!)
}

# run_for SECONDS CMD...: runs the program for that long and sets LAUNCH,
# T0 and T1 (wall clock at its start, at the 3rd second and at the end),
# OWN, SERVER, WMCPU and COMPCPU (CPU nanoseconds of it, the X server,
# openbox and xcompmgr between T0 and T1), RSS, PEAK and PSS (kB) at the end, and
# RC, its exit code once told to end.
run_for() {
  local secs=$1 o0 x0 w0 c0 pid
  shift
  LAUNCH=$(now)
  "$@" >/dev/null 2>"$WORK/stderr" &
  pid=$!
  STARTED+=("$pid")
  pause 3
  T0=$(now) o0=$(cpu_ns "$pid") x0=$(cpu_ns "$XVFB") w0=$(cpu_ns "$WM") c0=$(cpu_ns "$COMP")
  pause $((secs - 3))
  T1=$(now)
  OWN=$(($(cpu_ns "$pid") - o0))
  SERVER=$(($(cpu_ns "$XVFB") - x0))
  WMCPU=$(($(cpu_ns "$WM") - w0))
  COMPCPU=$(($(cpu_ns "$COMP") - c0))
  RSS=$(awk '/VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  PEAK=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  PSS=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup" 2>/dev/null || echo 0)
  kill "$pid" 2>/dev/null || true
  RC=0
  wait "$pid" || RC=$?
  unset 'STARTED[-1]'
}

# run_traced SECONDS LOG CMD...: run_for under xtrace, which logs to LOG.
run_traced() {
  local secs=$1 log=$2
  shift 2
  XTRACE_DISPLAY=$(free_display 200 250)
  run_for "$secs" xtrace --relative-timestamps -n -o "$log" -d "$DISPLAY" -D "$XTRACE_DISPLAY" -- "$@"
  rm -f "/tmp/.X11-unix/X${XTRACE_DISPLAY#:}"
  XTRACE_DISPLAY=
}

# xtrace_counts LOG: "requests replies copyareas seconds REPLIES REQUESTS"
# after the first 3 seconds (seconds: from then to the last line; REPLIES:
# what the replies answered, REQUESTS: the requests, as Name*count,...).
xtrace_counts() {
  "$PYTHON" - "$1" <<'EOF'
import collections, re, sys
req = rep = copy = 0
last = 3.0
kinds = collections.Counter()
requests = collections.Counter()
for line in open(sys.argv[1], errors="replace"):
    m = re.match(r"([\d.]+) \d+:([<>]):", line)
    if not m or float(m.group(1)) < 3.0:
        continue
    last = max(last, float(m.group(1)))
    if m.group(2) == "<" and "Request(" in line:
        req += 1
        copy += "Request(62)" in line
        k = re.search(r"(?:([A-Z][\w-]*)-)?Request\([\d,]+\): (\w+)", line)
        requests["-".join(filter(None, k.groups())) if k else "?"] += 1
    elif m.group(2) == ">" and "Reply to" in line:
        rep += 1
        k = re.search(r"Reply to (\w+)", line)
        kinds[k.group(1) if k else "?"] += 1
print(req, rep, copy, "%.3f" % (last - 3.0),
      ",".join("%s*%d" % kv for kv in kinds.most_common(5)) or "-",
      ",".join("%s*%d" % kv for kv in requests.most_common()) or "-")
EOF
}

# counted_between TRACE EVENT FROM TO: how many EVENTs between FROM and TO
# (ms since the program's start; TO "end": its end signal), from the running
# totals of a counting trace (linear between them).
counted_between() {
  "$PYTHON" - "$@" <<'EOF'
import json, sys
path, key, start, stop = sys.argv[1:5]
points, end = [(0, 0)], None
for line in open(path):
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
if stop == "end":
    stop = points[-1][0] if end is None else end
print(round(at(float(stop)) - at(float(start))))
EOF
}

RESULTS=$WORK/results
# record SCENE RUN PROGRAM KEY=VALUE...: one line of raw figures for the table.
record() {
  local head="$1 $2 $3" kv
  shift 3
  for kv in "$@"; do echo "$head ${kv%%=*} ${kv#*=}" >>"$RESULTS"; done
}
# cpu_fields: the figures run_for measured, for record.
cpu_fields() {
  CPU_FIELDS=("secs=$(awk -v a="$T0" -v b="$T1" 'BEGIN {printf "%.3f", b - a}')"
    "client=$OWN" "server=$SERVER" "wm=$WMCPU" "comp=$COMPCPU" "rss=$RSS" "peak=$PEAK" "pss=${PSS:-0}")
}

FLOOR=n/a
# measure_floor: the least wake-up on the current desktop, once.  100
# wake-ups 50 ms apart take 5 s; a build whose poll never sleeps (its copies
# asking for exposure events) is far quicker, and is not a floor.
measure_floor() {
  [ "$FLOOR" = n/a ] && [ -z "${FLOOR_NOTE:-}" ] || return 0
  if [ ! -x "$FLOOR_BIN" ]; then
    FLOOR_NOTE="no $FLOOR_BIN: no wake-up floor"
    return 0
  fi
  local t0 t1 f
  t0=$(now)
  f=$("$FLOOR_BIN" 100 50) || { FLOOR_NOTE="x11_wakeup_floor failed"; return 0; }
  t1=$(now)
  if awk -v a="$t0" -v b="$t1" 'BEGIN {exit !(b - a >= 4)}'; then
    FLOOR=$f
  else
    FLOOR_NOTE="$FLOOR_BIN did not sleep between its wake-ups (an old build?): no floor"
  fi
}

mkdir -p "$WORK/config"
: >"$RESULTS"
: >"$WORK/replies"
: >"$WORK/requests"
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
for run in $(seq "$RUNS"); do
  for sc in $SCENES; do
    scene "$sc"
    echo "x11_cost: run $run of $RUNS, $sc scene: $SCENE_TEXT" >&2
    printf '[SkitTrax]\nRoaches=10\nSpeed=%s\nWander=%s\n' "$SPEED" "$WANDER" >"$WORK/config/SKITTRAX.INI"

    # --- SkitTrax
    desktop
    trace=$WORK/trace.$sc.$run.jsonl
    SKITTRAX_X11_TRACE=$trace SKITTRAX_X11_TRACE_COUNT=draw,erased,window,wake \
      run_for "$SECS" "$WORK/skittrax" --config-dir "$WORK/config" /nomin
    [ "$RC" = 0 ] || echo "x11_cost: skittrax exited with $RC: $(tail -n 3 "$WORK/stderr")" >&2
    from=$(awk -v a="$LAUNCH" -v b="$T0" 'BEGIN {printf "%.0f", (b - a) * 1000}')
    to=$(awk -v a="$LAUNCH" -v b="$T1" 'BEGIN {printf "%.0f", (b - a) * 1000}')
    cpu_fields
    record "$sc" "$run" sk "${CPU_FIELDS[@]}" \
      "moves=$(counted_between "$trace" draw "$from" "$to")" \
      "wakes=$(counted_between "$trace" wake "$from" "$to")"
    measure_floor
    stop_started
    if [ "$HAVE_XTRACE" = 1 ]; then
      desktop
      trace=$WORK/trace-x.$sc.$run.jsonl
      SKITTRAX_X11_TRACE=$trace SKITTRAX_X11_TRACE_COUNT=draw,erased,window,wake \
        run_traced "$TRACE_SECS" "$WORK/sk.$sc.$run.xtrace" "$WORK/skittrax" --config-dir "$WORK/config" /nomin
      stop_started
      read -r req rep _ _ kinds requests < <(xtrace_counts "$WORK/sk.$sc.$run.xtrace")
      echo "$sc $run $kinds" >>"$WORK/replies"
      echo "$sc $run $requests" >>"$WORK/requests"
      record "$sc" "$run" sk "requests=$req" "replies=$rep" \
        "traced_moves=$(counted_between "$trace" draw 3000 end)"
    fi

    # --- xpenguins
    if [ "$HAVE_XPENGUINS" = 1 ] && [ "$HAVE_XTRACE" = 1 ]; then
      desktop
      run_traced "$TRACE_SECS" "$WORK/xp.$sc.$run.xtrace" xpenguins -n 10 -m 100 -q
      stop_started
      read -r req rep copies span _ _ < <(xtrace_counts "$WORK/xp.$sc.$run.xtrace")
      record "$sc" "$run" xp "requests=$req" "replies=$rep" "traced_moves=$copies" "traced_secs=$span"
      desktop
      run_for "$SECS" xpenguins -n 10 -m 100 -q
      stop_started
      cpu_fields
      record "$sc" "$run" xp "${CPU_FIELDS[@]}"
    fi
  done
done
load_end=$(cut -d' ' -f1-3 /proc/loadavg)

rev=$(git -C "$TREE" rev-parse --short HEAD 2>/dev/null || echo unknown)
if [ "$rev" != unknown ] && ! git -C "$TREE" diff --quiet HEAD -- 2>/dev/null; then rev="$rev+changes"; fi
for sc in $SCENES; do
  scene "$sc"
  echo "$sc|$SCENE_TEXT"
done >"$WORK/scenes"
"$PYTHON" - "$RESULTS" "$WORK/scenes" "$WORK/replies" "$WORK/requests" <<EOF
import collections, statistics, sys

SPEED = $SPEED
header = dict(date="$(date -u '+%Y-%m-%d %H:%M UTC')", rev="$rev", bin="$BIN",
              built="$BUILT", secs=$SECS, runs=$RUNS,
              comp=$COMPOSITOR, load="$load_start / $load_end", floor="$FLOOR",
              floor_note="${FLOOR_NOTE:-}")
raw = collections.defaultdict(dict)  # (scene, run, program) -> key -> value
for line in open(sys.argv[1]):
    scene, run, prog, key, value = line.split()
    raw[scene, int(run), prog][key] = float(value)
scenes = [l.rstrip("\n").split("|", 1) for l in open(sys.argv[2])]
replies = collections.defaultdict(list)  # scene -> what SkitTrax's round trips were, a run each
for line in open(sys.argv[3]):
    scene, run, kinds = line.split()
    if kinds != "-":
        replies[scene].append(kinds.replace("*", " x").replace(",", ", "))
requests = collections.defaultdict(dict)  # (scene, run) -> request name -> count
for line in open(sys.argv[4]):
    scene, run, kinds = line.split()
    for kv in kinds.split(","):
        if "*" in kv:
            name, n = kv.split("*")
            requests[scene, int(run)][name] = int(n)

def figures(r, prog):
    """The table's figures of one program in one run (None: not measured)."""
    f = {}
    secs = r.get("secs")
    if prog == "xp" and "traced_moves" in r and r.get("traced_secs", 0) > 0 and secs:
        r["moves"] = r["traced_moves"] / r["traced_secs"] * secs
    moves = r.get("moves", 0)
    if secs and moves > 0:
        f["rate"] = moves / secs
        for k in ("client", "server", "wm", "comp"):
            f[k] = r[k] / 1e6 / moves * 1000  # ms per 1000 moves
        f["wm_s"] = r["wm"] / 1e6 / secs       # ms a second
        f["rss"], f["peak"], f["pss"] = r["rss"], r["peak"], r.get("pss", 0)
        if prog == "sk":
            f["running"] = moves / secs / (1000 / SPEED)
            if r.get("wakes", 0) > 0:
                f["wakes_s"] = r["wakes"] / secs
                f["per_wake"] = moves / r["wakes"]
                f["us_move"] = r["client"] / 1e3 / moves
    if r.get("traced_moves", 0) > 0:
        f["req"] = r["requests"] / r["traced_moves"]
        f["rt"] = r["replies"] / r["traced_moves"]
    return f

def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None

def fmt(v, digits):
    return "n/a" if v is None else "%.*f" % (digits, v)

# (key, label, digits, target: (kind, limit) on the ratio or on our figure)
ROWS = [
    ("rate", "sprite moves a second", 1, None),
    ("running", "roaches running on average", 1, ("own>=", 8)),
    ("client", "client CPU, ms per 1000 moves", 1, ("ratio<=", 0.6)),
    ("server", "X server CPU, ms per 1000 moves", 1, ("ratio<=", 1.5)),
    ("wm", "openbox CPU, ms per 1000 moves", 1, None),
    ("wm_s", "openbox CPU, ms a second", 2, ("ratio<=", 1.1)),
    ("comp", "xcompmgr CPU, ms per 1000 moves", 1, ("ratio<=", 4)),
    ("req", "X requests per move", 2, None),
    ("rt", "round trips per move", 3, ("own<=", 0)),
    ("wakes_s", "wake-ups a second", 1, None),
    ("per_wake", "moves per wake-up", 2, None),
    ("rss", "resident memory at the end, kB", 0, ("own<=", 6144)),
    ("peak", "peak resident memory, kB", 0, None),
    ("pss", "proportional memory (PSS) at the end, kB", 0, None),
]

h = header
print()
print("X11 cost, %s, skittrax %s (binary built %s), %d s runs%s, Xvfb 1280x1024 + openbox%s; load %s"
      % (h["date"], h["rev"], h["built"], h["secs"],
         ", median of %d" % h["runs"] if h["runs"] > 1 else "",
         " + xcompmgr" if h["comp"] else "", h["load"]))
for scene, text in scenes:
    runs = sorted({run for (s, run, _) in raw if s == scene})
    per = {prog: [figures(raw[scene, run, prog], prog) for run in runs] for prog in ("sk", "xp")}
    print()
    print("%s scene: %s" % (scene, text))
    print()
    print("| | SkitTrax | xpenguins | SkitTrax / xpenguins | target |")
    print("|---|---|---|---|---|")
    for key, label, digits, target in ROWS:
        if key == "comp" and not h["comp"]:
            continue
        sk = median(f.get(key) for f in per["sk"])
        xp = median(f.get(key) for f in per["xp"])
        ratios = [a[key] / b[key] for a, b in zip(per["sk"], per["xp"])
                  if key in a and b.get(key, 0) > 0]
        ratio = median(ratios) if key not in ("running", "wakes_s", "per_wake") else None
        cell = ""
        if key == "running" and scene != "busy":
            target = None  # the calm scene is calm on purpose
        if target:
            kind, limit = target
            value = ratio if kind.startswith("ratio") else sk
            if kind.startswith("ratio"):
                bound = "<= %gx" % limit
            elif kind.endswith("<="):
                bound = "<= %g" % limit if limit else "0"
            else:
                bound = ">= %g" % limit
            if value is None:
                cell = bound
            else:
                ok = value <= limit + 1e-9 if kind.endswith("<=") else value >= limit
                cell = "%s: %s" % (bound, "met" if ok else "NOT met")
        print("| %s | %s | %s | %s | %s |" % (label, fmt(sk, digits), fmt(xp, digits),
                                            "" if ratio is None else "%.2f" % ratio, cell))
    if len(runs) > 1:
        spread = []
        for key, label in (("client", "client"), ("server", "server"), ("wm_s", "openbox a second"),
                           ("comp", "xcompmgr")):
            if key == "comp" and not h["comp"]:
                continue
            rs = ["%.2f" % (a[key] / b[key]) if key in a and b.get(key, 0) > 0 else "n/a"
                  for a, b in zip(per["sk"], per["xp"])]
            spread.append("%s %s" % (label, ", ".join(rs)))
        spread.append("roaches running %s" % ", ".join(fmt(f.get("running"), 1) for f in per["sk"]))
        print()
        print("By run, SkitTrax / xpenguins: " + "; ".join(spread) + ".")
    by_kind = collections.defaultdict(list)
    for run in runs:
        r = raw[scene, run, "sk"]
        if r.get("traced_moves", 0) > 0:
            for name, n in requests.get((scene, run), {}).items():
                by_kind[name].append(n / r["traced_moves"])
    if by_kind:
        top = sorted(((statistics.median(v + [0] * (len(runs) - len(v))), name)
                      for name, v in by_kind.items()), reverse=True)[:8]
        print()
        print("SkitTrax's requests per move after the 3rd second: "
              + ", ".join("%s %.2f" % (name, v) for v, name in top) + ".")
    if replies[scene]:
        print()
        print("SkitTrax's round trips after the 3rd second (a run each): " + "; ".join(replies[scene]))
    us = median(f.get("us_move") for f in per["sk"])
    k = median(f.get("per_wake") for f in per["sk"])
    if h["floor"] != "n/a" and k:
        floor = float(h["floor"])
        print()
        print("One wake-up of the least X client here costs %.1f us of CPU (x11_wakeup_floor); at %.2f moves"
              " per wake-up that is %.1f us a move before any work; SkitTrax spends %s us a move in all."
              % (floor, k, floor / k, fmt(us, 1)))
if h["floor_note"]:
    print()
    print(h["floor_note"])
EOF
