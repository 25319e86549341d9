#!/usr/bin/python3
"""The include rules' checker on small trees of its own, and on a copy of the
real tree with a wrong include planted in it.

    include_layers_test.py SOURCE_ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_layers  # noqa: E402

SOURCE_ROOT = None

# A tree that keeps every rule: each layer includes the layers below it.
CLEAN = {
    "gl/gl.h": "#include <GL/gl.h>\n",
    "files/files.h": "#include <cstdio>\n",
    "files/files_posix.cpp": '#include "files/files.h"\n#include <unistd.h>\n',
    "game/game.h": "#include <cstdint>\n",
    "game/trig.cpp": '#include "game/game.h"\n#include <quadmath.h>\n',
    "texture/texture.h": '#include "gl/gl.h"\n#include "files/files.h"\n',
    "vrml/vrml.h": '#include "texture/texture.h"\n#include "gl/gl.h"\n',
    "render/render.h": '#include "vrml/vrml.h"\n#include "game/game.h"\n',
    "shell/events.h": '#include "render/render.h"\n#include "texture/texture.h"\n',
    "shell/events.cpp": '#include "shell/events.h"\n#include "events_table.inc"\n',
    "shell/sdl/sdl_main.cpp": '#include "shell/events.h"\n#include "game/game.h"\n#include <SDL.h>\n',
    "shell/win32/win_main.cpp": '#include "shell/events.h"\n#include <windows.h>\n',
    "shell/web/web_main.cpp": '#include "shell/events.h"\n#include "gl/web/gl11.h"\n',
    "gl/web/gl11.h": "#include <cstddef>\n",
    "res/quibo.rc": '#include "quibo_version.h"\n#include "shell/win32/win_shell.h"\n',
    "offscreen/offscreen.cpp": '#include "gl/gl.h"\n#include <EGL/egl.h>\n',
    "tools/replay/replay_main.cpp": '#include "shell/sdl/sdl_main.h"\n#include "offscreen/offscreen.h"\n',
    "bench/tick_bench.cpp": '#include "tools/replay/replay_host.h"\n#include "game/game.h"\n',
    "tests/unit/game_test.cpp": '#include "tools/replay/replay_host.h"\n#include "tests/unit/fixture.h"\n',
    "data/readme.txt": '#include "tools/not_source.h"\n',
    # Scripts: Python through a path entry from its own folder, shell by what it sources.
    "bench/web_bench.py": 'import os\nHERE = os.path.dirname(os.path.abspath(__file__))\n'
                          'sys.path.insert(0, os.path.join(HERE, "..", "tools", "demos"))\nimport demos\n',
    "bench/timedemo_bench.sh": 'cd "$(dirname "$0")/.."\nsource tools/demos/demos.sh\n',
    "tools/demos/demos.py": "import subprocess\n",
    "tools/demos/demos.sh": 'here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)\n',
    "tools/web": "#!/usr/bin/env bash\nset -e\n",
    "shell/web/pack_page.py": "import gzip\n",
    "tests/e2e/e2e_lib.sh": 'source "$(dirname "$0")/../../tools/demos/demos.sh"\n',
}

# (file, line planted in it, what the failure names; None: still passes)
CASES = [
    ("shell/sdl/sdl_main.cpp", '#include "tools/replay/replay_script.h"', 'shell/sdl/ includes "tools/replay'),
    ("shell/events.cpp", '#include "tools/replay/replay_script.h"', 'shell/ includes "tools/replay'),
    ("game/game.cpp", '#include "shell/events.h"', 'game/ includes "shell/events.h" of shell/'),
    ("game/game.cpp", '#include "gl/gl.h"', 'game/ includes "gl/gl.h" of gl/'),
    ("render/scene.cpp", '#include "shell/platform.h"', 'render/ includes "shell/platform.h"'),
    ("vrml/vrml_draw.cpp", '#include "render/render.h"', 'vrml/ includes "render/render.h"'),
    ("demo/script.cpp", '#include "shell/events.h"', 'demo/ includes "shell/events.h" of shell/'),
    ("demo/script.cpp", '#include "render/render.h"', 'demo/ includes "render/render.h" of render/'),
    ("demo/script.cpp", "#include <GL/gl.h>", "demo/ includes <GL/gl.h>, not of the standard library"),
    ("demo/script.cpp", '#include "game/game.h"', None),
    ("vrml/vrml_draw.cpp", '#include "game/game.h"', 'vrml/ includes "game/game.h"'),
    ("texture/bmp_reader.cpp", '#include "vrml/vrml.h"', 'texture/ includes "vrml/vrml.h"'),
    ("gl/gl.h", '#include "files/files.h"', 'gl/ includes "files/files.h"'),
    ("files/files_posix.cpp", '#include "gl/gl.h"', 'files/ includes "gl/gl.h"'),
    ("shell/sdl/sdl_keys.cpp", '#include "shell/web/web_keys.h"', 'shell/sdl/ includes "shell/web/web_keys.h"'),
    ("shell/demo.cpp", '#include "shell/sdl/sdl_shell.h"', 'shell/ includes "shell/sdl/sdl_shell.h"'),
    ("shell/web/web_main.cpp", '#include "offscreen/offscreen.h"', 'shell/web/ includes "offscreen/'),
    ("shell/demo.cpp", '#include "tests/gl/gl_test.h"', "nothing outside tests/ includes tests/"),
    ("tools/replay/replay_main.cpp", '#include "tests/unit/trig_cases.h"', "nothing outside tests/ includes tests/"),
    ("bench/tick_bench.cpp", '#include "tests/unit/game_fixture.h"', "nothing outside tests/ includes tests/"),
    ("render/scene.cpp", '#include "../shell/events.h"', 'includes "../shell/events.h", in no layer'),
    ("shell/events.cpp", "#include EVENTS_HEADER", "an include these rules cannot read"),
    ("game/game.cpp", "#include <SDL.h>", "game/ includes <SDL.h>, not of the standard library"),
    ("render/scene.cpp", "#include <GL/gl.h>", "render/ includes <GL/gl.h>"),
    ("texture/bmp_reader.cpp", "#include <unistd.h>", "texture/ includes <unistd.h>"),
    ("input/keys.cpp", '#include "game/game.h"', "input/keys.cpp: in no layer"),
    # A folder whose name only begins like a layer's is not that layer.
    ("glx/glx_probe.cpp", '#include "gl/gl.h"', "glx/glx_probe.cpp: in no layer"),
    ("shellx/tool.sh", 'source "$(dirname "$0")/../tools/demos/demos.sh"', "shellx/tool.sh: in no layer"),
    ("gl/glx.cpp", '#include "glx/glx.h"', 'includes "glx/glx.h", in no layer'),
    # Scripts: nothing outside tests/ uses tests/; the page's scripts nothing of tools/.
    ("bench/web_bench.py", 'sys.path.insert(0, os.path.join(HERE, "..", "tests", "browser"))',
     'uses "tests/browser": nothing outside tests/ uses tests/'),
    ("bench/web_bench.py", "import tests.browser.traces", 'uses "tests": nothing outside tests/'),
    ("bench/web_bench.py", "from tests.browser import traces", 'uses "tests": nothing outside tests/'),
    ("tools/demos/demos.sh", 'source "$here/../../tests/e2e/xvfb.sh"', 'uses "tests/e2e/xvfb.sh": nothing outside'),
    ("tools/web", 'source "$(dirname "$0")/../tests/e2e/e2e_lib.sh"', 'uses "tests/e2e/e2e_lib.sh": nothing outside'),
    ("bench/timedemo_bench.sh", "source tests/e2e/xvfb.sh", 'uses "tests/e2e/xvfb.sh"'),
    ("bench/timedemo_bench.sh", '. "$root/tests/e2e/xvfb.sh"', 'uses "tests/e2e/xvfb.sh"'),
    ("shell/web/pack_page.py", 'sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools"))',
     'shell/web/ uses "tools" of tools/, which is not below it'),
    ("shell/web/pack_page.py", "import tools.demos.demos", 'shell/web/ uses "tools" of tools/'),
    ("tools/demos/demos.sh", 'source "$(dirname "${BASH_SOURCE[0]}")/../../bench/rows.sh"',
     'tools/ uses "bench/rows.sh" of bench/, which is not below it'),
    ("tools/demos/demos.sh", 'source "$HOME/lib.sh"', "these rules cannot place in a layer"),
    ("bench/timedemo_bench.sh", 'source "$root/tools/demos/demos.sh"', None),
    ("bench/web_bench.py", 'sys.path.insert(0, HERE)', None),
    ("tools/demos/demos.sh", "# source tests/e2e/xvfb.sh", None),
    # Down over several floors, and platform headers where a platform lives.
    ("shell/sdl/sdl_window.cpp", '#include "texture/texture.h"', None),
    ("tools/report/report_main.cpp", '#include "res/quibo_ids.h"', None),
    ("game/game.cpp", "  #  include <cmath>", None),
    ("shell/demo_file_posix.cpp", "#include <sys/file.h>", None),
    ("docs/notes.txt", '#include "tools/x.h"', None),
    ("build-web/gen.cpp", '#include "tools/x.h"', None),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "a", encoding="utf-8") as f:
            f.write(text)


class IncludeLayers(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="include_layers_")
        self.addCleanup(shutil.rmtree, self.dir)

    def test_a_tree_that_keeps_the_rules_passes(self):
        write_tree(self.dir, CLEAN)
        self.assertEqual(include_layers.check(self.dir, known=[]), ([], []))

    def test_each_planted_include(self):
        for path, line, failure in CASES:
            with self.subTest(path=path, line=line):
                root = os.path.join(self.dir, str(len(os.listdir(self.dir))))
                write_tree(root, CLEAN)
                write_tree(root, {path: line + "\n"})
                problems, _ = include_layers.check(root, known=[])
                if failure is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(failure, problems[0])
                    self.assertTrue(problems[0].startswith(path + ":"), problems[0])

    def test_a_known_include_is_reported_until_it_is_gone(self):
        write_tree(self.dir, CLEAN)
        write_tree(self.dir, {"shell/web/web_trace.cpp": '#include "tools/replay/replay_script.h"\n'})
        known = [("shell/web/web_trace.cpp", '"tools/replay/replay_script.h"')]
        self.assertEqual(include_layers.check(self.dir, known=known), ([], known))
        os.remove(os.path.join(self.dir, "shell/web/web_trace.cpp"))
        problems, _ = include_layers.check(self.dir, known=known)
        self.assertEqual(problems, ['shell/web/web_trace.cpp: no longer includes "tools/replay/replay_script.h": '
                                    "take it off the known list"])

    def test_a_layer_is_a_whole_folder_name(self):
        self.assertIsNone(include_layers.layer_of("glx/glx.cpp"))
        self.assertIsNone(include_layers.layer_of("testsuite/a.py"))
        self.assertEqual(include_layers.layer_of("gl/glx/a.cpp"), "gl")
        self.assertEqual(include_layers.layer_of("shell/sdlx/a.cpp"), "shell")
        self.assertEqual(include_layers.layer_of("shell/sdl/a.cpp"), "shell/sdl")

    def test_the_real_tree_with_planted_uses(self):
        """The program over a copy of the tree's sources and scripts: it
        passes, and fails on an include of tools/ from shell/ and of shell/
        from game/, a Python import of tests/ from bench/ and a shell script
        of tools/ that sources tests/."""
        copy = os.path.join(self.dir, "tree")
        for path in include_layers.sources(SOURCE_ROOT) + include_layers.scripts(SOURCE_ROOT):
            os.makedirs(os.path.dirname(os.path.join(copy, path)), exist_ok=True)
            shutil.copyfile(os.path.join(SOURCE_ROOT, path), os.path.join(copy, path))
        checker = [sys.executable, include_layers.__file__, copy]
        run = subprocess.run(checker, capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)

        self.assertIn("bench/web_bench.py", include_layers.scripts(copy))
        self.assertIn("tools/test", include_layers.scripts(copy))
        for path, line in [("shell/sdl/sdl_main.cpp", '#include "tools/replay/replay_options.h"'),
                           ("game/game.cpp", '#include "shell/events.h"'),
                           ("bench/web_bench.py", 'sys.path.insert(0, os.path.join(HERE, "..", "tests", "browser"))\n'
                                                  "import traces  # noqa: E402"),
                           ("tools/demos/demos.sh", 'source "$(dirname "${BASH_SOURCE[0]}")/../../tests/e2e/xvfb.sh"')]:
            with open(os.path.join(copy, path), "a", encoding="utf-8") as f:
                f.write(line + "\n")
        run = subprocess.run(checker, capture_output=True, text=True)
        self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
        failures = [l for l in run.stdout.splitlines() if l.startswith("FAIL: ")]
        self.assertEqual(len(failures), 4, run.stdout)
        self.assertRegex(failures[0], r'^FAIL: game/game\.cpp:\d+: game/ includes "shell/events\.h" of shell/')
        self.assertRegex(failures[1], r'^FAIL: shell/sdl/sdl_main\.cpp:\d+: shell/sdl/ includes '
                                      r'"tools/replay/replay_options\.h" of tools/')
        self.assertRegex(failures[2], r'^FAIL: bench/web_bench\.py:\d+: uses "tests/browser": nothing outside tests/')
        self.assertRegex(failures[3], r'^FAIL: tools/demos/demos\.sh:\d+: uses "tests/e2e/xvfb\.sh": nothing outside')


if __name__ == "__main__":
    SOURCE_ROOT = sys.argv.pop(1)
    unittest.main()
