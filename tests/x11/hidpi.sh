#!/usr/bin/env bash
# A HiDPI screen as virtual servers make one: `Xvfb -dpi 192` gives its RandR
# output no size in millimetres, only the core screen's, and that asks for
# scale 2.  A --scale that would leave the program less than 640 x 480 is
# refused with 2, naming the largest that fits.  Under openbox.
source "$(dirname "$0")/lib/common.bash"

BG=3a6ea5
start_x 1600x1200 -dpi 192
start_wm
"$XPROBE" root-bg $BG

# --- Section: the scale from the core screen's size
ini Roaches 1 Wander 0
start_skittrax /nomin
[ "$(trace field start scale)" = 2 ] || fail "a 192 dpi Xvfb gave scale $(trace field start scale)"
[ "$(trace field start screen)" = "800 600" ] || fail "the program sees a screen of $(trace field start screen)"
stop_skittrax TERM
ok "Xvfb -dpi 192 (no size from RandR) asks for scale 2"

# --- Section: a scale too large for the screen
for n in 3 4; do
  rc=0
  timeout 20 "$SKITTRAX" --config-dir "$CONFIG" /nomin --scale=$n 2>"$WORK/refused.err" || rc=$?
  [ "$rc" = 2 ] || fail "--scale=$n on 1600 x 1200 ended with $rc, not 2: $(cat "$WORK/refused.err")"
  grep -qF "The largest scale that fits is 2" "$WORK/refused.err" \
    || fail "--scale=$n: the largest scale that fits is not named: $(cat "$WORK/refused.err")"
done
[ "$("$XPROBE" outside 0 0 0 0 $BG)" = 0 ] || fail "a refused --scale showed something"
ok "--scale 3 and 4 on 1600 x 1200 are refused with 2, naming 2: $(head -n 1 "$WORK/refused.err")"
