#!/usr/bin/env bash
# Demo files in the Linux program neither hang it nor lose anything: a FIFO
# (with or without a writer), a directory or a device is refused at once; a
# file that is no demo is never overwritten; a second program recording into
# a file that one records into is refused; a recording onto a full disk
# or past the file-size limit keeps its last whole checkpoint, says up to
# which tick, and ends with 1.
source "$(dirname "$0")/e2e_lib.sh"

e2e_begin --display 1024x768 --data E2E_REPLAY E2E_NOTICE_REFERENCE
wait_exit() { e2e_wait_for 90 test -s "$e2e_work/rc" && cat "$e2e_work/rc"; }

# --- Refused before any window, within the time limit of every start.
mkfifo "$e2e_work/fifo.txt" "$e2e_work/fed.txt" || e2e_fail "no FIFOs"
# A writer holds the second FIFO open, with the start of a demo in it.
exec 7<>"$e2e_work/fed.txt"
printf '# quibo demo version 1\n' >&7
while IFS='|' read -r want says args; do
  # shellcheck disable=SC2086
  e2e_start_game "$E2E_LINUX" $args
  rc=$(wait_exit) || e2e_fail "$args: still running"
  [ "$rc" = "$want" ] || e2e_fail "$args: exit code $rc, not $want: $(cat "$e2e_work/game.log")"
  [ "$(cat "$e2e_work/game.log")" = "quibo: $says" ] || e2e_fail "$args: says $(cat "$e2e_work/game.log")"
done <<EOT
2|cannot read demo file $e2e_work/fifo.txt: not a regular file|--playdemo $e2e_work/fifo.txt
1|cannot create demo file $e2e_work/fifo.txt: not a regular file|--record $e2e_work/fifo.txt
2|cannot read demo file $e2e_work/fed.txt: not a regular file|--playdemo $e2e_work/fed.txt
1|cannot create demo file $e2e_work/fed.txt: not a regular file|--record $e2e_work/fed.txt
2|cannot read demo file $e2e_work: not a regular file|--playdemo $e2e_work
1|cannot create demo file $e2e_work: not a regular file|--record $e2e_work
1|cannot create demo file /dev/null: not a regular file|--record /dev/null
1|cannot create demo file robot.wrl: the file is there and is not a demo; it is left as it is|--record robot.wrl
EOT
exec 7>&-
cmp -s "$E2E_DATA/robot.wrl" "$e2e_work/data/robot.wrl" || e2e_fail "robot.wrl was changed"

# --- Two programs, one file: the second is refused before its dialog, and
# the first records on to a demo that verifies.
demo=$e2e_work/two.txt
e2e_start_game "$E2E_LINUX" --record "$demo"
game=$(e2e_pass_dialog)
e2e_wait e2e_demo_has_checkpoint "$demo" 100 || e2e_fail "nothing written while playing"
second=0
# Refused before its dialog: it ends at once, within a wait's limit, not the program's.
(cd "$e2e_work/data" && timeout "$e2e_limit" "$E2E_LINUX" --record "$demo" >"$e2e_work/second.log" 2>&1) || second=$?
[ "$second" != 124 ] || e2e_fail "the second recorder did not end within $e2e_limit s: $(cat "$e2e_work/second.log")"
[ "$second" = 1 ] || e2e_fail "the second recorder gave $second"
[ "$(cat "$e2e_work/second.log")" = "quibo: cannot create demo file $demo: another program is recording into it" ] ||
  e2e_fail "the second recorder says: $(cat "$e2e_work/second.log")"
held=$(e2e_demo_last_tick "$demo")
e2e_wait e2e_demo_has_checkpoint "$demo" $((held + 200)) || e2e_fail "the first recorder stopped"
e2e_keys "$game" Escape
rc=$(wait_exit) || e2e_fail "Esc did not end the first recorder"
[ "$rc" = 0 ] || e2e_fail "the first recorder gave $rc: $(cat "$e2e_work/game.log")"
e2e_verifies "$demo" "the first recorder's demo"

# --- A full disk and the file-size limit, 8 KiB each, filled by typed keys;
# the demo is copied out at the end. A tmpfs in a mount namespace of the
# game's own where the system lets one be made (in a chroot an ordinary user
# gets none); the limit of ulimit -f always, with nothing ignored: the
# program meets its failed write as it meets a full disk's.
if unshare -Urm true 2>/dev/null; then
  namespace=(unshare -Urm)
elif [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  namespace=(unshare -m)
else
  namespace=()
fi
disks=(limit)
[ ${#namespace[@]} = 0 ] || disks=(tmpfs limit)
for disk in "${disks[@]}"; do
  small=$e2e_work/$disk
  kept=$e2e_work/$disk.txt
  mkdir "$small" || e2e_fail "no directory for the $disk"
  if [ "$disk" = tmpfs ]; then
    full_reason="No space left on device"
    e2e_start_game "${namespace[@]}" sh -c \
    'mount -t tmpfs -o size=8k quibo "$1" || exit 99; "$2" --record "$1/demo.txt"; rc=$?; cp "$1/demo.txt" "$3"; exit $rc' \
    sh "$small" "$E2E_LINUX" "$kept"
  else
    full_reason="File too large"
    e2e_start_game bash -c \
    'ulimit -f 8; "$2" --record "$1/demo.txt"; rc=$?; cp "$1/demo.txt" "$3"; exit $rc' \
    bash "$small" "$E2E_LINUX" "$kept"
  fi
  game=$(e2e_pass_dialog)
  full() { grep -q 'cannot write demo file' "$e2e_work/game.log"; }
  type_until_full() {
    full && return 0
    # shellcheck disable=SC2046
    xdotool windowfocus --sync "$game" && xdotool key --delay 5 $(printf 'z x plus minus %.0s' $(seq 10))
    full
  }
  e2e_wait type_until_full || e2e_fail "$disk: never full: $(cat "$e2e_work/game.log")"
  # The picture says so too, under the notices the game has (caught or not).
  said=$(grep -m1 'cannot write demo file' "$e2e_work/game.log" | sed 's/^quibo: //')
  told() {
    e2e_shot "$game" "$e2e_work/told.png"
    local caught
    for caught in 0 1; do
      "$E2E_NOTICE_REFERENCE" "$e2e_work/told.png" "$e2e_work/told-$caught.png" 0 0 "$caught" "" "$said" &&
        [ "$(e2e_differ "$e2e_work/told.png" "$e2e_work/told-$caught.png")" = 0 ] && return 0
    done
    return 1
  }
  e2e_wait told || e2e_fail "$disk: the picture does not tell the stopped recording"
  e2e_keys "$game" Escape
  rc=$(wait_exit) || e2e_fail "$disk: Esc did not end the game"
  [ "$rc" = 1 ] || e2e_fail "$disk: a recording that failed ended with $rc: $(cat "$e2e_work/game.log")"
  held=$(e2e_demo_last_tick "$kept")
  [ "$held" -gt 0 ] || e2e_fail "$disk: the demo holds no checkpoint"
  [ "$(cat "$e2e_work/game.log")" = "quibo: cannot write demo file $small/demo.txt: $full_reason; recording stopped; the file holds the game up to tick $held" ] ||
    e2e_fail "$disk: the game says: $(cat "$e2e_work/game.log")"
  tail -n 1 "$kept" | grep -q "^# checkpoint $held " || e2e_fail "$disk: the demo does not end at its checkpoint"
  e2e_verifies "$kept" "$disk: the demo"
  echo "$disk: $(wc -c <"$kept") bytes kept, the game up to tick $held, verified"
done
echo PASS
