// Turns, facings and the random generator.
#include <gtest/gtest.h>

#include "board/GameState.h"

namespace {

// Steps are compared as whole dx, dy pairs, and Apply wraps the turn functions, which answer
// through two output pointers, so that turns can be chained and nested. The direction tests then
// tie those steps to the facing held in the tile codes. The random tests work on the shared
// RandomState, and each sets it, directly or through SeedRandom, before relying on it, so they do
// not depend on the order they run in.
struct Step {
    int16_t dx, dy;
    bool operator==(const Step&) const = default;
};
constexpr Step kNorth{0, -1}, kWest{-1, 0}, kSouth{0, 1}, kEast{1, 0};

// The output starts as the caller's marker value, so a turn function that writes nothing hands the
// marker back. The default 99, 99 cannot be mistaken for a real turn.
Step Apply(void (*turn)(int16_t, int16_t, int16_t*, int16_t*), Step s, Step before = {99, 99})
{
    Step out = before;
    turn(s.dx, s.dy, &out.dx, &out.dy);
    return out;
}

TEST(Directions, QuarterTurnsAndReversal)
{
    struct Case {
        Step from, left, right, back;
    };
    const Case cases[] = {
        {kNorth, kWest, kEast, kSouth},
        {kWest, kSouth, kNorth, kEast},
        {kSouth, kEast, kWest, kNorth},
        {kEast, kNorth, kSouth, kWest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from.dx << "," << c.from.dy);
        EXPECT_EQ(Apply(TurnLeft, c.from), c.left);
        EXPECT_EQ(Apply(TurnRight, c.from), c.right);
        EXPECT_EQ(Apply(TurnBack, c.from), c.back);
        Step s = c.from;
        // Four left turns must close the circle: north, west, south, east, north.
        for (int i = 0; i < 4; ++i) s = Apply(TurnLeft, s);
        EXPECT_EQ(s, c.from);
        EXPECT_EQ(Apply(TurnBack, Apply(TurnBack, c.from)), c.from);
    }
}

TEST(Directions, OtherStepsLeaveTheTurnOutputsAlone)
{
    // Step{2, 0} lies along an axis yet is refused by the left and right turns, which accept unit
    // steps and not mere directions.
    for (Step odd : {Step{0, 0}, Step{1, 1}, Step{2, 0}, Step{-1, -1}}) {
        EXPECT_EQ(Apply(TurnLeft, odd, {7, -7}), (Step{7, -7}));
        EXPECT_EQ(Apply(TurnRight, odd, {7, -7}), (Step{7, -7}));
        EXPECT_EQ(SetDirection(ChasingCreatureWest, odd.dx, odd.dy), ChasingCreatureWest);
    }
    // TurnBack is the exception: it negates a step that the other two ignore.
    EXPECT_EQ(Apply(TurnBack, {2, 0}), (Step{-2, 0}));
}

TEST(Directions, SetDirectionAndDirectionOf)
{
    // The index here is the facing number added to a kind's north code: 0 north, 1 west, 2 south,
    // 3 east. Reordering this array breaks the sums below.
    const Step steps[4] = {kNorth, kWest, kSouth, kEast};
    for (int f = 0; f < 4; ++f) {
        // Upper six bits kept, Facing bits replaced.
        EXPECT_EQ(SetDirection(RightFirstCreatureEast, steps[f].dx, steps[f].dy), RightFirstCreatureNorth + f);
        EXPECT_EQ(SetDirection(HeroSouth, steps[f].dx, steps[f].dy), HeroNorth + f);
        for (int k = 0; k < CreatureKindCount; ++k) {
            Step out{5, 5};
            // Four consecutive codes belong to a kind, so k = 2 and f = 3 give 0x40 + 8 + 3 =
            // 0x4B, expected to step east.
            ASSERT_EQ(DirectionOf(TileCode(0x40 + 4 * k + f), &out.dx, &out.dy), 1);
            EXPECT_EQ(out, steps[f]);
        }
    }
    // Only creature codes have a direction here.
    for (int code : {0x00, 0x3F, 0x64, 0x6C, 0x6F, 0xFF}) {
        Step out{5, 5};
        EXPECT_EQ(DirectionOf(TileCode(code), &out.dx, &out.dy), 0) << code;
        EXPECT_EQ(out, (Step{5, 5}));
    }
}

TEST(Random, SeededZeroDrawsThirtyEightThenRandomBelowFourGivesTwo)
{
    RandomState = 0;
    // From state 0 one step gives 0 * 214013 + 2531011 = 0x269EC3, and its bits from sixteen up
    // are 0x26 = 38.
    EXPECT_EQ(RandomDraw(), 38);
    EXPECT_EQ(RandomState, 2531011u);
    RandomState = 0;
    // The same draw of 38 leaves 2 when divided by 4, and the state shows that one draw was spent.
    EXPECT_EQ(RandomBelow(4), 2);
    EXPECT_EQ(RandomState, 2531011u);
}

TEST(Random, FollowsTheGeneratorAndKeepsBitsSixteenToThirty)
{
    // The largest state makes the first multiplication wrap: the next state is 2531011 - 214013 =
    // 2316998, and the first draw is 35.
    RandomState = 0xFFFFFFFFu;
    uint32_t s = 0xFFFFFFFFu;
    for (int i = 0; i < 1000; ++i) {
        s = s * 214013u + 2531011u;
        int16_t d = RandomDraw();
        // Masking off bit 31 of the state keeps the draw within 0 to 32767, so it fits int16_t
        // without turning negative.
        ASSERT_EQ(d, int16_t((s >> 16) & 0x7FFF)) << i;
        ASSERT_GE(d, 0);
    }
}

TEST(Random, SeedKeepsTheLowSixteenBitsOfTheClock)
{
    SeedRandom(0x12345678u);
    EXPECT_EQ(RandomState, 0x5678u);
    SeedRandom(0xFFFF0000u);
    EXPECT_EQ(RandomState, 0u);
}

TEST(Random, RandomBelowStaysInRange)
{
    RandomState = 1234;
    for (int i = 0; i < 2000; ++i) {
        // Limits cycle through 1 to 7: i = 6 gives 7 and i = 7 starts again at 1.
        uint16_t n = uint16_t(1 + i % 7);
        ASSERT_LT(RandomBelow(n), n);
    }
    EXPECT_EQ(RandomBelow(1), 0);
    EXPECT_EQ(RandomBelow(0), 0);  // no division by zero
}

}  // namespace
