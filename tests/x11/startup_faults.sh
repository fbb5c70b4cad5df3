#!/usr/bin/env bash
# Start-up meets trouble: the X server stops answering and dies a few
# milliseconds in, or a signal comes in the first milliseconds.  The
# program must never hang: with the server gone it exits within two seconds
# (0, or 1 when it never had a connection); a signal from the moment it
# watches signals on ends it with 0 and a clean screen.
source "$(dirname "$0")/lib/common.bash"

# --- Section: the server dies during start-up
# Stopped first, the server leaves the program waiting wherever it was, for
# an answer or an event; killed, it closes the connection under that wait.
for delay in 0 0.003 0.006 0.009 0.012 0.015 0.018 0.021 0.024 0.027 0.03 0.033 0.036 0.04 0.045 0.05 0.06 0.08 0.1 0.2; do
  start_x 800x600
  "$SKITTRAX" --config-dir "$CONFIG" /nomin 2>"$WORK/skittrax.err" &
  SK_PID=$!
  sleep "$delay"
  kill -STOP "$XVFB_PID"
  sleep 0.2
  kill -KILL "$XVFB_PID"
  wait_until 2 not_running "$SK_PID" || { kill -KILL "$SK_PID"; fail "still running 2 s after the server died ($delay s in)"; }
  rc=0
  wait "$SK_PID" || rc=$?
  [ "$rc" = 0 ] || [ "$rc" = 1 ] || fail "exit code $rc when the server died $delay s in"
  [ -z "${SHOW_EXITS:-}" ] || echo "# $delay s: exit $rc"
  wait "$XVFB_PID" 2>/dev/null || true
  # A killed server leaves its lock and socket behind: the number is free again.
  rm -f "/tmp/.X${DISPLAY#:}-lock" "/tmp/.X11-unix/X${DISPLAY#:}"
done
ok "the server stopped and killed 0 to 200 ms into start-up: the program ends within 2 s every time"

# --- Section: a signal at start-up
# The trace file appears once the program watches the signals; before that,
# in the dynamic loader, nothing can be done.  The signal goes at once, or a
# little later, while the program connects, claims its lock and starts.
BG=3a6ea5
start_x 800x600
"$XPROBE" root-bg $BG
ini Roaches 10
for sig in TERM HUP INT; do
  for delay in 0 0 0 0.002 0.01 0.05 0.2; do
    rm -f "$TRACE"
    SKITTRAX_X11_TRACE=$TRACE "$SKITTRAX" --config-dir "$CONFIG" /nomin 2>"$WORK/skittrax.err" &
    SK_PID=$!
    for ((spin = 0; spin < 2000000; spin++)); do [ -e "$TRACE" ] && break; done
    [ -e "$TRACE" ] || fail "the trace file never appeared"
    [ "$delay" = 0 ] || sleep "$delay"
    kill "-$sig" "$SK_PID"
    wait_until 5 not_running "$SK_PID" || fail "still running 5 s after SIG$sig ($delay s in)"
    rc=0
    wait "$SK_PID" || rc=$?
    [ "$rc" = 0 ] || fail "exit code $rc after SIG$sig $delay s after the trace file appeared"
    [ "$("$XPROBE" outside 0 0 0 0 $BG)" = 0 ] || fail "pixels left after SIG$sig $delay s in"
  done
done
ok "SIGTERM, SIGHUP and SIGINT 0 to 200 ms into start-up: exit 0, clean screen"
