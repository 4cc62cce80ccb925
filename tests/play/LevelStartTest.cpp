/*
 * Checks what StartLevel sets up and what it carries over from one call to the next. Its second
 * argument is 0 for a fresh start and 1 for a restart, and much of the behaviour hangs on that
 * difference: progress, music, attempt counts and the offer to skip a level. The counts live in
 * Game between calls, so tests build up a state by starting the same level again and again, then
 * read Game, the stored settings and the call log.
 */
#include <algorithm>

#include "PlayFixture.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "settings/Settings.h"

namespace {

bool HasRecord(int16_t level) { return ReadLevelProgress(level, nullptr, 0, nullptr, nullptr) != 0; }

// Restarts `level` `times` times, each after `steps` hero moves.
void CostlyRestarts(int16_t level, int times, int16_t steps)
{
    for (int i = 0; i < times; ++i) {
        // StartLevel judges the attempt that is ending, so the step count has to be in place
        // before each call.
        Game->StepsThisAttempt = steps;
        StartLevel(level, 1);
    }
}

}  // namespace

using LevelStart = PlayTest;

TEST_F(LevelStart, ScanFindsListedCreaturesLastHeroAndListedCells)
{
    StartLevel(3, 0);
    // The later hero tile in row order wins; the earlier one stays on the board.
    EXPECT_EQ(Game->HeroX, 6);
    EXPECT_EQ(Game->HeroY, 3);
    EXPECT_EQ(T(2, 2), HeroSouth);
    // Listed order; the cloner's template and a non-creature entry are left out, a doubled entry
    // gives two records.
    std::vector<std::pair<int, int>> creatures;
    for (int i = 0; i < Game->CreatureList.count; ++i)
        creatures.emplace_back(Game->CreatureList[i].x, Game->CreatureList[i].y);
    EXPECT_EQ(creatures, (std::vector<std::pair<int, int>>{{3, 5}, {5, 5}, {4, 8}, {4, 8}}));
    EXPECT_EQ(Game->CreatureList[0].dx, 1);  // facing east
    // Cells beneath a creature are found, beneath a block not.
    ASSERT_EQ(Game->ToggleWallList.count, 2);
    EXPECT_EQ(Game->ToggleWallList[0].x, 3);
    EXPECT_EQ(Game->ToggleWallList[1].x, 9);
    ASSERT_EQ(Game->TeleportList.count, 2);
    EXPECT_EQ(Game->TeleportList[0].x, 5);
    EXPECT_EQ(Game->TeleportList[1].x, 8);
    // Four cells left of the hero is 6 - 4 = 2; four above him would be 3 - 4 = -1, off the board,
    // so the origin stays at 0.
    EXPECT_EQ(Game->ViewOriginX, 2);
    EXPECT_EQ(Game->ViewOriginY, 0);
}

TEST_F(LevelStart, LevelWithoutHeroStartsHimAtOneOne)
{
    StartLevel(4, 0);
    EXPECT_EQ(Game->HeroX, 1);
    EXPECT_EQ(Game->HeroY, 1);
    // Only the coordinates are set: no hero tile is written, and the cell keeps its hint spot.
    EXPECT_EQ(T(1, 1), HintSpot);
    EXPECT_EQ(B(1, 1), Floor);
}

TEST_F(LevelStart, FreshStartRecordsVisitOnceAndRestartNever)
{
    StartLevel(2, 0);
    EXPECT_TRUE(HasRecord(2));
    EXPECT_EQ(ReadSetting(SettingHighestLevel), 2);
    StartLevel(1, 0);
    EXPECT_TRUE(HasRecord(1));
    EXPECT_EQ(ReadSetting(SettingHighestLevel), 2) << "a lower level never lowers it";
    Game->Level = 3;
    StartLevel(3, 1);
    EXPECT_FALSE(HasRecord(3)) << "a restart writes nothing";
}

TEST_F(LevelStart, LevelThatFailsToLoadWritesNoProgress)
{
    StartLevel(9, 0);
    EXPECT_EQ(Game->Level, 9);
    EXPECT_FALSE(HasRecord(9));
    EXPECT_EQ(ReadSetting(SettingHighestLevel), 1);
    // The rest of the start still happens on the cleared board.
    EXPECT_EQ(Game->HeroX, 1);
    EXPECT_TRUE(Calls.timers[GameTimer]);
}

TEST_F(LevelStart, FreshStartPlaysMusicUnlessPausedAndRestartKeepsIt)
{
    StartLevel(1, 0);
    StartLevel(1, 1);
    // The restart before this adds no music line, and the paused start of level 2 adds none
    // either, which leaves the one from the first start.
    PauseCount = 1;
    StartLevel(2, 0);
    EXPECT_EQ(Calls.Lines("music "), (std::vector<std::string>{"music 1"}));
}

TEST_F(LevelStart, AttemptsCountRestartsAndFreshStartClearsThem)
{
    StartLevel(1, 0);
    CostlyRestarts(1, 3, 0);
    EXPECT_EQ(Game->Attempts, 3);
    StartLevel(1, 0);
    EXPECT_EQ(Game->Attempts, 0);
}

TEST_F(LevelStart, TenthCostlyRestartOffersSkipAndYesStartsNextLevelFresh)
{
    StartLevel(1, 0);
    CostlyRestarts(1, 9, 31);
    EXPECT_TRUE(Calls.messages.empty());
    EXPECT_EQ(Game->CostlyDeaths, 9);
    // The answer has to be waiting before the tenth restart, because the question is asked inside
    // StartLevel.
    Calls.answers.push_back(IDYES);
    CostlyRestarts(1, 1, 31);
    ASSERT_EQ(Calls.messages.size(), 1u);
    EXPECT_EQ(Calls.messages[0],
              "You seem to be having trouble with this level.\nWould you like to skip to the next level?");
    EXPECT_EQ(Calls.Lines("start ").back(), "start 2 0");
    EXPECT_EQ(Game->Attempts, 0);
    EXPECT_EQ(Game->CostlyDeaths, 0);
    EXPECT_TRUE(HasRecord(2));
}

TEST_F(LevelStart, DecliningTheSkipStartsTheCountAgain)
{
    StartLevel(1, 0);
    CostlyRestarts(1, 10, 31);  // declined by default
    EXPECT_EQ(Calls.messages.size(), 1u);
    EXPECT_EQ(Game->CostlyDeaths, 0);
    EXPECT_EQ(Game->Attempts, 10);
    // After the refusal the count is back at 0. Nine more make 9, five attempts of 30 moves leave
    // it there, and the next one of 31 brings the second offer.
    CostlyRestarts(1, 9, 31);
    CostlyRestarts(1, 5, 30);  // 30 moves or fewer do not count
    EXPECT_EQ(Calls.messages.size(), 1u);
    CostlyRestarts(1, 1, 31);
    EXPECT_EQ(Calls.messages.size(), 2u);
}

TEST_F(LevelStart, NoSkipOfferWhereThereIsNoNextLevel)
{
    // The set's own last level (6 of 6), and the bound transition and last levels.
    for (int16_t level : {int16_t(6), int16_t(38), int16_t(40)}) {
        StartLevel(level, 0);
        Calls.Clear();
        // Twelve restarts of 40 moves go past the tenth, where another level would make the offer.
        CostlyRestarts(level, 12, 40);
        EXPECT_TRUE(Calls.Lines("message You seem").empty()) << "level " << level;
        if (level != 6) {
            EXPECT_EQ(Game->CostlyDeaths, 0) << "restarts of the bound levels never count";
        }
    }
}

TEST_F(LevelStart, BannerHoldsTheGameOnceAcrossRestarts)
{
    StartLevel(1, 0);
    EXPECT_EQ(Game->BannerShown, 1);
    EXPECT_EQ(BusyCount, 1);
    StartLevel(1, 1);
    // The banner is already up, so the count is not raised again; a second raise would need a
    // second release.
    EXPECT_EQ(BusyCount, 1);
}

TEST_F(LevelStart, TimerIsStoppedFirstAndStartedBeforeTheBanner)
{
    StartLevel(1, 0);
    auto timers = Calls.Lines("timer ");
    EXPECT_EQ(timers, (std::vector<std::string>{"timer kill 1", "timer set 1"}));
}

TEST_F(LevelStart, MissingTimerIsReportedAndExitPosted)
{
    Calls.failTimers = true;
    StartLevel(1, 0);
    EXPECT_EQ(Calls.messages, (std::vector<std::string>{"Not enough system timers are available."}));
    // 273 is WM_COMMAND in Windows. Posting only queues it, so StartLevel can run to its end
    // first.
    EXPECT_FALSE(Calls.Lines("post 273 106").empty());
    EXPECT_EQ(Calls.Lines("start ").back(), "start 1 0") << "the start itself completes";
}

TEST_F(LevelStart, TitleAndLevelMenu)
{
    StartLevel(1, 0);
    EXPECT_EQ(Calls.title, "Quibbix: Rest");
    // Item 111 is grey on the first level and 110 on the last, where there is no level further
    // back or further on.
    EXPECT_EQ(Calls.menuEnable[111], MF_GRAYED);
    EXPECT_EQ(Calls.menuEnable[110], MF_ENABLED);
    StartLevel(6, 0);
    EXPECT_EQ(Calls.title, "Quibbix");
    EXPECT_EQ(Calls.menuEnable[111], MF_ENABLED);
    EXPECT_EQ(Calls.menuEnable[110], MF_GRAYED);
}

TEST_F(LevelStart, CountersComeFromTheLevel)
{
    StartLevel(2, 0);
    EXPECT_EQ(LevelCounters.SecondsLeft, 2);
    EXPECT_EQ(LevelCounters.QuibsLeft, 0);
}
