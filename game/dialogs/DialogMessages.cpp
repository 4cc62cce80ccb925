#include "dialogs/Dialogs.h"
#include "plxaux.h"

BOOL GameDialogDefault(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, WPARAM closeCommand) {
    switch (message) {
    case WM_CLOSE:
        PostMessage(dialog, WM_COMMAND, closeCommand, 0);
        return TRUE;
    case WM_PAINT:
    case WM_CTLCOLOR:
        return BOOL(PlxDialogPaint(dialog, message, wParam, lParam));
    default:
        return FALSE;
    }
}
