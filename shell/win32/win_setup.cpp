// The setup dialog: resource 1000 shows the settings and stores them on Start.
#include "shell/win32/win_shell.h"

#include "game/game.h"

namespace {

void ShowSettings(HWND dialog) {
    CheckRadioButton(dialog, kFirstSizeButton, kLastSizeButton, kFirstSizeButton + game.resIndex);
    // A range of one control checks a check box.
    if (game.bilinear) CheckRadioButton(dialog, kBilinearBox, kBilinearBox, kBilinearBox);
    if (game.fullScreen) CheckRadioButton(dialog, kFullScreenBox, kFullScreenBox, kFullScreenBox);
    UpdateWindow(dialog);
}

void StoreSettings(HWND dialog) {
    // The buttons form one group, so one of them is checked; should none be,
    // the size stays as it was.
    for (int id = kFirstSizeButton; id <= kLastSizeButton; ++id) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
            game.resIndex = id - kFirstSizeButton;
            break;
        }
    }
    game.bilinear = IsDlgButtonChecked(dialog, kBilinearBox) == BST_CHECKED ? 1 : 0;
    game.fullScreen = IsDlgButtonChecked(dialog, kFullScreenBox) == BST_CHECKED ? 1 : 0;
}

}  // namespace

INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        ShowSettings(dialog);
        // No focus is set here, and the system places none.
        return FALSE;
    }
    // Enter gives IDOK too, as no button is the default; IDCANCEL (Esc, the
    // close box) is left unhandled, so Start is the only way on.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        StoreSettings(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}
