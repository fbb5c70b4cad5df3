#!/usr/bin/env bash
# The playground under Xvfb and openbox: the simulated desktop appears in a
# window of its own, fixed at 640 x 480; one of its windows dragged by the
# caption off a hidden roach startles that roach; a press on a running roach
# squashes it; the icon's menu and the About box answer the mouse and the
# keyboard; and closing the window through the window manager ends the
# program with exit status 0.
#
# The state comes from the playground's trace (SKITTRAX_PLAYGROUND_TRACE):
# SIGUSR1 makes it write a dump.  Roaches run with a step every 30 seconds,
# so one that runs stays where a dump saw it long enough to be pressed.
source "$(dirname "$0")/lib/common.bash"

SHOT=$WORK/playground.png

# q asks about the latest dump in the playground's trace.
TRACE_KIND=playground
q() { trace "$@"; }

# dump_until SECONDS 'CODE': asks for dumps until the code holds on one.  A
# dump asked for as a click arrives can be written before the click is
# handled, so what a click did is looked for in the dumps that follow.
dump_until() {
  local limit=$1; shift
  wait_until "$limit" "fresh_dump; $*"
}

start_playground() {
  : >"$TRACE"
  SKITTRAX_PLAYGROUND_TRACE=$TRACE SKITTRAX_PLAYGROUND_SHOT=$SHOT \
    "$SKITTRAX" --playground --config-dir "$CONFIG" 2>"$WORK/skittrax.err" &
  SK_PID=$!
  STARTED+=("$SK_PID")
  wait_until 20 trace_has start || fail "the playground did not start"
}

first_steps_taken() {
  fresh_dump
  [ "$(q age)" -ge 1000 ]
}

# at X Y ACTION...: xdotool pointer commands at a point of the simulated screen.
at() { xdotool mousemove --window "$WID" "$1" "$2"; shift 2; [ $# -eq 0 ] || xdotool "$@"; }

start_x 800x600
start_wm
ini Roaches 10 Speed 30000 Wander 0

# --- Section: the window appears, at the screen's size, not resizable
# The roaches' first step comes half a second after the start: those that
# land under a window hide there.  The seed is one where one does.
start_playground
wait_until 10 first_steps_taken || fail "no dump after the first steps"
read -r SLOT GX GY DX DY COVER < <(q hidden) || true
[ -n "${SLOT:-}" ] || fail "with SKITTRAX_SEED=$SKITTRAX_SEED no roach hid under a window: pick another seed"

WID=$(xdotool search --name '^SkitTrax Playground$' | head -n1)
[ -n "$WID" ] || fail "no window named 'SkitTrax Playground'"
read -r _ _ w h < <(geometry_of "$WID")
[ "$w x $h" = "640 x 480" ] || fail "the window is $w x $h, expected 640 x 480"
hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
grep -q "minimum size: 640 by 480" <<<"$hints" && grep -q "maximum size: 640 by 480" <<<"$hints" \
  || fail "the window's size is not fixed: $hints"
ok "the playground window appears at 640 x 480, fixed"

# --- Section: dragging a window off a hidden roach startles it
count=$(q roach-count)
read -r l t r b _ < <(q window "$COVER")
at "$GX" "$GY" mousedown 1
at $((GX + DX / 2)) $((GY + DY / 2))
at $((GX + DX)) $((GY + DY)) mouseup 1
want="$((l + DX)) $((t + DY)) $((r + DX)) $((b + DY)) 0"
if ! dump_until 3 '[ "$(q window "$COVER")" = "$want" ] && [ "$(q settled "$SLOT")" = 0 ]'; then
  [ "$(q window "$COVER")" = "$want" ] || fail "$COVER did not follow the pointer: $(q window "$COVER")"
  fail "roach $SLOT did not notice its cover go (settled $(q settled "$SLOT"))"
fi
[ "$(q roach-count)" = "$count" ] || fail "the roach count changed on a drag"
ok "$COVER dragged by its caption uncovered roach $SLOT, and it was startled"

# --- Section: a press on a running roach squashes it
# The startled roach takes its first step half a second after the startle,
# and the next one 30 seconds later, as the others took their first half a
# second after the start: once the startled roach's first step is past, a
# running roach stays where a dump shows it for longer than the test takes.
# Its old cover stays away until the squash: moved back at once, it would
# hide the roach again before its first step.
startled_by=$(q age)   # the dump that saw the startle: it came before
first_step_past() {
  fresh_dump
  [ "$(q age)" -ge $((startled_by + 600)) ]
}
wait_until 5 first_step_past || fail "no dump after the startled roach's first step"
read -r victim x y < <(q running "$SLOT") || fail "no running roach on the bare desktop"
beeps=$(trace count beep)
at "$x" "$y" click 1
dump_until 2 '[ "$(q roach-count)" = $((count - 1)) ]' \
  || fail "a press on roach $victim at $x,$y squashed nothing (it is at $(q rect "$victim"))"
wait_until 5 test "$(trace count beep)" -ge $((beeps + 2)) || fail "no beeps for the squash"
ok "a press on running roach $victim squashed it (count $count -> $(q roach-count)), with two beeps"
# Back where it was, so that the bottom row stays free for icons.
at $((GX + DX)) $((GY + DY)) mousedown 1
at "$GX" "$GY" mouseup 1
dump_until 3 '[ "$(q window "$COVER")" = "$l $t $r $b 0" ]' \
  || fail "$COVER did not go back: $(q window "$COVER")"

# --- Section: the caption's boxes and the icons answer the mouse
# The boxes lie at the caption's ends: the system menu's at the left, the
# minimize and maximize boxes at the right, each 18 pixels wide.
# A press anywhere on a window raises it: then its boxes show whatever
# the earlier drag left over them.
raise_window() {
  read -r x y < <(q seen "$1") || fail "$1 cannot be seen"
  at "$x" "$y" click 1
  fresh_dump
}
raise_window Clock
read -r l t r b _ < <(q window Clock)
at $((r - 30)) $((t + 12)) click 1
dump_until 3 '[ "$(q window Clock | cut -d" " -f5)" = 1 ]' \
  || fail "the minimize box did not minimize the clock"
read -r l t r b _ < <(q window Clock)
at $(((l + r) / 2)) $(((t + b) / 2)) click --repeat 2 --delay 80 1
dump_until 3 '[ "$(q window Clock | cut -d" " -f5)" = 0 ]' \
  || fail "a double click on the clock's icon did not restore it"
raise_window FileManager
read -r l t _ _ _ < <(q window FileManager)
at $((l + 12)) $((t + 12)) click --repeat 2 --delay 80 1
dump_until 3 '[ -z "$(q window FileManager)" ]' \
  || fail "a double click on the system-menu box did not close the file manager"
ok "the minimize box minimizes, a double click restores an icon and closes by the system-menu box"

# --- Section: the icon's menu and the About box, by mouse and keyboard
at 38 440 click 1
xdotool key Up Return
wait_until 5 trace_has dialog-open template=ABOUT || fail "About... from the icon's menu opened no dialog"
kill -USR2 "$SK_PID"
wait_until 5 trace_has shot || fail "no picture on SIGUSR2"
xdotool key Return
wait_until 5 trace_has dialog-close result=1 || fail "Enter did not close the About box with OK"
[ -s "$SHOT" ] || fail "the picture was not written"
ok "the icon's menu opens on a click, the keyboard chooses About..., Enter closes it"

# --- Section: closing the window ends the program with exit status 0
xdotool windowactivate --sync "$WID" key alt+F4 || true
expect_exit 0 20 "after the window was closed"
trace_has end why=close || fail "the playground did not see the window manager's close request"
ok "closing the window ends the playground with exit status 0"
