/*
 * Builds a modal FLTK dialog from a table of controls, fills it from the settings in game, and
 * runs the event loop until Start is pressed or the dialog is no longer shown. The controls'
 * values then go back into game. MakeControl records the buttons in SetupWidgets, through which
 * ShowControls and ReadControls reach them, so the table must supply all five size radios and both
 * check boxes before either runs.
 */
#include "shell/sdl/setup_dialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_draw.H>

#include "game/game_state.h"
#include "shell/sdl/fltk_display.h"
#include "shell/sdl/setup_layout.h"
#include "shell/sdl/setup_settings.h"

namespace {

// Pixel height of the dialog's 8-point font.
constexpr int kFontSize = 11;
// Where a group frame's caption starts, from the frame's left edge.
constexpr int kCaptionIndent = 6;

// A frame with its caption breaking the top edge, as dialog group boxes look.
class GroupFrame : public Fl_Box {
public:
    GroupFrame(int x, int y, int w, int h, const char* text) : Fl_Box(x, y, w, h, text) {}

protected:
    void draw() override {
        int textW = 0;
        int textH = 0;
        measure_label(textW, textH);
        // The frame starts half a caption lower, so its top edge runs through the middle of the
        // text: with textH 14 it begins at y() + 7 and is 7 shorter, which keeps the bottom edge
        // in place.
        const int half = textH / 2;
        draw_box(FL_ENGRAVED_FRAME, x(), y() + half, w(), h() - half, color());
        fl_color(color());
        // Clears the edge behind the caption, with 2 pixels to spare on each side; it must come
        // after the frame and before the text.
        fl_rectf(x() + kCaptionIndent - 2, y(), textW + 4, textH);
        draw_label(x() + kCaptionIndent, y(), textW, textH, FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    }
};

// Start is not drawn as a default button, yet Enter (either one) presses it.
class StartButton : public Fl_Button {
public:
    StartButton(int x, int y, int w, int h, const char* text) : Fl_Button(x, y, w, h, text) {}

    int handle(int event) override {
        // FLTK offers a key as a shortcut once the focused widget has left it unused, so Enter
        // works from the other controls too.
        if (event == FL_SHORTCUT && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter)) {
            do_callback();
            return 1;
        }
        return Fl_Button::handle(event);
    }
};

struct SetupWidgets {
    Fl_Button* sizeButtons[5];
    Fl_Button* bilinearBox;
    Fl_Button* fullScreenBox;
    int started;
};

void Start(Fl_Widget*, void* data) {
    // Only sets a flag: the loop in RunSetupDialog sees it after the callback has returned, so the
    // button is not deleted while it is still handling the press.
    static_cast<SetupWidgets*>(data)->started = 1;
}

// The close box and Esc leave the dialog open: Start is the only way on.
void IgnoreClose(Fl_Widget*, void*) {}

Fl_Widget* MakeControl(const SetupControl& control, SetupWidgets* widgets) {
    const int x = DluToPixelsX(control.x);
    const int y = DluToPixelsY(control.y);
    const int w = DluToPixelsX(control.width);
    const int h = DluToPixelsY(control.height);
    switch (control.kind) {
        case SetupControlKind::SizeRadio: {
            Fl_Round_Button* button = new Fl_Round_Button(x, y, w, h, control.text);
            // Radio buttons with the same parent exclude each other; the controls are all direct
            // children of the dialog, so the sizes form one set.
            button->type(FL_RADIO_BUTTON);
            // The sizes carry no tab stop of their own, as in the dialog template.
            button->clear_visible_focus();
            // Size ids must be consecutive: the first id plus 3 fills slot 3, and an offset
            // outside 0 to 4 would miss the array.
            widgets->sizeButtons[control.id - kSizeRadioFirstId] = button;
            return button;
        }
        case SetupControlKind::CheckBox: {
            Fl_Check_Button* box = new Fl_Check_Button(x, y, w, h, control.text);
            if (control.id == kBilinearBoxId) widgets->bilinearBox = box;
            if (control.id == kFullScreenBoxId) widgets->fullScreenBox = box;
            return box;
        }
        case SetupControlKind::GroupFrame:
            return new GroupFrame(x, y, w, h, control.text);
        case SetupControlKind::PushButton: {
            StartButton* button = new StartButton(x, y, w, h, control.text);
            button->callback(Start, widgets);
            return button;
        }
        case SetupControlKind::Label: {
            Fl_Box* label = new Fl_Box(x, y, w, h, control.text);
            label->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
            return label;
        }
    }
    // The caller uses the result unchecked, so a new kind needs its own case above.
    return nullptr;
}

void ShowControls(const SetupControlsState& controls, SetupWidgets* widgets) {
    // Setting value() does not clear the other radios, so each one is written, unchecked ones
    // included.
    for (int i = 0; i < 5; ++i) widgets->sizeButtons[i]->value(controls.sizeChecked[i]);
    widgets->bilinearBox->value(controls.bilinearChecked);
    widgets->fullScreenBox->value(controls.fullScreenChecked);
}

SetupControlsState ReadControls(const SetupWidgets& widgets) {
    SetupControlsState controls{};
    for (int i = 0; i < 5; ++i) controls.sizeChecked[i] = widgets.sizeButtons[i]->value() != 0;
    controls.bilinearChecked = widgets.bilinearBox->value() != 0;
    controls.fullScreenChecked = widgets.fullScreenBox->value() != 0;
    return controls;
}

}  // namespace

void RunSetupDialog() {
    if (!OpenFltkDisplay()) return;

    SetupWidgets widgets{};
    // The new window becomes FLTK's current group: widgets made before end() become its children
    // and are deleted with it.
    Fl_Double_Window* dialog = new Fl_Double_Window(
        DluToPixelsX(kSetupDialogX), DluToPixelsY(kSetupDialogY),
        DluToPixelsX(kSetupDialogWidth), DluToPixelsY(kSetupDialogHeight), setupCaption);
    for (const SetupControl& control : setupControls) {
        Fl_Widget* widget = MakeControl(control, &widgets);
        widget->labelsize(kFontSize);
    }
    dialog->end();
    dialog->callback(IgnoreClose);
    dialog->set_modal();
    ShowControls(ControlsFromSettings(game), &widgets);

    dialog->show();
    while (!widgets.started && dialog->shown()) Fl::wait();

    // Must precede the delete, which frees the buttons being read.
    SettingsFromControls(ReadControls(widgets), &game);
    dialog->hide();
    delete dialog;
    // The dialog must be off the screen before the game window opens.
    SyncFltkDisplay();
}
