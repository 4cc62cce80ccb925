// The program shell: start-up, the main window with its board and info-panel children, the game's
// message box, the frames and background of the main window, and the one shutdown path.
#pragma once

#include <cstdint>

#include "board/Screen.h"
#include "res/ResourceIds.h"
#include "win16.h"

// Program-wide handles (16-bit); the main and board windows are in Windows (board/Screen.h).
extern HINSTANCE ProgramInstance;
extern HMENU MainMenu;  // menu "QuibsMenu"; 0 when it could not be loaded
extern HACCEL Accelerators;  // accelerator table "QuibsMenu"

// The info panel and its children, made with the main window's other children by
// CreateGameWindows; 0 while a window does not exist. Plain handles: `PanelWindows = {}` puts back
// the state before start-up.
struct InfoPanelWindows {
    HWND InfoWindow = 0;
    HWND LevelCounterWindow = 0;
    HWND TimeCounterWindow = 0;
    HWND QuibsCounterWindow = 0;
    HWND InventoryWindow = 0;
};
extern InfoPanelWindows PanelWindows;

// The bitmap that MemoryDC held before TileSheet was selected into it; put back at exit.
extern HBITMAP PreviousMemoryBitmap;

// The shell's state between messages, apart from the handles. Plain values: `Shell = {}` puts
// back the state of a fresh start.
struct ShellState {
    // Set by each help command, read at exit.
    int16_t HelpUsed = 0;
    // 0 until the windows exist and the first level has started, then 1 for good.
    int16_t MessageLoopStarted = 0;
    // One bit per key of the hidden chord (1, 2, 4); never cleared.
    int16_t ChordMask = 0;
    // 0 until the chord has appended the Ignore Passwords item.
    int16_t IgnorePasswordsItemAdded = 0;
    // Off at every start, never stored; switched by command 108.
    int16_t IgnorePasswords = 0;
    // The user's keyboard repeat delay as last read; starts as 0xFFFF.
    uint16_t SavedKeyboardDelay = 0xFFFF;
    // 1 while the pause that the loss of activation put on is in force; the activation lifts it.
    int16_t PausedByDeactivation = 0;
};
extern ShellState Shell;

// Window ids of the children.
inline constexpr int BoardWindowId = 1;
inline constexpr int LevelCounterId = 2;
inline constexpr int TimeCounterId = 3;
inline constexpr int QuibsCounterId = 4;
inline constexpr int InventoryWindowId = 5;
inline constexpr int HintWindowId = 6;
inline constexpr int InfoWindowId = 7;

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

// Registers the six window classes; non-zero when all succeeded, 0 at the first failure.
BOOL RegisterWindowClasses(HINSTANCE instance);

// Start-up from keeping the instance to starting the stored level; 1 on success, 0 on failure.
int16_t CreateGameWindows(HINSTANCE instance, int showCommand);

// The message loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// Releases what the shutdown path handed over for release after the message loop (GameState).
void ReleaseAfterMessageLoop();

LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT BOARDWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT INFOWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

void PaintMainBackground(HWND mainWindow, const PAINTSTRUCT* ps);

// Rings of one pixel around rect, lit from the top left when raised is non-zero.
void DrawBevelFrame(HDC dc, const RECT* rect, int16_t rings, int16_t raised);
// The same rings in one light grey.
void DrawFlatFrame(HDC dc, const RECT* rect, int16_t rings);

// The three keys of the hidden chord (with Ctrl held), each under its two key codes: the digits
// 7, 8 and 9 of the main keyboard and of the number pad.
inline constexpr int ChordKeys[3][2] = {{'7', VK_NUMPAD7}, {'8', VK_NUMPAD8}, {'9', VK_NUMPAD9}};
