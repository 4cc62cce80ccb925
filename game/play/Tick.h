// The game tick, the game timer, and the busy and pause counts.
#pragma once

#include "play/PlayTypes.h"

inline constexpr int16_t GameTimer = 1;  // 110 ms
inline constexpr int16_t SlowGameTimer = 2;  // 220 ms; known, never started
inline constexpr UINT GameTimerPeriod = 110;
inline constexpr UINT SlowGameTimerPeriod = 220;

// Raised just before each GameTick, never reset; wraps from 65535 to 0.
extern uint16_t TickCounter;
// While above 0, timer messages are ignored and hero moves are refused.
extern int16_t BusyCount;
// Pauses in force; each also holds one unit of BusyCount.
extern int16_t PauseCount;

// 1 on success; on failure reports it, posts the Exit command and returns 0.
int16_t StartGameTimer(int16_t id);
void StopGameTimer(int16_t id);

void EnterBusy();
void LeaveBusy();
void PauseGame();
void ResumeGame();

// One step of the ending, from the timer with repaint 0, from the board's paint with repaint 1:
// the step EndingCounter shown (ShowEndingStep), then EndingCounter moved on, except at the
// closing step's repaint and once the ending stands at its last step.
void PlayEnding(int16_t repaint);

// The board window's timer message (WM_TIMER with timer id `id`). Always answers 0.
LRESULT OnGameTimer(WPARAM id);

// One tick; tick is the new value of TickCounter.
void GameTick(uint16_t tick);
