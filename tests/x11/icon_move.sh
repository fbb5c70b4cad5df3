#!/usr/bin/env bash
# Move in the icon's menu, under openbox: the icon's X window follows the
# arrow keys (8 pixels a press) until Enter, goes back on Esc, and follows
# the pointer until a click; the pointer and the keyboard are held for the
# move and given back after it.  A move by the window manager is followed
# too.  In trayer's tray Move is grey and does
# nothing; when the tray goes, the icon lies again where it was moved to.
source "$(dirname "$0")/lib/common.bash"

command -v trayer >/dev/null || fail "trayer is missing (scripts/deps.sh test)"
start_x 640x480
start_wm

ini Roaches 1 Wander 0
start_skittrax /nomin
wait_until 10 '[ "$(trace count shown kind=icon)" -ge 1 ]' || fail "no icon on the desktop"

# icon_at: the icon's place in the layer (ICON, "L T R B") and its X
# window's place on the screen (XWIN, "X Y W H").
icon_at() {
  read -r -a ICON < <(trace field window rect class=SKITTRAX)
  read -r -a XWIN < <(geometry_of "$(trace field shown window kind="${1:-icon}")")
}
# expect_icon DX DY WHAT: the icon and its X window lie DX, DY from where
# they were at the start.
expect_icon() {
  local want="$((ICON0[0] + $1)) $((ICON0[1] + $2))" xwant="$((XWIN0[0] + $1)) $((XWIN0[1] + $2))"
  wait_until 5 '[ "$(trace field window rect class=SKITTRAX | cut -d" " -f1-2)" = "$want" ]' \
    || fail "$3: the icon is at $(trace field window rect class=SKITTRAX), not $want"
  wait_until 5 'icon_at; [ "${XWIN[0]} ${XWIN[1]}" = "$xwant" ]' \
    || fail "$3: the icon's X window is at ${XWIN[*]}, not $xwant"
}
# start_move [click]: opens the icon's menu with a click on the icon and
# chooses Move by its letter, or with a click on its row (the second, 18
# pixels below the first, under a 3-pixel border); returns once the move
# holds the pointer and the keyboard.
start_move() {
  local menus grabs
  sleep 0.6   # apart from the last click on the icon: not a double click
  menus=$(trace count shown kind=menu)
  grabs=$(trace count grabbed kind=icon)
  xdotool mousemove $((ICON[0] + 16)) $((ICON[1] + 16)) click 1
  wait_until 10 "[ \"\$(trace count grabbed kind=menu)\" -gt $menus ]" || fail "the menu did not take the keyboard"
  [ "$(trace field shown greyed kind=menu)" = "Size Minimize" ] \
    || fail "grey rows on the desktop: $(trace field shown greyed kind=menu)"
  if [ "${1:-}" = click ]; then
    read -r -a MENU < <(trace field shown rect kind=menu)
    xdotool mousemove $((MENU[0] + 30)) $((MENU[1] + 3 + 18 + 9)) click 1
  else
    xdotool key m
  fi
  wait_until 5 "[ \"\$(trace count grabbed kind=icon)\" -gt $grabs ]" || fail "Move did not take the keyboard"
}
released() {
  wait_until 5 '[ "$(trace count ungrabbed)" = "$(trace count grabbed)" ]' \
    || fail "the pointer and the keyboard were not given back after $1"
}

icon_at
ICON0=("${ICON[@]}")
XWIN0=("${XWIN[@]}")

start_move
xdotool key Right Right Up
expect_icon 16 -8 "Right Right Up"
xdotool key Return
released Enter
expect_icon 16 -8 "Enter"
ok "Move: the arrow keys move the icon and its X window 8 pixels a press; Enter puts it down"

start_move
xdotool key Left Left Left Up
expect_icon -8 -16 "Left Left Left Up"
xdotool key Escape
released Esc
expect_icon 16 -8 "Esc"
ok "Esc puts the icon back where the move began"

start_move click   # the click's release comes during the move, and does nothing
xdotool mousemove_relative -- 40 -30
expect_icon 56 -38 "the pointer"
xdotool click 1
released "a click"
expect_icon 56 -38 "a click"
ok "Move chosen with a click: the icon follows the pointer; a click puts it down"

# The window manager moves the icon (as an Alt+drag does): the layer follows.
xdotool windowmove "$(trace field shown window kind=icon)" $((XWIN0[0] + 76)) $((XWIN0[1] - 28))
expect_icon 76 -28 "a move by the window manager"
ok "the icon moved by the window manager is where the layer has it"

# --- Section: in a tray Move is grey; the icon keeps its place on the desktop
trayer --edge top --align right --widthtype request --height 24 >"$WORK/trayer.log" 2>&1 &
TRAYER_PID=$!
STARTED+=("$TRAYER_PID")
wait_until 10 '[ "$(trace count docked)" -ge 1 ]' || fail "the icon did not dock"
wait_until 5 '[ "$(trace count tray-place)" -ge 1 ]' || fail "the tray's place was not learnt"
read -r -a TRAY < <(trace field tray-place rect)
sleep 0.6
xdotool mousemove $((TRAY[0] + 8)) $((TRAY[1] + 8)) click 1
wait_until 10 '[ "$(trace count shown kind=menu)" -ge 4 ]' || fail "a click in the tray opened no menu"
wait_until 5 '[ "$(trace count grabbed kind=menu)" -ge 4 ]' || fail "the tray's menu did not take the keyboard"
[ "$(trace field shown greyed kind=menu)" = "Move Size Minimize" ] \
  || fail "grey rows in the tray: $(trace field shown greyed kind=menu)"
xdotool key m
trace_mark
[ "$(trace count hidden kind=menu)" = 3 ] || fail "the grey Move closed the menu"
[ "$(trace count grabbed kind=icon)" = 3 ] || fail "the grey Move moved the icon in the tray"
xdotool key Escape
wait_until 5 '[ "$(trace count hidden kind=menu)" = 4 ]' || fail "Esc left the tray's menu up"
released "the tray's menu"
ok "in the tray Move is grey and does nothing"

kill "$TRAYER_PID"
wait "$TRAYER_PID" 2>/dev/null || true
wait_until 10 '[ "$(trace count shown kind=icon)" -ge 2 ]' || fail "the icon did not come back to the desktop"
expect_icon 76 -28 "back from the tray"
ok "back on the desktop, the icon lies where it was moved to"

start_move
stop_skittrax TERM
ok "SIGTERM during a move ends the program cleanly, with exit code 0"
