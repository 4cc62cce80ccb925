// The Best Times dialog: the stored result of every level up to the highest level reached, and a
// way to go to a listed level.
#include <cstdio>

#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "flow/Flow.h"
#include "play/LevelStart.h"
#include "plxaux.h"
#include "settings/Settings.h"

namespace {

void AddLine(HWND dialog, const char* text)
{
    SendDlgItemMessage(dialog, BestTimesListId, LB_ADDSTRING, 0, PtrParam(text));
}

// GoToSelected turns a row's index back into a level by adding 1, so the rows must stay one per
// level, from level 1 up, without gaps.
void FillList(HWND dialog)
{
    const int16_t highest = ReadSetting(SettingHighestLevel);
    int16_t completed = 0;
    char line[96];
    if (highest <= 0)
        AddLine(dialog, "No levels completed.");
    // The counter is wider than highest: an int16_t could not pass 32767, and the loop would not
    // end for that value.
    for (int32_t level = 1; level <= highest; ++level) {
        // Both values start at -1, and a level counts as completed only when its record gives a
        // time and a score of 0 or more. A record without them is listed as not completed.
        int16_t seconds = -1;
        int32_t score = -1;
        if (ReadLevelProgress(int16_t(level), nullptr, 0, &seconds, &score) && seconds >= 0 && score >= 0) {
            std::snprintf(line, sizeof line, "Level %d:  %d seconds, %ld points", int(level), int(seconds),
                          long(score));
            ++completed;
        } else {
            std::snprintf(line, sizeof line, "Level %d:  not completed", int(level));
        }
        AddLine(dialog, line);
    }
    std::snprintf(line, sizeof line, "You have completed %d level%s.", int(completed), completed == 1 ? "" : "s");
    SetDlgItemText(dialog, BestTimesCountId, line);
    // The total is the running CurrentScore, not a sum of the rows above.
    std::snprintf(line, sizeof line, "Your total score is %ld points.", long(CurrentScore));
    SetDlgItemText(dialog, BestTimesScoreId, line);
}

void GoToSelected(HWND dialog)
{
    const LRESULT index = SendDlgItemMessage(dialog, BestTimesListId, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || index < 0)
        return;
    // Row 0 is level 1, so a selection at index 4 goes to level 5.
    const int16_t level = int16_t(index + 1);
    const int16_t current = Game ? Game->Level : 1;
    // The current level restarts afresh without a question; a cancelled prompt keeps the list open.
    if (level != current && !AskLevelPassword(dialog, level))
        return;
    StartLevel(level, 0);
    EndDialog(dialog, 1);
}

}  // namespace

BOOL BESTTIMESMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        PlxInitDialog(dialog);
        FillList(dialog);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case BestTimesListId:
            // The notification code is in the high word of lParam, and wParam is the bare control
            // id. A double click posts the button's own command, so GoToSelected runs after the
            // list box has finished its notification.
            if (HIWORD(DWORD(lParam)) == LBN_SELCHANGE)
                EnableWindow(GetDlgItem(dialog, BestTimesGoToId), TRUE);
            else if (HIWORD(DWORD(lParam)) == LBN_DBLCLK)
                PostMessage(dialog, WM_COMMAND, BestTimesGoToId, 0);
            break;
        case BestTimesGoToId: GoToSelected(dialog); break;
        case IDOK: EndDialog(dialog, 1); break;
        case IDCANCEL: EndDialog(dialog, 0); break;
        default: break;
        }
        return TRUE;
    default: return GameDialogDefault(dialog, message, wParam, lParam, IDCANCEL);
    }
}
