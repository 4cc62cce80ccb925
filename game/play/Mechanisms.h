// Buttons and the mechanisms behind them: toggle walls, traps, cloners, teleports, the turn-around
// button, the lookups over the links, and the tile sheet position of a code.
#pragma once

#include "board/TileCode.h"
#include "play/PlayTypes.h"

struct ButtonList;

// Acts on the bottom code of (x, y): the four buttons; anything else does nothing.
void PressButton(HDC hdc, int16_t x, int16_t y, int16_t interrupt);
// Presses the list's entries, last recorded first, emptying it.
void PressRecordedButtons(HDC hdc, int16_t interrupt, ButtonList* list);

void ToggleWalls(HDC hdc);
void ActivateCloner(HDC hdc, int16_t bx, int16_t by, int16_t interrupt);
void ReleaseTrap(int16_t bx, int16_t by, int16_t interrupt);
void ReverseStraightOnlyCreatures(HDC hdc, int16_t interrupt);

// Something entered the trap at (tx, ty) from (ex, ey) ((-1, -1) for none): sets the HoldFlag of
// each of the trap's links.
void EnterTrap(int16_t tx, int16_t ty, int16_t ex, int16_t ey);

// AddCreature, then a creature placed on a Trap is caught at once (EnterTrap with no excepted
// cell). The level-start scan and the cloner place creatures this way. 1 when added.
int16_t PlaceCreature(TileCode code, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t force);

// A trap at (x, y) holds what stands in it: no link names the trap, or its first link holds.
bool TrapHolds(int16_t x, int16_t y);
// Whether a mover standing at (x, y) may step off by (dx, dy): a holding trap beneath keeps it,
// and a thin wall beneath lets it out only through its open sides.
bool CanLeaveCell(int16_t x, int16_t y, int16_t dx, int16_t dy);

// x, y: in, the entered teleport; out, the teleport the mover comes out on.
void TeleportMover(HDC hdc, int16_t& x, int16_t& y, int16_t dx, int16_t dy, int16_t kind);

// Lookups: an index from 0, or -1.
int16_t FindTrapLinkByButton(int16_t x, int16_t y);
int16_t FindTrapLinkByTrap(int16_t x, int16_t y);
// 1 and the first and last index of the run of the trap's links; 0 when no link names the trap.
int16_t FindTrapLinkRun(int16_t tx, int16_t ty, int16_t& first, int16_t& last);
int16_t FindClonerLinkByButton(int16_t x, int16_t y);
int16_t FindTeleport(int16_t x, int16_t y);
// Index of the new entry, or -1 when the list cannot grow.
int16_t AddTeleport(int16_t x, int16_t y);

// List operations that exist beside the others; nothing in the game calls them.
int16_t AddTrapLink(int16_t bx, int16_t by);
void RemoveTrapLink(int16_t index);
int16_t AddClonerLink(int16_t bx, int16_t by);
void RemoveClonerLink(int16_t index);
void RemoveTeleport(int16_t index);

// Pixel position of a code's 32 x 32 cell in the tile sheet (codes 0x00..0xCF).
struct TileSheetPoint {
    int16_t x;
    int16_t y;
};
TileSheetPoint TileSheetPosition(uint8_t code);
