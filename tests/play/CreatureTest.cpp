/*
 * Runs small text-drawn boards through the play code and checks where creatures and sliders end
 * up. A test places its pieces, calls Begin, adjusts live state such as the tick counter, random
 * seed or slider list, then advances with Tick or, in the last test, MoveSliders. Results are read
 * from the creature and slider lists, the board's tiles, the random state and the recorded calls.
 * The two tables of cases each feed one parameterised test, and the remaining tests share the
 * plain fixture.
 */
#include <string>

#include "PlayFixture.h"
#include "play/Creatures.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

using Creatures = PlayTest;

struct KindCase {
    const char* name;
    TileCode code;  // facing north
    const char* walls;  // which of N, W, S, E are walled around it
    // Both zero means the creature is expected to stay where it is.
    int16_t dx, dy;  // the step it takes
};

class CreatureKinds : public PlayTest, public ::testing::WithParamInterface<KindCase> {};

// Each kind's order of tries, seen through which open side it takes.
TEST_P(CreatureKinds, TryTheirDirectionsInOrder)
{
    const KindCase c = GetParam();
    Board({"@....", ".....", ".....", ".....", "....."});
    Creature(2, 2, c.code);
    for (const char* w = c.walls; *w; ++w) {
        // Turns a letter into the neighbour of (2, 2): "WN" walls (1, 2) and (2, 1), leaving east
        // and south open.
        int16_t x = 2 + (*w == 'W' ? -1 : *w == 'E' ? 1 : 0), y = 2 + (*w == 'N' ? -1 : *w == 'S' ? 1 : 0);
        Top(x, y) = Wall;
    }
    Begin();
    // Tick is expected to advance the counter by one, so starting at 3 reaches the wanted tick in
    // a single call and the creature gets one step at most.
    TickCounter = 3;
    Tick();  // tick 4: even and fourth
    const MoverRecord& rec = Game->CreatureList[0];
    EXPECT_EQ(rec.x, 2 + c.dx);
    EXPECT_EQ(rec.y, 2 + c.dy);
    // A boxed-in creature has no step to derive a facing from, so only its position is checked.
    if (c.dx || c.dy) {
        EXPECT_EQ(rec.dx, c.dx);
        EXPECT_EQ(rec.dy, c.dy);
        EXPECT_EQ(T(rec.x, rec.y), SetDirection(c.code, c.dx, c.dy));
    }
}

// Walls added one at a time reveal the order. For the left-first kind, no wall gives west, "W"
// gives north, "WN" gives east and "WNE" gives south. The names become test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CreatureKinds,
    ::testing::Values(KindCase{"LeftFirstOpen", LeftFirstCreatureNorth, "", -1, 0},
                      KindCase{"LeftFirstLeftWalled", LeftFirstCreatureNorth, "W", 0, -1},
                      KindCase{"LeftFirstThenRight", LeftFirstCreatureNorth, "WN", 1, 0},
                      KindCase{"LeftFirstBack", LeftFirstCreatureNorth, "WNE", 0, 1},
                      KindCase{"LeftFirstBoxed", LeftFirstCreatureNorth, "WNES", 0, 0},
                      KindCase{"FireproofStraight", FireproofCreatureNorth, "", 0, -1},
                      KindCase{"FireproofRightBeforeLeft", FireproofCreatureNorth, "N", 1, 0},
                      KindCase{"FireproofLeftBeforeBack", FireproofCreatureNorth, "NE", -1, 0},
                      KindCase{"BackAndForthBack", BackAndForthCreatureNorth, "N", 0, 1},
                      KindCase{"BackAndForthNeverTurns", BackAndForthCreatureNorth, "NS", 0, 0},
                      KindCase{"WaterproofLeftBeforeRight", WaterproofCreatureNorth, "N", -1, 0},
                      KindCase{"RightFirstOpen", RightFirstCreatureNorth, "", 1, 0},
                      KindCase{"RightFirstStraightNext", RightFirstCreatureNorth, "E", 0, -1},
                      KindCase{"RightFirstThenLeft", RightFirstCreatureNorth, "EN", -1, 0},
                      KindCase{"StraightOnlyStraight", StraightOnlyCreatureNorth, "", 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Creatures, StraightOnlyStopsForGoodButKeepsItsCourseInAHeldTrap)
{
    Board({"@....", ".#.#.", ".....", "....."});
    // Both creatures face a wall directly to the north, at (1, 1) and (3, 1); the trap under the
    // second is the difference being tested.
    Creature(1, 2, StraightOnlyCreatureNorth);
    Creature(3, 2, StraightOnlyCreatureNorth);
    Under(3, 2, Trap);
    TrapLinkOf(4, 3, 3, 2, 1);
    Top(4, 3) = TrapButton;
    Begin();
    Game->TrapLinkList[0].HoldFlag = 1;
    Tick(2);
    EXPECT_EQ(Game->CreatureList[0].dy, 0) << "stopped against the wall";
    EXPECT_EQ(Game->CreatureList[1].dy, -1) << "held: keeps its direction";
}

struct ChaseCase {
    const char* name;
    const char* rows[3];
    int16_t x, y;  // the chaser, facing south
    int16_t toX, toY;  // where it ends
    TileCode faces;  // its code afterwards
};

class Chasing : public PlayTest, public ::testing::WithParamInterface<ChaseCase> {};

TEST_P(Chasing, StepsTowardsTheHeroOnFourthTicksOnly)
{
    const ChaseCase c = GetParam();
    Board({c.rows[0], c.rows[1], c.rows[2]});
    Creature(c.x, c.y, ChasingCreatureSouth);
    Begin();
    // The same board is tried on two ticks, so the wait on tick 2 can't be put down to a blocked
    // path.
    TickCounter = 1;
    Tick();  // tick 2: not a fourth tick
    EXPECT_EQ(Game->CreatureList[0].x, c.x);
    TickCounter = 3;
    Tick();
    const MoverRecord& rec = Game->CreatureList[0];
    EXPECT_EQ(rec.x, c.toX);
    EXPECT_EQ(rec.y, c.toY);
    EXPECT_EQ(rec.code, c.faces);
    EXPECT_EQ(T(rec.x, rec.y), c.faces);
}

// The hero is at (0, 0). From (2, 2) both distances are 2 and the vertical step wins; with (2, 1)
// walled, the chaser goes west instead. From (3, 0) the vertical distance is 0, so with (2, 0)
// walled it stays put and only its facing changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Chasing,
    ::testing::Values(
        ChaseCase{"TieGoesVertical", {"@....", ".....", "....."}, 2, 2, 2, 1, ChasingCreatureNorth},
        ChaseCase{"LongerAxisBlockedTakesTheOther", {"@....", "..#..", "....."}, 2, 2, 1, 2, ChasingCreatureWest},
        ChaseCase{"InTheRowBlockedTurnsToFaceHim", {"@.#..", ".....", "....."}, 3, 0, 3, 0, ChasingCreatureWest}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Creatures, RandomTurnCreatureDrawsItsTurnsAfterABlockedStraightTry)
{
    Board({"@....", ".....", "..#..", ".....", "....."});
    Creature(2, 3, RandomTurnCreatureNorth);
    Begin();
    SeedRandom(1234);
    // A second generator with the same seed predicts the game's draws. It must draw in the same
    // order and with the same bounds, or the two drift apart.
    Draws draws(1234);
    // The turn it takes is the first drawn: 0 left (west), 1 right (east), 2 back (south).
    const unsigned r = draws.Below(3);
    // Draw 0 ends at (1, 3), draw 1 at (3, 3) and draw 2 at (2, 4).
    const int16_t expectX = r == 0 ? 1 : r == 1 ? 3 : 2, expectY = r == 2 ? 4 : 3;
    Tick(2);
    EXPECT_EQ(Game->CreatureList[0].x, expectX);
    EXPECT_EQ(Game->CreatureList[0].y, expectY);
    EXPECT_EQ(RandomState, draws.state) << "one draw, no more";
}

TEST_F(Creatures, WanderingCreatureDrawsPairsUntilOneStepAndDrawsEvenWhenTrapped)
{
    Board({"@....", ".....", ".....", ".....", "....."});
    Creature(2, 2, WanderingCreatureNorth);
    Begin();
    SeedRandom(77);
    Draws draws(77);
    int a = 0, b = 0;
    // Each draw becomes -1, 0 or 1. Pairs like (0, 0) or (1, -1) are drawn again, because exactly
    // one axis may change; (0, -1) is accepted as a step north.
    do {
        a = int(draws.Below(3)) - 1;
        b = int(draws.Below(3)) - 1;
    } while ((a != 0) == (b != 0));
    TickCounter = 3;
    Tick();
    EXPECT_EQ(Game->CreatureList[0].x, 2 + a);
    EXPECT_EQ(Game->CreatureList[0].y, 2 + b);
    EXPECT_EQ(RandomState, draws.state);

    // In a trap that holds it still draws on each fourth tick.
    const int16_t x = Game->CreatureList[0].x, y = Game->CreatureList[0].y;
    // Placed beneath the creature where it now stands, since its random step decides the cell.
    Bottom(x, y) = Trap;
    const uint32_t before = RandomState;
    TickCounter = 7;
    Tick();
    EXPECT_EQ(Game->CreatureList[0].x, x);
    // The creature hasn't moved, so the changed generator state is the evidence that it drew.
    EXPECT_NE(RandomState, before);
}

TEST_F(Creatures, FireAndWaterByKindAndBombs)
{
    // Each creature walks north into the tile above it.
    Board({"@F~Fb.", "......", "......"});
    Creature(1, 1, FireproofCreatureNorth);
    Creature(2, 1, WaterproofCreatureNorth);
    Creature(3, 1, LeftFirstCreatureEast);  // Fire is a wall to it: straight on east? no, left first: north
    Creature(4, 1, BackAndForthCreatureNorth);
    Begin();
    Tick(2);
    EXPECT_EQ(T(1, 0), FireproofCreatureNorth);
    EXPECT_EQ(T(2, 0), WaterproofCreatureNorth);
    EXPECT_EQ(T(3, 0), Fire) << "refused: it turned elsewhere";
    EXPECT_EQ(T(4, 0), Floor) << "the bomb is gone with the creature";
    // Four creatures started, and the one that met the bomb has left the list.
    EXPECT_EQ(Game->CreatureList.count, 3);
    EXPECT_EQ(Calls.Lines("sound 11 1").size(), 1u);
}

TEST_F(Creatures, CreatureIntoTheHeroReportsOnceAfterAllHaveMoved)
{
    Board({"....", ".@..", "....", "...."});
    Creature(1, 2, BackAndForthCreatureNorth);
    Creature(3, 3, BackAndForthCreatureNorth);
    Begin();
    Tick(2);
    // Comparing the whole list also rules out a second report.
    EXPECT_EQ(Calls.deaths, (std::vector<int16_t>{DeathByCreature}));
    auto log = Calls.log;
    // Gives a line's index in the log, so that the order of two events can be compared as numbers.
    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    EXPECT_LT(at("panel 1"), at("sound 2 1"));
    EXPECT_LT(at("sound 2 1"), at("death 5"));
    EXPECT_LT(at("death 5"), at("start 1 1"));
}

// Works because the first record moves from (1, 1) to (1, 0) before the second one tries to enter
// (1, 1).
TEST_F(Creatures, SecondCreatureMayStepIntoTheCellJustLeft)
{
    Board({"@...", "....", "....", "...."});
    Creature(1, 1, BackAndForthCreatureNorth);
    Creature(1, 2, BackAndForthCreatureNorth);
    Begin();
    Tick(2);
    EXPECT_EQ(Game->CreatureList[0].y, 0);
    EXPECT_EQ(Game->CreatureList[1].y, 1);
}

TEST_F(Creatures, SlidingCreatureBouncesOnIceAndSlidersWalkInRecordOrder)
{
    Board({"@.....", "#___#.", "......"});
    Creature(1, 1, BackAndForthCreatureEast);
    Under(1, 1, Ice);
    Begin();
    uint8_t code = BackAndForthCreatureEast;
    int16_t dx = 1, dy = 0;
    // The creature starts on the ice instead of stepping onto it, so the test registers its slide
    // by hand, heading east.
    GetSlideDirection(1, 1, 1, 1, dx, dy, MoverCreature, code);
    ASSERT_EQ(Game->CreatureList[0].flag, 1);
    Tick(3);  // (2,1), (3,1), then the wall: back to (2,1)
    EXPECT_EQ(Game->CreatureList[0].x, 2);
    EXPECT_EQ(Game->SliderList[0].dx, -1);
}

TEST_F(Creatures, BlockedSliderOnAForceFloorIsHandledAgainLaterInThePass)
{
    // Three sliders; the first is blocked on a force floor: first, third, then the first again.
    Board({"@.........", ".#>.......", "..........", ".........."});
    // The wall at (1, 1) stops this block's push to the west, while the blocks at (5, 2) and (7,
    // 3) have free cells to the east.
    Top(2, 1) = Block;
    Under(2, 1, ForceFloorWest);
    Top(5, 2) = Block;
    Under(5, 2, Ice);
    Top(7, 3) = Block;
    Under(7, 3, Ice);
    Top(8, 3) = Ice;
    Begin();
    uint8_t none = NoTile;
    int16_t dx = -1, dy = 0;
    GetSlideDirection(2, 1, 2, 1, dx, dy, MoverObject, none);
    // Set again before each call, so the heading doesn't depend on what the previous call left in
    // the variable.
    dx = 1;
    GetSlideDirection(5, 2, 5, 2, dx, dy, MoverObject, none);
    dx = 1;
    GetSlideDirection(7, 3, 7, 3, dx, dy, MoverObject, none);
    Calls.drawn.clear();
    HDC dc = 0;
    // Called directly to get exactly one pass over the sliders, without the rest of a tick.
    MoveSliders(dc);
    EXPECT_EQ(T(6, 2), Floor) << "the second waits for the next pass";
    EXPECT_EQ(T(8, 3), Block) << "the third moved";
    ASSERT_EQ(Game->SliderList.count, 3);
    // The list ends as second, third, first: the blocked slider gave up the front place, so the
    // second, still at x 5, is now at index 0.
    EXPECT_EQ(Game->SliderList[0].x, 5);
    EXPECT_EQ(Game->SliderList[2].x, 2) << "the blocked one is registered again last";
}
