// The page's controls besides the keyboard: the touch buttons, and the line
// that names the gamepad. The game itself reads the pads once a tick.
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
    if (navigator.maxTouchPoints > 0) document.body.classList.add("has-touch");
  },
};

// The pad's line: it names the first pad in the standard layout (the game
// itself reads up to four of them, once a tick); while one is there the touch
// buttons give way to it.
let shownPadLine = null;
function watchPads() {
  let pads = [];
  try {
    pads = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
  } catch (e) {
    pads = [];
  }
  const connected = pads.filter((pad) => pad && pad.connected);
  const pad = connected.find((p) => p.mapping === "standard");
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
  }
  requestAnimationFrame(watchPads);
}

Touch.listen();
requestAnimationFrame(watchPads);
