/*
 * Plays single hero steps on small boards drawn as text and checks what they leave in the two tile
 * layers, the counters and the log of recorded calls. A test draws the board, usually calls Begin,
 * then steps with Key, MoveHero or a queued move taken by Tick. The hero stands in the top layer
 * while the tile he is on waits in the bottom one. A keyed step sets KeyedMoveMark, so it is
 * cleared before a further Key in the same test.
 */
#include <algorithm>

#include "PlayFixture.h"
#include "play/HeroMoves.h"
#include "play/Tick.h"
#include "board/Screen.h"

using HeroMoves = PlayTest;

TEST_F(HeroMoves, BlockedStepTurnsTheHeroAndSounds)
{
    Board({"###", "#@#", "~##"});
    Begin();
    Key(0, -1);
    EXPECT_EQ(T(1, 1), HeroNorth);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound 5 1"}));
    EXPECT_EQ(Game->StepsThisAttempt, 0);

    // Off the board, and swimming in water.
    Board({"~"});
    // This board has no '@' and is played without another Begin, so position and both layers are
    // written by hand. From column 0 a step west would end at x = -1; he only turns, and keeps a
    // swimming picture because he is in water.
    Inventory.FlippersCount = 1;
    Game->HeroX = 0;
    Game->HeroY = 0;
    Top(0, 0) = HeroSwimmingSouth;
    Bottom(0, 0) = Water;
    Game->KeyedMoveMark = 0;
    Key(-1, 0);
    EXPECT_EQ(T(0, 0), HeroSwimmingWest);
}

// A hero whose cell lies off the board (a record that was never placed) moves nowhere and
// writes nothing: beyond the edges of the top layer lie the bottom layer and foreign memory.
TEST_F(HeroMoves, HeroOffTheBoardNeitherMovesNorTurns)
{
    // Rows and columns run from 0 to 31. The pairs break the bounds in turn: both below zero, x
    // one too far, y one too far, and x alone below zero.
    const int16_t cells[][2] = {{-1, -1}, {32, 5}, {5, 32}, {-1, 5}};
    Board({"#####", "#@..#", "#####"});
    Begin();
    for (const auto& cell : cells) {
        SCOPED_TRACE("hero at " + std::to_string(cell[0]) + "," + std::to_string(cell[1]));
        Game->HeroX = cell[0];
        Game->HeroY = cell[1];
        Game->KeyedMoveMark = 0;
        const std::vector<TileCode> top(std::begin(Game->TopLayer), std::end(Game->TopLayer));
        const std::vector<TileCode> bottom(std::begin(Game->BottomLayer), std::end(Game->BottomLayer));
        Calls.Clear();
        HDC dc = GetBoardDC();
        EXPECT_EQ(MoveHero(dc, 1, 0, 1, 1), 0);
        ReleaseBoardDC(dc);
        EXPECT_EQ(std::vector<TileCode>(std::begin(Game->TopLayer), std::end(Game->TopLayer)), top);
        EXPECT_EQ(std::vector<TileCode>(std::begin(Game->BottomLayer), std::end(Game->BottomLayer)), bottom);
        EXPECT_TRUE(Calls.drawn.empty());
        EXPECT_TRUE(Sounds().empty());
        EXPECT_EQ(Game->HeroX, cell[0]);
    }
}

struct DeathCase {
    char tile;
    int16_t reason;
    TileCode shown;
};

class HeroDeaths : public PlayTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(HeroDeaths, ShowTheDeathThenRestart)
{
    const DeathCase c = GetParam();
    // The closing 0 ends the row as a C string; with 'F' it reads #@F#, which puts the deadly tile
    // right in front of the hero's step east.
    const char row[] = {'#', '@', c.tile, '#', 0};
    Board({"####", row, "####"}, {{'L', LeftFirstCreatureNorth}});
    if (c.tile == 'L')
        Creature(2, 1, LeftFirstCreatureNorth);
    Begin();
    Key(1, 0);
    EXPECT_EQ(Calls.deaths, (std::vector<int16_t>{c.reason}));
    EXPECT_EQ(Calls.deathTops, (std::vector<uint8_t>{c.shown}));
    auto order = Calls.log;
    // Gives the position of a line in the call log, so that comparing two positions checks the
    // order: sound, then death, then the restart of level 1.
    auto at = [&](const std::string& line) { return std::find(order.begin(), order.end(), line) - order.begin(); };
    EXPECT_LT(at("sound 2 1"), at("death " + std::to_string(c.reason)));
    EXPECT_LT(at("death " + std::to_string(c.reason)), at("start 1 1"));
    EXPECT_EQ(Game->StepsThisAttempt, 0);
}

// Fire and water change the hero's picture before the death is reported; a bomb or a creature
// leaves him as HeroEast, facing the way he stepped.
INSTANTIATE_TEST_SUITE_P(EveryTile, HeroDeaths,
                         ::testing::Values(DeathCase{'F', DeathByFire, HeroBurned},
                                           DeathCase{'~', DeathByWater, HeroDrowned},
                                           DeathCase{'b', DeathByBomb, HeroEast},
                                           DeathCase{'L', DeathByCreature, HeroEast}));

TEST_F(HeroMoves, CreatureOnATileHeCannotEnterOnlyBlocks)
{
    Board({"####", "#@L#", "####"}, {{'L', LeftFirstCreatureNorth}});
    // The wall goes beneath the creature. Without it this step would be the 'L' case of HeroDeaths
    // and kill him.
    Under(2, 1, Wall);
    Begin();
    Key(1, 0);
    EXPECT_TRUE(Calls.deaths.empty());
    EXPECT_EQ(Game->HeroX, 1);
}

TEST_F(HeroMoves, ItemsDoorsSocketAndThief)
{
    Board({"#######", "#@cCjSt", "#######"});
    Begin(0, 0);
    Key(1, 0);  // key
    EXPECT_EQ(Inventory.KeyCyanCount, 1);
    Game->KeyedMoveMark = 0;
    Key(1, 0);  // door: key used up
    EXPECT_EQ(Game->HeroX, 3);
    EXPECT_EQ(Inventory.KeyCyanCount, 0);
    Game->KeyedMoveMark = 0;
    Key(1, 0);  // boots
    EXPECT_EQ(Inventory.IceBootsCount, 1);
    Game->KeyedMoveMark = 0;
    Key(1, 0);  // socket opens with no quibs left
    EXPECT_EQ(Game->HeroX, 5);
    Game->KeyedMoveMark = 0;
    Key(1, 0);  // thief takes the boots
    EXPECT_EQ(Inventory.IceBootsCount, 0);
    EXPECT_EQ(B(6, 1), Thief);
    EXPECT_EQ(T(3, 1), Floor) << "a passed door is gone";
    EXPECT_EQ(Calls.Lines("panel 6").size(), 4u) << "key, door, boots, thief refresh the panel";
    EXPECT_EQ(Sounds(),
              (std::vector<std::string>{"sound 0 1", "sound 1 1", "sound 0 1", "sound 4 1", "sound 6 1"}));
}

TEST_F(HeroMoves, HintSpotOpensAndClosesTheHint)
{
    Board({"####", "#@i.", "####"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(Calls.Lines("panel 8").size(), 1u);
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(Calls.Lines("panel 8").size(), 2u);
    EXPECT_EQ(T(2, 1), HintSpot);
}

TEST_F(HeroMoves, SingleUseFloorLeavesAWallAndDisguisedWallBlocks)
{
    Board({"######", "#@X.D#", "######"}, {{'X', SingleUseFloor}, {'D', DisguisedWall}});
    Begin();
    Key(1, 0);
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(T(2, 1), Wall);
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(T(4, 1), Wall);
    EXPECT_EQ(Game->HeroX, 3);
}

TEST_F(HeroMoves, KeysAreRefusedOnIceAndAlongAForceFloor)
{
    Board({"#######", "#@__..#", "#.>>..#", "#######"});
    Begin();
    Key(1, 0);
    ASSERT_EQ(Game->HeroSliding, 1);
    Game->KeyedMoveMark = 0;
    Key(0, 1);
    EXPECT_EQ(Game->HeroX, 2) << "no turn on ice";
    EXPECT_EQ(T(2, 1), HeroEast);
    EXPECT_TRUE(Calls.Lines("sound 5").empty());

    // Second half, on row 2. Putting ice back at (2,1) removes the old hero tile and gives the
    // last step somewhere to go: he enters the force floor at (2,2) heading east, a key east
    // leaves him there, and a key north takes him to (2,1).
    Game->HeroSliding = 0;
    Top(2, 1) = Ice;
    Top(1, 2) = HeroEast;
    Game->HeroX = 1;
    Game->HeroY = 2;
    Bottom(1, 2) = Floor;
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    ASSERT_EQ(Game->HeroSliding, 1);
    Game->KeyedMoveMark = 0;
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 2) << "along the force floor: refused";
    Game->KeyedMoveMark = 0;
    Key(0, -1);
    EXPECT_EQ(Game->HeroY, 1) << "across it: steps off";
}

TEST_F(HeroMoves, SlidingOntoIceCancelsAQueuedMoveAgainstTheSlide)
{
    Board({"######", "#@_..#", "######"});
    Begin();
    // The waiting step (-1,0) is the exact reverse of the move (1,0) that lands him on ice, so it
    // is dropped instead of turning him back.
    Game->QueuedMove = 1;
    Game->QueuedDx = -1;
    Game->QueuedDy = 0;
    HDC dc = GetBoardDC();
    MoveHero(dc, 1, 0, 0, 1);
    ReleaseBoardDC(dc);
    EXPECT_EQ(Game->QueuedMove, 0);
    EXPECT_EQ(Game->KeyedMoveMark, 1);
}

TEST_F(HeroMoves, TeleportTakesHimToTheNearestUsableTeleportBackwardsInReadingOrder)
{
    // T1 (2,1), T2 (5,1), T3 (2,3); entering T2 eastwards.
    Board({"########", "#.o.@o.#", "#......#", "#.o....#", "########"});
    Begin();
    Game->HeroX = 4;
    Top(4, 1) = HeroEast;
    Key(1, 0);
    // T2 comes second in reading order, so the search looks at T1 first. East of it (3,1) is free,
    // and T3 is not needed.
    EXPECT_EQ(Game->HeroX, 2);
    EXPECT_EQ(Game->HeroY, 1);
    EXPECT_EQ(B(2, 1), Teleport);
    EXPECT_EQ(Game->HeroSliding, 1);
    EXPECT_EQ(Calls.Lines("sound 12 1").size(), 1u);
    EXPECT_EQ(T(5, 1), Teleport) << "the entered teleport is not written";
}

TEST_F(HeroMoves, TeleportSkipsAnExitFacingAWallAndPushesABlockBeyondIt)
{
    // From T2 at (6,1) the search tries T1, refuses it because (3,1) is wall, then wraps round to
    // T3, the last in the list. The block there moves from (3,3) to (4,3).
    Board({"#########", "#.o#.@o..#", "#.......#", "#.oB....#", "#########"});
    Begin();
    Top(5, 1) = HeroEast;
    Key(1, 0);
    // T1 at (2,1) faces a wall eastwards; T3 at (2,3) has a block beyond it, which is pushed.
    EXPECT_EQ(Game->HeroX, 2);
    EXPECT_EQ(Game->HeroY, 3);
    EXPECT_EQ(T(4, 3), Block);
}

TEST_F(HeroMoves, AloneTeleportKeepsHimOnItSliding)
{
    Board({"#####", "#@o.#", "#####"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 2);
    EXPECT_EQ(Game->HeroSliding, 1);
    EXPECT_TRUE(Calls.Lines("sound 12").empty());
}

TEST_F(HeroMoves, ReachingTheExitSoundsThenCompletesAndTheNextLevelStarts)
{
    Board({"####", "#@E#", "####"});
    Game->Level = 4;
    Begin();
    Key(1, 0);
    auto sounds = Sounds();
    // back() on an empty vector is undefined, so the test must stop here if nothing sounded.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back(), "sound 3 1");
    EXPECT_EQ(Calls.Lines("complete "), (std::vector<std::string>{"complete 4"}));
    EXPECT_EQ(Calls.Lines("start "), (std::vector<std::string>{"start 5 0"}));
}

TEST_F(HeroMoves, StepsCountMovesAndSlideStepsButNotBlockedOnes)
{
    Board({"######", "#@._.#", "######"});
    Begin();
    Key(1, 0);
    Game->KeyedMoveMark = 0;
    Key(1, 0);  // onto ice
    Tick();  // the slide step onto the floor beyond
    EXPECT_EQ(Game->HeroX, 4);
    EXPECT_EQ(Game->HeroSliding, 0);
    Game->KeyedMoveMark = 0;
    Key(1, 0);  // wall
    // 1 to 2 over floor, 2 to 3 onto ice, and the slide from 3 to 4 make three; the bump into the
    // wall at 5 adds nothing.
    EXPECT_EQ(Game->StepsThisAttempt, 3);
}

TEST_F(HeroMoves, NoMoveOnceTheEndingHasStarted)
{
    Board({"####", "#@.#", "####"});
    Begin();
    Game->EndingCounter = 1;
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 1);
    EXPECT_EQ(Game->KeyedMoveMark, 0);
}

TEST_F(HeroMoves, CompletingTheLastLevelStartsTheEndingAndTheRestOfTheTickIsSkipped)
{
    Board({"#####", "#@E.#", "#####"});
    Creature(3, 1, LeftFirstCreatureNorth);
    Game->Level = 40;
    Begin(20);
    // Starting at 9 makes this the tick on which a second would be counted, so the unchanged 20
    // below shows that the work after the hero's move was left out.
    TickCounter = 9;
    Game->QueuedMove = 1;
    Game->QueuedDx = 1;
    Game->QueuedDy = 0;
    Tick();  // tick 10: the queued move reaches the exit
    EXPECT_EQ(Game->EndingCounter, 1);
    EXPECT_EQ(LevelCounters.SecondsLeft, 20) << "no second counted under the ending";
    EXPECT_TRUE(Calls.Lines("start ").empty());
    Tick();
    EXPECT_EQ(TickCounter, 10) << "the timer now drives the ending";
    EXPECT_EQ(Game->EndingCounter, 2);
}
