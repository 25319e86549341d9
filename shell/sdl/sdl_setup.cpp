// The setup dialog on FLTK, laid out as the Windows dialog template.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>
#include <FL/x.H>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>

#include "shell/input.h"
#include "shell/sdl/sdl_audio.h"
#include "shell/sdl/sdl_pad.h"
#include "shell/sdl/sdl_settings.h"
#include "shell/sdl/sdl_setup.h"
#include "shell/sdl/sdl_signals.h"

namespace {

// FLTK reads its options from preferences files the first time one is asked
// for, and writes those files back as it does (~/.fltk/fltk.org/fltk.prefs,
// and /etc/fltk/... for root), whatever the program wants. Its flag that the
// options are read is private; an explicit instantiation may name a private
// member, and the friend it defines hands its address out.
template <unsigned char* flag>
struct FltkOptionsRead {
    friend unsigned char* FltkOptionsReadFlag() { return flag; }
};
template struct FltkOptionsRead<&Fl::options_read_>;
unsigned char* FltkOptionsReadFlag();

// The options as FLTK's own defaults have them, taken as read: no file is
// opened or written.
void SetFltkOptionsUnread() {
    *FltkOptionsReadFlag() = 1;
    Fl::option(Fl::OPTION_ARROW_FOCUS, false);
    Fl::option(Fl::OPTION_VISIBLE_FOCUS, true);
    Fl::option(Fl::OPTION_DND_TEXT, true);
    Fl::option(Fl::OPTION_SHOW_TOOLTIPS, true);
    Fl::option(Fl::OPTION_FNFC_USES_GTK, true);
}

// The X resources' Xft.dpi, "" for none.
std::string XftDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (!resources) return "";
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return "";
    char* type = nullptr;
    XrmValue value{};
    std::string dpi;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) dpi = value.addr;
    XrmDestroyDatabase(database);
    return dpi;
}

}  // namespace

double DesktopScale(const char* xftDpi, const char* gdkScale, const char* qtScale) {
    const char* hints[3] = {xftDpi, gdkScale, qtScale};
    const double per[3] = {96.0, 1.0, 1.0};
    for (int i = 0; i < 3; ++i) {
        if (!hints[i] || !*hints[i]) continue;
        char* end = nullptr;
        const double value = std::strtod(hints[i], &end);
        // A hint that is no number, or one out of all reason, is none.
        if (end == hints[i] || !(value > 0.0) || value / per[i] > 8.0) continue;
        const double scale = value / per[i];
        return scale < 1.0 ? 1.0 : scale;
    }
    return 1.0;
}

int OpenFltkDisplay() {
    if (fl_display) return 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    SetFltkOptionsUnread();
    fl_open_display(display);
    return 1;
}

void SyncFltkDisplay() {
    Fl::flush();
    if (fl_display) XSync(fl_display, False);
}

#define SETUP_TABLE_CONTROL(kind, id, text, x, y, width, height) \
    {id, SetupControlKind::kind, text, x, y, width, height},
const SetupControl setupControls[kSetupControlCount] = {
    SETUP_CONTROLS(SETUP_TABLE_CONTROL) SETUP_SOUND_CONTROLS(SETUP_TABLE_CONTROL)};
#undef SETUP_TABLE_CONTROL

// Rounded to the nearest pixel, halves up, as dialogs map their units.
int DluToPixelsX(int units) {
    // A unit is 6/4 pixel, and adding half the divisor rounds: 21 units are 31.5 pixels, and (126
    // + 2) / 4 gives 32. This holds for the non-negative values used here.
    return (units * 6 + 2) / 4;
}

int DluToPixelsY(int units) {
    // A unit is 13/8 pixel: 46 units are 74.75 pixels, and (598 + 4) / 8 gives 75.
    return (units * 13 + 4) / 8;
}

SetupControlsState ControlsFromSettings(const GameState& state) {
    SetupControlsState controls{};
    for (int i = 0; i < kResolutionCount; ++i) controls.sizeChecked[i] = state.resIndex == i;
    controls.bilinearChecked = state.bilinear != 0;
    controls.fullScreenChecked = state.fullScreen != 0;
    controls.soundChecked = soundChoice.on != 0;
    return controls;
}

void SettingsFromControls(const SetupControlsState& controls, GameState* state) {
    for (int i = 0; i < kResolutionCount; ++i) {
        if (controls.sizeChecked[i]) {
            state->resIndex = i;
            break;
        }
    }
    state->bilinear = controls.bilinearChecked != 0;
    state->fullScreen = controls.fullScreenChecked != 0;
    soundChoice.on = controls.soundChecked != 0;
}

int CheckedSizeId(const SetupControlsState& controls) {
    for (int i = 0; i < kResolutionCount; ++i) {
        if (controls.sizeChecked[i]) return SETUP_ID_SIZE_0 + i;
    }
    return SETUP_ID_SIZE_0;
}

namespace {

int IsSizeId(int id) {
    return id >= SETUP_ID_SIZE_0 && id < SETUP_ID_SIZE_0 + kResolutionCount;
}

int IsTabStop(const SetupControl& control) {
    return control.kind == SetupControlKind::CheckBox || control.kind == SetupControlKind::PushButton ||
           (control.kind == SetupControlKind::SizeRadio && control.id == SETUP_ID_SIZE_0);
}

// Whether control a comes before b on the screen: by rows from the top,
// then from the left.
int VisuallyBefore(const SetupControl& a, const SetupControl& b) {
    return a.y != b.y ? a.y < b.y : a.x < b.x;
}

// The position of the control's tab stop in visual order (a size counts as the sizes' stop), -1 for none.
int TabStopIndex(int id) {
    if (IsSizeId(id)) id = SETUP_ID_SIZE_0;
    const SetupControl* stop = nullptr;
    for (const SetupControl& control : setupControls) {
        if (IsTabStop(control) && control.id == id) stop = &control;
    }
    if (!stop) return -1;
    int index = 0;
    for (const SetupControl& control : setupControls) index += IsTabStop(control) && VisuallyBefore(control, *stop);
    return index;
}

int TabStopId(int index) {
    for (const SetupControl& control : setupControls) {
        if (IsTabStop(control) && TabStopIndex(control.id) == index) return control.id;
    }
    return SETUP_ID_SIZE_0;
}

int TabStopCount() {
    int count = 0;
    for (const SetupControl& control : setupControls) count += IsTabStop(control);
    return count;
}

}  // namespace

int SetupFocusAfterKey(int focusedId, SetupKey key, const SetupControlsState& controls) {
    if (key == SetupKey::NextSize || key == SetupKey::PreviousSize) {
        if (!IsSizeId(focusedId)) return focusedId;
        const int step = key == SetupKey::NextSize ? 1 : kResolutionCount - 1;
        return SETUP_ID_SIZE_0 + (focusedId - SETUP_ID_SIZE_0 + step) % kResolutionCount;
    }
    const int count = TabStopCount();
    const int at = TabStopIndex(focusedId);
    int next = 0;
    if (at >= 0) next = (at + (key == SetupKey::Tab ? 1 : count - 1)) % count;
    const int id = TabStopId(next);
    return IsSizeId(id) ? CheckedSizeId(controls) : id;
}

namespace {

// Pixel height of the dialog's 8-point font at 96 dpi.
constexpr int kFontSize = 11;
// The settings' notice, under the frames: its place in dialog units.
constexpr int kNoticeRect[4] = {16, 122, 242, 30};

// The desktop's scale, as dialogs elsewhere on it take it.
double scale = 1.0;

int Scaled(int pixels) {
    return static_cast<int>(std::lround(pixels * scale));
}
// Where a group frame's caption starts, from the frame's left edge.
constexpr int kCaptionIndent = 6;

// A frame with its caption breaking the top edge, as dialog group boxes look.
class GroupFrame : public Fl_Box {
public:
    GroupFrame(int x, int y, int w, int h, const char* text) : Fl_Box(x, y, w, h, text) {}

protected:
    // The frame starts half a caption height down, so its top edge runs through the middle of the
    // text. The background rectangle must come between frame and label: it cuts the gap, two
    // pixels wider than the text on each side.
    void draw() override {
        int textW = 0;
        int textH = 0;
        measure_label(textW, textH);
        const int half = textH / 2;
        draw_box(FL_ENGRAVED_FRAME, x(), y() + half, w(), h() - half, color());
        fl_color(color());
        fl_rectf(x() + kCaptionIndent - 2, y(), textW + 4, textH);
        draw_label(x() + kCaptionIndent, y(), textW, textH, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
};

// Start is not drawn as a default button, yet Enter (either one) presses it.
class StartButton : public Fl_Button {
public:
    StartButton(int x, int y, int w, int h, const char* text) : Fl_Button(x, y, w, h, text) {}

    int handle(int event) override {
        // FLTK offers a key as a shortcut when the focused widget and its parents have not used
        // it, so Enter reaches Start from another control.
        if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            do_callback();
            return 1;
        }
        return Fl_Button::handle(event);
    }
};

struct SetupWidgets {
    Fl_Button* sizeButtons[kResolutionCount];
    Fl_Button* bilinearBox;
    Fl_Button* fullScreenBox;
    Fl_Button* soundBox;
    Fl_Button* startButton;
    int started;
    int closed;
};

SetupControlsState ReadControls(const SetupWidgets& widgets);

Fl_Widget* WidgetOf(int id, const SetupWidgets& widgets) {
    if (id >= SETUP_ID_SIZE_0 && id < SETUP_ID_SIZE_0 + kResolutionCount) return widgets.sizeButtons[id - SETUP_ID_SIZE_0];
    if (id == SETUP_ID_BILINEAR) return widgets.bilinearBox;
    if (id == SETUP_ID_FULL_SCREEN) return widgets.fullScreenBox;
    if (id == SETUP_ID_SOUND) return widgets.soundBox;
    if (id == SETUP_ID_START) return widgets.startButton;
    return nullptr;
}

int IdOf(const Fl_Widget* widget, const SetupWidgets& widgets) {
    for (const SetupControl& control : setupControls) {
        // Without the test for null, a missing focus would match the first row that has no stored
        // widget, the Resolution frame. The 0 returned instead is no control's id.
        if (widget && WidgetOf(control.id, widgets) == widget) return control.id;
    }
    return 0;
}

// Moves the focus as the key does; an arrow checks the size it reaches, as a click would.
void MoveFocus(SetupKey key, SetupWidgets* widgets) {
    const int focused = IdOf(Fl::focus(), *widgets);
    const int next = SetupFocusAfterKey(focused, key, ReadControls(*widgets));
    Fl_Widget* widget = WidgetOf(next, *widgets);
    if (!widget) return;
    if (key == SetupKey::NextSize || key == SetupKey::PreviousSize) {
        if (next != focused) static_cast<Fl_Button*>(widget)->setonly();
    }
    widget->take_focus();
}

// Tab, Shift+Tab and the arrows go the template's way rather than the toolkit's.
class SetupDialog : public Fl_Double_Window {
public:
    SetupDialog(int x, int y, int w, int h, const char* caption, SetupWidgets* widgets)
        : Fl_Double_Window(x, y, w, h, caption), widgets_(widgets) {}

    int handle(int event) override {
        if (event == FL_KEYBOARD) {
            SetupKey key;
            if (KeyOf(&key)) {
                MoveFocus(key, widgets_);
                return 1;
            }
        }
        return Fl_Double_Window::handle(event);
    }

private:
    static int KeyOf(SetupKey* key) {
        const int state = Fl::event_state() & (FL_CTRL | FL_ALT | FL_META);
        // With Ctrl, Alt or Meta held the key is left to FLTK, and *key stays unset.
        if (state) return 0;
        switch (Fl::event_key()) {
            case FL_Tab: *key = (Fl::event_state() & FL_SHIFT) ? SetupKey::BackTab : SetupKey::Tab; return 1;
            case FL_Down:
            case FL_Right: *key = SetupKey::NextSize; return 1;
            case FL_Up:
            case FL_Left: *key = SetupKey::PreviousSize; return 1;
            default: return 0;
        }
    }

    SetupWidgets* widgets_;
};

// Sets a flag and leaves closing to RunSetupDialog, because the dialog is still handling the event
// when this runs.
void Start(Fl_Widget*, void* data) {
    static_cast<SetupWidgets*>(data)->started = 1;
}

// The close box and Esc: the player does not want to play.
void Close(Fl_Widget*, void* data) {
    static_cast<SetupWidgets*>(data)->closed = 1;
}

Fl_Widget* MakeControl(const SetupControl& control, SetupWidgets* widgets) {
    const int x = Scaled(DluToPixelsX(control.x));
    const int y = Scaled(DluToPixelsY(control.y));
    const int w = Scaled(DluToPixelsX(control.width));
    const int h = Scaled(DluToPixelsY(control.height));
    switch (control.kind) {
        case SetupControlKind::SizeRadio: {
            Fl_Round_Button* button = new Fl_Round_Button(x, y, w, h, control.text);
            button->type(FL_RADIO_BUTTON);
            widgets->sizeButtons[control.id - SETUP_ID_SIZE_0] = button;
            return button;
        }
        case SetupControlKind::CheckBox: {
            Fl_Check_Button* box = new Fl_Check_Button(x, y, w, h, control.text);
            if (control.id == SETUP_ID_BILINEAR) widgets->bilinearBox = box;
            if (control.id == SETUP_ID_FULL_SCREEN) widgets->fullScreenBox = box;
            if (control.id == SETUP_ID_SOUND) widgets->soundBox = box;
            return box;
        }
        case SetupControlKind::GroupFrame:
            return new GroupFrame(x, y, w, h, control.text);
        case SetupControlKind::PushButton: {
            StartButton* button = new StartButton(x, y, w, h, control.text);
            button->callback(Start, widgets);
            widgets->startButton = button;
            return button;
        }
        case SetupControlKind::Label: {
            Fl_Box* label = new Fl_Box(x, y, w, h, control.text);
            label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
            return label;
        }
    }
    return nullptr;
}

void ShowControls(const SetupControlsState& controls, SetupWidgets* widgets) {
    for (int i = 0; i < kResolutionCount; ++i) widgets->sizeButtons[i]->value(controls.sizeChecked[i]);
    widgets->bilinearBox->value(controls.bilinearChecked);
    widgets->fullScreenBox->value(controls.fullScreenChecked);
    widgets->soundBox->value(controls.soundChecked);
}

// The pad's south button on the control that has the focus, as Space on it.
void PressFocused(SetupWidgets* widgets) {
    const int id = IdOf(Fl::focus(), *widgets);
    Fl_Button* button = static_cast<Fl_Button*>(WidgetOf(id, *widgets));
    if (!button) return;
    if (id == SETUP_ID_START) {
        widgets->started = 1;
    } else if (id == SETUP_ID_BILINEAR || id == SETUP_ID_FULL_SCREEN || id == SETUP_ID_SOUND) {
        button->value(!button->value());
    } else {
        button->setonly();
    }
}

// How often the dialog looks at the pads while it waits for its own events.
constexpr double kPadPollSeconds = 0.01;

void ServePads(SetupWidgets* widgets) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (HandlePadDevice(event)) continue;
        PadButton button;
        int pressed = 0;
        if (!PadButtonEvent(event, &button, &pressed) || !pressed) continue;
        switch (PadDialogActionOf(button)) {
            case PadDialogAction::PreviousSize: MoveFocus(SetupKey::PreviousSize, widgets); break;
            case PadDialogAction::NextSize: MoveFocus(SetupKey::NextSize, widgets); break;
            case PadDialogAction::PreviousControl: MoveFocus(SetupKey::BackTab, widgets); break;
            case PadDialogAction::NextControl: MoveFocus(SetupKey::Tab, widgets); break;
            case PadDialogAction::Press: PressFocused(widgets); break;
            case PadDialogAction::Start: widgets->started = 1; break;
            case PadDialogAction::Close: widgets->closed = 1; break;
            case PadDialogAction::Nothing: break;
        }
    }
}

SetupControlsState ReadControls(const SetupWidgets& widgets) {
    SetupControlsState controls{};
    for (int i = 0; i < kResolutionCount; ++i) controls.sizeChecked[i] = widgets.sizeButtons[i]->value() != 0;
    controls.bilinearChecked = widgets.bilinearBox->value() != 0;
    controls.fullScreenChecked = widgets.fullScreenBox->value() != 0;
    controls.soundChecked = widgets.soundBox->value() != 0;
    return controls;
}

}  // namespace

SetupEnd RunSetupDialog() {
    if (!OpenFltkDisplay()) return SetupEnd::NoDisplay;

    SetupWidgets widgets{};
    const char* gdkScale = std::getenv("GDK_SCALE");
    const char* qtScale = std::getenv("QT_SCALE_FACTOR");
    scale = DesktopScale(XftDpi(fl_display).c_str(), gdkScale, qtScale);
    const int place[4] = {SETUP_DIALOG_RECT};
    const int width = Scaled(DluToPixelsX(place[2]));
    const int height = Scaled(DluToPixelsY(place[3]));
    // Centred in the work area of the display the game window opens on (the first).
    int areaX = 0;
    int areaY = 0;
    int areaW = width;
    int areaH = height;
    Fl::screen_work_area(areaX, areaY, areaW, areaH, 0);
    SetupDialog* dialog = new SetupDialog(areaX + (areaW - width) / 2, areaY + (areaH - height) / 2, width,
                                          height, SETUP_CAPTION, &widgets);
    for (const SetupControl& control : setupControls) {
        Fl_Widget* widget = MakeControl(control, &widgets);
        widget->labelsize(Scaled(kFontSize));
    }
    // What the settings file gave to say, where a player who started from a menu sees it.
    if (*SettingsNotice()) {
        Fl_Box* notice = new Fl_Box(Scaled(DluToPixelsX(kNoticeRect[0])), Scaled(DluToPixelsY(kNoticeRect[1])),
                                    Scaled(DluToPixelsX(kNoticeRect[2])), Scaled(DluToPixelsY(kNoticeRect[3])),
                                    SettingsNotice());
        notice->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
        notice->labelsize(Scaled(kFontSize - 1));
    }
    dialog->end();
    dialog->callback(Close, &widgets);
    dialog->set_modal();
    const SetupControlsState controls = ControlsFromSettings(game);
    ShowControls(controls, &widgets);

    dialog->show();
    // The focus starts on the checked size, as the dialog manager puts it there.
    WidgetOf(CheckedSizeId(controls), widgets)->take_focus();
    // A termination signal ends the dialog too; the caller ends the program.
    const int pads = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
    while (!widgets.started && !widgets.closed && dialog->shown() && !SignalCaught()) {
        if (!pads) {
            Fl::wait();
            continue;
        }
        Fl::wait(kPadPollSeconds);
        ServePads(&widgets);
    }

    if (widgets.started) SettingsFromControls(ReadControls(widgets), &game);
    dialog->hide();
    delete dialog;
    // The dialog must be off the screen before the game window opens.
    SyncFltkDisplay();
    return widgets.started ? SetupEnd::Started : SetupEnd::Closed;
}
