# Set-up for the tests under KWin, beside common.bash (sourced first): a copy
# of KWin nested on an Xvfb of its own, in a private mount and network
# namespace (lib/kwin_ns.sh), with a session bus of its own whose socket, like
# KWin's Wayland socket, lives in the work folder.  The screen is read from
# Xvfb: with xwd for shot.py's questions, with xprobe ($XPROBE,
# tests/x11/xprobe.cpp) for counts in one area and pictures to keep.  Windows
# are asked about and moved with small KWin scripts loaded over the bus.

KWIN_PID=
BUS=
# A wallpaper of one colour: without Plasma, KWin's output is black, as
# dark as some pixels of a roach.
BG=306080

# start_kwin: KWin with one output of SCREEN_W x SCREEN_H, XWayland on, the
# screen locker off; returns once it answers on the bus and XWayland runs.
# Sets WAYLAND_DISPLAY, XDG_RUNTIME_DIR, DBUS_SESSION_BUS_ADDRESS and
# X_DISPLAY (XWayland's, inside the namespace).
start_kwin() {
  [ "$(id -u)" = 0 ] || skip "KWin is run in a namespace of its own: root only"
  [ -x /usr/bin/kwin_wayland ] || skip "kwin_wayland is not installed (scripts/deps.sh test)"
  command -v Xvfb >/dev/null || skip "Xvfb is not installed"
  [ -n "${XPROBE:-}" ] && [ -x "$XPROBE" ] || skip "no xprobe given to read the screen with"
  # The namespace has a /tmp of its own, which hides a build tree (or a
  # folder for pictures) that lies under /tmp: xprobe runs from the work
  # folder there.
  cp "$XPROBE" "$WORK/xprobe"
  XPROBE=$WORK/xprobe
  mkdir -m 700 "$WORK/run"
  mkdir -p "$WORK/kwin-config"
  # Without a greeter or logind the locker, once on, shows only its error.
  printf '[Daemon]\nAutolock=false\nLockOnResume=false\n' >"$WORK/kwin-config/kscreenlockerrc"
  unshare -m -n "$LIB/kwin_ns.sh" "$WORK" "$SCREEN_W" "$SCREEN_H" >"$WORK/kwin_ns.log" 2>&1 &
  KWIN_PID=$!
  STARTED+=("$KWIN_PID")
  BUS=unix:path=$WORK/bus
  export XDG_RUNTIME_DIR=$WORK/run WAYLAND_DISPLAY=wayland-k DBUS_SESSION_BUS_ADDRESS=$BUS
  unset SWAYSOCK
  wait_until 30 'kwin_answers' || { cat "$WORK/kwin_ns.log" "$WORK/kwin.log" >&2; fail "KWin did not start"; }
  wait_until 20 '[ -S "$WORK/run/wayland-k" ] && in_kwin_ns test -S /tmp/.X11-unix/X0' \
    || { cat "$WORK/kwin.log" >&2; fail "KWin's XWayland did not start"; }
  X_DISPLAY=:0
  swaybg -c "#$BG" >"$WORK/swaybg.log" 2>&1 &
  STARTED+=($!)
  wait_until 10 '[ "$(pixels_in 600 500 10 10 $BG)" = 0 ]' || fail "the wallpaper did not show"
}

kwin_answers() {
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.freedesktop.DBus.Introspectable.Introspect >/dev/null 2>&1
}
in_kwin_ns() { nsenter -t "$KWIN_PID" -m -n "$@"; }

# kwin_js CODE: runs a script in KWin; prints what it out()s.  Each run has
# a name of its own (it is often called in a subshell, where a counter would
# not count).
kwin_js() {
  local n=${EPOCHREALTIME/./}$RANDOM id
  local mark=T$n
  printf 'function out(s) { print("%s " + s); }\n%s\n' "$mark" "$1" >"$WORK/t$n.js"
  id=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.loadScript string:"$WORK/t$n.js" string:"test-$n" | sed -n 's/.*int32 //p')
  [ -n "$id" ] && [ "$id" -ge 0 ] || fail "KWin did not load a test script"
  # KWin numbers scripts by the length of its list: "/$id" may still be one
  # being unloaded, and Scripting.start runs whatever loaded script is not
  # running yet.
  dbus-send --session --print-reply --dest=org.kde.KWin "/$id" org.kde.kwin.Script.run >/dev/null 2>&1 || true
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start >/dev/null
  # The script runs once KWin has read it; it says when it is done.
  wait_until 5 "grep -q '$mark done' '$WORK/kwin.log'" || fail "a test script did not run: $1"
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.unloadScript string:"test-$n" >/dev/null
  sed -n "s/^js: $mark //p" "$WORK/kwin.log" | grep -v '^done$' || true
}

# A window by app id, X class or title, in a script: `var w = find("NAME")`;
# a picture shown by start_native is found by its name too.
JS_FIND='function find(n) { return workspace.clientList().filter(function (w) {
  return w.resourceClass == n || w.resourceName == n || w.caption == n ||
    w.caption == "Wayland Image - " + n + ".png"; })[0]; }'

# window_rect NAME: "X Y W H" of its frame, decorations included.
window_rect() {
  kwin_js "$JS_FIND var w = find('$1'); if (w) { var g = w.frameGeometry;
    out([g.x, g.y, g.width, g.height].map(Math.round).join(' ')); } out('done');"
}
# client_rect NAME: "X Y W H" of the window's own surface, inside its frame
# (KWin 5.27 gives scripts its buffer's place).
client_rect() {
  kwin_js "$JS_FIND var w = find('$1'); if (w) { var g = w.bufferGeometry;
    out([g.x, g.y, g.width, g.height].map(Math.round).join(' ')); } out('done');"
}
# place NAME X Y W H: puts the window's frame there (a terminal rounds the
# size to whole characters).
place() {
  kwin_js "$JS_FIND var w = find('$1'); if (w) { var g = w.frameGeometry;
    g.x = $2; g.y = $3; g.width = $4; g.height = $5; w.frameGeometry = g; } out('done');"
  wait_until 5 "window_rect '$1' | grep -q '^$2 $3 '" \
    || fail "$1 is at $(window_rect "$1"), not at $2 $3"
}

# start_xterm NAME RRGGBB: a terminal of that colour through KWin's XWayland.
start_xterm() {
  local name=$1
  in_kwin_ns env DISPLAY=$X_DISPLAY xterm -class "$1" -T "$1" -bg "#$2" -fg "#$2" -cr "#$2" \
    -e sleep 600 >"$WORK/xterm.$1.log" 2>&1 &
  STARTED+=($!)
  wait_until 15 '[ -n "$(window_rect "$name")" ]' || { cat "$WORK/xterm.$1.log" >&2; fail "xterm $1 did not appear"; }
}
# start_foot NAME RRGGBB: a native terminal (app id NAME) of that colour.
start_foot() {
  local name=$1
  # dpi-aware=no: foot 1.13 divides by the output's physical size, which
  # KWin's nested output gives as 0.
  foot --app-id="$1" --title="$1" -o dpi-aware=no -o "colors.background=$2" -o "colors.foreground=$2" \
    -o "cursor.color=$2 $2" sleep 600 >"$WORK/foot.$1.log" 2>&1 &
  STARTED+=($!)
  wait_until 15 '[ -n "$(window_rect "$name")" ]' || { cat "$WORK/foot.$1.log" >&2; fail "foot $1 did not appear"; }
}

# start_native NAME RRGGBB: a native window: weston's picture viewer
# showing a picture of that colour, NAME.png.  (foot 1.13 dies of a division
# by zero on KWin's nested output.)  It draws its own frame and a shadow
# around it, outside the window's frame rectangle: SHADOW pixels at most.
SHADOW=40
NATIVES=()
start_native() {
  local name=$1
  "$PYTHON" - "$WORK/$1.png" "$2" <<'PY'
import struct, sys, zlib
path, colour = sys.argv[1], bytes.fromhex(sys.argv[2])
w, h = 400, 300
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
rows = b"".join(b"\0" + colour * w for _ in range(h))
with open(path, "wb") as f:
    f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
PY
  (cd "$WORK" && exec weston-image "$1.png") >"$WORK/native.$1.log" 2>&1 &
  STARTED+=($!)
  NATIVES+=("$1")
  wait_until 15 '[ -n "$(window_rect "$name")" ]' || { cat "$WORK/native.$1.log" >&2; fail "native window $1 did not appear"; }
}

# cover_areas: "X Y W H" of each window named in $COVERS, a native one's
# shadow included.
cover_areas() {
  local name x y w h
  for name in "${COVERS[@]}"; do
    read -r x y w h < <(window_rect "$name")
    if [[ " ${NATIVES[*]} " == *" $name "* ]]; then
      echo "$((x - SHADOW)) $((y - SHADOW)) $((w + 2 * SHADOW)) $((h + 2 * SHADOW))"
    else
      echo "$x $y $w $h"
    fi
  done | tr '\n' ' '
}

# The screen, read from Xvfb, where KWin's output fills the root window.
shot_png() { in_kwin_ns env DISPLAY=:1 "$XPROBE" shot "$WORK/kept.png" && cp "$WORK/kept.png" "$1"; }
pixels_in() { in_kwin_ns env DISPLAY=:1 "$XPROBE" count "$@"; }
# pixels_outside RRGGBB [X Y W H]...: pixels not of that colour outside
# every area (they may overlap), in a fresh screenshot.
pixels_outside() { shot; "$PYTHON" "$LIB/shot.py" "$SHOT" outside "$@"; }
# shot: the screen into $SHOT (PPM) for shot.py's questions; stray_box
# RRGGBB [X Y W H]...: "L T R B" around the pixels of another colour outside
# the areas.
shot() {
  in_kwin_ns env DISPLAY=:1 xwd -root -silent >"$WORK/shot.xwd" || fail "xwd took no screenshot"
  "$PYTHON" "$LIB/xwd_ppm.py" "$WORK/shot.xwd" "$SHOT"
}
stray_box() { shot; "$PYTHON" "$LIB/shot.py" "$SHOT" bbox "$@"; }

# click X Y: a press and release of the left button there, through Xvfb into
# KWin's window; then the pointer rests in the bottom-right corner.
click() {
  in_kwin_ns env DISPLAY=:1 xdotool mousemove "$1" "$2" click 1 \
    mousemove $((SCREEN_W - 1)) $((SCREEN_H - 1))
}
