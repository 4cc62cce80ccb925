// The listed creatures and every sliding block and creature.
#pragma once

#include "play/PlayTypes.h"

enum StepResult : int16_t {
    StepBlocked = 0,
    StepMoved = 1,
    StepGone = 2,  // the creature died in Fire or Water, or blew up with a Bomb
};

// One pass over CreatureList; fourthTick set on even ticks divisible by 4.
void MoveCreatures(HDC dc, int16_t fourthTick);
// One pass over SliderList.
void MoveSliders(HDC dc);
// Moves the creature at (x, y) one cell in (dx, dy); code is its code turned to (dx, dy). On 1 and
// 2, x, y hold the new cell and dx, dy the direction after the step; on 0 they are unchanged.
int16_t StepCreature(HDC dc, int16_t& x, int16_t& y, int16_t& dx, int16_t& dy, uint8_t code);
