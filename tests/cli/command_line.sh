#!/usr/bin/env bash
# The command line as a user types it: each row of the table gives the
# arguments (or a scenario on standard input), the exit status expected, and
# texts expected on standard error and standard output.  Then the demo
# recorder's files: the user's settings untouched, any file name a user can
# make, a failed write reported with exit 1.
#
# Usage: tests/cli/command_line.sh path/to/skittrax
set -uo pipefail
BIN=$1
WORK=$(mktemp -d /tmp/skittrax-cli.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/folder"
failures=0

bad() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# check NAME STATUS ERR_TEXT OUT_TEXT -- ARGS...   (standard input from $STDIN, empty texts: any)
check() {
  local name=$1 want=$2 err_text=$3 out_text=$4
  shift 5
  printf '%b' "${STDIN:-}" | "$BIN" "$@" >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [ "$status" = "$want" ] || bad "$name: exit status $status, expected $want; stderr: $(head -c 300 "$WORK/err")"
  [ -z "$err_text" ] || grep -qF -- "$err_text" "$WORK/err" || bad "$name: stderr lacks '$err_text': $(head -c 300 "$WORK/err")"
  [ -z "$out_text" ] || grep -qF -- "$out_text" "$WORK/out" || bad "$name: stdout lacks '$out_text': $(head -c 300 "$WORK/out")"
}

# ---- Arguments ------------------------------------------------------------------------
#     name                  status  stderr                                   stdout
check "typo -nomin"            2 "unknown argument '-nomin'"             "" -- -nomin
check "hint for -nomin"        2 "Did you mean '/nomin' or '--nomin'?"   "" -- -nomin
check "bare word nomin"        2 "unknown argument 'nomin'"              "" -- nomin
check "any other word"         2 "unknown argument 'hello'"              "" -- /nomin hello
check "single-dash option"     2 "Did you mean '--record'?"              "" -- -record x.gif
check "unknown long option"    2 "unknown argument '--bogus'"            "" -- --bogus
check "two modes"              2 "--record and --script are two modes"   "" -- --record "$WORK/x.gif" --script -
check "a mode twice"           2 "--script and --script are two modes"   "" -- --script - --script -
check "empty record name"      2 "--record needs a file name"            "" -- --record ""
check "script is a folder"     2 "cannot read script '$WORK/folder': it is a folder" "" -- --script "$WORK/folder"
check "script is missing"      2 "cannot read script '$WORK/none': No such file" "" -- --script "$WORK/none"
check "help lists status 1"    0 "" "  1  no X display could be opened"     -- --help
check "help lists status 2"    0 "" "  2  a bad command line"              -- --help
check "/nomin in any case"     0 "" ""                                     -- /NoMin --script /dev/null
check "--nomin twice"          0 "" ""                                     -- --nomin --nomin /nomin --script /dev/null
check "scale 0"                2 "--scale takes 1 to 4"                  "" -- --scale 0
check "scale 5"                2 "--scale takes 1 to 4"                  "" -- --scale 5
check "scale not a number"     2 "--scale takes 1 to 4"                  "" -- --scale 2x
check "scale with no number"   2 "option '--scale' needs a number"       "" -- --scale
check "hint for -scale"        2 "Did you mean '--scale'?"               "" -- -scale 2
check "two desktops"           2 "--x11 and --wayland are two desktops"  "" -- --x11 --wayland
check "hint for -wayland"      2 "Did you mean '--wayland'?"             "" -- -wayland
WAYLAND_DISPLAY=none-here XDG_RUNTIME_DIR=$WORK \
check "no compositor there"    1 "cannot connect to the Wayland compositor" "" --
WAYLAND_DISPLAY=none-here \
check "a mode ignores Wayland" 0 "" ""                                     -- --script /dev/null

# Every option that takes a value takes it after '=' too; one that takes none refuses one.
check "--scale=2"              0 "" ""                                     -- --scale=2 --script /dev/null
check "--scale= refused"       2 "--scale takes 1 to 4"                  "" -- --scale=
check "--scale=5 refused"      2 "--scale takes 1 to 4"                  "" -- --scale=5
check "--seconds= and --record=" 0 "" "wrote $WORK/eq.gif: a 1-second demo" -- --seconds=1 --record="$WORK/eq.gif"
check "--config-dir= with '='" 0 "" "" -- --config-dir="$WORK/a=b" --script=/dev/null
check "--autostart= checked"   2 "--autostart takes on or off"           "" -- --autostart=maybe
check "--playground= empty"    2 "--playground= needs a size"            "" -- --playground=
check "--playground=WxH"       2 "--playground takes a size like 800x600" "" -- --playground=9x9
check "--nomin=1"              2 "option '--nomin' takes no value"       "" -- --nomin=1
check "--help=x"               2 "option '--help' takes no value"        "" -- --help=x

# A near miss names the options it resembles: the same name spelled otherwise, the start
# of a name, or an edit or two away.  Anything else gets no guess.
check "--no-min"               2 "Did you mean '/nomin' or '--nomin'?"   "" -- --no-min
check "-n"                     2 "Did you mean '/nomin' or '--nomin'?"   "" -- -n
check "/no_min"                2 "Did you mean '/nomin' or '--nomin'?"   "" -- /no_min
check "/nomn"                  2 "Did you mean '/nomin' or '--nomin'?"   "" -- /nomn
check "--scal"                 2 "Did you mean '--scale'?"               "" -- --scal 2
check "--scal=2"               2 "Did you mean '--scale'?"               "" -- --scal=2
check "--Scale"                2 "Did you mean '--scale'?"               "" -- --Scale 2
check "--configdir"            2 "Did you mean '--config-dir'?"          "" -- --configdir x
check "--recrod"               2 "Did you mean '--record'?"              "" -- --recrod x.gif
check "--seconsd"              2 "Did you mean '--seconds'?"             "" -- --seconsd 3
check "--halp"                 2 "Did you mean '--help'?"                "" -- --halp
check "-s is three options"    2 "Did you mean '--script', '--seconds' or '--scale'?" "" -- -s
check "-v"                     2 "Did you mean '--version'?"             "" -- -v
no_guess() {
  check "$@"
  grep -q "Did you mean" "$WORK/err" && bad "$1: a guess for a word like no option: $(cat "$WORK/err")"
}
no_guess "no guess for hello"     2 "unknown argument 'hello'"    "" -- hello
no_guess "no guess for --q"       2 "unknown argument '--q'"      "" -- --q
no_guess "no guess for a number"  2 "unknown argument '2'"        "" -- 2
no_guess "no guess for --"        2 "unknown argument '--'"       "" -- --

# --seconds is the recorded demo's length: anywhere else it would be ignored.
check "--seconds alone"        2 "--seconds is the length of a recorded demo; it goes with --record" "" -- --seconds 5
check "--seconds with --script" 2 "it goes with --record"               "" -- --seconds 5 --script /dev/null
check "--seconds, playground"  2 "it goes with --record"                 "" -- --playground --seconds=5

# The display it could not open is named.
(
  failures=0
  unset DISPLAY
  check "DISPLAY not set"        1 "cannot open an X display: DISPLAY is not set" "" -- /nomin
  DISPLAY=:4093 check "no server on :4093" 1 "cannot open the X display :4093" "" -- /nomin
  DISPLAY=:4093 check "playground, no server" 1 "cannot open the X display :4093" "" -- --playground
  exit "$failures"
) || failures=$((failures + 1))

# --autostart is a mode like the others: with another mode, in either order, nothing is written.
autostart() {
  XDG_CONFIG_HOME=$WORK/config check "$@"
}
autostart "script then autostart"  2 "--script and --autostart are two modes"     "" -- --script - --autostart on
autostart "autostart then script"  2 "--autostart and --script are two modes"     "" -- --autostart on --script -
autostart "record then autostart"  2 "--record and --autostart are two modes"     "" -- --record "$WORK/x.gif" --autostart off
autostart "autostart then record"  2 "--autostart and --record are two modes"     "" -- --autostart off --record "$WORK/x.gif"
autostart "playground, autostart"  2 "--playground and --autostart are two modes" "" -- --playground --autostart on
autostart "autostart, playground"  2 "--autostart and --playground are two modes" "" -- --autostart on --playground 320x200
autostart "autostart twice"        2 "--autostart and --autostart are two modes"  "" -- --autostart on --autostart off
autostart "autostart needs a word" 2 "option '--autostart' needs on or off"       "" -- --autostart
autostart "autostart maybe"        2 "--autostart takes on or off"                "" -- --autostart maybe
[ -e "$WORK/config" ] && bad "a refused --autostart wrote $(find "$WORK/config")"
[ -e "$WORK/x.gif" ] && bad "a refused --record wrote x.gif"

# ---- Scenario lines the layer cannot take -----------------------------------------------
# scenario NAME STATUS STDERR SCRIPT: the script on standard input to --script -.
scenario() {
  STDIN=$4 check "$1" "$2" "$3" "" -- --script -
}
#        name                           status  stderr                                   script
scenario "window x beyond 16 bits"         2 "line 1: window: coordinates must lie within -32768 to 32767" \
                                                                                  'window A 2147483647 0 100 100\n'
scenario "window right edge beyond"        2 "line 1: window: coordinates"     'window A 32000 0 800 100\n'
scenario "move beyond 16 bits"             2 "line 2: move: coordinates"       'window A 0 0 100 100\nmove A 2147483600 0 100 100\n'
scenario "move keeping a size too wide"    2 "line 2: move: coordinates"       'window A 0 0 100 100\nmove A 32700 0\n'
scenario "press beyond 16 bits"            2 "line 1: press: coordinates"      'press left 0 -40000\n'
scenario "the edges of the range"          0 ""                                'window A -32768 0 100 100\nmove A 32667 32667 100 100\n'
scenario "refused key name"                2 "line 1: ini: the key name 'A=B' cannot be written" 'ini A=B 1\n'

# ---- The demo recorder ----------------------------------------------------------------
# It runs on settings of its own: the user's file stays byte for byte.
mkdir "$WORK/cfg"
printf '[SkitTrax]\nRoaches=2 ; mine\nSpeed=300\n' >"$WORK/cfg/SKITTRAX.INI"
cp "$WORK/cfg/SKITTRAX.INI" "$WORK/user.ini"
check "demo with --config-dir"   0 "" "wrote $WORK/demo.gif: a 1-second demo" \
  -- --record "$WORK/demo.gif" --seconds 1 --config-dir "$WORK/cfg"
cmp -s "$WORK/cfg/SKITTRAX.INI" "$WORK/user.ini" || bad "the demo changed the user's SKITTRAX.INI"
[ "$(ls "$WORK/cfg")" = SKITTRAX.INI ] || bad "the demo left files in the settings folder: $(ls "$WORK/cfg")"
grep -qF "recording [" "$WORK/err" && bad "progress bar drawn on a standard error that is no terminal"

# Any name a user can make is the file's name, blanks and all.
check "name with a blank"        0 "" "wrote $WORK/my demo.gif" -- --record "$WORK/my demo.gif" --seconds 1
[ -s "$WORK/my demo.gif" ] || bad "no 'my demo.gif'"
check "name with a newline"      0 "" "" -- --record "$WORK/two
lines.gif" --seconds 1
[ -s "$WORK/two
lines.gif" ] || bad "no file named with a newline"
check "name not ending in .gif"  0 "warning: '$WORK/demo.png' does not end in .gif" "" \
  -- --record "$WORK/demo.png" --seconds 1
[ "$(head -c 6 "$WORK/demo.png")" = GIF89a ] || bad "demo.png is no GIF"

# A GIF that cannot be written: exit 1, the file and the reason named, no script line.
check "record onto a folder"     1 "cannot write $WORK/folder: Is a directory" "" \
  -- --record "$WORK/folder" --seconds 1
grep -q "line" "$WORK/err" && bad "the error names a script line: $(cat "$WORK/err")"
check "record into no folder"    1 "$WORK/none/x.gif: No such file or directory" "" \
  -- --record "$WORK/none/x.gif" --seconds 1
# Never a device here: a recorder that replaced it (as root) would break the machine.
mkfifo "$WORK/fifo.gif"
check "record onto a FIFO"       1 "cannot write $WORK/fifo.gif: not a regular file" "" \
  -- --record "$WORK/fifo.gif" --seconds 1
[ -p "$WORK/fifo.gif" ] || bad "the FIFO was replaced"

# A full disk, as a file-size limit makes it (SIGXFSZ ignored so the write fails instead).
(
  failures=0
  trap '' XFSZ
  ulimit -f 4
  check "record onto a full disk" 1 "cannot write $WORK/full.gif: File too large" "" \
    -- --record "$WORK/full.gif" --seconds 3
  exit "$failures"
) || failures=$((failures + 1))
[ -e "$WORK/full.gif" ] && bad "a partial full.gif was left"
ls -a "$WORK" | grep -q 'full\.gif' && bad "a temporary file was left: $(ls -a "$WORK" | grep 'full\.gif')"

# The same for a scenario's record and stop: the line that failed, exit 2.
(
  failures=0
  trap '' XFSZ
  ulimit -f 2
  scenario "scenario stop on a full disk" 2 "line 5: stop: cannot write $WORK/s.gif: File too large" \
    "screen 1600 1200\nrecord $WORK/s.gif\nwindow A 10 10 300 300\nrun 300\nstop\n"
  scenario "scenario ends recording on a full disk" 2 "line 2: record: cannot write $WORK/t.gif" \
    "screen 1600 1200\nrecord $WORK/t.gif\nwindow A 10 10 300 300\nrun 300\n"
  exit "$failures"
) || failures=$((failures + 1))

# On a terminal the progress bar is drawn.
if command -v script >/dev/null; then
  script -qec "'$BIN' --record '$WORK/tty.gif' --seconds 1" /dev/null >"$WORK/tty.out" 2>&1
  grep -qF "recording [" "$WORK/tty.out" || bad "no progress bar on a terminal: $(head -c 300 "$WORK/tty.out")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command-line checks passed"
