/*
 * Checks when a mover may leave a cell, as decided by the tile beneath it. Twelve tile and
 * direction cases are crossed with three movers, giving 36 runs; each mover goes through its own
 * move function, and the outcome is reduced to one flag so that all three share the checks that
 * follow. A last test covers a push in which the block may leave but the hero may not follow.
 */
#include <string>
#include <tuple>

#include "PlayFixture.h"
#include "play/Creatures.h"
#include "play/ObjectMoves.h"

namespace {

struct LeaveCase {
    // Becomes the front of the generated test name, so it must be unique and use only characters
    // GoogleTest accepts there.
    const char* name;
    TileCode under;  // the bottom code of the mover's cell
    int16_t dx, dy;
    bool leaves;
};

enum class Mover { Hero, Block, Creature };

const char* MoverName(Mover m) { return m == Mover::Hero ? "Hero" : m == Mover::Block ? "Block" : "Creature"; }
// GoogleTest finds PrintTo through the namespace of the argument's type, so both overloads must
// stay beside their types.
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(Mover m, std::ostream* os) { *os << MoverName(m); }

}  // namespace

class LeavingACell : public PlayTest, public ::testing::WithParamInterface<std::tuple<LeaveCase, Mover>> {};

// Every mover leaves a thin-wall cell only through an open edge; no other tile is tested on
// the way out.
TEST_P(LeavingACell, ThroughTheEdgeItsBottomAllows)
{
    const auto [c, mover] = GetParam();
    if (mover == Mover::Hero) {
        Board({".....", ".....", "..@..", ".....", "....."});
    } else {
        // The hero is parked at (0,0), out of the way of any single step from (2,2).
        Board({"@....", ".....", ".....", ".....", "....."});
        if (mover == Mover::Block)
            Top(2, 2) = Block;
        else
            Creature(2, 2, StraightOnlyCreatureNorth);
    }
    Under(2, 2, c.under);
    Begin();

    // A creature that steps is turned towards its step, so (1,0) makes the north code an east one;
    // a refused creature must still show north.
    const TileCode code = mover == Mover::Block ? Block : SetDirection(StraightOnlyCreatureNorth, c.dx, c.dy);
    int16_t moved = 0;
    if (mover == Mover::Hero) {
        Key(c.dx, c.dy);
        moved = Game->HeroX != 2 || Game->HeroY != 2;
    } else if (mover == Mover::Block) {
        ButtonList list;
        moved = MoveObject(0, 2, 2, c.dx, c.dy, NoTile, &list);
    } else {
        int16_t x = 2, y = 2, dx = c.dx, dy = c.dy;
        moved = StepCreature(0, x, y, dx, dy, code) == StepMoved;
    }

    const int16_t nx = int16_t(2 + c.dx), ny = int16_t(2 + c.dy);
    if (c.leaves) {
        EXPECT_TRUE(moved);
        EXPECT_EQ(T(2, 2), c.under) << "the cell left shows its tile again";
        // Leaving lifts the tile beneath into the top layer and puts plain floor under it.
        EXPECT_EQ(B(2, 2), Floor);
        if (mover != Mover::Hero) {
            EXPECT_EQ(T(nx, ny), code);
        }
    } else {
        EXPECT_FALSE(moved);
        EXPECT_EQ(B(2, 2), c.under);
        EXPECT_EQ(T(nx, ny), Floor);
        if (mover != Mover::Hero) {
            EXPECT_EQ(T(2, 2), mover == Mover::Block ? Block : StraightOnlyCreatureNorth);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, LeavingACell,
    ::testing::Combine(::testing::Values(LeaveCase{"NorthWallNorth", ThinWallNorth, 0, -1, false},
                                         LeaveCase{"NorthWallSouth", ThinWallNorth, 0, 1, true},
                                         LeaveCase{"WestWallWest", ThinWallWest, -1, 0, false},
                                         LeaveCase{"WestWallEast", ThinWallWest, 1, 0, true},
                                         LeaveCase{"SouthWallSouth", ThinWallSouth, 0, 1, false},
                                         LeaveCase{"EastWallEast", ThinWallEast, 1, 0, false},
                                         LeaveCase{"EastWallNorth", ThinWallEast, 0, -1, true},
                                         LeaveCase{"SouthEastWallSouth", ThinWallSouthEast, 0, 1, false},
                                         LeaveCase{"SouthEastWallEast", ThinWallSouthEast, 1, 0, false},
                                         LeaveCase{"SouthEastWallNorth", ThinWallSouthEast, 0, -1, true},
                                         LeaveCase{"SouthEastWallWest", ThinWallSouthEast, -1, 0, true},
                                         LeaveCase{"IceCornerIsNotTestedOnLeaving", IceCornerNorthWest, 0, -1,
                                                   true}),
                       ::testing::Values(Mover::Hero, Mover::Block, Mover::Creature)),
    [](const auto& info) {
        // Joins both names, for example NorthWallNorthHero.
        return std::string(std::get<0>(info.param).name) + MoverName(std::get<1>(info.param));
    });

using Leaving = PlayTest;

// The block leaves through its cell's open edge, but the hero behind it would cross the wall:
// he stays, and the button under the block is not pressed.
TEST_F(Leaving, BlockPushedOffAThinWallFromTheWalledSideMovesAloneAndPressesNothing)
{
    Board({"######", "#@Bu.#", "#...U#", "######"});
    // The block goes out eastwards, where this wall is open; the hero, coming from (1,1), would
    // have to cross the closed west edge.
    Under(2, 1, ThinWallWest);
    // The hold flag starts at 1 because a pressed button would clear it to 0, which is how a press
    // would show.
    TrapLinkOf(3, 1, 4, 2, 1);
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(3, 1), Block);
    EXPECT_EQ(B(3, 1), TrapButton);
    EXPECT_EQ(T(2, 1), ThinWallWest);
    EXPECT_EQ(Game->HeroX, 1);
    EXPECT_EQ(T(1, 1), HeroEast);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 1) << "the button was not pressed";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound 5 1"}));
}
