#!/usr/bin/env bash
# The main X11 tests again under more window managers, each with its own
# ways: fluxbox (its tray lives in a toolbar, turned off here, so the icon
# must notice that nobody sees it there), IceWM, and i3, a tiling manager
# (its windows float here, so that there is a desktop to see; it leaves
# override-redirect windows where they are, so the sprites stay below).
# Each test starts its own X server and manager (SKITTRAX_TEST_WM).  Every
# test runs under every manager, and the results are listed at the end:
# one failure does not hide how the others went.
set -euo pipefail
here=$(dirname "$0")
results=() failed=0
for wm in fluxbox icewm i3; do
  if ! command -v "$wm" >/dev/null; then
    results+=("FAIL: $wm is missing (scripts/deps.sh test)")
    failed=1
    continue
  fi
  for t in desktop_layer hide_and_startle squash own_windows; do
    echo "# $t under $wm"
    if SKITTRAX_TEST_WM=$wm bash "$here/$t.sh" "$@"; then
      results+=("ok - $t under $wm")
    else
      results+=("FAIL: $t under $wm")
      failed=1
    fi
  done
done
echo "# results"
printf '%s\n' "${results[@]}"
exit "$failed"
