#include "shell/sdl/sdl_audio.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/events.h"
#include "shell/sound_bank.h"
#include "shell/sound_cues.h"
#include "shell/sdl/sdl_settings.h"


namespace {

// One tick, 10 ms: a cue sounds within a tick and this of its tick, and the
// device's thread wakes once a tick.
constexpr int kDeviceFrames = kTickFrames;
// How long the device waits for the game's next block before it plays
// silence: so long that a game held up by a busy machine leaves no gap in
// its stream, the cues of its ticks one block a tick apart.
constexpr Uint32 kWaitMs = 1000;

struct SdlSound {
    SDL_AudioDeviceID device = 0;
    SoundBank bank;
    Mixer mixer{};
    // The mixer is the game's (main) thread's; the queue is shared with
    // SDL's audio thread under the lock.
    SoundQueue queue{};
    SDL_mutex* lock = nullptr;
    SDL_cond* blockQueued = nullptr;
    int opened = 0;  // at the first tick: the stream starts with the game
    int waiting = 1;  // 0: the device takes what there is, waits for nothing
    int paused = 0;
    // From the command line, for this run: -1 keeps the kept choice.
    int volume = -1;
    int muted = 0;
} sound;

// On SDL's audio thread: the game's blocks as they come, silence where the
// game has none in time (paused the device is, and plays no block).
void PlayQueued(void*, Uint8* stream, int bytes) {
    std::int16_t* out = reinterpret_cast<std::int16_t*>(stream);
    const int frames = bytes / 4;
    const Uint32 start = SDL_GetTicks();
    SDL_LockMutex(sound.lock);
    int got = TakeQueued(&sound.queue, out, frames);
    for (Uint32 waited = 0; got < frames && sound.waiting && waited < kWaitMs; waited = SDL_GetTicks() - start) {
        SDL_CondWaitTimeout(sound.blockQueued, sound.lock, kWaitMs - waited);
        got += TakeQueued(&sound.queue, out + 2 * got, frames - got);
    }
    SDL_UnlockMutex(sound.lock);
    std::memset(out + 2 * got, 0, static_cast<size_t>(frames - got) * 4);
}

void SaySilent(const char* why) {
    std::fprintf(stderr, "quibo: no sound (%s); the game plays on silent\n", why);
}

// Whether the device waits for the game's blocks; before a pause and the
// end, which take the device's own lock, it must not.
void WaitForBlocks(int waiting) {
    SDL_LockMutex(sound.lock);
    sound.waiting = waiting;
    SDL_CondSignal(sound.blockQueued);
    SDL_UnlockMutex(sound.lock);
}

void CloseSound() {
    if (sound.device == 0) return;
    WaitForBlocks(0);
    SDL_CloseAudioDevice(sound.device);
    sound.device = 0;
}

// ALSA's library, which SDL loads, writes its own lines on stderr where it
// finds no sound card; ours says it once. dlopen gives SDL the same library.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(QuietAlsa);
}

void OpenDevice() {
    sound.opened = 1;
    QuietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SaySilent(SDL_GetError());
        return;
    }
    sound.lock = SDL_CreateMutex();
    sound.blockQueued = SDL_CreateCond();
    SDL_AudioSpec wanted{};
    wanted.freq = kSoundRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = kDeviceFrames;
    wanted.callback = PlayQueued;
    // SDL converts for a device that differs, so the mixer always makes the same samples.
    if (sound.lock && sound.blockQueued) sound.device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (sound.device == 0) {
        SaySilent(SDL_GetError());
        return;
    }
    // Before SDL_Quit, registered earlier, closes the device under the waiting thread.
    std::atexit(CloseSound);
    SDL_PauseAudioDevice(sound.device, 0);
}

}  // namespace

int ReadSoundOption(int argc, char** argv, int i) {
    if (std::strcmp(argv[i], "--mute") == 0) {
        sound.muted = 1;
        return 1;
    }
    if (std::strcmp(argv[i], "--volume") != 0) return 0;
    if (i + 1 >= argc || !ReadVolume(argv[i + 1], &sound.volume)) return -1;
    return 2;
}

void KeepSoundOptions() {
    if (sound.volume >= 0) soundChoice.volume = sound.volume;
}

void OpenSound() {
    const int volume = sound.volume >= 0 ? sound.volume : soundChoice.volume;
    sound.muted = sound.muted || !soundChoice.on;
    MakeSoundBank(&sound.bank);
    StartMixer(&sound.mixer, &sound.bank, volume, sound.muted);
}

void PlayHeardSound() {
    TickSound heard;
    const int ticked = TakeHeardSound(&heard);
    if (ticked && !sound.opened) OpenDevice();
    if (sound.device == 0) return;
    const int paused = GamePaused();
    if (paused != sound.paused) {
        if (paused) WaitForBlocks(0);
        SDL_PauseAudioDevice(sound.device, paused);
        if (!paused) WaitForBlocks(1);
        sound.paused = paused;
    }
    if (!ticked) return;
    MixerHear(&sound.mixer, heard);
    std::int16_t block[2 * kTickFrames];
    MixerRender(&sound.mixer, block, kTickFrames);
    SDL_LockMutex(sound.lock);
    QueueBlock(&sound.queue, block, kTickFrames);
    SDL_CondSignal(sound.blockQueued);
    SDL_UnlockMutex(sound.lock);
}

void ToggleMute() {
    sound.muted = !sound.muted;
    MixerMute(&sound.mixer, sound.muted);
}

int HandleSoundEvent(const SDL_Event& event) {
    if (event.type != SDL_AUDIODEVICEREMOVED) return 0;
    if (sound.device != 0 && event.adevice.iscapture == 0 && event.adevice.which == sound.device) {
        CloseSound();
        SaySilent("the sound device is gone");
    }
    return 1;
}
