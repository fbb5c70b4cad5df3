#!/usr/bin/env bash
# The tests' reader of the trace (lib/trace.py) on trace files written by
# hand: a last line caught half written is left for the next read, and a
# line that does not fit the trace's table of events is an error, not a
# line to skip.  No X server is needed.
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

# --- Section: lines that do not fit the table
misfit() {
  printf '%s\n' "$START" "$1" >"$TRACE"
  local err
  if err=$(trace count beep 2>&1); then fail "read without complaint: $1"; fi
  case $err in *"$2"*) ;; *) fail "for $1 the complaint was: $err" ;; esac
}
misfit '{"event":"nosuch","t":1}' "'nosuch' is not in the trace's table"
misfit '{"event":"beep","t":1,"loud":true}' "field 'loud' is not in the trace's table"
misfit '{"event":"draw","t":1,"icon":"SKTX_N","x":1}' "field 'y' is missing"
misfit '{"event":"erased","t":1,"rect":[1,2,3]}' "field 'rect' is not of type rect"
misfit '{"event":"wake","t":1}' "only ever counted"
misfit '{"event":"count","t":1,"draws":3}' "'draws' is not a count of a known event"
printf '%s\n' "$START" '{"event":"window","t":2,"handle":7,"gone":true}' \
  '{"event":"count","t":3,"draw":4,"wake":9}' '{"event":"mark","t":4,"n":1}' >"$TRACE"
[ "$(trace count mark)" = 1 ] || fail "lines that fit were refused"
ok "a line with an unknown event, an unknown, missing or mistyped field is an error"
