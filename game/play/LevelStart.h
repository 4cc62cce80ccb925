// Entering a level: fresh starts, restarts, the scan of the board, the counters, title and menu.
#pragma once

#include "play/PlayTypes.h"

// Starts `level`; restart 1 for a restart (after a death or the Restart command), 0 for a fresh
// start. Always returns 0.
int16_t StartLevel(int16_t level, int16_t restart);

// Builds CreatureList, ToggleWallList and TeleportList from the loaded board and finds the hero.
void ScanLevel();

// Frees the list memory unless keepLists is 1, then zeroes every field of GameState.
void ClearGameState(int16_t keepLists);

// Frees the memory block of each of the six lists that has one; the heads are left as they are.
void FreeObjectLists();

// Sets the window's title from the game's title and LevelTitle. level is not used.
void SetGameTitle(HWND window, int16_t level);

// Enables or grays the Previous (111) and Next (110) menu items for `level`.
void UpdateLevelMenu(int16_t level);

// SecondsLeft and QuibsLeft from the level, the time counter's dashes, and the game timer.
void StartLevelCounters();

// Steps above this many in one attempt make its restart costly.
inline constexpr int16_t CostlyAttemptSteps = 30;
// Costly restarts before the skip offer.
inline constexpr int16_t CostlyDeathsBeforeOffer = 10;
