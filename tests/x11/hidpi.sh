#!/usr/bin/env bash
# A HiDPI screen as virtual servers make one: `Xvfb -dpi 192` gives its RandR
# output no size in millimetres, only the core screen's, and that asks for
# scale 2.  A --scale that would leave the program less than 640 x 480 is
# refused with 2, naming the largest that fits.  In a 22-pixel tray the
# icon at scale 2 is drawn at the largest scale that fits: the very picture
# scale 1 shows there, whole, both where the tray gives the window its
# height (trayer) and where it keeps the window at its size in a lower panel
# that shows a band of it.  Under openbox.
source "$(dirname "$0")/lib/common.bash"

command -v trayer >/dev/null || fail "trayer is missing (scripts/deps.sh test)"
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

# --- Section: a 22-pixel tray
trayer --edge top --align right --widthtype request --height 22 >"$WORK/trayer.log" 2>&1 &
TRAYER_PID=$!
STARTED+=("$TRAYER_PID")
wait_until 10 '"$XPROBE" owner _NET_SYSTEM_TRAY_S0' || fail "trayer did not start"
# in_tray SCALE: starts the program at that scale, waits for its icon in the
# tray, and sets SHOWN to "X Y W H" of the icon's window on the screen and
# DRAWN to the pixels there that are not the panel's.
in_tray() {
  start_skittrax /nomin --scale "$1"
  wait_until 10 '[ "$(trace count shown kind=tray)" -ge 1 ]' || fail "the icon was not shown in the tray at scale $1"
  wait_until 5 '[ "$(trace count tray-place)" -ge 1 ]' || fail "the tray's place was not learnt at scale $1"
  trace_mark
  read -r -a SHOWN < <(geometry_of "$(trace field shown window kind=tray)")
  # The window's corner is outside the picture: the panel shows through.
  local panel
  panel=$("$XPROBE" pixel "${SHOWN[0]}" "${SHOWN[1]}")
  DRAWN=$(pixels_in "${SHOWN[@]}" "$panel")
  "$XPROBE" shot "$WORK/tray-scale$1.png"
  stop_skittrax TERM
}
in_tray 1
one=$DRAWN
in_tray 2
[ "${SHOWN[3]}" -le 22 ] || fail "the tray left the icon's window ${SHOWN[3]} pixels high: the test shows nothing"
[ "$one" -gt 60 ] || fail "the icon shows only $one pixels at scale 1"
[ "$DRAWN" = "$one" ] \
  || fail "at scale 2 the tray shows $DRAWN of the icon's pixels in ${SHOWN[*]}, at scale 1 $one"
[ -z "${SKITTRAX_SHOTS:-}" ] || cp "$WORK/tray-scale2.png" "$SKITTRAX_SHOTS/tray-scale2.png"
ok "a 22-pixel tray shows the same $DRAWN pixels of the icon at scale 2 as at scale 1, in ${SHOWN[*]}"

# --- Section: a tray that keeps the icon at its size in a lower panel
# The panel shows a 22-pixel band across the middle of the 44 x 44 window.
kill "$TRAYER_PID"
wait_until 10 '! "$XPROBE" owner _NET_SYSTEM_TRAY_S0' || fail "trayer did not go"
"$XPROBE" band-tray _NET_SYSTEM_TRAY_S0 22 >"$WORK/band-tray" &
STARTED+=($!)
wait_until 5 'test -s "$WORK/band-tray"' || fail "the band tray did not start"
PANEL=(1536 0 64 22)  # top right, as xprobe puts it
# in_band SCALE: sets DRAWN to the pixels of the panel that are not its grey.
in_band() {
  start_skittrax /nomin --scale "$1"
  wait_until 10 '[ "$(trace count tray-place)" -ge 1 ]' || fail "the band tray did not take the icon at scale $1"
  wait_until 5 '[ "$(pixels_in "${PANEL[@]}" c0c0c0)" -gt 60 ]' || fail "nothing shows in the band at scale $1"
  trace_mark
  DRAWN=$(pixels_in "${PANEL[@]}" c0c0c0)
  "$XPROBE" shot "$WORK/band-scale$1.png"
  stop_skittrax TERM
}
in_band 1
one=$DRAWN
in_band 2
[ "$DRAWN" = "$one" ] || fail "in a 22-pixel band the icon at scale 2 shows $DRAWN pixels, at scale 1 $one"
ok "a tray that shows a 22-pixel band of the icon's window shows the whole icon at scale 2, as at scale 1 ($DRAWN pixels)"
