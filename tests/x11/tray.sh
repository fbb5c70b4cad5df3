#!/usr/bin/env bash
# The icon and the system tray (trayer, under openbox): with no tray the
# icon lies on the desktop; a tray that starts takes it in, at the size it
# gives; a click there opens the menu beside it; a tray that goes away
# gives the icon back to the desktop, and one that comes back takes it
# again.  Close from the tray's icon ends the program with exit code 0.  A
# tray that never shows the icon, or shows it where nobody can see it, is
# given up on after a few seconds.
source "$(dirname "$0")/lib/common.bash"

command -v trayer >/dev/null || fail "trayer is missing (scripts/deps.sh test)"
BG=3a6ea5
start_x 640x480
start_wm
"$XPROBE" root-bg $BG

start_tray() {
  trayer --edge top --align right --widthtype request --height 24 >"$WORK/trayer.log" 2>&1 &
  TRAYER_PID=$!
  STARTED+=("$TRAYER_PID")
}
# shown_as KIND N: waits for the Nth showing of the icon as KIND; sets ICON.
shown_as() {
  wait_until 10 "[ \"\$(trace count shown kind=$1)\" -ge $2 ]" || fail "the icon was not shown as $1"
  read -r -a ICON < <(trace field shown rect kind="$1")
}

ini Roaches 1 Wander 0
start_skittrax /nomin
shown_as icon 1
ok "with no tray the icon lies on the desktop"

start_tray
wait_until 10 '[ "$(trace count docked)" -ge 1 ]' || fail "the icon did not dock when the tray came"
shown_as tray 1
wait_until 5 '[ "$(trace count tray-place)" -ge 1 ]' || fail "the tray's place was not learnt"
read -r -a ICON < <(trace field tray-place rect)
[ "${ICON[1]}" -lt 24 ] && [ "${ICON[0]}" -gt 500 ] || fail "the icon is not in the tray: ${ICON[*]}"
[ "$(trace count hidden kind=icon)" -ge 1 ] || fail "the desktop icon stayed"
[ "$(pixels_in "${ICON[0]}" "${ICON[1]}" 22 22 $BG)" -gt 100 ] || fail "nothing is seen in the tray"
ok "a tray that starts takes the icon in, top right: ${ICON[*]}"

xdotool mousemove $((ICON[0] + 8)) $((ICON[1] + 8)) click 1
wait_until 10 '[ "$(trace count shown kind=menu)" -ge 1 ]' || fail "a click in the tray opened no menu"
read -r -a MENU < <(trace field shown rect kind=menu)
[ "${MENU[1]}" -lt 40 ] && [ "${MENU[2]}" -le 640 ] || fail "the menu is not beside the tray: ${MENU[*]}"
"$XPROBE" shot "${SKITTRAX_SHOTS:-$WORK}/x11-tray-menu.png"
wait_until 5 '[ "$(trace count grabbed)" -ge 1 ]' || fail "the menu did not take the keyboard"
trace_mark
[ "$(trace count hidden kind=menu)" = 0 ] || fail "the menu closed by itself (the click's release chose a row?)"
xdotool key Escape
wait_until 5 '[ "$(trace count hidden kind=menu)" -ge 1 ]' || fail "Esc left the menu up"
ok "a click on the tray's icon opens the menu beside it; Esc closes it"

kill "$TRAYER_PID"
wait "$TRAYER_PID" 2>/dev/null || true
wait_until 10 '[ "$(trace count undocked)" -ge 1 ]' || fail "the icon did not notice the tray going"
shown_as icon 2
[ "${ICON[3]}" -ge 440 ] || fail "the icon is not back at the bottom: ${ICON[*]}"
ok "a tray that goes gives the icon back to the desktop"

start_tray
wait_until 10 '[ "$(trace count docked)" -ge 2 ]' || fail "the icon did not dock in the new tray"
shown_as tray 2
ok "a tray that comes back takes it in again"

wait_until 5 '[ "$(trace count tray-place)" -ge 2 ]' || fail "the new tray's place was not learnt"
read -r -a ICON < <(trace field tray-place rect)
xdotool mousemove $((ICON[0] + 8)) $((ICON[1] + 8)) click 3
wait_until 10 '[ "$(trace count shown kind=menu)" -ge 2 ]' || fail "no menu from the new tray"
xdotool key c   # Close, by its underlined letter
expect_exit 0 10 "after Close"
ok "Close from the tray's icon ends the program with exit code 0"

# --- Section: a tray that never docks
"$XPROBE" hold _NET_SYSTEM_TRAY_S0 >"$WORK/silent-tray" &
SILENT_PID=$!
STARTED+=("$SILENT_PID")
wait_until 5 'test -s "$WORK/silent-tray"' || fail "the silent tray did not start"
start_skittrax /nomin
wait_until 10 '[ "$(trace count dock-failed)" = 1 ]' || fail "the icon waits for a silent tray"
shown_as icon 1
ok "a tray that never shows the icon is given up on: the icon lies on the desktop"
stop_skittrax TERM
kill "$SILENT_PID"

# --- Section: a tray that takes the icon into a panel that is never shown
# (a window manager's tray inside a toolbar the user turned off)
"$XPROBE" hidden-tray _NET_SYSTEM_TRAY_S0 >"$WORK/hidden-tray" &
STARTED+=($!)
wait_until 5 'test -s "$WORK/hidden-tray"' || fail "the hidden tray did not start"
start_skittrax /nomin
wait_until 5 trace_has docked || fail "the hidden tray did not take the icon in"
wait_until 10 '[ "$(trace count dock-failed)" = 1 ]' || fail "the icon stays in a tray nobody sees"
shown_as icon 1
ok "a tray that takes the icon in where nobody sees it is given up on: the icon lies on the desktop"
stop_skittrax TERM
