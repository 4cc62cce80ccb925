// Moving the pushable objects (Block, CoolingBlock) and the slide direction of every mover.
#pragma once

#include "play/PlayTypes.h"

// Which kind of mover an operation serves.
enum MoverKind : int16_t {
    MoverHero = 0,
    MoverObject = 1,
    MoverCreature = 2,
};

// Presses deferred during one move: the cells on which moved objects came to rest, pressed after the
// move, last recorded first. One move moves at most 31 objects (a row along one 32-cell line).
inline constexpr uint16_t ButtonListCapacity = 32;
struct ButtonEntry {
    uint8_t x;
    uint8_t y;
};
struct ButtonList {
    uint16_t count = 0;
    ButtonEntry entries[ButtonListCapacity] = {};
};

// The unpatched form's single deferred press: count 0 or 1 and the cell. Only the hero's move owns
// one; every other object move passes none.
struct PressRecord {
    uint16_t count = 0;
    uint16_t x = 0;
    uint16_t y = 0;
};

// Moves the object at (x, y) one step (dx, dy); code is the code to place at the destination, or
// NoTile for the object's own code. Result 1 when the object moved, 0 when it did not.
int16_t MoveObject(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code, ButtonList* list);

// The unpatched form's object moves, with no list: a button the object comes to rest on is
// pressed during the move, or, for the hero's push, noted in his record.
int16_t MoveObjectPressingAtOnce(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code);
int16_t MoveObjectNotingPress(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code,
                              PressRecord& record);

// An object or creature has left (x, y): what lay beneath comes up, and the cell is drawn.
void VacateCell(HDC hdc, int16_t x, int16_t y);

// A mover of this kind at (x, y) that stays where it is no longer slides: its slider record, if
// there is one, goes.
void StopSliderAt(int16_t x, int16_t y, int16_t kind);

// Does the object at (x, y) slide along the axis of a push (dx, dy), either way?
bool IsPushAlongSlide(int16_t x, int16_t y, int16_t dx, int16_t dy);

// A push: refused at once (0) for a sliding object pushed along its slide axis, else MoveObject.
int16_t PushBlock(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code, ButtonList* list);

// MoveObject with a list of its own, whose buttons are then pressed (interrupt 0) whatever the
// result. Returns MoveObject's result.
int16_t MoveObjectAndPress(HDC hdc, int16_t x, int16_t y, int16_t dx, int16_t dy, uint8_t code);

// The slide vector of a mover at (x, y) entering (nx, ny) (equal to (x, y) to recompute on its own
// cell) while travelling (dx, dy); the vector is written back to dx, dy. For the hero it sets
// HeroSliding; for an object or creature it registers or updates its SliderList record, and for a
// creature (code not NoTile) it turns code to face the slide and hands it back.
void GetSlideDirection(int16_t x, int16_t y, int16_t nx, int16_t ny, int16_t& dx, int16_t& dy, int16_t kind,
                       uint8_t& code);
