#pragma once

#include <SDL.h>

#include "shell/mixer.h"

// The Linux program's sound: the shared mixer played through SDL's audio
// device. No device (no sound server, no sound card, one that goes away
// while playing) is no fault: the game says so in one line and plays on
// silent.

// A sound option of the command line at argv[i]: 0 for none, else how many
// words it takes (--mute 1, --volume N 2), -1 for --volume without a whole
// number from 0 to 100 after it. --mute is for this run only; the volume is
// kept with the settings (KeepSoundOptions, once they are read).
int ReadSoundOption(int argc, char** argv, int i);
void KeepSoundOptions();

// Makes the sounds once the game is up; a timed demo plays without sound.
void OpenSound();
// After each timer event: what the ticks since the last gave, to the mixer,
// and its block to the device, opened at the first tick (the stream starts
// with the game). While the game is paused the device is too: silent.
void PlayHeardSound();
// M: mutes and unmutes (no key of the game's: no demo holds it).
void ToggleMute();
// 1 when the event was the sound device's (gone: the game goes on silent).
int HandleSoundEvent(const SDL_Event& event);
