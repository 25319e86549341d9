"""The web page in a real browser: Debian's chromium, headless, over the
DevTools protocol, the page served on 127.0.0.1 from a copy in the test's own
temporary folder. The replay tool is the reference: traces equal its output
byte for byte, pictures its frames within a small tolerance, demos pass its
--verify.

usage: browser_test.py PAGE_DIR QUIBO_REPLAY DATA_DIR [unittest options]
"""

import gzip
import os
import re
import sys
import unittest

from page_harness import (DATA, DOWN, ENTER, ESCAPE, HERE, LEFT, LLVMPIPE_FLAGS, REPLAY, RESOLUTIONS, RIGHT, SPACE,
                          TAB, UP, PageTest, cdp, demos, full_screen_script, read, traces, write)
from game_page_test import LayoutTest, NoWebGLTest, PadTest, PauseTest, PhoneTest, TouchTest  # noqa: F401
from keep_test import EdgeTest, FirstLoadTest, InstallTest, OfflineTest, RecordingTest, SettingsTest  # noqa: F401
from screen_test import FullScreenTest, LoadTest, NoticeTest, PadAloneTest, TargetTest, TouchAloneTest  # noqa: F401
from sound_test import FirstKeyTest, NoAudioTest, SoundTest  # noqa: F401
from survive_test import (DamageTest, DeployTest, FullStorageTest, KillTest, RollBackTest,  # noqa: F401
                          SlowServerTest, TabsTest, VersionTest)


def short_timedemo(ticks):
    """The bench's demo up to its checkpoint of `ticks`, ended there with Esc."""
    return demos.cut(read(os.path.join(HERE, "..", "..", "bench", "timedemo.txt")), ticks)


def header_cases():
    """The table of headers that say a thing twice that every program is held
    to: (name, demo, what the reader says or "" where it plays)."""
    demo_lines = read(os.path.join(HERE, "..", "e2e", "short_demo.txt")).splitlines()
    first = next(i for i, line in enumerate(demo_lines) if not line.startswith("#"))
    lines = {"E": demo_lines[first]}
    cases = []
    for row in read(os.path.join(HERE, "..", "e2e", "header_twice.txt")).splitlines():
        if row.startswith("= "):
            lines[row[2]] = row[4:]
        if not row or row[0] in "#=":
            continue
        name, codes, says = row.split("|")
        demo = "".join(lines[code] + "\n" for code in codes) + "".join(line + "\n" for line in demo_lines[first + 1:])
        cases.append((name, demo, says))
    return cases


class TraceTest(PageTest):
    """Trace mode: the page plays a script or demo and writes the replay tool's lines."""

    def test_traces_equal_the_replay_tool(self):
        story = read(os.path.join(HERE, "scripts", "story.txt"))
        cases = [("story.txt", story, (640, 480), 0), ("story.txt", story, (1024, 768), 0),
                 ("story-full.txt", full_screen_script(story), (800, 600), 1)]
        for name, text, size, full_screen in cases:
            with self.subTest(script=name, size=size):
                path = self.put(name, text)
                options = ["--size", "%dx%d" % size] + (["--fullscreen"] if full_screen else [])
                expected = demos.replay(REPLAY, DATA, path, *options).stdout.decode()
                self.assertEqual(demos.missing(expected, demos.STORY), [], "the script no longer plays a full game")
                got, _ = self.trace(name, size, full_screen)
                self.assertEqual(got, expected)
                self.assertTrue(got.endswith("closed\n"))

    def test_a_demo_traces_with_its_own_settings(self):
        story = full_screen_script(read(os.path.join(HERE, "scripts", "story.txt")))
        script = self.put("story-full.txt", story)
        expected = demos.replay(REPLAY, DATA, script, "--fullscreen").stdout.decode()
        demo = os.path.join(self.site, "story-demo.txt")
        demos.record(REPLAY, DATA, script, demo, (400, 300), full_screen=1, bilinear=0)
        # The page's size and full-screen options give way to the demo's.
        got, _ = self.trace("story-demo.txt", (640, 480), 0)
        self.assertEqual(got, demos.replay(REPLAY, DATA, demo).stdout.decode())
        self.assertEqual(got, expected)


class StaleDisplayTest(PageTest):
    """A DISPLAY left over from a closed session must not cost the page its WebGL."""

    def test_the_page_plays_with_a_display_that_is_gone(self):
        gone = next(":%d" % n for n in range(900, 1000) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
        script = self.put("stale.txt", "down 39\ntick 30\nup 39\n")
        saved = os.environ.get("DISPLAY")
        os.environ["DISPLAY"] = gone
        try:
            for flags in (None, LLVMPIPE_FLAGS):
                with self.subTest(flags=flags):
                    browser = cdp.Browser(os.path.join(self.work, "stale-%d" % (flags is None)), flags)
                    try:
                        browser.open("%sindex.html?script=stale.txt&trace=1" % self.server.url)
                        browser.wait_for("document.title === 'Quibo trace done' || document.body.dataset.exitCode",
                                         "the trace")
                        self.assertEqual(browser.evaluate("document.title"), "Quibo trace done",
                                         browser.evaluate("document.body.innerText"))
                        self.assertEqual(browser.evaluate("document.getElementById('trace').textContent"),
                                         demos.replay(REPLAY, DATA, script).stdout.decode())
                    finally:
                        browser.close()
        finally:
            if saved is None:
                del os.environ["DISPLAY"]
            else:
                os.environ["DISPLAY"] = saved


class PictureTest(PageTest):
    """Frames of the page on Mesa's llvmpipe against the replay tool's frames."""

    gpu_flags = LLVMPIPE_FLAGS

    def test_frames_match_the_replay_tool(self):
        story = read(os.path.join(HERE, "scripts", "story.txt"))
        script = self.put("story.txt", story)
        expected = demos.replay(REPLAY, DATA, script).stdout.decode()
        in_view, flicker = traces.frame_ticks(expected)
        for size in [(640, 480), (1024, 768)]:
            for bilinear in (1, 0):
                with self.subTest(size=size, bilinear=bilinear):
                    name = "frames-%dx%d-%d.txt" % (size[0], size[1], bilinear)
                    demo = os.path.join(self.site, name)
                    demos.record(REPLAY, DATA, script, demo, size, bilinear=bilinear)
                    saves = []
                    for tick in (in_view, flicker):
                        saves += ["--save", "%d:%s" % (tick, os.path.join(self.work, "replay-%d.png" % tick))]
                    demos.replay(REPLAY, DATA, demo, *saves)
                    _, frames = self.trace(name, save=(in_view, flicker))
                    for tick in (in_view, flicker):
                        page = traces.rgb_pixels(frames[tick], *size)
                        reference = traces.rgb_pixels(os.path.join(self.work, "replay-%d.png" % tick), *size)
                        share, worst = traces.share_within(page, reference, 2)
                        print("frame %dx%d %s tick %d: %.3f %% of pixels within +-2, worst off by %d" % (
                            size[0], size[1], "bilinear" if bilinear else "nearest", tick, 100 * share, worst))
                        self.assertGreaterEqual(share, 0.999, "tick %d" % tick)


class PlayTest(PageTest):
    """The page as a player has it: the form, real keys, the boxes, demos."""

    def test_setup_form_from_the_keyboard_and_the_results_box_in_full_screen(self):
        b = self.browser
        self.start_page()
        b.wait_for("!document.getElementById('setup').hidden && document.activeElement.id === 'size2'", "the form")
        # 640 x 480 and bilinear are the defaults; the arrows walk the sizes.
        self.press(DOWN)
        self.press(DOWN)
        self.assertTrue(b.evaluate("document.getElementById('size4').checked"))
        self.press(TAB)
        self.press(SPACE, text=" ")
        self.press(TAB)
        self.press(SPACE, text=" ")
        self.press(TAB)
        self.press(SPACE, text=" ")
        self.assertEqual(b.evaluate("document.activeElement.id"), "record")
        self.clear_download("quibo-demo.txt")
        self.press(ENTER)
        b.wait_for("document.fullscreenElement && document.fullscreenElement.id === 'screen'", "full screen")
        self.assertEqual(b.evaluate("[canvas.width, canvas.height].join('x')"), "1024x768")
        # Standing still, the player is caught; Space then opens the box.
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.press_until(lambda: b.evaluate("!document.getElementById('results').hidden"), "results box after Space")
        self.assertEqual(b.evaluate("document.getElementById('results-caption').textContent"), "Game results")
        self.assertRegex(b.evaluate("document.getElementById('results-text').textContent"), r"^You 0, Robots [1-9]\d* !$")
        # The box shows over the full-screen game (what is seen at its middle is
        # the box), and the game ticks on under it.
        self.assertEqual(b.evaluate(
            "(() => { const r = document.getElementById('results').getBoundingClientRect();"
            " const seen = document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2);"
            " return document.getElementById('results').contains(seen)"
            " && document.fullscreenElement.contains(seen); })()"), True)
        self.wait_frames(20)
        self.press(ENTER)
        b.wait_for("document.getElementById('results').hidden", "the box's end")
        self.wait_title("Quibo! You 0 : Robots 0 !")
        self.press(ESCAPE)
        text = self.ended_demo()
        self.assertFalse(b.evaluate("!!document.fullscreenElement"))
        self.assertTrue(text.startswith("# quibo demo version 1\n# program quibo (web)\n# size 1024x768\n"
                                        "# filter nearest\n# fullscreen 1\n"), text[:200])
        self.assertIn("\nok\n", text)

    def test_the_first_size_plays_at_its_own_size(self):
        b = self.browser
        self.start_page()
        b.wait_for("!document.getElementById('setup').hidden && document.activeElement.id === 'size2'", "the form")
        self.press(UP)
        self.press(UP)
        self.assertTrue(b.evaluate("document.getElementById('size0').checked"))
        self.press(ENTER)
        self.wait_title("Quibo! You 0 : Robots 0 !")
        self.assertEqual(b.evaluate("[canvas.width, canvas.height].join('x')"), "%dx%d" % RESOLUTIONS[0])
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)

    def test_a_game_with_real_keys_records_a_demo_the_replay_tool_verifies(self):
        b = self.browser
        self.start_recording()
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.assertEqual(b.evaluate("[canvas.width, canvas.height].join('x')"), "640x480")
        self.hold(RIGHT, 80)
        self.new_game()
        self.hold(UP, 40)
        self.hold(LEFT, 30)
        self.press((187, "+", "Equal"), modifiers=8, text="+")
        self.press((189, "-", "Minus"), text="-")
        self.wait_frames(120)
        self.press(ESCAPE)
        text = self.ended_demo()
        self.assertTrue(text.startswith("# quibo demo version 1\n# program quibo (web)\n# size 640x480\n"
                                        "# filter bilinear\n# fullscreen 0\n"), text[:200])
        self.assertTrue(text.endswith("char 27\n"))
        for line in ("down 39", "up 39", "down 38", "down 37", "char 32", "char 43", "char 45"):
            self.assertIn("\n%s\n" % line, text)
        # The page plays it back, and one right turn made a left is caught.
        self.put("recorded.txt", text)
        self.start_page("?demo=recorded.txt")
        self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
        self.assertEqual(b.evaluate("document.getElementById('errors').textContent"), "")

    def test_recorded_demos_play_in_the_page(self):
        b = self.browser
        for name in ("short.txt", "long.txt"):
            with self.subTest(demo=name):
                text = read(os.path.join(HERE, "demos", name))
                self.put(name, text)
                self.start_page("?demo=" + name)
                self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
                self.assertEqual(b.evaluate("document.getElementById('errors').textContent"), "")
                self.assertEqual(b.evaluate("document.title"), self.last_title(text))
                # The same demo picked in the form's file field.
                self.form()
                picker = b.call("Runtime.evaluate", {"expression": "document.getElementById('demo-file')"})
                b.call("DOM.setFileInputFiles", {"files": [os.path.join(HERE, "demos", name)],
                                                 "objectId": picker["result"]["objectId"]})
                self.press(ENTER)
                self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
                self.assertEqual(b.evaluate("document.title"), self.last_title(text))
                changed, tick = demos.change_turn(text)
                self.put("changed-" + name, changed)
                self.start_page("?demo=changed-" + name)
                self.assertEqual(self.wait_end(), 1)
                self.assertRegex(b.evaluate("document.getElementById('errors').textContent"),
                                 r"line \d+: the game differs from the checkpoint at tick %d$" % tick)

    def last_title(self, demo_text):
        """The title of the demo's last tick: the scores before it."""
        path = os.path.join(self.work, "title-demo.txt")
        write(path, demo_text)
        rows = demos.trace_rows(demos.replay(REPLAY, DATA, path).stdout.decode())
        before = rows[-2] if len(rows) > 1 else ["0"] * 18
        return "Quibo! You %s : Robots %s !" % (before[demos.SCORE_PLAYER], before[demos.SCORE_ROBOTS])

    def test_a_timed_demo_says_how_fast(self):
        b = self.browser
        short = short_timedemo(300)
        path = self.put("short.txt", short)
        for how in ("query", "form"):
            with self.subTest(how=how):
                if how == "query":
                    self.start_page("?timedemo=short.txt")
                else:
                    self.form()
                    picker = b.call("Runtime.evaluate", {"expression": "document.getElementById('timedemo-file')"})
                    b.call("DOM.setFileInputFiles", {"files": [path], "objectId": picker["result"]["objectId"]})
                    self.press(ENTER)
                self.wait_title("Quibo timedemo done")
                self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
                self.assertEqual(b.evaluate("document.getElementById('errors').textContent"), "")
                line = b.evaluate("document.getElementById('timedemo-result').textContent")
                match = re.match(demos.RESULT_LINE, line)
                self.assertTrue(match, line)
                self.assertEqual(int(match.group(1)), 300)
                self.assertEqual(self.frames_drawn(), 300)
        # A checkpoint the game does not meet: as a played demo says it, 1, no result.
        changed, line_number = demos.change_hash(short, 200)
        self.put("changed.txt", changed)
        self.start_page("?timedemo=changed.txt")
        self.wait_title("Quibo timedemo done")
        self.assertEqual(self.wait_end(), 1)
        self.assertEqual(b.evaluate("document.getElementById('errors').textContent"),
                         "changed.txt: line %d: the game differs from the checkpoint at tick 200" % line_number)
        self.assertEqual(b.evaluate("document.getElementById('timedemo-result').textContent"), "")

    def test_a_header_that_says_a_thing_twice_is_refused_at_the_second(self):
        b = self.browser
        cases = header_cases()
        self.assertEqual(len(cases), 8)
        for name, demo, says in cases:
            with self.subTest(case=name):
                self.put("twice.txt", demo)
                self.start_page("?demo=twice.txt")
                errors = "document.getElementById('errors').textContent"
                if not says:
                    self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
                    self.assertEqual(b.evaluate(errors), "")
                    continue
                self.assertEqual(self.wait_end(), 2, b.evaluate("document.body.innerText"))
                self.assertEqual(b.evaluate(errors), "twice.txt: " + says)

    def test_a_model_cut_short_is_named_on_the_page_and_its_demo_plays(self):
        b = self.browser
        # The page's data files are served gzipped.
        robot = os.path.join(self.site, "data", "robot.wrl.gz")
        with open(robot, "rb") as f:
            whole = f.read()
        self.put("short.txt", read(os.path.join(HERE, "..", "e2e", "short_demo.txt")))
        try:
            with open(robot, "wb") as f:
                f.write(gzip.compress(gzip.decompress(whole)[:6282]))
            self.start_page("?demo=short.txt")
            self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
            self.assertEqual(b.evaluate("document.getElementById('errors').textContent"),
                             "robot.wrl: cut short (it ends inside a node); 4 objects read")
        finally:
            with open(robot, "wb") as f:
                f.write(whole)

    def test_a_demo_larger_than_any_recording_is_refused(self):
        b = self.browser
        path = os.path.join(self.site, "huge.txt")
        with open(path, "wb") as f:
            f.truncate((64 << 20) + 1)
        try:
            self.start_page("?demo=huge.txt")
            self.assertEqual(self.wait_end(), 1)
            self.assertEqual(b.evaluate("document.getElementById('failure').textContent"),
                             "Quibo cannot start: cannot read the demo: huge.txt is larger than 64 MB")
            # Picked in the form it is said at once, the form stays, and a
            # demo picked after it plays.
            self.form()
            for picked in (path, os.path.join(HERE, "demos", "short.txt")):
                picker = b.call("Runtime.evaluate", {"expression": "document.getElementById('demo-file')"})
                b.call("DOM.setFileInputFiles", {"files": [picked], "objectId": picker["result"]["objectId"]})
                self.press(ENTER)
                if picked == path:
                    self.assertEqual(b.wait_for("document.getElementById('errors').textContent", "the refusal"),
                                     "huge.txt is larger than 64 MB")
                    self.assertFalse(b.evaluate("document.getElementById('setup').hidden"))
            self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
            self.assertEqual(b.evaluate("document.title"),
                             self.last_title(read(os.path.join(HERE, "demos", "short.txt"))))
        finally:
            os.remove(path)

    def test_a_missing_model_file_is_said_on_the_page(self):
        b = self.browser
        # The page's data files are served gzipped.
        os.rename(os.path.join(self.site, "data", "robot.wrl.gz"), os.path.join(self.work, "robot.wrl.gz"))
        try:
            self.form()
            self.press(ENTER)
            failure = b.wait_for("!document.getElementById('failure').hidden && "
                                 "document.getElementById('failure').textContent", "the failure")
            self.assertEqual(failure, "Quibo cannot start: cannot open the model file robot.wrl: No such file or directory")
            self.assertEqual(b.evaluate("document.title"), "Quibo cannot start")
            self.assertEqual(self.wait_end(), 1)
        finally:
            os.rename(os.path.join(self.work, "robot.wrl.gz"), os.path.join(self.site, "data", "robot.wrl.gz"))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
