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

# demos_cut TICK IN OUT: IN up to its checkpoint of TICK, where Esc ends it.
demos_cut() { /usr/bin/python3 "$demos_py" cut "$@"; }
# demos_change_hash IN TICK OUT: the hash of IN's checkpoint of TICK changed; prints its line number.
demos_change_hash() { /usr/bin/python3 "$demos_py" change-hash "$@"; }
# demos_change_turn IN OUT: IN's first right turn made a left one; prints
# the tick of the first checkpoint after it, where the game first differs.
demos_change_turn() { /usr/bin/python3 "$demos_py" change-turn "$@"; }
# demos_size WIDTHxHEIGHT IN OUT: IN with that window size in its header.
demos_size() { /usr/bin/python3 "$demos_py" size "$@"; }
# demos_missing TRACE [WORD...]: what of a live game (or of the words) the trace lacks, one word a line.
demos_missing() { /usr/bin/python3 "$demos_py" missing "$@"; }

# demos_frames LINE, demos_fps LINE: the frame count, the frames a second of
# a result line; each fails for any other line.
demos_frames() { [[ "$1" =~ $demos_result_line ]] && echo "${BASH_REMATCH[1]}"; }
demos_fps() { [[ "$1" =~ $demos_result_line ]] && echo "${BASH_REMATCH[2]}"; }
