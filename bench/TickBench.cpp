// One game tick on a crowded level: 128 creatures roaming the upper half, 64 blocks sliding and
// bouncing on ice in the lower half, the hero walled off so that nothing ends the attempt.
#include <benchmark/benchmark.h>

#include "ScreenDouble.h"
#include "board/GameState.h"
#include "board/TileCode.h"
#include "play/LevelStart.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

namespace {

void BuildCrowdedLevel()
{
    // The rules alone are measured: the screen's stand-in keeps no record of the calls.
    Calls.recording = false;
    AllocGameState();
    ClearGameState(0);
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x)
            Top(x, y) = (x == 0 || y == 0 || x == 31 || y == 31 || y == 19) ? Wall : Floor;
    for (int y = 20; y < 31; ++y)
        for (int x = 1; x < 31; ++x)
            Top(x, y) = Ice;
    // The hero in a cell of his own.
    Top(30, 18) = HeroSouth;
    Top(29, 18) = Wall;
    Top(30, 17) = Wall;

    const TileCode kinds[] = {BackAndForthCreatureEast, LeftFirstCreatureNorth, RightFirstCreatureSouth,
                              RandomTurnCreatureWest, FireproofCreatureEast, WaterproofCreatureNorth};
    int listed = 0;
    for (int y = 2; y < 19 && listed < 128; y += 2)
        for (int x = 1; x < 30 && listed < 128; x += 2, ++listed) {
            Top(x, y) = kinds[listed % 6];
            Game->ListedCreatures[listed] = int16_t(x | (y << 8));
        }
    Game->ListedCreatureCount = int16_t(listed);
    ScanLevel();

    int sliders = 0;
    for (int y = 21; y < 31 && sliders < 64; y += 2)
        for (int x = 2; x < 30 && sliders < 64; x += 2, ++sliders) {
            Top(x, y) = Block;
            Bottom(x, y) = Ice;
            int16_t dx = (sliders & 1) ? 1 : -1, dy = 0;
            uint8_t none = NoTile;
            GetSlideDirection(int16_t(x), int16_t(y), int16_t(x), int16_t(y), dx, dy, MoverObject, none);
        }
    BusyCount = 0;
    PauseCount = 0;
}

void BM_Tick(benchmark::State& state)
{
    BuildCrowdedLevel();
    for (auto _ : state)
        OnGameTimer(GameTimer);
    state.counters["creatures"] = Game->CreatureList.count;
    state.counters["sliders"] = Game->SliderList.count;
}
BENCHMARK(BM_Tick);

// The even ticks carry the creatures' moves: the heavier half.
void BM_EvenTick(benchmark::State& state)
{
    BuildCrowdedLevel();
    for (auto _ : state) {
        state.PauseTiming();
        if ((TickCounter & 1) == 0)
            OnGameTimer(GameTimer);
        state.ResumeTiming();
        OnGameTimer(GameTimer);
    }
    state.counters["creatures"] = Game->CreatureList.count;
}
BENCHMARK(BM_EvenTick);

}  // namespace

BENCHMARK_MAIN();
