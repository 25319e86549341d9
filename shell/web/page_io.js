// What the page reads and keeps: every fetch with its time limits, the
// page's own files shipped gzipped and of its own version, the options in
// its address checked as the replay tool checks its own, the names the
// player gave in its messages, the settings of the last game, and the worker
// that keeps the page for offline play and tells of a new version. The
// packer puts this file, then page_keep.js (the demo being recorded, kept),
// then page.js into one script.
"use strict";

// A server that says nothing for this long, before its answer or in the
// middle of it, is given up on, and so is one whose answer takes longer than
// the total limit (a byte now and then never ends it); the page says so
// while it waits, with what has come so far.
const kAnswerSeconds = 20;
const kTotalSeconds = 120;
// None of the page's own files is larger inflated.
const kMaxPageFileBytes = 16 << 20;

// What a fetch has brought so far, for the loading line; loadingCount()
// counts a fetch's bytes onto it.
let loadingWhat = "";
function loadingCount() {
  const what = loadingWhat;
  let bytes = 0;
  return (more) => {
    bytes += more;
    sayLoading(what, bytes);
  };
}
function sayLoading(what, bytes) {
  loadingWhat = what;
  const so = bytes ? ": " + (bytes < 10240 ? bytes + " bytes" : Math.round(bytes / 1024) + " KB") + " so far" : "";
  $("loading").textContent = "Loading " + what + so + " (giving up after " + kAnswerSeconds +
                             " s without an answer or " + kTotalSeconds + " s in all) ...";
}

// Reads url whole: {bytes}, or {error} naming url. Gives up after
// kAnswerSeconds of silence or kTotalSeconds in all, or past limit bytes
// (after inflating when the file is gzipped). counted(bytes), where given,
// hears of every part as it comes off the wire.
async function fetchBytes(url, limit, gzipped, cacheMode, counted) {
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
    let body = response.body.pipeThrough(new TransformStream({ transform(chunk, out) {
      got += chunk.length;
      if (counted) counted(chunk.length);
      out.enqueue(chunk);
    } }));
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

// The sound choice and its volume, kept apart from the form's other settings
// (the game reads them as it starts its sound); M mutes for one game only.
const kSoundKey = "quibo.sound";
const SoundSettings = {
  preselect() {
    let kept = null;
    try {
      kept = JSON.parse(localStorage.getItem(kSoundKey));
    } catch (e) {
      // no storage, or not JSON: the defaults
    }
    $("sound").checked = !(kept && kept.on === false);
    $("volume").value = kept && Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= 100 ? kept.volume : 100;
  },
  keep(on, volume) {
    try {
      localStorage.setItem(kSoundKey, JSON.stringify({ on: !!on, volume: volume }));
    } catch (e) {
      // no storage: nothing is kept
    }
  },
};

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
