"""Scripts, demos and traces for the browser tests: the replay tool's trace of
a script, a demo made from a script as the recorder writes one, what a trace
shows of a game, and pictures compared pixel by pixel."""

import math
import subprocess

HASH_START = 14695981039346656037
HASH_PRIME = 1099511628211
CHECKPOINT_TICKS = 100


def replay(tool, data, script_path, *options, check=True):
    """The replay tool's standard output for a script or demo."""
    result = subprocess.run([tool, "--data", data, *options, script_path], capture_output=True, timeout=600)
    if check and result.returncode != 0:
        raise AssertionError("quibo-replay %s %s: exit %d: %s" % (
            " ".join(options), script_path, result.returncode, result.stderr.decode()))
    return result


def commands(script_text):
    """A script's commands as (word, number) pairs; a bare tick is one tick."""
    words = []
    for line in script_text.splitlines():
        words += line.split("#")[0].split()
    out = []
    i = 0
    while i < len(words):
        word = words[i]
        if word in ("close", "ok"):
            out.append((word, 0))
        elif word == "tick":
            if i + 1 < len(words) and words[i + 1].isdigit():
                i += 1
                out.append(("tick", int(words[i])))
            else:
                out.append(("tick", 1))
        else:
            i += 1
            out.append((word, int(words[i])))
        i += 1
    return out


def demo_from_script(script_text, trace_text, size, bilinear, full_screen, program="quibo (test)"):
    """The demo a recorder writes for the script's events, with the
    checkpoints of the trace the script gives: one after every 100th tick and
    one before the event that ends the game."""
    lines = trace_text.splitlines(keepends=True)
    hashes = [HASH_START]
    for line in lines:
        h = hashes[-1]
        for byte in line.encode():
            h = ((h ^ byte) * HASH_PRIME) & 0xFFFFFFFFFFFFFFFF
        hashes.append(h)
    out = ["# quibo demo version 1", "# program " + program, "# size %dx%d" % size,
           "# filter " + ("bilinear" if bilinear else "nearest"), "# fullscreen %d" % full_screen]
    tick = 0
    run = 0

    def flush_ticks():
        nonlocal run
        if run:
            out.append("tick" if run == 1 else "tick %d" % run)
        run = 0

    def checkpoint():
        flush_ticks()
        fields = lines[tick - 1].split() if tick else ["0"] * (SCORE_ROBOTS + 1)
        out.append("# checkpoint %d %s %s %016x" % (tick, fields[SCORE_PLAYER], fields[SCORE_ROBOTS], hashes[tick]))

    for word, value in commands(script_text):
        if word == "tick":
            for _ in range(value):
                if tick >= len(lines):
                    break
                tick += 1
                run += 1
                if tick % CHECKPOINT_TICKS == 0:
                    checkpoint()
            continue
        if word == "close" or (word == "char" and value == 27):
            checkpoint()
        else:
            flush_ticks()
        out.append(word if word in ("close", "ok") else "%s %d" % (word, value))
    flush_ticks()
    return "\n".join(out) + "\n"


def trace_rows(trace_text):
    return [line.split() for line in trace_text.splitlines() if line.startswith("tick ")]


# Fields of a trace line split at blanks (the word "tick" is field 0).
TICK, PLAYER_X, PLAYER_Z, VIEW_ANGLE = 1, 2, 3, 4
ALIVE, SCORE_PLAYER, SCORE_ROBOTS = 15, 16, 17
ROBOTS = ((18, 19), (21, 22))
LIGHT = 24


def missing_play(trace_text):
    """What of a full game the trace lacks, one word each: turns both ways,
    walks along both axes, a prize taken by each side, a capture, a new game
    after it, a change of the light."""
    rows = trace_rows(trace_text)
    seen = set()
    for before, row in zip(rows, rows[1:]):
        # A left turn may add 354 degrees instead of taking 6 away.
        angle_step = round(float(row[VIEW_ANGLE]) - float(before[VIEW_ANGLE])) % 360
        if angle_step == 6:
            seen.add("turn-right")
        if angle_step == 354:
            seen.add("turn-left")
        if row[ALIVE] == "1" and before[ALIVE] == "1":
            if row[PLAYER_X] != before[PLAYER_X]:
                seen.add("walk-x")
            if row[PLAYER_Z] != before[PLAYER_Z]:
                seen.add("walk-z")
        if int(row[SCORE_PLAYER]) > int(before[SCORE_PLAYER]):
            seen.add("player-prize")
        if int(row[SCORE_ROBOTS]) > int(before[SCORE_ROBOTS]):
            seen.add("robots-prize")
        if row[ALIVE] == "0" and before[ALIVE] == "1":
            seen.add("capture")
        if row[ALIVE] == "1" and before[ALIVE] == "0":
            seen.add("new-game")
        if row[LIGHT] != before[LIGHT]:
            seen.add("light")
    wanted = ["turn-right", "turn-left", "walk-x", "walk-z", "player-prize", "robots-prize", "capture",
              "new-game", "light"]
    return [w for w in wanted if w not in seen]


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


def frame_ticks(trace_text):
    """A tick with a robot in view while playing, and one during the flicker."""
    rows = trace_rows(trace_text)
    playing = [int(r[TICK]) for r in rows if r[ALIVE] == "1" and robot_in_view(r) and int(r[TICK]) > 5]
    flicker = [int(r[TICK]) for r in rows if r[ALIVE] == "0"]
    if not playing or not flicker:
        raise AssertionError("the script shows no robot in view (%d) or no flicker (%d)" % (len(playing), len(flicker)))
    return playing[len(playing) // 2], flicker[len(flicker) // 2]


def rgb_pixels(png_path, width, height):
    """The picture's RGB bytes, top row first."""
    data = subprocess.run(["/usr/bin/convert", png_path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=120).stdout
    if len(data) != width * height * 3:
        raise AssertionError("%s is not %d x %d" % (png_path, width, height))
    return data


def share_within(a, b, tolerance):
    """The share of pixels whose every channel is within the tolerance, and
    the largest difference of any channel."""
    pixels = len(a) // 3
    close = 0
    worst = 0
    for i in range(0, len(a), 3):
        d = max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
        if d <= tolerance:
            close += 1
        elif d > worst:
            worst = d
    return close / pixels, worst
