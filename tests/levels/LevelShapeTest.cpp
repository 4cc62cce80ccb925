// The shipped level set read with the game's own reader: the set matches the program's binding
// values and its solutions file, and every level's links, creature list, hint and password are
// made the way the rules need them (a wrong link or an unlisted creature loads without complaint
// and only shows in play).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "SolutionFile.h"
#include "board/GameState.h"
#include "board/TileCode.h"
#include "form/BindingPlaces.h"
#include "levelset/LevelSet.h"
#include "Files.h"

namespace {

// Opens the set once per test to learn its level count, which bounds the loops below. The tests
// then call Load for each level and look at the global Game record, so whatever they need from one
// level must be collected before the next Load frees it.
class ShippedSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(AllocGameState(), 1);
        // Only the header is read through this handle; LoadLevelRecord is given the file's name
        // and not the handle.
        FileHandle f = OpenSearchedFile(QX_DRX, FileOpenRead);
        ASSERT_NE(f, NoFile) << QX_DRX;
        count_ = ReadDataFileHeader(f);
        CloseFile(f);
        // With a count of zero the level loops would run no checks and pass. A fatal failure in
        // SetUp keeps the test body from running.
        ASSERT_GT(count_, 0);
    }
    void TearDown() override { FreeGameState(); }

    // Each level on a fresh record, as the level start gives it: nothing stays from the level before.
    void Load(int level)
    {
        FreeGameState();
        ASSERT_EQ(AllocGameState(), 1);
        ASSERT_EQ(LoadLevelRecord(int16_t(level), QX_DRX), 1) << "level " << level;
    }

    // The range holds 36 codes, nine kinds of four codes each: 0x40 to 0x43 are the first kind,
    // 0x60 to 0x63 the last.
    static bool IsCreature(TileCode c) { return c >= 0x40 && c <= 0x63; }
    static int CountOf(TileCode code, bool bottom = false)
    {
        int n = 0;
        // Each comparison adds 0 or 1.
        for (int i = 0; i < BoardCells; ++i) n += (bottom ? Game->BottomLayer[i] : Game->TopLayer[i]) == code;
        return n;
    }
    // Looks at both layers because a button or trap may lie under something else. The bounds are
    // tested first, so link coordinates can be passed in unchecked and a cell off the board simply
    // counts as no match.
    static bool Either(int x, int y, TileCode code)
    {
        return x >= 0 && x < BoardSize && y >= 0 && y < BoardSize && (Top(x, y) == code || Bottom(x, y) == code);
    }

    uint16_t count_ = 0;
};

TEST_F(ShippedSet, MatchesTheProgramAndItsSolutions)
{
    EXPECT_EQ(count_, LastLevel(1));
    // Strictly below the count, so the transition level cannot be the last one.
    EXPECT_LT(TransitionLevel(1), count_);
    std::vector<Solution> solutions = ReadSolutions(QX_SOLUTIONS);
    // Fatal, since the loop below pairs solutions with levels by position.
    ASSERT_EQ(solutions.size(), count_);
    // Index 0 must be level 1, index 1 level 2 and so on. A line that did not parse has level 0
    // and fails here as well.
    for (size_t i = 0; i < solutions.size(); ++i)
        EXPECT_EQ(solutions[i].level, int(i + 1)) << "solutions.txt line " << solutions[i].line;
}

TEST_F(ShippedSet, PasswordsAreFourCapitalsAndUnique)
{
    std::set<std::string> seen;
    for (int level = 1; level <= count_; ++level) {
        Load(level);
        std::string password = Game->LevelPassword;
        EXPECT_EQ(password.size(), 4u) << "level " << level;
        for (char c : password)
            EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c))) << "level " << level << ": " << password;
        // insert reports false in second when the password came up in an earlier level; the
        // comparison is case-sensitive.
        EXPECT_TRUE(seen.insert(password).second) << "level " << level << " repeats " << password;
    }
}

TEST_F(ShippedSet, HintSpotsHaveAHint)
{
    for (int level = 1; level <= count_; ++level) {
        Load(level);
        // The two calls cover the top and the bottom layer, so a hint spot that starts covered
        // also needs a text. A hint without a spot is allowed.
        if (CountOf(HintSpot) + CountOf(HintSpot, true) > 0) {
            EXPECT_GT(std::strlen(Game->LevelHint), 0u) << "level " << level;
        }
    }
}

// Every creature that is not a cloner's template moves, so it must be listed once; every entry
// must name one.
TEST_F(ShippedSet, CreatureListNamesEveryMovingCreature)
{
    for (int level = 1; level <= count_; ++level) {
        Load(level);
        std::set<int> listed;
        for (int i = 0; i < Game->ListedCreatureCount; ++i) {
            // An entry packs the column into the low byte and the row into the next: 0x0605 is
            // column 5, row 6.
            int x = Game->ListedCreatures[i] & 0xFF, y = (Game->ListedCreatures[i] >> 8) & 0xFF;
            // Fatal, because Top and Bottom are called with these coordinates next.
            ASSERT_LT(x, BoardSize);
            ASSERT_LT(y, BoardSize);
            // A creature on a Cloner is a template and must stay off the list.
            EXPECT_TRUE(IsCreature(Top(x, y)) && Bottom(x, y) != Cloner)
                << "level " << level << ": entry (" << x << ", " << y << ")";
            EXPECT_TRUE(listed.insert(CellIndex(x, y)).second) << "level " << level << ": twice";
        }
        // The other direction: the loop above went from the list to the board, this one goes from
        // the board to the list and finds creatures that were left out.
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x)
                if (IsCreature(Top(x, y)) && Bottom(x, y) != Cloner) {
                    EXPECT_EQ(listed.count(CellIndex(x, y)), 1u)
                        << "level " << level << ": creature at (" << x << ", " << y << ") never moves";
                }
    }
}

TEST_F(ShippedSet, EveryButtonTrapAndClonerIsLinked)
{
    for (int level = 1; level <= count_; ++level) {
        Load(level);
        // Cells named by the links, kept as cell indexes. As these are sets, two buttons that lead
        // to one trap count as one trap, which is allowed.
        std::set<int> trapButtons, traps, clonerButtons;
        for (int i = 0; i < Game->TrapLinkList.count; ++i) {
            const TrapLink& t = Game->TrapLinkList[i];
            EXPECT_TRUE(Either(t.buttonCellX, t.buttonCellY, TrapButton))
                << "level " << level << " trap link " << i;
            EXPECT_TRUE(Either(t.trapCellX, t.trapCellY, Trap)) << "level " << level << " trap link " << i;
            trapButtons.insert(CellIndex(t.buttonCellX, t.buttonCellY));
            traps.insert(CellIndex(t.trapCellX, t.trapCellY));
        }
        for (int i = 0; i < Game->ClonerLinkList.count; ++i) {
            const ClonerLink& c = Game->ClonerLinkList[i];
            EXPECT_TRUE(Either(c.buttonCellX, c.buttonCellY, ClonerButton))
                << "level " << level << " cloner link " << i;
            int x = c.clonerCellX, y = c.clonerCellY;
            // Either checks bounds by itself, but Top and Bottom are called directly below, so a
            // cell off the board has to stop the test here.
            ASSERT_TRUE(x >= 0 && x < BoardSize && y >= 0 && y < BoardSize);
            // A template takes one of three forms: a creature on a Cloner, a block code on a
            // Cloner, or a CoolingBlock with the block code beneath it. In the last form no Cloner
            // code shows on either layer.
            bool creature = Bottom(x, y) == Cloner && IsCreature(Top(x, y));
            bool block = Bottom(x, y) == Cloner && IsClonerBlockCode(Top(x, y));
            bool cooling = Top(x, y) == CoolingBlock && IsClonerBlockCode(Bottom(x, y));
            EXPECT_TRUE(creature || block || cooling)
                << "level " << level << ": cloner link " << i << " has no template";
            clonerButtons.insert(CellIndex(c.buttonCellX, c.buttonCellY));
        }
        // Now from the board back to the links: a button or trap that no link names is reported
        // with its position.
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x) {
                int at = CellIndex(x, y);
                if (Either(x, y, TrapButton)) {
                    EXPECT_EQ(trapButtons.count(at), 1u)
                        << "level " << level << ": button (" << x << ", " << y << ")";
                }
                if (Either(x, y, Trap)) {
                    EXPECT_EQ(traps.count(at), 1u) << "level " << level << ": trap (" << x << ", " << y << ")";
                }
                if (Either(x, y, ClonerButton)) {
                    EXPECT_EQ(clonerButtons.count(at), 1u)
                        << "level " << level << ": button (" << x << ", " << y << ")";
                }
            }
    }
}

// The set teaches every element somewhere: each of these codes stands in at least one level.
TEST_F(ShippedSet, EveryElementAppears)
{
    // Collects codes across the whole set, so an element needs to occur in just one level, on
    // either layer.
    std::set<int> present;
    for (int level = 1; level <= count_; ++level) {
        Load(level);
        for (int i = 0; i < BoardCells; ++i) {
            TileCode t = Game->TopLayer[i], b = Game->BottomLayer[i];
            // Rounds a creature on the top layer down to the first of its kind's four codes, so
            // that any of the four counts: 0x47 is 0x40 + 7, 7 / 4 * 4 is 4, and 0x44 goes in.
            // Other codes go in unchanged.
            present.insert(IsCreature(t) ? 0x40 + (t - 0x40) / 4 * 4 : t);
            present.insert(b);
        }
    }
    const TileCode elements[] = {
        QuibItem,
        Socket,
        Exit,
        KeyCyan,
        KeyRed,
        KeyGreen,
        KeyYellow,
        DoorCyan,
        DoorRed,
        DoorGreen,
        DoorYellow,
        Block,
        Water,
        Fire,
        Flippers,
        FireBoots,
        IceBoots,
        ForceFloorBoots,
        Ice,
        IceCornerNorthWest,
        IceCornerNorthEast,
        IceCornerSouthEast,
        IceCornerSouthWest,
        ForceFloorSouth,
        ForceFloorNorth,
        ForceFloorEast,
        ForceFloorWest,
        ForceFloorRandom,
        Soil,
        ThinWallNorth,
        ThinWallWest,
        ThinWallSouth,
        ThinWallEast,
        ThinWallSouthEast,
        ToggleWallClosed,
        ToggleWallOpen,
        ToggleButton,
        TrapButton,
        Trap,
        ClonerButton,
        Cloner,
        TurnAroundButton,
        Teleport,
        Bomb,
        Thief,
        HintSpot,
        DisguisedPassage,
        DisguisedWall,
        BumpRevealedWall,
        SingleUseFloor,
        CreatureProofFloor,
        CoolingBlock,
        0x40,
        0x44,
        0x48,
        0x4C,
        0x50,
        0x54,
        0x58,
        0x5C,
        0x60,  // the nine creature kinds
    };
    // Each missing code is reported on its own, so one run shows the whole gap.
    for (TileCode code : elements)
        EXPECT_EQ(present.count(code), 1u) << "no level has code 0x" << std::hex << int(code);
}

}  // namespace
