// The page's sound: the shared mixer's blocks, one a tick, played one after
// another on Web Audio's clock. The browser lets a page sound only after the
// player's first touch or key (the page's Start is one); until then, and
// while the game is paused or the page hidden, the context is suspended and
// the blocks go unplayed. The sound choice and volume are the page's
// settings, kept in its storage beside the form's.
#include <emscripten.h>

#include <cstdint>

#include "shell/events.h"
#include "shell/mixer.h"
#include "shell/sound_bank.h"
#include "shell/sound_cues.h"
#include "shell/web/web_shell.h"

namespace {

SoundBank bank;
Mixer mixer;
int opened = 0;
int muted = 0;
int paused = 0;

}  // namespace

// The context, once for the page (a new game reuses it): the kept sound
// choice into *on and *volume, 0 where the browser has no Web Audio.
EM_JS(int, OpenAudioContext, (int* on, int* volume), {
    const S = globalThis.QuiboSound || (globalThis.QuiboSound = {});
    let kept = null;
    try {
        kept = JSON.parse(localStorage.getItem("quibo.sound"));
    } catch (e) {}
    const keptOn = kept && typeof kept.on === "boolean" ? kept.on : true;
    const keptVolume = kept && Number.isInteger(kept.volume) && kept.volume >= 0 && kept.volume <= 100 ? kept.volume : 100;
    HEAP32[on >> 2] = keptOn ? 1 : 0;
    HEAP32[volume >> 2] = keptVolume;
    if (!S.context) {
        try {
            S.context = new AudioContext({sampleRate: 48000, latencyHint: "interactive"});
        } catch (e) {
            return 0;
        }
    }
    if (!S.output) {
        S.output = S.context.createGain();
        S.output.connect(S.context.destination);
    }
    if (!S.woken) {
        // The first touch or key lets the page sound (unless the game is paused).
        S.woken = true;
        const wake = () => {
            if (!S.paused && S.context.state === "suspended") S.context.resume();
        };
        for (const type of ["keydown", "pointerdown", "touchstart"]) window.addEventListener(type, wake, true);
    }
    // The stream of this game: its ticks and blocks, where the first block
    // stands on the context's clock and its tick, and the silences put in
    // (before which tick, how many frames) where the page fell behind.
    S.ticks = 0;
    S.firstTick = 0;
    S.blocks = 0;
    S.start = -1;
    S.next = 0;
    S.gaps = [];
    S.paused = false;
    if (S.context.state === "suspended") S.context.resume();
    return 1;
});

// One tick's block of 16-bit stereo frames, after the one before; a block
// that would start in the past starts a little ahead instead (that silence is
// kept in S.gaps).
EM_JS(void, PlayAudioBlock, (const std::int16_t* samples, int frames), {
    const S = globalThis.QuiboSound;
    if (!S || !S.context) return;
    S.ticks += 1;
    if (S.context.state !== "running") return;
    const rate = 48000;
    const buffer = S.context.createBuffer(2, frames, rate);
    const left = buffer.getChannelData(0);
    const right = buffer.getChannelData(1);
    const at = samples >> 1;
    for (let i = 0; i < frames; ++i) {
        left[i] = HEAP16[at + 2 * i] / 32768;
        right[i] = HEAP16[at + 2 * i + 1] / 32768;
    }
    // 30 ms ahead of the clock, as the page's ticks come with its frames; a
    // block due within 15 ms of the clock the page sees (which lags the one
    // that plays) would start late, so it starts ahead with the next.
    const lead = rate * 3 / 100;
    const now = Math.ceil(S.context.currentTime * rate);
    if (S.next < now + rate * 15 / 1000) {
        const next = now + lead;
        if (S.blocks > 0) S.gaps.push([S.ticks, next - S.next]);
        else S.start = next, S.firstTick = S.ticks;
        S.next = next;
    }
    const source = S.context.createBufferSource();
    source.buffer = buffer;
    source.connect(S.output);
    source.start(S.next / rate);
    S.next += frames;
    S.blocks += 1;
});

EM_JS(void, SuspendAudio, (int on), {
    const S = globalThis.QuiboSound;
    if (!S || !S.context) return;
    S.paused = !!on;
    if (on) S.context.suspend();
    else S.context.resume();
});

void OpenWebSound() {
    int on = 1;
    int volume = kMaxVolume;
    opened = OpenAudioContext(&on, &volume);
    if (!opened) EM_ASM({ QuiboPage.showError("no sound: this browser has no Web Audio; the game plays on silent"); });
    muted = !on;
    MakeSoundBank(&bank);
    StartMixer(&mixer, &bank, volume, muted);
}

void PlayWebSound() {
    if (!opened) return;
    if (GamePaused() != paused) {
        paused = GamePaused();
        SuspendAudio(paused);
    }
    TickSound heard;
    if (!TakeHeardSound(&heard)) return;
    MixerHear(&mixer, heard);
    static std::int16_t block[2 * kTickFrames];
    MixerRender(&mixer, block, kTickFrames);
    PlayAudioBlock(block, kTickFrames);
}

void ToggleWebMute() {
    muted = !muted;
    MixerMute(&mixer, muted);
}
