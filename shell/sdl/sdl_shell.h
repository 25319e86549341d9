#pragma once

#include <SDL.h>

#include <atomic>

#include "game/game.h"
#include "vrml/vrml.h"

// The Linux program's shell on SDL2, with its setup dialog and results box
// on FLTK: what its files give each other and what the tests reach.

// The program's own state: its one window, the title it shows and how its loop ends.
struct SdlShell {
    SDL_Window* window = nullptr;
    char title[256] = "";
    int quitRequested = 0;
    int exitCode = 0;
};

extern SdlShell sdlShell;

// sdl_keys.cpp: what a key gives the game.

// What the Windows program gets for one key event with the US layout: the
// held key's virtual-key number (0 for a key not in the game's key map) and,
// for a press, the character typed (0 for none). A press with Alt held and
// Ctrl not is a system key, which gives neither.
struct WindowsKey {
    int virtualKey;
    int character;
};

WindowsKey TranslateKey(const SDL_Keysym& key, int pressed);

// sdl_timer.cpp: the game's clock, a periodic SDL timer that posts one event per period,
// scheduled from a fixed start so the rate does not drift. While one event
// waits to be handled no second one is posted, so a slow handler makes the
// timer skip beats instead of building a backlog.
struct GameTimer {
    SDL_TimerID id = 0;
    Uint32 eventType = 0;  // registered once, on the first start
    Uint32 periodMs = 0;
    Uint64 start = 0;      // performance counter at start
    Uint64 counterHz = 1;
    Uint64 nextBeat = 0;   // the beat the timer is waiting for; beat n is due n periods after start
    std::atomic<int> pending{0};
    std::atomic<int> stopped{1};  // no beat posts once set
    std::atomic<int> inBeat{0};   // a beat is running on SDL's timer thread
};

extern GameTimer gameTimer;

// Shortest period granted: shorter requests get this, as window timers do.
constexpr Uint32 kMinTimerPeriodMs = 10;

Uint32 TimerPeriodMs(Uint32 requestedMs);
// After a beat, elapsedMs after the start: moves the timer on to the next beat
// still to come and returns the whole milliseconds until it (at least 1).
Uint32 TimerWaitMs(GameTimer* timer, double elapsedMs);
// Starts SDL's timer subsystem where it is not yet running; needs the event
// subsystem. Returns 1 on success, 0 on failure with SDL_GetError saying why.
int StartGameTimer(Uint32 requestedMs);
// Once it returns, no beat runs or posts; the process's exit stops it as well.
void StopGameTimer();
int IsGameTimerEvent(const SDL_Event& event);
// Call when a timer event has been taken off the queue, so the next beat posts again.
void GameTimerHandled();

// sdl_window.cpp: the game window and the platform services.

// SDL wakes its waiting event loop from the timer thread with an X event sent
// to the game window on a second connection of its own. The X server takes
// the two connections in any order, so a wakeup sent while the window was
// there may reach it only after the window's end; SDL reads that error as it
// closes the connection, after it has put back the X error handler it found
// at start. Installed before SDL's video starts, this one is that handler: it
// lets that one error pass (we send no event ourselves) and hands every other
// one to the handler before it.
void HandleLateWakeupErrors();

// The frame a window manager draws around a window, in pixels.
struct WindowFrame {
    int left, right, top, bottom;
};

// Where a windowed game's drawing area stands on the screen. On a desktop at
// least twice the chosen size both ways: the largest whole multiple of the
// chosen size that fits the work area with its frame, centred in the work
// area. Otherwise the chosen size is the outer size, centred on the desktop,
// and the drawing area what the frame leaves of it.
SDL_Rect PlaceGameWindow(int width, int height, const SDL_Rect& desktop, const SDL_Rect& workArea,
                         const WindowFrame& frame);
// The game window, created hidden, with an RGBA double-buffered GL surface
// asked for 16 colour and 16 depth bits (the closest the server has). Full
// screen is the desktop's own, the display's mode never changed; windowed, a
// resizable titled window placed as PlaceGameWindow says. Null on failure.
SDL_Window* CreateGameWindow(const char* title, int width, int height);
// Shows it. Under a window manager a windowed one once shown waits (a moment
// at most) until the window manager has framed it, then is placed again with
// that frame; its drawing area stands so on return.
void ShowGameWindow(SDL_Window* window);

// Gives the window the picture of a PNG file as its icon; without a
// readable file the window keeps the default icon.
void SetWindowIconFromPng(SDL_Window* window, const char* path);

// Says why the program cannot go on: one line on stderr, "quibo: " and the
// formatted text, and where a display is up the same text in a message box
// captioned "Quibo error" (over the game window once there is one) until it
// is dismissed. Returns the exit code: 1, or 128 + a signal that ended the
// box (or came before it, which then is not shown).
int ReportStartFailure(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Once the game is loaded: one line on stderr for each part of the picture
// that goes without what it needs, a texture that could not be read or a
// model that gave no object; the game plays on as ever.
void WarnAboutMissingParts();
// Says which model file the game could not read, in which folder, and why.
// Returns the exit code, as ReportStartFailure does.
int ReportModelFailure(const VRMLFailure& failure);

// sdl_signals.cpp: SIGTERM, SIGINT and SIGHUP end the program in every state.

// First thing in main, before any thread: from here on the three signals
// come to a thread of their own. It wakes the setup dialog (which then ends
// unchosen), the game's loop once SignalsCloseGame has let it (a close
// request, so the game ends as with Esc), and the error box (whose child it
// ends). Returns 1 when it is watching.
int StartSignalWatch();
// The first signal that came, 0 for none.
int SignalCaught();
// 128 + the signal that came, as a shell gives for a process it ended; otherwise when none came.
int SignalExitCode(int otherwise);
// While on, a signal comes as SDL_QUIT (one already come is posted at once);
// on between SDL_Init and SDL_Quit only.
void SignalsCloseGame(int on);
// Around the error box: the child it forks ends at a signal and with the program.
void ErrorBoxOpening(int opening);

// sdl_setup.cpp: the setup dialog, its template layout and settings.

// How the setup dialog ended.
enum class SetupEnd {
    Started,    // Start (or Enter): the choice is in the game's settings
    Closed,     // its close box or Esc: the player will not play, the settings untouched
    NoDisplay,  // the display cannot be opened: no game may start without its dialog
};

// Shows the setup dialog until it ends (a termination signal ends it too, as Closed).
SetupEnd RunSetupDialog();

// Connects FLTK to the X display. Returns 1 when connected, 0 when there is
// no display (FLTK would otherwise end the process on its own).
int OpenFltkDisplay();
// Makes sure every window FLTK has closed is gone from the screen.
void SyncFltkDisplay();

// The setup dialog's controls as its Windows template lays them out, in
// creation (and tab) order, with places in dialog units.

enum class SetupControlKind { SizeRadio, CheckBox, GroupFrame, PushButton, Label };

struct SetupControl {
    int id;
    SetupControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

constexpr int kSetupControlCount = 11;
extern const SetupControl setupControls[kSetupControlCount];

constexpr int kSizeRadioFirstId = 2000;  // radio 2000 + i stands for resolutions[i]
constexpr int kBilinearBoxId = 2010;
constexpr int kFullScreenBoxId = 2011;
constexpr int kStartButtonId = 1;

// The dialog itself: caption, top-left place on the screen and client size, in dialog units.
extern const char* const setupCaption;
constexpr int kSetupDialogX = 117;
constexpr int kSetupDialogY = 10;
constexpr int kSetupDialogWidth = 276;
constexpr int kSetupDialogHeight = 178;

// Dialog units to pixels for the template's 8-point font, whose average
// character cell is 6 x 13 pixels (4 horizontal and 8 vertical units each).
int DluToPixelsX(int units);
int DluToPixelsY(int units);

// What the setup dialog's buttons show: one flag per size radio button and
// one per check box, 1 checked and 0 not.
struct SetupControlsState {
    int sizeChecked[5];
    int bilinearChecked;
    int fullScreenChecked;
};

// The controls as the dialog opens: the current size's button and the boxes of the set switches.
SetupControlsState ControlsFromSettings(const GameState& state);
// On Start: the first checked size (the setting stays as it was if none is), and both switches.
void SettingsFromControls(const SetupControlsState& controls, GameState* state);

// The dialog's keyboard, as the Windows dialog manager walks its template:
// Tab and Shift+Tab go round the tab stops in template order, where the five
// sizes are one stop entered at the checked size; the arrows move through the
// sizes and check the one they reach, wrapping at the ends, and do nothing on
// another control. Controls are known by id.
enum class SetupKey { Tab, BackTab, NextSize, PreviousSize };

// The checked size's radio id (the first size's when none is): the first focus.
int CheckedSizeId(const SetupControlsState& controls);
// The control that has the focus after the key.
int SetupFocusAfterKey(int focusedId, SetupKey key, const SetupControlsState& controls);

// sdl_results.cpp: the results box.

// The results notice: a small modal window with a text and an OK button,
// kept above the game window. The caller runs the loop that keeps the game
// going while it is open.
struct ResultsBox {
    void* window;  // the FLTK window
    int dismissed;
};

// Centred on its owner, the game window (the screen for none), and kept
// above it. The record must stay in place until CloseResultsBox: the box's
// buttons write into it.
void OpenResultsBox(ResultsBox* box, const char* text, const char* caption, SDL_Window* owner);
// Serves the box's pending events without waiting; returns 1 while it is still open.
int ResultsBoxOpen(ResultsBox* box);
void CloseResultsBox(ResultsBox* box);
// Runs the box until it is dismissed, the game ticking and drawing meanwhile.
void RunResultsBox(const char* text, const char* caption);
