#!/usr/bin/env bash
# The program's own windows on sway: the icon with its title under it at the
# bottom-left of the output, a press on it opens its menu above it, and
# choosing Close there ends the program with exit 0, leaving nothing of
# ours on the screen.  With SHOTS_DIR set, the shots of the icon and the
# menu are kept there.  Under KWin (kwin_own_windows.sh), Options... in the
# menu opens the dialog too, kept where KWin places it, and Close leaves the
# program's script unloaded from KWin.
source "$(dirname "$0")/lib/common.bash"

start_desktop
# One window over all but the left part of the screen: the roach hides
# under it and stays there (Wander 0), leaving the icon's corner and the
# space its menu takes to the icon and the menu alone.
start_terminal Cover ff0000
place Cover 400 0 880 1024
COVERS=(Cover)
read -r cx cy cw ch < <(window_rect Cover)

ini Roaches 1 Speed 100 Wander 0
start_skittrax /nomin
wait_until 30 '[ "$(sprite_pixels)" = 0 ]' || fail "the roach did not hide: $(sprite_pixels) pixels"

# ours_box: "L T R B" around what is neither the background nor the window,
# out of the pointer's corner.
ours_box() { stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}"; }

# --- The icon, its title under it
read -r il it ir ib < <(ours_box) || fail "the icon is not seen"
echo "# the icon and its title: $il,$it-$ir,$ib"
[ "$il" -lt 40 ] && [ "$ib" -gt $((SCREEN_H - 40)) ] && [ "$ib" -le "$SCREEN_H" ] \
  || fail "the icon is not at the bottom-left: $il,$it-$ir,$ib"
[ $((ib - it)) -ge 40 ] && [ $((ib - it)) -le 80 ] \
  || fail "the icon and its title are $((ib - it)) pixels high"
# The picture is 32 pixels high at the top; the title is drawn in the rows
# below it, apart from the picture.
[ "$("$PYTHON" "$LIB/shot.py" "$SHOT" count "$il" "$it" $((ir - il)) 32 $BG)" -gt 200 ] \
  || fail "the icon's picture is not seen"
[ "$("$PYTHON" "$LIB/shot.py" "$SHOT" count "$il" $((it + 34)) $((ir - il)) $((ib - it - 34)) $BG)" -gt 20 ] \
  || fail "no title under the icon"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/$SHOT_PREFIX-own-icon.png"
ok "the icon lies at the bottom-left of the output with its title under it"

# --- A press on the icon opens its menu above it
# A single press: the first after start, so no double click.
px=$(((il + ir) / 2)) py=$((it + 16))
click "$px" "$py"
wait_until 5 '[ "$(ours_box)" != "$il $it $ir $ib" ]' || fail "a press on the icon opened nothing"
sleep 0.3   # the menu's whole picture, not its first commit
read -r ml mt mr mb < <(stray_box $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}" "$il" "$it" $((ir - il)) $((ib - it)))
echo "# the menu: $ml,$mt-$mr,$mb"
[ -n "$mt" ] && [ "$mt" -lt "$it" ] && [ "$mb" -le "$ib" ] || fail "the menu is not above the icon: $ml,$mt-$mr,$mb"
# Nine rows of 18 pixels, three separators of 9 and a 3-pixel border.
[ $((mb - mt)) -ge $((3 + 9 * 18 + 2 * 9 + 3)) ] && [ $((mr - ml)) -ge 80 ] \
  || fail "the menu is too small to hold its rows: $ml,$mt-$mr,$mb"
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/$SHOT_PREFIX-own-menu.png"
ok "a press on the icon opens its menu above it"

if [ "$COMPOSITOR" = kwin ]; then
  # Options...: the third row under Close, its separator and a separator.
  click $((ml + 30)) $((mt + 3 + 5 * 18 + 9 + 18 + 9 + 2 * 18 + 9))
  wait_until 10 '[ -n "$(window_rect "SkitTrax Options")" ]' || fail "Options... opened no window"
  read -r ox oy ow oh < <(window_rect "SkitTrax Options")
  echo "# the Options dialog: $ox,$oy ${ow}x$oh"
  [ "$ow" -ge 300 ] && [ "$oh" -ge 200 ] || fail "the Options dialog is ${ow}x$oh"
  wait_until 5 '[ "$(pixels_in "$ox" "$oy" "$ow" "$oh" $BG)" -gt $((ow * oh / 2)) ]' \
    || fail "the Options dialog is not drawn"
  [ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/kwin-options.png"
  # The layer has the dialog where KWin put it (the trace's last "moved"),
  # for roaches to hide under it there.
  read -r sx sy _ < <(client_rect "SkitTrax Options")
  wait_until 3 '[ "$(trace field moved x) $(trace field moved y)" = "$sx $sy" ]' \
    || fail "the layer has the dialog at $(trace field moved x),$(trace field moved y), KWin at $sx,$sy"
  # KWin gives the new window the keyboard; Escape cancels the dialog.
  in_kwin_ns env DISPLAY=:1 xdotool key Escape
  wait_until 10 '[ -z "$(window_rect "SkitTrax Options")" ]' || fail "Escape did not close the Options dialog"
  ok "Options... opens the dialog as a window of its own, kept where KWin placed it, and Escape closes it"
  click "$px" "$py"
  wait_until 5 '[ "$(ours_box)" != "$il $it $ir $ib" ]' || fail "the second press on the icon opened nothing"
  sleep 0.3
fi

# --- Close: its row lies under Restore, Move, Size, Minimize, Maximize and a separator
click $((ml + 30)) $((mt + 3 + 5 * 18 + 9 + 9))
wait_until 10 not_running "$SK_PID" || fail "the program still runs after Close"
rc=0
wait "$SK_PID" || rc=$?
[ "$rc" = 0 ] || fail "the program exited with $rc after Close, expected 0"
if grep -q "runtime error\|AddressSanitizer" "$WORK/skittrax.err"; then fail "errors reported"; fi
ok "Close in the menu ends the program with exit 0"

# The compositor may take a frame to drop what the program showed.
wait_until 5 '[ "$(pixels_outside $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}")" = 0 ]' \
  || { [ -n "${SHOTS_DIR:-}" ] && cp "$SHOT" "$SHOTS_DIR/$SHOT_PREFIX-own-after-close.ppm"; fail "pixels of ours left after Close: $(pixels_outside $BG "$cx" "$cy" "$cw" "$ch" "${PARK_AREA[@]}")"; }
[ -n "${SHOTS_DIR:-}" ] && shot_png "$SHOTS_DIR/$SHOT_PREFIX-own-after-close.png"
ok "nothing of ours is left on the screen: the background where the icon and the menu were"
if [ "$COMPOSITOR" = kwin ]; then
  dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.isScriptLoaded string:"skittrax-$SK_PID" | grep -q 'boolean false' \
    || fail "the program's script is still loaded in KWin"
  ok "the program's script is unloaded from KWin"
fi
