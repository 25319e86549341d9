// What the page reads and keeps: every fetch with its time limit, the
// page's own files shipped gzipped, the options in its address checked as
// the replay tool checks its own, the names the player gave in its messages,
// the settings of the last game, the demo being recorded kept as it grows,
// and the worker that keeps the page for offline play. The packer puts this
// file before page.js, into one script.
"use strict";

// A server that says nothing for this long, before its answer or in the
// middle of it, is given up on; the page says so while it waits.
const kAnswerSeconds = 20;
// None of the page's own files is larger inflated.
const kMaxPageFileBytes = 16 << 20;

// Reads url whole: {bytes}, or {error} naming url. Gives up after
// kAnswerSeconds of silence, or past limit bytes (after inflating when the
// file is gzipped). counted(bytes), where given, hears of every part as it
// comes off the wire.
async function fetchBytes(url, limit, gzipped, cacheMode, counted) {
  const controller = new AbortController();
  let timer = 0;
  let silent = false;
  const listen = () => {
    clearTimeout(timer);
    timer = setTimeout(() => {
      silent = true;
      controller.abort();
    }, kAnswerSeconds * 1000);
  };
  let stage = "fetch";
  listen();
  try {
    const response = await fetch(url, { cache: cacheMode, signal: controller.signal });
    if (!response.ok) return { error: "cannot fetch " + url + " (HTTP " + response.status + ")" };
    let body = response.body;
    if (counted) {
      body = body.pipeThrough(new TransformStream({ transform(chunk, out) {
        counted(chunk.length);
        out.enqueue(chunk);
      } }));
    }
    if (gzipped) body = body.pipeThrough(new DecompressionStream("gzip"));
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
    if (silent) return { error: "no answer from " + url + " within " + kAnswerSeconds + " s" };
    if (stage === "read" && gzipped) return { error: "cannot inflate " + url };
    return { error: "cannot fetch " + url };
  } finally {
    clearTimeout(timer);
  }
}

// What the loading line says while a fetch waits.
function sayLoading(what) {
  $("loading").textContent = "Loading " + what + " (giving up after " + kAnswerSeconds + " s without an answer) ...";
}

// The page's own files, gzipped on the server: quibo.js (run as a script),
// quibo.wasm and the data files, each fetched once for the page's life.
async function loadGameCode() {
  const script = await fetchBytes("quibo.js.gz", kMaxPageFileBytes, true, "no-cache", loadProgress);
  if (script.error) return script.error;
  const code = await fetchBytes("quibo.wasm.gz", kMaxPageFileBytes, true, "no-cache", loadProgress);
  if (code.error) return code.error;
  const ran = await new Promise((resolve) => {
    const element = document.createElement("script");
    element.src = URL.createObjectURL(new Blob([script.bytes], { type: "text/javascript" }));
    element.onload = () => resolve(typeof createQuibo === "function");
    element.onerror = () => resolve(false);
    document.body.appendChild(element);
  });
  if (!ran) return "quibo.js does not run in this browser";
  wasmBinary = code.bytes;
  return "";
}

// The bar under the loading line: the bytes of the game's code and data so
// far, of the total the build wrote into the bar.
let loadedBytes = 0;
function loadProgress(bytes) {
  loadedBytes += bytes;
  const bar = $("load-bar");
  const total = Number(bar.dataset.bytes) || 0;
  const kb = (n) => Math.round(n / 1024) + " KB";
  bar.max = Math.max(total, loadedBytes, 1);
  bar.value = loadedBytes;
  $("load-bytes").textContent = total ? kb(loadedBytes) + " of " + kb(total) : kb(loadedBytes);
}

let dataFileCache = null;
async function dataFiles() {
  if (dataFileCache) return dataFileCache;
  const list = await fetchBytes("data/files.txt", 1 << 16, false, "no-cache");
  const names = list.error ? [] : new TextDecoder().decode(list.bytes).split("\n")
    .filter((name) => /^[A-Za-z0-9_][A-Za-z0-9_.-]*$/.test(name));
  const files = await Promise.all(names.map((name) => fetchBytes("data/" + name + ".gz", kMaxPageFileBytes, true, "no-cache",
                                                                 loadProgress)));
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

// The form's settings of the last game, recording a demo with them; an entry
// that is not what the page wrote is ignored (one from before the page kept
// the recording records none).
const kSettingsKey = "quibo.settings";
const Settings = {
  read() {
    try {
      const kept = JSON.parse(localStorage.getItem(kSettingsKey));
      if (kept && Number.isInteger(kept.size) && kept.size >= 0 && kept.size < 5 &&
          typeof kept.bilinear === "boolean" && typeof kept.fullScreen === "boolean" &&
          ["boolean", "undefined"].includes(typeof kept.record)) return kept;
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
    $("record").checked = !!kept.record;
  },
  keep(size, bilinear, fullScreen, record) {
    try {
      localStorage.setItem(kSettingsKey, JSON.stringify({ size: size, bilinear: !!bilinear, fullScreen: !!fullScreen,
                                                          record: !!record }));
    } catch (e) {
      // no storage: nothing is kept
    }
  },
};

// The demo being recorded, kept in the browser's storage up to its last
// whole checkpoint as it grows (what the replay tool verifies), so a reload,
// a closed tab or a crash loses at most the last second. Each recording is
// an entry (its tick and chunk count) and its chunks, appended as they come.
// The next load offers what a game that never ended left behind.
const kRecordingPrefix = "quibo.recording.";
const kRecordPath = "/demos/record.txt";
const Keeper = {
  id: "",
  read: 0,        // bytes of the recorder's file read so far
  pending: "",    // read but not yet kept: after the last whole checkpoint
  chunks: 0,
  tick: 0,
  timer: 0,
  decoder: null,
  full: false,

  begin() {
    this.id = Date.now().toString(36);
    this.read = 0;
    this.pending = "";
    this.chunks = 0;
    this.tick = 0;
    this.full = false;
    this.decoder = new TextDecoder();
    this.timer = setInterval(() => this.save(), 250);
  },
  // The game has ended: the whole demo is the download now.
  end() {
    if (!this.id) return;
    this.save();
    clearInterval(this.timer);
    Keeper.forget(this.id);
    this.id = "";
  },
  save() {
    if (!this.id || this.full) return;
    let bytes;
    try {
      const size = game.FS.stat(kRecordPath).size;
      if (size <= this.read) return;
      bytes = new Uint8Array(size - this.read);
      const stream = game.FS.open(kRecordPath, "r");
      game.FS.read(stream, bytes, 0, bytes.length, this.read);
      game.FS.close(stream);
    } catch (e) {
      return;
    }
    this.read += bytes.length;
    this.pending += this.decoder.decode(bytes, { stream: true });
    const whole = lastCheckpointEnd(this.pending);
    if (!whole) return;
    try {
      localStorage.setItem(kRecordingPrefix + this.id + "." + this.chunks, this.pending.slice(0, whole.end));
      localStorage.setItem(kRecordingPrefix + this.id, JSON.stringify({ chunks: this.chunks + 1, tick: whole.tick }));
    } catch (e) {
      this.full = true;
      QuiboPage.showError("the browser's storage is full: the recording is kept there only up to tick " + this.tick +
                          "; the whole demo is still downloaded when the game ends");
      return;
    }
    this.chunks += 1;
    this.tick = whole.tick;
    this.pending = this.pending.slice(whole.end);
  },
  // Recordings left by earlier visits: [{id, tick, text}]. A damaged one is dropped.
  left() {
    const found = [];
    let keys = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
    } catch (e) {
      keys = [];
    }
    for (const key of keys) {
      const id = key.startsWith(kRecordingPrefix) ? key.slice(kRecordingPrefix.length) : "";
      if (!id || id.includes(".") || id === this.id) continue;
      const text = this.text(id);
      if (text === null) {
        this.forget(id);
        continue;
      }
      found.push({ id: id, tick: lastCheckpointEnd(text).tick, text: text });
    }
    return found;
  },
  text(id) {
    try {
      const entry = JSON.parse(localStorage.getItem(kRecordingPrefix + id));
      if (!entry || !Number.isInteger(entry.chunks) || entry.chunks < 1) return null;
      let text = "";
      for (let i = 0; i < entry.chunks; ++i) {
        const chunk = localStorage.getItem(kRecordingPrefix + id + "." + i);
        if (chunk === null) return null;
        text += chunk;
      }
      const whole = lastCheckpointEnd(text);
      return text.startsWith("# quibo demo version ") && whole && whole.end === text.length ? text : null;
    } catch (e) {
      return null;
    }
  },
  forget(id) {
    try {
      const keys = [];
      for (let i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
      for (const key of keys) if (key === kRecordingPrefix + id || key.startsWith(kRecordingPrefix + id + ".")) localStorage.removeItem(key);
    } catch (e) {
      // no storage: nothing was kept
    }
  },
  // The page's offer of each recording left behind: download it, or discard it.
  offer() {
    const list = $("unfinished-list");
    list.textContent = "";
    for (const recording of this.left()) {
      const item = document.createElement("li");
      const text = document.createElement("span");
      text.textContent = "A recorded demo whose game did not end, kept up to tick " + recording.tick + ". ";
      const download = document.createElement("a");
      download.className = "button";
      download.textContent = "Download it";
      download.download = "quibo-demo-unfinished.txt";
      download.href = URL.createObjectURL(new Blob([recording.text], { type: "text/plain" }));
      const discard = document.createElement("button");
      discard.type = "button";
      discard.className = "button";
      discard.textContent = "Discard it";
      const done = (what) => {
        this.forget(recording.id);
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
  },
};

// The end of the last whole checkpoint line in text and its tick, or null.
function lastCheckpointEnd(text) {
  const pattern = /(?:^|\n)# checkpoint (\d+) [^\n]*\n/g;
  let last = null;
  for (let match; (match = pattern.exec(text));) {
    last = { end: match.index + match[0].length, tick: Number(match[1]) };
    pattern.lastIndex = last.end - 1;
  }
  return last;
}

// Leaving while a demo records asks first; what it leaves is kept.
window.addEventListener("beforeunload", (event) => {
  if (!Keeper.id) return;
  Keeper.save();
  event.preventDefault();
  event.returnValue = "";
});
window.addEventListener("pagehide", () => Keeper.save());

// The offline copy: the worker keeps this build's files once the page has them.
function keepOffline() {
  if (!navigator.serviceWorker) return;
  navigator.serviceWorker.register("sw.js").catch((e) => console.log("quibo: no offline copy: " + e));
}
