/*
 * Plays small drawn boards through keys and timer ticks, then checks where the hero stands, what
 * is queued or counted, and which calls went out. A test lays out its board, begins the level and
 * mixes keys with ticks. The tick number matters: the tests rely on even and odd ticks doing
 * different work and on a tenth tick counting a second. Results are read from the shared game
 * state and the Calls log, which is cleared before it is compared whole. Some tests set state by
 * hand after Begin to reach a situation directly.
 */
#include "PlayFixture.h"
#include "play/HeroMoves.h"
#include "play/Tick.h"

using GameTicks = PlayTest;

namespace {
// The hero starts at (4,3) with floor on all four sides, so a step that fails to come was held
// back by timing or a hold, not by a wall.
const std::initializer_list<const char*> kOpenRoom = {
    "##########", "#........#", "#........#", "#...@....#", "#........#", "#........#", "##########",
};
}

TEST_F(GameTicks, QuickKeysMoveQueueAndDropAndTheQueueWaitsForTheOddTickAfterAnEvenOne)
{
    Board(kOpenRoom);
    Begin();
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 5) << "the first key moves at once";
    Key(0, 1);
    Key(-1, 0);  // dropped: one move is queued already
    EXPECT_EQ(Game->HeroX, 5);
    EXPECT_EQ(Game->QueuedMove, 1);
    Tick();  // tick 1, odd: the mark is still set
    EXPECT_EQ(Game->HeroY, 3);
    Tick();  // tick 2, even: only clears the mark
    EXPECT_EQ(Game->HeroY, 3);
    EXPECT_EQ(Game->KeyedMoveMark, 0);
    Tick();  // tick 3, odd: the queued move
    // Y 4 with X still 5 shows that the first queued key won. Had (-1,0) replaced it, he would
    // stand at (4,3).
    EXPECT_EQ(Game->HeroY, 4);
    EXPECT_EQ(Game->HeroX, 5);
    EXPECT_EQ(Game->QueuedMove, 0);
}

TEST_F(GameTicks, KeyFindingTheMarkClearMovesAtOnceAndCancelsTheQueue)
{
    Board(kOpenRoom);
    Begin();
    Key(1, 0);
    Key(0, 1);  // queued
    Tick(2);  // mark cleared on tick 2
    // He is at (5,3) with (0,1) still waiting. Tick 3 would have taken that move and brought Y to
    // 4, so the tick below proves the cancel.
    Key(-1, 0);
    EXPECT_EQ(Game->HeroX, 4);
    EXPECT_EQ(Game->QueuedMove, 0);
    Tick();
    EXPECT_EQ(Game->HeroY, 3) << "the cancelled move never comes";
}

TEST_F(GameTicks, IdleHeroTurnsSouthOnTheThirdIdleEvenTick)
{
    Board(kOpenRoom);
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(5, 3), HeroEast);
    Tick(7);  // tick 2 clears the mark; ticks 4 and 6 are idle
    EXPECT_EQ(T(5, 3), HeroEast);
    Tick();  // tick 8: third idle even tick
    EXPECT_EQ(T(5, 3), HeroSouth);
}

TEST_F(GameTicks, IdleHeroInWaterTurnsToSwimSouth)
{
    Board({"#####", "#.~.#", "#####"});
    Top(1, 1) = HeroEast;
    Inventory.FlippersCount = 1;
    Begin();
    Key(1, 0);
    ASSERT_EQ(T(2, 1), HeroSwimmingEast);
    // The count is the same as on land: tick 2 clears the mark, and ticks 4, 6 and 8 are the three
    // idle ones.
    Tick(8);
    EXPECT_EQ(T(2, 1), HeroSwimmingSouth);
}

TEST_F(GameTicks, TimeCountsEveryTenthTickWithTickSoundsFromFifteenAndTimesOut)
{
    Board(kOpenRoom);
    // Starting at 16 makes the first second counted land on 15, the highest value that sounds.
    Begin(16);
    Tick(9);
    EXPECT_EQ(LevelCounters.SecondsLeft, 16);
    Tick();
    EXPECT_EQ(LevelCounters.SecondsLeft, 15);
    EXPECT_EQ(Calls.Lines("sound 13 1").size(), 1u);
    EXPECT_EQ(Calls.Lines("panel 1").size(), 1u);
    // Tick 150 leaves 1 second. The seconds 15 down to 1 have each sounded once, 15 in all.
    Tick(140);
    EXPECT_EQ(LevelCounters.SecondsLeft, 1);
    EXPECT_EQ(Calls.Lines("sound 13 1").size(), 15u);
    Calls.log.clear();
    Tick(10);
    // Tick 160 brings the time to 0. The order is part of the check: the last second still sounds
    // and refreshes the panel before the death, and the level starts again only after it.
    EXPECT_EQ(Calls.log, (std::vector<std::string>{"sound 13 1", "panel 1", "sound 14 1", "death 6",
                                                   "timer kill 1", "timer set 1", "panel 63", "start 1 1"}));
}

TEST_F(GameTicks, UntimedLevelNeverCountsAndTickZeroCountsNoSecond)
{
    Board(kOpenRoom);
    Begin();
    Tick(30);
    EXPECT_EQ(LevelCounters.SecondsLeft, 0);
    EXPECT_TRUE(Calls.Lines("sound 13").empty());

    Begin(5);
    // Zero divides by ten as well, so without its own exception the wrapped tick would take a
    // second. Ten ticks later the counter is at 10 and 5 drops to 4.
    TickCounter = 65535;
    Tick();  // wraps to 0: even, fourth, but no second
    EXPECT_EQ(TickCounter, 0);
    EXPECT_EQ(LevelCounters.SecondsLeft, 5);
    Tick(10);
    EXPECT_EQ(LevelCounters.SecondsLeft, 4);
}

TEST_F(GameTicks, BusyGameDropsTimerMessagesAndRefusesMoves)
{
    Board(kOpenRoom);
    Begin();
    EnterBusy();
    Tick(3);
    EXPECT_EQ(TickCounter, 0);
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 4);
    LeaveBusy();
    LeaveBusy();  // never below 0
    EXPECT_EQ(BusyCount, 0);
    // The hold is gone by now, so the counter stays at 0 because of the timer's id alone.
    OnGameTimer(SlowGameTimer);
    EXPECT_EQ(TickCounter, 0) << "only the game timer ticks";
}

TEST_F(GameTicks, PausesNestAndAStrayResumeLeavesOtherHoldsAlone)
{
    Board(kOpenRoom);
    Begin();
    EnterBusy();  // the banner, say
    PauseGame();
    PauseGame();
    EXPECT_EQ(PauseCount, 2);
    // One hold from the banner and one from each of the two pauses.
    EXPECT_EQ(BusyCount, 3);
    EXPECT_EQ(Calls.menuCheck[116], MF_CHECKED);
    ResumeGame();
    EXPECT_EQ(Calls.menuCheck[116], MF_CHECKED);
    ResumeGame();
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 1);
    EXPECT_EQ(Calls.menuCheck[116], MF_UNCHECKED);
    ResumeGame();  // no pause in force: the banner's hold stays
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 1);
}

TEST_F(GameTicks, WalkToClickedCellStepsOnEvenTicksAlongTheLongerAxis)
{
    Board(kOpenRoom);
    Begin();
    Game->MouseTargetOn = 1;
    Game->MouseTargetX = 7;
    Game->MouseTargetY = 4;
    std::vector<std::pair<int, int>> path;
    // Ten ticks hold five even ones, one more than the four steps need. Tick 1 is odd and makes no
    // step, which is why the path begins at (4,3).
    for (int i = 0; i < 10; ++i) {
        Tick();
        if (path.empty() || path.back() != std::make_pair(int(Game->HeroX), int(Game->HeroY)))
            path.emplace_back(Game->HeroX, Game->HeroY);
    }
    EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{4, 3}, {5, 3}, {6, 3}, {6, 4}, {7, 4}}))
        << "horizontal while longer, vertical on the tie";
    EXPECT_EQ(Game->MouseTargetOn, 0);
}

TEST_F(GameTicks, WalkTakesTheOtherAxisWhenBlockedAndStopsWhenBothAre)
{
    Board({
        "#######",
        "#.....#",
        "#.@#..#",
        "#.#...#",
        "#######",
    });
    Begin();
    Game->MouseTargetOn = 1;
    Game->MouseTargetX = 4;
    Game->MouseTargetY = 3;
    Tick(2);  // horizontal first (2 > 1) is blocked; vertical is blocked too
    EXPECT_EQ(Game->HeroX, 2);
    EXPECT_EQ(Game->MouseTargetOn, 0);
    EXPECT_EQ(Calls.Lines("sound 5 1").size(), 1u) << "only the second try sounds when off-axis";

    // The target is now straight above, dx 0 and dy -1, and (2,1) is free. Giving up on the last
    // target must not hold back a new one.
    Game->MouseTargetOn = 1;
    Game->MouseTargetX = 2;
    Game->MouseTargetY = 1;
    Tick(2);
    EXPECT_EQ(Game->HeroY, 1);
}

TEST_F(GameTicks, QueuedMoveAlongTheSlideIsDroppedWhileSliding)
{
    Board({"#########", "#@______#", "#########"});
    Begin();
    Key(1, 0);
    ASSERT_EQ(Game->HeroSliding, 1);
    Game->QueuedMove = 1;  // a key in the slide's own direction
    Game->QueuedDx = 1;
    Game->QueuedDy = 0;
    // With the mark clear, tick 1 is an odd tick on which a queued move could run. If it ran
    // beside the slide, the hero would go from 2 to 4 instead of 3.
    Game->KeyedMoveMark = 0;
    Tick();
    EXPECT_EQ(Game->QueuedMove, 0);
    EXPECT_EQ(Game->HeroX, 3) << "one slide step only";
}

TEST_F(GameTicks, BlockedSlideOnIceBouncesBackInTheSameTick)
{
    Board({"######", "#.__.#", "######"});
    Top(1, 1) = HeroEast;
    Begin();
    Key(1, 0);
    Top(4, 1) = Wall;
    Tick();  // (2,1) -> (3,1)
    EXPECT_EQ(Game->HeroX, 3);
    Tick();  // blocked east: bounces back west to (2,1)
    EXPECT_EQ(Game->HeroX, 2);
    EXPECT_EQ(Game->HeroSlideDx, -1);
}

// Off the random floor: straight into the water, or into a wall and, drawn again after the bounce,
// into the water. Either way the bounce goes no further on the restarted level.
class SlideDeath : public PlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SlideDeath, LeavesTheRestartedLevelStanding)
{
    const bool bouncesFirst = GetParam();
    uint32_t seed = 0;
    for (; seed < 1000; ++seed) {
        Draws d(seed);
        // The two initializers run in the order written, so first really is the earlier draw.
        const unsigned first = d.Below(4), second = d.Below(4);
        if (bouncesFirst ? (first == 0 || first == 3) && second == 1 : first == 1)  // N or E, then S
            break;
    }
    ASSERT_LT(seed, 1000u);
    Board({"####", "#@?#", "##~#", "####"});
    Begin();
    // Seeded after Begin, so that draws made while the level starts cannot shift the sequence the
    // search relied on.
    SeedRandom(seed);
    Key(1, 0);
    ASSERT_EQ(Game->HeroX, 2);
    Tick();
    ASSERT_EQ(DeathShown(), DeathByWater);
    ASSERT_TRUE(Restarted());
    EXPECT_EQ(Game->HeroSliding, 0);
    EXPECT_EQ(Game->StepsThisAttempt, 0) << "no step taken on the fresh level";
}

INSTANTIATE_TEST_SUITE_P(GameTicks, SlideDeath, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheStepBackDrowns" : "TheFirstStepDrowns";
                         });

TEST_F(GameTicks, SlideBlockedBothWaysStaysAndKeepsSliding)
{
    Board({"#####", "#.__#", "#####"});
    Begin();
    // Begin ran on a board without a hero, so his tile and his coordinates are both set here and
    // must agree before the key.
    Top(1, 1) = HeroEast;
    Game->HeroX = 1;
    Game->HeroY = 1;
    Key(1, 0);
    Top(1, 1) = Wall;  // the way back is closed
    // The key put him at (2,1). Tick 1 slides to (3,1), tick 2 meets the wall and bounces to
    // (2,1), tick 3 meets the new wall and bounces to (3,1), heading east again.
    Tick(3);
    EXPECT_EQ(Game->HeroX, 3);
    EXPECT_EQ(Game->HeroSliding, 1);
    EXPECT_EQ(Game->HeroSlideDx, 1) << "reversed twice";
}

TEST_F(GameTicks, EachStepOfTheEndingIsShownThenMovesOnUntilItStands)
{
    // A repaint also moves the counter on at 1, 31 and 103, but at 104 only a call with repaint 0
    // does. At 105 neither call changes it.
    const struct {
        int16_t step, repaint, next;
    } cases[] = {
        {1, 0, 2},     {1, 1, 2},     {31, 1, 32},   {EndingDanceStep, 0, 33}, {103, 1, 104}, {104, 1, 104},
        {104, 0, 105}, {105, 0, 105}, {105, 1, 105},
    };
    for (const auto& c : cases) {
        Game->EndingCounter = c.step;
        Calls.Clear();
        PlayEnding(c.repaint);
        EXPECT_EQ(Calls.log,
                  std::vector<std::string>{"ending " + std::to_string(c.step) + " " + std::to_string(c.repaint)});
        EXPECT_EQ(Game->EndingCounter, c.next) << c.step << " " << c.repaint;
    }
}

TEST_F(GameTicks, EveryRefreshOfTheInfoPanelClearsInventoryChanged)
{
    // Two of the three flag sets leave out InfoInventory, so the mark must fall even when the
    // inventory was not asked for.
    for (uint16_t flags : {uint16_t(InfoTime), uint16_t(InfoHint), uint16_t(InfoQuibs | InfoInventory)}) {
        InventoryChanged = 1;
        Calls.Clear();
        UpdateInfoPanel(flags);
        EXPECT_EQ(Calls.log, std::vector<std::string>{"panel " + std::to_string(flags)});
        EXPECT_EQ(InventoryChanged, 0) << flags;
    }
}
