// Preloaded into the real Linux program by the gamepad tests: once the
// program has started SDL's joystick subsystem, a virtual game controller
// of SDL's own (no device, no rights needed) is plugged in, with every
// button and axis of the standard layout. A thread of its own reads lines
// from the FIFO QUIBO_PAD_FIFO names and works the pad, in the controller
// API's numbers:
//   button N 1 | button N 0     button N pressed, released
//   axis N VALUE                axis N at VALUE (-32768 to 32767)
//   unplug | plug               the pad pulled out, put back
// A button or axis line takes effect at SDL's next look at the pad once the
// program has opened it, one line a look, so a press and its release never
// fall into one look (where the program would see neither).
#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex padLock;
std::condition_variable drained;
std::deque<std::string> waiting;  // button and axis lines not yet taken
std::atomic<SDL_Joystick*> pad{nullptr};
int started = 0;

// SDL's look at the pad, on the program's thread: the next line takes effect.
void SDLCALL TakeNextLine(void*) {
    std::lock_guard<std::mutex> hold(padLock);
    if (waiting.empty() || !pad) return;
    // Not before the program has opened the pad: what came before would be lost.
    if (!SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(pad))) return;
    int number = 0;
    int value = 0;
    const char* line = waiting.front().c_str();
    if (std::sscanf(line, "button %d %d", &number, &value) == 2) {
        SDL_JoystickSetVirtualButton(pad, number, static_cast<Uint8>(value));
    } else if (std::sscanf(line, "axis %d %d", &number, &value) == 2) {
        SDL_JoystickSetVirtualAxis(pad, number, static_cast<Sint16>(value));
    }
    waiting.pop_front();
    if (waiting.empty()) drained.notify_all();
}

void Plug() {
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "Test pad";
    desc.Update = TakeNextLine;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        std::fprintf(stderr, "virtual pad: %s\n", SDL_GetError());
        return;
    }
    pad = SDL_JoystickOpen(index);
}

void Unplug() {
    if (!pad) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    SDL_JoystickClose(pad.load());
    pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

void ReadCommands() {
    const char* fifo = std::getenv("QUIBO_PAD_FIFO");
    // Opened for writing too, so the FIFO never reads as ended between the test's lines.
    FILE* commands = fifo ? std::fopen(fifo, "r+") : nullptr;
    if (!commands) return;
    char line[128];
    while (std::fgets(line, sizeof line, commands)) {
        std::unique_lock<std::mutex> hold(padLock);
        const int plugging = std::strncmp(line, "plug", 4) == 0;
        if (!plugging && std::strncmp(line, "unplug", 6) != 0) {
            waiting.push_back(line);
            continue;
        }
        // In the order of the lines: every line before is taken first.
        drained.wait(hold, [] { return waiting.empty() || !pad; });
        hold.unlock();
        // Under SDL's own lock, which SDL holds for each look too (and takes
        // one at the plugging).
        SDL_LockJoysticks();
        if (plugging && !pad) Plug();
        if (!plugging) Unplug();
        SDL_UnlockJoysticks();
    }
}

void StartOnce() {
    if (started || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    started = 1;
    Plug();
    std::thread(ReadCommands).detach();
}

}  // namespace

extern "C" int SDL_Init(Uint32 flags) {
    using Init = int (*)(Uint32);
    static const Init init = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_Init"));
    const int result = init(flags);
    StartOnce();
    return result;
}

extern "C" int SDL_InitSubSystem(Uint32 flags) {
    using Init = int (*)(Uint32);
    static const Init init = reinterpret_cast<Init>(dlsym(RTLD_NEXT, "SDL_InitSubSystem"));
    const int result = init(flags);
    StartOnce();
    return result;
}
