// The page's controls besides the keyboard: the touch buttons, the line that
// names the gamepad, and the pad outside play (the form, the offer of a kept
// recording, Play again). In play the game itself reads the pads once a tick.
"use strict";

// The touch buttons. Each finger is on at most one button; a held button is
// pressed by its first finger and released by its last, a finger sliding
// onto another button lets go of the one it was on, and a cancelled touch
// lets go of everything. What a button sends is the game's (WebTouch).
const Touch = {
  fingers: new Map(),  // touch identifier -> the button it is on, or null
  counts: new Map(),   // button -> fingers on it

  send(button, pressed) {
    if (game && game._WebTouch) game._WebTouch(Number(button.dataset.control), pressed ? 1 : 0);
  },
  press(button) {
    const count = (this.counts.get(button) || 0) + 1;
    this.counts.set(button, count);
    if (count > 1) return;
    button.classList.add("down");
    this.send(button, true);
  },
  release(button, send) {
    const count = (this.counts.get(button) || 0) - 1;
    if (count > 0) {
      this.counts.set(button, count);
      return;
    }
    this.counts.delete(button);
    button.classList.remove("down");
    if (send) this.send(button, false);
  },
  moveFinger(id, button) {
    const was = this.fingers.get(id) || null;
    if (was === button) return;
    this.fingers.set(id, button);
    if (was) this.release(was, true);
    if (button) this.press(button);
  },
  releaseAll(send) {
    for (const button of this.fingers.values()) if (button) this.release(button, send);
    this.fingers.clear();
  },
  buttonAt(touch) {
    const element = document.elementFromPoint(touch.clientX, touch.clientY);
    return element ? element.closest(".touch button") : null;
  },
  listen() {
    const start = (event) => {
      document.body.classList.add("has-touch");
      document.body.dataset.input = "touch";
      let taken = false;
      for (const touch of event.changedTouches) {
        const button = this.buttonAt(touch);
        if (!button) continue;
        taken = true;
        this.moveFinger(touch.identifier, button);
      }
      // No scrolling, zoom or clicks made of a touch on the buttons.
      if (taken) event.preventDefault();
    };
    const move = (event) => {
      let taken = false;
      for (const touch of event.changedTouches) {
        if (!this.fingers.has(touch.identifier)) continue;
        taken = true;
        this.moveFinger(touch.identifier, this.buttonAt(touch));
      }
      if (taken) event.preventDefault();
    };
    const end = (event) => {
      for (const touch of event.changedTouches) {
        if (!this.fingers.has(touch.identifier)) continue;
        this.moveFinger(touch.identifier, null);
        this.fingers.delete(touch.identifier);
        event.preventDefault();
      }
    };
    window.addEventListener("touchstart", start, { passive: false });
    window.addEventListener("touchmove", move, { passive: false });
    window.addEventListener("touchend", end, { passive: false });
    window.addEventListener("touchcancel", () => this.releaseAll(true));
    if (navigator.maxTouchPoints > 0) {
      document.body.classList.add("has-touch");
      document.body.dataset.input = "touch";
    }
  },
};

// The pads, as the game takes them (web_pad.cpp): every pad in the standard
// layout plays, up to four at once. The line names the first; while one is
// there the touch buttons give way to it.
function connectedPads() {
  let pads = [];
  try {
    pads = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
  } catch (e) {
    pads = [];
  }
  return pads.filter((pad) => pad && pad.connected);
}

// Outside play the pad works the page as the pad works the other programs'
// setup dialog (the game's table says what each button does there): the
// d-pad moves from control to control, left and right through the sizes
// while the form is up, the south button presses, Start starts (and plays
// again). A button held as play ends counts once it is let go.
// The table's PadDialogAction by its number (shell/input.h).
const kPadActions = ["nothing", "previousSize", "nextSize", "previousControl", "nextControl", "press", "start", "close"];
const PadPage = {
  down: new Map(),  // pad index -> the buttons down at the last look

  // The page's controls a pad can reach, in the page's order: one for the sizes (the chosen one).
  controls() {
    const all = document.querySelectorAll("#unfinished a, #unfinished button, #setup input, #setup button, #actions .button");
    return Array.from(all).filter((e) => e.getClientRects().length && e.type !== "file" &&
                                          !(e.type === "radio" && !e.checked));
  },
  move(step) {
    const list = this.controls();
    if (!list.length) return;
    const at = list.indexOf(document.activeElement);
    const next = at < 0 ? (step > 0 ? 0 : list.length - 1) : Math.min(Math.max(at + step, 0), list.length - 1);
    list[next].focus();
  },
  size(step) {
    if ($("setup").hidden) {
      this.move(step);
      return;
    }
    const sizes = Array.from(document.querySelectorAll("#setup input[name=size]"));
    const at = sizes.findIndex((e) => e.checked);
    const next = sizes[Math.min(Math.max(at + step, 0), sizes.length - 1)];
    next.checked = true;
    next.focus();
  },
  act(action) {
    if (action === "previousControl" || action === "nextControl") this.move(action === "nextControl" ? 1 : -1);
    if (action === "previousSize" || action === "nextSize") this.size(action === "nextSize" ? 1 : -1);
    if (action === "press") {
      if (this.controls().includes(document.activeElement)) document.activeElement.click();
      else this.move(1);
    }
    if (action === "start") {
      if (!$("setup").hidden) $("setup").requestSubmit();
      else if (!$("actions").hidden) $("again").click();
    }
  },
  look(pads) {
    const playing = document.body.classList.contains("playing");
    for (const pad of pads) {
      const was = this.down.get(pad.index);
      const now = pad.buttons.map((button) => button.pressed);
      this.down.set(pad.index, now);
      if (!was) continue;
      now.forEach((on, i) => {
        if (!on || was[i]) return;
        document.body.dataset.input = "pad";
        // In play, and while the game's code is not there, the page leaves the pad alone.
        if (!playing && game && game._WebPadDialogAction) this.act(kPadActions[game._WebPadDialogAction(i)]);
      });
    }
    for (const index of this.down.keys()) if (!pads.some((pad) => pad.index === index)) this.down.delete(index);
  },
};

let shownPadLine = null;
function watchPads() {
  const connected = connectedPads();
  const standard = connected.filter((p) => p.mapping === "standard");
  PadPage.look(standard);
  const pad = standard[0];
  let line = "";
  if (pad) {
    line = "Gamepad: " + pad.id;
  } else if (connected.length) {
    line = "Gamepad " + connected[0].id + ": its buttons are not in the standard layout, so the game cannot use it.";
  }
  if (line !== shownPadLine) {
    shownPadLine = line;
    $("pad-line").textContent = line;
    $("pad-line").hidden = !line;
    document.body.classList.toggle("has-pad", !!pad);
    if (pad) document.body.dataset.input = "pad";
  }
  requestAnimationFrame(watchPads);
}

Touch.listen();
requestAnimationFrame(watchPads);
