#!/usr/bin/env bash
# The program's own windows under KWin as under sway: the icon with its title
# under it at the bottom-left of the output, a press on it opens its menu
# above it, Options... there opens the dialog as a window of its own, and
# Close ends the program with exit 0, leaving nothing of ours on the screen
# and the script unloaded from KWin.
source "$(dirname "$0")/lib/common.bash"
XPROBE=${3:-}
source "$LIB/kwin.bash"

start_kwin
# One window over all but the left part of the screen: the roach hides
# under it and stays there (Wander 0), leaving the icon's corner and the
# space its menu takes to the icon and the menu alone.
start_xterm Cover ff0000
place Cover 400 0 880 1024
COVERS=(Cover)
read -r cx cy cw ch < <(window_rect Cover)

ini Roaches 1 Speed 100 Wander 0
start_skittrax /nomin
wait_until 30 '[ "$(sprite_pixels)" = 0 ]' || fail "the roach did not hide: $(sprite_pixels) pixels"

# ours_box: "L T R B" around what is neither the background nor the window,
# out of the pointer's corner.
ours_box() { stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}"; }

read -r il it ir ib < <(ours_box) || fail "the icon is not seen"
echo "# the icon and its title: $il,$it-$ir,$ib"
[ "$il" -lt 40 ] && [ "$ib" -gt $((SCREEN_H - 40)) ] && [ "$ib" -le "$SCREEN_H" ] \
  || fail "the icon is not at the bottom-left: $il,$it-$ir,$ib"
[ $((ib - it)) -ge 40 ] && [ $((ib - it)) -le 80 ] \
  || fail "the icon and its title are $((ib - it)) pixels high"
ok "the icon lies at the bottom-left of the output with its title under it"

# A single press: the first after start, so no double click.
click $(((il + ir) / 2)) $((it + 16))
wait_until 5 '[ "$(ours_box)" != "$il $it $ir $ib" ]' || fail "a press on the icon opened nothing"
sleep 0.3   # the menu's whole picture, not its first commit
read -r ml mt mr mb < <(stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}" "$il" "$it" $((ir - il)) $((ib - it)))
echo "# the menu: $ml,$mt-$mr,$mb"
[ -n "$mt" ] && [ "$mt" -lt "$it" ] && [ "$mb" -le "$ib" ] || fail "the menu is not above the icon: $ml,$mt-$mr,$mb"
# Nine rows of 18 pixels, three separators of 9 and a 3-pixel border.
[ $((mb - mt)) -ge $((3 + 9 * 18 + 2 * 9 + 3)) ] && [ $((mr - ml)) -ge 80 ] \
  || fail "the menu is too small to hold its rows: $ml,$mt-$mr,$mb"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/kwin-menu.png"
ok "a press on the icon opens its menu above it"

# Options...: the third row under Close, its separator and a separator.
click $((ml + 30)) $((mt + 3 + 5 * 18 + 9 + 18 + 9 + 2 * 18 + 9))
wait_until 10 '[ -n "$(window_rect "SkitTrax Options")" ]' || fail "Options... opened no window"
read -r ox oy ow oh < <(window_rect "SkitTrax Options")
echo "# the Options dialog: $ox,$oy ${ow}x$oh"
[ "$ow" -ge 300 ] && [ "$oh" -ge 200 ] || fail "the Options dialog is ${ow}x$oh"
wait_until 5 '[ "$(pixels_in "$ox" "$oy" "$ow" "$oh" $BG)" -gt $((ow * oh / 2)) ]' \
  || fail "the Options dialog is not drawn"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/kwin-options.png"
# The layer has the dialog where KWin put it (the trace's last "moved"), for
# roaches to hide under it there.
read -r sx sy _ < <(client_rect "SkitTrax Options")
wait_until 3 '[ "$(trace field moved x) $(trace field moved y)" = "$sx $sy" ]' \
  || fail "the layer has the dialog at $(trace field moved x),$(trace field moved y), KWin at $sx,$sy"
# KWin gives the new window the keyboard; Escape cancels the dialog.
in_kwin_ns env DISPLAY=:1 xdotool key Escape
wait_until 10 '[ -z "$(window_rect "SkitTrax Options")" ]' || fail "Escape did not close the Options dialog"
ok "Options... opens the dialog as a window of its own, kept where KWin placed it, and Escape closes it"

# Close: its row lies under Restore, Move, Size, Minimize, Maximize and a separator.
click $(((il + ir) / 2)) $((it + 16))
wait_until 5 '[ "$(ours_box)" != "$il $it $ir $ib" ]' || fail "the second press on the icon opened nothing"
sleep 0.3
plugin=skittrax-$SK_PID
click $((ml + 30)) $((mt + 3 + 5 * 18 + 9 + 9))
wait_until 10 not_running "$SK_PID" || fail "the program still runs after Close"
rc=0
wait "$SK_PID" || rc=$?
[ "$rc" = 0 ] || fail "the program exited with $rc after Close, expected 0"
if grep -q "runtime error\|AddressSanitizer" "$WORK/skittrax.err"; then fail "errors reported"; fi
ok "Close in the menu ends the program with exit 0"

wait_until 5 '[ "$(pixels_outside $BG "$cx" "$cy" "$cw" "$ch")" = 0 ]' \
  || fail "pixels of ours left after Close: $(pixels_outside $BG "$cx" "$cy" "$cw" "$ch")"
dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
  org.kde.kwin.Scripting.isScriptLoaded string:"$plugin" | grep -q 'boolean false' \
  || fail "the program's script is still loaded in KWin"
ok "nothing of ours is left on the screen, and the script is unloaded"
