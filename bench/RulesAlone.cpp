// bench_tick: the ticks with the rules alone. The screen side is the tests' recording stand-in,
// with its recording off, so only the rules' own work is measured.
#include <benchmark/benchmark.h>

#include "CrowdedLevel.h"
#include "ScreenDouble.h"

int main(int argc, char** argv)
{
    Calls.recording = false;
    benchmark::Initialize(&argc, argv);
    RegisterTickBenchmarks("rules");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
