// The page around the game: the WebGL check, its data files, the setup form,
// the title line, the results box, the messages, the end with Play again and
// the demo download, a timed demo's result (?timedemo=URL, or "Time a demo"
// in the form), and the trace mode for tests
// (?script=URL&trace=1[&size=WxH][&fullscreen=1][&save=TICK,...]).
"use strict";

const params = new URLSearchParams(location.search);
const $ = (id) => document.getElementById(id);

// A demo or script is read line by line, but it is kept whole in the page's
// memory first: one larger than any game would record is refused instead.
const kMaxDemoBytes = 64 << 20;

// The game's module, a new instance for every game: Play again starts from
// the state a fresh program starts with. Its compiled code is fetched once.
let game = null;
let wasmBinary = null;

// A demo or script the player names, fetched into the game's files. Returns
// "" once written, or why not.
async function fetchInto(url, path, limit) {
  const got = await fetchBytes(url, limit, false, "no-store", loadingWhat ? loadingCount() : null);
  if (got.error) return got.error;
  game.FS.writeFile(path, got.bytes);
  return "";
}

// The files the game reads from its working directory. One the server does
// not have is missing for the game too.
async function loadData() {
  game.FS.mkdir("/game");
  game.FS.mkdir("/demos");
  for (const [name, bytes] of await dataFiles()) game.FS.writeFile("/game/" + name, bytes);
  game.FS.chdir("/game");
}

// Asked before the form: without WebGL the game cannot draw at all.
function hasWebGL() {
  try {
    const context = document.createElement("canvas").getContext("webgl");
    if (!context) return false;
    const lose = context.getExtension("WEBGL_lose_context");
    if (lose) lose.loseContext();
    return true;
  } catch (e) {
    return false;
  }
}

// A new instance of the game on a new canvas: the last game's WebGL context
// goes with its canvas. Returns "" once it is ready, or why not.
async function newGame() {
  const old = $("canvas");
  const canvas = old.cloneNode(false);
  canvas.style.cursor = "";
  old.replaceWith(canvas);
  const context = old.getContext("webgl");
  const lose = context && context.getExtension("WEBGL_lose_context");
  if (lose) lose.loseContext();
  if (!wasmBinary) {
    const failed = await loadGameCode();
    if (failed) return failed;
  }
  try {
    game = await createQuibo({
      noInitialRun: true,
      canvas: canvas,
      wasmBinary: wasmBinary,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
    });
  } catch (e) {
    return "the game's code cannot run: " + e;
  }
  await loadData();
  return "";
}

const QuiboPage = {
  recording: false,
  // While a kept recording is checked, the game's title, boxes and messages
  // are not the page's; the check's end is.
  checking: false,
  checked: null,
  timing: false,
  saveTicks: new Set(),
  frames: {},
  framesDrawn: 0,
  downloadUrl: "",

  setTitle(text) {
    if (this.checking) return;
    document.title = text;
    $("title").textContent = text;
  },
  showCanvas(fullScreen) {
    if (this.checking) return;
    doneLoading();
    $("setup").hidden = true;
    $("game").hidden = false;
    document.body.classList.add("playing");
    window.scrollTo(0, 0);
    $("canvas").focus();
    if (fullScreen) FullScreen.enter();
  },
  leaveFullScreen() {
    FullScreen.leave();
  },
  toggleFullScreen() {
    if (document.body.classList.contains("playing")) FullScreen.toggle();
  },
  hideCursor() {
    $("canvas").style.cursor = "none";
  },
  showCursor() {
    $("canvas").style.cursor = "";
  },
  showResults(text, caption) {
    if (this.checking) return;
    $("results-caption").textContent = caption;
    $("results-text").textContent = text;
    $("results").hidden = false;
  },
  hideResults() {
    $("results").hidden = true;
    // The keys are the game's again, wherever the box's OK was pressed.
    $("canvas").focus();
  },
  // The notices over the picture; the pause button says how to go on.
  showNotices(paused, caught) {
    $("paused").hidden = !paused;
    $("caught").hidden = !caught || paused;
    $("pause-button").textContent = paused ? "Go on" : "Pause";
  },
  showError(text) {
    if (this.checking) return;
    text = namedText(text);
    const line = document.createElement("p");
    line.textContent = text;
    $("errors").appendChild(line);
    console.error("quibo: " + text);
  },
  startFailed(text) {
    doneLoading();
    $("loading").hidden = true;
    $("failure").textContent = "Quibo cannot start: " + namedText(text);
    $("failure").hidden = false;
    document.title = "Quibo cannot start";
    document.body.dataset.exitCode = "1";
  },
  gameEnded(exitCode) {
    Keeper.end();
    this.leaveFullScreen();
    Touch.releaseAll(false);
    this.showNotices(0, 0);
    $("results").hidden = true;
    document.body.classList.remove("playing");
    $("ended").textContent = endLine(exitCode, this.recording, this.timing);
    $("ended").hidden = false;
    $("actions").hidden = false;
    document.body.dataset.exitCode = String(exitCode);
    if (this.recording) this.offerDemo();
    if (this.timing) document.title = "Quibo timedemo done";
    $("again").focus();
  },
  showTimedemoResult(line) {
    $("timedemo-result").textContent = line;
    $("timedemo-result").hidden = false;
  },
  offerDemo() {
    let bytes;
    try {
      bytes = game.FS.readFile("/demos/record.txt");
    } catch (e) {
      this.showError("the recorded demo cannot be read");
      return;
    }
    const link = $("download-link");
    this.downloadUrl = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
    link.href = this.downloadUrl;
    link.hidden = false;
    link.click();
  },
  // The ticks the loop has run, and when it last ran some.
  ticks: 0,
  lastTicksMs: 0,
  ticksRan(count) {
    this.ticks += count;
    this.lastTicksMs = performance.now();
  },
  checkDone(code, line, ticks) {
    if (this.checked) this.checked({ code: code, line: line, ticks: ticks });
  },
  frameDrawn(tick) {
    if (this.checking) return;
    // From the start of the page's navigation.
    if (++this.framesDrawn === 1) document.body.dataset.firstFrameMs = performance.now().toFixed(1);
    // Read while the frame is still in the drawing buffer, before the task ends.
    if (this.saveTicks.has(tick)) this.frames[tick] = $("canvas").toDataURL("image/png");
  },
  appendTrace(text) {
    $("trace").appendChild(document.createTextNode(text));
  },
  traceDone(text, exitCode) {
    this.appendTrace(text);
    document.body.dataset.traceMs = (performance.now() - this.traceStart).toFixed(1);
    document.body.dataset.exitCode = String(exitCode);
    document.title = exitCode === 0 ? "Quibo trace done" : "Quibo trace failed";
  },
};

// The line under the game at its end: what happened and what to do next.
function endLine(exitCode, recorded, timed) {
  const next = " Play again (Enter, or the pad's Start) goes back to the settings for a new game.";
  if (exitCode !== 0) return "The game has stopped: see the message below." + next;
  if (timed) return "The demo has been timed: the result is below." + next;
  if (recorded) return "The game has ended. Your demo is downloaded as quibo-demo.txt (the button gives it again)." + next;
  return "The game has ended." + next;
}

// Full screen: the screen (the picture, its notices and buttons) on the whole
// screen, or, where the browser refuses (no press of a key or a finger to
// allow it, as with a pad), on the whole window. Asked while a press is still
// being handled where there is one. Esc would leave full screen instead of
// reaching the game; with the keyboard lock it is the game's.
const FullScreen = {
  filled: false,
  on() {
    return !!document.fullscreenElement || this.filled;
  },
  sync() {
    $("screen").classList.toggle("full", this.on());
    $("fullscreen-button").textContent = this.on() ? "Window" : "Full screen";
  },
  enter() {
    const screen = $("screen");
    const fill = () => {
      this.filled = true;
      this.sync();
    };
    if (!screen.requestFullscreen) {
      fill();
      return;
    }
    screen.requestFullscreen().then(() => {
      if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(["Escape"]).catch(() => {});
    }, fill);
  },
  leave() {
    this.filled = false;
    if (navigator.keyboard && navigator.keyboard.unlock) navigator.keyboard.unlock();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    this.sync();
  },
  toggle() {
    if (this.on()) this.leave();
    else this.enter();
  },
};

// The loading line and bar are over the form's place until the page is ready.
function doneLoading() {
  document.body.classList.remove("loading");
}

// Calls into the game; the game says its own failures on the page, so an
// exception is a fault of the page, said as it is.
function callGame(name, types, args) {
  try {
    return game.ccall(name, "number", types, args);
  } catch (e) {
    QuiboPage.startFailed(String(e));
    return 1;
  }
}

function finishStart(code) {
  $("loading").hidden = true;
  if (code !== 0) document.body.dataset.exitCode = String(code);
}

function startGame(resIndex, bilinear, fullScreen, playPath, timed) {
  const recordPath = QuiboPage.recording ? "/demos/record.txt" : "";
  if (!playPath) givenNames.clear();
  QuiboPage.timing = timed;
  const code = callGame("WebStart", ["number", "number", "number", "string", "string", "number"],
                        [resIndex, bilinear, fullScreen, recordPath, playPath, timed ? 1 : 0]);
  finishStart(code);
  if (code === 0 && recordPath) Keeper.begin();
}

async function startTrace(options) {
  for (const tick of options.saves) QuiboPage.saveTicks.add(tick);
  giveName("/demos/script.txt", params.get("script"));
  sayLoading("the script " + params.get("script"));
  const failed = await fetchInto(params.get("script"), "/demos/script.txt", kMaxDemoBytes);
  if (failed) {
    QuiboPage.startFailed("cannot read the script: " + failed);
    document.title = "Quibo trace failed";
    return;
  }
  doneLoading();
  $("trace").hidden = false;
  QuiboPage.traceStart = performance.now();
  const code = callGame("WebTrace", ["string", "number", "number", "number"],
                        ["/demos/script.txt", options.width, options.height, options.fullScreen]);
  finishStart(code);
  if (code !== 0) document.title = "Quibo trace failed";
}

// The form: the dialog's settings, its defaults, Start or Enter.
function showSetup() {
  const form = $("setup");
  $("size2").checked = true;
  $("bilinear").checked = true;
  Settings.preselect();
  SoundSettings.preselect();
  form.hidden = false;
  $("loading").hidden = true;
  doneLoading();
  form.querySelector("input[name=size]:checked").focus();
  const start = async () => {
    form.onsubmit = (event) => event.preventDefault();
    const resIndex = Number(form.querySelector("input[name=size]:checked").value);
    Settings.keep(resIndex, $("bilinear").checked, $("fullscreen").checked, $("record").checked);
    SoundSettings.keep($("sound").checked, Number($("volume").value));
    QuiboPage.recording = $("record").checked;
    // A demo to time goes before one to play.
    const timed = $("timedemo-file").files.length > 0;
    const file = timed ? $("timedemo-file").files[0] : $("demo-file").files[0];
    let playPath = "";
    if (file && file.size > kMaxDemoBytes) {
      QuiboPage.showError(file.name + " is larger than " + (kMaxDemoBytes >> 20) + " MB");
      form.onsubmit = submit;
      $("start").focus();
      return;
    }
    if (file) {
      QuiboPage.recording = false;
      game.FS.writeFile("/demos/picked.txt", new Uint8Array(await file.arrayBuffer()));
      giveName("/demos/picked.txt", file.name);
      playPath = "/demos/picked.txt";
    }
    startGame(resIndex, $("bilinear").checked ? 1 : 0, $("fullscreen").checked ? 1 : 0, playPath, timed);
  };
  const submit = (event) => {
    event.preventDefault();
    start();
  };
  form.onsubmit = submit;
}

// Back to the form with a new game; the page stays as it is.
async function playAgain() {
  $("actions").hidden = true;
  $("ended").hidden = true;
  $("timedemo-result").hidden = true;
  $("game").hidden = true;
  $("download-link").hidden = true;
  if (QuiboPage.downloadUrl) URL.revokeObjectURL(QuiboPage.downloadUrl);
  QuiboPage.downloadUrl = "";
  $("title").textContent = "";
  $("errors").textContent = "";
  document.title = "Quibo !";
  delete document.body.dataset.exitCode;
  document.body.classList.add("loading");
  $("loading").hidden = false;
  const failed = await newGame();
  if (failed) {
    QuiboPage.startFailed(failed);
    return;
  }
  showSetup();
}

async function startPage() {
  if (!hasWebGL()) {
    doneLoading();
    $("loading").hidden = true;
    $("nowebgl").hidden = false;
    document.title = "Quibo needs WebGL";
    return;
  }
  const options = pageOptions();
  if (!options) return;
  const failed = await newGame();
  if (failed) {
    QuiboPage.startFailed(failed);
    return;
  }
  keepOffline();
  if (params.get("trace") === "1" && params.get("script")) {
    await startTrace(options);
  } else if (params.get("demo") || params.get("timedemo")) {
    const timed = !params.get("demo");
    // A demo's frames too may be saved, by the tick each shows.
    for (const tick of options.saves) QuiboPage.saveTicks.add(tick);
    const given = params.get(timed ? "timedemo" : "demo");
    giveName("/demos/play.txt", given);
    sayLoading("the demo " + given);
    const missing = await fetchInto(given, "/demos/play.txt", kMaxDemoBytes);
    if (missing) {
      QuiboPage.startFailed("cannot read the demo: " + missing);
      return;
    }
    startGame(2, 1, 0, "/demos/play.txt", timed);
  } else {
    if (await Keeper.offer()) {
      const again = await newGame();
      if (again) {
        QuiboPage.startFailed(again);
        return;
      }
    }
    showSetup();
  }
}

// Enter is Start wherever the focus is in the form, as in the dialog.
$("setup").addEventListener("keydown", (event) => {
  if (event.key === "Enter" && !$("setup").hidden) {
    event.preventDefault();
    $("setup").requestSubmit();
  }
});
$("results-ok").addEventListener("click", () => game._WebResultsOk());
$("again").addEventListener("click", playAgain);
// Enter (and the pad's Start) on the end's line is Play again, wherever the focus is.
document.addEventListener("keydown", (event) => {
  if (event.key === "Enter" && !$("actions").hidden && !event.defaultPrevented &&
      !event.target.closest("#actions")) {
    event.preventDefault();
    playAgain();
  }
});
// The buttons for a player without a keyboard: P, Esc (the end offers the
// recorded demo as Esc does) and full screen in and out.
$("pause-button").addEventListener("click", () => game && game._WebPause());
$("end-button").addEventListener("click", (event) => {
  const control = Number(event.currentTarget.dataset.control);
  if (game && game._WebTouch) {
    game._WebTouch(control, 1);
    game._WebTouch(control, 0);
  }
});
$("fullscreen-button").addEventListener("click", () => QuiboPage.toggleFullScreen());
document.addEventListener("fullscreenchange", () => FullScreen.sync());
// F11 is the page's full screen while the game is up, so the picture fills the screen (the
// browser's own would show the page around it); the input in use decides what the notices say.
window.addEventListener("keydown", (event) => {
  document.body.dataset.input = "keys";
  if (event.key === "F11" && document.body.classList.contains("playing")) {
    event.preventDefault();
    if (!event.repeat) FullScreen.toggle();
  }
}, true);
// After the page's own boxes, the focus is on Start, so Enter starts.
$("unfinished").addEventListener("click", (event) => {
  if (event.target.closest("a, button")) setTimeout(() => $("start").focus());
});
// controls.js (the touch buttons and the pad's line) comes after this script;
// quibo.js, which defines createQuibo, is run by loadGameCode.
document.addEventListener("DOMContentLoaded", startPage);
