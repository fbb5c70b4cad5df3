#!/usr/bin/env bash
# Runs one fuzz target for a bounded time on its seed corpus.  The inputs it
# finds go to a work corpus in the build tree (the seeds in tests/ stay as
# they are); a crash fails the test and leaves its input in ARTIFACTS.
# Exit 77 (skipped) when the target was not built (no clang or libFuzzer).
#
# Usage: run_fuzz.sh TARGET ARTIFACTS SECONDS SEED_DIR...
set -uo pipefail
target=$1 artifacts=$2 seconds=$3
shift 3
if [ ! -x "$target" ]; then
  echo "no $target (clang with libFuzzer is needed): skipped"
  exit 77
fi
name=$(basename "$target")
mkdir -p "$artifacts/$name-corpus"
"$target" -max_total_time="$seconds" -error_exitcode=1 -timeout=10 -rss_limit_mb=1024 -print_final_stats=1 \
  -artifact_prefix="$artifacts/$name-" "$artifacts/$name-corpus" "$@" 2>"$artifacts/$name.log"
status=$?
tail -n 12 "$artifacts/$name.log"
if [ "$status" -ne 0 ]; then
  echo "$name failed (exit $status); the input that made it fail is in:"
  ls -1 "$artifacts/$name-"{crash,leak,timeout,oom}-* 2>/dev/null
  exit 1
fi
