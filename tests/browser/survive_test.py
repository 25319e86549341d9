"""What of a recording survives, in a real browser: two tabs recording at once,
the browser killed outright in the middle of a game, the stored recording
damaged part by part, and a new version of the page deployed while a game
plays in another tab.

Run by browser_test.py, or alone:
usage: survive_test.py PAGE_DIR QUIBO_REPLAY DATA_DIR [unittest options]
"""

import gzip
import json
import os
import random
import re
import shutil
import socket
import subprocess
import sys
import threading
import time
import unittest
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import keep_test  # noqa: E402
from keep_test import PACKER, KeepPageTest  # noqa: E402
from page_harness import ENTER, ESCAPE, TITLE_LOG, cdp, read, write  # noqa: E402

OFFER = "!document.getElementById('unfinished').hidden && !document.getElementById('setup').hidden"
# The text of the offer's first download, and what the offer says.
OFFERED = ("(async () => { const link = document.querySelector('#unfinished-list a');"
           " return link ? [await (await fetch(link.href)).text(),"
           " document.getElementById('unfinished-list').textContent] : null; })()")
CHECKPOINT = re.compile(r"^# checkpoint (\d+) .*\n", re.M)


def offered_tick(offer):
    return int(re.search(r"kept up to tick (\d+)[.;]", offer).group(1))


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)
    with open(path, "rb") as f:
        if f.read() != data:
            raise AssertionError("cannot write " + path)


def cut_back(text, at):
    """text up to its last checkpoint line that ends by at ("" for none)."""
    ends = [m.end() for m in CHECKPOINT.finditer(text) if m.end() <= at]
    return text[:ends[-1]] if ends else ""


class SurvivePageTest(KeepPageTest):
    def offer_or_none(self, browser=None):
        """The first offer of the form that a new page shows: [text, what it says], or None."""
        b = browser or self.browser
        b.wait_for("!document.getElementById('setup').hidden", "the form")
        return b.evaluate(OFFERED)

    def verify_text(self, name, text):
        path = os.path.join(self.work, name)
        write(path, text)
        result = self.verify(path)
        self.assertEqual(result.returncode, 0, result.stderr.decode())

    def record_parts(self, parts):
        """A recording of a game played that long, left by a reload: its parts as stored."""
        self.start_recording()
        self.browser.wait_for("Keeper.parts >= %d" % parts, "%d parts kept" % parts)
        stored = self.value("Store.run('readonly', (entries, parts, result) => {"
                            " parts.getAll(IDBKeyRange.bound([Keeper.id, 0], [Keeper.id, Infinity]))"
                            ".onsuccess = (e) => { result.parts = e.target.result.map((p) => p.text); }; })"
                            ".then((got) => got.parts)")
        self.leave(stay_first=False)
        self.browser.wait_for(OFFER, "the offer")
        self.discard()
        return stored

    def discard(self):
        """Discards the offer, once the page's database holds no recording."""
        self.value("document.querySelector('#unfinished-list button').click()")
        self.browser.wait_for("(async () => { const got = await Store.run('readonly', (entries, parts, result) => {"
                              " entries.count().onsuccess = (e) => { result.entries = e.target.result; };"
                              " parts.count().onsuccess = (e) => { result.parts = e.target.result; }; });"
                              " return got.entries === 0 && got.parts === 0; })()", "the recording discarded")


class TabsTest(SurvivePageTest):
    """Each tab's recording is its own: another tab never offers it."""

    def test_a_tab_discarding_every_offer_leaves_the_other_tabs_recording_whole(self):
        b = self.browser
        self.start_recording()
        self.wait_kept(200, "two checkpoints kept")
        other = b.tab()
        try:
            for visit in range(3):
                other.open(self.server.url + "index.html")
                other.wait_for("!document.getElementById('setup').hidden", "the other tab's form")
                self.assertTrue(other.evaluate("document.getElementById('unfinished').hidden"), visit)
                other.evaluate("document.querySelectorAll('#unfinished-list button').forEach((b) => b.click())")
            # The other tab records too; a reload there offers its own recording only.
            other.evaluate("document.getElementById('record').checked = true; document.getElementById('start').focus()")
            other.key(*ENTER, down=True)
            other.key(*ENTER, down=False)
            other.wait_for("Keeper.parts >= 3", "the other tab's recording")
            other.send("Page.reload")
            self.assertEqual(other.dialog("leaving the page")["type"], "beforeunload")
            other.call("Page.handleJavaScriptDialog", {"accept": True})
            other.wait_for(OFFER, "the other tab's offer")
            self.assertEqual(other.evaluate("document.querySelectorAll('#unfinished-list li').length"), 1)
            other.evaluate("document.querySelectorAll('#unfinished-list button').forEach((b) => b.click())")
            # Gone once the database holds the first tab's recording alone.
            other.wait_for("(async () => (await Store.run('readonly', (entries, parts, result) => {"
                           " entries.count().onsuccess = (e) => { result.count = e.target.result; }; })).count === 1)()",
                           "the other tab's recording discarded")
        finally:
            other.close_tab()
        kept = self.value("Keeper.ticks")
        self.leave(stay_first=False)
        b.wait_for(OFFER, "the offer")
        text, offer = self.offer_or_none()
        self.assertEqual(self.value("document.querySelectorAll('#unfinished-list li').length"), 1)
        self.assertNotIn("damaged", offer)
        self.assertGreaterEqual(offered_tick(offer), kept)
        self.verify_text("first-tab.txt", text)


class KillTest(SurvivePageTest):
    """A browser killed outright loses at most the last second of the recording."""

    def restart(self):
        """The browser killed, and started again on the same profile."""
        self.browser.process.kill()
        self.browser.process.wait()
        self.browser.log.close()
        browser = cdp.Browser(self.work)
        browser.call("Page.addScriptToEvaluateOnNewDocument", {"source": TITLE_LOG})
        browser.browser_call("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": self.downloads})
        type(self).browser = self.browser = browser

    def test_a_killed_browser_offers_all_but_the_last_second(self):
        for seconds in (5, 15, 45):
            with self.subTest(seconds=seconds):
                self.start_recording()
                self.browser.wait_for("QuiboPage.ticks >= %d" % (seconds * 100), "%d s of play" % seconds)
                tick = self.value("QuiboPage.ticks")
                self.restart()
                self.start_page()
                self.browser.wait_for(OFFER, "the offer")
                text, offer = self.offer_or_none()
                self.assertNotIn("damaged", offer)
                got = offered_tick(offer)
                # One second of play is 100 ticks, and so is one checkpoint's distance.
                self.assertGreaterEqual(got, tick - 100)
                self.verify_text("killed-%d.txt" % seconds, text)
                self.discard()


class FullStorageTest(SurvivePageTest):
    """Storage that takes no more: the page says how far it kept, and the game's demo is whole."""

    def test_a_full_storage_is_said_and_the_demo_still_downloads(self):
        b = self.browser
        origin = self.server.url.rstrip("/")
        b.call("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
        try:
            self.start_recording()
            said = b.wait_for("(t => t.includes('keeps no more') && t)(document.getElementById('errors').textContent)",
                              "the word that storage is full")
            self.assertRegex(said, r"^the browser keeps no more of the recording \(\w+\): it is kept there only up"
                             r" to tick 0; the whole demo is still downloaded when the game ends$")
            self.press(ESCAPE)
            self.ended_demo()
        finally:
            b.call("Storage.overrideQuotaForOrigin", {"origin": origin})


class DamageTest(SurvivePageTest):
    """A stored recording damaged in any one part offers the longest part that verifies."""

    def test_each_part_damaged_in_turn_offers_the_longest_part_that_verifies(self):
        parts = self.record_parts(6)
        whole = "".join(parts)
        self.store("whole", parts)
        self.form()
        text, offer = self.offer_or_none()
        self.assertEqual((text, "damaged" in offer), (whole, False))
        self.discard()
        # What an earlier version of the page kept in its local storage is offered the same.
        self.value("localStorage.setItem('quibo.recording.old', JSON.stringify({chunks: 2, tick: 0}));"
                   " localStorage.setItem('quibo.recording.old.0', %s); localStorage.setItem('quibo.recording.old.1', %s)"
                   % (json.dumps("".join(parts[:2])), json.dumps("".join(parts[2:]))))
        self.form()
        text, offer = self.offer_or_none()
        self.assertEqual((text, "damaged" in offer), (whole, False))
        self.assertEqual(self.value("Object.keys(localStorage).filter((k) => k.startsWith('quibo.recording.'))"), [])
        self.discard()
        for n in range(len(parts)):
            before = sum(len(p) for p in parts[:n])
            # A changed checkpoint, or where a part has none a changed tick count:
            # the game stops at the first checkpoint from there.
            changed = list(parts)
            match = CHECKPOINT.search(parts[n]) or re.search(r"^tick( \d+)?\n", parts[n], re.M)
            line = match.group(0)
            if line.startswith("#"):
                words = line.split()
                words[5] = "0" * 16 if words[5] != "0" * 16 else "1" * 16
                changed[n] = parts[n].replace(line, " ".join(words) + "\n", 1)
            else:
                changed[n] = parts[n].replace(line, "tick 999\n", 1)
            # A change the part's digest shows, and one made to match it,
            # which only the game can find (where a checkpoint comes after it).
            stale = {"text": changed[n], "size": len(changed[n]),
                     "digest": self.value("digestOf(%s)" % json.dumps(parts[n]))}
            cases = [
                ("missing", parts[:n] + [None] + parts[n + 1:], cut_back(whole, before)),
                ("cut", parts[:n] + [{"text": parts[n][:len(parts[n]) // 2], "size": len(parts[n]), "digest": ""}]
                 + parts[n + 1:], cut_back(whole, before)),
                ("changed", parts[:n] + [stale] + parts[n + 1:], cut_back(whole, before)),
            ]
            stops = [m.start() for m in CHECKPOINT.finditer("".join(changed)) if m.end() > before + match.start()]
            if stops:
                cases.append(("changed to match its digest", changed, cut_back("".join(changed), stops[0])))
            for what, damaged, expected in cases:
                with self.subTest(part=n, damage=what):
                    self.store("damaged", damaged)
                    self.form()
                    got = self.offer_or_none()
                    if not expected:
                        self.assertIsNone(got)
                        self.assertEqual(self.stored(), [[], []])
                        continue
                    text, offer = got
                    self.assertEqual(text, expected)
                    tick = int(CHECKPOINT.findall(expected)[-1])
                    self.assertIn("kept up to tick %d; the rest was damaged." % tick, offer)
                    self.verify_text("damaged.txt", text)
                    self.discard()

    def test_whatever_is_changed_only_what_verifies_is_offered(self):
        parts = self.record_parts(4)
        whole = "".join(parts)
        rng = random.Random(40)
        for case in range(24):
            # One character changed anywhere, the part's digest made to match.
            at = rng.randrange(len(whole))
            text = whole[:at] + rng.choice("0123456789abcdef #\nxt") + whole[at + 1:]
            with self.subTest(case=case, at=at):
                self.store("changed", [text])
                self.form()
                got = self.offer_or_none()
                if got is None:
                    self.assertEqual(self.stored(), [[], []])
                    continue
                offered, offer = got
                self.assertTrue(text.startswith(offered))
                self.verify_text("changed.txt", offered)
                self.discard()

    def test_two_checkpoint_lines_together_are_both_kept_when_cut_back(self):
        parts = self.record_parts(4)
        n = next(i for i in range(1, len(parts)) if CHECKPOINT.search(parts[i]))
        line = CHECKPOINT.findall(parts[n])
        last = [m.group(0) for m in CHECKPOINT.finditer(parts[n])][-1]
        doubled = parts[n].replace(last, last + last)
        self.assertTrue(line)
        # The part after it gone: cut back to the two lines, both met by the game.
        self.store("twice", parts[:n] + [doubled], {"parts": n + 2, "ticks": 0, "at": 0})
        self.form()
        text, offer = self.offer_or_none()
        self.assertTrue(text.endswith(last + last), text[-200:])
        self.assertIn("the rest was damaged", offer)
        self.verify_text("twice.txt", text)


class DeployTest(keep_test.OfflineTest):
    """A new version deployed while the page is open: told, taken at the button, a game left alone."""

    test_offline_after_one_load_and_a_new_build_replaces_the_old = None

    def deploy(self):
        index = os.path.join(self.site, "index.html")
        write(index, read(index).replace("<h1>Quibo</h1>", "<h1 id=\"second-build\">Quibo</h1>"))
        with open(os.path.join(self.site, "page.js"), "a", encoding="utf-8") as f:
            f.write("\nwindow.secondBuild = 1;\n")
        subprocess.run([sys.executable, PACKER, "--stamp", self.site], check=True)

    def test_a_new_version_is_told_once_and_a_game_in_progress_plays_on(self):
        b = self.browser
        self.form()
        self.wait_copy()
        playing = b.tab(self.server.url + "index.html")
        try:
            playing.wait_for("!document.getElementById('setup').hidden && !!navigator.serviceWorker.controller",
                             "the playing tab's form")
            playing.evaluate("window.sameDocument = 1; document.getElementById('start').focus()")
            playing.key(*ENTER, down=True)
            playing.key(*ENTER, down=False)
            playing.wait_for("QuiboPage.ticks >= 100", "a game in the other tab")
            self.deploy()
            # The first load after the deploy is the old page; it tells of the new one.
            self.form()
            self.assertFalse(self.value("!!document.getElementById('second-build')"))
            b.wait_for("!document.getElementById('update').hidden", "the notice")
            self.assertEqual(self.value("document.querySelectorAll('#update:not([hidden])').length"), 1)
            self.value("document.getElementById('update-reload').click()")
            b.wait_for("!!document.getElementById('second-build') && window.secondBuild === 1"
                       " && !document.getElementById('setup').hidden", "the new page")
            self.assertTrue(self.value("document.getElementById('update').hidden"))
            # The game in the other tab plays on in its own page.
            ticks = playing.evaluate("QuiboPage.ticks")
            playing.wait_for("QuiboPage.ticks >= %d" % (ticks + 100), "the game going on")
            self.assertEqual(playing.evaluate("[window.sameDocument, !!document.getElementById('second-build'),"
                                              " document.getElementById('game').hidden]"), [1, False, False])
            playing.key(*ESCAPE, down=True)
            playing.key(*ESCAPE, down=False)
            self.assertEqual(playing.wait_for("document.body.dataset.exitCode", "the game's end"), "0")
        finally:
            playing.close_tab()


class RollBackTest(keep_test.OfflineTest):
    """An older build put back with its files' times kept is taken all the same."""

    test_offline_after_one_load_and_a_new_build_replaces_the_old = None

    def test_a_build_rolled_back_with_its_times_kept_replaces_the_newer(self):
        b = self.browser
        self.form()
        self.wait_copy()
        older = os.path.join(self.work, "older")
        shutil.copytree(self.site, older)
        first = self.build()
        # The newer build, dated later, as a deploy dates what it writes.
        DeployTest.deploy(self)
        later = time.time() + 100
        for name in ("index.html", "page.js", "sw.js"):
            os.utime(os.path.join(self.site, name), (later, later))
        self.form()
        self.wait_copy()
        self.form()
        self.assertTrue(self.value("!!document.getElementById('second-build')"))
        # Put back with the older times: a server that dates its files answers
        # "not modified" to a copy the browser asks about by date.
        for name in ("index.html", "page.js", "sw.js"):
            shutil.copy2(os.path.join(older, name), os.path.join(self.site, name))
            self.assertEqual(read(os.path.join(self.site, name)), read(os.path.join(older, name)))
        self.assertEqual(self.build(), first)
        self.form()
        b.wait_for("!document.getElementById('update').hidden", "the notice")
        self.wait_copy()
        self.form()
        self.assertFalse(self.value("!!document.getElementById('second-build')"))


class VersionTest(SurvivePageTest):
    """A page never runs game code of another version; it says so."""

    def test_game_code_of_another_version_is_refused_with_a_word(self):
        b = self.browser
        page_build = re.search(r'kPageBuild="([0-9a-f]+)"', read(os.path.join(self.site, "page.js"))).group(1)
        cases = [
            ("quibo.js.gz", lambda data: data.replace(page_build.encode(), b"0" * 16, 1),
             "Quibo cannot start: this page is of version %s and the game's code (quibo.js) of version %s: the server"
             " is being updated, or holds two versions; reload the page in a while" % (page_build, "0" * 16)),
            ("quibo.wasm.gz", lambda data: data + b"\0",
             "Quibo cannot start: quibo.wasm is not the one this page's version %s goes with: the server is being"
             " updated, or holds two versions; reload the page in a while" % page_build),
        ]
        # Each file written dated later than the last: the page asks the server by date.
        later = time.time()
        for name, change, said in cases:
            with self.subTest(file=name):
                path = os.path.join(self.site, name)
                with open(path, "rb") as f:
                    good = f.read()
                try:
                    write_bytes(path, gzip.compress(change(gzip.decompress(good)), mtime=0))
                    later += 10
                    os.utime(path, (later, later))
                    self.start_page()
                    b.wait_for("document.body.dataset.exitCode", "the refusal")
                    self.assertEqual(self.value("document.getElementById('failure').textContent"), said)
                finally:
                    write_bytes(path, good)
                    later += 10
                    os.utime(path, (later, later))
        self.form()


class SlowServerTest(SurvivePageTest):
    """A server that sends a byte now and then is given up on all the same, the bytes so far shown."""

    def test_a_trickle_is_given_up_on_after_the_total_limit(self):
        b = self.browser
        listener = socket.socket()
        listener.bind(("127.0.0.1", 0))
        listener.listen(4)
        stop = threading.Event()

        def trickle():
            connection, _ = listener.accept()
            connection.recv(65536)
            try:
                connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Length: 1000000\r\n"
                                   b"Access-Control-Allow-Origin: *\r\n\r\n")
                while not stop.wait(1):
                    connection.sendall(b"#")
            except OSError:
                pass
            connection.close()

        thread = threading.Thread(target=trickle, daemon=True)
        thread.start()
        try:
            url = "http://127.0.0.1:%d/slow.txt" % listener.getsockname()[1]
            self.start_page("?demo=" + urllib.parse.quote(url, safe=""))
            waiting = b.wait_for("(t => /bytes so far/.test(t) && t)(document.getElementById('loading').textContent)",
                                 "the bytes so far")
            self.assertRegex(waiting, r"^Loading the demo %s: \d+ bytes so far \(giving up after %d s without an"
                             r" answer or %d s in all\) \.\.\.$" % (re.escape(url), keep_test.ANSWER_SECONDS,
                                                                  keep_test.TOTAL_SECONDS))
            b.wait_for("document.body.dataset.exitCode", "the end", limit=keep_test.TOTAL_SECONDS + 180)
            failure = self.value("document.getElementById('failure').textContent")
            self.assertRegex(failure, r"^Quibo cannot start: cannot read the demo: no whole answer from %s within %d s"
                             r" \(\d+ bytes came\)$" % (re.escape(url), keep_test.TOTAL_SECONDS))
        finally:
            stop.set()
            listener.close()
            thread.join(30)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:], verbosity=2)
