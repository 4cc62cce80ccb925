// Level completion, scoring and the ending.
#pragma once

#include <cstdint>

#include "board/Screen.h"
#include "board/TileCode.h"
#include "win16.h"
#include "res/ResourceIds.h"

// The game's total score.
extern int32_t CurrentScore;

// Draws one tile enlarged to width x height at (x, y); a mover over a non-zero bottom code is
// composed in the tile sheet's scratch cell first.
void StretchTile(HDC dc, int16_t x, int16_t y, int16_t width, int16_t height, TileCode top, TileCode bottom);

// The Level Complete dialog (DLG_COMPLETE): scores the level in GameState at its initialisation.
BOOL COMPLETEMSGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Scoring parts, each from the level's own numbers.
// Ten points a second left; saturates instead of wrapping for time limits above 3276 seconds.
int16_t TimeBonus(int16_t secondsLeft);
// 500 a level number, shrunk by a fifth for each restart while it stays at 500 or more.
int32_t LevelBonus(int16_t level, int16_t attempts);
const char* CompletionHeadline(int16_t attempts);

// The story told after completing level 50, 60, ... 140; null after any other level.
const char* StoryMessage(int16_t level);
