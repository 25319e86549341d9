# The demo toolkit (tools/demos/demos.py) for shell scripts, sourced: the
# replay tool's verify, the edits of a demo and the timed demo's result line,
# each done once, in demos.py.
demos_py=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/demos.py
# The result line of a timed demo: its first group is the frame count, its second the frames a second.
demos_result_line=$(/usr/bin/python3 "$demos_py" result-pattern)

# demos_verify REPLAY DATA DEMO LOG [SECONDS]: the replay tool's --verify of
# DEMO on the data in DATA, within the programs' limit unless told; the
# trace on stdout, what the tool said in LOG, its exit code.
demos_verify() {
  timeout "${5:-600}" "$1" --data "$2" --verify "$3" 2>"$4"
}

# demos_record REPLAY DATA DEMO SCRIPT [OPTION...]: the script's text (its
# events) played by the replay tool with the product's recorder on, with the
# options (--size, --fullscreen): DEMO holds the demo the programs record of it.
demos_record() {
  printf '%s\n' "$4" | timeout 600 "$1" --data "$2" --record "$3" "${@:5}" >/dev/null
}

# demos_cut TICK IN OUT: IN up to its checkpoint of TICK, where Esc ends it.
demos_cut() { /usr/bin/python3 "$demos_py" cut "$@"; }
# demos_change_hash IN TICK OUT: the hash of IN's checkpoint of TICK changed; prints its line number.
demos_change_hash() { /usr/bin/python3 "$demos_py" change-hash "$@"; }
# demos_change_turn IN OUT: IN's first right turn made a left one; prints
# the tick of the first checkpoint after it, where the game first differs.
demos_change_turn() { /usr/bin/python3 "$demos_py" change-turn "$@"; }
# demos_settings IN OUT NAME=VALUE...: IN with other settings in its header
# (size=WIDTHxHEIGHT, filter=bilinear|nearest, fullscreen=0|1, program=TEXT).
demos_settings() { /usr/bin/python3 "$demos_py" settings "$@"; }
# demos_missing TRACE [WORD...]: what of a live game (or of the words) the trace lacks, one word a line.
demos_missing() { /usr/bin/python3 "$demos_py" missing "$@"; }

# demos_frames LINE, demos_fps LINE: the frame count, the frames a second of
# a result line; each fails for any other line.
demos_frames() { [[ "$1" =~ $demos_result_line ]] && echo "${BASH_REMATCH[1]}"; }
demos_fps() { [[ "$1" =~ $demos_result_line ]] && echo "${BASH_REMATCH[2]}"; }
