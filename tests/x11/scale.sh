#!/usr/bin/env bash
# On a screen that asks for scale 2 (Xft.dpi 192) the program sees a screen
# half as wide and high, and each of its pixels shows as a 2 x 2 block: a
# roach is 64 x 64 pixels with four times the pixels of its picture, it
# hides under a window where the screen has it, and a click squashes it.
# --scale overrides what the display asks for.  Under openbox.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
start_x 1600x1200
start_wm
"$XPROBE" root-bg $BG

# opaque ICON: the pixels of a sprite's picture that are not transparent.
opaque() {
  "$PYTHON" - "$(dirname "$0")/../../resources/sprites/$1.txt" <<'PY'
import sys
rows = [l.rstrip("\r\n") for l in open(sys.argv[1])]
size = next(i for i, l in enumerate(rows) if l.startswith("size "))
h = int(rows[size].split()[2])
print(sum(ch != "." for row in rows[size + 1:size + 1 + h] for ch in row))
PY
}
# The program's icon on the screen, as "X Y W H" (the trace has the
# program's pixels).
icon_on_screen() {
  local r
  read -r -a r < <(trace field shown rect kind=icon)
  echo $((2 * r[0])) $((2 * r[1])) $((2 * (r[2] - r[0]))) $((2 * (r[3] - r[1])))
}

# --- Section: the scale the display asks for
ini Roaches 1
start_skittrax /nomin
[ "$(trace field start scale)" = 1 ] || fail "Xvfb's own resolution asked for scale $(trace field start scale)"
stop_skittrax TERM
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192\n')"
start_skittrax /nomin
[ "$(trace field start scale)" = 2 ] || fail "Xft.dpi 192 gave scale $(trace field start scale)"
[ "$(trace field start screen)" = "800 600" ] || fail "the program sees a screen of $(trace field start screen)"
stop_skittrax TERM
start_skittrax /nomin --scale 1
[ "$(trace field start scale)" = 1 ] || fail "--scale 1 gave $(trace field start scale)"
stop_skittrax TERM
ok "Xft.dpi 192 asks for scale 2 and an 800 x 600 screen; --scale 1 overrides it"

# --- Section: a roach at twice the size
# Roaches that take a step every 30 s stand still long enough to be looked
# at and hit.
ini Roaches 1 Speed 30000 Wander 0
start_in_sight 2 /nomin
read -r x y icon t < <(trace last-draw)
want=$((4 * $(opaque "$icon")))
wait_until 3 '[ "$(pixels_in $((2 * x)) $((2 * y)) 64 64 $BG)" = "$want" ]' \
  || { "$XPROBE" shot "$WORK/roach.png"; fail "the $icon at $x,$y shows $(pixels_in $((2 * x)) $((2 * y)) 64 64 $BG) pixels, not $want"; }
read -r ix iy iw ih < <(icon_on_screen)
[ "$("$XPROBE" outside $((2 * x)) $((2 * y)) 64 64 "$ix" "$iy" "$iw" "$ih" $BG)" = 0 ] \
  || fail "pixels shown outside the roach's 64 x 64 square and the icon"
ok "the $icon shows at twice its size: $want pixels in 64 x 64 at $((2 * x)),$((2 * y))"

# --- Section: a click squashes it
xdotool mousemove $((2 * x + 32)) $((2 * y + 32)) click 1
wait_until 2 '[ "$(trace count draw icon=SKTX_SPLAT x=$x y=$y)" = 1 ]' \
  || fail "a click at the middle of the doubled roach did not squash it"
wait_until 3 '[ "$(pixels_in $((2 * x)) $((2 * y)) 64 64 $BG)" = 0 ]' || fail "the splat was not erased"
[ "$(trace roaches)" = "0 0" ] || fail "the squashed roach is still there: $(trace roaches)"
stop_skittrax TERM
ok "a click on the doubled roach squashes it, and its splat goes"

# --- Section: roaches hide under a window
solid_window Cover 500 300 700 500 ffffff
cover=$WINDOW
wait_until 10 framed "$cover" || fail "the window was not framed"
read -r fx fy fw fh < <(frame_of "$cover")
ini Roaches 3 Wander 0
start_skittrax /nomin
wait_until 40 'test "$(trace roaches)" = "3 0"' || fail "the roaches did not all hide: $(trace roaches)"
while read -r l t r b; do
  cx=$((l + r)) cy=$((t + b))  # the middle, on the screen
  [ "$cx" -ge "$fx" ] && [ "$cx" -lt $((fx + fw)) ] && [ "$cy" -ge "$fy" ] && [ "$cy" -lt $((fy + fh)) ] \
    || fail "a roach settled at $((2 * l)),$((2 * t)) on the screen, outside the window ($fx,$fy ${fw}x$fh)"
done < <(trace roach-rects)
read -r ix iy iw ih < <(icon_on_screen)
wait_until 3 'test "$("$XPROBE" outside "$fx" "$fy" "$fw" "$fh" "$ix" "$iy" "$iw" "$ih" $BG)" = 0' \
  || { "$XPROBE" shot "$WORK/left.png"; fail "sprite pixels left on the desktop"; }
stop_skittrax TERM
[ "$(pixels_in 0 0 1600 1200 $BG)" = "$(pixels_in "$fx" "$fy" "$fw" "$fh" $BG)" ] \
  || fail "something of the program's is left on the screen"
ok "three roaches hide under the window where the screen has it; the screen is clean after"
