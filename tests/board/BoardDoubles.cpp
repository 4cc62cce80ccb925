/*
 * Defines the one Calls record and the functions that append their arguments to it, in the order
 * they are called.
 */
#include "BoardDoubles.h"

#include "play/Mechanisms.h"
#include "sound/Sound.h"
#include "windows/View.h"

BoardCalls Calls;

void PlaySoundEffect(int16_t sound, int16_t interrupt) { Calls.sounds.push_back({sound, interrupt}); }
void InvalidateCell(int16_t x, int16_t y) { Calls.invalidated.push_back({x, y}); }
void EnterTrap(int16_t tx, int16_t ty, int16_t ex, int16_t ey) { Calls.trapsEntered.push_back({tx, ty, ex, ey}); }
