// The benchmark measures the rules of one tick: the windows, view and info panel it would draw
// on are empty stand-ins here.
#include <benchmark/benchmark.h>

#include "CrowdedLevel.h"
#include "board/GameState.h"
#include "flow/Flow.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "windows/View.h"

// Made-up handles, nonzero and all different, so a check for a missing window passes and no two
// windows compare equal.
HINSTANCE ProgramInstance = 40;
HMENU MainMenu = 41;
HWND MainWindow = 42;
HWND BoardWindow = 43;
HWND TimeCounterWindow = 44;

// Answers at once, so no message box can hold up a measured tick.
int ShowGameMessage(HWND, LPCSTR, UINT) { return IDOK; }
int16_t ShowDeathMessage() { return IDOK; }
void UpdateInfoPanel(uint16_t) {}
void DrawCell(HDC, int16_t, int16_t) {}
void InvalidateCell(int16_t, int16_t) {}
void CenterViewOnHero(HDC, int16_t, int16_t, int16_t, int16_t) {}
HDC GetDC(HWND) { return 77; }
int ReleaseDC(HWND, HDC) { return 1; }
// Hands back the id as if a timer had started, but none runs: ticks come only from the benchmarks'
// own calls to OnGameTimer.
UINT SetTimer(HWND, UINT id, UINT, TIMERPROC) { return id; }
BOOL KillTimer(HWND, UINT) { return TRUE; }
BOOL PostMessage(HWND, UINT, WPARAM, LPARAM) { return TRUE; }
UINT CheckMenuItem(HMENU, UINT, UINT) { return 0; }
BOOL EnableMenuItem(HMENU, UINT, UINT) { return 0; }
void DrawMenuBar(HWND) {}
void SetWindowText(HWND, LPCSTR) {}
void InvalidateRect(HWND, const RECT*, BOOL) {}
WORD SetWindowWord(HWND, int, WORD) { return 0; }
HCURSOR LoadCursor(HINSTANCE, LPCSTR) { return 90; }
HCURSOR SetCursor(HCURSOR) { return 91; }
HWND SetCapture(HWND) { return 0; }
void ReleaseCapture() {}
LRESULT SendMessage(HWND, UINT, WPARAM, LPARAM) { return 0; }
// Zero reads as a failed load, so there is no library to take functions from.
HINSTANCE LoadLibrary(LPCSTR) { return 0; }
FARPROC GetProcAddress(HINSTANCE, LPCSTR) { return nullptr; }
void FreeLibrary(HINSTANCE) {}
UINT SetErrorMode(UINT) { return 0; }

// Nothing in the benchmark reaches the exit.
int32_t CurrentScore = 0;
void CompleteLevel(HWND) {}
void PlayEnding(int16_t) {}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Must come before the run, which covers only what is registered by then; the names end in
    // "/rules", as in BM_Tick/rules.
    RegisterTickBenchmarks("rules");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
