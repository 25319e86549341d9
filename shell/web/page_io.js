// What the page reads and keeps: every fetch with its time limits, the
// page's own files shipped gzipped and of its own version, the options in
// its address checked as the replay tool checks its own, the names the
// player gave in its messages, the settings of the last game, the demo being
// recorded kept as it grows and checked by the game before it is offered
// again, and the worker that keeps the page for offline play and tells of a
// new version. The packer puts this file before page.js, into one script.
"use strict";

// A server that says nothing for this long, before its answer or in the
// middle of it, is given up on, and so is one whose answer takes longer than
// the total limit (a byte now and then never ends it); the page says so
// while it waits, with what has come so far.
const kAnswerSeconds = 20;
const kTotalSeconds = 120;
// None of the page's own files is larger inflated.
const kMaxPageFileBytes = 16 << 20;

// What a fetch has brought so far, for the loading line.
let loadingWhat = "";
function sayLoading(what, bytes) {
  loadingWhat = what;
  const so = bytes ? ": " + (bytes < 10240 ? bytes + " bytes" : Math.round(bytes / 1024) + " KB") + " so far" : "";
  $("loading").textContent = "Loading " + what + so + " (giving up after " + kAnswerSeconds +
                             " s without an answer or " + kTotalSeconds + " s in all) ...";
}

// Reads url whole: {bytes}, or {error} naming url. Gives up after
// kAnswerSeconds of silence or kTotalSeconds in all, or past limit bytes
// (after inflating when the file is gzipped); a fetch the loading line
// names shows its bytes there as they come.
async function fetchBytes(url, limit, gzipped, cacheMode, shown) {
  const controller = new AbortController();
  let timer = 0;
  let why = "";
  const listen = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      why = "no answer from " + url + " within " + kAnswerSeconds + " s";
      controller.abort();
    }, kAnswerSeconds * 1000);
  };
  let got = 0;
  const total = setTimeout(() => {
    why = "no whole answer from " + url + " within " + kTotalSeconds + " s (" + got + " bytes came)";
    controller.abort();
  }, kTotalSeconds * 1000);
  let stage = "fetch";
  listen();
  try {
    const response = await fetch(url, { cache: cacheMode, signal: controller.signal });
    if (!response.ok) return { error: "cannot fetch " + url + " (HTTP " + response.status + ")" };
    const counted = response.body.pipeThrough(new TransformStream({
      transform(chunk, out) {
        got += chunk.length;
        if (shown) sayLoading(shown, got);
        out.enqueue(chunk);
      },
    }));
    const body = gzipped ? counted.pipeThrough(new DecompressionStream("gzip")) : counted;
    const reader = body.getReader();
    const chunks = [];
    let size = 0;
    stage = "read";
    for (;;) {
      listen();
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        controller.abort();
        return { error: url + " is larger than " + (limit >> 20) + " MB" };
      }
      chunks.push(value);
    }
    const bytes = new Uint8Array(size);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return { bytes: bytes };
  } catch (e) {
    if (why) return { error: why };
    if (stage === "read" && gzipped) return { error: "cannot inflate " + url };
    return { error: "cannot fetch " + url };
  } finally {
    clearTimeout(timer);
    clearTimeout(total);
  }
}

// A short digest of text or bytes (FNV-1a, 32 bits, as hex): what tells a
// kept part of a recording that was changed, and the game's code that is
// not this page's.
function digestOf(data) {
  let hash = 0x811c9dc5;
  const text = typeof data === "string";
  for (let i = 0; i < data.length; ++i) {
    hash ^= text ? data.charCodeAt(i) : data[i];
    hash = Math.imul(hash, 0x01000193) >>> 0;
  }
  return hash.toString(16).padStart(8, "0");
}

// The page's own files, gzipped on the server: quibo.js (run as a script),
// quibo.wasm and the data files, each fetched once for the page's life.
// The packer names the build in this script and in quibo.js, with the
// digest of the quibo.wasm it goes with: a page never runs a game's code of
// another build (a server half way through an update has both).
async function loadGameCode() {
  const script = await fetchBytes("quibo.js.gz", kMaxPageFileBytes, true, "no-cache");
  if (script.error) return script.error;
  const code = await fetchBytes("quibo.wasm.gz", kMaxPageFileBytes, true, "no-cache", "the game");
  if (code.error) return code.error;
  const ran = await new Promise((resolve) => {
    const element = document.createElement("script");
    element.src = URL.createObjectURL(new Blob([script.bytes], { type: "text/javascript" }));
    element.onload = () => resolve(typeof createQuibo === "function");
    element.onerror = () => resolve(false);
    document.body.appendChild(element);
  });
  if (!ran) return "quibo.js does not run in this browser";
  const page = typeof kPageBuild === "string" ? kPageBuild : "";
  const module = typeof kModuleBuild === "string" ? kModuleBuild : "none";
  if (page && module !== page) {
    return "this page is of version " + page + " and the game's code (quibo.js) of version " + module +
           ": the server is being updated, or holds two versions; reload the page in a while";
  }
  if (page && digestOf(code.bytes) !== kModuleWasm) {
    return "quibo.wasm is not the one this page's version " + page + " goes with: the server is being updated," +
           " or holds two versions; reload the page in a while";
  }
  wasmBinary = code.bytes;
  return "";
}

let dataFileCache = null;
async function dataFiles() {
  if (dataFileCache) return dataFileCache;
  const list = await fetchBytes("data/files.txt", 1 << 16, false, "no-cache");
  const names = list.error ? [] : new TextDecoder().decode(list.bytes).split("\n")
    .filter((name) => /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name));
  const files = await Promise.all(names.map((name) => fetchBytes("data/" + name + ".gz", kMaxPageFileBytes, true, "no-cache")));
  dataFileCache = [];
  names.forEach((name, i) => {
    if (files[i].bytes) dataFileCache.push([name, files[i].bytes]);
    else console.error("quibo: " + files[i].error);
  });
  return dataFileCache;
}

// The options in the page's address, read as the replay tool reads its
// command line and refused with its words: sizes of 1 to 8192 each way,
// flags 0 or 1, frames to save at ticks from 1 on. null after a bad one,
// which the page has said, with the tool's exit code 2.
const kUsage = "usage: index.html?script=URL&trace=1[&size=WxH][&fullscreen=0|1][&save=TICK,...] | index.html?demo=URL";
function pageOptions() {
  const positive = (text, max) => /^[0-9]+$/.test(text) && Number(text) >= 1 && Number(text) <= max;
  const options = { width: 640, height: 480, fullScreen: 0, saves: [] };
  const refuse = (what, value) => {
    QuiboPage.startFailed(what + " '" + value + "'");
    QuiboPage.showError(kUsage);
    if (params.get("trace") !== null) document.title = "Quibo trace failed";
    document.body.dataset.exitCode = "2";
    return null;
  };
  for (const flag of ["trace", "fullscreen"]) {
    const value = params.get(flag);
    if (value !== null && value !== "1" && !(flag === "fullscreen" && value === "0")) return refuse("bad option", flag + "=" + value);
  }
  options.fullScreen = params.get("fullscreen") === "1" ? 1 : 0;
  const size = params.get("size");
  if (size !== null) {
    const parts = /^([^x]*)x(.*)$/.exec(size);
    if (!parts || !positive(parts[1], 8192) || !positive(parts[2], 8192)) return refuse("bad size", size);
    options.width = Number(parts[1]);
    options.height = Number(parts[2]);
  }
  for (const tick of (params.get("save") || "").split(",")) {
    if (!tick) continue;
    if (!positive(tick, 2147483647)) return refuse("bad frame to save", tick);
    options.saves.push(Number(tick));
  }
  return options;
}

// The game knows a demo or script by the path the page wrote it to; its
// messages say the name the player gave instead (the URL, or the picked
// file's name).
const givenNames = new Map();
function giveName(path, name) {
  givenNames.clear();
  givenNames.set(path, name);
}
function namedText(text) {
  for (const [path, name] of givenNames) text = text.split(path).join(name);
  return text;
}

// The form's settings of the last game; an entry that is not what the page
// wrote is ignored.
const kSettingsKey = "quibo.settings";
const Settings = {
  read() {
    try {
      const kept = JSON.parse(localStorage.getItem(kSettingsKey));
      if (kept && Number.isInteger(kept.size) && kept.size >= 0 && kept.size < 5 &&
          typeof kept.bilinear === "boolean" && typeof kept.fullScreen === "boolean") return kept;
    } catch (e) {
      // no storage, or not JSON: the defaults
    }
    return null;
  },
  preselect() {
    const kept = this.read();
    if (!kept) return;
    $("size" + kept.size).checked = true;
    $("bilinear").checked = kept.bilinear;
    $("fullscreen").checked = kept.fullScreen;
  },
  keep(size, bilinear, fullScreen) {
    try {
      localStorage.setItem(kSettingsKey, JSON.stringify({ size: size, bilinear: !!bilinear, fullScreen: !!fullScreen }));
    } catch (e) {
      // no storage: nothing is kept
    }
  },
};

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
  release: null,  // lets go of the lock of the recording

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
          this.release = release;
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
      if (this.release) this.release();
      this.release = null;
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
        QuiboPage.showError("the browser's storage takes no more (" + result.error + "): the recording is kept there" +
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

// The offline copy: the worker keeps this build's files once the page has
// them. The build the server holds is read past every cache (a copy the
// browser keeps, or one a server that dates files by their times calls not
// modified, may be of another build), and its worker registered by the
// build's name, so the browser takes a new build's worker in the background
// however the server dates its files. Once a new build's worker has taken
// over from the one that served this page, the player is told, once, with a
// button to reload; nothing reloads by itself, so a game plays on.
function buildOf(url) {
  return new URL(url).searchParams.get("build") || "";
}
async function keepOffline() {
  if (!navigator.serviceWorker) return;
  const old = navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    const now = navigator.serviceWorker.controller;
    if (old && now && buildOf(now.scriptURL) !== buildOf(old.scriptURL)) $("update").hidden = false;
  });
  $("update-reload").addEventListener("click", () => location.reload());
  const got = await fetchBytes("sw.js", 1 << 20, false, "no-store");
  const build = got.bytes && /^const kBuild="([0-9a-f]+)"/.exec(new TextDecoder().decode(got.bytes.subarray(0, 64)));
  // None from the server (offline): the copy serves as it is.
  if (!build) return;
  navigator.serviceWorker.register("sw.js?build=" + build[1], { updateViaCache: "none" })
    .catch((e) => console.log("quibo: no offline copy: " + e));
}
