// The Linux program: setup dialog, game window, GL state and assets, then
// the event loop, in the same order as the Windows start-up.
#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/game.h"
#include "shell/events.h"
#include "shell/input.h"
#include "shell/options.h"
#include "shell/platform.h"
#include "shell/player.h"
#include "shell/recorder.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_errors.h"
#include "shell/sdl/sdl_events.h"
#include "shell/sdl/sdl_notice.h"
#include "shell/sdl/sdl_pad.h"
#include "shell/sdl/sdl_picture.h"
#include "shell/sdl/sdl_settings.h"
#include "shell/sdl/sdl_setup.h"
#include "shell/sdl/sdl_signals.h"
#include "shell/sdl/sdl_window.h"
#include "shell/start.h"
#include "shell/timedemo.h"

namespace {

// Keys give characters by themselves, as the Windows translation makes them,
// so SDL's text input is not used: it types nothing with Ctrl held.
void HandleKey(const SDL_KeyboardEvent& event) {
    const int pressed = event.type == SDL_KEYDOWN;
    // F11 and Alt+Enter are the shell's: no key of the game's, nothing recorded.
    if (IsFullScreenKey(event.keysym)) {
        if (pressed && !event.repeat) ToggleFullScreen();
        return;
    }
    // P pauses and resumes; it is no key of the game's, so nothing records it.
    if (event.keysym.sym == SDLK_p) {
        if (pressed && !event.repeat && !DemoPlaying()) PauseKeyPressed();
        return;
    }
    // M mutes and unmutes, a demo that plays too; nothing records it either.
    if (event.keysym.sym == SDLK_m) {
        if (pressed && !event.repeat) ToggleMute();
        return;
    }
    DeliverKey(TranslateSdlKey(event.keysym, pressed));
}

// The window away from the player pauses the game; a played demo goes on.
// While paused no frame is drawn, so the last one is shown again where the
// window needs it.
void HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!DemoPlaying()) FocusLost();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            FocusGained();
            break;
        case SDL_WINDOWEVENT_MOVED:
            NoteWindowPlace();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            NoteWindowPlace();
            if (GamePaused()) ShowPicture();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (GamePaused()) ShowPicture();
            break;
        default:
            break;
    }
}

void HandleEvent(const SDL_Event& event) {
    if (IsGameTimerEvent(event)) {
        RunDueTicks();
        return;
    }
    if (HandlePadEvent(event) || HandleSoundEvent(event)) return;
    if (HandleWindowManagerEvent(event)) return;
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKey(event.key);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        // The close box comes as SDL_QUIT (after a window event that would
        // otherwise close the game a second time), as does a termination signal.
        case SDL_QUIT:
            CloseGame();
            break;
        default:
            break;
    }
}

// The launcher names the data folder in QUIBO_DATA; the game then reads its
// assets from there as from any working directory. Returns 0 when there is
// none to enter or it was entered, else the exit code.
int EnterDataFolder() {
    const char* folder = std::getenv("QUIBO_DATA");
    if (!folder || chdir(folder) == 0) return 0;
    return ReportStartFailure("cannot enter the data folder %s: %s", folder, std::strerror(errno));
}

const char* DisplayName() {
    const char* name = std::getenv("DISPLAY");
    return name && *name ? name : "(none)";
}

// SDL names only the drivers it tried; where no X server answers, that is the reason.
int ReportNoDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) return ReportStartFailure("cannot open a display: DISPLAY is not set");
    if (Display* display = XOpenDisplay(name)) {
        XCloseDisplay(display);
        return ReportStartFailure("cannot open the display %s: %s", name, SDL_GetError());
    }
    return ReportStartFailure("cannot open the display %s: no X server answers there", name);
}

// Waits for events and hands each to the game until PlatformQuit; returns the exit code.
// A pause draws no frame: the picture is shown again as it starts and ends,
// for its notice.
int RunEventLoop() {
    SDL_Event event;
    int shownPaused = 0;
    while (!sdlShell.quitRequested && SDL_WaitEvent(&event)) {
        HandleEvent(event);
        if (GamePaused() != shownPaused && !sdlShell.quitRequested) {
            shownPaused = GamePaused();
            ShowPicture();
        }
    }
    return sdlShell.exitCode;
}

// A timed demo has no timer: the next tick runs as soon as the frame before
// is shown, after whatever events came meanwhile (Esc, the close box).
int RunTimedemoLoop() {
    SDL_Event event;
    while (!sdlShell.quitRequested) {
        while (!sdlShell.quitRequested && SDL_PollEvent(&event)) HandleEvent(event);
        if (!sdlShell.quitRequested) TimerTick();
    }
    return sdlShell.exitCode;
}

void StopSignalsClosingGame() {
    SignalsCloseGame(0);
}

const char kUsage[] =
    "usage: quibo [--record FILE [--replace] | --playdemo FILE | --timedemo FILE [--timedemo-log FILE]]\n"
    "             [--no-notices] [--mute] [--volume N]\n"
    "       quibo --help | --version\n";

const char kOptionsHelp[] =
    "\n"
    "Race two robots to a spinning prize in a walled arena.\n"
    "\n"
    "  --record FILE     record the game, setup dialog included, into FILE\n"
    "  --replace         with --record: replace FILE even if it is read-only or a link\n"
    "  --playdemo FILE   play the demo in FILE back, without the dialog\n"
    "  --timedemo FILE   play the demo in FILE as fast as it can be drawn and\n"
    "                    print how fast that was\n"
    "  --timedemo-log FILE\n"
    "                    add that result line to the end of FILE too\n"
    "  --no-notices      draw nothing over the game's picture (the score in full\n"
    "                    screen, the pause, how to start a new game)\n"
    "  --mute            play without sound this time (M mutes and unmutes in play)\n"
    "  --volume N        the sound's volume, 0 to 100, kept with the settings\n"
    "  --help            show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "In play F11 or Alt+Enter (or the pad's north button) switches between the\n"
    "window and full screen; P (or the pad's Start) pauses.\n";

int UsageError(const char* format, const char* arg) {
    std::fprintf(stderr, "quibo: ");
    std::fprintf(stderr, format, arg);
    std::fprintf(stderr, "\n%s", kUsage);
    return 2;
}

// The Linux program's own reading of its command line, before the demo
// options: --help and --version, and an unknown option or a demo option
// without its file name as a usage error. Words that are not options are
// ignored. Returns -1 to go on, else the exit code.
int ReadCommandLine(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            std::printf("%s%s", kUsage, kOptionsHelp);
            return 0;
        }
        if (std::strcmp(arg, "--version") == 0) {
            std::printf("quibo %s\n", QUIBO_VERSION);
            return 0;
        }
        // The shell's own options, which take no file.
        if (std::strcmp(arg, "--no-notices") == 0) {
            SetNoticesShown(0);
            continue;
        }
        GameOption option;
        if (const int words = ReadSoundOption(argc, argv, i); words != 0) {
            if (words < 0) return UsageError("%s needs a whole number from 0 to 100", arg);
            i += words - 1;
        } else if (FindGameOption(arg, &option)) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') return UsageError("%s needs a file name", arg);
            ++i;
        } else if (std::strcmp(arg, kReplaceOption) != 0 && arg[0] == '-' && arg[1] != '\0') {
            return UsageError("unknown option %s", arg);
        }
    }
    return -1;
}

// The command line, the demo it asks for and the data folder: -1 to go on,
// else the exit code.
int StartFromCommandLine(int argc, char** argv) {
    if (const int exitCode = ReadCommandLine(argc, argv); exitCode >= 0) return exitCode;
    GameOptions options;
    char error[kDemoErrorSize];
    if (!ParseGameOptions(argc, argv, &options, error)) {
        PlatformShowError(error);
        return 2;
    }
    // Before the data folder: demo file names are taken from where the program was started.
    if (const int failed = StartDemo(options, "quibo (Linux)")) return failed;
    if (const int failed = EnterDataFolder()) return failed;
    return -1;
}

// The settings: a demo's own, or the setup dialog's (its last choice offered
// again, the new one kept). -1 to go on, else the exit code.
int ChooseSettings() {
    // The signals have their own watch.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Before the dialog, which a pad can drive too.
    StartPads();
    // SDL ends what it started however the process ends, a failed model load included.
    std::atexit(QuitSdl);
    // A demo that plays brings its own settings, and leaves the player's alone.
    if (!DemoPlaying()) LoadSettings();
    KeepSoundOptions();
    const SetupEnd setup = DemoPlaying() ? SetupEnd::Started : RunSetupDialog();
    if (setup == SetupEnd::NoDisplay) return ReportNoDisplay();
    // No game is up yet: a signal in the dialog ends the program as a shell ends it.
    if (SignalCaught()) return SignalExitCode(1);
    // Closed unchosen: no game, so no demo (the recorder leaves the named file as it was).
    if (setup == SetupEnd::Closed) return 0;
    if (!DemoPlaying()) SaveSettings();
    BeginDemoRecording();
    return -1;
}

// The video, the signals that close the game from here on, and the desktop's
// size. -1 to go on, else the exit code.
int StartVideo() {
    // Only drivers that put a window on a screen will do: SDL would otherwise
    // fall back to drawing offscreen when there is no display. Wayland only
    // where a compositor is named: its library says on stderr that there is none.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "x11,wayland" : "x11");
    HandleLateWakeupErrors();
    // The timer starts its own subsystem, so its failure is told as its own.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return ReportNoDisplay();
    HandleDisplayLoss();
    // From here a signal closes the game, as the close box does; registered
    // later, so it stops before SDL_Quit runs.
    SignalsCloseGame(1);
    std::atexit(StopSignalsClosingGame);
    // The results box takes the focus from a full-screen game; that must not minimise it.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        screenWidth = desktop.w;
        screenHeight = desktop.h;
    }
    return -1;
}

// The game's window, its timer, its GL context and picture: -1 to go on,
// else the exit code.
int OpenGameWindow() {
    const int* size = game.resolutions[game.resIndex];
    sdlShell.window = CreateGameWindow("Quibo !", size[0], size[1]);
    if (!sdlShell.window) {
        return ReportStartFailure("cannot create the %d x %d OpenGL game window on %s: %s", size[0], size[1],
                                  DisplayName(), SDL_GetError());
    }
    SetWindowIconFromPng(sdlShell.window, "quibo.png");

    SDL_ShowCursor(SDL_DISABLE);
    ShowGameWindow(sdlShell.window);
    FollowFullScreen(sdlShell.window);
    // Timer events wait in the queue until the loop runs, so the first tick
    // comes after everything below is ready.
    if (!TimedemoRunning() && !StartGameTimer(kTickRequestMs)) {
        return ReportStartFailure("cannot start the game timer: %s", SDL_GetError());
    }

    SDL_GLContext context = SDL_GL_CreateContext(sdlShell.window);
    if (!context) {
        return ReportStartFailure("cannot create an OpenGL context on %s: %s", DisplayName(), SDL_GetError());
    }
    SDL_GL_MakeCurrent(sdlShell.window, context);
    // A swap that waited for the screen's refresh would slow the game below its timer.
    SDL_GL_SetSwapInterval(0);
    if (!OpenPicture(size[0], size[1], game.bilinear)) {
        return ReportStartFailure("cannot draw the game's picture on %s: %s", DisplayName(), SDL_GetError());
    }
    return -1;
}

}  // namespace

// The steps of the Windows start-up, in its order, each of which may end the program.
int main(int argc, char** argv) {
    // Before any thread starts, so that every one leaves the signals to the watch.
    StartSignalWatch();
    if (const int exitCode = StartFromCommandLine(argc, argv); exitCode >= 0) return exitCode;
    if (const int exitCode = ChooseSettings(); exitCode >= 0) return exitCode;
    if (const int exitCode = StartVideo(); exitCode >= 0) return exitCode;
    if (const int exitCode = OpenGameWindow(); exitCode >= 0) return exitCode;

    StartReport report;
    if (!StartGame(&report)) return ReportModelFailure(report);
    WarnAboutMissingParts(report);

    if (TimedemoRunning()) return RunTimedemoLoop();
    OpenSound();
    return RunEventLoop();
}
