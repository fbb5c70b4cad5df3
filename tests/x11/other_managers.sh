#!/usr/bin/env bash
# The main X11 tests again under more window managers, each with its own
# ways: fluxbox (its tray lives in a toolbar, turned off here, so the icon
# must notice that nobody sees it there), IceWM, and i3, a tiling manager
# (its windows float here, so that there is a desktop to see; it leaves
# override-redirect windows where they are, so the sprites stay below).
# Each test starts its own X server and manager (SKITTRAX_TEST_WM).
set -euo pipefail
here=$(dirname "$0")
for wm in fluxbox icewm i3; do
  command -v "$wm" >/dev/null || { echo "FAIL: $wm is missing (scripts/deps.sh test)" >&2; exit 1; }
  for t in desktop_layer hide_and_startle squash own_windows; do
    echo "# $t under $wm"
    SKITTRAX_TEST_WM=$wm bash "$here/$t.sh" "$@" || { echo "FAIL: $t under $wm" >&2; exit 1; }
  done
done
