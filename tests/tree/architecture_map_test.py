#!/usr/bin/python3
"""The map test on small trees of its own, and on a copy of the real tree's
file names and map with a file planted or left out.

    architecture_map_test.py SOURCE_ROOT
"""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import architecture_map  # noqa: E402

SOURCE_ROOT = None

MAP = """# Architecture

The recorder is `shell/recorder.cpp`.

## The map

```
game/        game.h, game.cpp
shell/       events.cpp, keys.h: the vocabulary
             input.cpp (keys)
shell/sdl/   sdl_main.cpp
```
"""

FILES = ["game/game.h", "game/game.cpp", "shell/events.cpp", "shell/keys.h", "shell/input.cpp",
         "shell/recorder.cpp", "shell/sdl/sdl_main.cpp", "shell/CMakeLists.txt", "res/quibo.ico",
         "data/floor.wrl", "tests/unit/game_test.cpp", "bench/tick_bench.cpp"]


def make_tree(root, files, text):
    for path in files:
        os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
        open(os.path.join(root, path), "w").close()
    os.makedirs(os.path.join(root, "docs"), exist_ok=True)
    with open(os.path.join(root, "docs/ARCHITECTURE.md"), "w") as f:
        f.write(text)


class MapTest(unittest.TestCase):
    def problems(self, files, text):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root, files, text)
            return architecture_map.check(root)

    def test_every_file_named(self):
        # Build files, images, data, tests and benchmarks need no line.
        self.assertEqual(self.problems(FILES, MAP), [])

    def test_files_left_out(self):
        cases = [
            # (file added, map text, the file the failure names)
            ("shell/player.cpp", MAP, "shell/player.cpp"),
            # A name in another folder's entry does not name it.
            ("shell/sdl/input.cpp", MAP, "shell/sdl/input.cpp"),
            # Nor does a longer name that begins with it, or its bare stem.
            ("shell/recorder.h", MAP, "shell/recorder.h"),
            ("shell/sdl/sdl_main.h", MAP.replace("sdl_main.cpp", "sdl_main.cpp, sdl_main.h.in, sdl_main"),
             "shell/sdl/sdl_main.h"),
            ("tools/replay/replay_main.cpp", MAP, "tools/replay/replay_main.cpp"),
            ("demo/script.py", MAP, "demo/script.py"),
        ]
        for added, text, named in cases:
            with self.subTest(added=added):
                problems = self.problems(FILES + [added], text)
                self.assertEqual(len(problems), 1, problems)
                self.assertIn(named + ": named nowhere", problems[0])

    def test_no_map(self):
        self.assertIn("has no map", self.problems(FILES, MAP.replace("## The map", "## Files"))[0])
        with tempfile.TemporaryDirectory() as root:
            self.assertIn("is missing", architecture_map.check(root)[0])

    def test_real_tree(self):
        with open(os.path.join(SOURCE_ROOT, "docs/ARCHITECTURE.md"), encoding="utf-8") as f:
            text = f.read()
        files = architecture_map.product_files(SOURCE_ROOT)
        self.assertIn("shell/options.cpp", files)
        self.assertEqual(self.problems(files, text), [])
        # A new file without its line, and a line taken out of the map.
        self.assertEqual(self.problems(files + ["shell/new_room.cpp"], text),
                         ["shell/new_room.cpp: named nowhere in docs/ARCHITECTURE.md"])
        left_out = text.replace("recorder.cpp", "recorder")
        self.assertEqual(self.problems(files, left_out),
                         ["shell/recorder.cpp: named nowhere in docs/ARCHITECTURE.md"])


if __name__ == "__main__":
    SOURCE_ROOT = sys.argv.pop(1)
    unittest.main()
