#!/usr/bin/env bash
# The Options dialog and the About box on sway, from the icon's menu: each
# is a window of its own that sway floats; keys typed reach the dialog, OK
# saves what was typed to the settings file and Cancel saves nothing; About
# is modal over our own windows (a press on the icon opens no menu) until
# its OK closes it; a drag on a dialog's caption hands the move to sway.
# SIGTERM still ends the program with 0, leaving nothing of ours on the
# screen.  With SHOTS_DIR set, the shots of the dialogs are kept there.
source "$(dirname "$0")/lib/common.bash"

start_sway
start_pointer
start_keyboard
# One window over all but the left part of the screen, as in
# own_windows.sh: the roaches hide under it and stay (Wander 0), so what
# shows on the left is the icon and its menu alone.
start_foot Cover ff0000
place Cover 400 0 880 1024
COVERS=(Cover)
read -r cx cy cw ch < <(window_rect Cover)

ini Roaches 2 Speed 100 Wander 0
SETTINGS=$CONFIG/SKITTRAX.INI
start_skittrax /nomin
wait_until 30 '[ "$(sprite_pixels)" = 0 ]' || fail "the roaches did not hide: $(sprite_pixels) pixels"

# ours_box: "L T R B" around what is neither the background nor the
# window, out of the pointer's corner: the icon, with its menu when open.
ours_box() { stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}"; }
read -r il it ir ib < <(ours_box) || fail "the icon is not seen"
ICON_X=$(((il + ir) / 2)) ICON_Y=$((it + 16))

# open_menu: a press on the icon opens its menu above it; sets MENU_L and
# MENU_T, its top-left corner.  Presses on the icon are kept apart, so that
# two are never a double click.
open_menu() {
  sleep 0.6
  click "$ICON_X" "$ICON_Y"
  wait_until 5 '[ "$(ours_box)" != "$il $it $ir $ib" ]' || fail "a press on the icon opened no menu"
  sleep 0.3   # the menu's whole picture, not its first commit
  read -r MENU_L MENU_T _ _ < <(stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}" \
    "$il" "$it" $((ir - il)) $((ib - it)))
}
# choose ROW: a press on the middle of a row of the open menu.  Below a
# 3-pixel border, rows are 18 pixels high and separators 9: Restore, Move,
# Size, Minimize, Maximize, a separator, Close, a separator, Add Roach,
# Delete Roach, Options..., ReScatter, a separator, About...
OPTIONS_ROW=$((3 + 5 * 18 + 9 + 18 + 9 + 2 * 18 + 9))
ABOUT_ROW=$((3 + 5 * 18 + 9 + 18 + 9 + 4 * 18 + 9 + 9))
choose() { click $((MENU_L + 30)) $((MENU_T + $1)); }

# shown_box TITLE: waits for a window of ours of that title in sway's tree;
# sets BOX ("X Y W H" of its own surface, where our frame and caption are
# drawn) and checks that it is ours and that its picture shows.
shown_box() {
  local name=$1
  wait_until 10 '[ -n "$(window_surface "$name")" ]' || fail "no window \"$name\" appeared"
  [ "$(window_pid "$name")" = "$SK_PID" ] || fail "the window \"$name\" is not the program's"
  window_floats "$name" || fail "sway tiles the window \"$name\""
  read -r -a BOX < <(window_surface "$name")
  # sway puts it in the middle of the output, over the red window; its
  # picture may come a frame after the window.
  local area=$((BOX[2] * BOX[3]))
  wait_until 5 '[ "$(pixels_in "${BOX[@]}" ff0000)" -ge $((area * 9 / 10)) ]' \
    || fail "the window \"$name\" shows no picture: $(pixels_in "${BOX[@]}" ff0000) of $area pixels drawn"
}
gone() { local name=$1; wait_until 5 '[ -z "$(window_surface "$name")" ]'; }

# --- Options: typed into, OK saves
open_menu
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-dlg-menu.png"
choose "$OPTIONS_ROW"
shown_box "SkitTrax Options"
echo "# the Options dialog: ${BOX[*]}"
[ "${BOX[2]}" -ge 378 ] && [ "${BOX[3]}" -ge 314 ] || fail "the Options dialog is ${BOX[2]}x${BOX[3]}"
[ "$(focused_window)" = skittrax ] || fail "the Options dialog has not the focus: $(focused_window)"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-dlg-options.png"
ok "Options in the icon's menu opens the Options dialog, a window of its own that sway floats"
# knows_box: the layer has the dialog where sway shows it (the trace's last
# "moved"), for roaches to hide under it there.
knows_box() { [ "$(trace field moved x) $(trace field moved y)" = "${BOX[0]} ${BOX[1]}" ]; }
wait_until 3 knows_box || fail "the layer has the dialog at $(trace field moved x),$(trace field moved y), sway at ${BOX[0]},${BOX[1]}"
ok "the layer has the dialog where sway placed it"

# The roaches' field has the focus, its text selected: "7" replaces it, and
# Return is OK.
wtype 7 || fail "wtype could not type"
sleep 0.3
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-dlg-options-typed.png"
wtype -k Return
gone "SkitTrax Options" || fail "OK left the Options dialog open"
wait_until 5 'grep -qx "Roaches=7" "$SETTINGS"' || fail "OK did not save what was typed: $(cat "$SETTINGS")"
ok "keys typed reach the Options dialog; OK saves them and closes it"

# Where a dialog's buttons lie in its picture (our frame and caption
# included): Options' Cancel, About's OK.
OPTIONS_CANCEL=(261 309) ABOUT_OK=(165 265)
press_in_box() { click $((BOX[0] + $1)) $((BOX[1] + $2)); }

# --- Options again: a number out of range gets its message box, a window
# of its own that takes the keys; then Cancel saves nothing
saved=$(cat "$SETTINGS")
open_menu
choose "$OPTIONS_ROW"
shown_box "SkitTrax Options"
options=("${BOX[@]}")
wtype 11
wtype -k Return
shown_box "SkitTrax Register Message"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-dlg-message.png"
wtype -k Return
gone "SkitTrax Register Message" || fail "Return left the message box open"
[ -n "$(window_surface "SkitTrax Options")" ] || fail "the Options dialog went with its message box"
ok "OK with 11 roaches brings a message box up over the Options dialog; Return closes it"
BOX=("${options[@]}")
wtype 3
sleep 0.3
press_in_box "${OPTIONS_CANCEL[@]}"
gone "SkitTrax Options" || fail "Cancel left the Options dialog open"
sleep 0.5
[ "$(cat "$SETTINGS")" = "$saved" ] || fail "Cancel changed the settings: $(cat "$SETTINGS")"
ok "Cancel closes the Options dialog and saves nothing of what was typed"

# --- A drag on the caption: sway moves the dialog, whose presses are then
# measured where it went.
open_menu
choose "$OPTIONS_ROW"
shown_box "SkitTrax Options"
framed=$(window_rect "SkitTrax Options")
x=$((BOX[0] + 100)) y=$((BOX[1] + 10))
pointer move "$x" "$y"
pointer press left
# sway moves the dialog from when the program asks it to, which takes the
# program a moment: the pointer is nudged until the dialog follows, and the
# drag measured from there.
wait_until 5 'x=$((x - 1)) y=$((y + 1)); pointer move $x $y; [ "$(window_rect "SkitTrax Options")" != "$framed" ]' \
  || fail "the dialog does not follow a drag on its caption"
read -r -a from < <(window_rect "SkitTrax Options")
for step in 1 2 3 4 5; do pointer move $((x - 20 * step)) $((y + 10 * step)); done
pointer release left
pointer move $((SCREEN_W - 1)) $((SCREEN_H - 1))
moved="$((from[0] - 100)) $((from[1] + 50)) ${from[2]} ${from[3]}"
wait_until 5 '[ "$(window_rect "SkitTrax Options")" = "$moved" ]' \
  || fail "the caption drag did not move the dialog from ${from[*]} to $moved: $(window_rect "SkitTrax Options")"
read -r -a BOX < <(window_surface "SkitTrax Options")
wait_until 3 knows_box || fail "after the drag the layer has the dialog at $(trace field moved x),$(trace field moved y), sway at ${BOX[0]},${BOX[1]}"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-dlg-moved.png"
press_in_box "${OPTIONS_CANCEL[@]}"
gone "SkitTrax Options" || fail "Cancel at the moved dialog's place left it open"
ok "a drag on the caption moves the dialog, the layer follows, and its Cancel is pressed where it went"

# --- About: modal over our own windows until its OK
open_menu
menu_box=$(stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}" "$il" "$it" $((ir - il)) $((ib - it)))
choose "$ABOUT_ROW"
shown_box SkitTrax
echo "# the About box: ${BOX[*]}"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/wl-dlg-about.png"
# Nothing of ours but the icon shows on the left, where the menu was.
wait_until 5 '[ "$(ours_box)" = "$il $it $ir $ib" ]' || fail "the menu stayed up after About: $(ours_box)"
sleep 0.6
click "$ICON_X" "$ICON_Y"
sleep 1
[ "$(ours_box)" = "$il $it $ir $ib" ] || fail "a press on the icon opened its menu under the About box: $(ours_box)"
ok "About opens its box; a press on the icon opens no menu while it is up"
press_in_box "${ABOUT_OK[@]}"
gone SkitTrax || fail "OK left the About box open"
ok "About's OK closes it"
# The icon is ours again.
open_menu
[ "$(stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}" "$il" "$it" $((ir - il)) $((ib - it)))" = "$menu_box" ] \
  || fail "the menu opens elsewhere after About"
click 200 200   # outside it: it closes
wait_until 5 '[ "$(ours_box)" = "$il $it $ir $ib" ]' || fail "a press outside the menu left it up"
ok "once About is gone, a press on the icon opens its menu again"

stop_skittrax TERM
ok "SIGTERM ends the program with exit 0"
wait_until 5 '[ "$(pixels_outside $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}")" = 0 ]' \
  || fail "pixels of ours left after SIGTERM: $(pixels_outside $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}")"
ok "nothing of ours is left on the screen"
