#pragma once

#include <cstddef>

// The game's start once a GL context is current, the same for every program,
// and what it has to say: why the game cannot start, or what it plays
// without. The texts are written here once; a program only prints or shows
// them, each its own way.

// One line of the start's texts (a failure without a folder fits), and how
// many lines of what the game plays without the list keeps: every image the
// texture table records and both models, each cut short and without objects.
constexpr int kStartLineSize = 512;
constexpr int kStartWarningsKept = 20;

// What the game goes without, in the order the start met it, each line once
// (two objects that name the same missing image give one line). Past the
// lines kept, further ones are dropped.
struct StartWarnings {
    int count = 0;
    char lines[kStartWarningsKept][kStartLineSize];
};

// Adds the line unless the list holds it already or is full.
void AddStartWarning(StartWarnings* warnings, const char* line);

// The start's outcome. failurePath and failureReason name the model file the
// game could not read, once StartGame has returned 0.
struct StartReport {
    char failurePath[256] = "";
    char failureReason[128] = "";
    StartWarnings warnings;
};

// The texture filter from the settings, the scene, the robots at their
// start. 1 with the warnings filled in, or 0 with the failure: the program
// cannot go on, and says so its own way.
int StartGame(StartReport* report);

// The failure as one line: "cannot open the model file robot.wrl: ..." (no
// program name), with " in FOLDER" after the file's name where a folder is given.
void StartFailureText(const StartReport& report, const char* folder, char* text, size_t size);
