#!/usr/bin/python3
"""The demo toolkit (tools/demos) on small demos and traces of its own: the
edits, what a trace lacks, the result line in Python and in bash alike.

    demos_test.py
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLKIT = os.path.join(HERE, "..", "..", "tools", "demos")
sys.path.insert(0, TOOLKIT)
import demos  # noqa: E402

HEADER = "# quibo demo version 1\n# program quibo-replay\n# size 640x480\n# filter bilinear\n# fullscreen 0\n"
DEMO = HEADER + ("tick 20\ndown 39\ntick 80\n# checkpoint 100 0 1 00000000000000ab\nup 39\ntick 100\n"
                 "# checkpoint 200 0 1 0000000000000000\nchar 27\n")
RESULT = "300 frames in 1.234 s: 243.1 frames a second (slowest 5.0 ms, 99th percentile 4.1 ms)"


def row(tick, x=0.0, z=0.0, angle=0.0, prize=(1.0, 1.0), alive=1, scores=(0, 0), light=1.0):
    """A trace line's fields, as the replay tool prints them."""
    fields = ["tick", str(tick), repr(x), repr(z), repr(angle)] + ["0"] * 3 + [repr(prize[0]), repr(prize[1])]
    fields += ["0"] * 5 + [str(alive), str(scores[0]), str(scores[1])] + ["0"] * 6 + [repr(light)]
    return " ".join(fields)


class Edits(unittest.TestCase):
    def test_cut_ends_at_the_checkpoint_with_esc(self):
        self.assertEqual(demos.cut(DEMO, 100), HEADER + "tick 20\ndown 39\ntick 80\n"
                         "# checkpoint 100 0 1 00000000000000ab\nchar 27\n")
        self.assertIsNone(demos.cut(DEMO, 150))

    def test_change_hash_changes_that_checkpoint_only(self):
        for tick, line, hash_ in [(100, 9, "0000000000000000"), (200, 12, "0000000000000001")]:
            with self.subTest(tick=tick):
                text, number = demos.change_hash(DEMO, tick)
                self.assertEqual(number, line)
                self.assertEqual(text.splitlines()[line - 1].split()[5], hash_)
                self.assertEqual(sum(a != b for a, b in zip(text.splitlines(), DEMO.splitlines())), 1)
        self.assertIsNone(demos.change_hash(DEMO, 300))

    def test_change_turn_names_the_next_checkpoint(self):
        text, tick = demos.change_turn(DEMO)
        self.assertEqual(tick, 100)
        self.assertEqual(text, DEMO.replace("down 39\n", "down 37\n"))
        self.assertIsNone(demos.change_turn(HEADER + "tick 5\n"))

    def test_settings_change_the_header_only(self):
        text = demos.with_settings(DEMO, size="1024x768", bilinear=0, full_screen=1, program="an older one")
        self.assertEqual(text, DEMO.replace("# program quibo-replay", "# program an older one")
                         .replace("640x480", "1024x768").replace("bilinear", "nearest")
                         .replace("# fullscreen 0", "# fullscreen 1"))


class Traces(unittest.TestCase):
    def test_each_thing_a_game_shows_is_missed_alone(self):
        story = [row(1), row(2, angle=6.0), row(3, angle=90.0), row(4, angle=84.0), row(5, angle=180.0),
                 row(6, x=0.5, angle=180.0), row(7, x=0.5, z=0.5, angle=180.0, scores=(1, 0)),
                 row(8, x=0.5, z=0.5, angle=180.0, scores=(1, 1)), row(9, alive=0, scores=(1, 1)),
                 row(10, alive=0, prize=(2.0, 3.0), scores=(1, 1)), row(11, prize=(2.0, 3.0), light=0.5)]
        trace = "\n".join(story) + "\nclosed\n"
        self.assertEqual(demos.missing(trace, list(demos.SHOWS)), [])
        self.assertEqual(demos.missing(trace, demos.STORY), [])
        self.assertEqual(demos.missing(trace, demos.LIVE_GAME), [])
        # Each row taken away loses what it alone shows.
        lost = {1: ["turn-right"], 2: ["turn-left", "facing-x"], 10: ["new-game", "light"]}
        for index, words in lost.items():
            with self.subTest(row=index + 1):
                cut = "\n".join(story[:index] + story[index + 1:])
                self.assertEqual(demos.missing(cut, list(demos.SHOWS)), words)
        # A prize that stays where the capture found it.
        still = story[:9] + [row(10, alive=0, scores=(1, 1)), row(11, light=0.5)]
        self.assertEqual(demos.missing("\n".join(still), list(demos.SHOWS)), ["prize-placed-after-a-capture"])
        self.assertEqual(demos.missing("\n".join(story[:8]), ["capture", "new-game", "light"]),
                         ["capture", "new-game", "light"])


class ResultLine(unittest.TestCase):
    def test_python_and_bash_read_it_alike(self):
        lines = [RESULT, RESULT.replace("1.234", "1.23"), "x" + RESULT, RESULT + " ", "300 frames"]
        for line in lines:
            with self.subTest(line=line):
                match = re.match(demos.RESULT_LINE, line)
                shell = subprocess.run(["bash", "-c", 'source "$1"; demos_frames "$2" && demos_fps "$2"', "-",
                                        os.path.join(TOOLKIT, "demos.sh"), line], capture_output=True, text=True)
                if line == RESULT:
                    self.assertEqual((match.group(1), match.group(2)), ("300", "243.1"))
                    self.assertEqual(shell.stdout, "300\n243.1\n")
                else:
                    self.assertIsNone(match)
                    self.assertNotEqual(shell.returncode, 0)
                    self.assertEqual(shell.stdout, "")

    def test_the_command_edits_files(self):
        with tempfile.TemporaryDirectory() as work:
            path = os.path.join(work, "demo.txt")
            demos.write(path, DEMO)
            out = os.path.join(work, "out.txt")
            run = subprocess.run([sys.executable, os.path.join(TOOLKIT, "demos.py"), "change-hash", path, "200", out],
                                 capture_output=True, text=True)
            self.assertEqual((run.returncode, run.stdout), (0, "12\n"))
            self.assertEqual(demos.read(out), demos.change_hash(DEMO, 200)[0])
            run = subprocess.run([sys.executable, os.path.join(TOOLKIT, "demos.py"), "cut", "150", path, out])
            self.assertEqual(run.returncode, 1)


if __name__ == "__main__":
    unittest.main()
