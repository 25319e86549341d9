// The game's start and its texts: the model file that failed it, or the
// images and models the game plays without.
#include "shell/start.h"

#include <cstdio>
#include <cstring>

#include "game/game.h"
#include "render/render.h"
#include "texture/texture.h"
#include "vrml/vrml.h"

static_assert(kStartWarningsKept >= kTexFailuresKept + 4, "every kept image and both models' lines have room");

namespace {

// The part of the picture a texture slot belongs to, and its verb.
const char* PartOfSlot(int slot) {
    if (slot == floorTexture) return "the floor is";
    if (slot == wallTexture) return "the walls are";
    if (slot == flareTexture) return "the flare is";
    if (slot >= propLoads[0].firstSlot && slot < propLoads[0].endSlot) return "the robots are";
    if (slot >= propLoads[1].firstSlot && slot < propLoads[1].endSlot) return "the prize is";
    return "the picture is";
}

const char* const kPropsNotDrawn[2] = {"the robots are not drawn", "the prize is not drawn"};

void NoteMissingParts(StartWarnings* warnings) {
    char line[kStartLineSize];
    const int kept = texFailures.count < kTexFailuresKept ? texFailures.count : kTexFailuresKept;
    for (int i = 0; i < kept; ++i) {
        const TexFailure& failure = texFailures.kept[i];
        std::snprintf(line, sizeof line, "%s: cannot read it (%s); %s drawn without it", failure.path,
                      failure.reason, PartOfSlot(failure.slot));
        AddStartWarning(warnings, line);
    }
    for (int i = 0; i < 2; ++i) {
        // A model cut short is drawn as far as its file goes.
        VRMLCutNote(line, sizeof line, propLoads[i].path, propLoads[i].cut, propLoads[i].objectCount);
        if (line[0] != '\0') AddStartWarning(warnings, line);
        // What the reader could not use is named instead of "no object": a
        // file of face sets the reader cannot read is not empty.
        VRMLUnreadNote(line, sizeof line, propLoads[i].path, propLoads[i].unread, propLoads[i].objectCount);
        if (line[0] != '\0') {
            if (propLoads[i].objectCount == 0) {
                const size_t length = std::strlen(line);
                std::snprintf(line + length, sizeof line - length, "; %s", kPropsNotDrawn[i]);
            }
            AddStartWarning(warnings, line);
            continue;
        }
        if (propLoads[i].objectCount != 0) continue;
        std::snprintf(line, sizeof line, "%s: no object in it; %s", propLoads[i].path, kPropsNotDrawn[i]);
        AddStartWarning(warnings, line);
    }
}

}  // namespace

void AddStartWarning(StartWarnings* warnings, const char* line) {
    for (int i = 0; i < warnings->count; ++i) {
        if (std::strcmp(warnings->lines[i], line) == 0) return;
    }
    if (warnings->count == kStartWarningsKept) return;
    std::snprintf(warnings->lines[warnings->count++], kStartLineSize, "%s", line);
}

int StartGame(StartReport* report) {
    report->failurePath[0] = '\0';
    report->failureReason[0] = '\0';
    report->warnings.count = 0;
    texTable.texFilter = game.bilinear ? GL_LINEAR : GL_NEAREST;
    VRMLFailure failure;
    if (!LoadScene(&failure)) {
        std::snprintf(report->failurePath, sizeof report->failurePath, "%s", failure.path);
        std::snprintf(report->failureReason, sizeof report->failureReason, "%s", failure.reason);
        return 0;
    }
    PlaceRobots();
    NoteMissingParts(&report->warnings);
    return 1;
}

void StartFailureText(const StartReport& report, const char* folder, char* text, size_t size) {
    std::snprintf(text, size, "cannot open the model file %s%s%s: %s", report.failurePath, folder ? " in " : "",
                  folder ? folder : "", report.failureReason);
}
