/*
 * Shared handling for the game's dialogs: one function reports a bad entry and returns the player
 * to it, the other answers closing and painting messages that a dialog procedure passes on.
 */
#include "board/Screen.h"
#include "dialogs/Dialogs.h"
#include "plxaux.h"

void RefuseEntry(HWND dialog, int field, const char* text, UINT icon)
{
    ShowGameMessage(dialog, text, icon | MB_OK);
    SetFocus(GetDlgItem(dialog, field));
    // The selection comes last, so that typing replaces the refused text.
    SendDlgItemMessage(dialog, field, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
}

BOOL GameDialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, WPARAM closeCommand)
{
    switch (message) {
    case WM_CLOSE: PostMessage(dialog, WM_COMMAND, closeCommand, 0); return TRUE;
    case WM_PAINT:
    case WM_CTLCOLOR: return BOOL(PlxDialogPaint(dialog, message, wParam, lParam));
    default: return FALSE;
    }
}
