#!/usr/bin/env bash
# The ground the other Wayland tests stand on, without the program: a
# headless sway with XWayland, a native terminal (foot) and an X one (xterm)
# floated where asked and seen there in a screenshot, the bare background
# everywhere else, windows moved by swaymsg, and presses of the virtual
# pointer reaching the window under it.
source "$(dirname "$0")/lib/common.bash"

start_sway
start_pointer
start_foot native ff0000
place native 100 100 400 300
start_xterm Xt 00c000
place Xt 700 500 400 300

wait_until 10 '[ "$(window_rect native)" = "100 100 400 300" ]' || fail "foot is at $(window_rect native)"
wait_until 10 '[ "$(window_rect Xt)" = "700 500 400 300" ]' || fail "xterm is at $(window_rect Xt)"
# Inside its border and title bar, each shows its own colour only.
wait_until 10 '[ "$(pixels_in 104 130 392 264 ff0000)" = 0 ]' || fail "foot does not show red where it is"
wait_until 10 '[ "$(pixels_in 704 530 392 264 00c000)" = 0 ]' || fail "xterm does not show green where it is"
read -r fx fy fw fh < <(window_rect native)
read -r xx xy xw xh < <(window_rect Xt)
n=$(pixels_outside $BG "$fx" "$fy" "$fw" "$fh" "$xx" "$xy" "$xw" "$xh")
[ "$n" = 0 ] || fail "$n pixels outside the two windows are not the background"
ok "foot and xterm show where they were put, the background elsewhere"

swaymsg -q '[app_id="^native$"] move position 300 600'
wait_until 10 '[ "$(pixels_in 304 630 392 264 ff0000)" = 0 ]' || fail "foot did not move"
[ "$(pixels_in 104 104 150 150 $BG)" = 0 ] || fail "foot's old place is not bare background"
ok "a window moved with swaymsg is seen in its new place"

click 800 650
wait_until 5 '[ "$(focused_window)" = Xt ]' || fail "a press on xterm did not focus it: $(focused_window)"
click 400 700
wait_until 5 '[ "$(focused_window)" = native ]' || fail "a press on foot did not focus it: $(focused_window)"
ok "presses of the virtual pointer reach the native and the X window under it"
