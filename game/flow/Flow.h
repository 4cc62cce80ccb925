// Level completion, scoring and the ending.
#pragma once

#include <cstdint>

#include "play/PlayTypes.h"

// The game's total score.
extern int32_t CurrentScore;

// The hero has reached the Exit of the level in play: score it, then start the next level or the
// ending. owner is the board window.
void CompleteLevel(HWND owner);

// One step of the ending: from the timer with repaint 0, from the board's paint with repaint 1.
void PlayEnding(int16_t repaint);

// Observer of completed levels, called by CompleteLevel with the completed level before anything
// follows it. Used by the replay driver and tests.
using LevelCompleteHook = void (*)(void* context, int16_t level);
void SetLevelCompleteHook(LevelCompleteHook hook, void* context);
