#include "shell/win32/message_loop.h"

#include <windows.h>

int RunMessageLoop() {
    MSG message;
    for (;;) {
        // Polling on purpose: the loop keeps one processor busy and never waits.
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) continue;
        if (GetMessageA(&message, nullptr, 0, 0) == 0) return static_cast<int>(message.wParam);
        // Turns key presses into the WM_CHAR messages of the typed commands.
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
