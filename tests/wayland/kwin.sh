#!/usr/bin/env bash
# Roaches on KWin: the windows come from a script of ours inside KWin, over
# the session bus.  Drawn on the bare background and never inside a window,
# native (weston's picture viewer) or X (an xterm); they hide under the windows, and when a window moves off them
# they are startled and run for cover again.  Ends on SIGTERM with exit 0,
# nothing left on the screen and our script unloaded from KWin.
source "$(dirname "$0")/lib/common.bash"
XPROBE=${3:-}
source "$LIB/kwin.bash"

start_kwin
start_native Cover ff00ff
place Cover 300 250 450 350
start_xterm XCover 00c000
place XCover 850 150 300 300
COVERS=(Cover XCover)
read -r fx fy fw fh < <(window_rect Cover)
read -r xx xy xw xh < <(window_rect XCover)
# The native window draws its own frame: what it shows before the program
# starts is what it must go on showing.
native_pixels=$(pixels_in "$fx" "$fy" "$fw" "$fh" ff00ff)

ini Roaches 6 Wander 0
start_skittrax /nomin
grep -q . "$WORK/skittrax.err" && fail "skittrax wrote: $(cat "$WORK/skittrax.err")"
ok "roaches are drawn on the bare background"

# inside_clean: each window shows nothing but what it draws.
inside_clean() {
  [ "$(pixels_in "$fx" "$fy" "$fw" "$fh" ff00ff)" = "$native_pixels" ] &&
    [ "$(pixels_in "$xx" "$xy" "$xw" "$xh" 00c000)" = 0 ]
}
for i in 1 2 3 4 5 6; do
  inside_clean || { shot_png "$WORK/inside.png"; fail "a sprite was drawn inside a window"; }
  sleep 0.3
done
ok "nothing is drawn inside the windows while roaches run"

wait_until 60 '[ "$(sprite_pixels)" = 0 ]' || fail "the roaches did not all hide: $(sprite_pixels) pixels"
sleep 1.5   # time for several steps, were any roach running
[ "$(sprite_pixels)" = 0 ] || fail "a roach came out while none should"
inside_clean || fail "a hidden roach shows through a window"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/kwin-hidden.png"
ok "every roach hides under a window and stays hidden"

# Anyone on the session bus can call the program's method: only KWin is
# heard.  An empty list from another sender would bring every roach out.
bus_name=org.skittrax.Windows.p$SK_PID
if dbus-send --session --print-reply --dest="$bus_name" /org/skittrax/Windows \
  org.skittrax.Windows.Update string:'[]' >"$WORK/forged.out" 2>&1; then
  fail "a window list from another sender was taken"
fi
grep -q AccessDenied "$WORK/forged.out" || fail "the forged list was not refused: $(cat "$WORK/forged.out")"
sleep 1
[ "$(sprite_pixels)" = 0 ] || fail "a forged window list brought roaches out"
grep -q "not KWin, was refused" "$WORK/skittrax.err" || fail "the forged list was not reported"
ok "a window list from another sender than KWin is refused and reported"

# From KWin itself, a list that is not one is refused too, and the last
# good one kept: the roaches stay hidden.
kwin_js "callDBus('$bus_name', '/org/skittrax/Windows', 'org.skittrax.Windows', 'Update',
  '[{\"id\": 1, \"x\": \"left\"}]'); out('done');"
wait_until 5 'grep -q "KWin.s window list was refused (window 0: \"x\" is not an integer)" "$WORK/skittrax.err"' \
  || fail "a bad list from KWin was not reported: $(cat "$WORK/skittrax.err")"
sleep 1
[ "$(sprite_pixels)" = 0 ] || fail "a bad window list brought roaches out"
ok "a bad window list is refused and reported, and the last good one kept"

# Away from where the roaches hid: those under them are startled there.
place Cover 20 20 450 350
place XCover 600 650 300 300
wait_until 5 '[ "$(sprite_pixels)" -gt 0 ]' || fail "no roach ran when the windows moved off them"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/kwin-startled.png"
read -r fx fy fw fh < <(window_rect Cover)
read -r xx xy xw xh < <(window_rect XCover)
wait_until 60 '[ "$(sprite_pixels)" = 0 ]' || fail "the startled roaches did not hide again"
inside_clean || fail "a sprite shows inside a window that moved"
ok "windows moved off the roaches startle them, and they run for cover again"

# What the script sends, as the bus carries it.
dbus-monitor --session "type='method_call',interface='org.skittrax.Windows',member='Update'" \
  >"$WORK/updates" 2>&1 &
STARTED+=($!)
wait_until 5 'grep -qs NameAcquired "$WORK/updates"' || fail "dbus-monitor did not start"
# sent WINDOW-TITLE FIELDS: a list came where the window has those fields
# just before its title.
sent() { grep -qs "$2,\"title\":\"$1\"" "$WORK/updates"; }

# Minimized, a window is no cover: the roaches under it run and hide under
# the other one.
kwin_js "$JS_FIND find('Cover').minimized = true; out('done');"
wait_until 5 'sent "Wayland Image - Cover.png" "\"minimized\":true,\"current\":true,\"fullscreen\":false,\"active\":[a-z]*"' \
  || fail "the script did not send the minimized window: $(tail -n 3 "$WORK/updates")"
COVERS=(XCover)
wait_until 60 '[ "$(sprite_pixels)" = 0 ]' || fail "the roaches did not all hide under the xterm"
ok "a minimized window is sent as such, and is no cover"

# Nor is one on another virtual desktop: every roach runs.
kwin_js "$JS_FIND workspace.desktops = 2; find('XCover').desktop = 2; out('done');"
wait_until 5 'sent XCover "\"minimized\":false,\"current\":false,\"fullscreen\":false,\"active\":[a-z]*"' \
  || fail "the script did not send the window on another desktop: $(tail -n 3 "$WORK/updates")"
COVERS=()
wait_until 5 '[ "$(sprite_pixels)" -gt 0 ]' || fail "no roach ran when their window went to another desktop"
ok "a window on another virtual desktop is sent as such, and is no cover"

plugin=skittrax-$SK_PID
loaded() {
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.isScriptLoaded string:"$plugin" | grep -q 'boolean true'
}
loaded || fail "the program's script is not loaded in KWin"
stop_skittrax TERM
wait_until 5 '[ "$(pixels_outside $BG $(cover_areas))" = 0 ]' || fail "something of the program is left on the screen"
loaded && fail "the program's script is still loaded in KWin"
ls "$XDG_RUNTIME_DIR"/skittrax-kwin-* >/dev/null 2>&1 && fail "the script's file was left behind"
ok "SIGTERM ends with exit 0, nothing left on the screen and the script unloaded"
