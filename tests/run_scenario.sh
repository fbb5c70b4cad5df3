#!/usr/bin/env bash
# Runs one scenario file under the driver and compares its JSON lines with
# the file beside it named .expected.  A scenario may also hold lines
#   #! exit N      the exit status expected (default 0)
#   #! stderr TEXT  a text expected on standard error
set -u
bin=$1; script=$2
expected=${script%.skit}.expected
want_exit=$(sed -n 's/^#! exit //p' "$script" | head -n1); want_exit=${want_exit:-0}
want_err=$(sed -n 's/^#! stderr //p' "$script" | head -n1)
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
cd "$(dirname "$script")"
"$bin" --script "$(basename "$script")" >"$tmp/out" 2>"$tmp/err"; status=$?
fail=0
if [ "$status" != "$want_exit" ]; then echo "exit status $status, expected $want_exit"; cat "$tmp/err"; fail=1; fi
if [ -n "$want_err" ] && ! grep -qF -- "$want_err" "$tmp/err"; then
  echo "standard error lacks: $want_err"; cat "$tmp/err"; fail=1
fi
if [ -f "$expected" ]; then
  if ! diff -u "$expected" "$tmp/out" >"$tmp/diff"; then echo "output differs from $expected:"; head -n 60 "$tmp/diff"; fail=1; fi
elif [ "$want_exit" = 0 ]; then
  echo "no $expected; output was:"; cat "$tmp/out"; fail=1
fi
exit $fail
