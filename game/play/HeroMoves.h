// One step of the hero and everything that follows from it.
#pragma once

#include "play/PlayTypes.h"

// keyed 1 for a move the player asked for (subject to the keyed-move rules), 0 for a slide step;
// sound non-zero makes a blocked move play BlockedMoveSound. Result 1 when the hero moved (reaching
// the Exit included), 0 when he did not.
int16_t MoveHero(HDC hdc, int16_t dx, int16_t dy, int16_t keyed, int16_t sound);
