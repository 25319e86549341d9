// The results box and the loop that keeps the game going while it is open.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <SDL_syswm.h>

#include "shell/events.h"
#include "shell/input.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_events.h"
#include "shell/sdl/sdl_pad.h"
#include "shell/sdl/sdl_results.h"
#include "shell/sdl/sdl_setup.h"

namespace {

constexpr int kFontSize = 11;
constexpr int kMargin = 18;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMinTextWidth = 120;
// The window manager writes the caption in its own, often bold, font beside
// the title bar's icon and buttons: the box leaves room for both.
constexpr int kCaptionFontSize = 13;
constexpr int kTitleBarButtonsWidth = 4 * 24;

// OK, Enter, Esc and the close box all dismiss the box.
void Dismiss(Fl_Widget*, void* data) {
    static_cast<ResultsBox*>(data)->dismissed = 1;
}

// How long the box's loop waits for a game event before serving the box.
constexpr Uint32 kResultsPollMs = 10;

unsigned long XWindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

}  // namespace

void OpenResultsBox(ResultsBox* box, const char* text, const char* caption, SDL_Window* owner) {
    box->window = nullptr;
    box->dismissed = 0;
    if (!OpenFltkDisplay()) {
        box->dismissed = 1;
        return;
    }

    fl_font(FL_HELVETICA, kFontSize);
    int textW = 0;
    int textH = 0;
    fl_measure(text, textW, textH, 0);
    if (textW < kMinTextWidth) textW = kMinTextWidth;
    fl_font(FL_HELVETICA_BOLD, kCaptionFontSize);
    const int captionWidth = static_cast<int>(fl_width(caption)) + kTitleBarButtonsWidth;
    int width = textW + 2 * kMargin;
    if (width < captionWidth) width = captionWidth;
    const int height = kMargin + textH + kMargin + kButtonHeight + kMargin / 2;

    // Centred on the game window, as a message box is on its owner.
    int ownerX = 0;
    int ownerY = 0;
    int ownerW = Fl::w();
    int ownerH = Fl::h();
    if (owner) {
        SDL_GetWindowPosition(owner, &ownerX, &ownerY);
        SDL_GetWindowSize(owner, &ownerW, &ownerH);
    }
    Fl_Window* window = new Fl_Window(ownerX + ownerW / 2 - width / 2, ownerY + ownerH / 2 - height / 2, width,
                                      height, caption);
    Fl_Box* message = new Fl_Box(kMargin, kMargin, textW, textH, text);
    message->labelsize(kFontSize);
    message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    Fl_Return_Button* ok = new Fl_Return_Button(width / 2 - kButtonWidth / 2, height - kMargin / 2 - kButtonHeight,
                                                kButtonWidth, kButtonHeight, "OK");
    ok->labelsize(kFontSize);
    window->end();
    window->set_modal();
    box->window = window;
    ok->callback(Dismiss, box);
    window->callback(Dismiss, box);

    window->show();
    if (const unsigned long ownerWindow = XWindowOf(owner)) XSetTransientForHint(fl_display, fl_xid(window), ownerWindow);
    window->wait_for_expose();
    XRaiseWindow(fl_display, fl_xid(window));
    // Keys go to the box, as to any window that has just opened on top.
    XSetInputFocus(fl_display, fl_xid(window), RevertToParent, CurrentTime);
    Fl::focus(ok);
}

int ResultsBoxOpen(ResultsBox* box) {
    if (box->dismissed || !box->window) return 0;
    Fl::wait(0);
    return !box->dismissed;
}

void CloseResultsBox(ResultsBox* box) {
    if (!box->window) return;
    Fl_Window* window = static_cast<Fl_Window*>(box->window);
    window->hide();
    delete window;
    box->window = nullptr;
    SyncFltkDisplay();
}

void RunResultsBox(const char* text, const char* caption, SDL_Window* owner) {
    ResultsBox box;
    OpenResultsBox(&box, text, caption, owner);
    // The game window takes no commands while the box is up; releases
    // still count, so no key stays held after the box. A pad's OK is the box's.
    PadPressesTaken(0);
    while (ResultsBoxOpen(&box)) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, kResultsPollMs)) continue;
        PadButton button;
        int pressed = 0;
        if (PadButtonEvent(event, &button, &pressed) && pressed && PadButtonControl(button).ok) {
            box.dismissed = 1;
            continue;
        }
        if (HandlePadEvent(event)) continue;
        if (IsGameTimerEvent(event)) {
            RunDueTicks();
        } else if (event.type == SDL_KEYUP) {
            DeliverKey(TranslateSdlKey(event.key.keysym, 0));
        } else if (event.type == SDL_QUIT) {
            // A close request is not lost under the box: the game ends, and
            // the quit takes the box with it, as a modal box ends on the quit message.
            CloseGame();
            break;
        }
    }
    PadPressesTaken(1);
    CloseResultsBox(&box);
}
