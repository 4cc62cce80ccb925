// The other form of the program: one pushable object, code 0x38 inert, presses during the move.
#include "PlayFixture.h"
#include "form/FormData.h"
#include "play/Mechanisms.h"
#include "play/ObjectMoves.h"
#include "play/Tick.h"

using UnpatchedForm = PlayTest;

TEST_F(UnpatchedForm, RunsOverTheOtherFormsBlock)
{
    // Both switches must be off in this program, or the expectations below belong to the other
    // form.
    ASSERT_FALSE(FormSwitchOn(DeferredButtonPresses));
    ASSERT_FALSE(FormSwitchOn(ObjectRowPushes));
}

TEST_F(UnpatchedForm, Code38StopsTheHeroAndCreaturesAndIsNeverMoved)
{
    Board({"#####", "#@k.#", "#.k.#", "#...#", "#####"});
    Creature(2, 3, StraightOnlyCreatureNorth);
    Begin();
    // The floor at (3,1) is free, so it is the tile itself that stops him and not something behind
    // it.
    Key(1, 0);
    EXPECT_EQ(Game->HeroX, 1);
    EXPECT_EQ(T(2, 1), CoolingBlock);
    EXPECT_EQ(T(3, 1), Floor);
    Tick(2);
    EXPECT_EQ(T(2, 2), CoolingBlock);
    EXPECT_EQ(Game->CreatureList[0].y, 3) << "the creature is blocked, nothing is pushed";
    EXPECT_EQ(Game->CreatureList[0].dy, 0);
}

TEST_F(UnpatchedForm, PushedBlockOntoAToggleButtonTogglesOnceAfterTheHeroMoved)
{
    Board({"#######", "#@Bx.=#", "#######"});
    Begin();
    Key(1, 0);
    EXPECT_EQ(T(3, 1), Block);
    // One toggle opens the closed wall; a second press would have shut it again.
    EXPECT_EQ(T(5, 1), ToggleWallOpen);
    EXPECT_EQ(Game->HeroX, 2);
    // The press waits for the hero: his new cell is drawn before the wall.
    auto hero = std::find(Calls.drawn.begin(), Calls.drawn.end(), std::make_pair(int16_t(2), int16_t(1)));
    auto wall = std::find(Calls.drawn.begin(), Calls.drawn.end(), std::make_pair(int16_t(5), int16_t(1)));
    EXPECT_LT(hero, wall);
}

TEST_F(UnpatchedForm, SlidingBlockReleasesATrapDuringItsStep)
{
    Board({"@......", ".B_u...", "...U..."});
    Under(1, 1, Ice);
    TrapLinkOf(3, 1, 3, 2, 1);
    Begin();
    uint8_t none = NoTile;
    int16_t dx = 1, dy = 0;
    // The block is set sliding east by hand: tick 1 takes it from (1,1) to (2,1), tick 2 to the
    // button at (3,1).
    GetSlideDirection(1, 1, 1, 1, dx, dy, MoverObject, none);
    Tick();  // onto the ice
    Tick();  // onto the button: pressed inside the move
    EXPECT_EQ(T(3, 1), Block);
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 0);
    EXPECT_EQ(Calls.Lines("sound 9 0").size(), 1u);
}

TEST_F(UnpatchedForm, BlockOnAClonerTemplateCodeCanBePushed)
{
    Board({"#####", "#@B.#", "#####"});
    Under(2, 1, ClonerBlockSouth);
    Begin();
    // The push succeeds and only the hero's own step fails afterwards, so the block has moved
    // although he has not.
    Key(1, 0);
    EXPECT_EQ(T(3, 1), Block);
    EXPECT_EQ(T(2, 1), ClonerBlockSouth) << "the code beneath comes up and bars the hero";
    EXPECT_EQ(Game->HeroX, 1);
}

TEST_F(UnpatchedForm, TeleportExitFacingCode38IsSkipped)
{
    Board({"#########", "#.ok....#", "#.....@o#", "#.o.....#", "#########"});
    Begin();
    Top(6, 2) = HeroEast;
    // Going east through (7,2), he would leave (2,1) onto the tile at (3,1), which he can neither
    // enter nor push. The cell east of (2,3) is floor.
    Key(1, 0);
    // T1 (2,1) faces the inert tile; T3 (2,3) is next.
    EXPECT_EQ(Game->HeroX, 2);
    EXPECT_EQ(Game->HeroY, 3);
    EXPECT_EQ(T(3, 1), CoolingBlock);
}

TEST_F(UnpatchedForm, BlockClonerPressesTheButtonItsCloneLandsOn)
{
    Board({"@......", "...B...", "...=..."});
    Under(1, 1, ClonerButton);
    Under(3, 1, Cloner);
    Top(3, 1) = ClonerBlockEast;
    Top(4, 1) = ToggleButton;
    ClonerLinkOf(1, 1, 3, 1);
    Begin();
    // The whole chain runs inside this call, with no tick: the cloner at (3,1) puts a block on
    // (4,1), and that presses the toggle button.
    PressButton(0, 1, 1, 1);
    EXPECT_EQ(T(4, 1), Block);
    EXPECT_EQ(T(3, 2), ToggleWallOpen);
    EXPECT_EQ(T(3, 1), ClonerBlockEast);
}
