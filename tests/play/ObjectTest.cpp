/*
 * Checks what happens when blocks and cooling blocks are pushed, slide, teleport, get trapped or
 * are cloned. A test lays out a small board, lets Begin scan it, then acts through a hero key
 * press, timer ticks or direct calls to the move functions. Results are read back from the two
 * layers of a cell, the slider list and the recorded calls. Begin empties the recordings, so they
 * hold just what the test itself caused. A second key press in one test needs KeyedMoveMark
 * cleared first, since a set mark makes the key wait in a queue.
 */
#include "PlayFixture.h"
#include "play/Mechanisms.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

using ObjectMoves = PlayTest;

struct PushCase {
    const char* name;
    char object, target;
    TileCode top, bottom;  // of the target cell afterwards
    const char* sound;  // expected sound, or ""
};

class PushOnto : public PlayTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushOnto, LeavesTheCellAsItsRuleSays)
{
    const PushCase c = GetParam();
    // Hero at x=1, object at x=2 and target at x=3, so one step east pushes the object onto the
    // target. The closing 0 ends the string that Board reads.
    const char row[] = {'#', '@', c.object, c.target, '.', '#', 0};
    Board({"######", row, "######"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(3, 1), c.top);
    EXPECT_EQ(B(3, 1), c.bottom);
    // The hero moves in for each case, including those where the object is used up by the target.
    EXPECT_EQ(Game->HeroX, 2);
    auto sounds = Sounds();
    // The whole list is compared, so a second, unexpected sound fails the case as well.
    if (*c.sound)
        EXPECT_EQ(sounds, (std::vector<std::string>{c.sound}));
    else
        EXPECT_TRUE(sounds.empty());
}

// Top and bottom show what became of both tiles. A Block on Fire rests above it and Fire stays in
// the bottom layer, while a cooling block is used up there and leaves Water. On Soil the cooling
// block survives and the Soil is gone, hence Floor beneath it.
INSTANTIATE_TEST_SUITE_P(Tiles, PushOnto,
                         ::testing::Values(PushCase{"BlockIntoWater", 'B', '~', Soil, Floor, "sound 10 1"},
                                           PushCase{"BlockIntoBomb", 'B', 'b', Floor, Floor, "sound 11 1"},
                                           PushCase{"BlockOntoFire", 'B', 'F', Block, Fire, ""},
                                           PushCase{"CoolingBlockIntoFire", 'k', 'F', Water, Floor, ""},
                                           PushCase{"CoolingBlockIntoWater", 'k', '~', Ice, Floor, ""},
                                           PushCase{"CoolingBlockOntoSoil", 'k', ',', CoolingBlock, Floor, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hero's push at row 1 is refused by Soil; row 2 then moves a second Block directly, without
// the hero, from x=2 over the Fire at x=3 to x=4.
TEST_F(ObjectMoves, BlockIsRefusedOnSoilAndFireComesBackWhenPushedOn)
{
    Board({"######", "#@B,.#", "#.BF.#", "######"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 1) << "a Block does not enter Soil";
    EXPECT_EQ(T(2, 1), Block);
    ButtonList list;
    ASSERT_EQ(MoveObject(0, 2, 2, 1, 0, NoTile, &list), 1);
    EXPECT_EQ(T(3, 2), Block);
    EXPECT_EQ(B(3, 2), Fire);
    ASSERT_EQ(MoveObject(0, 3, 2, 1, 0, NoTile, &list), 1);
    // Fire was kept in the bottom layer while covered, and returns to the top once the Block
    // leaves.
    EXPECT_EQ(T(3, 2), Fire);
    EXPECT_EQ(T(4, 2), Block);
    EXPECT_EQ(list.count, 0) << "Fire records no press";
}

// Three cooling blocks at x=2 to 4 must end at x=3 to 5 when x=5 is free. With a wall at x=5 the
// entire row has to stay.
TEST_F(ObjectMoves, RowOfCoolingBlocksMovesFarthestFirstOrNotAtAll)
{
    Board({"#######", "#@kkk.#", "#######"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(3, 1), CoolingBlock);
    EXPECT_EQ(T(4, 1), CoolingBlock);
    EXPECT_EQ(T(5, 1), CoolingBlock);
    EXPECT_EQ(Game->HeroX, 2);
    // The farthest object is drawn first.
    ASSERT_GE(Calls.drawn.size(), 2u);
    // Begin cleared the recordings, so entry 0 is the first draw of this push.
    EXPECT_EQ(Calls.drawn[0], std::make_pair(int16_t(5), int16_t(1)));

    // Board rewrites top codes only. HeroX is still 2 from the first push, so the position, the
    // facing tile and the key mark are put back by hand instead of by another Begin.
    Board({"#######", "#@kkk##", "#######"});
    Game->HeroX = 1;
    Top(1, 1) = HeroEast;
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(T(2, 1), CoolingBlock);
    EXPECT_EQ(Game->HeroX, 1);
}

// Two hero tiles are laid, one for each row. HeroX and HeroY decide which of them acts, so the
// test sets them before each key.
TEST_F(ObjectMoves, BlockNeverPushesAndCoolingBlockNeverPushesABlock)
{
    Board({"#######", "#@Bk..#", "#@kB..#", "#######"});
    Begin();
    Game->HeroX = 1;
    Game->HeroY = 1;
    Key(1, 0);
    EXPECT_EQ(T(2, 1), Block);
    Game->HeroY = 2;
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(T(2, 2), CoolingBlock);
}

// The button at (3,1) is linked to the trap at (3,2), whose hold flag starts at 1. The press must
// clear it, and must come after both draws.
TEST_F(ObjectMoves, PushedBlocksButtonIsPressedQuietlyAfterTheHeroHasMovedIn)
{
    Board({"######", "#@Bu.#", "#..U.#", "######"});
    TrapLinkOf(3, 1, 3, 2, 1);
    Begin();
    Key(1, 0);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 0) << "the button was pressed";
    const long blockPlaced = Calls.TraceAt(DrawLine(3, 1, Block));
    const long heroPlaced = Calls.TraceAt(DrawLine(2, 1, HeroEast));
    const long press = Calls.TraceAt("sound 9 0");
    // A missing line gives -1, which would pass as "earlier" in the comparison below. The hero's
    // draw needs no such check, because -1 would already fail against a block that was found.
    ASSERT_NE(blockPlaced, -1);
    ASSERT_NE(press, -1);
    EXPECT_LT(blockPlaced, heroPlaced);
    EXPECT_LT(heroPlaced, press) << "pressed after the hero stands in the block's old cell";
    EXPECT_TRUE(Calls.Lines("sound 9 1").empty());
}

TEST_F(ObjectMoves, PushedRowPressesItsButtonsAfterTheMoveFromThePusherOutwards)
{
    // Each cooling block comes to rest on a cloner button; each button sends a block south from
    // its own cloner, so the clones' draws show the order of the presses.
    Board({"########", "#@kkkn.#", "#......#", "#..KKK.#", "#......#", "########"}, {{'K', ClonerBlockSouth}});
    // Two buttons start hidden below the cooling blocks at x=3 and x=4, the third lies open at
    // x=5. After the push by one cell all three are covered.
    Under(3, 1, ClonerButton);
    Under(4, 1, ClonerButton);
    // The template stands on a Cloner in the bottom layer at y=3, and the button straight above it
    // at y=1 is linked to it. Its clone therefore appears at y=4 in the same column, which
    // identifies the button.
    for (int16_t x = 3; x <= 5; ++x) {
        Under(x, 3, Cloner);
        ClonerLinkOf(x, 1, x, 3);
    }
    Begin();
    Key(1, 0);
    ASSERT_EQ(Game->HeroX, 2);
    for (int16_t x = 3; x <= 5; ++x) {
        EXPECT_EQ(T(x, 1), CoolingBlock);
        EXPECT_EQ(B(x, 1), ClonerButton);
        EXPECT_EQ(T(x, 4), Block) << "clone of cloner " << x;
    }
    const long rowDone = Calls.TraceAt(DrawLine(2, 1, HeroEast));
    const long nearest = Calls.TraceAt(DrawLine(3, 4, Block));
    const long middle = Calls.TraceAt(DrawLine(4, 4, Block));
    const long farthest = Calls.TraceAt(DrawLine(5, 4, Block));
    ASSERT_NE(rowDone, -1);
    EXPECT_LT(rowDone, nearest);
    EXPECT_LT(nearest, middle);
    EXPECT_LT(middle, farthest);
    // One quiet sound for each of the three buttons, and none with the interrupt flag set.
    EXPECT_EQ(Calls.Lines("sound 9 0").size(), 3u);
    EXPECT_TRUE(Calls.Lines("sound 9 1").empty());
}

struct RandomFloorCase {
    const char* name;
    const char* rows[5];
    bool hero;  // the hero steps east onto the floor, else the block is moved east onto it
};

// Gives GoogleTest a readable parameter; without it the struct would be printed as raw bytes.
void PrintTo(const RandomFloorCase& c, std::ostream* os) { *os << c.name; }

class RandomForceFloor : public PlayTest, public ::testing::WithParamInterface<RandomFloorCase> {};

// One draw of RandomBelow(4) per entry: 0 north, 1 south, 2 west, 3 east.
TEST_P(RandomForceFloor, TakesOneDrawAndMapsItToASlideDirection)
{
    const RandomFloorCase c = GetParam();
    Board({c.rows[0], c.rows[1], c.rows[2], c.rows[3], c.rows[4]});
    Begin();
    const int16_t mapped[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    bool seen[4] = {false, false, false, false};
    // The first five seeds already reach all four draws. Seed 0 steps the state to 2531011, whose
    // upper part is 38, and 38 % 4 = 2, so the slide must go west.
    for (uint32_t seed = 0; seed < 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Each round restores the cells, the slider list and the hero's slide state, because the
        // previous seed's move has changed them.
        Top(1, 2) = c.hero ? HeroEast : Block;
        Top(2, 2) = ForceFloorRandom;
        Bottom(2, 2) = Floor;
        Game->SliderList.count = 0;
        Game->HeroSliding = 0;
        Game->KeyedMoveMark = 0;
        if (c.hero) {
            Game->HeroX = 1;
            Game->HeroY = 2;
        }
        // The game's generator and the independent copy start from the same seed right before the
        // move, so any other draw in between would show up in the state comparison.
        SeedRandom(seed);
        Draws draws(seed);
        const unsigned r = draws.Below(4);
        seen[r] = true;

        int16_t dx = 0, dy = 0;
        if (c.hero) {
            Key(1, 0);
            ASSERT_EQ(Game->HeroX, 2);
            ASSERT_EQ(Game->HeroSliding, 1);
            dx = Game->HeroSlideDx;
            dy = Game->HeroSlideDy;
        } else {
            // The block is moved directly; its slide direction is kept in the slider list, whereas
            // the hero's is in the game state.
            ButtonList list;
            ASSERT_EQ(MoveObject(0, 1, 2, 1, 0, NoTile, &list), 1);
            ASSERT_EQ(Game->SliderList.count, 1);
            dx = Game->SliderList[0].dx;
            dy = Game->SliderList[0].dy;
        }
        EXPECT_EQ(dx, mapped[r][0]);
        EXPECT_EQ(dy, mapped[r][1]);
        // Equal direction alone could be luck. Equal state shows the generator advanced by one
        // step, no more and no less.
        EXPECT_EQ(RandomState, draws.state) << "exactly one draw";
    }
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(seen[r]) << "the seeds reach draw " << r;
}

// The Block case keeps a hero in the corner at (0,0), away from the block and the floor under
// test.
INSTANTIATE_TEST_SUITE_P(
    Movers, RandomForceFloor,
    ::testing::Values(RandomFloorCase{"Hero", {"#####", "#...#", "#@?.#", "#...#", "#####"}, true},
                      RandomFloorCase{"Block", {"@####", "#...#", "#B?.#", "#...#", "#####"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectMoves, SlidingBlockCannotBePushedAlongItsAxis)
{
    Board({"#######", "#.@B__#", "#.....#", "#######"});
    Begin();
    Key(1, 0);  // the block slides east onto ice
    ASSERT_EQ(T(4, 1), Block);
    ASSERT_EQ(Game->SliderList.count, 1);
    Game->KeyedMoveMark = 0;
    HDC dc = 0;
    ButtonList list;
    // The slide runs along x, so both east and west are refused, and the slider entry survives.
    EXPECT_EQ(PushBlock(dc, 4, 1, 1, 0, NoTile, &list), 0);
    EXPECT_EQ(PushBlock(dc, 4, 1, -1, 0, NoTile, &list), 0);
    EXPECT_EQ(Game->SliderList.count, 1) << "a refused push changes nothing";
    // A push across the slide is allowed. The block leaves the ice for plain floor at (4,2), which
    // also takes it off the slider list.
    EXPECT_EQ(PushBlock(dc, 4, 1, 0, 1, NoTile, &list), 1);
    EXPECT_EQ(T(4, 2), Block);
    EXPECT_EQ(Game->SliderList.count, 0);
}

TEST_F(ObjectMoves, SlidingBlockFollowsForceFloorsIceCornersAndBouncesOnIce)
{
    // Pushed east onto a north force floor, it goes north into an ice corner that sends it east.
    Board({"#######", "#..X..#", "#.@B^.#", "#######"}, {{'X', IceCornerNorthWest}});
    Begin();
    Key(1, 0);
    ASSERT_EQ(T(4, 2), Block);
    EXPECT_EQ(Game->SliderList[0].dx, 0);
    EXPECT_EQ(Game->SliderList[0].dy, -1);
    // Places the corner straight north of the block at (4,2), so that the next tick carries the
    // block into it.
    Top(4, 1) = IceCornerNorthWest;
    Top(3, 1) = Floor;
    Tick();
    EXPECT_EQ(T(4, 1), Block);
    EXPECT_EQ(Game->SliderList[0].dx, 1) << "north into the corner turns east";
    Tick();
    EXPECT_EQ(T(5, 1), Block);
    // Plain floor at (5,1) ends the slide and removes its entry.
    EXPECT_EQ(Game->SliderList.count, 0);
}

TEST_F(ObjectMoves, IceCornerTurnsAlongItsOtherWallAndSendsBackFromTheOpenSides)
{
    // For each corner, the slide vector for travel north, west, south and east (and for a step
    // that is none of the four), recomputed on the corner's own cell.
    struct Turn {
        int16_t dx, dy;
    };
    // Each row gives the new direction per direction of travel. For IceCornerNorthWest, north
    // (0,-1) turns to east (1,0) and west turns to south, while south and east are sent straight
    // back.
    const struct {
        TileCode corner;
        Turn north, west, south, east;
    } cases[] = {
        {IceCornerNorthWest, {1, 0}, {0, 1}, {0, -1}, {-1, 0}},
        {IceCornerNorthEast, {-1, 0}, {1, 0}, {0, -1}, {0, 1}},
        {IceCornerSouthEast, {0, 1}, {1, 0}, {-1, 0}, {0, -1}},
        {IceCornerSouthWest, {0, 1}, {0, -1}, {1, 0}, {-1, 0}},
    };
    Board({"###", "#.#", "###"});
    Begin();
    for (const auto& c : cases) {
        Under(1, 1, c.corner);
        const std::pair<Turn, Turn> rows[] = {{{0, -1}, c.north},
                                              {{-1, 0}, c.west},
                                              {{0, 1}, c.south},
                                              {{1, 0}, c.east},
                                              {{0, 0}, {0, 0}}};
        for (const auto& [travel, expected] : rows) {
            SCOPED_TRACE(testing::Message()
                         << "corner " << int(c.corner) << " travel " << travel.dx << "," << travel.dy);
            // GetSlideDirection overwrites dx and dy in place, so it works on copies and the
            // table's values remain for the trace message.
            int16_t dx = travel.dx, dy = travel.dy;
            uint8_t none = NoTile;
            GetSlideDirection(1, 1, 1, 1, dx, dy, MoverHero, none);
            EXPECT_EQ(dx, expected.dx);
            EXPECT_EQ(dy, expected.dy);
        }
    }
}

TEST_F(ObjectMoves, BlockOnIceBlockedBothWaysStaysRegistered)
{
    Board({"####", "#B#@", "####"});
    Under(1, 1, Ice);
    Begin();
    uint8_t none = NoTile;
    int16_t dx = 1, dy = 0;
    // Called with MoverObject to register the slide without a push; the resulting entry is what
    // the tick then moves.
    GetSlideDirection(1, 1, 1, 1, dx, dy, MoverObject, none);
    Tick();
    EXPECT_EQ(T(1, 1), Block);
    ASSERT_EQ(Game->SliderList.count, 1);
    // East hits a wall and reverses to west, west hits a wall and reverses again, so dx is back at
    // 1.
    EXPECT_EQ(Game->SliderList[0].dx, 1) << "reversed twice";
}

// The block enters the teleport at (3,2) and comes out on the one at (2,1), still heading east.
TEST_F(ObjectMoves, BlockThroughATeleportLandsOnTheExitAndSlidesOn)
{
    Board({"########", "#.o....#", "#@Bo...#", "########"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(2, 1), Block) << "lands on the exit teleport";
    EXPECT_EQ(B(2, 1), Teleport);
    EXPECT_EQ(T(3, 2), Teleport) << "the entered teleport is not written";
    Tick();
    EXPECT_EQ(T(3, 1), Block);
    // The teleport lay in the bottom layer under the block; when the block slides off it goes back
    // to the top and Floor replaces it.
    EXPECT_EQ(B(2, 1), Floor);
    EXPECT_EQ(T(2, 1), Teleport);
}

TEST_F(ObjectMoves, SlidingBlockOntoTheHeroKillsHim)
{
    Board({"######", "#B__@#", "######"});
    Under(1, 1, Ice);
    Begin();
    uint8_t none = NoTile;
    int16_t dx = 1, dy = 0;
    GetSlideDirection(1, 1, 1, 1, dx, dy, MoverObject, none);
    // At one cell per tick, the block passes x=2 and x=3 and reaches the hero at x=4 on the third.
    Tick(3);
    EXPECT_EQ(Calls.deaths, (std::vector<int16_t>{DeathByBlock}));
    EXPECT_FALSE(Calls.Lines("start 1 1").empty());
}

// The trap at (3,1) has a link and the one under the Block at (3,2) has none, so the two cases can
// be compared on one board.
TEST_F(ObjectMoves, HeldTrapKeepsABlockAndAnUnlinkedTrapForever)
{
    Board({"#######", "#@BU.u#", "#..B..#", "#######"});
    Under(3, 2, Trap);
    TrapLinkOf(5, 1, 3, 1, 0);
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(3, 1), Block);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 1) << "entering the trap makes it hold";
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 2) << "held";
    // Clearing the flag by hand stands for the button's release; the same push that was refused a
    // moment ago now succeeds.
    Game->TrapLinkList[0].HoldFlag = 0;
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(T(4, 1), Block);

    ButtonList list;
    EXPECT_EQ(MoveObject(0, 3, 2, 1, 0, NoTile, &list), 0) << "no link: never lets go";
    EXPECT_EQ(T(3, 2), Block);
}

TEST_F(ObjectMoves, ClonerTemplateCannotBePushedAndCoolingBlockOnClonerIsCopied)
{
    Board({"######", "#@k..#", "#.k..#", "######"});
    // The bottom code decides the outcome: above ClonerBlockEast the cooling block refuses to
    // move, above a plain Cloner it sends out a copy.
    Under(2, 1, ClonerBlockEast);
    Under(2, 2, Cloner);
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(3, 1), Floor);
    EXPECT_EQ(Game->HeroX, 1);
    HDC dc = 0;
    // A return of 1 reports a successful move even though the source cell keeps its object.
    EXPECT_EQ(MoveObjectAndPress(dc, 2, 2, 1, 0, NoTile), 1);
    EXPECT_EQ(T(2, 2), CoolingBlock) << "the template stays";
    EXPECT_EQ(T(3, 2), CoolingBlock);
}
