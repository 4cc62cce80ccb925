// List growth and its failure, and the creature and slider list operations.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "BoardFixture.h"

namespace {

// Resizes that fail once a budget of successful ones is spent.
int gResizesLeft = 0;
// A refusal returns null and leaves the old block allocated, as realloc does when it fails, so the
// caller still owns its old pointer and must go on using it.
void* BudgetedResize(void* block, size_t bytes)
{
    if (gResizesLeft <= 0)
        return nullptr;
    --gResizesLeft;
    return std::realloc(block, bytes);
}
// The hook stays installed after the budget is spent, so later growth keeps failing until
// SetListResize is called again, as the tests do with nullptr.
void FailResizesAfter(int n)
{
    gResizesLeft = n;
    SetListResize(BudgetedResize);
}

using Lists = BoardTest;

TEST_F(Lists, GrowListZeroFillsTheFirstBlockAndKeepsRecordsOnGrowth)
{
    // The plain list head and the typed list in Game are the same object, so growth made through
    // this reference is seen through Game's indexing.
    ObjectList& list = Game->ToggleWallList;
    ASSERT_EQ(GrowList(&list, ToggleWallListStep, sizeof(CellPos)), 1);
    EXPECT_EQ(list.capacity, 32);
    // Growing makes room but adds no records, so count stays 0.
    EXPECT_EQ(list.count, 0);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(Game->ToggleWallList[i].x | Game->ToggleWallList[i].y, 0);
    // y runs against x, so swapped fields or moved records would show. Writing beyond count is
    // fine here because the capacity is 32.
    for (int i = 0; i < 32; ++i) Game->ToggleWallList[i] = {int16_t(i), int16_t(31 - i)};
    ASSERT_EQ(GrowList(&list, ToggleWallListStep, sizeof(CellPos)), 1);
    EXPECT_EQ(list.capacity, 64);
    for (int i = 0; i < 32; ++i) {
        EXPECT_EQ(Game->ToggleWallList[i].x, i);
        EXPECT_EQ(Game->ToggleWallList[i].y, 31 - i);
    }
}

TEST_F(Lists, FailedGrowthKeepsRecordsAndCapacity)
{
    ObjectList& list = Game->TeleportList;
    // With nothing in the budget the very first allocation fails, and the head must stay as empty
    // as it was.
    FailResizesAfter(0);
    EXPECT_EQ(GrowList(&list, TeleportListStep, sizeof(CellPos)), 0);
    EXPECT_EQ(list.capacity, 0);
    EXPECT_EQ(list.block, nullptr);

    // One success takes the capacity to 8, and the next growth is the one that fails.
    FailResizesAfter(1);
    ASSERT_EQ(GrowList(&list, TeleportListStep, sizeof(CellPos)), 1);
    // Index 7 is the last slot of the first block, the one most easily lost if the size were
    // computed too small.
    Game->TeleportList[7] = {7, 9};
    void* before = list.block;
    EXPECT_EQ(GrowList(&list, TeleportListStep, sizeof(CellPos)), 0);
    EXPECT_EQ(list.capacity, 8);
    // The head must keep its old pointer. Storing the failed resize's null in it would lose the
    // block and its records.
    EXPECT_EQ(list.block, before);
    EXPECT_EQ(Game->TeleportList[7].y, 9);
}

TEST_F(Lists, CapacityNeverWrapsPastSixteenBits)
{
    ObjectList& list = Game->TrapLinkList;
    // One-byte records keep the block small while the capacity comes close to the int16_t limit.
    // Adding 8 would give 32768, one more than fits, so growth has to be refused before the sum is
    // stored.
    ASSERT_EQ(GrowList(&list, 32760, 1), 1);
    EXPECT_EQ(GrowList(&list, 8, 1), 0);
    EXPECT_EQ(list.capacity, 32760);
    // A step of zero or less adds no room and counts as a failure, so a caller cannot take it for
    // fresh capacity.
    EXPECT_EQ(GrowList(&list, 0, 1), 0);
    EXPECT_EQ(GrowList(&list, -8, 1), 0);
    EXPECT_EQ(list.capacity, 32760);
}

TEST_F(Lists, AddCreaturePutsItOnTheBoard)
{
    Place(3, 3, Floor, Floor);
    // The arguments after the cell are the step, dx then dy, and the last one forces the creature
    // in even over a Cloner.
    ASSERT_EQ(AddCreature(ChasingCreatureEast, 3, 3, 1, 0, 0), 1);
    EXPECT_EQ(Game->CreatureList.count, 1);
    EXPECT_EQ(Game->CreatureList.capacity, CreatureListStep);
    const MoverRecord& r = Game->CreatureList[0];
    EXPECT_EQ(r.code, ChasingCreatureEast);
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 3);
    EXPECT_EQ(r.dx, 1);
    EXPECT_EQ(r.dy, 0);
    EXPECT_EQ(r.flag, 0);
    EXPECT_EQ(Top(3, 3), ChasingCreatureEast);

    // A different top tile goes beneath; the creature's own code on top (level start) stays put.
    Place(4, 3, Teleport, Floor);
    AddCreature(ChasingCreatureEast, 4, 3, 1, 0, 0);
    EXPECT_EQ(Bottom(4, 3), Teleport);
    Place(5, 3, ChasingCreatureEast, Ice);
    AddCreature(ChasingCreatureEast, 5, 3, 1, 0, 0);
    // The creature's own code is already on top. Pushing it down would leave the creature lying on
    // itself and wipe out the Ice.
    EXPECT_EQ(Bottom(5, 3), Ice);
    EXPECT_EQ(Game->DeathReason, HeroLives);
}

// The trap that catches a creature placed on it is sprung by PlaceCreature (tests/play).
TEST_F(Lists, AddCreatureOntoTheHeroOrATrap)
{
    Place(6, 6, HeroWest, Floor);
    AddCreature(WanderingCreatureNorth, 6, 6, 0, -1, 1);
    // The hero's tile is pushed beneath like any other, and the death is recorded in DeathReason
    // as well.
    EXPECT_EQ(Bottom(6, 6), HeroWest);
    EXPECT_EQ(Game->DeathReason, DeathByCreature);

    // Cleared so that the reason left by the case above cannot satisfy the next check.
    Game->DeathReason = 0;
    // The swimming codes must count as the hero too, not just the walking ones.
    Place(7, 6, HeroSwimmingSouth, Water);
    AddCreature(WanderingCreatureNorth, 7, 6, 0, -1, 1);
    EXPECT_EQ(Game->DeathReason, DeathByCreature);

    Game->DeathReason = 0;
    Place(8, 6, Trap, Floor);
    AddCreature(WanderingCreatureNorth, 8, 6, 0, -1, 1);
    EXPECT_EQ(Top(8, 6), WanderingCreatureNorth);
    EXPECT_EQ(Bottom(8, 6), Trap);
    EXPECT_EQ(Game->DeathReason, HeroLives);
}

TEST_F(Lists, ACreatureOnAClonerIsATemplateUnlessForced)
{
    Place(9, 9, RandomTurnCreatureSouth, Cloner);
    // The 0 returned here is no error: the creature stays on the board as the Cloner's pattern and
    // gets no record. Running out of memory also returns 0, so a caller cannot tell the two apart
    // by the answer.
    EXPECT_EQ(AddCreature(RandomTurnCreatureSouth, 9, 9, 0, 1, 0), 0);
    EXPECT_EQ(Game->CreatureList.count, 0);
    EXPECT_EQ(Top(9, 9), RandomTurnCreatureSouth);
    EXPECT_EQ(Bottom(9, 9), Cloner);
    EXPECT_EQ(AddCreature(RandomTurnCreatureSouth, 9, 9, 0, 1, 1), 1);
    EXPECT_EQ(Game->CreatureList.count, 1);
}

TEST_F(Lists, AddCreatureGrowsBySixteenAndAddsNothingWhenMemoryRunsOut)
{
    // Sixteen creatures fill the first block exactly, so the next one has to grow the list.
    for (int i = 0; i < 16; ++i) ASSERT_EQ(AddCreature(ChasingCreatureNorth, int16_t(i), 0, 0, -1, 0), 1);
    EXPECT_EQ(Game->CreatureList.capacity, 16);
    FailResizesAfter(0);
    Place(0, 1, Teleport, Floor);
    EXPECT_EQ(AddCreature(ChasingCreatureNorth, 0, 1, 0, -1, 0), 0);
    EXPECT_EQ(Game->CreatureList.count, 16);
    // Growth has to succeed before the board is touched. In the other order a failure would leave
    // a creature tile with no record to move it.
    EXPECT_EQ(Top(0, 1), Teleport);  // no tile placed
    EXPECT_EQ(Bottom(0, 1), Floor);
    SetListResize(nullptr);
    EXPECT_EQ(AddCreature(ChasingCreatureNorth, 0, 1, 0, -1, 0), 1);
    EXPECT_EQ(Game->CreatureList.capacity, 32);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Game->CreatureList[i].x, i);  // survived the move
    EXPECT_EQ(Game->CreatureList[16].y, 1);
}

TEST_F(Lists, FindReturnsTheFirstRecordOnTheCell)
{
    EXPECT_EQ(FindCreature(0, 0), -1);
    EXPECT_EQ(FindSlider(0, 0), -1);
    EXPECT_EQ(FindSliderRecord(Block, 0, 0), nullptr);
    AddCreature(ChasingCreatureNorth, 2, 5, 0, -1, 0);
    AddCreature(ChasingCreatureNorth, 4, 5, 0, -1, 0);
    AddCreature(LeftFirstCreatureNorth, 4, 5, 0, -1, 1);
    // Records 1 and 2 both lie on (4, 5), and the lower index wins. The query at (5, 4) below
    // would catch swapped coordinates.
    EXPECT_EQ(FindCreature(4, 5), 1);
    EXPECT_EQ(FindCreature(5, 4), -1);

    // The pointer leads into the list's own block, which a later growth may move, so a record is
    // best filled before the next AddSlider.
    MoverRecord* a = AddSlider();
    ASSERT_NE(a, nullptr);
    *a = {Block, 7, 7, 1, 0, 0};
    MoverRecord* b = AddSlider();
    *b = {Block, 7, 7, 0, 1, 0};
    EXPECT_EQ(FindSlider(7, 7), 0);
    // NoTile does not narrow the search, so a Block record is found. Its dx of 1 marks it as the
    // first of the two, since the second has 0.
    MoverRecord* found = FindSliderRecord(NoTile, 7, 7);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->dx, 1);
}

TEST_F(Lists, RemoveCreatureShiftsLaterRecordsAndDropsItsSlide)
{
    // Record i stands at x = i, so the x values left after a removal show which records moved up.
    for (int16_t i = 0; i < 4; ++i) AddCreature(ChasingCreatureNorth, i, 2, 0, -1, 0);
    // Creature 1 slides: it has a slider record too, between two block sliders.
    *AddSlider() = {Block, 20, 20, 1, 0, 0};
    *AddSlider() = {ChasingCreatureNorth, 1, 2, 0, 1, 1};
    *AddSlider() = {Block, 21, 20, 1, 0, 0};
    // A sliding creature is stored twice, as a flag on its creature record and as a slider record
    // on the same cell, and the two must agree for the removal to drop both.
    Game->CreatureList[1].flag = 1;

    RemoveCreature(1);
    ASSERT_EQ(Game->CreatureList.count, 3);
    EXPECT_EQ(Game->CreatureList[0].x, 0);
    EXPECT_EQ(Game->CreatureList[1].x, 2);
    EXPECT_EQ(Game->CreatureList[2].x, 3);
    // The creature's slider goes and the block sliders on either side close up in their old order.
    ASSERT_EQ(Game->SliderList.count, 2);
    EXPECT_EQ(Game->SliderList[0].x, 20);
    EXPECT_EQ(Game->SliderList[1].x, 21);
    EXPECT_EQ(Top(1, 2), ChasingCreatureNorth);  // the board is not touched

    RemoveCreature(2);  // the last one only lowers count
    EXPECT_EQ(Game->CreatureList.count, 2);
    EXPECT_EQ(Game->CreatureList[1].x, 2);
    RemoveCreature(5);  // not a record: nothing happens
    RemoveCreature(-1);
    EXPECT_EQ(Game->CreatureList.count, 2);

    // Removal by cell looks up the record there first; a cell without one, like (30, 30) below,
    // changes nothing.
    RemoveCreatureAt(0, 2);
    EXPECT_EQ(Game->CreatureList.count, 1);
    RemoveCreatureAt(30, 30);
    EXPECT_EQ(Game->CreatureList.count, 1);
}

TEST_F(Lists, RemoveSliderClearsTheCreaturesSlideFlag)
{
    AddCreature(StraightOnlyCreatureEast, 5, 5, 1, 0, 0);
    Game->CreatureList[0].flag = 1;
    *AddSlider() = {StraightOnlyCreatureEast, 5, 5, 1, 0, 1};
    // No slider lies on (5, 6), so the answer is 0 and the record at (5, 5) survives for the next
    // call.
    EXPECT_EQ(RemoveSlider(0, 5, 6, 2), 0);
    EXPECT_EQ(RemoveSlider(0, 5, 5, 2), 1);
    EXPECT_EQ(Game->SliderList.count, 0);
    // Dropping the slide must clear the flag as well, or the creature would count as sliding with
    // no slider record to move it.
    EXPECT_EQ(Game->CreatureList[0].flag, 0);
    EXPECT_EQ(RemoveSlider(0, 5, 5, 2), 0);

    // A block slider leaves a creature's flag on the same cell alone.
    Game->CreatureList[0].flag = 1;
    *AddSlider() = {Block, 5, 5, 1, 0, 0};
    EXPECT_EQ(RemoveSlider(Block, 5, 5, 1), 1);
    EXPECT_EQ(Game->CreatureList[0].flag, 1);
}

TEST_F(Lists, AddSliderGrowsByEightAndAnswersNoneWhenMemoryRunsOut)
{
    for (int i = 0; i < 8; ++i) ASSERT_NE(AddSlider(), nullptr);
    EXPECT_EQ(Game->SliderList.capacity, 8);
    FailResizesAfter(0);
    EXPECT_EQ(AddSlider(), nullptr);
    // The count may rise only once there is room; otherwise it would take in a ninth record that
    // the block does not have.
    EXPECT_EQ(Game->SliderList.count, 8);
    SetListResize(nullptr);
    EXPECT_NE(AddSlider(), nullptr);
    EXPECT_EQ(Game->SliderList.capacity, 16);
    EXPECT_EQ(Game->SliderList.count, 9);
}

// What the searches by cell must answer: the first record at the cell in list order.
int16_t FirstAt(const RecordList<MoverRecord>& list, int16_t x, int16_t y)
{
    // Kept as a plain scan so that it shares nothing with the searches it checks. Going up from 0
    // makes the lowest index win, and an empty list gives -1.
    for (int16_t i = 0; i < list.count; ++i)
        if (list[i].x == x && list[i].y == y)
            return i;
    return -1;
}

// Random sequences of every operation that adds, removes or moves mover records, and of what the
// level start and loader do to the heads behind their backs: after each step, every search by
// cell agrees with a plain scan. Few cells, so records share cells, plus cells off the board.
TEST_F(Lists, SearchesByCellAgreeWithAScanOverRandomChanges)
{
    struct Cell {
        int16_t x, y;
    };
    const Cell cells[] = {{4, 4}, {5, 4}, {6, 4},   {4, 5},  {5, 5},  {6, 5},    {4, 6},  {5, 6},
                          {6, 6}, {0, 0}, {31, 31}, {-1, 5}, {32, 5}, {5, -300}, {40, 40}};
    // The first eleven cells lie on the board and the last four off it. AddCreature draws from the
    // first group because it also places a tile, so new on-board cells belong before {-1, 5}, with
    // this number raised.
    constexpr int onBoard = 11;
    enum Step {
        AddOne,
        AddSlide,
        RemoveOne,
        RemoveSlide,
        RemoveAtCell,
        MoveOne,
        MoveSlide,
        FlagOne,
        ResetCount,
        FreeLists,
        Steps
    };
    // The weights follow the order of the enum above. Additions, 28 of 85, outweigh the 19 for
    // single removals, so the lists grow and share cells, while the two rare resets come about 70
    // times in 3000 steps.
    const int weights[Steps] = {14, 14, 8, 8, 3, 16, 16, 4, 1, 1};
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // Each seed starts from fresh state, so a failing seed can be repeated without the ones
        // before it.
        FreeGameState();
        ASSERT_EQ(AllocGameState(), 1);
        std::mt19937 random(seed);
        std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
        // The distribution includes both ends, hence n - 1. It needs n of at least 1, which is why
        // the list cases check count before drawing an index.
        auto below = [&](int n) { return int16_t(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        auto anyCell = [&] { return cells[below(int(std::size(cells)))]; };
        // These refer to heads inside Game and are taken after the allocation. They hold for the
        // whole seed, because the steps free list blocks but not Game itself.
        auto& creatures = Game->CreatureList;
        auto& sliders = Game->SliderList;
        for (int step = 0; step < 3000; ++step) {
            const int kind = pick(random);
            switch (kind) {
            case AddOne: {
                const Cell c = cells[below(onBoard)];
                AddCreature(ChasingCreatureNorth, c.x, c.y, 0, -1, 1);
                break;
            }
            case AddSlide: {
                const Cell c = anyCell();
                // The cell is written through the pointer after AddSlider has returned, so a
                // search cannot rely on the cell having been known when the record was added.
                if (MoverRecord* r = AddSlider())
                    *r = {Block, c.x, c.y, 1, 0, int16_t(below(2))};
                break;
            }
            case RemoveOne:
                if (creatures.count)
                    RemoveCreature(below(creatures.count));
                break;
            case RemoveSlide: {
                const Cell c = anyCell();
                RemoveSlider(Block, c.x, c.y, 1);
                break;
            }
            case RemoveAtCell: {
                const Cell c = anyCell();
                RemoveCreatureAt(c.x, c.y);
                break;
            }
            case MoveOne:
            case MoveSlide: {
                auto& list = kind == MoveOne ? creatures : sliders;
                const Cell c = anyCell();
                if (list.count)
                    MoveMover(list, below(list.count), c.x, c.y);
                break;
            }
            case FlagOne:
                // The flag is set without a slider record of the creature's own, so removal must
                // also cope with a slide that is not there.
                if (creatures.count)
                    creatures[below(creatures.count)].flag = 1;
                break;
            // One list's count drops to 0 while its block and capacity stay. The old records are
            // still in memory, and the searches must not find them.
            case ResetCount:
                (below(2) ? creatures : sliders).count = 0;  // as a level load does
                break;
            case FreeLists:
                // The blocks are released while the heads still point at them; zeroing the heads
                // first would leak the blocks.
                FreeListBlocks(*Game);  // as the level start does before zeroing the heads
                creatures = {};
                sliders = {};
                break;
            }
            // The whole set of cells is checked, not just the one touched, since removing a record
            // lowers the index of later records on other cells.
            for (const Cell& c : cells) {
                ASSERT_EQ(FindCreature(c.x, c.y), FirstAt(creatures, c.x, c.y))
                    << "step " << step << " kind " << kind;
                ASSERT_EQ(FindSlider(c.x, c.y), FirstAt(sliders, c.x, c.y)) << "step " << step << " kind " << kind;
            }
        }
    }
}

TEST(GameStateRecord, AllocatesZeroFilledOnceAndFrees)
{
    // This test runs without the fixture, so it first drops any state that an earlier test may
    // have left.
    FreeGameState();
    ASSERT_EQ(AllocGameState(), 1);
    GameState* first = Game;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(Game);
    // Reads the record as raw bytes, so padding and list heads are covered along with the named
    // fields.
    for (size_t i = 0; i < sizeof(GameState); ++i) ASSERT_EQ(bytes[i], 0) << i;
    // Asking again while a state exists succeeds but keeps the same one, so pointers to it stay
    // good.
    EXPECT_EQ(AllocGameState(), 1);
    EXPECT_EQ(Game, first);
    // Gives the state a list block, so that the free below runs with something attached and not
    // just on an empty record.
    GrowList(&Game->CreatureList, CreatureListStep, sizeof(MoverRecord));
    FreeGameState();
    EXPECT_EQ(Game, nullptr);
    FreeGameState();  // a second free is harmless
}

}  // namespace
