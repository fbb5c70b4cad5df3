#!/usr/bin/env bash
# A server without the RANDR extension: the program takes the whole screen
# for one monitor, roaches run and hide, and it ends cleanly.  libXrandr
# keeps a little memory, for good, for each connection that asks it for the
# extension there, which LeakSanitizer reports in the sanitizer build: the
# program asks the server first.
source "$(dirname "$0")/lib/common.bash"

start_x 800x600 -extension RANDR
xdpyinfo -queryExtensions | grep -q RANDR && fail "Xvfb kept RANDR"
start_wm
ini Roaches 5 Wander 0
start_skittrax /nomin
wait_until 10 '[ "$(trace count draw)" -gt 0 ]' || fail "no roach was drawn"
[ "$(trace field start screen)" = "800 600" ] || fail "the screen is $(trace field start screen)"
ok "without RANDR the screen is seen and roaches are drawn"

start_xterm Shelter 100x40+0+0
wait_until 30 '[ "$(trace roaches)" = "5 0" ]' || fail "the roaches did not hide: $(trace roaches)"
ok "they hide under a window"

stop_skittrax TERM
ok "SIGTERM: exit 0, no errors"
