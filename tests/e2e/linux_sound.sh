#!/usr/bin/env bash
# The Linux program's sound, on the real mixed stream: SDL's disk driver
# writes what the program plays into a file (waiting for nothing, so the file
# holds the game's stream one block a tick). A played demo with scores, a
# capture and a new game: each cue starts within a tick and the device's
# buffer of the tick the replay tool's trace gives for its event. --volume 50
# plays each cue at half its amplitude (a bad volume is linux_options'), --mute,
# M and the pause play silence, and with no
# sound device at all the game plays on, says so in one line and ends with 0.
#   E2E_TIMEDEMO   the bench's demo, which the one played is cut from
#   E2E_ONSETS     tests/e2e/sound_onsets: the cues found in a stream
source "$(dirname "$0")/e2e_lib.sh"
e2e_begin --display 1024x768 --data E2E_TIMEDEMO E2E_ONSETS E2E_REPLAY

demo=$e2e_work/demo.txt
e2e_timedemo_cut 1100 "$demo" || e2e_fail "the bench demo has no checkpoint at tick 1100"
"$E2E_REPLAY" --data "$e2e_work/data" "$demo" >"$e2e_work/trace.txt" || e2e_fail "the replay tool cannot trace the demo"

# play_into STREAM WHAT OPTION...: the demo played into STREAM; it must end
# with 0, and say nothing of its own (SDL's disk driver says that it is used).
play_into() {
  local stream=$1 what=$2
  shift 2
  e2e_start_game env SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE="$stream" \
    "$E2E_LINUX" --playdemo "$demo" "$@"
  e2e_expect_exit 0 "$what"
  ! grep -q '^quibo:' "$e2e_work/game.log" || e2e_fail "$what: the game says $(cat "$e2e_work/game.log")"
  [ -s "$stream" ] || e2e_fail "$what: no stream written"
}

# onsets STREAM VOLUME WHAT: every cue where its tick says, at VOLUME percent.
onsets() {
  "$E2E_ONSETS" "$1" "$e2e_work/trace.txt" "$2" >"$e2e_work/onsets.txt" ||
    e2e_fail "$3: $(grep -c 'NOT FOUND' "$e2e_work/onsets.txt") cues not where their ticks are:
$(cat "$e2e_work/onsets.txt")"
}

# --- The demo at full volume, then at half: the same cues at the same ticks.
play_into "$e2e_work/full.raw" "the demo played"
onsets "$e2e_work/full.raw" 100 "full volume"
for cue in player-prize robot-prize capture new-game; do
  grep -q " $cue at " "$e2e_work/onsets.txt" || e2e_fail "the demo has no $cue: $(cat "$e2e_work/onsets.txt")"
done
play_into "$e2e_work/half.raw" "the demo at --volume 50" --volume 50
onsets "$e2e_work/half.raw" 50 "--volume 50"

# --- Muted: silence, all through.
play_into "$e2e_work/muted.raw" "the demo at --mute" --mute
"$E2E_ONSETS" --silent "$e2e_work/muted.raw" >"$e2e_work/silent.txt" ||
  e2e_fail "--mute is not silent: $(cat "$e2e_work/silent.txt")"

# --- No sound device at all: the demo plays to its end, one line says so.
e2e_start_game env SDL_AUDIODRIVER=alsa AUDIODEV=quibo-no-such-device "$E2E_LINUX" --playdemo "$demo"
e2e_expect_exit 0 "the demo without a sound device"
[ "$(wc -l <"$e2e_work/game.log")" = 1 ] && grep -qx 'quibo: no sound (.*); the game plays on silent' "$e2e_work/game.log" ||
  e2e_fail "without a sound device the game says: $(cat "$e2e_work/game.log")"
e2e_start_game env SDL_AUDIODRIVER=quibo-none "$E2E_LINUX" --playdemo "$demo"
e2e_expect_exit 0 "the demo without a sound driver"
[ "$(cat "$e2e_work/game.log")" = "quibo: no sound (Audio target 'quibo-none' not available); the game plays on silent" ] ||
  e2e_fail "without a sound driver the game says: $(cat "$e2e_work/game.log")"

# --- M mutes a demo that plays: from the press on, the stream is silent.
stream=$e2e_work/m.raw
e2e_start_game env SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=0 SDL_DISKAUDIOFILE="$stream" "$E2E_LINUX" --playdemo "$demo"
game=$(e2e_wait_window '^Quibo( !|! You)') || e2e_fail "no game window for M"
e2e_wait test -s "$stream" || e2e_fail "no stream before M"
e2e_keys "$game" m || e2e_fail "no M into the game"
pressed=$(stat -c %s "$stream")
e2e_expect_exit 0 "the demo muted by M"
# What was written before the press and played after it: a tick and a buffer.
tail -c +$((pressed + 1 + (480 + 1024) * 4)) "$stream" >"$e2e_work/m-after.raw"
head -c "$pressed" "$stream" >"$e2e_work/m-before.raw"
[ "$(stat -c %s "$e2e_work/m-after.raw")" -gt 48000 ] || e2e_fail "the demo ended before M took"
"$E2E_ONSETS" --silent "$e2e_work/m-after.raw" >"$e2e_work/silent.txt" || e2e_fail "not silent after M: $(cat "$e2e_work/silent.txt")"
! "$E2E_ONSETS" --silent "$e2e_work/m-before.raw" >/dev/null || e2e_fail "silent before M"

# --- A game played (through the dialog, at --volume 30, which the settings
# keep): paused, the device plays silence, which SDL's disk driver writes
# at its own pace.
stream=$e2e_work/live.raw
e2e_start_game env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$stream" "$E2E_LINUX" --volume 30
game=$(e2e_pass_dialog)
e2e_wait test -s "$stream" || e2e_fail "no stream from the game"
e2e_keys "$game" Right p || e2e_fail "no P into the game"
# Whatever the score: standing still, the player may be caught first.
paused_title() { xdotool getwindowname "$game" 2>/dev/null | grep -q ' (paused)$'; }
e2e_wait paused_title || e2e_fail "the game did not pause: $(xdotool getwindowname "$game" 2>&1)"
paused=$(stat -c %s "$stream")
grown() { [ "$(stat -c %s "$stream")" -gt $((paused + 48000 * 4)) ]; }
e2e_wait grown || e2e_fail "the paused device writes nothing"
e2e_keys "$game" Escape || e2e_fail "no Esc into the game"
e2e_expect_exit 0 "the game paused"
tail -c +$((paused + 1 + (480 + 1024) * 4)) "$stream" >"$e2e_work/after-pause.raw"
head -c $((48000 * 2)) "$e2e_work/after-pause.raw" >"$e2e_work/paused.raw"
"$E2E_ONSETS" --silent "$e2e_work/paused.raw" >"$e2e_work/silent.txt" || e2e_fail "not silent while paused: $(cat "$e2e_work/silent.txt")"
head -c "$paused" "$stream" >"$e2e_work/played.raw"
! "$E2E_ONSETS" --silent "$e2e_work/played.raw" >/dev/null || e2e_fail "the game played silence"
grep -qx 'volume 30' "$XDG_CONFIG_HOME/quibo/settings" || e2e_fail "--volume 30 not kept: $(cat "$XDG_CONFIG_HOME/quibo/settings")"
echo PASS
