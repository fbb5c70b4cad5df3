# Shared set-up for the Wayland tests: each test sources this file with the
# skittrax binary as $1, vpointer (vpointer.cpp, the tests' virtual pointer)
# as $2 and xprobe (tests/x11/xprobe.cpp) as $3.
#
# COMPOSITOR=kwin runs a test under KWin instead of sway (lib/kwin.bash
# defines the same calls there): start_desktop and start_terminal start the
# one asked for, and SHOT_PREFIX names the pictures kept.
#
# It gives every test its own headless sway: run as an unprivileged user (it
# refuses root) in a private mount and network namespace, so that its
# XWayland display is :0 of its own and meets no other X server here; its
# Wayland socket, IPC socket and the test's files live in a work folder
# outside /tmp that both sides see.  Wayland clients (foot, grim, vpointer,
# the program) run beside the namespace with WAYLAND_DISPLAY and SWAYSOCK;
# X clients (xterm) join it.  A trap stops everything the test started, by
# process id.  Waiting is polling with a deadline, never a fixed sleep.
set -euo pipefail

SKITTRAX=$1
VPOINTER=$2
XPROBE=${3:-}
COMPOSITOR=${COMPOSITOR:-sway}
LIB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The system's own Python starts fast; a version manager's shim may not.
PYTHON=$(command -v /usr/bin/python3 || command -v python3)
WORK=$(mktemp -d /var/tmp/skittrax-wl.XXXXXX)
chmod 755 "$WORK"
TRACE=$WORK/trace.jsonl
CONFIG=$WORK/config
mkdir -p "$CONFIG"
export XDG_CONFIG_HOME=$WORK/xdg XDG_CACHE_HOME=$WORK/xdg-cache
export SKITTRAX_SEED=${SKITTRAX_SEED:-1}
STARTED=()   # process ids to stop at the end, in order
SK_PID=
SWAY_PID=
BG=306080    # the output's solid background
SCREEN_W=1280 SCREEN_H=1024

cleanup() {
  local i
  [ -n "${VP_PID:-}" ] && { exec {VP[1]}>&- || true; } 2>/dev/null
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    kill "${STARTED[i]}" 2>/dev/null || true
  done
  for ((i = ${#STARTED[@]} - 1; i >= 0; i--)); do
    wait "${STARTED[i]}" 2>/dev/null || true
  done
  if [ "${KEEP_WORK:-}" = 1 ]; then echo "work folder: $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$TRACE" ]; then echo "--- last trace lines:" >&2; tail -n 15 "$TRACE" >&2; fi
  if [ -s "$WORK/skittrax.err" ]; then echo "--- skittrax stderr:" >&2; cat "$WORK/skittrax.err" >&2; fi
  if [ -n "${SHOTS_DIR:-}" ] && [ -n "$SWAY_PID" ]; then shot_png "$SHOTS_DIR/wl-fail-$(basename "$0" .sh).png" || true; fi
  exit 1
}
ok() { echo "ok - $*"; }
skip() { echo "SKIP: $*"; exit 77; }

# wait_until SECONDS 'SHELL CODE': polls until the code succeeds.
wait_until() {
  local limit=$1; shift
  local deadline=$((${EPOCHREALTIME/./} + limit * 1000000))
  until eval "$*"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
not_running() { ! kill -0 "$1" 2>/dev/null; }

# start_sway: a headless sway with one 1280x1024 output of a solid colour,
# XWayland on; returns once both answer.  Sets WAYLAND_DISPLAY, SWAYSOCK,
# XDG_RUNTIME_DIR for what the test starts, and X_DISPLAY (XWayland's).
start_sway() {
  local run=$WORK/run
  [ "$(id -u)" = 0 ] || skip "sway is run as another user in a namespace of its own: root only"
  mkdir -m 700 "$run"
  chown 65534:65534 "$run"
  cat >"$WORK/sway.config" <<CFG
xwayland force
output HEADLESS-1 resolution ${SCREEN_W}x${SCREEN_H} position 0 0 bg #$BG solid_color
default_border normal 2
focus_follows_mouse no
seat * hide_cursor 100
CFG
  chmod 644 "$WORK/sway.config"
  unshare -m -n "$LIB/sway_ns.sh" "$WORK/sway.config" "$run" >"$WORK/sway.log" 2>&1 &
  SWAY_PID=$!
  STARTED+=("$SWAY_PID")
  export XDG_RUNTIME_DIR=$run WAYLAND_DISPLAY=wayland-1
  wait_until 20 '[ -S "$run/wayland-1" ] && ls "$run"/sway-ipc.*.sock >/dev/null 2>&1' \
    || { cat "$WORK/sway.log" >&2; fail "sway did not start"; }
  SWAYSOCK=$(ls "$run"/sway-ipc.*.sock)
  export SWAYSOCK
  wait_until 20 'swaymsg -t get_version >/dev/null 2>&1' || fail "sway does not answer on its IPC socket"
  wait_until 20 'in_ns sh -c "ls /tmp/.X11-unix/X* >/dev/null 2>&1"' || fail "XWayland did not start"
  X_DISPLAY=:$(in_ns ls /tmp/.X11-unix | sed -n 's/^X//p' | head -n1)
}

# in_ns CMD...: runs a command inside sway's namespaces (as root).
in_ns() { nsenter -t "$SWAY_PID" -m -n "$@"; }
# as_sway_user CMD...: runs an X client inside sway's namespaces as sway's
# user, whom XWayland lets in.
as_sway_user() {
  in_ns setpriv --reuid=65534 --regid=65534 --clear-groups \
    env -i PATH="$PATH" HOME=/nonexistent DISPLAY="$X_DISPLAY" "$@"
}

# window_rect NAME: "X Y W H" of the window whose app_id, X class or title
# is NAME, title bar included; nothing when there is none.
window_rect() { swaymsg -r -t get_tree | "$PYTHON" "$LIB/tree.py" rect "$1"; }
# focused_window: the app_id, X class or title of the focused window.
focused_window() { swaymsg -r -t get_tree | "$PYTHON" "$LIB/tree.py" focused; }
# window_surface NAME: "X Y W H" of the window's own surface, inside what
# sway draws around it; window_pid NAME: its client's process id;
# window_floats NAME: whether sway floats it.
window_surface() { swaymsg -r -t get_tree | "$PYTHON" "$LIB/tree.py" surface "$1"; }
window_pid() { swaymsg -r -t get_tree | "$PYTHON" "$LIB/tree.py" pid "$1"; }
window_floats() { [ "$(swaymsg -r -t get_tree | "$PYTHON" "$LIB/tree.py" floating "$1")" = floating ]; }

# place NAME X Y W H: floats the window and puts it there, title bar and
# border included.
place() {
  swaymsg -q "[app_id=\"^$1\$\"] floating enable, resize set $4 $5, move position $2 $3" 2>/dev/null \
    || swaymsg -q "[class=\"^$1\$\"] floating enable, resize set $4 $5, move position $2 $3" \
    || fail "could not place $1"
}

# start_foot NAME RRGGBB: a native terminal (app_id NAME) of that colour,
# running nothing; waits until it is mapped.
start_foot() {
  local name=$1
  foot --app-id="$1" -o "colors.background=$2" -o "colors.foreground=$2" -o "cursor.color=$2 $2" \
    sleep 600 >"$WORK/foot.$1.log" 2>&1 &
  STARTED+=($!)
  wait_until 15 '[ -n "$(window_rect "$name")" ]' || fail "foot $1 did not appear"
}

# start_xterm NAME RRGGBB: an XWayland terminal (class NAME) of that colour.
start_xterm() {
  local name=$1
  as_sway_user xterm -class "$1" -T "$1" -bg "#$2" -fg "#$2" -cr "#$2" -e sleep 600 \
    >"$WORK/xterm.$1.log" 2>&1 &
  STARTED+=($!)
  wait_until 15 '[ -n "$(window_rect "$name")" ]' || { cat "$WORK/xterm.$1.log" >&2; fail "xterm $1 did not appear"; }
}

# shot: a screenshot into $SHOT (PPM, for the pixel questions).
SHOT=$WORK/shot.ppm
shot() { grim -t ppm "$SHOT" || fail "grim took no screenshot"; }
# shot_png FILE: one to keep, to look at.
shot_png() { grim "$1"; }
# pixels_in X Y W H RRGGBB: pixels of the area not of that colour, in a
# fresh screenshot.  pixels_outside RRGGBB [X Y W H]...: those outside every
# area; stray_box RRGGBB [X Y W H]...: "L T R B" around them.
pixels_in() { shot; "$PYTHON" "$LIB/shot.py" "$SHOT" count "$@"; }
pixels_outside() { shot; "$PYTHON" "$LIB/shot.py" "$SHOT" outside "$@"; }
stray_box() { shot; "$PYTHON" "$LIB/shot.py" "$SHOT" bbox "$@"; }
colour_at() { shot; "$PYTHON" "$LIB/shot.py" "$SHOT" colour "$@"; }

# start_pointer: the virtual pointer, kept alive until the end; pointer
# CMD... sends it one command and waits until the compositor has it.
start_pointer() {
  coproc VP { "$VPOINTER" "$SCREEN_W" "$SCREEN_H" 2>"$WORK/vpointer.err"; }
  VP_PID=$VP_PID
  STARTED+=("$VP_PID")
}
pointer() {
  local reply=
  echo "$*" >&"${VP[1]}"
  read -r -t 10 -u "${VP[0]}" reply || true
  [ "$reply" = ok ] || fail "the virtual pointer did not take \"$*\": $(cat "$WORK/vpointer.err")"
}
# start_keyboard: a virtual keyboard kept alive until the end (a wtype
# that only waits), before anything is typed with wtype.  Each wtype brings
# a keyboard of its own; were it the seat's only one, the seat's keyboard
# would appear with it and its first key be pressed before a client had
# bound that keyboard: the client would only see it held on entering.
start_keyboard() {
  wtype -s 600000 >"$WORK/wtype.err" 2>&1 &
  STARTED+=($!)
}

# click X Y [right]: a press and release there; then the pointer rests in
# the bottom-right corner (PARK_AREA), out of the way of what is looked at,
# where sway shows its cursor until it hides it.
PARK_AREA=($((SCREEN_W - 40)) $((SCREEN_H - 40)) 40 40)
click() {
  pointer move "$1" "$2"
  pointer press "${3:-left}"
  pointer release "${3:-left}"
  pointer move $((SCREEN_W - 1)) $((SCREEN_H - 1))
}

# The program's icon lies at the bottom-left of the output, its title under
# it; this corner is left out where sprites are looked for.
ICON_AREA=(0 $((SCREEN_H - 120)) 160 120)

# ini KEY VALUE...: the program's settings before it starts.
ini() {
  { echo "[SkitTrax]"; while [ $# -gt 1 ]; do echo "$1=$2"; shift 2; done; } >"$CONFIG/SKITTRAX.INI"
}

# start_skittrax [ARGS...]: the program on sway, waiting until something of
# it shows beside the windows named in $COVERS (app ids / classes).
start_skittrax() {
  "$SKITTRAX" --help 2>&1 | grep -q -- --wayland || skip "this build has no Wayland desktop"
  env -u DISPLAY SKITTRAX_WAYLAND_TRACE="$TRACE" "$SKITTRAX" --config-dir "$CONFIG" "$@" \
    2>"$WORK/skittrax.err" &
  SK_PID=$!
  STARTED+=("$SK_PID")
  wait_until 20 '[ "$(pixels_outside $BG $(cover_areas))" -gt 0 ]' || fail "nothing of the program shows"
}

# cover_areas: "X Y W H" of each window named in $COVERS, as arguments.
COVERS=()
cover_areas() {
  local name
  for name in "${COVERS[@]}"; do window_rect "$name"; done | tr '\n' ' '
}
# sprite_pixels: pixels of neither the background nor a window, out of the
# icon's corner and the pointer's.
sprite_pixels() { pixels_outside $BG $(cover_areas) "${ICON_AREA[@]}" "${PARK_AREA[@]}"; }

# trace QUESTION...: tests/x11/lib/trace.py's questions about the program's
# trace (SKITTRAX_WAYLAND_TRACE), which has the X11 desktop's lines where the
# two desktops do the same.
trace() { "$PYTHON" "$LIB/../../x11/lib/trace.py" "$TRACE" "$@"; }

# stop_skittrax SIGNAL: sends it and checks that the program ends with 0.
stop_skittrax() {
  kill "-$1" "$SK_PID"
  wait_until 20 not_running "$SK_PID" || fail "skittrax still runs after SIG$1"
  local rc=0
  wait "$SK_PID" || rc=$?
  [ "$rc" = 0 ] || fail "skittrax exited with $rc after SIG$1, expected 0"
  if grep -q "runtime error\|AddressSanitizer\|skittrax: trace:" "$WORK/skittrax.err"; then
    fail "errors reported: $(cat "$WORK/skittrax.err")"
  fi
  # Every line of the trace fits its table, and it ends with the exit.
  [ "$(trace field exit code)" = 0 ] || fail "the trace has no exit line with code 0"
  [ "$(trace count signal signal="$(kill -l "$1")")" = 1 ] || fail "the trace has no signal line"
  echo "# the trace: $(trace field exit draws) sprites drawn, its lines fit their table"
}

# start_desktop: the compositor asked for, with a pointer to press with.
start_desktop() {
  if [ "$COMPOSITOR" = kwin ]; then start_kwin; else start_sway; start_pointer; fi
}
# start_terminal NAME RRGGBB: a terminal window of one colour: foot on sway,
# an xterm through XWayland on KWin (foot 1.13 dies on KWin's nested output).
start_terminal() {
  if [ "$COMPOSITOR" = kwin ]; then start_xterm "$@"; else start_foot "$@"; fi
}
SHOT_PREFIX=wl
if [ "$COMPOSITOR" = kwin ]; then
  SHOT_PREFIX=kwin
  source "$LIB/kwin.bash"
fi
