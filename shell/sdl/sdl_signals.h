#pragma once

// SIGTERM, SIGINT and SIGHUP end the Linux program in every state (sdl_signals.cpp).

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
