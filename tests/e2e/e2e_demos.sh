# The end-to-end tests' demo text: demos and their traces as both programs
# write them and the replay tool reads them, the file a recording test
# records into, and timed demos. Each edit, the verify call and the result
# line are the demo toolkit's (tools/demos/demos.sh). Part of e2e_lib.sh,
# which the tests source.

# e2e_demo_last_tick DEMO: the tick of the demo's last checkpoint (0 for none).
e2e_demo_last_tick() {
  awk '$1 == "#" && $2 == "checkpoint" { t = $3 } END { print t + 0 }' "$1"
}

# e2e_demo_has_checkpoint DEMO TICK: the file already holds the checkpoint of that tick.
e2e_demo_has_checkpoint() {
  [ -f "$1" ] && [ "$(e2e_demo_last_tick "$1")" -ge "$2" ]
}

# e2e_demo_ticks_after_space DEMO TICKS: the file already holds that many ticks
# after its last Space ("char 32"). Counted from the Space itself: the last
# checkpoint can lie well before it on a busy machine.
e2e_demo_ticks_after_space() {
  [ -f "$1" ] && awk -v want="$2" '
    $0 == "char 32" { open = 1; n = 0 }
    open && $1 == "tick" { n += ($2 == "" ? 1 : $2) }
    END { exit !(open && n >= want) }' "$1"
}

# e2e_demo_missing TRACE: what of a live game the replay tool's trace lacks,
# one word each (the toolkit's words of a live game); nothing when it has them all.
e2e_demo_missing() {
  demos_missing "$1"
}

# e2e_demo_change_turn IN OUT: the demo with its first right turn made a left one;
# prints the tick of the first checkpoint after the change, where the game
# must first be seen to differ.
e2e_demo_change_turn() {
  demos_change_turn "$1" "$2"
}

# The file a recording test records into ($e2e_target, in the data copy) and
# what it held before the program started, to hold the file to afterwards.
e2e_target=$e2e_work/data/demo.txt

# e2e_target_make STATE: the file before the program starts, with nothing
# beside it: none (no file), empty, plain (a text), notes (a version line
# over notes), demo (an older demo, told from a new one by its program line)
# or damaged (a demo header with a size the game has not).
e2e_target_make() {
  rm -f "$e2e_target" "$e2e_target.recording"
  case $1 in
  none) ;;
  empty) : >"$e2e_target" ;;
  plain) printf 'my notes\r\nabout the game\r\n' >"$e2e_target" ;;
  notes) printf '# quibo demo version 1 - my precious notes\nsecret\n' >"$e2e_target" ;;
  demo) demos_settings "$e2e_dir/short_demo.txt" "$e2e_target" "program=an older recording" ;;
  damaged) demos_settings "$e2e_dir/short_demo.txt" "$e2e_target" size=641x480 ;;
  esac
  if [ -e "$e2e_target" ]; then cp "$e2e_target" "$e2e_work/target-before"; else rm -f "$e2e_work/target-before"; fi
}

# e2e_target_unchanged WHAT: the file is as it was (still missing, if it was).
e2e_target_unchanged() {
  if [ -e "$e2e_work/target-before" ]; then
    cmp -s "$e2e_work/target-before" "$e2e_target" || e2e_fail "$1: the file changed: $(head -c 300 "$e2e_target" 2>&1)"
  else
    [ ! -e "$e2e_target" ] || e2e_fail "$1: a file was made: $(head -c 300 "$e2e_target")"
  fi
}

# e2e_target_verifies WHAT: the file is a demo that verifies, with nothing left beside it.
e2e_target_verifies() {
  [ ! -e "$e2e_target.recording" ] || e2e_fail "$1: the file beside the demo is left"
  e2e_verifies "$e2e_target" "$1: the demo does not verify"
}

# e2e_target_placed PROGRAM: the new recording, its header naming PROGRAM,
# has taken the file's place. e2e_target_begun PROGRAM: it has begun, beside
# the file or in its place.
e2e_target_placed() {
  [ -f "$e2e_target" ] && grep -qxF "# program $1" "$e2e_target"
}

e2e_target_begun() {
  [ -s "$e2e_target.recording" ] || e2e_target_placed "$1"
}

# e2e_names_state DIR [SKIP...]: every name in DIR but the SKIPped ones, one
# line each, sorted: the name, what it is, and for a regular file its md5 and
# mode, for a link where it points.
e2e_names_state() {
  local dir=$1 name skip
  shift
  (cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' | sort | while IFS= read -r name; do
    for skip in "$@"; do [ "$name" != "$skip" ] || continue 2; done
    if [ -L "$name" ]; then
      echo "$name link $(readlink "$name")"
    elif [ -f "$name" ]; then
      echo "$name file $(md5sum <"$name" | cut -d ' ' -f 1) $(stat -c %a "$name")"
    else
      echo "$name $(stat -c %F "$name")"
    fi
  done)
}

# e2e_recorded DEMO: what a recording into DEMO holds so far: beside the
# named file until its first checkpoint has put it in the file's place, then there.
e2e_recorded() { cat "$1.recording" 2>/dev/null || cat "$1" 2>/dev/null || true; }

# e2e_verify DEMO [DATA]: the replay tool's verify of DEMO on the game's data
# (or DATA): the trace on stdout, what the tool said in $e2e_work/verify.log,
# its exit code.
e2e_verify() {
  demos_verify "$E2E_REPLAY" "${2:-$E2E_DATA}" "$1" "$e2e_work/verify.log" "$e2e_program_limit"
}

# e2e_verifies DEMO WHAT: the replay tool verifies DEMO on the game's data;
# else the test fails, saying WHAT and what the tool said.
e2e_verifies() {
  e2e_verify "$1" >/dev/null || e2e_fail "$2: $(cat "$e2e_work/verify.log")"
}

# e2e_record DEMO SCRIPT [OPTION...]: the demo the programs record of the
# script's events (the replay tool's recorder, with its options); else the test fails.
e2e_record() {
  demos_record "$E2E_REPLAY" "$E2E_DATA" "$@" || e2e_fail "the replay tool cannot record $1"
}

# Timed demos: a short demo cut from the bench's (E2E_TIMEDEMO), the same with
# a checkpoint changed, and the result line (the toolkit's demos_result_line).

# e2e_timedemo_cut TICK OUT: the bench's demo up to its checkpoint of TICK,
# where Esc ends it: a whole demo of TICK ticks.
e2e_timedemo_cut() {
  demos_cut "$1" "$E2E_TIMEDEMO" "$2"
}

# e2e_timedemo_change IN TICK OUT: the demo with the hash of its checkpoint
# of TICK changed; prints that checkpoint's line number.
e2e_timedemo_change() {
  demos_change_hash "$@"
}

# e2e_timedemo_timed LINE TICKS LOG: LINE is a result line of TICKS frames, and
# LOG, which held the line "an earlier run", holds LINE after it.
e2e_timedemo_timed() {
  local frames
  frames=$(demos_frames "$1") || e2e_fail "no result line: $1"
  [ "$frames" = "$2" ] || e2e_fail "$frames frames for a demo of $2 ticks"
  [ "$(cat "$3")" = "$(printf 'an earlier run\n%s' "$1")" ] || e2e_fail "the log holds: $(cat "$3")"
  echo "timed: $1"
}
