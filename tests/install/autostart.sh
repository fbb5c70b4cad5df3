#!/usr/bin/env bash
# skittrax --autostart on|off with a temporary XDG_CONFIG_HOME: the entry
# is written, valid and runs this very binary (quoted when its path needs
# it) with the options that matter at login, names it in TryExec, is replaced
# when written again, and removed; errors say why and exit 1, a bad choice
# exits 2.
source "$(dirname "$0")/lib.bash"
need desktop-file-validate desktop-file-utils

export XDG_CONFIG_HOME=$WORK/config
entry=$XDG_CONFIG_HOME/autostart/skittrax.desktop

out=$("$BIN" --autostart on) || fail "--autostart on failed"
grep -qF "wrote $entry" <<<"$out" || fail "on does not say what it wrote: $out"
desktop-file-validate "$entry" || fail "desktop-file-validate refuses the autostart entry"
exe=$(readlink -f "$BIN")
grep -qx "Exec=$exe" "$entry" || fail "the entry does not run $BIN: $(grep Exec "$entry")"
grep -qx "TryExec=$exe" "$entry" || fail "the entry's TryExec is not $exe: $(grep TryExec "$entry")"
"$BIN" --autostart on >/dev/null || fail "a second on failed"
[ "$(ls -A "$XDG_CONFIG_HOME/autostart")" = skittrax.desktop ] || fail "left over: $(ls -A "$XDG_CONFIG_HOME/autostart")"

out=$("$BIN" --autostart off) || fail "--autostart off failed"
grep -qF "removed $entry" <<<"$out" || fail "off does not say what it removed: $out"
[ ! -e "$entry" ] || fail "off left the entry"
out=$("$BIN" --autostart off) || fail "off without an entry failed"
grep -qF "there is no $entry" <<<"$out" || fail "off without an entry says: $out"

# A binary whose path holds a space and a dollar sign: the Exec line quotes it.
odd="$WORK/my \$games"
mkdir -p "$odd" && cp "$BIN" "$odd/skittrax"
"$odd/skittrax" --autostart on >/dev/null || fail "on from $odd failed"
desktop-file-validate "$entry" || fail "the quoted entry is refused"
grep -qxF 'Exec="'"$WORK"'/my \\$games/skittrax"' "$entry" || fail "not quoted: $(grep Exec "$entry")"
grep -qxF "TryExec=$odd/skittrax" "$entry" || fail "TryExec is not $odd/skittrax: $(grep TryExec "$entry")"

# The options that matter at login are kept, the settings folder made absolute; --seconds,
# which only a recorded demo takes, is refused and nothing is written.
mkdir -p "$WORK/here"
rm -f "$entry"
(cd "$WORK/here" && "$BIN" --autostart on --nomin --seconds 5 >/dev/null 2>&1) && fail "on with --seconds was taken"
[ -e "$entry" ] && fail "on with --seconds wrote the entry"
(cd "$WORK/here" && "$BIN" --autostart on --nomin --config-dir cfg --scale=2 >/dev/null) ||
  fail "on with options failed"
desktop-file-validate "$entry" || fail "the entry with options is refused"
grep -qx "Exec=$exe /nomin --config-dir $WORK/here/cfg --scale 2" "$entry" ||
  fail "options not kept: $(grep Exec "$entry")"

# A settings folder whose name holds what the Exec rules reserve: quoted, escaped, valid.
cfg="$WORK/a \"b\" 'c' \$d 50% e\\f"
mkdir -p "$cfg"
"$BIN" --autostart on --config-dir "$cfg" >/dev/null || fail "on with $cfg failed"
desktop-file-validate "$entry" || fail "the entry with a quoted settings folder is refused"
want="Exec=$exe --config-dir \"$WORK/a \\\\\"b\\\\\" 'c' \\\\\$d 50%% e\\\\\\\\f\""
grep -qxF "$want" "$entry" || fail "the folder is not quoted as expected: $(grep Exec "$entry"), not $want"

# Errors: the configuration folder lies under a file; a folder where the entry goes.
set +e
touch "$WORK/plain-file"
XDG_CONFIG_HOME=$WORK/plain-file/config "$BIN" --autostart on 2>"$WORK/err" >/dev/null; status=$?
[ $status = 1 ] || fail "on under a file exited $status"
grep -q '^skittrax: cannot create .*plain-file/config/autostart' "$WORK/err" || fail "error: $(cat "$WORK/err")"
rm -f "$entry" && mkdir -p "$entry"
"$BIN" --autostart off 2>"$WORK/err" >/dev/null; status=$?
[ $status = 1 ] || fail "off on a folder exited $status"
grep -q "^skittrax: cannot remove $entry: a folder" "$WORK/err" || fail "error: $(cat "$WORK/err")"
"$BIN" --autostart maybe 2>"$WORK/err" >/dev/null; status=$?
[ $status = 2 ] || fail "--autostart maybe exited $status"
grep -q 'on or off' "$WORK/err" || fail "error: $(cat "$WORK/err")"
set -e
echo "ok: autostart"
