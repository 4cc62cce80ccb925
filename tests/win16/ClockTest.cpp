// The real clock: GetTickCount counts from the start of the system, so the game's random seed
// differs from run to run instead of being the few milliseconds a program takes to start.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

#include "win16.h"

TEST(RealClock, TickCountIsTheTimeSinceTheSystemStarted)
{
    double up = 0;
    std::ifstream("/proc/uptime") >> up;
    ASSERT_GT(up, 0.0);
    const uint32_t expected = uint32_t(uint64_t(up * 1000.0));
    const int32_t difference = int32_t(GetTickCount() - expected);  // wrap-around safe
    EXPECT_LT(difference < 0 ? -difference : difference, 5000) << "uptime " << up << " s";
}
