#!/usr/bin/env bash
# Other clients that are buggy or hostile, one case a row: what the other
# client does, and what must hold for the program.  Each case gets an X
# server of its own.  HOSTILE_CASES="name ..." runs only those.
source "$(dirname "$0")/lib/common.bash"

CASES=(
  "transient-cycle-2|another client's two windows name each other in WM_TRANSIENT_FOR while roaches wander|the program idles (under 30% of a CPU over 3 s) and SIGTERM ends it with 0"
  "transient-cycle-5|another client's five windows name each other in a ring of WM_TRANSIENT_FOR while roaches wander|the program idles (under 30% of a CPU over 3 s) and SIGTERM ends it with 0"
  "compositor-late|a compositor (picom) starts after the program|moving a window off hidden roaches startles them"
  "options-destroyed|another client destroys the window of the Options dialog|the dialog ends as Cancel would: the icon opens its menu again"
  "options-unmapped|another client unmaps the window of the Options dialog|the dialog ends as Cancel would: the icon opens its menu again"
  "forged-configure|another client sends the desktop icon a ConfigureNotify that puts it at -30000,-30000|the icon stays where it is"
  "forged-tray|another client announces a system tray 20 times, naming a window that does not own the tray's selection|the icon stays on the desktop, never hidden"
  "lock-destroyed|another client destroys the window that holds the single-instance lock|the lock is held again and a second copy says it is already running"
  "crowded-start|another client shows 5000 windows, then the program is sent SIGTERM during its start-up|it ends with 0 within 3 s"
)

BG=3a6ea5
COVER=2e8b57
HZ=$(getconf CLK_TCK)

# fresh: stops everything the last case started.
fresh() {
  local i
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do kill "${STARTED[i]}" 2>/dev/null || true; done
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do wait "${STARTED[i]}" 2>/dev/null || true; done
  STARTED=()
  SK_PID=
  rm -f "$WORK"/window.* "$TRACE"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# busy_percent SECONDS: the program's own CPU over that time, in percent
# of one CPU.
busy_percent() {
  local t0 w0 t1 w1
  t0=$(cpu_ticks "$SK_PID")
  w0=${EPOCHREALTIME/./}
  sleep "$1"
  t1=$(cpu_ticks "$SK_PID")
  w1=${EPOCHREALTIME/./}
  echo $(((t1 - t0) * 100 * 1000000 / HZ / (w1 - w0) ))
}

transient_cycle() {
  start_x 800x600
  "$XPROBE" root-bg $BG
  local out=$WORK/cycle n=$1
  "$XPROBE" transient-cycle "$n" 100 100 100 80 $COVER >"$out" &
  STARTED+=($!)
  wait_until 10 '[ "$(wc -l <"$out")" = "$n" ]' || fail "the $n windows did not appear"
  ini Roaches 10 Wander 1000 Speed 60
  start_skittrax /nomin
  # Wandering roaches look for cover every few seconds: give them time to.
  wait_until 10 '[ "$(trace count draw)" -ge 50 ]' || fail "no roach ran"
  sleep 2
  local busy
  busy=$(busy_percent 3)
  [ "$busy" -lt 30 ] || { kill -KILL "$SK_PID"; fail "the program used $busy% of a CPU"; }
  stop_skittrax TERM
}
case_transient-cycle-2() { transient_cycle 2; }
case_transient-cycle-5() { transient_cycle 5; }

case_compositor-late() {
  start_x 800x600
  start_wm
  solid_window Wallpaper 0 0 800 600 $BG desktop
  solid_window Cover 300 250 200 150 $COVER
  local cover=$WINDOW
  wait_until 10 framed "$cover" || fail "cover not framed"
  xdotool windowactivate "$cover"
  ini Roaches 4 Wander 0
  start_skittrax /nomin
  picom --backend xrender --no-fading-openclose >"$WORK/compositor.log" 2>&1 &
  STARTED+=($!)
  wait_until 10 '"$XPROBE" owner _NET_WM_CM_S0' || fail "picom did not start"
  wait_until 40 '[ "$(trace roaches)" = "4 0" ]' || fail "the roaches did not all hide: $(trace roaches)"
  [ "$(trace roaches-under-icon)" = 0 ] \
    || fail "with SKITTRAX_SEED=$SKITTRAX_SEED a roach hid under the icon: pick another seed"
  local moved_at
  moved_at=$(trace last-t)
  xdotool windowmove "$cover" 20 20
  wait_until 5 '[ "$(trace draws-since "$moved_at" SKTX_SURPRISE)" -ge 4 ]' \
    || fail "not every roach was startled: $(trace draws-since "$moved_at" SKTX_SURPRISE)"
  stop_skittrax TERM
}

# open_options: a click on the icon opens its menu; Options is its seventh
# row below the first.  Sets BOX to the dialog's X window.
open_options() {
  local menus grabs
  wait_until 10 '[ "$(trace count shown kind=icon)" -ge 1 ]' || fail "no icon on the desktop"
  read -r -a ICON < <(trace field shown rect kind=icon)
  menus=$(trace count shown kind=menu)
  grabs=$(trace count grabbed)
  xdotool mousemove $((ICON[0] + 16)) $((ICON[1] + 16)) click 1
  wait_until 10 "[ \"\$(trace count grabbed)\" -gt $grabs ]" || fail "the icon opened no menu"
  xdotool key Down Down Down Down Down Down Down Return
  wait_until 10 '[ "$(trace count shown kind=box)" -ge 1 ]' || fail "no Options dialog"
  [ "$(trace field shown title kind=box)" = "SkitTrax Options" ] || fail "not the Options dialog"
  BOX=$(trace field shown window kind=box)
}
options_lost() {
  start_x 640x480
  start_wm
  ini Roaches 2 Wander 0
  start_skittrax /nomin
  open_options
  "$XPROBE" "$1" "$BOX"
  # No longer modal: a click on the icon opens its menu.
  local menus
  sleep 0.6   # apart from the last click on the icon: not a double click
  menus=$(trace count shown kind=menu)
  xdotool mousemove $((ICON[0] + 16)) $((ICON[1] + 16)) click 1
  wait_until 10 "[ \"\$(trace count shown kind=menu)\" -gt $menus ]" \
    || fail "the icon opens no menu after the dialog's window was lost"
  xdotool key Escape
  stop_skittrax TERM
}
case_options-destroyed() { options_lost destroy; }
case_options-unmapped() { options_lost unmap; }

case_forged-configure() {
  start_x 640x480
  start_wm
  ini Roaches 2 Wander 0
  start_skittrax /nomin
  wait_until 10 '[ "$(trace count shown kind=icon)" -ge 1 ]' || fail "no icon on the desktop"
  trace_mark
  local before
  before=$(trace field window rect class=SKITTRAX)
  "$XPROBE" forge-configure "$(trace field shown window kind=icon)" -30000 -30000
  trace_mark
  [ "$(trace field window rect class=SKITTRAX)" = "$before" ] \
    || fail "the icon went from $before to $(trace field window rect class=SKITTRAX)"
  stop_skittrax TERM
}

case_forged-tray() {
  start_x 640x480
  "$XPROBE" root-bg $BG
  ini Roaches 2 Wander 0
  start_skittrax /nomin
  wait_until 10 '[ "$(trace count shown kind=icon)" -ge 1 ]' || fail "no icon on the desktop"
  "$XPROBE" forge-tray 20
  sleep 0.5
  trace_mark
  [ "$(trace count hidden kind=icon)" = 0 ] || fail "the icon was hidden $(trace count hidden kind=icon) times"
  [ "$(trace count tray)" = 0 ] || fail "a forged announcement was taken for a tray"
  stop_skittrax TERM
}

case_lock-destroyed() {
  start_x 640x480
  ini Roaches 2 Wander 0
  start_skittrax /nomin
  "$XPROBE" destroy "$("$XPROBE" owner-id SKITTRAX_S0)"
  wait_until 5 '"$XPROBE" owner SKITTRAX_S0' || fail "nobody holds the lock after its window went"
  local rc=0
  timeout 10 "$SKITTRAX" --config-dir "$CONFIG" /nomin 2>"$WORK/second.err" || rc=$?
  [ "$rc" = 0 ] || fail "the second copy exited with $rc"
  grep -q "already running" "$WORK/second.err" || fail "the second copy did not see the first"
  kill -0 "$SK_PID" || fail "the first copy died"
  stop_skittrax TERM
}

case_crowded-start() {
  start_x 1024x768
  local out=$WORK/crowd
  "$XPROBE" windows 5000 >"$out" &
  STARTED+=($!)
  wait_until 60 test -s "$out" || fail "the 5000 windows did not appear"
  ini Roaches 2 Wander 0
  rm -f "$TRACE"
  SKITTRAX_X11_TRACE=$TRACE "$SKITTRAX" --config-dir "$CONFIG" /nomin 2>"$WORK/skittrax.err" &
  SK_PID=$!
  STARTED+=("$SK_PID")
  # The trace file shows up once the signals are watched.
  wait_until 10 test -e "$TRACE" || fail "the trace file never appeared"
  sleep 0.05
  kill -TERM "$SK_PID"
  expect_exit 0 3 "after SIGTERM during a crowded start-up"
}

selected=" ${HOSTILE_CASES:-} "
for row in "${CASES[@]}"; do
  IFS='|' read -r name does holds <<<"$row"
  [ -z "${HOSTILE_CASES:-}" ] || [[ $selected == *" $name "* ]] || continue
  fresh
  "case_$name"
  ok "$name: $does; $holds"
done
