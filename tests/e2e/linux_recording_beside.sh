#!/usr/bin/env bash
# The Linux program's file beside the one it records into is its own: for
# each thing that holds the name demo.txt.recording before (a link to a
# demo, a hard link of one, a link to nowhere, a demo of the player's, a
# folder, a FIFO) it is kept as it is and said, the game recorded under the
# next name; killed after the first checkpoint, the file named is a demo that
# verifies and every other name is byte for byte as before (md5). A
# read-only file or a link named is refused before the dialog, and replaced
# with --replace; a file of another user's in a sticky folder is refused
# before the dialog; of two recorders started together, one is refused.
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --display 1024x768 --data E2E_REPLAY

data=$e2e_work/data
demo=$e2e_target
other=$data/other.txt

placed() { e2e_target_placed "quibo (Linux)"; }
ends_with() {
  local rc
  rc=$(e2e_wait_exit) || e2e_fail "$2: the game did not end"
  [ "$rc" = "$1" ] || e2e_fail "$2: exit code $rc, not $1: $(cat "$e2e_work/game.log")"
}
says() {
  [ "$(cat "$e2e_work/game.log")" = "quibo: $2" ] || e2e_fail "$1: says $(cat "$e2e_work/game.log")"
}
# The state of every name but the demo's and those of the program's own.
others_state() { e2e_names_state "$data" demo.txt demo.txt.2.recording; }

# --- What holds the name beside: kept, said, never written into.
cp "$e2e_dir/short_demo.txt" "$other"
while IFS='|' read -r what holder make; do
  rm -rf "$demo.recording"
  e2e_target_make demo
  (cd "$data" && eval "$make") || e2e_fail "$what: cannot make it"
  others_state >"$e2e_work/before"
  e2e_start_game "$E2E_LINUX" --record demo.txt
  e2e_pass_dialog >/dev/null
  e2e_wait placed || e2e_fail "$what: the recording never took the file's place"
  kill -KILL "$(e2e_game_process)" || e2e_fail "$what: no game process"
  ends_with 137 "$what"
  says "$what" "demo.txt.recording is there ($holder) and is left as it is; the game is recorded into demo.txt.2.recording until it takes the place of demo.txt"
  others_state >"$e2e_work/after"
  diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "$what: other names changed"
  [ ! -e "$demo.2.recording" ] || e2e_fail "$what: demo.txt.2.recording is left"
  [ ! -e "$data/nowhere.txt" ] || e2e_fail "$what: a file was made where the link points"
  e2e_verifies "$demo" "$what: the demo"
  echo "$what: kept; the demo verifies"
done <<'EOT'
a link to a demo|a link|ln -s other.txt demo.txt.recording
a hard link of a demo|a file with another name too|ln other.txt demo.txt.recording
a link to nowhere|a link|ln -s nowhere.txt demo.txt.recording
a demo of the player's|a file|cp other.txt demo.txt.recording
a folder|a folder|mkdir demo.txt.recording && echo mine >demo.txt.recording/inside.txt
a FIFO|not a regular file|mkfifo demo.txt.recording
EOT
rm -rf "$demo.recording"

# --- A read-only file or a link named: refused, or replaced when asked for.
while IFS='|' read -r what reason make; do
  e2e_target_make demo
  (cd "$data" && eval "$make") || e2e_fail "$what: cannot make it"
  e2e_names_state "$data" >"$e2e_work/before"
  e2e_start_game "$E2E_LINUX" --record demo.txt
  ends_with 1 "$what"
  says "$what" "cannot create demo file demo.txt: $reason"
  e2e_names_state "$data" >"$e2e_work/after"
  diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "$what: names changed"
  # Asked for: replaced by the new demo, the file a link points to left as it is.
  others_state >"$e2e_work/before"
  e2e_start_game "$E2E_LINUX" --record demo.txt --replace
  game=$(e2e_pass_dialog)
  e2e_wait placed || e2e_fail "$what, --replace: the recording never took the file's place"
  e2e_keys "$game" Escape
  ends_with 0 "$what, --replace"
  [ ! -s "$e2e_work/game.log" ] || e2e_fail "$what, --replace: says $(cat "$e2e_work/game.log")"
  [ -f "$demo" ] && [ ! -L "$demo" ] || e2e_fail "$what, --replace: demo.txt is no file of its own"
  others_state >"$e2e_work/after"
  diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "$what, --replace: other names changed"
  e2e_target_verifies "$what, --replace"
  echo "$what: refused; replaced with --replace"
done <<'EOT'
read-only|it is read-only; it is left as it is|chmod a-w demo.txt
a link to a demo|it is a link; it is left as it is|rm demo.txt && ln -s other.txt demo.txt
a link to nowhere|it is a link; it is left as it is|rm demo.txt && ln -s nowhere.txt demo.txt
EOT

# --- Two recorders of one file started together: one is refused before its
# dialog, the other records on to a demo that verifies.
e2e_target_make demo
rm -f "$e2e_work/second.rc"
(cd "$data" && rc=0 && timeout "$e2e_program_limit" "$E2E_LINUX" --record demo.txt >"$e2e_work/second.log" 2>&1 || rc=$?
  echo "$rc" >"$e2e_work/second.rc") &
second=$!
e2e_start_game "$E2E_LINUX" --record demo.txt
one_ended() { [ -s "$e2e_work/rc" ] || [ -s "$e2e_work/second.rc" ]; }
e2e_wait one_ended || e2e_fail "two recorders: neither was refused"
game=$(e2e_pass_dialog)
e2e_wait placed || e2e_fail "two recorders: the recording never took the file's place"
e2e_keys "$game" Escape
e2e_wait test -s "$e2e_work/rc" || e2e_fail "two recorders: the first did not end"
e2e_wait test -s "$e2e_work/second.rc" || e2e_fail "two recorders: the second did not end"
wait "$second" || true
codes=$(cat "$e2e_work/rc" "$e2e_work/second.rc" | sort | tr '\n' ' ')
[ "$codes" = "0 1 " ] || e2e_fail "two recorders: exit codes $codes: $(cat "$e2e_work/game.log" "$e2e_work/second.log")"
refused=$(cat "$e2e_work/game.log" "$e2e_work/second.log")
[ "$refused" = "quibo: cannot create demo file demo.txt: another program is recording into it" ] ||
  e2e_fail "two recorders: they say $refused"
e2e_target_verifies "two recorders"
echo "two recorders: one refused, the other's demo verifies"

# --- A sticky folder, a file of another user's in it: refused before the
# dialog (no display is needed to see it), left as it is. Only root can
# start the program as another user.
if [ "$(id -u)" = 0 ]; then
  sticky=$e2e_work/sticky
  mkdir "$sticky" && chmod 1777 "$sticky" && chmod o+x "$e2e_work" || e2e_fail "no sticky folder"
  cp "$e2e_dir/short_demo.txt" "$sticky/demo.txt"
  chmod 666 "$sticky/demo.txt"
  e2e_names_state "$sticky" >"$e2e_work/before"
  e2e_start_game_in "$sticky" setpriv --reuid=65534 --regid=65534 --clear-groups "$E2E_LINUX" --record demo.txt
  ends_with 1 "sticky folder"
  says "sticky folder" "cannot create demo file demo.txt: it belongs to another user in a folder where only its owner may replace it; it is left as it is"
  e2e_names_state "$sticky" >"$e2e_work/after"
  diff "$e2e_work/before" "$e2e_work/after" >&2 || e2e_fail "sticky folder: names changed"
  echo "sticky folder: refused before the dialog"
else
  echo "sticky folder: not tried (only root can start the program as another user)"
fi
echo PASS
