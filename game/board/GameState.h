// The record of the level in play, its object lists, the level counters, directions and the
// game's random numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "board/TileCode.h"

inline constexpr int BoardSize = 32;
inline constexpr int BoardCells = BoardSize * BoardSize;

constexpr bool IsOnBoard(int x, int y) { return x >= 0 && x < BoardSize && y >= 0 && y < BoardSize; }
constexpr int CellIndex(int x, int y) { return y * BoardSize + x; }

// DeathReason values of GameState.
enum DeathReasonCode : int16_t {
    HeroLives = 0,
    DeathByFire = 1,  // stepped into Fire without FireBoots
    DeathByWater = 2,  // stepped into Water without Flippers
    DeathByBomb = 3,  // stepped onto a Bomb
    DeathByBlock = 4,  // a block was moved onto the hero's cell
    DeathByCreature = 5,  // stepped into a creature, or a creature came onto him
    DeathByTimeOut = 6,  // the time limit ran out
};

struct MoverRecord {
    TileCode code;  // current code, Facing included
    int16_t x, y;
    int16_t dx, dy;
    // CreatureList: 1 = sliding, with a record in SliderList too.
    // SliderList: 1 = a creature, 0 = a block.
    int16_t flag;
};

struct CellPos {
    int16_t x, y;
};

struct TrapLink {
    int16_t buttonCellX, buttonCellY;
    int16_t trapCellX, trapCellY;
    int16_t HoldFlag;  // 1 = the trap holds what stands in it
};

struct ClonerLink {
    int16_t buttonCellX, buttonCellY;
    int16_t clonerCellX, clonerCellY;
};

// Head of a growable list: records lie one after another in one memory block, in list order.
// The block may move when the list grows, so callers keep indexes, never record addresses,
// across anything that can add to the list.
struct ObjectList {
    int16_t count;  // records in use
    int16_t capacity;  // records the block holds
    void* block;  // the memory block; null while none exists
};

template <class Record>
struct RecordList : ObjectList {
    Record& operator[](int i) { return static_cast<Record*>(block)[i]; }
    const Record& operator[](int i) const { return static_cast<const Record*>(block)[i]; }
};

// Growth steps, in records.
inline constexpr int16_t SliderListStep = 8;
inline constexpr int16_t CreatureListStep = 16;
inline constexpr int16_t ToggleWallListStep = 32;
inline constexpr int16_t LinkListStep = 8;
inline constexpr int16_t TeleportListStep = 8;

inline constexpr int MaxListedCreatures = 128;

// Longest level title, hint and password, in characters; each text field holds one more byte for
// its terminating zero.
inline constexpr int TitleMaxLength = 63;
inline constexpr int HintMaxLength = 127;
inline constexpr int PasswordMaxLength = 9;

// Zero-filled means "nothing": no lists, no hero, no level.
struct GameState {
    TileCode TopLayer[BoardCells];
    TileCode BottomLayer[BoardCells];
    int16_t Level;
    uint16_t LevelCount;
    int16_t TimeLimit;
    int16_t QuibsRequired;
    int16_t HeroX, HeroY;
    int16_t HeroSliding;
    int16_t QueuedMove;
    int16_t BannerShown;
    int16_t QueuedDx, QueuedDy;
    int16_t DeathReason;
    int16_t HeroSlideDx, HeroSlideDy;
    int16_t ListedCreatureCount;
    int16_t ListedCreatures[MaxListedCreatures];  // column in the low byte, row in the high byte
    RecordList<MoverRecord> SliderList;
    RecordList<MoverRecord> CreatureList;
    RecordList<CellPos> ToggleWallList;
    RecordList<TrapLink> TrapLinkList;
    RecordList<ClonerLink> ClonerLinkList;
    RecordList<CellPos> TeleportList;
    char LevelTitle[TitleMaxLength + 1];
    char LevelHint[HintMaxLength + 1];
    char LevelPassword[PasswordMaxLength + 1];
    int16_t ViewOriginX, ViewOriginY;
    int16_t ViewWidth, ViewHeight;
    int16_t ViewShiftX, ViewShiftY;
    int16_t Attempts;
    int16_t CostlyDeaths;
    int16_t StepsThisAttempt;
    int16_t EndingCounter;
    int16_t MouseTargetOn;
    int16_t MouseTargetX, MouseTargetY;
    int16_t IdleTicks;
    int16_t KeyedMoveMark;
};

// The one instance; null until AllocGameState.
extern GameState* Game;

// Allocates the record zero-filled and makes it the instance; 0 when memory ran out. Calling it
// again while an instance exists keeps that instance and answers 1.
int16_t AllocGameState();
// Frees the record and its list blocks; Game becomes null.
void FreeGameState();

inline TileCode& Top(int x, int y) { return Game->TopLayer[CellIndex(x, y)]; }
inline TileCode& Bottom(int x, int y) { return Game->BottomLayer[CellIndex(x, y)]; }

// The two level counters kept beside GameState for the whole run.
struct LevelCountersRecord {
    int16_t SecondsLeft;
    int16_t QuibsLeft;
};
extern LevelCountersRecord LevelCounters;

// Adds step records to the capacity of list (the first block is zero-filled, a grown one keeps
// its records and leaves the new part uncleared). 1 on success; 0 when memory ran out, with the
// list's records and capacity unchanged.
int16_t GrowList(ObjectList* list, int16_t step, uint16_t recordSize);
// Frees the list's block, if any; the head's count and capacity are left to the caller.
void FreeListBlock(ObjectList* list);
// The blocks of the six lists, in the order slider, creature, toggle wall, trap link, cloner link,
// teleport; the heads keep their counts.
void FreeListBlocks(GameState& g);

// The allocator behind GrowList: the block is resized to `bytes` (block null: a new block).
// Null return = out of memory, the old block stays valid. Blocks are released with free(), so a
// replacement hands out malloc memory. Replaceable so tests can make memory run out; null
// restores the default.
using ListResizeFn = void* (*)(void* block, size_t bytes);
void SetListResize(ListResizeFn fn);

// Removes record index of list, moving the later records one place towards the front; an index
// outside the list removes nothing.
template <class Record>
void RemoveRecord(RecordList<Record>& list, int16_t index)
{
    if (index < 0 || index >= list.count)
        return;
    std::memmove(&list[index], &list[index + 1], size_t(list.count - index - 1) * sizeof(Record));
    list.count--;
}

// The index of the first record of list whose two cell fields hold (x, y), in list order; -1
// when none. A plain scan, for lists that are short or searched seldom.
template <class Record>
int16_t FindRecordAt(const RecordList<Record>& list, int16_t Record::*xField, int16_t Record::*yField, int16_t x,
                     int16_t y)
{
    for (int16_t i = 0; i < list.count; ++i)
        if (list[i].*xField == x && list[i].*yField == y)
            return i;
    return -1;
}

// Searches by cell, in list order; -1 when none. They take no scan: the mover lists' records are
// indexed by cell, kept by the list operations below. So a record's cell changes only through
// MoveMover, and records are added only by AddCreature and AddSlider; what else may be done to a
// list's head is to lower its count (a reset) or to free its block, and the list is then indexed
// afresh at its next use.
int16_t FindCreature(int16_t x, int16_t y);
int16_t FindSlider(int16_t x, int16_t y);
// The SliderList record at the cell, or null; code is not used. The address is valid only until
// the slider list next grows.
MoverRecord* FindSliderRecord(TileCode code, int16_t x, int16_t y);

// Appends a creature and puts it on the board; 1 when added. force 0 refuses a cell whose bottom
// is a Cloner (that creature is the cloner's template). Placed on the hero's cell it kills him;
// the game places creatures through PlaceCreature, which also springs a Trap beneath.
int16_t AddCreature(TileCode code, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t force);
// Removes the CreatureList record at index (and its slider record when it slides); the board is
// not touched. A bad index does nothing.
void RemoveCreature(int16_t index);
void RemoveCreatureAt(int16_t x, int16_t y);
// Appends one record to SliderList for the caller to fill; null when the list cannot grow.
MoverRecord* AddSlider();
// Removes the SliderList record at the cell; 0 when there is none. code and mode are not used.
int16_t RemoveSlider(TileCode code, int16_t x, int16_t y, int16_t mode);
// Puts record index of SliderList or CreatureList on cell (x, y).
void MoveMover(RecordList<MoverRecord>& list, int16_t index, int16_t x, int16_t y);

// Quarter turns and reversal of a step. A step that is not one of the four leaves the outputs
// of TurnLeft/TurnRight as they were.
void TurnLeft(int16_t dx, int16_t dy, int16_t* ndx, int16_t* ndy);
void TurnRight(int16_t dx, int16_t dy, int16_t* ndx, int16_t* ndy);
void TurnBack(int16_t dx, int16_t dy, int16_t* ndx, int16_t* ndy);
// code with its low two bits set to the step's Facing; code unchanged for any other step.
TileCode SetDirection(TileCode code, int16_t dx, int16_t dy);
// The step of a creature code's Facing and 1; 0 (outputs untouched) for any other code.
int16_t DirectionOf(TileCode code, int16_t* dx, int16_t* dy);

// Random numbers: a 32-bit linear congruential generator.
extern uint32_t RandomState;
// Seeds from the millisecond clock: only its low 16 bits are kept.
void SeedRandom(uint32_t milliseconds);
// One draw, 0 to 32767.
int16_t RandomDraw();
// A draw modulo n, 0 to n - 1 (0 for n = 0).
uint16_t RandomBelow(uint16_t n);
