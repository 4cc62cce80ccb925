// One game tick on a crowded level. 64 blocks bounce on eight ice lanes that fill the 9 x 9 view,
// 64 creatures bounce on ice lanes outside it (all 128 are sliders), and 63 more creatures roam.
#include "CrowdedLevel.h"

#include <benchmark/benchmark.h>

#include <string>

#include "board/GameState.h"
#include "board/TileCode.h"
#include "play/LevelStart.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

namespace {

constexpr int ViewX = 1, ViewY = 1;  // the view's top left cell

bool IsWallCell(int x, int y)
{
    if (x == 0 || y == 0 || x == 31 || y == 31)
        return true;
    if (y == ViewY + 8 && x <= ViewX + 9)
        return true;  // below the block lanes
    if (x == ViewX + 9 && y < 19)
        return true;  // right of the block lanes
    return y == 19;  // above the creature lanes
}

}  // namespace

void BuildCrowdedLevel()
{
    AllocGameState();
    ClearGameState(0);
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) Top(x, y) = IsWallCell(x, y) ? Wall : Floor;
    // Block lanes: rows 1..8, columns 1..9, eight blocks and one gap in each.
    for (int y = ViewY; y < ViewY + 8; ++y)
        for (int x = ViewX; x < ViewX + 9; ++x) Top(x, y) = Ice;
    // Creature lanes: rows 20..27, columns 12..30, eight creatures in each.
    for (int y = 20; y < 28; ++y) {
        Top(11, y) = Wall;
        for (int x = 12; x < 31; ++x) Top(x, y) = Ice;
    }
    // The hero in a cell of his own.
    Top(30, 30) = HeroSouth;
    Top(29, 30) = Wall;
    Top(30, 29) = Wall;

    const TileCode roamers[] = {BackAndForthCreatureEast, LeftFirstCreatureNorth, RightFirstCreatureSouth,
                                RandomTurnCreatureWest,   FireproofCreatureEast,  WaterproofCreatureNorth};
    int listed = 0;
    for (int y = 2; y < 19 && listed < 63; y += 2)
        for (int x = 12; x < 31 && listed < 63; x += 2, ++listed) {
            Top(x, y) = roamers[listed % 6];
            Game->ListedCreatures[listed] = int16_t(x | (y << 8));
        }
    const int firstSlidingCreature = listed;
    for (int y = 20; y < 28; ++y)
        for (int x = 13; x < 29; x += 2, ++listed) {
            Top(x, y) = BackAndForthCreatureEast;
            Game->ListedCreatures[listed] = int16_t(x | (y << 8));
        }
    Game->ListedCreatureCount = int16_t(listed);
    ScanLevel();

    for (int y = ViewY; y < ViewY + 8; ++y)
        for (int x = ViewX; x < ViewX + 8; ++x) {
            Top(x, y) = Block;
            Bottom(x, y) = Ice;
            int16_t dx = ((x + y) & 1) ? 1 : -1, dy = 0;
            uint8_t none = NoTile;
            GetSlideDirection(int16_t(x), int16_t(y), int16_t(x), int16_t(y), dx, dy, MoverObject, none);
        }
    for (int i = firstSlidingCreature; i < listed; ++i) {
        const int16_t x = int16_t(Game->ListedCreatures[i] & 0xFF), y = int16_t(Game->ListedCreatures[i] >> 8);
        Bottom(x, y) = Ice;
        int16_t dx = (i & 1) ? 1 : -1, dy = 0;
        uint8_t code = Top(x, y);
        GetSlideDirection(x, y, x, y, dx, dy, MoverCreature, code);
        Top(x, y) = code;
    }
    Game->ViewWidth = Game->ViewHeight = 9;
    Game->ViewOriginX = ViewX;
    Game->ViewOriginY = ViewY;
    BusyCount = 0;
    PauseCount = 0;
}

namespace {

void Counters(benchmark::State& state)
{
    state.counters["creatures"] = Game->CreatureList.count;
    state.counters["sliders"] = Game->SliderList.count;
}

void Tick(benchmark::State& state)
{
    BuildCrowdedLevel();
    for (auto _ : state) OnGameTimer(GameTimer);
    Counters(state);
}

// The even ticks carry the creatures' moves: the heavier half.
void EvenTick(benchmark::State& state)
{
    BuildCrowdedLevel();
    for (auto _ : state) {
        state.PauseTiming();
        if ((TickCounter & 1) == 0)
            OnGameTimer(GameTimer);
        state.ResumeTiming();
        OnGameTimer(GameTimer);
    }
    Counters(state);
}

}  // namespace

void RegisterTickBenchmarks(const char* label)
{
    const std::string suffix = std::string("/") + label;
    benchmark::RegisterBenchmark(("BM_Tick" + suffix).c_str(), Tick);
    benchmark::RegisterBenchmark(("BM_EvenTick" + suffix).c_str(), EvenTick);
}
