// The page's setup form says what the setup dialog says: its caption, the
// texts of its controls, one radio button per size in the sizes' order.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "game/game.h"
#include "shell/resources.h"

namespace {

enum class Kind { SizeRadio, CheckBox, GroupFrame, PushButton, Label };

struct Control {
    Kind kind;
    int id;
    const char* text;
};

#define FORM_TEST_CONTROL(kind, id, text, x, y, width, height) {Kind::kind, id, text},
const Control controls[] = {SETUP_CONTROLS(FORM_TEST_CONTROL) SETUP_SOUND_CONTROLS(FORM_TEST_CONTROL)};
#undef FORM_TEST_CONTROL

std::string Form() {
    std::ifstream in(QUIBO_SOURCE_DIR "/shell/web/index.html");
    const std::string page((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t start = page.find("<form id=\"setup\"");
    const size_t end = page.find("</form>", start);
    return start == std::string::npos || end == std::string::npos ? "" : page.substr(start, end - start);
}

// The form's element ids of the dialog's controls that take input.
std::string FormIdOf(int id) {
    if (id >= SETUP_ID_SIZE_0 && id < SETUP_ID_SIZE_0 + kResolutionCount) return "size" + std::to_string(id - SETUP_ID_SIZE_0);
    if (id == SETUP_ID_BILINEAR) return "bilinear";
    if (id == SETUP_ID_FULL_SCREEN) return "fullscreen";
    if (id == SETUP_ID_SOUND) return "sound";
    if (id == SETUP_ID_START) return "start";
    return "";
}

// A control's element with its text, as the form writes it.
std::string ElementOf(const Control& control) {
    const std::string id = FormIdOf(control.id);
    const std::string text = control.text;
    switch (control.kind) {
        case Kind::SizeRadio: {
            const std::string index = std::to_string(control.id - SETUP_ID_SIZE_0);
            return "<label><input type=\"radio\" name=\"size\" id=\"" + id + "\" value=\"" + index + "\"> " + text +
                   "</label>";
        }
        case Kind::CheckBox: return "<label><input type=\"checkbox\" id=\"" + id + "\"> " + text + "</label>";
        case Kind::GroupFrame: return "<legend>" + text + "</legend>";
        case Kind::PushButton: return "<button type=\"submit\" id=\"" + id + "\">" + text + "</button>";
        case Kind::Label: return "<p class=\"name\">" + text + "</p>";
    }
    return "";
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(SetupForm, SaysWhatTheDialogSays) {
    const std::string form = Form();
    ASSERT_FALSE(form.empty()) << "no setup form in index.html";
    EXPECT_EQ(Count(form, "<h1>" SETUP_CAPTION "</h1>"), 1);
    for (const Control& control : controls) {
        EXPECT_EQ(Count(form, ElementOf(control)), 1) << control.text << " (control " << control.id << ")";
    }
    // Nothing more of the dialog's kinds than the dialog has.
    EXPECT_EQ(Count(form, "type=\"radio\""), kResolutionCount);
    EXPECT_EQ(Count(form, "<legend>"), 2);
}

}  // namespace
