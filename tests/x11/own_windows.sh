#!/usr/bin/env bash
# The program's own windows on the real desktop, with openbox and no tray:
# the icon with its title at the bottom left, its menu (by mouse and by
# keyboard), Add Roach, the Options dialog with its message box, the About
# box that freezes the colony, and Close.  With SKITTRAX_SHOTS=DIR the
# screenshots of the menu, the dialogs and the box are kept there.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
SHOTS=${SKITTRAX_SHOTS:-$WORK}
start_x 640x480
start_wm
"$XPROBE" root-bg $BG
start_xterm Cover 40x10+300+100
XTERM=$WINDOW

ini Roaches 2 Speed 100 Wander 0
start_skittrax /nomin

# shown KIND: waits for a window of ours of that kind to be shown; sets
# RECT ("L T R B") and TEXTS.
shown() {
  local before=$1
  wait_until 10 "[ \"\$(trace count shown kind=$2)\" -gt $before ]" || fail "no $2 was shown"
  read -r -a RECT < <(trace field shown rect kind="$2")
  TEXTS=$(trace field shown texts kind="$2")
}
hidden_count() { trace count hidden kind="$1"; }
# A click on the icon opens its menu (a second click within half a second
# would be a double click); its rows lie 18 pixels apart below a
# 3-pixel border, separators 9.
open_menu() {
  local before
  sleep 0.6   # apart from the last click on the icon: not a double click
  before=$(trace count shown kind=menu)
  xdotool mousemove $((ICON[0] + 16)) $((ICON[1] + 16)) click "${1:-1}"
  shown "$before" menu
  MENU=("${RECT[@]}")
  wait_until 5 "[ \"\$(trace count grabbed)\" -gt $before ]" || fail "the menu did not take the pointer"
}

# --- Section: the icon
shown 0 icon
ICON=("${RECT[@]}")
[ "${ICON[0]}" -lt 40 ] && [ "${ICON[3]}" -le 480 ] && [ "${ICON[3]}" -ge 440 ] \
  || fail "the icon is not at the bottom left: ${ICON[*]}"
[ "$(pixels_in "${ICON[0]}" "${ICON[1]}" $((ICON[2] - ICON[0])) $((ICON[3] - ICON[1])) $BG)" -gt 300 ] \
  || fail "the icon is not seen"
# Compositors that draw shadows (picom) leave it without one, like the sprites.
# picom reads it on the top-level window: under a manager, the icon's frame.
top=$(trace field shown window kind=icon)
xprop -id "$top" _COMPTON_SHADOW | grep -q '= 0$' || fail "the icon does not ask for no shadow"
for _ in 1 2 3 4 5 6 7 8; do
  tree=$(xwininfo -id "$top" -tree 2>/dev/null) || fail "the icon's window $top went away"
  grep -q 'Parent window id: .*(the root window)' <<<"$tree" && break
  top=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
done
wait_until 5 "xprop -id $top _COMPTON_SHADOW | grep -q '= 0\$'" \
  || fail "the icon's frame $top does not ask for no shadow"
ok "the icon and its title lie at the bottom left of the desktop, with no shadow asked for"

# --- Section: the menu by mouse; Add Roach
open_menu 3
"$XPROBE" shot "$SHOTS/x11-menu.png"
roaches=$(trace roach-count)
xdotool mousemove $((MENU[0] + 30)) $((MENU[1] + 3 + 5 * 18 + 9 + 18 + 9 + 9)) click 1
wait_until 5 "[ \"\$(trace roach-count)\" = $((roaches + 1)) ]" || fail "Add Roach added no roach"
wait_until 5 '[ "$(hidden_count menu)" -ge 1 ]' || fail "the menu stayed up after a choice"
ok "a right click opens the menu; choosing Add Roach adds a roach"

# A click elsewhere closes it without a choice.
open_menu 1
xdotool mousemove 600 50 click 1
wait_until 5 '[ "$(hidden_count menu)" -ge 2 ]' || fail "a click elsewhere left the menu up"
[ "$(trace roach-count)" = $((roaches + 1)) ] || fail "the click elsewhere chose something"
ok "a click elsewhere closes the menu"

# --- Section: the icon cannot be opened
menus_open() { echo $(($(trace count shown kind=menu) - $(hidden_count menu))); }
xdotool mousemove $((ICON[0] + 16)) $((ICON[1] + 16)) click --repeat 2 --delay 150 1
wait_until 5 '[ "$(menus_open)" = 0 ]' || fail "a double click left the menu up"
open_menu 1
xdotool key Down Return   # Restore
wait_until 5 '[ "$(menus_open)" = 0 ]' || fail "Restore left the menu up"
open_menu 1
xdotool key Down Down Down Return   # Restore, Move, Maximize
wait_until 5 '[ "$(menus_open)" = 0 ]' || fail "Maximize left the menu up"
trace_mark
[ "$(hidden_count icon)" = 0 ] || fail "the icon was opened"
ok "a double click, Restore and Maximize leave it an icon"

# --- Section: Options by keyboard, its message box, Cancel
open_menu 1
# Restore, Move, Maximize, Close, Add Roach, Delete Roach, Options...
xdotool key Down Down Down Down Down Down Down Return
shown 0 box
DIALOG=("${RECT[@]}")
[ "$(trace field shown title kind=box)" = "SkitTrax Options" ] || fail "not the Options dialog"
"$XPROBE" shot "$SHOTS/x11-options.png"
# Modal over the icon: a click on it opens no menu.
menus=$(trace count shown kind=menu)
xdotool mousemove $((ICON[0] + 16)) $((ICON[1] + 16)) click 1
trace_mark
[ "$(trace count shown kind=menu)" = "$menus" ] || fail "the icon took a click under its dialog"
xdotool mousemove $((DIALOG[0] + 10)) $((DIALOG[1] + 10))
# Typed as "x11", then keypad 7 (Home, NumLock off) and Delete: it reads 11
# only when both keys did their part.
xdotool key x 1 1 KP_Home Delete Return
shown 1 box
[ "$(trace field shown title kind=box)" = "SkitTrax Register Message" ] || fail "no message box"
case "$TEXTS" in *"Number of Roaches must be <=  10"*) ;; *) fail "the box says: $TEXTS" ;; esac
"$XPROBE" shot "$SHOTS/x11-message.png"
xdotool key Return
wait_until 5 '[ "$(hidden_count box)" -ge 1 ]' || fail "Enter did not close the message box"
ok "Options: typing 11 (with keypad Home and Delete) and OK says 'Number of Roaches must be <=  10'; Enter closes the box"
# Dragged by its caption, the dialog follows the pointer.
OPTIONS=$(trace field shown handle kind=box title="SkitTrax Options")
xdotool mousemove $((DIALOG[0] + 100)) $((DIALOG[1] + 12)) mousedown 1
for step in 1 2 3 4 5; do
  xdotool mousemove $((DIALOG[0] + 100 + 8 * step)) $((DIALOG[1] + 12 + 4 * step))
done
xdotool mouseup 1
moved="$((DIALOG[0] + 40)) $((DIALOG[1] + 20)) $((DIALOG[2] + 40)) $((DIALOG[3] + 20))"
wait_until 5 '[ "$(trace field window rect handle=$OPTIONS)" = "$moved" ]' \
  || fail "the caption drag did not move the dialog to $moved: $(trace field window rect handle=$OPTIONS)"
ok "a drag on the caption moves the dialog with the pointer"
# Moved by the window manager, the dialog is where its clicks are measured.
xdotool windowmove "$(trace field shown window kind=box title="SkitTrax Options")" 120 60
wait_until 5 '[ "$(trace count moved x=120 y=60)" -ge 1 ]' || fail "the dialog's move was not followed"
xdotool mousemove $((120 + 261)) $((60 + 309)) click 1   # Cancel
wait_until 5 '[ "$(hidden_count box)" -ge 2 ]' || fail "Cancel did not close the moved dialog"
ok "a dialog moved by the window manager takes its clicks where it went; Cancel closes it"

# --- Section: About freezes the colony
open_menu 1
xdotool key Up Return   # from the top, Up reaches the last row: About...
shown 2 box
case "$TEXTS" in *"SkitTrax Version"*) ;; *) fail "not the About box: $TEXTS" ;; esac
"$XPROBE" shot "$SHOTS/x11-about.png"
xprop -id "$(trace field shown window kind=box)" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE \
  || fail "the system-modal About box is not kept above"
trace_mark
t=$(trace last-t)
xdotool windowmove "$XTERM" 100 250   # the roaches under it would run
sleep 1.5   # fifteen steps' time at this speed
trace_mark
# An uncovered roach shows its surprise at once, but takes no step.
[ "$(trace draws-since "$t")" = "$(trace draws-since "$t" SKTX_SURPRISE)" ] \
  || fail "roaches moved while the About box was up"
xdotool key Return
wait_until 5 '[ "$(hidden_count box)" -ge 3 ]' || fail "Enter did not close the About box"
wait_until 5 "[ \"\$(trace draws-since $t)\" -gt 0 ]" || fail "the colony did not wake up after About"
ok "the About box holds every roach still until Enter closes it"

# --- Section: Close
open_menu 1
xdotool key Down Down Down Down Return   # Restore, Move, Maximize, Close
expect_exit 0 10 "after Close"
read -r fx fy fw fh < <(frame_of "$XTERM")
wait_until 5 '[ "$(pixels_outside "$fx" "$fy" "$fw" "$fh" $BG)" = 0 ]' \
  || { "$XPROBE" shot "$WORK/after-close.png"; fail "pixels of ours left on the desktop after Close: $(pixels_outside "$fx" "$fy" "$fw" "$fh" $BG)"; }
ok "Close ends the program with exit code 0 and leaves the desktop clean"
