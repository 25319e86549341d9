// Preloaded into the real Linux program by the gamepad tests: once the
// program has started SDL's joystick subsystem, a virtual game controller
// of SDL's own (no device, no rights needed) is plugged in, with every
// button and axis of the standard layout. A thread of its own reads lines
// from the FIFO QUIBO_PAD_FIFO names and works the pad, in the controller
// API's numbers:
//   button N 1 | button N 0     button N pressed, released
//   axis N VALUE                axis N at VALUE (-32768 to 32767)
//   unplug | plug               the pad pulled out, put back
// After each line it appends the line to QUIBO_PAD_DONE, so the test knows
// it has been done.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::mutex padLock;
SDL_Joystick* pad = nullptr;
int started = 0;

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
    SDL_JoystickClose(pad);
    pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
}

void Work(const char* line) {
    int number = 0;
    int value = 0;
    std::lock_guard<std::mutex> hold(padLock);
    if (std::sscanf(line, "button %d %d", &number, &value) == 2 && pad) {
        SDL_JoystickSetVirtualButton(pad, number, static_cast<Uint8>(value));
    } else if (std::sscanf(line, "axis %d %d", &number, &value) == 2 && pad) {
        SDL_JoystickSetVirtualAxis(pad, number, static_cast<Sint16>(value));
    } else if (std::strncmp(line, "unplug", 6) == 0) {
        Unplug();
    } else if (std::strncmp(line, "plug", 4) == 0 && !pad) {
        Plug();
    }
}

void ReadCommands() {
    const char* fifo = std::getenv("QUIBO_PAD_FIFO");
    const char* done = std::getenv("QUIBO_PAD_DONE");
    // Opened for writing too, so the FIFO never reads as ended between the test's lines.
    FILE* commands = fifo ? std::fopen(fifo, "r+") : nullptr;
    if (!commands) return;
    char line[128];
    while (std::fgets(line, sizeof line, commands)) {
        Work(line);
        if (FILE* log = done ? std::fopen(done, "a") : nullptr) {
            std::fputs(line, log);
            std::fclose(log);
        }
    }
}

void StartOnce() {
    if (started || !SDL_WasInit(SDL_INIT_JOYSTICK)) return;
    started = 1;
    {
        std::lock_guard<std::mutex> hold(padLock);
        Plug();
    }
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
