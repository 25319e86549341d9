// Reads each input as the Linux program's settings file, as it is read before
// the dialog and written back after Start: every input must end, a text read
// give the settings one of the game's values each, and the text written back
// read again to the same settings, with no more lines that are no setting.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/game.h"
#include "shell/sdl/sdl_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GameState state;
    const SettingsReading reading = ReadSettingsText(text, &state);
    if (!reading.text) return 0;
    if (state.resIndex < 0 || state.resIndex >= kResolutionCount) std::abort();
    if (reading.badLines < 0 || (reading.badLines > 0) != (reading.badLine > 0)) std::abort();
    const std::string written = SettingsText(state, text);
    GameState again;
    const SettingsReading back = ReadSettingsText(written, &again);
    if (written.size() <= 64 * 1024 &&
        (!back.text || again.resIndex != state.resIndex || again.bilinear != state.bilinear ||
         again.fullScreen != state.fullScreen || back.badLines > reading.badLines)) {
        std::abort();
    }
    return 0;
}
