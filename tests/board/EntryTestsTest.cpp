// The four entry tests: their special cases, results and side effects.
#include <gtest/gtest.h>

#include <cstring>

#include "BoardFixture.h"
#include "board/Rules.h"
#include "board/Screen.h"

namespace {

// A case places a top and a bottom tile on one cell, sends a mover into it through Hero, BlockInto
// or CreatureInto, and compares the returned permission and the result code together. It may then
// look at the board, Inventory and the recorded Calls for side effects. TestEdge is checked
// separately, on bare tile codes. Inventory, Calls and the board carry over between steps of a
// test, so loops reset what would disturb the next case, and act = 0 queries come before the
// acting call that changes the tile. The arrays here are dx, dy steps, with y growing southwards.
constexpr int16_t N[2] = {0, -1}, W[2] = {-1, 0}, S[2] = {0, 1}, E[2] = {1, 0};

// Both numbers are needed: DisguisedPassage is allowed with result 0, the same result that a
// refusal gives.
struct Outcome {
    int16_t allowed, result;
};

// x and y name the cell being entered, not the one the hero leaves. The result starts at -1, so a
// refusal that did not write it would fail against the expected 0. By default the call acts and
// judges the top tile.
Outcome Hero(int16_t x, int16_t y, const int16_t* step, int16_t act = 1, int16_t useTop = 1)
{
    int16_t result = -1;
    int16_t allowed = CanHeroEnter(x, y, step[0], step[1], &result, act, useTop);
    return {allowed, result};
}
// The block's code is passed in and not read from the board, so a case needs to place the target
// cell and nothing else.
Outcome BlockInto(TileCode block, int16_t x, int16_t y, const int16_t* step)
{
    int16_t result = -1;
    int16_t allowed = CanBlockEnter(block, x, y, step[0], step[1], &result);
    return {allowed, result};
}
// The code need not belong to a creature: one test passes Teleport, as the teleport search does.
Outcome CreatureInto(TileCode creature, int16_t x, int16_t y, const int16_t* step)
{
    int16_t result = -1;
    int16_t allowed = CanCreatureEnter(creature, x, y, step[0], step[1], &result);
    return {allowed, result};
}

// The call is evaluated once and kept in o_, because an acting call can spend a key or change a
// tile, and a second evaluation would judge a different state. As a macro it also makes a failure
// report the line of the case, and the do/while lets it stand as a single statement.
#define EXPECT_OUTCOME(o, a, r)   \
    do {                          \
        Outcome o_ = (o);         \
        EXPECT_EQ(o_.allowed, a); \
        EXPECT_EQ(o_.result, r);  \
    } while (0)

using EntryTests = BoardTest;

TEST(TestEdgeTable, WalledEdgesEnteringAndLeaving)
{
    struct Case {
        TileCode code;
        const char* walls;  // of "NWSE"
    };
    // Floor, Wall and Ice list no walled edges, so TestEdge is expected to answer 1 even for Wall.
    // It judges edges alone, and its 1 is not by itself leave to enter the tile.
    const Case cases[] = {
        {ThinWallNorth, "N"},
        {ThinWallWest, "W"},
        {ThinWallSouth, "S"},
        {ThinWallEast, "E"},
        {ThinWallSouthEast, "SE"},
        {IceCornerNorthWest, "NW"},
        {IceCornerNorthEast, "NE"},
        {IceCornerSouthEast, "SE"},
        {IceCornerSouthWest, "SW"},
        {Floor, ""},
        {Wall, ""},
        {Ice, ""},
    };
    // Step, the edge crossed coming in, the edge crossed going out.
    struct Step {
        const int16_t* d;
        char in, out;
    };
    // A step south comes in over the tile's north edge and goes out over its south edge, so the
    // same step is checked against opposite walls.
    const Step steps[] = {{S, 'N', 'S'}, {N, 'S', 'N'}, {E, 'W', 'E'}, {W, 'E', 'W'}};
    for (const auto& c : cases) {
        for (const auto& s : steps) {
            SCOPED_TRACE(testing::Message() << "code " << int(c.code) << " step " << s.d[0] << "," << s.d[1]);
            bool inWalled = std::strchr(c.walls, s.in) != nullptr;
            bool outWalled = std::strchr(c.walls, s.out) != nullptr;
            // The last argument picks the edge: 1 for coming in, 0 for going out. ThinWallNorth
            // therefore refuses a step south with 1 and a step north with 0.
            EXPECT_EQ(TestEdge(c.code, s.d[0], s.d[1], 1), inWalled ? 0 : 1);
            EXPECT_EQ(TestEdge(c.code, s.d[0], s.d[1], 0), outWalled ? 0 : 1);
        }
    }
}

TEST_F(EntryTests, ClonerBeneathRefusesEveryMoverWhateverTheTop)
{
    // Several of these tops would let the hero in by themselves, such as KeyRed or Ice over plain
    // floor. The refusal must therefore come from the Cloner beneath and outrank whatever the top
    // tile says.
    for (TileCode top : {Floor, QuibItem, KeyRed, Teleport, Ice, HeroSouth}) {
        Place(5, 5, top, Cloner);
        SCOPED_TRACE(int(top));
        EXPECT_OUTCOME(Hero(5, 5, E), 0, 0);
        EXPECT_OUTCOME(BlockInto(Block, 5, 5, E), 0, 0);
        EXPECT_OUTCOME(CreatureInto(LeftFirstCreatureEast, 5, 5, E), 0, 0);
    }
}

TEST_F(EntryTests, ItemsAndCreaturesAreJudgedByTheTileBeneath)
{
    // Result 1 stands for an item that can be picked up and 2 for death by the creature on top.
    // The bottom tile decides whether the cell can be reached; its own result is not passed on, so
    // KeyCyan over Water gives 1 and not a drowning.
    struct Case {
        TileCode top, bottom;
        int16_t allowed, result;
    };
    const Case cases[] = {
        {KeyCyan, Water, 1, 1},  // picked up even without Flippers
        {KeyCyan, Wall, 0, 0},  // out of reach
        {Flippers, Floor, 1, 1},
        {FireBoots, DisguisedWall, 0, 0},
        {ChasingCreatureNorth, Floor, 1, 2},  // death
        {ChasingCreatureNorth, Wall, 0, 0},
        {RightFirstCreatureEast, Fire, 1, 2},
        // A mover code beneath again counts as allowed: the nested test looks no further down.
        {KeyRed, KeyGreen, 1, 1},
        {LeftFirstCreatureNorth, WanderingCreatureSouth, 1, 2},
        {IceBoots, HeroNorth, 0, 0},  // the hero's own codes are blocked by the table
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.top) << " over " << int(c.bottom));
        Place(3, 4, c.top, c.bottom);
        EXPECT_OUTCOME(Hero(3, 4, S), c.allowed, c.result);
        // Hero runs with act = 1 here, yet neither layer may change: taking the item off the cell
        // is left to the caller.
        EXPECT_EQ(Top(3, 4), c.top);
        EXPECT_EQ(Bottom(3, 4), c.bottom);
    }
    // Calls is not cleared inside the loop, so this one check covers the whole table.
    EXPECT_TRUE(Calls.sounds.empty());
}

TEST_F(EntryTests, TheTestBeneathMakesNoSideEffects)
{
    // One key is held so that the door beneath counts as passable. The outer call acts, but the
    // nested look at the bottom tile must not, or the key would be spent on a door the hero has
    // not reached.
    Inventory.KeyCyanCount = 1;
    Place(2, 2, KeyRed, DoorCyan);
    EXPECT_OUTCOME(Hero(2, 2, E), 1, 1);
    EXPECT_EQ(Inventory.KeyCyanCount, 1);  // looked at, not used up
    EXPECT_EQ(Bottom(2, 2), DoorCyan);
    EXPECT_TRUE(Calls.sounds.empty());

    // As a top tile DisguisedPassage turns to Floor when acted upon; beneath an item it has to
    // stay hidden.
    Place(2, 3, KeyRed, DisguisedPassage);
    EXPECT_OUTCOME(Hero(2, 3, E), 1, 1);
    EXPECT_EQ(Bottom(2, 3), DisguisedPassage);
    EXPECT_EQ(Top(2, 3), KeyRed);
}

TEST_F(EntryTests, BootsTurnHazardsIntoStandingOver)
{
    struct Case {
        TileCode tile;
        // A pointer to member lets one loop fill and check whichever count the case names.
        int16_t InventoryRecord::*boot;
        int16_t withoutBoot;
    };
    const Case cases[] = {
        {Water, &InventoryRecord::FlippersCount, HeroDies},
        {Fire, &InventoryRecord::FireBootsCount, HeroDies},
        {Ice, &InventoryRecord::IceBootsCount, HeroSlides},
        {IceCornerSouthWest, &InventoryRecord::IceBootsCount, HeroSlides},
        {ForceFloorSouth, &InventoryRecord::ForceFloorBootsCount, HeroSlides},
        {ForceFloorWest, &InventoryRecord::ForceFloorBootsCount, HeroSlides},
        {ForceFloorRandom, &InventoryRecord::ForceFloorBootsCount, HeroSlides},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.tile));
        // Boots from the case before would spoil the bare-footed check: Ice and IceCornerSouthWest
        // share IceBootsCount and follow one another.
        Inventory = {};
        Place(6, 6, c.tile);
        EXPECT_OUTCOME(Hero(6, 6, S), 1, c.withoutBoot);
        Inventory.*c.boot = 1;
        // Cleared after the first call, so the 1 checked below can come only from the entry made
        // with the boot.
        InventoryChanged = 0;
        EXPECT_OUTCOME(Hero(6, 6, S), 1, HeroStandsOver);
        EXPECT_EQ(Inventory.*c.boot, 1);
        // Relying on a boot marks the inventory as changed even though the count stays at 1.
        EXPECT_EQ(InventoryChanged, 1);
        EXPECT_EQ(Top(6, 6), c.tile);
    }
    // Another boot is no help.
    Inventory = {};
    Inventory.FireBootsCount = 1;
    Place(6, 6, Water);
    EXPECT_OUTCOME(Hero(6, 6, S), 1, HeroDies);
}

TEST_F(EntryTests, ThinWallsAndIceCornersByDirection)
{
    struct Case {
        TileCode code;
        const int16_t* step;
        int16_t allowed;
    };
    const Case cases[] = {
        {ThinWallNorth, S, 0},      {ThinWallNorth, N, 1},      {ThinWallNorth, E, 1},
        {ThinWallSouthEast, N, 0},  {ThinWallSouthEast, W, 0},  {ThinWallSouthEast, S, 1},
        {IceCornerNorthWest, E, 0}, {IceCornerNorthWest, S, 0}, {IceCornerNorthWest, W, 1},
        {IceCornerNorthWest, N, 1},
    };
    // A wall stops the step that crosses it from outside: ThinWallNorth refuses S and lets N
    // through, because the edge on the far side matters when leaving and not when entering.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << " step " << c.step[0] << "," << c.step[1]);
        Place(8, 8, c.code);
        // Corners and thin walls share the edge rule for the three kinds of mover. A corner
        // differs once entry is allowed, when the result is a slide instead of standing or
        // covering.
        bool corner = IsIceCornerCode(c.code);
        EXPECT_OUTCOME(Hero(8, 8, c.step), c.allowed, c.allowed ? (corner ? HeroSlides : HeroStandsOver) : 0);
        EXPECT_OUTCOME(BlockInto(Block, 8, 8, c.step), c.allowed,
                       c.allowed ? (corner ? BlockSlides : BlockCovers) : 0);
        EXPECT_OUTCOME(CreatureInto(BackAndForthCreatureNorth, 8, 8, c.step), c.allowed,
                       c.allowed ? (corner ? CreatureSlides : CreatureCovers) : 0);
    }
}

TEST_F(EntryTests, DoorsUseUpTheirKeyExceptGreen)
{
    struct Case {
        TileCode door;
        int16_t InventoryRecord::*key;
        // Starting from 2 keys, a used key leaves 1 and the green one stays at 2.
        int16_t keyAfter;
    };
    const Case cases[] = {
        {DoorCyan, &InventoryRecord::KeyCyanCount, 1},
        {DoorRed, &InventoryRecord::KeyRedCount, 1},
        {DoorGreen, &InventoryRecord::KeyGreenCount, 2},
        {DoorYellow, &InventoryRecord::KeyYellowCount, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.door));
        Inventory = {};
        // The sound list is compared as a whole, so sounds of the door before must be gone.
        Calls.Clear();
        Place(1, 1, c.door);
        EXPECT_OUTCOME(Hero(1, 1, W), 0, 0);  // no key
        Inventory.KeyCyanCount = Inventory.KeyRedCount = Inventory.KeyGreenCount = Inventory.KeyYellowCount = 0;
        // Two keys tell one key spent, leaving 1, from the whole count being cleared, leaving 0.
        Inventory.*c.key = 2;
        EXPECT_OUTCOME(Hero(1, 1, W, 0), 1, HeroPasses);  // only a test
        EXPECT_EQ(Inventory.*c.key, 2);
        EXPECT_TRUE(Calls.sounds.empty());
        EXPECT_OUTCOME(Hero(1, 1, W), 1, HeroPasses);
        EXPECT_EQ(Inventory.*c.key, c.keyAfter);
        // Exactly one sound after three calls: the refusal and the act = 0 query made none.
        EXPECT_EQ(Calls.sounds, (std::vector<SoundCall>{{OpenDoorSound, 1}}));
    }
    // A key of another colour opens nothing.
    Inventory = {};
    Inventory.KeyRedCount = 1;
    Place(1, 1, DoorCyan);
    EXPECT_OUTCOME(Hero(1, 1, W), 0, 0);
    EXPECT_EQ(Inventory.KeyRedCount, 1);
}

TEST_F(EntryTests, HiddenWallsAppearOnlyWhenActing)
{
    for (TileCode code : {DisguisedWall, BumpRevealedWall}) {
        SCOPED_TRACE(int(code));
        Calls.Clear();
        Place(4, 7, code);
        // The query has to come first, since the acting call replaces the tile with Wall and
        // leaves nothing hidden to ask about.
        EXPECT_OUTCOME(Hero(4, 7, S, 0), 0, 0);
        EXPECT_EQ(Top(4, 7), code);
        EXPECT_TRUE(Calls.invalidated.empty());
        // Acting reveals the wall but still refuses the step, so a refused entry can change the
        // board.
        EXPECT_OUTCOME(Hero(4, 7, S, 1), 0, 0);
        EXPECT_EQ(Top(4, 7), Wall);
        // The single tile change asks for a single redraw of its own cell.
        EXPECT_EQ(Calls.invalidated, (std::vector<CellCall>{{4, 7}}));
    }
    Place(4, 8, DisguisedPassage);
    // Entry is allowed with result 0 even before the tile is replaced, so callers must read the
    // permission and not infer it from the result.
    EXPECT_OUTCOME(Hero(4, 8, S, 0), 1, 0);
    EXPECT_EQ(Top(4, 8), DisguisedPassage);
    EXPECT_OUTCOME(Hero(4, 8, S, 1), 1, 0);
    EXPECT_EQ(Top(4, 8), Floor);

    Place(4, 9, SingleUseFloor);
    EXPECT_OUTCOME(Hero(4, 9, S, 0), 1, HeroStandsOver);
    EXPECT_EQ(Top(4, 9), SingleUseFloor);
    // The floor becomes Wall inside the entry call itself, while that call still allows the step.
    // Asking again about the same cell would judge a Wall, so the first answer has to be kept.
    EXPECT_OUTCOME(Hero(4, 9, S, 1), 1, HeroStandsOver);
    EXPECT_EQ(Top(4, 9), Wall);
}

TEST_F(EntryTests, ThiefTakesTheBootsAndLeavesTheKeys)
{
    // Slot i holds i + 1, so the slots have different counts and a shifted or swapped one shows
    // up. Slots 0 to 3 are the keys and 4 to 7 the boots.
    for (int i = 0; i < InventoryItemCount; ++i) Inventory[i] = int16_t(i + 1);
    Place(9, 9, Thief);
    EXPECT_OUTCOME(Hero(9, 9, N, 0), 1, HeroStandsOver);
    // Flippers sit in slot 4 and so began at 5; the act = 0 query has taken nothing.
    EXPECT_EQ(Inventory.FlippersCount, 5);
    EXPECT_OUTCOME(Hero(9, 9, N, 1), 1, HeroStandsOver);
    EXPECT_EQ(Calls.sounds, (std::vector<SoundCall>{{ThiefSound, 1}}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Inventory[i], i + 1) << i;
    for (int i = 4; i < 8; ++i) EXPECT_EQ(Inventory[i], 0) << i;
}

TEST_F(EntryTests, SocketOpensOnlyWithNoQuibsLeft)
{
    Place(10, 2, Socket);
    // One quib left is the nearest count that must still keep the socket shut.
    LevelCounters.QuibsLeft = 1;
    EXPECT_OUTCOME(Hero(10, 2, E), 0, 0);
    EXPECT_TRUE(Calls.sounds.empty());
    LevelCounters.QuibsLeft = 0;
    EXPECT_OUTCOME(Hero(10, 2, E, 0), 1, HeroPasses);
    EXPECT_TRUE(Calls.sounds.empty());
    EXPECT_OUTCOME(Hero(10, 2, E, 1), 1, HeroPasses);
    EXPECT_EQ(Calls.sounds, (std::vector<SoundCall>{{SocketSound, 1}}));
}

TEST_F(EntryTests, UseTopZeroJudgesTheBottomTile)
{
    Place(12, 12, Floor, Water);
    // With useTop = 0 the Water beneath is judged, with 1 the Floor above it. Both calls pass act
    // = 0, so the first cannot alter the cell for the second.
    EXPECT_OUTCOME(Hero(12, 12, E, 0, 0), 1, HeroDies);
    EXPECT_OUTCOME(Hero(12, 12, E, 0, 1), 1, HeroReplacesTop);
}

TEST_F(EntryTests, BlocksOnSoilWaterAndFireDependOnTheBlock)
{
    struct Case {
        TileCode block, tile;
        int16_t allowed, result;
    };
    const Case cases[] = {
        {Block, Soil, 0, 0},
        {CoolingBlock, Soil, 1, BlockReplacesTop},
        {Block, Water, 1, BlockSinks},
        {CoolingBlock, Water, 1, BlockFreezesWater},
        {Block, Fire, 1, BlockCovers},
        {CoolingBlock, Fire, 1, BlockQuenchesFire},
        {Block, Bomb, 1, BlockExplodes},
        {CoolingBlock, Block, 0, 0},
        {Block, HeroEast, 1, BlockCovers},
        {Block, QuibItem, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.block) << " into " << int(c.tile));
        Place(7, 3, c.tile);
        EXPECT_OUTCOME(BlockInto(c.block, 7, 3, S), c.allowed, c.result);
        // The target tile is untouched even for BlockSinks or BlockFreezesWater. The call reports
        // what should happen, and carrying it out is the caller's work.
        EXPECT_EQ(Top(7, 3), c.tile);
    }
}

TEST_F(EntryTests, CreaturesOnFireAndWaterByKind)
{
    struct Case {
        CreatureKind kind;
        // Water has no permission column because entry is expected for every kind, deadly or not.
        // Fire needs one: LeftFirstCreature and RandomTurnCreature are turned away from it, while
        // others walk in and die.
        int16_t fireAllowed, fireResult, waterResult;
    };
    const Case cases[] = {
        {LeftFirstCreature, 0, 0, CreatureDies},
        {FireproofCreature, 1, CreatureCovers, CreatureDies},
        {BackAndForthCreature, 1, CreatureDies, CreatureDies},
        {StraightOnlyCreature, 1, CreatureDies, CreatureDies},
        {WaterproofCreature, 1, CreatureDies, CreatureCovers},
        {ChasingCreature, 1, CreatureDies, CreatureDies},
        {RandomTurnCreature, 0, 0, CreatureDies},
        {WanderingCreature, 1, CreatureDies, CreatureDies},
        {RightFirstCreature, 1, CreatureDies, CreatureDies},
    };
    // Placed once for the whole table, which works because the creature test leaves the target
    // tiles as they are.
    Place(0, 0, Fire);
    Place(1, 0, Water);
    for (const auto& c : cases) {
        for (int f = 0; f < 4; ++f) {
            // A kind's four facings are consecutive codes from its base, and the answer must not
            // depend on which one the creature has.
            TileCode code = TileCode(CreatureKindBase(c.kind) + f);
            SCOPED_TRACE(int(code));
            EXPECT_OUTCOME(CreatureInto(code, 0, 0, W), c.fireAllowed, c.fireResult);
            EXPECT_OUTCOME(CreatureInto(code, 1, 0, E), 1, c.waterResult);
        }
    }
    // The teleport search passes Teleport as the code: both are deadly.
    EXPECT_OUTCOME(CreatureInto(Teleport, 0, 0, W), 1, CreatureDies);
    EXPECT_OUTCOME(CreatureInto(Teleport, 1, 0, E), 1, CreatureDies);
}

TEST_F(EntryTests, CreatureIntoTheHeroIsJudgedByWhatHeStandsOn)
{
    // The hero's tile is looked through and the one beneath decides: Floor gives CreatureCovers,
    // Ice a slide, Water under the swimming hero a death, and CreatureProofFloor a refusal even
    // though he stands there.
    struct Case {
        TileCode hero, beneath;
        int16_t allowed, result;
    };
    const Case cases[] = {
        {HeroNorth, Floor, 1, CreatureCovers},       {HeroWest, CreatureProofFloor, 0, 0},
        {HeroSouth, ForceFloorRandom, 0, 0},         {HeroEast, Ice, 1, CreatureSlides},
        {HeroSwimmingNorth, Water, 1, CreatureDies}, {HeroNorth, ToggleButton, 1, CreatureCovers},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.hero) << " on " << int(c.beneath));
        Place(20, 20, c.hero, c.beneath);
        EXPECT_OUTCOME(CreatureInto(ChasingCreatureSouth, 20, 20, S), c.allowed, c.result);
    }
    // Boots keep creatures out; keys do not.
    Place(21, 20, Flippers);
    EXPECT_OUTCOME(CreatureInto(ChasingCreatureSouth, 21, 20, S), 0, 0);
    Place(21, 20, KeyGreen);
    EXPECT_OUTCOME(CreatureInto(ChasingCreatureSouth, 21, 20, S), 1, CreatureCovers);
}

TEST_F(EntryTests, CellsOffTheBoardAndStrayCodesAreRefused)
{
    // -1 and 32 are the nearest coordinates outside a 32 by 32 board, and -32768 is the lowest
    // int16_t. The result must still be written as 0, since the helpers start it at -1.
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {32, 5}, {5, 32}, {-32768, 0}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_OUTCOME(Hero(int16_t(x), int16_t(y), E), 0, 0);
        EXPECT_OUTCOME(BlockInto(Block, int16_t(x), int16_t(y), E), 0, 0);
        EXPECT_OUTCOME(CreatureInto(ChasingCreatureEast, int16_t(x), int16_t(y), E), 0, 0);
    }
    // Codes outside the known tiles are refused for the three movers, with result 0 and not a
    // leftover value.
    for (int code : {0x70, 0xA5, 0xFE, 0xFF}) {
        SCOPED_TRACE(code);
        Place(2, 2, TileCode(code));
        EXPECT_OUTCOME(Hero(2, 2, E), 0, 0);
        EXPECT_OUTCOME(BlockInto(CoolingBlock, 2, 2, E), 0, 0);
        EXPECT_OUTCOME(CreatureInto(ChasingCreatureEast, 2, 2, E), 0, 0);
        // A stray code beneath a creature keeps the hero out, as a wall would.
        Place(2, 2, ChasingCreatureEast, TileCode(code));
        EXPECT_OUTCOME(Hero(2, 2, E), 0, 0);
    }
}

}  // namespace
