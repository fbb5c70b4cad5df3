#!/usr/bin/env bash
# The tests' reader of the trace (lib/trace.py) on trace files written by
# hand: a last line caught half written is left for the next read, not an
# error.  No X server is needed.
source "$(dirname "$0")/lib/common.bash"

START='{"event":"start","t":0,"screen":[800,600],"scale":1,"wm":true,"pid":1}'

# --- Section: a line still being written
printf '%s\n' "$START" '{"event":"beep","t":5}' >"$TRACE"
printf '%s' '{"event":"beep","t":9' >>"$TRACE"
[ "$(trace count beep)" = 1 ] || fail "the half-written line was counted or broke the count: $(trace count beep)"
[ "$(trace last-t)" = 5 ] || fail "last-t read the half-written line: $(trace last-t)"
printf '}\n' >>"$TRACE"
[ "$(trace count beep)" = 2 ] || fail "the line, once whole, is not read: $(trace count beep)"
ok "a last line with no newline is left for the next read"
