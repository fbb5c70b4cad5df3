# Shared set-up for the X11 tests: each test sources this file with the
# skittrax binary as $1 and the xprobe helper as $2.
#
# It gives every test its own Xvfb on a free display number, optionally a
# window manager, a scratch folder with the program's settings and its
# trace (SKITTRAX_X11_TRACE), and a trap that stops everything the test
# started, by process id.  Waiting is always polling with a deadline, never
# a fixed sleep standing in for "long enough"; before a check that nothing
# happened, trace_mark makes sure that what did happen is in the trace.
#
# The roaches' random generator has a fixed seed (SKITTRAX_SEED, 1 unless
# the test or the caller sets another), so a test sees the same start on
# every run: one where no roach starts beside the program's icon, say.
set -euo pipefail

SKITTRAX=$1
XPROBE=$2
LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d /tmp/skittrax-x11.XXXXXX)
TRACE=$WORK/trace.jsonl
CONFIG=$WORK/config
mkdir -p "$CONFIG"
export XDG_CONFIG_HOME=$WORK/xdg XDG_CACHE_HOME=$WORK/xdg-cache
# GTK clients (trayer) would start an accessibility bus that outlives the test.
export NO_AT_BRIDGE=1
export SKITTRAX_SEED=${SKITTRAX_SEED:-1}
STARTED=()   # process ids to stop at the end, in order
SK_PID=
XVFB_PID=

cleanup() {
  local i reaper
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    kill "${STARTED[i]}" 2>/dev/null || true
  done
  # One that hangs on its way out (fluxbox was seen to, in its signal
  # handler, once its server had gone) is killed for good after a while.
  [ ${#STARTED[@]} -gt 0 ] && { sleep 10; kill -KILL "${STARTED[@]}"; } >/dev/null 2>&1 &
  reaper=$!
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    wait "${STARTED[i]}" 2>/dev/null || true
  done
  kill "$reaper" 2>/dev/null || true
  if [ "${KEEP_WORK:-}" = 1 ]; then echo "work folder: $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -f "$TRACE" ]; then echo "--- last trace lines:" >&2; tail -n 15 "$TRACE" >&2; fi
  if [ -s "$WORK/skittrax.err" ]; then echo "--- skittrax stderr:" >&2; cat "$WORK/skittrax.err" >&2; fi
  exit 1
}
ok() { echo "ok - $*"; }

# wait_until SECONDS 'SHELL CODE': polls until the code succeeds; the code
# is evaluated afresh each time, so quote it.
wait_until() {
  local limit=$1; shift
  local deadline=$((${EPOCHREALTIME/./} + limit * 1000000))
  until eval "$*"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# start_x [WxH [XVFB_OPTION...]]: an Xvfb of our own on the first free display number.
start_x() {
  local size=${1:-800x600} n
  local options=("${@:2}")
  for n in $(seq 70 199); do
    # A server killed outright leaves its lock behind: a lock whose process
    # is gone frees the number.
    if [ -e "/tmp/.X$n-lock" ] && ! kill -0 "$(tr -d ' ' <"/tmp/.X$n-lock" 2>/dev/null)" 2>/dev/null; then
      rm -f "/tmp/.X$n-lock" "/tmp/.X11-unix/X$n" 2>/dev/null || true
    fi
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp -noreset "${options[@]}" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    if wait_until 10 x_ready "$n"; then
      STARTED+=("$XVFB_PID")
      export DISPLAY=":$n"
      return 0
    fi
    kill "$XVFB_PID" 2>/dev/null || true   # lost the number to another server
    wait "$XVFB_PID" 2>/dev/null || true
  done
  fail "no free X display number"
}
# The lock must be our server's: two tests that pick one number at once see
# the other's socket answer while the loser is still on its way out.
x_ready() {
  kill -0 "$XVFB_PID" 2>/dev/null || return 1
  [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$1-lock")" = "$XVFB_PID" ] || return 1
  [ -e "/tmp/.X11-unix/X$1" ] && DISPLAY=":$1" xprop -root >/dev/null 2>&1
}

# start_wm: a window manager, openbox unless SKITTRAX_TEST_WM names another:
# fluxbox, icewm or i3 (other_managers.sh runs tests under them), xfwm4 or
# xfwm4-composited (not installed by scripts/deps.sh; for trying by hand).
# Returns once the manager frames windows.
start_wm() {
  local wm=${SKITTRAX_TEST_WM:-openbox} cmd
  mkdir -p "$WORK/home"  # for the others' settings files
  case $wm in
    openbox) cmd=(openbox) ;;
    fluxbox)  # no toolbar, and a wallpaper setter that does nothing (the real
              # one shows a box when it finds no image program)
      mkdir -p "$WORK/home/.fluxbox" "$WORK/bin"
      printf 'session.screen0.toolbar.visible: false\n' >"$WORK/home/.fluxbox/init"
      printf '#!/bin/sh\n' >"$WORK/bin/fbsetbg" && chmod +x "$WORK/bin/fbsetbg"
      cmd=(env HOME="$WORK/home" PATH="$WORK/bin:$PATH" fluxbox) ;;
    icewm)  # no task bar (its tray and clock would count as stray pixels)
      mkdir -p "$WORK/home/.icewm"
      printf 'ShowTaskBar=0\n' >"$WORK/home/.icewm/preferences"
      cmd=(env HOME="$WORK/home" icewm) ;;
    i3)  # every window floats where it asked to be, with no border and no bar,
         # so that a desktop shows between the windows
      cat >"$WORK/i3.config" <<'I3'
# i3 config file (v4)
font pango:DejaVu Sans 8
for_window [class=".*"] floating enable
default_border none
default_floating_border none
focus_follows_mouse no
I3
      cmd=(env HOME="$WORK/home" i3 -c "$WORK/i3.config" --shmlog-size=0) ;;
    xfwm4) cmd=(env HOME="$WORK/home" dbus-run-session -- xfwm4 --compositor=off) ;;  # settings over D-Bus
    xfwm4-composited) cmd=(env HOME="$WORK/home" dbus-run-session -- xfwm4 --compositor=on) ;;
    *) fail "unknown window manager $wm" ;;
  esac
  "${cmd[@]}" >"$WORK/wm.log" 2>&1 &
  STARTED+=($!)
  wait_until 15 wm_ready || fail "$wm did not start"
  # A manager announces itself before it is ready for every map request:
  # wait until it has framed a window of ours.
  solid_window WmReady 0 0 10 10 000000
  wait_until 15 framed "$WINDOW" || fail "$wm frames nothing"
  kill "${STARTED[-1]}"
}

# framed ID: the manager has taken the window in (set its frame extents, or
# put it in a frame of its own).
framed() {
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q = && return 0
  ! xwininfo -id "$1" -tree 2>/dev/null | grep -q 'Parent window id: .*(the root window)'
}
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# ini KEY VALUE...: the program's settings before it starts.
ini() {
  { echo "[SkitTrax]"; while [ $# -gt 1 ]; do echo "$1=$2"; shift 2; done; } >"$CONFIG/SKITTRAX.INI"
}

# start_skittrax [ARGS...]: runs the program with its trace; waits for the layer.
start_skittrax() {
  : >"$TRACE"
  SKITTRAX_X11_TRACE=$TRACE "$SKITTRAX" --config-dir "$CONFIG" "$@" 2>"$WORK/skittrax.err" &
  SK_PID=$!
  STARTED+=("$SK_PID")
  wait_until 20 trace_has start || fail "skittrax did not start"
}

# start_in_sight DRAWS [ARGS...]: starts the program and waits until DRAWS
# sprites were drawn, none of them under the program's icon, where no press
# can reach it (a roach that starts beside the icon steps under it; two
# that start on top of each other hold each other back).  Whether one does
# is the seed's doing: a test that calls this picks a seed where none does.
start_in_sight() {
  local draws=$1
  shift
  start_skittrax "$@"
  wait_until 10 "[ \"\$(trace count draw)\" -ge $draws ]" || fail "fewer than $draws sprites were drawn"
  [ "$(trace under-icon)" = 0 ] \
    || fail "with SKITTRAX_SEED=$SKITTRAX_SEED $(trace under-icon) roaches step under the icon: pick another seed"
}

# trace_mark: asks the program for a mark in its trace (SIGUSR1) and waits
# for it.  Every X event that reached the program before, what those made
# it do, and everything it did on its own until then, is then in the
# trace: what is not there did not happen.
trace_mark() {
  local marks
  marks=$(trace count mark)
  kill -USR1 "$SK_PID"
  wait_until 10 "[ \"\$(trace count mark)\" -gt $marks ]" || fail "no mark in the trace after SIGUSR1"
}

# stop_skittrax SIGNAL: sends it and checks that the program ends with 0.
stop_skittrax() {
  kill "-$1" "$SK_PID"
  expect_exit 0 20 "after SIG$1"
}

# expect_exit CODE SECONDS WHAT: waits for the program to end with that code.
expect_exit() {
  wait_until "$2" not_running "$SK_PID" || fail "skittrax still runs $3"
  local rc=0
  wait "$SK_PID" || rc=$?
  [ "$rc" = "$1" ] || fail "skittrax exited with $rc $3, expected $1"
  [ "$(trace exit-errors)" = 0 ] || fail "unexpected X errors $3"
  if grep -q "runtime error\|AddressSanitizer\|X error\|trace's table" "$WORK/skittrax.err"; then
    fail "errors reported $3"
  fi
}
not_running() { ! kill -0 "$1" 2>/dev/null; }

# The system's own Python starts fast; a version manager's shim may not.
PYTHON=$(command -v /usr/bin/python3 || command -v python3)
# TRACE_KIND=playground: $TRACE is the playground's (SKITTRAX_PLAYGROUND_TRACE),
# and trace asks trace.py's questions about its dumps.
TRACE_KIND=x11
trace() {
  if [ "$TRACE_KIND" = playground ]; then
    "$PYTHON" "$LIB/trace.py" --playground "$TRACE" "$@"
  else
    "$PYTHON" "$LIB/trace.py" "$TRACE" "$@"
  fi
}
trace_has() { [ "$(trace count "$@")" -gt 0 ]; }
# fresh_dump: asks the playground for a dump (SIGUSR1) and waits until it is
# in the trace.
fresh_dump() {
  local n
  n=$(trace dumps)
  kill -USR1 "$SK_PID"
  wait_until 10 test "$(trace dumps)" -gt "$n" || fail "no dump after SIGUSR1"
}

# Pixel checks: counts of pixels NOT of a colour.
pixels_in() { "$XPROBE" count "$@"; }
# icon_rect: "L T R B" of the program's own icon on the desktop while the
# program runs and shows it; nothing otherwise.
icon_rect() {
  if [ -n "$SK_PID" ] && kill -0 "$SK_PID" 2>/dev/null && [ -f "$TRACE" ] \
     && [ "$(trace count shown kind=icon)" -gt "$(trace count hidden kind=icon)" ]; then
    trace field shown rect kind=icon
  fi
}
# pixels_outside X Y W H RRGGBB leaves out the program's own icon on the
# desktop too while the program runs: the icon is not a sprite.
pixels_outside() {
  local icon=() r
  if read -r -a r < <(icon_rect) && [ "${#r[@]}" = 4 ]; then
    icon=("${r[0]}" "${r[1]}" $((r[2] - r[0])) $((r[3] - r[1])))
  fi
  "$XPROBE" outside "${@:1:4}" "${icon[@]}" "$5"
}
# sprite_pixels_in X Y W H RRGGBB: pixels_in, less those of the program's
# icon where the two overlap (the icon may come up beside a sprite, as
# when a tray that never docks it gives way to the desktop icon).
sprite_pixels_in() {
  local n r l t rr b
  n=$(pixels_in "$@")
  if read -r -a r < <(icon_rect) && [ "${#r[@]}" = 4 ]; then
    l=$(($1 > r[0] ? $1 : r[0])) t=$(($2 > r[1] ? $2 : r[1]))
    rr=$(($1 + $3 < r[2] ? $1 + $3 : r[2])) b=$(($2 + $4 < r[3] ? $2 + $4 : r[3]))
    if [ "$l" -lt "$rr" ] && [ "$t" -lt "$b" ]; then
      n=$((n - $(pixels_in "$l" "$t" $((rr - l)) $((b - t)) "$5")))
    fi
  fi
  echo "$n"
}

# geometry_of ID: where a window's own area is on the screen, as "X Y W H".
geometry_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                           /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The frame of a managed window as "X Y W H": the client geometry plus the
# manager's frame extents, or, from a manager that does not publish those
# (i3), the geometry of the root's child that holds the window: at most
# eight steps up, for no manager nests deeper, and a window that goes on
# the way is a failure, not a loop.
frame_of() {
  local x y w h l r t b
  if xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q =; then
    read -r x y w h < <(geometry_of "$1")
    read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
    return
  fi
  local top=$1 tree step
  for step in 1 2 3 4 5 6 7 8; do
    tree=$(xwininfo -id "$top" -tree 2>/dev/null) || fail "window $top went away on the way up from $1"
    if grep -q 'Parent window id: .*(the root window)' <<<"$tree"; then
      geometry_of "$top"
      return
    fi
    top=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
  done
  fail "window $1 lies more than eight windows below the root"
}

# solid_window NAME X Y W H RRGGBB [TYPE]: shows a window painted one colour
# and sets WINDOW to its id.
solid_window() {
  local out=$WORK/window.$1
  "$XPROBE" window "$@" >"$out" &
  STARTED+=($!)
  wait_until 10 test -s "$out" || fail "window $1 did not appear"
  WINDOW=$(head -n1 "$out")
}

# start_xterm TITLE GEOMETRY: an xterm running nothing; sets WINDOW to its
# client window and XTERM_PID to its process.
start_xterm() {
  local title=$1
  xterm -T "$title" -geometry "$2" -e sleep 600 >/dev/null 2>&1 &
  XTERM_PID=$!
  STARTED+=("$XTERM_PID")
  wait_until 15 'xdotool search --name "^$title\$" >/dev/null' || fail "xterm $title did not appear"
  WINDOW=$(xdotool search --name "^$title\$" | head -n1)
}

# wm_state ID: Normal, Iconic or Withdrawn, as the window manager says.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: //p'; }
