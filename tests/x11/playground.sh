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

# q QUESTION [ARGS...]: answers about the latest dump in the trace.
q() {
  python3 - "$TRACE" "$@" <<'PY'
import json, sys
path, cmd, args = sys.argv[1], sys.argv[2], sys.argv[3:]
events = [json.loads(l) for l in open(path) if l.strip()]
dump = next((e for e in reversed(events) if e["event"] == "dump"), None)
apps = ("Notepad", "FileManager", "Clock")

def inside(r, x, y):
    return r[0] <= x < r[2] and r[1] <= y < r[3]

def centre(r):
    return (r[0] + r[2]) // 2, (r[1] + r[3]) // 2

def window_at(x, y):
    for w in dump["windows"]:
        if w["visible"] and w["class"] != "RoachClass" and inside(w["rect"], x, y):
            return w
    return None

if cmd == "dumps":
    print(sum(1 for e in events if e["event"] == "dump"))
elif cmd == "count":
    print(dump["roachCount"])
elif cmd == "age":                          # the dump's time since the start
    start = next(e for e in events if e["event"] == "start")
    print(dump["t"] - start["t"] if dump else -1)
elif cmd == "settled":                      # SLOT -> its settled flag
    print(dump["slots"][int(args[0])]["settled"])
elif cmd == "rect":                         # SLOT -> "L T R B"
    print(*dump["slots"][int(args[0])]["rect"])
elif cmd == "hidden":
    # "SLOT X Y DX DY CLASS": a settled roach under an application window,
    # where to grab that window's caption, a move that uncovers the roach
    # while the pointer stays on the screen, and the window's class.
    for s in dump["slots"]:
        if s["settled"] != 1:
            continue
        cover = window_at(*centre(s["rect"]))
        if not cover or cover["class"] not in apps:
            continue
        l, t, r, b = cover["rect"]
        gx, gy = (l + r) // 2, t + 12
        if window_at(gx, gy) is not cover:
            continue
        rl, rt, rr, rb = s["rect"]
        for dx, dy in ((0, rb - t + 4), (rr - l + 4, 0), (-(r - rl + 4), 0), (0, -(b - rt + 4))):
            if 0 <= gx + dx < 640 and 0 <= gy + dy < 480:
                print(s["slot"], gx, gy, dx, dy, cover["class"])
                sys.exit(0)
elif cmd == "window":                       # CLASS -> "L T R B ICONIC", or nothing
    w = next((w for w in dump["windows"] if w["class"] == args[0]), None)
    if w:
        print(*w["rect"], int(w["iconic"]))
elif cmd == "seen":                         # CLASS -> "X Y": a point of its client area on top
    w = next(w for w in dump["windows"] if w["class"] == args[0])
    l, t, r, b = w["rect"]
    print(next(f"{x} {y}" for y in range(t + 30, b - 6, 8) for x in range(l + 6, r - 6, 8)
               if window_at(x, y) is w))
elif cmd == "running":
    # "SLOT X Y": a running roach whose centre lies on the bare desktop,
    # the slot given first if it qualifies.
    order = sorted(dump["slots"], key=lambda s: s["slot"] != int(args[0]) if args else 0)
    for s in order:
        x, y = centre(s["rect"])
        if s["running"] == 1 and window_at(x, y) is None:
            print(s["slot"], x, y)
            break
else:
    sys.exit("q: unknown question " + cmd)
PY
}

# fresh_dump: asks for a dump and waits until it is in the trace.
fresh_dump() {
  local n
  n=$(q dumps)
  kill -USR1 "$SK_PID"
  wait_until 10 test "$(q dumps)" -gt "$n" || fail "no dump after SIGUSR1"
}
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
  kill -USR1 "$SK_PID"
  sleep 0.2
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
count=$(q count)
read -r l t r b _ < <(q window "$COVER")
at "$GX" "$GY" mousedown 1
at $((GX + DX / 2)) $((GY + DY / 2))
at $((GX + DX)) $((GY + DY)) mouseup 1
want="$((l + DX)) $((t + DY)) $((r + DX)) $((b + DY)) 0"
if ! dump_until 3 '[ "$(q window "$COVER")" = "$want" ] && [ "$(q settled "$SLOT")" = 0 ]'; then
  [ "$(q window "$COVER")" = "$want" ] || fail "$COVER did not follow the pointer: $(q window "$COVER")"
  fail "roach $SLOT did not notice its cover go (settled $(q settled "$SLOT"))"
fi
[ "$(q count)" = "$count" ] || fail "the roach count changed on a drag"
ok "$COVER dragged by its caption uncovered roach $SLOT, and it was startled"

# --- Section: a press on a running roach squashes it
# The startled roach takes its first step half a second later and runs
# until it finds cover.  Its old cover stays away until the squash: moved
# back at once, it would hide the roach again before its first step.
running_on_bare_desktop() {
  fresh_dump
  read -r victim x y < <(q running "$SLOT")
}
squashed=
for _ in 1 2; do
  wait_until 3 running_on_bare_desktop || fail "no running roach on the bare desktop"
  before=$(q rect "$victim")
  beeps=$(trace count beep)
  at "$x" "$y" click 1
  if dump_until 2 '[ "$(q count)" = $((count - 1)) ]'; then squashed=1; break; fi
  # Only a step taken between the dump and the press excuses a miss.
  [ "$(q rect "$victim")" != "$before" ] || fail "a press on roach $victim at $x,$y squashed nothing"
done
[ -n "$squashed" ] || fail "no press squashed a roach"
wait_until 5 test "$(trace count beep)" -ge $((beeps + 2)) || fail "no beeps for the squash"
ok "a press on running roach $victim squashed it (count $count -> $(q count)), with two beeps"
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
