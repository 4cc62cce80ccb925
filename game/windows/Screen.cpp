// The screen's side of the rules' calls that are plain calls on the shell's windows: the board
// window's device context, repaint, cursor and timer; the main window's title, menu and exit.
#include "board/Screen.h"

#include "res/ResourceIds.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "win16.h"

// Box types and answers cross between the game's names and the platform's without conversion, so a
// differing value has to stop the build.
static_assert(GameMessageOk == MB_OK && GameMessageYesNo == MB_YESNO && GameMessageStop == MB_ICONSTOP &&
              GameMessageQuestion == MB_ICONQUESTION && GameMessageExclamation == MB_ICONEXCLAMATION);
static_assert(GameAnswerOk == IDOK && GameAnswerYes == IDYES && GameAnswerNo == IDNO);

// Each context taken here must go back through ReleaseBoardDC.
HDC GetBoardDC() { return GetDC(Windows.BoardWindow); }
void ReleaseBoardDC(HDC dc) { ReleaseDC(Windows.BoardWindow, dc); }
void RepaintBoard() { InvalidateRect(Windows.BoardWindow, nullptr, FALSE); }

// Returns the cursor it replaced; the caller hands that to EndWaitCursor, which also ends the
// mouse capture.
uint16_t BeginWaitCursor()
{
    HCURSOR kept = SetCursor(LoadCursor(0, IDC_WAIT));
    SetCapture(Windows.BoardWindow);
    return kept;
}

void EndWaitCursor(uint16_t keptCursor)
{
    SetCursor(keptCursor);
    ReleaseCapture();
}

int16_t SetBoardTimer(uint16_t id, uint16_t period)
{
    // Without a callback the ticks arrive as WM_TIMER in the board window's procedure.
    return SetTimer(Windows.BoardWindow, id, period, nullptr) != 0 ? 1 : 0;
}
void KillBoardTimer(uint16_t id) { KillTimer(Windows.BoardWindow, id); }

void SetWindowTitle(HWND window, const char* text) { SetWindowText(window, text); }

void EnableMenuCommand(uint16_t command, int16_t enabled)
{
    // Changes the item only; a change on the bar itself shows after RedrawMenuBar.
    EnableMenuItem(MainMenu, command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void CheckMenuCommand(uint16_t command, int16_t checked)
{
    CheckMenuItem(MainMenu, command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void RedrawMenuBar() { DrawMenuBar(Windows.MainWindow); }
// Posted, not sent, so the calling code finishes before the window is destroyed.
void PostExitCommand() { PostMessage(Windows.MainWindow, WM_COMMAND, CmdExit, 0); }

void ShowTimeCounterDashes(int16_t dashes)
{
    // Replaces the whole flags word, highlight included, and asks for no repaint.
    if (PanelWindows.TimeCounterWindow)
        SetWindowWord(PanelWindows.TimeCounterWindow, CounterFlags, dashes ? CounterDashes : 0);
}
