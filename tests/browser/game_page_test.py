"""The page as a new player meets it: what it says, how it fits a phone and a
desktop, touch and gamepad play, the pause, a browser without WebGL and Play
again. Screenshots of the phone and the desktop are kept in ARTEFACTS."""

import base64
import os
import shutil

from page_harness import ARTEFACTS, ENTER, ESCAPE, HERE, RIGHT, PageTest

ROOT = os.path.join(HERE, "..", "..")
PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True,
         "screenOrientation": {"type": "portraitPrimary", "angle": 0}}
PHONE_ON_ITS_SIDE = {"width": 844, "height": 390, "deviceScaleFactor": 1, "mobile": True,
                     "screenOrientation": {"type": "landscapePrimary", "angle": 90}}

# The touch buttons by the control number each sends.
TURN_LEFT, TURN_RIGHT, FORWARD, BACK, STEP_LEFT, STEP_RIGHT, NEW_GAME, LIGHTER, DARKER = range(9)
# The standard layout's buttons and axes.
PAD_SOUTH, PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER, PAD_BACK, PAD_START = \
    0, 4, 5, 6, 7, 8, 9
PAD_UP = 12

# The browser's own gamepad list, stood in for before the page's scripts run:
# one standard-layout pad that the test plugs in, moves and unplugs.
PAD_STAND_IN = """(() => {
  const pad = { id: "Quibo test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                timestamp: 0, axes: [0, 0, 0, 0], buttons: [] };
  for (let i = 0; i < 17; ++i) pad.buttons.push({ pressed: false, touched: false, value: 0 });
  window.testPad = {
    plugged: false,
    button(i, on) { pad.buttons[i].pressed = on; pad.buttons[i].value = on ? 1 : 0; ++pad.timestamp; },
    axis(i, value) { pad.axes[i] = value; ++pad.timestamp; },
  };
  Object.defineProperty(Navigator.prototype, "getGamepads",
                        { configurable: true, value: () => [window.testPad.plugged ? pad : null] });
})();"""

_artefacts_made = False


def artefact(name):
    """A path in the folder of kept screenshots, which each run starts empty."""
    global _artefacts_made
    if not _artefacts_made:
        shutil.rmtree(ARTEFACTS, ignore_errors=True)
        os.makedirs(ARTEFACTS)
        _artefacts_made = True
    return os.path.join(ARTEFACTS, name)


def key_lines(demo_text):
    """The demo's events besides the ticks."""
    return [line for line in demo_text.splitlines() if line.split(" ")[0] in ("down", "up", "char", "ok")]


def after_new_games(lines):
    """The lines after the first new game's Space (and its box's ok), checked to be there."""
    at = 0
    while at < len(lines) and lines[at] in ("char 32", "ok"):
        at += 1
    assert at > 0, lines
    return lines[at:]


class GamePageTest(PageTest):
    """A page test that may emulate a device and stand in for the gamepads."""

    device = None
    touch = False
    pad = False

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        b = cls.browser
        if cls.device:
            b.call("Emulation.setDeviceMetricsOverride", cls.device)
        if cls.touch:
            b.call("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        if cls.pad:
            b.call("Page.addScriptToEvaluateOnNewDocument", {"source": PAD_STAND_IN})

    def rect(self, selector):
        return self.browser.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return {x: r.x, y: r.y, width: r.width, height: r.height}; })()" % selector)

    def centre(self, selector):
        r = self.rect(selector)
        return r["x"] + r["width"] / 2, r["y"] + r["height"] / 2

    def shown(self, selector):
        return self.browser.evaluate("document.querySelector(%r).getClientRects().length > 0" % selector)

    def tap(self, selector, finger=9):
        x, y = self.centre(selector)
        self.browser.touch("touchStart", [(finger, x, y)])
        self.browser.touch("touchEnd")

    def screenshot(self, name):
        data = self.browser.call("Page.captureScreenshot", {"format": "png"})["data"]
        path = artefact(name)
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        with open(path, "rb") as f:
            self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n", "cannot write " + path)


class TouchTest(GamePageTest):
    """A phone: the game played by touch alone, two fingers at once."""

    device = PHONE
    touch = True

    def test_a_game_by_touch_records_the_keys_the_buttons_stand_for(self):
        b = self.browser
        self.start_recording(lambda: self.tap("#start"))
        b.wait_for("!document.getElementById('game').hidden", "the game")
        self.assertTrue(self.shown("#touch-left") and self.shown("#touch-right"))
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.new_game(lambda: self.tap("[data-control='%d']" % NEW_GAME))
        right, forward, left = (self.centre("[data-control='%d']" % c) for c in (TURN_RIGHT, FORWARD, TURN_LEFT))
        # Turn and walk at once, then the turning finger slides onto turn left.
        b.touch("touchStart", [(1, *right)])
        self.wait_frames(5)
        b.touch("touchStart", [(1, *right), (2, *forward)])
        self.wait_frames(20)
        self.assertEqual(b.evaluate("document.querySelectorAll('.touch button.down').length"), 2)
        b.touch("touchMove", [(1, *left), (2, *forward)])
        self.wait_frames(20)
        # A cancel lets go of both.
        b.touch("touchCancel")
        self.assertEqual(b.evaluate("document.querySelectorAll('.touch button.down').length"), 0)
        self.wait_frames(5)
        # Two fingers on one button: held until the last lets go.
        step_left = self.centre("[data-control='%d']" % STEP_LEFT)
        b.touch("touchStart", [(3, *step_left)])
        b.touch("touchStart", [(3, *step_left), (4, *step_left)])
        self.wait_frames(3)
        b.touch("touchMove", [(4, *step_left)])
        self.wait_frames(3)
        b.touch("touchEnd")
        for control in (STEP_RIGHT, LIGHTER, DARKER):
            self.tap("[data-control='%d']" % control)
            self.wait_frames(3)
        self.press(ESCAPE)
        text = self.ended_demo()
        self.assertEqual(after_new_games(key_lines(text)), [
            "down 39", "down 38", "up 39", "down 37", "up 37", "up 38", "down 90", "up 90", "down 88", "up 88",
            "char 43", "char 45", "char 27"])


class PadTest(GamePageTest):
    """A stand-in pad in the standard layout: a game in full screen played by pad."""

    pad = True
    touch = True

    def pad_press(self, button, frames=3):
        self.browser.evaluate("testPad.button(%d, true)" % button)
        self.wait_frames(frames)
        self.browser.evaluate("testPad.button(%d, false)" % button)
        self.wait_frames(2)

    def test_a_game_by_pad_records_a_demo_that_verifies(self):
        b = self.browser
        self.form()
        self.assertFalse(self.shown("#pad-line"))
        self.assertTrue(self.shown("#touch-help"))
        b.evaluate("testPad.plugged = true")
        line = b.wait_for("!document.getElementById('pad-line').hidden && "
                          "document.getElementById('pad-line').textContent", "the pad's line")
        self.assertEqual(line, "Gamepad: Quibo test pad (STANDARD GAMEPAD)")
        self.assertFalse(self.shown("#touch-help"))
        self.assertTrue(self.shown("#pad-help"))

        def start():
            b.evaluate("document.getElementById('fullscreen').checked = true")
            b.evaluate("document.getElementById('start').focus()")
            self.press(ENTER)
        self.start_recording(start, open_page=False)
        b.wait_for("!!document.fullscreenElement", "full screen")
        self.assertFalse(self.shown("#touch-left") or self.shown("#touch-right"))
        # South: the new game's results box, then its OK.
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.new_game(lambda: self.pad_press(PAD_SOUTH))
        self.assertTrue(b.evaluate("document.getElementById('results').hidden"))
        b.evaluate("testPad.axis(0, 0.9)")
        self.wait_frames(20)
        b.evaluate("testPad.axis(0, 0)")
        b.evaluate("testPad.axis(1, -0.3)")  # within the dead zone
        self.wait_frames(5)
        b.evaluate("testPad.axis(1, 0)")
        self.pad_press(PAD_UP, 20)
        for button in (PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER, PAD_RIGHT_TRIGGER, PAD_LEFT_TRIGGER):
            self.pad_press(button)
        # Start pauses and goes on.
        for paused in (True, False):
            b.evaluate("testPad.button(%d, true)" % PAD_START)
            b.wait_for("document.getElementById('paused').hidden === %s" % ("false" if paused else "true"), "the pause")
            b.evaluate("testPad.button(%d, false)" % PAD_START)
            b.evaluate("new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))")
        b.evaluate("testPad.button(%d, true)" % PAD_BACK)
        text = self.ended_demo()
        self.assertIn("\nok\n", text)
        self.assertEqual(after_new_games(key_lines(text)), [
            "down 39", "up 39", "down 38", "up 38", "down 90", "up 90", "down 88", "up 88",
            "char 43", "char 45", "char 27"])
        # Unplugged: the line goes, the touch help is back.
        b.evaluate("testPad.plugged = false")
        b.wait_for("document.getElementById('pad-line').hidden", "the pad's line to go")
        self.assertTrue(self.shown("#touch-help"))


class PauseTest(GamePageTest):
    """P: the clock stands, a held key is let go and recorded so, the title says it."""

    def test_p_pauses_and_goes_on(self):
        b = self.browser
        self.start_recording()
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.new_game()
        self.browser.key(*RIGHT, down=True)
        self.wait_frames(10)
        self.press((80, "p", "KeyP"), text="p")
        b.wait_for("!document.getElementById('paused').hidden", "the pause")
        frames = self.frames_drawn()
        title = b.evaluate("document.title")
        self.assertEqual(title, "Quibo! You 0 : Robots 0 ! (paused)")
        # Sixty animation frames later: not one tick.
        b.evaluate("new Promise((done) => { let n = 0; const f = () => ++n >= 60 ? done() : requestAnimationFrame(f);"
                   " requestAnimationFrame(f); })")
        self.assertEqual(self.frames_drawn(), frames)
        self.browser.key(*RIGHT, down=False)
        self.press((90, "z", "KeyZ"), text="z")
        self.press((187, "=", "Equal"), text="=")
        self.press((80, "p", "KeyP"), text="p")
        b.wait_for("document.getElementById('paused').hidden", "the end of the pause")
        self.wait_title("Quibo! You 0 : Robots 0 !")
        self.wait_frames(10)
        self.press(ESCAPE)
        text = self.ended_demo()
        # The held key let go as the pause starts, its one release; keys still reach the game while it stands.
        self.assertEqual(after_new_games(key_lines(text)),
                         ["down 39", "up 39", "down 90", "up 90", "char 61", "char 27"])


class PhoneTest(GamePageTest):
    """The form and the game on a phone held upright and on its side."""

    device = PHONE
    touch = True

    def check_fits(self, device, name):
        b = self.browser
        width, height = device["width"], device["height"]
        b.call("Emulation.setDeviceMetricsOverride", device)
        self.form()
        self.assertEqual(b.evaluate("[innerWidth, innerHeight].join('x')"), "%dx%d" % (width, height))
        self.assertLessEqual(b.evaluate("document.documentElement.scrollWidth"), width, "the page is wider than the phone")
        keys = b.evaluate("document.getElementById('keys').textContent")
        for word in ("arrow", "Ctrl", "Space", "Esc", "P"):
            self.assertIn(word, keys)
        self.assertTrue(self.shown("#keys") and self.shown("#touch-help"))
        self.screenshot("%s-form.png" % name)
        b.evaluate("document.getElementById('start').click()")
        self.wait_title("Quibo! You 0 : Robots 0 !")
        self.wait_frames(5)
        self.screenshot("%s-game.png" % name)
        # The picture is drawn at its size and scaled to fit, aspect kept.
        self.assertEqual(b.evaluate("[canvas.width, canvas.height].join('x')"), "640x480")
        canvas = self.rect("#canvas")
        self.assertGreaterEqual(canvas["x"], 0)
        self.assertLessEqual(canvas["x"] + canvas["width"], width)
        self.assertLessEqual(canvas["y"] + canvas["height"], height)
        self.assertAlmostEqual(canvas["width"] / canvas["height"], 640 / 480, delta=0.01)
        self.assertGreater(canvas["width"], width / 3, "the picture is too small to play")
        buttons = b.evaluate("document.querySelectorAll('.touch button').length")
        self.assertEqual(buttons, 9)
        for i in range(buttons):
            r = self.rect(".touch button[data-control='%d']" % i)
            self.assertGreater(r["width"], 40, "button %d" % i)
            self.assertTrue(r["x"] >= 0 and r["y"] >= 0 and r["x"] + r["width"] <= width
                            and r["y"] + r["height"] <= height, "button %d at %s" % (i, r))
            # Nothing lies over a button.
            x, y = r["x"] + r["width"] / 2, r["y"] + r["height"] / 2
            self.assertEqual(b.evaluate("document.elementFromPoint(%f, %f).dataset.control" % (x, y)), str(i))
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)

    def test_the_phone_upright(self):
        self.check_fits(PHONE, "phone-portrait")

    def test_the_phone_on_its_side(self):
        self.check_fits(PHONE_ON_ITS_SIDE, "phone-landscape")


def luminance(rgb):
    def channel(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


class LayoutTest(GamePageTest):
    """A desktop: the page explains itself, its colours read, its icons load, Play again."""

    def colours(self, selector):
        """The text colour and the background it stands on (the first ancestor's that is opaque)."""
        return self.browser.evaluate("""(() => {
            const rgb = (text) => text.match(/[\\d.]+/g).map(Number);
            let e = document.querySelector(%r);
            const color = rgb(getComputedStyle(e).color);
            for (; e; e = e.parentElement) {
                const bg = rgb(getComputedStyle(e).backgroundColor);
                if (bg.length === 3 || bg[3] === 1) return [color.slice(0, 3), bg.slice(0, 3)];
            }
            return [color.slice(0, 3), [255, 255, 255]];
        })()""" % selector)

    def assertReadable(self, selector):
        fg, bg = self.colours(selector)
        lighter, darker = sorted((luminance(fg), luminance(bg)), reverse=True)
        ratio = (lighter + 0.05) / (darker + 0.05)
        self.assertGreaterEqual(ratio, 4.5, "%s: %s on %s" % (selector, fg, bg))

    def test_the_page_explains_itself_and_its_icons_load(self):
        b = self.browser
        self.form()
        self.assertEqual(b.evaluate("document.querySelector('header h1').textContent"), "Quibo")
        self.assertIn("robots", b.evaluate("document.getElementById('about').textContent"))
        rows = b.evaluate("[...document.querySelectorAll('#keys tr')].map((r) => [...r.cells].map((c) =>"
                          " c.textContent.replace(/\\s+/g, ' ').trim()).join(' | '))")
        for row in ("Left / Right arrow | turn left / right", "Space | new game, after a robot has caught you",
                    "Esc | quit", "Ctrl + Left / Right, or Z / X | side step left / right", "P | pause and go on"):
            self.assertIn(row, rows)
        # No touch here and no pad: their help is not shown.
        self.assertFalse(self.shown("#touch-help") or self.shown("#pad-help"))
        # The keys stand beside the form, and beside the game.
        help_x = self.rect("#help")["x"]
        form = self.rect("#setup")
        self.assertGreaterEqual(help_x, form["x"] + form["width"])
        self.assertTrue(self.shown("#start"))
        for selector in ("#about", "#keys td", "#setup legend", "#start"):
            self.assertReadable(selector)
        # The tab's icon and the page's are the asset generator's.
        icons = b.evaluate("Promise.all(['favicon.ico', 'quibo-48.png'].map((name) => fetch(name).then((r) => r.ok ?"
                           " r.arrayBuffer().then((a) => [...new Uint8Array(a)]) : r.status)))")
        with open(os.path.join(ROOT, "res", "quibo.ico"), "rb") as f:
            self.assertEqual(bytes(icons[0]), f.read())
        with open(os.path.join(ROOT, "res", "quibo-48.png"), "rb") as f:
            self.assertEqual(bytes(icons[1]), f.read())
        self.assertEqual(b.evaluate("document.querySelector('link[rel=icon]').getAttribute('href')"), "favicon.ico")
        self.assertEqual(b.evaluate("document.getElementById('icon').naturalWidth"), 48)
        self.screenshot("desktop-form.png")

        b.evaluate("document.getElementById('start').click()")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        canvas = self.rect("#canvas")
        self.assertEqual((canvas["width"], canvas["height"]), (640, 480), "a picture that fits is not scaled")
        self.assertFalse(self.shown("#touch-left") or self.shown("#touch-right"), "touch buttons without touch")
        self.assertGreaterEqual(self.rect("#help")["x"], canvas["x"] + canvas["width"])
        self.assertReadable("#title")
        self.screenshot("desktop-game.png")
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)

    def test_play_again_goes_back_to_the_form_without_a_reload(self):
        b = self.browser
        self.start_recording(lambda: b.evaluate("document.getElementById('start').click()"))
        b.evaluate("window.sameDocument = true")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.press(ESCAPE)
        self.ended_demo()
        self.assertTrue(self.shown("#again") and self.shown("#download-link"))
        self.assertEqual(b.evaluate("document.getElementById('download-link').textContent"), "Download the recorded demo")
        self.assertTrue(b.evaluate("document.getElementById('download-link').href").startswith("blob:"))
        for selector in ("#again", "#download-link", "#ended"):
            self.assertReadable(selector)
        self.screenshot("desktop-ended.png")
        b.evaluate("document.getElementById('again').click()")
        b.wait_for("!document.getElementById('setup').hidden", "the form again")
        self.assertTrue(b.evaluate("window.sameDocument === true"), "the page was loaded again")
        self.assertFalse(self.shown("#again") or self.shown("#download-link") or self.shown("#game"))
        self.assertTrue(b.evaluate("document.getElementById('size2').checked && document.getElementById('bilinear').checked"))
        # The next game starts from the start: scores at 0, caught standing still again.
        b.evaluate("document.getElementById('size1').checked = true")
        b.evaluate("document.getElementById('start').click()")
        self.wait_title("Quibo! You 0 : Robots 0 !")
        self.wait_title("Quibo! You 0 : Robots 1 !")
        self.assertEqual(b.evaluate("[canvas.width, canvas.height].join('x')"), "400x300")
        self.press(ESCAPE)
        self.assertEqual(self.wait_end(), 0)
        self.assertEqual(b.evaluate("document.getElementById('errors').textContent"), "")


class NoWebGLTest(GamePageTest):
    """A browser that gives no WebGL: the page says so before the form and offers no Start."""

    gpu_flags = ["--disable-gpu", "--disable-webgl"]

    def test_the_page_says_what_is_missing(self):
        b = self.browser
        self.start_page()
        text = b.wait_for("!document.getElementById('nowebgl').hidden && document.getElementById('nowebgl').textContent",
                          "the message")
        for words in ("no WebGL", "Another browser", "hardware acceleration"):
            self.assertIn(words, text)
        self.assertFalse(self.shown("#setup") or self.shown("#start") or self.shown("#loading"))
        self.assertEqual(b.evaluate("document.title"), "Quibo needs WebGL")
        self.assertTrue(self.shown("#keys"))
