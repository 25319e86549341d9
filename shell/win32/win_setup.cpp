// The setup dialog: resource SETUP_DIALOG_ID shows the settings and stores them on Start.
#include "shell/win32/win_shell.h"

#include "game/game.h"

namespace {

void ShowSettings(HWND dialog) {
    CheckRadioButton(dialog, SETUP_ID_SIZE_0, SETUP_ID_SIZE_4, SETUP_ID_SIZE_0 + game.resIndex);
    // A range of one control checks a check box.
    if (game.bilinear) CheckRadioButton(dialog, SETUP_ID_BILINEAR, SETUP_ID_BILINEAR, SETUP_ID_BILINEAR);
    if (game.fullScreen) CheckRadioButton(dialog, SETUP_ID_FULL_SCREEN, SETUP_ID_FULL_SCREEN, SETUP_ID_FULL_SCREEN);
    UpdateWindow(dialog);
}

void StoreSettings(HWND dialog) {
    // The buttons form one group, so one of them is checked; should none be,
    // the size stays as it was.
    for (int id = SETUP_ID_SIZE_0; id <= SETUP_ID_SIZE_4; ++id) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED) {
            game.resIndex = id - SETUP_ID_SIZE_0;
            break;
        }
    }
    game.bilinear = IsDlgButtonChecked(dialog, SETUP_ID_BILINEAR) == BST_CHECKED ? 1 : 0;
    game.fullScreen = IsDlgButtonChecked(dialog, SETUP_ID_FULL_SCREEN) == BST_CHECKED ? 1 : 0;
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
