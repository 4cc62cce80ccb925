#include "PlayFixture.h"
#include "play/Creatures.h"
#include "play/Mechanisms.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

using Mechanisms = PlayTest;

TEST_F(Mechanisms, ToggleButtonSwapsBothLayersSilentlyAfterTheHeroIsDrawn)
{
    Board({"#######", "#@x=--#", "#######"});
    Begin();
    // A block pushed onto a listed wall later: the wall beneath it toggles.
    Bottom(5, 1) = ToggleWallOpen;
    Top(5, 1) = Block;
    Key(1, 0);
    EXPECT_EQ(T(3, 1), ToggleWallOpen);
    EXPECT_EQ(T(4, 1), ToggleWallClosed);
    EXPECT_EQ(B(5, 1), ToggleWallClosed) << "the wall under a block toggles too";
    EXPECT_TRUE(Sounds().empty());
    // The hero's new cell is drawn before the walls.
    auto hero = std::find(Calls.drawn.begin(), Calls.drawn.end(), std::make_pair(int16_t(2), int16_t(1)));
    auto wall = std::find(Calls.drawn.begin(), Calls.drawn.end(), std::make_pair(int16_t(3), int16_t(1)));
    EXPECT_LT(hero, wall);
}

TEST_F(Mechanisms, ACreaturePlacedOnATrapIsCaughtAtOnce)
{
    // Listed on a released trap at level start: the scan's placing springs it (no excepted cell).
    Board({"@......", ".u.....", "......."});
    Creature(3, 1, ChasingCreatureEast);
    Under(3, 1, Trap);
    TrapLinkOf(1, 1, 3, 1, 0);
    Begin();
    EXPECT_EQ(Game->CreatureList.count, 1);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 1);

    // The list operation alone puts the creature there; placing it also catches it.
    Game->TrapLinkList[0].HoldFlag = 0;
    Top(5, 2) = Trap;
    TrapLinkOf(1, 1, 5, 2, 0);
    ASSERT_EQ(AddCreature(ChasingCreatureEast, 5, 2, 1, 0, 1), 1);
    EXPECT_EQ(Game->TrapLinkList[1].HoldFlag, 0);
    Top(5, 2) = Trap;
    ASSERT_EQ(PlaceCreature(ChasingCreatureEast, 5, 2, 1, 0, 1), 1);
    EXPECT_EQ(Bottom(5, 2), Trap);
    EXPECT_EQ(Game->TrapLinkList[1].HoldFlag, 1);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 0) << "only the links of the trap entered";
}

TEST_F(Mechanisms, TrapLinksRunAndButtons)
{
    // Two buttons to one trap (links 0 and 1), and button (1,3) linked to two traps.
    Board({"@......", ".u.U...", ".u.....", ".u.U.U."});
    TrapLinkOf(1, 1, 3, 1, 1);
    TrapLinkOf(1, 2, 3, 1, 1);
    TrapLinkOf(1, 3, 3, 3, 1);
    TrapLinkOf(1, 3, 5, 3, 1);
    Begin();
    int16_t first = -1, last = -1;
    ASSERT_EQ(FindTrapLinkRun(3, 1, first, last), 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 1);
    EXPECT_EQ(FindTrapLinkRun(4, 4, first, last), 0);

    // Something on either button when a mover enters: the trap does not hold.
    Top(1, 2) = Block;
    EnterTrap(3, 1, -1, -1);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 0);
    EXPECT_EQ(Game->TrapLinkList[1].HoldFlag, 0);
    Top(1, 2) = TrapButton;
    EnterTrap(3, 1, -1, -1);
    EXPECT_EQ(Game->TrapLinkList[1].HoldFlag, 1);
    ReleaseTrap(1, 2, 0);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 0) << "either button releases the whole run";

    ReleaseTrap(1, 3, 1);
    EXPECT_EQ(Game->TrapLinkList[2].HoldFlag, 0);
    EXPECT_EQ(Game->TrapLinkList[3].HoldFlag, 1) << "only the trap of the first link";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound 9 0", "sound 9 1"}));
}

enum class Mover { Hero, Block, Creature };

class TrapFromItsButton : public PlayTest, public ::testing::WithParamInterface<Mover> {};

// A mover that steps from a linked TrapButton straight into its trap: the cell it left is no
// button held down, so the trap holds it. The hero's old cell is put back before he enters;
// a block's and a creature's still show the mover when the trap is entered.
TEST_P(TrapFromItsButton, HoldsTheMoverThatLeftTheButton)
{
    const Mover mover = GetParam();
    Board({"######", "#@uU.#", "######"});
    TrapLinkOf(2, 1, 3, 1, 0);
    if (mover == Mover::Block) {
        Top(2, 1) = Block;
        Under(2, 1, TrapButton);
    } else if (mover == Mover::Creature) {
        Top(1, 1) = Floor;
        Creature(2, 1, StraightOnlyCreatureEast);
        Under(2, 1, TrapButton);
        Top(0, 0) = HeroSouth;
    }
    Begin();
    ASSERT_EQ(Game->TrapLinkList[0].HoldFlag, 0);
    HDC dc = 0;
    int16_t x = 2, y = 1, dx = 1, dy = 0;
    switch (mover) {
    case Mover::Hero:
        Key(1, 0);
        Game->KeyedMoveMark = 0;
        Key(1, 0);
        ASSERT_EQ(Game->HeroX, 3);
        break;
    case Mover::Block: {
        // Moved on its own: a hero pushing it would step onto the button and press it.
        ButtonList list;
        ASSERT_EQ(MoveObject(dc, 2, 1, 1, 0, NoTile, &list), 1);
        ASSERT_EQ(T(3, 1), Block);
        break;
    }
    case Mover::Creature:
        ASSERT_EQ(StepCreature(dc, x, y, dx, dy, StraightOnlyCreatureEast), StepMoved);
        ASSERT_EQ(T(3, 1), StraightOnlyCreatureEast);
        break;
    }
    EXPECT_EQ(B(3, 1), Trap);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 1);

    // Held: the next step out fails.
    ButtonList list;
    x = 3, y = 1, dx = 1, dy = 0;
    switch (mover) {
    case Mover::Hero:
        Game->KeyedMoveMark = 0;
        Key(1, 0);
        EXPECT_EQ(Game->HeroX, 3);
        break;
    case Mover::Block: EXPECT_EQ(MoveObject(dc, 3, 1, 1, 0, NoTile, &list), 0); break;
    case Mover::Creature: EXPECT_EQ(StepCreature(dc, x, y, dx, dy, StraightOnlyCreatureEast), StepBlocked); break;
    }
    EXPECT_EQ(B(3, 1), Trap);
}

INSTANTIATE_TEST_SUITE_P(Movers, TrapFromItsButton, ::testing::Values(Mover::Hero, Mover::Block, Mover::Creature),
                         [](const auto& info) {
                             return std::string(info.param == Mover::Hero    ? "Hero"
                                                : info.param == Mover::Block ? "Block"
                                                                             : "Creature");
                         });

TEST_F(Mechanisms, BlockClonerSendsItsBlockOrOnlySounds)
{
    Board({"@......", "...B...", "...B#..", "......."});
    Under(1, 1, ClonerButton);
    Under(1, 2, ClonerButton);
    Under(3, 1, Cloner);
    Top(3, 1) = ClonerBlockEast;
    Under(3, 2, Cloner);
    Top(3, 2) = ClonerBlockEast;
    ClonerLinkOf(1, 1, 3, 1);
    ClonerLinkOf(1, 2, 3, 2);
    Begin();
    PressButton(0, 1, 1, 1);
    EXPECT_EQ(T(4, 1), Block);
    EXPECT_EQ(T(3, 1), ClonerBlockEast) << "the template stays";
    PressButton(0, 1, 2, 1);
    EXPECT_EQ(T(4, 2), Wall);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"sound 9 1", "sound 9 1"}));
}

TEST_F(Mechanisms, CreatureClonerMakesOneCloneUntilItHasLeft)
{
    Board({"@......", ".......", "......."});
    Under(1, 1, ClonerButton);
    Under(3, 1, Cloner);
    Top(3, 1) = RightFirstCreatureEast;
    ClonerLinkOf(1, 1, 3, 1);
    Begin();
    ASSERT_EQ(Game->CreatureList.count, 0) << "a template is not listed";
    PressButton(0, 1, 1, 0);
    PressButton(0, 1, 1, 0);
    ASSERT_EQ(Game->CreatureList.count, 1);
    EXPECT_EQ(Game->CreatureList[0].dx, 1);
    EXPECT_EQ(Calls.invalidated, (std::vector<std::pair<int16_t, int16_t>>{{4, 1}}));
    Tick(2);  // the clone leaves in the direction it faces; the image stays
    EXPECT_EQ(T(4, 1), RightFirstCreatureEast);
    EXPECT_EQ(T(3, 1), RightFirstCreatureEast);
    PressButton(0, 1, 1, 0);
    EXPECT_EQ(Game->CreatureList.count, 2) << "the earlier clone in front does not block";
}

TEST_F(Mechanisms, CoolingBlockClonerSendsItsBlockAndKeepsItsBottom)
{
    Board({"@......", ".......", "...k...", "......."});
    Under(1, 1, ClonerButton);
    Under(3, 2, ClonerBlockSouth);
    ClonerLinkOf(1, 1, 3, 2);
    Begin();
    PressButton(0, 1, 1, 1);
    EXPECT_EQ(T(3, 3), CoolingBlock);
    EXPECT_EQ(T(3, 2), CoolingBlock);
    EXPECT_EQ(B(3, 2), ClonerBlockSouth);
}

TEST_F(Mechanisms, TurnAroundButtonReversesStraightOnlyCreaturesEvenStopped)
{
    Board({"@.....", "......", "#.....", "......"});
    Creature(1, 2, StraightOnlyCreatureWest);  // against the wall: stops
    Creature(5, 3, LeftFirstCreatureNorth);
    Begin();
    Tick(2);
    ASSERT_EQ(Game->CreatureList[0].dx, 0) << "stopped";
    ReverseStraightOnlyCreatures(0, 1);
    EXPECT_EQ(Game->CreatureList[0].dx, 1);
    EXPECT_EQ(Game->CreatureList[0].code, StraightOnlyCreatureEast);
    EXPECT_EQ(Game->CreatureList[1].code, T(Game->CreatureList[1].x, Game->CreatureList[1].y))
        << "other kinds are left alone";
    Tick(2);
    EXPECT_EQ(T(2, 2), StraightOnlyCreatureEast);
}

TEST_F(Mechanisms, TeleportOrderWrapsFromTheFirstToTheLast)
{
    Board({"@.......", ".o..o...", "........", ".o......"});
    Begin();
    ASSERT_EQ(Game->TeleportList.count, 3);
    int16_t x = 1, y = 1;  // T1: tries T3, then T2
    TeleportMover(0, x, y, 1, 0, MoverObject);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(int16_t(1), int16_t(3)));
    Top(1, 3) = Block;  // T3 covered
    x = 1;
    y = 1;
    TeleportMover(0, x, y, 1, 0, MoverObject);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(int16_t(4), int16_t(1)));
    x = 2;
    y = 2;  // not a teleport: stays
    TeleportMover(0, x, y, 1, 0, MoverObject);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(int16_t(2), int16_t(2)));
}

TEST_F(Mechanisms, TileSheetPositions)
{
    EXPECT_EQ(TileSheetPosition(0x38).x, 96);
    EXPECT_EQ(TileSheetPosition(0x38).y, 256);
    EXPECT_EQ(TileSheetPosition(0xCF).x, 384);
    EXPECT_EQ(TileSheetPosition(0xCF).y, 480);
}
