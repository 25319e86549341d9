"""The page's screen as a player has it on every layout: full screen that
fills the screen (the picture the largest that fits, centred, the buttons
beside it), the notices over the picture (the canvas's pixels the game's
alone), a whole game by touch alone, a whole visit by a pad alone, and
targets a finger can hit on a phone."""

import json
import os

from page_harness import ENTER, ESCAPE, HERE, traces
from game_page_test import NEW_GAME, PAD_BACK, PAD_SOUTH, PAD_START, PAD_UP, PHONE, PHONE_ON_ITS_SIDE, \
    GamePageTest, artefact

PAD_DOWN, PAD_NORTH = 13, 3
F11 = (122, "F11", "F11")
P = (80, "p", "KeyP")

DESKTOP = {"width": 1366, "height": 768, "deviceScaleFactor": 1, "mobile": False, "screenWidth": 1366, "screenHeight": 768}
LARGE_DESKTOP = {"width": 1920, "height": 1080, "deviceScaleFactor": 1, "mobile": False, "screenWidth": 1920,
                 "screenHeight": 1080}
LAYOUTS = [("phone-portrait", PHONE), ("phone-landscape", PHONE_ON_ITS_SIDE), ("desktop", DESKTOP),
           ("large-desktop", LARGE_DESKTOP)]

# Every control the player can reach, by the element a finger hits (a box's label).
TARGETS = """[...document.querySelectorAll('#unfinished a, #unfinished button, #setup input, #setup button, \
#screen button, #actions .button')].filter((e) => e.getClientRects().length &&
    (!document.fullscreenElement || document.fullscreenElement.contains(e))).map((e) => {
    const r = (e.closest('label') || e).getBoundingClientRect();
    return {name: e.id || e.dataset.control || e.textContent, width: r.width, height: r.height, bottom: r.bottom};
})"""


def kept_recording():
    """A recording an earlier visit left, as an older build kept one (the page
    takes it into its own store): a real game's first 100 ticks, which verify."""
    with open(os.path.join(HERE, "demos", "short.txt")) as f:
        lines = f.read().splitlines(keepends=True)
    end = next(i for i, line in enumerate(lines) if line.startswith("# checkpoint 100 "))
    text = "".join(lines[:end + 1])
    return ("localStorage.setItem('quibo.recording.old', JSON.stringify({chunks: 1, tick: 100}));"
            " localStorage.setItem('quibo.recording.old.0', %s)" % json.dumps(text))


KEPT = kept_recording()


def largest_box(width, height):
    """The largest 4:3 box that fits, centred: x, y, width, height."""
    w, h = min(width, height * 4 / 3), min(height, width * 3 / 4)
    return (width - w) / 2, (height - h) / 2, w, h


def overlaps(a, b):
    return a["x"] < b["x"] + b["width"] and b["x"] < a["x"] + a["width"] and \
        a["y"] < b["y"] + b["height"] and b["y"] < a["y"] + a["height"]


class ScreenPageTest(GamePageTest):
    def rects(self, selector):
        return self.browser.evaluate(
            "[...document.querySelectorAll(%r)].filter((e) => e.getClientRects().length).map((e) => {"
            " const r = e.getBoundingClientRect(); return {x: r.x, y: r.y, width: r.width, height: r.height}; })" % selector)

    def screenshot_pixels(self, name, width, height):
        self.screenshot(name)
        return traces.rgb_pixels(artefact(name), width, height)

    def animation_frames(self, count=3):
        self.browser.evaluate("new Promise((done) => { let n = 0; const f = () => ++n >= %d ? done() :"
                              " requestAnimationFrame(f); requestAnimationFrame(f); })" % count)

    def shown_text(self, selector):
        """The notice's words as the player sees them (the lines for other inputs are not shown)."""
        return self.browser.evaluate("document.querySelector(%r).innerText.replace(/\\s+/g, ' ').trim()" % selector)


class FullScreenTest(ScreenPageTest):
    """Full screen on phones and desktops (a touch screen: the buttons shown)."""

    touch = True

    def check_layout(self, name, device):
        b = self.browser
        width, height = device["width"], device["height"]
        b.call("Emulation.setDeviceMetricsOverride", device)
        self.form()
        b.evaluate("document.getElementById('fullscreen').checked = true; document.getElementById('start').focus()")
        self.press(ENTER)
        b.wait_for("document.fullscreenElement && document.fullscreenElement.id === 'screen'"
                   " && document.getElementById('screen').classList.contains('full')", "full screen")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.wait_frames(5)
        self.assertEqual(b.evaluate("[innerWidth, innerHeight].join('x')"), "%dx%d" % (width, height))
        picture = self.rect("#picture")
        x, y, w, h = largest_box(width, height)
        for got, want in zip((picture["x"], picture["y"], picture["width"], picture["height"]), (x, y, w, h)):
            self.assertLessEqual(abs(got - want), 1, "%s: the picture at %s, not %s" % (name, picture, (x, y, w, h)))
        self.assertEqual(self.rect("#canvas"), picture, "the canvas fills the picture's box")
        controls = self.rects("#screen button")
        self.assertEqual(len(controls), 12, "nine touch buttons and three tools")
        middle = {"x": x + w / 4, "y": y + h / 4, "width": w / 2, "height": h / 2}
        for r in controls:
            self.assertFalse(overlaps(r, middle), "%s: a control over the picture's middle: %s" % (name, r))
            self.assertTrue(r["x"] >= 0 and r["y"] >= 0 and r["x"] + r["width"] <= width
                            and r["y"] + r["height"] <= height, "%s: a control off the screen: %s" % (name, r))
        # Nothing but the picture and the controls on the black: no outline, no stray line.
        pixels = self.screenshot_pixels("full-%s.png" % name, width, height)
        # A button may be drawn up to a pixel off its layout box (a layer of its own, placed at a
        # fraction of a pixel); the picture is not.
        boxes = [(int(r["x"]) - grow, int(r["y"]) - grow, -int(-(r["x"] + r["width"])) + grow,
                  -int(-(r["y"] + r["height"])) + grow) for r, grow in [(picture, 0)] + [(c, 1) for c in controls]]
        stray = []
        for row in range(height):
            row_pixels = pixels[row * width * 3:(row + 1) * width * 3]
            covered = sorted((left, right) for left, top, right, bottom in boxes if top <= row < bottom)
            at = 0
            for left, right in covered + [(width, width)]:
                if left > at and row_pixels[at * 3:left * 3] != bytes(3 * (left - at)):
                    first = next(i for i in range(at, left) if row_pixels[i * 3:i * 3 + 3] != bytes(3))
                    stray.append((first, row, tuple(row_pixels[first * 3:first * 3 + 3])))
                at = max(at, right)
            if len(stray) > 5:
                break
        self.assertEqual(stray, [], "%s: pixels that are neither the picture, a control nor black; the boxes %s" % (
            name, boxes))
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)
        self.assertFalse(b.evaluate("!!document.fullscreenElement"))

    def test_full_screen_fills_every_layout(self):
        for name, device in LAYOUTS:
            with self.subTest(layout=name):
                self.check_layout(name, device)


class NoticeTest(ScreenPageTest):
    """The score, the pause and a capture said over the picture, in full screen
    and windowed; the canvas keeps the game's pixels."""

    device = DESKTOP

    def test_notices_in_full_screen(self):
        b = self.browser
        self.form()
        b.evaluate("document.getElementById('start').focus()")
        self.press(ENTER)
        self.wait_title("Quibo! You 0 : Robots 1 !")
        # Windowed, a caught player is told how to go on with the keys.
        b.wait_for("!document.getElementById('caught').hidden", "the capture's notice")
        self.assertEqual(self.shown_text("#caught"), "Caught! Press Space for a new game.")
        self.press(F11)
        b.wait_for("document.fullscreenElement && document.getElementById('screen').classList.contains('full')",
                   "full screen by F11")
        picture = self.rect("#picture")
        for selector in ("#title", "#caught"):
            r = self.rect(selector)
            self.assertTrue(r["x"] >= picture["x"] and r["y"] >= picture["y"] and
                            r["x"] + r["width"] <= picture["x"] + picture["width"] and
                            r["y"] + r["height"] <= picture["y"] + picture["height"], "%s outside the picture" % selector)
        self.assertEqual(self.shown_text("#title"), "Quibo! You 0 : Robots 1 !")
        self.assertSeen("#caught", "full-caught.png")
        self.press(P, text="p")
        b.wait_for("!document.getElementById('paused').hidden", "the pause")
        self.assertEqual(self.shown_text("#paused"), "Paused. Press P to go on.")
        self.assertTrue(b.evaluate("document.getElementById('caught').hidden"), "one notice at a time")
        self.assertEqual(self.shown_text("#title"), "Quibo! You 0 : Robots 1 ! (paused)")
        self.assertSeen("#paused", "full-paused.png")
        self.press(P, text="p")
        b.wait_for("document.getElementById('paused').hidden", "the end of the pause")
        self.press(F11)
        b.wait_for("!document.fullscreenElement && !document.getElementById('screen').classList.contains('full')",
                   "the window again")
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)
        ended = b.evaluate("document.getElementById('ended').textContent")
        self.assertTrue(ended.startswith("The game has ended.") and "Play again" in ended, ended)
        self.assertNotIn("exit code", ended)

    def assertSeen(self, selector, name):
        """The screenshot has the notice's yellow words where it stands, and the score's white ones."""
        pixels = self.screenshot_pixels(name, DESKTOP["width"], DESKTOP["height"])
        for element, colour in ((selector, lambda r, g, b: r > 200 and g > 160 and b < 150),
                                ("#title", lambda r, g, b: min(r, g, b) > 200)):
            box = self.rect(element)
            seen = 0
            for row in range(int(box["y"]), int(box["y"] + box["height"])):
                for column in range(int(box["x"]), int(box["x"] + box["width"])):
                    at = (row * DESKTOP["width"] + column) * 3
                    seen += colour(*pixels[at:at + 3])
            self.assertGreater(seen, 50, "%s: no words seen in the screenshot %s" % (element, name))

    def test_the_canvas_holds_the_same_pixels_in_full_screen(self):
        """A demo played windowed and then in full screen: the frames of the same ticks are the same."""
        b = self.browser
        with open(os.path.join(HERE, "demos", "short.txt"), encoding="utf-8") as f:
            demo = f.read()
        self.put("notice-demo.txt", demo)
        # The page draws the last of the ticks due on each frame, so the two runs draw different
        # ticks: a wide range holds many that both drew.
        saves = ",".join(str(t) for t in range(100, 420))
        frames = []
        for full in (False, True):
            self.start_page("?demo=notice-demo.txt&save=" + saves)
            b.wait_for("QuiboPage.framesDrawn > 0", "the demo's first frame")
            if full:
                self.press(F11)
                b.wait_for("document.fullscreenElement && document.getElementById('screen').classList.contains('full')",
                           "full screen by F11")
                self.assertGreater(self.rect("#canvas")["width"], 1000)
            self.assertEqual(self.wait_end(), 0)
            frames.append(b.evaluate("QuiboPage.frames"))
        common = sorted(set(frames[0]) & set(frames[1]), key=int)
        self.assertGreater(len(common), 0, "no tick drawn in both runs")
        for tick in common:
            self.assertEqual(frames[0][tick], frames[1][tick], "tick %s" % tick)


class TouchAloneTest(ScreenPageTest):
    """A whole game on a phone by touch alone."""

    device = PHONE
    touch = True

    def test_a_whole_game_by_touch(self):
        b = self.browser
        self.form()
        self.tap("#record")
        self.assertTrue(b.evaluate("document.getElementById('record').checked"))
        self.clear_download("quibo-demo.txt")
        self.tap("#start")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        b.wait_for("!document.getElementById('caught').hidden", "the capture's notice")
        self.assertEqual(self.shown_text("#caught"), "Caught! Tap New game for a new game.")
        self.tap("#fullscreen-button")
        b.wait_for("document.fullscreenElement && document.getElementById('screen').classList.contains('full')",
                   "full screen by touch")
        self.new_game(lambda: self.tap("[data-control='%d']" % NEW_GAME))
        self.tap("#pause-button")
        b.wait_for("!document.getElementById('paused').hidden", "the pause")
        self.assertEqual(self.shown_text("#paused"), "Paused. Tap Go on to go on.")
        self.assertEqual(b.evaluate("document.getElementById('pause-button').textContent"), "Go on")
        self.tap("#pause-button")
        b.wait_for("document.getElementById('paused').hidden", "the end of the pause")
        self.wait_frames(10)
        self.tap("#fullscreen-button")
        b.wait_for("!document.fullscreenElement && !document.getElementById('screen').classList.contains('full')",
                   "the window again")
        self.tap("#end-button")
        text = self.ended_demo()
        self.assertTrue(text.endswith("char 27\n"), text[-200:])
        self.assertIn("\nchar 32\n", text)
        self.tap("#again")
        b.wait_for("!document.getElementById('setup').hidden", "the form again")
        self.assertTrue(b.evaluate("document.getElementById('record').checked"), "Record a demo is kept")


class PadAloneTest(ScreenPageTest):
    """A whole visit by a stand-in pad alone: the form, the game in full screen
    with its results box, a kept recording offered and taken, Play again."""

    pad = True

    def pad_tap(self, button):
        """A press outside play, where the page (not the game) reads the pad."""
        self.browser.evaluate("testPad.button(%d, true)" % button)
        self.animation_frames()
        self.browser.evaluate("testPad.button(%d, false)" % button)
        self.animation_frames()

    def pad_press(self, button):
        """A press in play, held for a few of the game's frames."""
        self.browser.evaluate("testPad.button(%d, true)" % button)
        self.wait_frames(3)
        self.browser.evaluate("testPad.button(%d, false)" % button)
        self.wait_frames(2)

    def focus_by_pad(self, element_id, button, condition=None):
        """The d-pad's button until the focus is on the element (or the condition holds)."""
        condition = condition or "document.activeElement.id === %r" % element_id
        for _ in range(12):
            if self.browser.evaluate(condition):
                return
            self.pad_tap(button)
        raise AssertionError("the pad does not reach " + (element_id or condition))

    def plug(self):
        self.browser.evaluate("testPad.plugged = true")
        self.browser.wait_for("!document.getElementById('pad-line').hidden", "the pad's line")
        self.animation_frames()

    def test_a_whole_visit_by_pad(self):
        b = self.browser
        self.form()
        self.plug()
        help_text = b.evaluate("document.getElementById('pad-help').textContent")
        for words in ("Outside the game", "moves from control to control", "Start starts", "results box",
                      "kept recording", "full screen"):
            self.assertIn(words, help_text)
        # The sizes by left and right, the boxes by up and down, south presses.
        self.pad_tap(15)
        self.assertTrue(b.evaluate("document.getElementById('size3').checked"))
        self.pad_tap(14)
        self.assertTrue(b.evaluate("document.getElementById('size2').checked"))
        self.focus_by_pad("fullscreen", PAD_DOWN)
        self.pad_tap(PAD_SOUTH)
        self.focus_by_pad("record", PAD_DOWN)
        self.pad_tap(PAD_SOUTH)
        self.assertTrue(b.evaluate("document.getElementById('record').checked"
                                   " && document.getElementById('fullscreen').checked"))
        self.clear_download("quibo-demo.txt")
        self.pad_tap(PAD_START)
        # No key or finger allowed the browser's full screen: the picture fills the window.
        b.wait_for("document.getElementById('screen').classList.contains('full')", "the picture on the whole window")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        b.wait_for("!document.getElementById('caught').hidden", "the capture's notice")
        self.assertEqual(self.shown_text("#caught"), "Caught! Press the pad's A (south) for a new game.")
        self.press_until(lambda: b.evaluate("!document.getElementById('results').hidden"), "the results box",
                         lambda: self.pad_press(PAD_SOUTH))
        self.pad_press(PAD_SOUTH)
        b.wait_for("document.getElementById('results').hidden", "the box's end")
        self.wait_title("Quibo! You 0 : Robots 0 !")
        # North goes out of full screen and in again.
        self.pad_press(PAD_NORTH)
        b.wait_for("!document.getElementById('screen').classList.contains('full')", "the window")
        self.pad_press(PAD_NORTH)
        b.wait_for("document.getElementById('screen').classList.contains('full')", "full screen again")
        self.pad_press(PAD_UP)
        # Past tick 100 the stored lines hold its checkpoint.
        b.wait_for("Keeper.ticks > 100", "a checkpoint kept")
        # Gone without an end: the next visit offers what was kept. No key or finger has touched
        # the page, so the browser does not let it ask before it goes.
        b.send("Page.reload")
        b.wait_for("!document.getElementById('unfinished').hidden && !document.getElementById('setup').hidden",
                   "the offer")
        self.plug()
        self.clear_download("quibo-demo-unfinished.txt")
        self.focus_by_pad("", PAD_UP, "document.activeElement.textContent === 'Download it'")
        self.pad_tap(PAD_SOUTH)
        kept = self.verified_download("quibo-demo-unfinished.txt")
        self.assertIn("\nok\n", kept)
        b.wait_for("document.activeElement.id === 'start'", "the focus on Start")
        self.assertTrue(b.evaluate("document.getElementById('record').checked"), "Record a demo is kept")
        self.pad_tap(PAD_START)
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.pad_tap(PAD_BACK)
        text = self.ended_demo()
        self.assertTrue(text.endswith("char 27\n"))
        b.wait_for("document.activeElement.id === 'again'", "the focus on Play again")
        self.pad_tap(PAD_SOUTH)
        b.wait_for("!document.getElementById('setup').hidden", "the form again")


class TargetTest(ScreenPageTest):
    """On a phone, upright and on its side: every control a finger's size, Record and Start on the first screen."""

    touch = True

    def check_targets(self, name, device):
        b = self.browser
        b.call("Emulation.setDeviceMetricsOverride", device)
        self.start_page()
        b.evaluate(KEPT)
        self.form()
        self.assertFalse(b.evaluate("document.getElementById('unfinished').hidden"))
        b.evaluate("document.getElementById('fullscreen').checked = true; document.getElementById('record').checked = true")
        seen = []
        for target in b.evaluate(TARGETS):
            seen.append(target["name"])
            self.assertGreaterEqual(min(target["width"], target["height"]), 44, "%s: %s" % (name, target))
        for needed in ("size0", "bilinear", "fullscreen", "record", "demo-file", "start", "Download it", "Discard it"):
            self.assertIn(needed, seen)
        if device is PHONE_ON_ITS_SIDE:
            for target in b.evaluate(TARGETS):
                if target["name"] in ("record", "start"):
                    self.assertLessEqual(target["bottom"], device["height"], "%s below the fold" % target["name"])
        self.clear_download("quibo-demo.txt")
        b.evaluate("document.getElementById('start').scrollIntoView()")
        self.tap("#start")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.press_until(lambda: b.evaluate("!document.getElementById('results').hidden"), "the results box",
                         lambda: self.tap("[data-control='%d']" % NEW_GAME))
        targets = b.evaluate(TARGETS)
        self.assertEqual(len(targets), 13, targets)
        for target in targets:
            self.assertGreaterEqual(min(target["width"], target["height"]), 44, "%s: %s" % (name, target))
        self.tap("#results-ok")
        b.wait_for("document.getElementById('results').hidden", "the box's end")
        self.tap("#end-button")
        self.ended_demo()
        targets = b.evaluate(TARGETS)
        names = [t["name"] for t in targets]
        self.assertTrue("again" in names and "download-link" in names, names)
        self.assertFalse(any(name in names for name in ("0", "pause-button", "results-ok")), "play's buttons after play")
        for target in targets:
            self.assertGreaterEqual(min(target["width"], target["height"]), 44, "%s: %s" % (name, target))

    def test_targets_on_the_phone_upright(self):
        self.check_targets("phone-portrait", PHONE)

    def test_targets_on_the_phone_on_its_side(self):
        self.check_targets("phone-landscape", PHONE_ON_ITS_SIDE)


class LoadTest(ScreenPageTest):
    """While the page loads: a bar with the bytes, and the form comes without moving the keys beside it;
    after the page's own box, the focus is on Start."""

    device = DESKTOP

    def test_the_loading_bar_counts_the_bytes_and_nothing_moves(self):
        b = self.browser
        b.call("Network.enable")
        b.call("Network.setCacheDisabled", {"cacheDisabled": True})
        # Slow enough that the page is seen loading: about 256 KB a second.
        b.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": 256 * 1024,
                                                     "uploadThroughput": -1})
        try:
            self.start_page()
            loading = b.wait_for(
                "document.getElementById('load-bar').value > 0 && document.getElementById('setup').hidden &&"
                " [document.getElementById('load-bytes').textContent, JSON.stringify(document.getElementById('help')"
                ".getBoundingClientRect())]", "the page loading")
            b.wait_for("!document.getElementById('setup').hidden", "the form")
        finally:
            b.call("Network.setCacheDisabled", {"cacheDisabled": False})
            b.call("Network.emulateNetworkConditions", {"offline": False, "latency": 0, "downloadThroughput": -1,
                                                         "uploadThroughput": -1})
        total = int(b.evaluate("document.getElementById('load-bar').dataset.bytes"))
        self.assertGreater(total, 100 * 1024)
        self.assertRegex(loading[0], r"^\d+ KB of %d KB$" % round(total / 1024))
        self.assertEqual(b.evaluate("[document.getElementById('load-bar').value, document.getElementById('load-bar').max]"),
                         [total, total])
        self.assertEqual(b.evaluate("JSON.stringify(document.getElementById('help').getBoundingClientRect())"), loading[1],
                         "the keys moved as the form came")
        self.assertFalse(self.shown("#load-progress"))

    def test_after_the_offer_the_focus_is_on_start(self):
        b = self.browser
        self.start_page()
        b.evaluate(KEPT)
        for answer in ("#unfinished-list button", "#unfinished-list a"):
            with self.subTest(answer=answer):
                b.evaluate(KEPT)
                self.form()
                b.evaluate("document.querySelector(%r).click()" % answer)
                b.wait_for("document.activeElement.id === 'start'", "the focus on Start")
        self.press(ENTER)
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)
