"""The page's sound, on the real mixed stream: a tap on the page's output (an
AudioWorklet that hands every frame it hears to the test) in a browser that
may sound without a touch first (a flag of this test's browser only). A demo
with scores, a capture and a new game sounds each cue within a tick and the
buffer of the tick the replay tool's trace gives for its event, as the Linux
program does; muted, the page is silent, and paused it plays nothing."""

import base64
import os
import subprocess

from page_harness import DATA, HERE, REPLAY, PageTest, cdp, demos, read, write

ONSETS = os.path.join(os.path.dirname(REPLAY), "..", "..", "tests", "e2e", "sound_onsets")

# Made before the page's own scripts: the page's context (which the page takes
# as its own when it finds one) with the tap on its output.
TAP = """(() => {
    const S = globalThis.QuiboSound = { heard: [] };
    S.context = new AudioContext({ sampleRate: 48000 });
    S.output = S.context.createGain();
    S.output.connect(S.context.destination);
    const code = `registerProcessor("tap", class extends AudioWorkletProcessor {
        process(inputs) {
            const input = inputs[0];
            if (input.length) this.port.postMessage([currentFrame, input[0].slice(), (input[1] || input[0]).slice()]);
            return true;
        }
    });`;
    S.tapReady = S.context.audioWorklet.addModule(URL.createObjectURL(new Blob([code], { type: "text/javascript" })))
        .then(() => {
            const tap = new AudioWorkletNode(S.context, "tap");
            tap.port.onmessage = (event) => S.heard.push(event.data);
            S.output.connect(tap);
            tap.connect(S.context.destination);
            S.tapOn = true;
        });
})();"""

# What the tap heard from the first block of the game on, as 16-bit stereo
# frames, base64; and the frames that were not silent.
HEARD = """(() => {
    const S = globalThis.QuiboSound;
    const start = S.start;
    const end = S.heard.length ? S.heard[S.heard.length - 1][0] + 128 : start;
    const frames = Math.max(0, end - start);
    const out = new Int16Array(2 * frames);
    let loud = 0;
    for (const [at, left, right] of S.heard) {
        for (let i = 0; i < left.length; ++i) {
            const f = at + i - start;
            if (f < 0 || f >= frames) continue;
            const l = Math.round(left[i] * 32768), r = Math.round(right[i] * 32768);
            out[2 * f] = Math.max(-32768, Math.min(32767, l));
            out[2 * f + 1] = Math.max(-32768, Math.min(32767, r));
            loud += l !== 0 || r !== 0;
        }
    }
    let text = "";
    const bytes = new Uint8Array(out.buffer);
    for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return JSON.stringify({ data: btoa(text), loud: loud, first: S.firstTick, gaps: S.gaps, blocks: S.blocks });
})()"""


def demo_of(ticks):
    """The bench's demo up to its checkpoint of `ticks`, ended there with Esc."""
    lines = read(os.path.join(HERE, "..", "..", "bench", "timedemo.txt")).splitlines(keepends=True)
    end = next(i for i, line in enumerate(lines) if line.startswith("# checkpoint %d " % ticks))
    return "".join(lines[:end + 1] + ["char 27\n"])


class SoundTest(PageTest):
    gpu_flags = cdp.SOFTWARE_GL_FLAGS + ["--autoplay-policy=no-user-gesture-required"]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": TAP})

    def heard(self):
        import json
        return json.loads(self.browser.evaluate(HEARD))

    def play(self, demo_name):
        b = self.browser
        self.start_page("?demo=" + demo_name)
        b.wait_for("globalThis.QuiboSound && globalThis.QuiboSound.tapOn", "the tap")
        self.assertEqual(self.wait_end(), 0, b.evaluate("document.body.innerText"))
        return self.heard()

    def test_a_demo_sounds_its_cues_at_their_ticks(self):
        demo = demo_of(1100)
        self.put("demo.txt", demo)
        trace = os.path.join(self.work, "trace.txt")
        demo_path = os.path.join(self.work, "demo.txt")
        write(demo_path, demo)
        write(trace, demos.replay(REPLAY, DATA, demo_path).stdout.decode())
        heard = self.play("demo.txt")
        stream = os.path.join(self.work, "stream.raw")
        with open(stream, "wb") as f:
            f.write(base64.b64decode(heard["data"]))
        gaps = os.path.join(self.work, "gaps.txt")
        write(gaps, "".join("%d %d\n" % (tick, frames) for tick, frames in heard["gaps"]))
        result = subprocess.run([ONSETS, stream, trace, "100", str(heard["first"]), gaps],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        report = result.stdout.decode() + "\n%d gaps: %s" % (len(heard["gaps"]), heard["gaps"][:20])
        self.assertEqual(result.returncode, 0, report)
        for cue in ("player-prize", "robot-prize", "capture", "new-game"):
            self.assertIn(" %s at " % cue, report, report)

    def test_muted_the_page_is_silent(self):
        self.put("demo.txt", demo_of(300))
        self.start_page("?demo=none.txt")
        self.browser.evaluate("localStorage.setItem('quibo.sound', JSON.stringify({ on: false, volume: 100 }))")
        heard = self.play("demo.txt")
        self.assertGreater(heard["blocks"], 250)
        self.assertEqual(heard["loud"], 0)

    def test_paused_the_page_plays_nothing(self):
        b = self.browser
        self.form()
        self.press((13, "Enter", "Enter"))
        b.wait_for("globalThis.QuiboSound && QuiboSound.tapOn && QuiboSound.blocks > 20", "the game's sound")
        self.press((80, "p", "KeyP"), text="p")
        b.wait_for("!document.getElementById('paused').hidden", "the pause")
        b.wait_for("QuiboSound.context.state === 'suspended'", "the sound's pause")
        blocks, heard = b.evaluate("[QuiboSound.blocks, QuiboSound.heard.length]")
        # Sixty animation frames later: not one block played, not one frame heard.
        b.evaluate("new Promise((done) => { let n = 0; const f = () => ++n >= 60 ? done() : requestAnimationFrame(f);"
                   " requestAnimationFrame(f); })")
        self.assertEqual(b.evaluate("[QuiboSound.blocks, QuiboSound.heard.length]"), [blocks, heard])
        self.press((80, "p", "KeyP"), text="p")
        b.wait_for("QuiboSound.context.state === 'running' && QuiboSound.blocks > %d" % blocks, "the sound again")

    def test_the_forms_sound_choice_is_kept_and_heard(self):
        b = self.browser
        self.form()
        self.assertEqual(b.evaluate("[document.getElementById('sound').checked, document.getElementById('volume').value]"),
                         [True, "100"])
        b.evaluate("document.getElementById('sound').checked = false; document.getElementById('volume').value = '40'")
        self.press((13, "Enter", "Enter"))
        b.wait_for("globalThis.QuiboSound && QuiboSound.tapOn && QuiboSound.blocks > 50", "the game's sound")
        self.assertEqual(self.heard()["loud"], 0)
        self.press((27, "Escape", "Escape"))
        self.assertEqual(self.wait_end(), 0)
        self.form()
        self.assertEqual(b.evaluate("[document.getElementById('sound').checked, document.getElementById('volume').value]"),
                         [False, "40"])
        # With sound, at 40: M mutes and unmutes the game, its blocks go on.
        b.evaluate("document.getElementById('sound').checked = true")
        self.press((13, "Enter", "Enter"))
        b.wait_for("globalThis.QuiboSound && QuiboSound.tapOn && QuiboSound.blocks > 50", "the game's sound")
        self.press((77, "m", "KeyM"), text="m")
        blocks = b.evaluate("QuiboSound.blocks")
        b.wait_for("QuiboSound.blocks > %d + 50" % blocks, "muted blocks")
        heard = b.evaluate("""(() => { const S = QuiboSound; let first = -1, last = -1;
            for (const [at, l, r] of S.heard) for (let i = 0; i < l.length; ++i)
                if (l[i] || r[i]) { if (first < 0) first = at + i; last = at + i; }
            return [first, last, S.next]; })()""")
        self.assertGreaterEqual(heard[0], 0)
        # Silent from the press on: what sounds last was queued before it.
        self.assertLess(heard[1], heard[2] - 40 * 480)
        self.press((27, "Escape", "Escape"))
        self.assertEqual(self.wait_end(), 0)

    def test_hidden_the_page_plays_nothing(self):
        b = self.browser
        self.form()
        self.press((13, "Enter", "Enter"))
        b.wait_for("globalThis.QuiboSound && QuiboSound.tapOn && QuiboSound.blocks > 20", "the game's sound")
        # Another tab in front hides the page.
        tab = b.browser_call("Target.createTarget", {"url": "about:blank"})["targetId"]
        try:
            b.wait_for("document.visibilityState === 'hidden' && QuiboSound.context.state === 'suspended'",
                       "the hidden page's sound to stop")
            counts = "[QuiboSound.blocks, QuiboSound.heard.length]"
            before = b.evaluate(counts)
            later = b.evaluate("new Promise((done) => setTimeout(() => done(%s), 500))" % counts)
            self.assertEqual(later, before)
        finally:
            b.browser_call("Target.closeTarget", {"targetId": tab})
        b.wait_for("QuiboSound.context.state === 'running' && QuiboSound.blocks > %d" % before[0], "the sound again")
        self.press((27, "Escape", "Escape"))
        self.assertEqual(self.wait_end(), 0)


class NoAudioTest(PageTest):
    """A browser without Web Audio: a note on the page, and the game plays on."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": "delete window.AudioContext;"})

    def test_the_page_says_so_and_plays_on(self):
        b = self.browser
        self.form()
        self.press((13, "Enter", "Enter"))
        self.wait_title("Quibo! You 0 : Robots 0 !")
        self.assertEqual(b.evaluate("document.getElementById('errors').textContent"),
                         "no sound: this browser has no Web Audio; the game plays on silent")
        self.wait_frames(20)
        self.press((27, "Escape", "Escape"))
        self.assertEqual(self.wait_end(), 0)


class FirstKeyTest(PageTest):
    """A browser as it comes (no flag): the page sounds once the player has pressed a key."""

    def test_the_sound_starts_with_the_first_key(self):
        b = self.browser
        self.start_page("?demo=none.txt")
        self.put("demo.txt", demo_of(300))
        self.start_page("?demo=demo.txt")
        b.wait_for("globalThis.QuiboSound && QuiboSound.ticks > 20", "the demo's ticks")
        # No key yet: the browser holds the sound back, and no block is played.
        self.assertEqual(b.evaluate("[QuiboSound.context.state, QuiboSound.blocks]"), ["suspended", 0])
        self.press((65, "a", "KeyA"), text="a")
        b.wait_for("QuiboSound.context.state === 'running' && QuiboSound.blocks > 10", "the sound after a key")
        self.assertEqual(self.wait_end(), 0)
