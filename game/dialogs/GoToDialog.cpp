// The Go To Level dialog: a level by its number and password, by its password alone, or by its
// number alone when the level was visited.
#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "levelset/LevelSet.h"
#include "plxaux.h"
#include "windows/Shell.h"

int16_t GoToChosenLevel = 0;

namespace {

// The largest int16_t, so the casts of number to int16_t below cannot turn negative, even if the
// level set's count is larger.
constexpr uint16_t HighestLevelNumber = 32767;

void Choose(HWND dialog, int16_t level)
{
    GoToChosenLevel = level;
    EndDialog(dialog, 1);
}

// Number 0 stands for "no level given" from here on; the password must then identify the level.
// Each refusal leaves the dialog open.
void OnOk(HWND dialog)
{
    BOOL translated = FALSE;
    UINT number = GetDlgItemInt(dialog, GoToLevelEditId, &translated, FALSE);
    const uint16_t count = GetLevelCount();
    bool valid = translated != 0;
    // GetDlgItemInt fails for an empty field as well as for text that is no number. Two bytes, one
    // character and the terminator, are enough to tell them apart: "abc" reads as "a" and is
    // refused, while an empty field becomes 0.
    if (!valid) {
        char text[2];
        GetDlgItemText(dialog, GoToLevelEditId, text, sizeof text);
        if (text[0] == '\0') {
            number = 0;
            valid = true;
        }
    }
    if (!valid || number > HighestLevelNumber || number > count) {
        RefuseEntry(dialog, GoToLevelEditId, "That is not a valid level number.", MB_ICONEXCLAMATION);
        return;
    }
    // The guard tests the level being entered.
    if (Shell.IgnorePasswords && number >= 1 && number != uint16_t(PasswordGuardLevel)) {
        Choose(dialog, int16_t(number));
        return;
    }
    char password[PasswordMaxLength + 1];
    GetDlgItemText(dialog, GoToPasswordEditId, password, sizeof password);
    // An empty password with a number goes on, because CheckGoToTarget lets level 1 and levels
    // with a progress record through without one.
    if (password[0] == '\0' && number == 0) {
        RefuseEntry(dialog, GoToLevelEditId, "You must enter a level and/or password.", MB_ICONEXCLAMATION);
        return;
    }
    // With level 0 the check writes the level it found into this variable, so level, not number,
    // is what gets chosen.
    int16_t level = int16_t(number);
    if (CheckGoToTarget(&level, password)) {
        Choose(dialog, level);
        return;
    }
    RefuseEntry(dialog, GoToPasswordEditId, "You must enter a valid password.", MB_ICONEXCLAMATION);
}

}  // namespace

BOOL GOTOLEVELMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: PlxInitDialog(dialog); return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            OnOk(dialog);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default: return GameDialogDefault(dialog, message, wParam, lParam, IDCANCEL);
    }
}
