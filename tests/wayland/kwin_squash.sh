#!/usr/bin/env bash
# squash.sh under KWin: a press on a roach squashes it, a press beside it or
# on a bare corner of its square goes to what lies beneath.
COMPOSITOR=kwin exec "$(dirname "$0")/squash.sh" "$@"
