// The page's recordings: the demo being recorded kept in the browser's
// database as it grows, each tab's its own, and what earlier visits left
// checked by the game before it is offered again. The packer puts this file
// between page_io.js and page.js, into one script.
"use strict";

// The demo being recorded, kept in the browser's database as it grows:
// whenever the game's recorder has written (every half second, and so with
// every checkpoint, one a second) its whole new lines go in as the next part
// of the recording, the part and the entry that counts it in one
// transaction, so a reload, a closed tab or a killed browser loses at most
// the last second and never leaves a part half written. Each recording is
// its own tab's: the tab holds a lock of the recording's name while it
// records, and only a recording that no open tab holds is offered. The next
// load checks each against the game and offers what verifies.
const kRecordPath = "/demos/record.txt";
const kCheckPath = "/demos/check.txt";
const kRecordingLock = "quibo.recording.";
const kSavePeriodMs = 100;
// Where the browser has no locks, a recording written to this recently is
// taken for one an open tab is making.
const kLiveMs = 5000;

// The database: "recordings" holds each recording's entry by its id
// ({parts, ticks, at}), "parts" its parts by [id, n] ({text, size, digest}).
const Store = {
  db: null,
  open() {
    if (this.db) return Promise.resolve(this.db);
    return new Promise((resolve) => {
      let request;
      try {
        request = indexedDB.open("quibo", 1);
      } catch (e) {
        resolve(null);
        return;
      }
      request.onupgradeneeded = () => {
        request.result.createObjectStore("recordings");
        request.result.createObjectStore("parts");
      };
      request.onsuccess = () => {
        this.db = request.result;
        resolve(this.db);
      };
      request.onerror = request.onblocked = () => resolve(null);
    });
  },
  // One transaction, written through to the disk: all its writes or none.
  // Its result, or {error}.
  async run(mode, work) {
    const db = await this.open();
    if (!db) return { error: "the browser gives the page no storage" };
    return new Promise((resolve) => {
      const result = {};
      let tx;
      try {
        tx = db.transaction(["recordings", "parts"], mode, { durability: "strict" });
        work(tx.objectStore("recordings"), tx.objectStore("parts"), result);
      } catch (e) {
        resolve({ error: String(e) });
        return;
      }
      tx.oncomplete = () => resolve(result);
      tx.onabort = () => resolve({ error: tx.error ? tx.error.name : "the write was given up" });
    });
  },
};

// The ids of the recordings open tabs hold, or null where the browser has no locks.
async function heldRecordings() {
  if (!navigator.locks || !navigator.locks.query) return null;
  try {
    const state = await navigator.locks.query();
    return new Set(state.held.concat(state.pending).map((lock) => lock.name)
      .filter((name) => name.startsWith(kRecordingLock)).map((name) => name.slice(kRecordingLock.length)));
  } catch (e) {
    return null;
  }
}

// The number of ticks the lines of a demo's text run.
function ticksIn(text) {
  let ticks = 0;
  for (const match of text.matchAll(/^tick(?: (\d+))?$/gm)) ticks += match[1] ? Number(match[1]) : 1;
  return ticks;
}

const Keeper = {
  id: "",
  read: 0,        // bytes of the recorder's file read so far
  pending: "",    // read but not yet kept: after the last whole line
  parts: 0,
  ticks: 0,
  timer: 0,
  decoder: null,
  full: false,
  busy: false,
  saving: Promise.resolve(),  // the writes, one after another
  releases: new Map(),  // by recording: what lets go of its lock

  begin() {
    this.id = Date.now().toString(36) + "-" + Math.random().toString(36).slice(2, 10);
    this.read = 0;
    this.pending = "";
    this.parts = 0;
    this.ticks = 0;
    this.full = false;
    this.busy = false;
    this.decoder = new TextDecoder();
    this.saving = this.hold(this.id);
    this.timer = setInterval(() => this.save(), kSavePeriodMs);
  },
  // Resolves once this tab holds the recording's lock (at once without locks).
  hold(id) {
    if (!navigator.locks) return Promise.resolve();
    return new Promise((held) => {
      navigator.locks.request(kRecordingLock + id, () => {
        held();
        return new Promise((release) => {
          this.releases.set(id, release);
        });
      }).catch(() => held());
    });
  },
  // The game has ended: the whole demo is the download now.
  end() {
    if (!this.id) return;
    const id = this.id;
    this.save();
    clearInterval(this.timer);
    this.id = "";
    this.saving = this.saving.then(() => Keeper.forget(id)).then(() => {
      const release = this.releases.get(id);
      this.releases.delete(id);
      if (release) release();
    });
  },
  // The recorder's whole new lines, taken from its file.
  take() {
    let bytes;
    try {
      const size = game.FS.stat(kRecordPath).size;
      if (size <= this.read) return "";
      bytes = new Uint8Array(size - this.read);
      const stream = game.FS.open(kRecordPath, "r");
      game.FS.read(stream, bytes, 0, bytes.length, this.read);
      game.FS.close(stream);
    } catch (e) {
      return "";
    }
    this.read += bytes.length;
    this.pending += this.decoder.decode(bytes, { stream: true });
    const end = this.pending.lastIndexOf("\n") + 1;
    const text = this.pending.slice(0, end);
    this.pending = this.pending.slice(end);
    return text;
  },
  save() {
    if (!this.id || this.full || this.busy) return;
    const text = this.take();
    if (!text) return;
    const id = this.id;
    const part = this.parts;
    const ticks = this.ticks + ticksIn(text);
    this.busy = true;
    this.saving = this.saving.then(() => Store.run("readwrite", (entries, parts) => {
      parts.put({ text: text, size: text.length, digest: digestOf(text) }, [id, part]);
      entries.put({ parts: part + 1, ticks: ticks, at: Date.now() }, id);
    })).then((result) => {
      this.busy = false;
      if (result.error) {
        this.full = true;
        QuiboPage.showError("the browser keeps no more of the recording (" + result.error + "): it is kept there" +
                            " only up to tick " + this.ticks + "; the whole demo is still downloaded when the game ends");
        return;
      }
      this.parts = part + 1;
      this.ticks = ticks;
    });
  },
  // What earlier versions of the page kept in its local storage (an entry
  // "quibo.recording.ID" and its chunks "quibo.recording.ID.N") moves into
  // the database as a recording like the others, and is then taken away.
  async adoptOld() {
    const prefix = "quibo.recording.";
    let keys = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
    } catch (e) {
      return;
    }
    for (const key of keys) {
      const id = key.startsWith(prefix) ? key.slice(prefix.length) : "";
      if (!id || id.includes(".")) continue;
      let chunks = 0;
      try {
        const entry = JSON.parse(localStorage.getItem(key));
        if (entry && Number.isInteger(entry.chunks) && entry.chunks > 0 && entry.chunks < 1e6) chunks = entry.chunks;
      } catch (e) {
        // not JSON: its chunks as they are
      }
      const owned = keys.filter((k) => k === key || k.startsWith(key + "."));
      const written = await Store.run("readwrite", (entries, parts) => {
        let n = 0;
        for (; localStorage.getItem(key + "." + n) !== null; ++n) {
          const text = localStorage.getItem(key + "." + n);
          parts.put({ text: text, size: text.length, digest: digestOf(text) }, ["old-" + id, n]);
        }
        entries.put({ parts: Math.max(chunks, n), ticks: 0, at: 0 }, "old-" + id);
      });
      if (!written.error) owned.forEach((k) => localStorage.removeItem(k));
    }
  },
  // Recordings no open tab is writing: [{id, text, damaged}], text being
  // the parts up to the first missing or changed one.
  async left() {
    await this.adoptOld();
    const held = await heldRecordings();
    const got = await Store.run("readonly", (entries, parts, result) => {
      entries.getAllKeys().onsuccess = (e) => { result.ids = e.target.result; };
      entries.getAll().onsuccess = (e) => { result.entries = e.target.result; };
      parts.getAllKeys().onsuccess = (e) => { result.partKeys = e.target.result; };
      parts.getAll().onsuccess = (e) => { result.parts = e.target.result; };
    });
    if (got.error) return [];
    const found = new Map();
    const of = (id) => {
      if (!found.has(id)) found.set(id, { id: id, entry: null, parts: new Map() });
      return found.get(id);
    };
    got.ids.forEach((id, i) => { if (typeof id === "string") of(id).entry = got.entries[i]; });
    got.partKeys.forEach((key, i) => {
      if (Array.isArray(key) && typeof key[0] === "string" && Number.isInteger(key[1])) of(key[0]).parts.set(key[1], got.parts[i]);
    });
    const left = [];
    for (const recording of found.values()) {
      const entry = recording.entry;
      if (recording.id === this.id || (held && held.has(recording.id))) continue;
      if (!held && entry && Number(entry.at) > Date.now() - kLiveMs) continue;
      const count = entry && Number.isInteger(entry.parts) && entry.parts > 0 ? entry.parts : -1;
      let text = "";
      let n = 0;
      for (;; ++n) {
        const part = recording.parts.get(n);
        if (!part || typeof part.text !== "string" || part.size !== part.text.length ||
            part.digest !== digestOf(part.text) || !part.text.endsWith("\n")) break;
        text += part.text;
      }
      left.push({ id: recording.id, text: text, damaged: n !== count || recording.parts.size !== n });
    }
    return left;
  },
  forget(id) {
    return Store.run("readwrite", (entries, parts) => {
      entries.delete(id);
      parts.delete(IDBKeyRange.bound([id, 0], [id, Infinity]));
    });
  },
  // Forgets a recording once no tab holds it.
  forgetUnheld(id) {
    if (!navigator.locks) return this.forget(id);
    return navigator.locks.request(kRecordingLock + id, { ifAvailable: true }, (lock) => lock ? this.forget(id) : null);
  },
  // The page's offer of each recording left behind, what of it verifies:
  // download it, or discard it. One of which nothing verifies is dropped.
  // True when the game was used for the checks (the page starts a new one).
  async offer() {
    const list = $("unfinished-list");
    list.textContent = "";
    const left = await this.left();
    if (left.length) $("loading").textContent = "Checking the demos that earlier visits recorded ...";
    for (const recording of left) {
      const kept = await keptPart(recording.text, recording.damaged);
      if (kept === null) await this.forgetUnheld(recording.id);
      if (!kept) continue;
      const item = document.createElement("li");
      const text = document.createElement("span");
      text.textContent = "A recorded demo whose game did not end, kept up to tick " + kept.tick +
                         (kept.damaged ? "; the rest was damaged. " : ". ");
      const download = document.createElement("a");
      download.className = "button";
      download.textContent = "Download it";
      download.download = "quibo-demo-unfinished.txt";
      download.href = URL.createObjectURL(new Blob([kept.text], { type: "text/plain" }));
      const discard = document.createElement("button");
      discard.type = "button";
      discard.className = "button";
      discard.textContent = "Discard it";
      const done = (what) => {
        this.forgetUnheld(recording.id);
        text.textContent = what;
        discard.remove();
        if (what !== "Downloaded.") download.remove();
      };
      download.addEventListener("click", () => done("Downloaded."));
      discard.addEventListener("click", () => done("Discarded."));
      item.append(text, download, " ", discard);
      list.appendChild(item);
    }
    $("unfinished").hidden = !list.childElementCount;
    return left.length > 0;
  },
};

// Every whole checkpoint line in text: [{end, tick}]. Each match ends where
// it takes the line's newline, which the next line's match starts from, so
// two checkpoint lines one right after the other are both found.
function checkpointLines(text) {
  const pattern = /(?:^|\n)# checkpoint (\d+) [^\n]*\n/g;
  const found = [];
  for (let match; (match = pattern.exec(text));) {
    found.push({ end: match.index + match[0].length, tick: Number(match[1]) });
    pattern.lastIndex = match.index + match[0].length - 1;
  }
  return found;
}

// Text cut back to its last checkpoint line that ends by at, or null.
function cutToCheckpoint(text, at) {
  const lines = checkpointLines(text).filter((line) => line.end <= at);
  if (!lines.length) return null;
  const last = lines[lines.length - 1];
  return { text: text.slice(0, last.end), tick: last.tick };
}

// Where line (counted from 1) of text starts.
function lineStart(text, line) {
  let at = 0;
  for (let n = 1; n < line && at >= 0; ++n) at = text.indexOf("\n", at) + 1 || -1;
  return at < 0 ? text.length : at;
}

// What of a kept recording the game confirms: {text, tick, damaged}; null
// when nothing of it does, false when the game cannot check it here. A
// damaged one is cut back to its last checkpoint the game meets.
async function keptPart(text, damaged) {
  while (text) {
    const result = await checkDemo(text);
    if (result.code === 3) return false;
    if (result.code === 0 && !damaged) return { text: text, tick: result.ticks, damaged: false };
    // Whatever is wrong is at the line the check stopped at, or after the
    // last part that was whole: back to the checkpoint before it. A line
    // that cannot be read stops the check before any play, so what is left
    // is checked again; every checkpoint before a failed one was met.
    const cut = cutToCheckpoint(text, result.code === 0 ? text.length : lineStart(text, result.line));
    if (!cut) return null;
    if (result.code !== 2) return { text: cut.text, tick: cut.tick, damaged: true };
    if (cut.text.length >= text.length) return null;
    text = cut.text;
    damaged = true;
  }
  return null;
}

// The check of a demo's text against a new game of its own:
// {code, line, ticks} from the game (3: it could not check it).
async function checkDemo(text) {
  const failed = await newGame();
  if (failed) return { code: 3 };
  try {
    game.FS.writeFile(kCheckPath, text);
  } catch (e) {
    return { code: 3 };
  }
  QuiboPage.checking = true;
  try {
    const done = new Promise((resolve) => {
      QuiboPage.checked = resolve;
    });
    game.ccall("WebCheck", "number", ["string"], [kCheckPath]);
    return await done;
  } catch (e) {
    return { code: 3 };
  } finally {
    QuiboPage.checking = false;
    QuiboPage.checked = null;
  }
}

// Leaving while a demo records asks first; what it leaves is kept.
window.addEventListener("beforeunload", (event) => {
  if (!Keeper.id) return;
  Keeper.save();
  event.preventDefault();
  event.returnValue = "";
});
window.addEventListener("pagehide", () => Keeper.save());
