#!/usr/bin/env bash
# own_windows.sh under KWin: the icon, its menu, Options... (kept where KWin
# places the dialog) and Close, which leaves nothing of ours and unloads the
# program's script from KWin.
COMPOSITOR=kwin exec "$(dirname "$0")/own_windows.sh" "$@"
