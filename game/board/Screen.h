// The seam between the rules and the screen: every call that board/, play/ and levelset/ make to
// take a level-flow step, show a message box, drive the board window's timer, cursor and repaint
// or the main window's title and menu, draw, refresh the info panel, or play a sound; grouped in
// the order of the modules that answer them. The rules include this header and nothing of
// windows/, dialogs/, flow/ or sound/; the screen side implements it, and the tests and the
// benchmark link one recording stand-in (tests/common/ScreenDouble.cpp) in its place.
#pragma once

#include <cstdint>

#include "board/SoundEffects.h"

// The platform's handles as the rules pass them back: plain 16-bit numbers, the same types that the
// windowing layer's header gives them.
using HWND = uint16_t;
using HDC = uint16_t;

// The main window and the board window, made and destroyed by windows/Shell.cpp; 0 while a window
// does not exist. The rules pass them back as owners and targets of the calls below; the info
// panel's windows are the screen side's alone (windows/Shell.h).
// Plain handles: `Windows = {}` puts back the state before start-up.
struct GameWindows {
    HWND MainWindow = 0;
    HWND BoardWindow = 0;
};
extern GameWindows Windows;

// The game's caption of every message box and the start of the main window's title.
inline constexpr const char GameCaption[] = "Quibbix";

// --- Level flow (flow/Flow.cpp, flow/Ending.cpp) ---

// The hero has reached the Exit of the level in play: score it, then start the next level or the
// ending. owner is the board window.
void CompleteLevel(HWND owner);
// The ending's steps: 1-31 the zoom, 32-103 the dance, 104 the closing messages, 105 for good.
inline constexpr int16_t EndingDanceStep = 32;
inline constexpr int16_t EndingClosingStep = 104;
// Shows step `step` of the ending: from the timer with repaint 0, from the board's paint with
// repaint 1 (the closing messages come only from the timer). The rules' PlayEnding (play/Tick.h)
// moves the step on after it.
void ShowEndingStep(int16_t step, int16_t repaint);

// --- The game's message box (windows/Shell.cpp) ---

// Styles and answers of the game's message box, numbered as the windowing layer numbers them.
enum GameMessageStyle : uint16_t {
    GameMessageOk = 0x0000,
    GameMessageYesNo = 0x0004,
    GameMessageStop = 0x0010,
    GameMessageQuestion = 0x0020,
    GameMessageExclamation = 0x0030,
};
enum GameMessageAnswer : int {
    GameAnswerOk = 1,
    GameAnswerYes = 6,
    GameAnswerNo = 7,
};
// The message box of the game (windows/Shell.cpp): holds play while open, beeps with the icon's
// sound when sound effects are on. Returns the box's answer.
int ShowGameMessage(HWND owner, const char* text, uint16_t type);

// --- Board window (windows/Screen.cpp) ---

// The board window's device context for one tick's drawing, and its release.
HDC GetBoardDC();
void ReleaseBoardDC(HDC dc);
// The whole board window repainted (no erase) at its next paint.
void RepaintBoard();
// The wait cursor with the mouse held by the board window; returns the cursor it replaced, which
// EndWaitCursor puts back before it lets the mouse go.
uint16_t BeginWaitCursor();
void EndWaitCursor(uint16_t keptCursor);
// Window timer id on the board window; 1 when it runs, 0 when no timer was free.
int16_t SetBoardTimer(uint16_t id, uint16_t period);
void KillBoardTimer(uint16_t id);

// --- Main window: title and menu (windows/Screen.cpp) ---

void SetWindowTitle(HWND window, const char* text);
// Enables or grays, checks or unchecks one menu command; RedrawMenuBar shows the change.
void EnableMenuCommand(uint16_t command, int16_t enabled);
void CheckMenuCommand(uint16_t command, int16_t checked);
void RedrawMenuBar();
// Posts the Exit command to the main window: the program ends once the current operation is over.
void PostExitCommand();

// --- Board view (windows/View.cpp) ---

// Draws board cell (x, y) at once when it is in view.
void DrawCell(HDC dc, int16_t x, int16_t y);
// Invalidates the cell in the board window (no erase) when it is in view.
void InvalidateCell(int16_t x, int16_t y);
// After the hero moved from (oldX, oldY) to (newX, newY): keep the view around him and redraw
// his two cells.
void CenterViewOnHero(HDC dc, int16_t newX, int16_t newY, int16_t oldX, int16_t oldY);

// --- Info panel (windows/InfoPanel.cpp; the time counter's dashes windows/Screen.cpp) ---

// Bits of the info panel's refresh, handled in the order time, quibs, level, inventory, hint.
enum InfoPanelFlags : uint16_t {
    InfoTime = 0x01,
    InfoQuibs = 0x02,
    InfoInventory = 0x04,
    InfoHint = 0x08,
    InfoLevel = 0x20,
    InfoAll = 0x3F,
};
// The info panel's refresh that the rules call, itself of the rules (board/Inventory.cpp): the
// screen side's ShowInfoPanel, then InventoryChanged cleared whatever the flags.
void UpdateInfoPanel(uint16_t flags);
// Brings the parts of the info panel that flags names up to date.
void ShowInfoPanel(uint16_t flags);
// The time counter shows dashes (an untimed level) when dashes is non-zero, else its digits.
void ShowTimeCounterDashes(int16_t dashes);
// The death message of GameState's DeathReason, without a beep (windows/InfoPanel.cpp).
int16_t ShowDeathMessage();

// --- Sound (sound/Sound.cpp) ---

// Plays sound effect `sound` (a SoundNumber, board/SoundEffects.h). interrupt non-zero cuts off a
// sound that is playing; 0 plays only when none is.
void PlaySoundEffect(int16_t sound, int16_t interrupt);
// Starts the music of `level`. Result 1 when a MIDI file is playing, else 0.
int16_t PlayLevelMusic(int16_t level);
