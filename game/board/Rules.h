// The tile-rule table and the four entry tests.
#pragma once

#include <cstdint>

#include "board/TileCode.h"

// Each rule word: RuleKind in the low byte, RuleResult in the high byte.
enum RuleKind : uint8_t {
    RuleBlocked = 0,
    RuleEnters = 1,
    RuleSpecialTest = 2,
};

// The three words of an entry, in table order.
enum RuleMover : int16_t {
    HeroRule = 0,
    BlockRule = 1,
    CreatureRule = 2,
};

// RuleResult, as the hero move reads it.
enum HeroRuleResult : int16_t {
    HeroReplacesTop = 0,
    HeroPicksUp = 1,
    HeroDies = 2,
    HeroPasses = 3,
    HeroStandsOver = 4,  // the tile goes beneath him and is pressed/shown after the move
    HeroSlides = 5,
    HeroTrapped = 6,
    HeroTeleported = 7,
};

// RuleResult, as the object move reads it.
enum BlockRuleResult : int16_t {
    BlockReplacesTop = 0,
    BlockCovers = 1,  // the tile goes beneath; the cell is a button candidate
    BlockSinks = 2,  // Water becomes Soil
    BlockSlides = 4,
    BlockExplodes = 5,
    BlockTrapped = 6,
    BlockTeleported = 7,
    BlockQuenchesFire = 8,  // CoolingBlock into Fire: Water stays
    BlockFreezesWater = 9,  // CoolingBlock into Water: Ice stays
};

// RuleResult, as the creature step reads it.
enum CreatureRuleResult : int16_t {
    CreatureCoversQuietly = 0,
    CreatureCovers = 1,  // a button beneath is pressed
    CreatureDies = 2,
    CreatureSlides = 4,
    CreatureExplodes = 5,
    CreatureTrapped = 6,
    CreatureTeleported = 7,
};

inline constexpr int TileRuleEntryBytes = 6;
inline constexpr int TileRuleTableBytes = BoardCodeCount * TileRuleEntryBytes;  // 672

// The rule word of code for one mover, read from the form data block at each call. A code that
// is not a board code answers as Wall (blocked for everyone).
uint16_t TileRuleWord(TileCode code, RuleMover mover);
constexpr uint8_t RuleKindOf(uint16_t word) { return uint8_t(word & 0xFF); }
constexpr uint8_t RuleResultOf(uint16_t word) { return uint8_t(word >> 8); }

// The walled edges of a cell showing code, as bits 1 << Facing: one or two for the thin walls
// and the ice corners, none for any other code.
uint8_t WalledEdges(TileCode code);

// 1 unless the step crosses a walled edge of a cell showing code: entering 1 tests coming in,
// 0 going out.
int16_t TestEdge(TileCode code, int16_t dx, int16_t dy, int16_t entering);

// The entry tests answer 1 (allowed) or 0 (refused) and hand back the RuleResult through result
// (0 on refusal). A cell off the board is refused.
//
// May the hero step with (dx, dy) into (x, y)? useTop 1 judges the top tile, 0 the bottom one.
// act 1 makes the side effects (doors open, walls appear, sounds play); act 0 only tests.
int16_t CanHeroEnter(int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t* result, int16_t act, int16_t useTop);
// May the block blockCode (Block or CoolingBlock) move with (dx, dy) into (x, y)?
int16_t CanBlockEnter(TileCode blockCode, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t* result);
// May the creature creatureCode move with (dx, dy) into (x, y)? A hero on the cell is judged by
// the tile he stands on.
int16_t CanCreatureEnter(TileCode creatureCode, int16_t x, int16_t y, int16_t dx, int16_t dy, int16_t* result);
