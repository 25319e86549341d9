// The Windows program's display-mode requests in order, against a display
// stand-in that takes only the modes it is told it has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/win32/win_display.h"

namespace {

// The stand-in display: what it was asked, as text ("800x600x16", "registry"
// for the stored mode), the modes it has, the mode it shows and the one
// stored in its registry.
std::vector<std::string> asked;
std::vector<std::string> modes;
std::string shown;
std::string stored;

bool StandInDisplay(const DisplayMode* mode) {
    if (mode == nullptr) {
        asked.push_back("registry");
        shown = stored;
        return true;
    }
    std::string request =
        std::to_string(mode->width) + "x" + std::to_string(mode->height) + "x" + std::to_string(mode->bitsPerPixel);
    asked.push_back(request);
    for (const std::string& offered : modes) {
        if (offered == request) {
            shown = request;
            return true;
        }
    }
    return false;
}

// A display of these modes, showing its stored mode.
void StartDisplay(const std::vector<std::string>& offered, const std::string& desktop) {
    asked.clear();
    modes = offered;
    shown = stored = desktop;
}

struct FullScreenCase {
    const char* name;
    int width;
    int height;
    int desktopBits;
    std::vector<std::string> modes;
    std::vector<std::string> asked;
    bool switched;
};

TEST(WinDisplay, FullScreenAsksForSixteenBitsThenTheDesktopDepth) {
    const FullScreenCase cases[] = {
        {"16 bits taken", 800, 600, 32, {"800x600x16", "800x600x32"}, {"800x600x16"}, true},
        {"16 bits refused, desktop depth taken", 800, 600, 32, {"800x600x32"}, {"800x600x16", "800x600x32"}, true},
        {"24-bit desktop", 1024, 768, 24, {"1024x768x24"}, {"1024x768x16", "1024x768x24"}, true},
        {"both refused: no further request", 640, 480, 32, {"1024x768x32", "640x480x24"},
         {"640x480x16", "640x480x32"}, false},
        {"16-bit desktop: not asked twice", 640, 480, 16, {}, {"640x480x16"}, false},
        {"desktop depth unknown", 320, 240, 0, {"320x240x32"}, {"320x240x16"}, false},
    };
    for (const FullScreenCase& c : cases) {
        StartDisplay(c.modes, "1280x1024x32");
        EXPECT_EQ(EnterFullScreenMode(c.width, c.height, c.desktopBits, StandInDisplay), c.switched) << c.name;
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

struct CloseCase {
    const char* name;
    std::vector<std::string> modes;
    std::vector<std::string> asked;
};

TEST(WinDisplay, CloseAsksForTheStartUpSizeThenTheRegistryMode) {
    const CloseCase cases[] = {
        {"16 bits taken", {"1280x1024x16"}, {"1280x1024x16"}},
        {"16 bits refused", {"1280x1024x32"}, {"1280x1024x16", "registry"}},
        {"no mode at all", {}, {"1280x1024x16", "registry"}},
    };
    for (const CloseCase& c : cases) {
        StartDisplay(c.modes, "1280x1024x32");
        RestoreDisplayMode({1280, 1024, 16}, StandInDisplay);
        EXPECT_EQ(asked, c.asked) << c.name;
    }
}

// Full screen and then the close, on displays with and without 16-bit modes:
// the desktop is back at its own size whichever mode the game played in.
struct RoundTripCase {
    const char* name;
    std::vector<std::string> modes;
    std::string played;
    std::string after;
};

TEST(WinDisplay, AFullScreenGameLeavesTheDesktopAtItsSize) {
    const RoundTripCase cases[] = {
        {"no 16-bit modes", {"800x600x32", "1280x1024x32"}, "800x600x32", "1280x1024x32"},
        {"16-bit modes", {"800x600x16", "800x600x32", "1280x1024x16", "1280x1024x32"}, "800x600x16",
         "1280x1024x16"},
        {"no 800 x 600", {"1280x1024x32"}, "1280x1024x32", "1280x1024x32"},
    };
    for (const RoundTripCase& c : cases) {
        StartDisplay(c.modes, "1280x1024x32");
        EnterFullScreenMode(800, 600, 32, StandInDisplay);
        EXPECT_EQ(shown, c.played) << c.name;
        RestoreDisplayMode({1280, 1024, 16}, StandInDisplay);
        EXPECT_EQ(shown, c.after) << c.name;
    }
}

}  // namespace
