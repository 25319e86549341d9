"""Demos for the tests and the benchmarks, in one place: a script made a demo
by the product's own recorder (quibo-replay --record), the replay tool's
verify, the edits the tests make to a demo (cut at a checkpoint, a changed
checkpoint hash, a changed first turn, other settings), the fields of a
trace line and what a trace lacks of a proper game, and the timed demo's
result line.

Imported by the Python scripts; the shell scripts call it as a command
(tools/demos/demos.sh names the calls):
  demos.py cut TICK IN OUT            IN up to its checkpoint of TICK, ended there with Esc
  demos.py change-hash IN TICK OUT    the hash of IN's checkpoint of TICK changed; prints its line number
  demos.py change-turn IN OUT         IN's first right turn made a left one; prints the
                                      tick of the first checkpoint after it
  demos.py settings IN OUT NAME=VALUE...
                                      IN with other settings in its header: size=WIDTHxHEIGHT,
                                      filter=bilinear|nearest, fullscreen=0|1, program=TEXT
  demos.py missing TRACE [WORD...]    which of the words (a live game's unless named) the trace
                                      lacks, one a line
  demos.py result-pattern             the result line's pattern (an extended regular expression)
"""

import math
import subprocess
import sys

# The result line of a timed demo, as an extended regular expression that
# Python and bash read alike; its first group is the frame count.
RESULT_LINE = (r"^([0-9]+) frames in [0-9]+\.[0-9]{3} s: ([0-9]+\.[0-9]) frames a second "
               r"\(slowest [0-9]+\.[0-9] ms, 99th percentile [0-9]+\.[0-9] ms\)$")

# Fields of a trace line split at blanks (the word "tick" is field 0).
TICK, PLAYER_X, PLAYER_Z, VIEW_ANGLE = 1, 2, 3, 4
PRIZE_X, PRIZE_Z = 8, 9
ALIVE, SCORE_PLAYER, SCORE_ROBOTS = 15, 16, 17
ROBOTS = ((18, 19), (21, 22))
LIGHT = 24

# How long the replay tool may take: the programs' own limit.
PROGRAM_SECONDS = 600


def replay(tool, data, path, *options, check=True):
    """The replay tool's run of a script or demo; with check, one that fails raises."""
    result = subprocess.run([tool, "--data", data, *options, path], capture_output=True, timeout=PROGRAM_SECONDS)
    if check and result.returncode != 0:
        raise AssertionError("quibo-replay %s %s: exit %d: %s" % (
            " ".join(options), path, result.returncode, result.stderr.decode()))
    return result


def verify(tool, data, demo_path, check=False):
    """The replay tool's --verify of a demo: its run (exit code, trace, what it said)."""
    return replay(tool, data, demo_path, "--verify", check=check)


def record(tool, data, script_path, demo_path, size=(640, 480), full_screen=0, bilinear=1):
    """The script played by the replay tool with the product's recorder on, in
    a window of that size or full screen: demo_path holds the demo the
    programs would record of it, with the filter named. Returns the trace."""
    options = ["--record", demo_path, "--size", "%dx%d" % tuple(size)] + (["--fullscreen"] if full_screen else [])
    trace = replay(tool, data, script_path, *options).stdout.decode()
    if not bilinear:
        with open(demo_path, newline="") as f:
            text = with_settings(f.read(), bilinear=0)
        write(demo_path, text)
    return trace


def _checkpoint_at(lines, tick):
    prefix = "# checkpoint %d " % tick
    return next((i for i, line in enumerate(lines) if line.startswith(prefix)), None)


def cut(demo_text, tick):
    """The demo up to its checkpoint of tick, where Esc ends it: a whole demo
    of tick ticks; None when it has no such checkpoint."""
    lines = demo_text.splitlines(keepends=True)
    at = _checkpoint_at(lines, tick)
    return None if at is None else "".join(lines[:at + 1]) + "char 27\n"


def change_hash(demo_text, tick):
    """The demo with the hash of its checkpoint of tick changed, and that
    checkpoint's line number (from 1); None when it has no such checkpoint."""
    lines = demo_text.splitlines(keepends=True)
    at = _checkpoint_at(lines, tick)
    if at is None:
        return None
    words = lines[at].split()
    words[5] = "0" * 16 if words[5] != "0" * 16 else "0" * 15 + "1"
    lines[at] = " ".join(words) + "\n"
    return "".join(lines), at + 1


def change_turn(demo_text):
    """The demo with its first right turn made a left one, and the tick of the
    first checkpoint after it, where the game is first seen to differ; None
    when it has no right turn."""
    lines = demo_text.splitlines(keepends=True)
    if "down 39\n" not in lines:
        return None
    at = lines.index("down 39\n")
    lines[at] = "down 37\n"
    tick = next(int(line.split()[2]) for line in lines[at:] if line.startswith("# checkpoint "))
    return "".join(lines), tick


def with_settings(demo_text, size=None, bilinear=None, full_screen=None, program=None):
    """The demo with other settings (or another program) in its header. The
    game's state, which the checkpoints hold, does not depend on the window
    size or the filter. A size is written as given, one the game has not too."""
    out = []
    for line in demo_text.splitlines(keepends=True):
        if program is not None and line.startswith("# program "):
            line = "# program %s\n" % program
        if size is not None and line.startswith("# size "):
            line = "# size %s\n" % size
        if bilinear is not None and line.startswith("# filter "):
            line = "# filter %s\n" % ("bilinear" if bilinear else "nearest")
        if full_screen is not None and line.startswith("# fullscreen "):
            line = "# fullscreen %d\n" % full_screen
        out.append(line)
    return "".join(out)


def trace_rows(trace_text):
    return [line.split() for line in trace_text.splitlines() if line.startswith("tick ")]


# What a game can show, each word with its one test on the trace's lines.

def _steps(rows):
    return zip(rows, rows[1:])


def _angle_step(before, row):
    # A left turn may add 354 degrees instead of taking 6 away.
    return round(float(row[VIEW_ANGLE]) - float(before[VIEW_ANGLE])) % 360


def _half_turn(row):
    return (float(row[VIEW_ANGLE]) % 180 + 180) % 180


def _moved(before, row, field):
    return row[ALIVE] == "1" and before[ALIVE] == "1" and row[field] != before[field]


def _placed_after_capture(rows):
    # The flicker draws from the random sequence: a later prize place shows its draws.
    caught = next((r for r in rows if r[ALIVE] == "0"), None)
    return caught is not None and any((r[PRIZE_X], r[PRIZE_Z]) != (caught[PRIZE_X], caught[PRIZE_Z])
                                      for r in rows[rows.index(caught):])


SHOWS = {
    "turn-right": lambda rows: any(_angle_step(b, r) == 6 for b, r in _steps(rows)),
    "turn-left": lambda rows: any(_angle_step(b, r) == 354 for b, r in _steps(rows)),
    "facing-x": lambda rows: any(_half_turn(r) == 90 for r in rows),
    "facing-z-after-a-turn": lambda rows: any(float(r[VIEW_ANGLE]) != 0 and _half_turn(r) == 0 for r in rows),
    "walk": lambda rows: any(_moved(b, r, PLAYER_X) or _moved(b, r, PLAYER_Z) for b, r in _steps(rows)),
    "walk-x": lambda rows: any(_moved(b, r, PLAYER_X) for b, r in _steps(rows)),
    "walk-z": lambda rows: any(_moved(b, r, PLAYER_Z) for b, r in _steps(rows)),
    "prize": lambda rows: any(int(r[SCORE_PLAYER]) + int(r[SCORE_ROBOTS]) > 0 for r in rows),
    "player-prize": lambda rows: any(int(r[SCORE_PLAYER]) > int(b[SCORE_PLAYER]) for b, r in _steps(rows)),
    "robots-prize": lambda rows: any(int(r[SCORE_ROBOTS]) > int(b[SCORE_ROBOTS]) for b, r in _steps(rows)),
    "capture": lambda rows: any(r[ALIVE] == "0" and b[ALIVE] == "1" for b, r in _steps(rows)),
    "new-game": lambda rows: any(r[ALIVE] == "1" and b[ALIVE] == "0" for b, r in _steps(rows)),
    "prize-placed-after-a-capture": _placed_after_capture,
    "light": lambda rows: any(r[LIGHT] != b[LIGHT] for b, r in _steps(rows)),
}

# A live game as the end-to-end tests play it with real keys: turns to face
# along both axes, walking, a prize, a capture and the flicker, a new game.
LIVE_GAME = ["facing-x", "facing-z-after-a-turn", "walk", "prize", "capture", "prize-placed-after-a-capture",
             "new-game"]
# The browser tests' story: turns both ways, walks along both axes, a prize
# to each side, a capture, a new game after it, a change of the light.
STORY = ["turn-right", "turn-left", "walk-x", "walk-z", "player-prize", "robots-prize", "capture", "new-game",
         "light"]


def missing(trace_text, wanted):
    """Which of the wanted words the trace does not show, in their order."""
    rows = trace_rows(trace_text)
    return [word for word in wanted if not SHOWS[word](rows)]


def robot_in_view(row, limit_degrees=20.0):
    """1 when a robot stands near the middle of the view, neither too near nor too far."""
    view = math.radians(float(row[VIEW_ANGLE]))
    forward = (math.sin(view), -math.cos(view))
    for x_field, z_field in ROBOTS:
        dx = float(row[x_field]) - float(row[PLAYER_X])
        dz = float(row[z_field]) - float(row[PLAYER_Z])
        distance = math.hypot(dx, dz)
        if not 1.5 < distance < 12.0:
            continue
        cosine = (dx * forward[0] + dz * forward[1]) / distance
        if cosine > math.cos(math.radians(limit_degrees)):
            return True
    return False


def read(path):
    with open(path, encoding="utf-8", newline="") as f:
        return f.read()


def write(path, text):
    """Writes the text and reads it back: a short write fails here."""
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write(text)
    if read(path) != text:
        raise AssertionError("cannot write " + path)


def main(argv):
    def usage():
        sys.exit(__doc__)

    if not argv:
        usage()
    command, args = argv[0], argv[1:]
    if command == "cut" and len(args) == 3:
        text = cut(read(args[1]), int(args[0]))
        if text is None:
            return 1
        write(args[2], text)
    elif command == "change-hash" and len(args) == 3:
        changed = change_hash(read(args[0]), int(args[1]))
        if changed is None:
            return 1
        write(args[2], changed[0])
        print(changed[1])
    elif command == "change-turn" and len(args) == 2:
        changed = change_turn(read(args[0]))
        if changed is None:
            return 1
        write(args[1], changed[0])
        print(changed[1])
    elif command == "settings" and len(args) >= 3:
        names = {"size": "size", "filter": "bilinear", "fullscreen": "full_screen", "program": "program"}
        settings = {}
        for arg in args[2:]:
            name, _, value = arg.partition("=")
            if name not in names:
                usage()
            settings[names[name]] = value
        if "bilinear" in settings:
            settings["bilinear"] = int(settings["bilinear"] == "bilinear")
        if "full_screen" in settings:
            settings["full_screen"] = int(settings["full_screen"])
        write(args[1], with_settings(read(args[0]), **settings))
    elif command == "missing" and args:
        wanted = args[1:] or LIVE_GAME
        for word in wanted:
            if word not in SHOWS:
                sys.exit("demos.py: no such thing to show: %s" % word)
        for word in missing(read(args[0]), wanted):
            print(word)
    elif command == "result-pattern" and not args:
        print(RESULT_LINE)
    else:
        usage()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
