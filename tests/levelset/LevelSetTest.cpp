/*
 * Loads small fixture files, sound and malformed, and checks what ends up in the global Game
 * record, then does the same in outline for the shipped set. Most tests go through LoadLevelRecord
 * with a path; those for GetLevelCount and LoadLevelOrQuit first copy a fixture to the bound file
 * name, and the password tests read field areas through an open handle. SetUp gives each test a
 * new Game and an empty call log, but several loads within one test share that Game, so what an
 * earlier load left can show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../platform_files/TempDir.h"
#include "ScreenDouble.h"
#include "board/GameState.h"
#include "board/TileCode.h"
#include "form/BindingPlaces.h"
#include "levelset/LevelSet.h"
#include "res/ResourceIds.h"

namespace {

std::string Fixture(const char* name) { return std::string(QX_FIXTURE_DIR) + "/" + name + ".dat"; }

// Owns what the tests share: the Game record, the call log and a temporary folder. Load passes on
// LoadLevelRecord's result, 1 for success and 0 for refusal.
class LevelSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(AllocGameState(), 1);
        Calls.Clear();
    }
    void TearDown() override
    {
        // LinkListThatCannotGrowIsEmpty installs a resize function that fails; it must not stay in
        // place for the tests that follow.
        SetListResize(nullptr);
        FreeGameState();
    }
    // The bound data file, found by its bare name in the current folder.
    void BindDataFile(const char* fixture) { std::filesystem::copy_file(Fixture(fixture), DataFileName()); }
    int Load(const char* fixture, int16_t level) { return LoadLevelRecord(level, Fixture(fixture).c_str()); }
    TempDir dir;
};

// Takes the layer as a pointer, so the same count serves TopLayer and BottomLayer.
int Count(const TileCode* layer, TileCode code)
{
    int n = 0;
    for (int i = 0; i < BoardCells; ++i) n += layer[i] == code;
    return n;
}

TEST_F(LevelSet, LoadsEveryPartOfASoundRecord)
{
    ASSERT_EQ(Load("set3", 1), 1);
    EXPECT_EQ(Game->LevelCount, 3);
    EXPECT_EQ(Game->TimeLimit, 120);
    EXPECT_EQ(Game->QuibsRequired, 1);
    EXPECT_STREQ(Game->LevelTitle, "Alpha");
    EXPECT_STREQ(Game->LevelHint, "First hint");
    EXPECT_STREQ(Game->LevelPassword, "ALPH");
    EXPECT_EQ(Top(1, 0), HeroSouth);
    EXPECT_EQ(Top(4, 0), QuibItem);
    EXPECT_EQ(Top(1, 1), LeftFirstCreatureEast);
    EXPECT_EQ(Top(3, 2), Block);
    EXPECT_EQ(Top(0, 4), CoolingBlock);
    EXPECT_EQ(Top(31, 31), Floor);
    EXPECT_EQ(Bottom(6, 2), Trap);
    // The Trap at column 6, row 2 is the only cell of the bottom layer that is not Floor.
    EXPECT_EQ(Count(Game->BottomLayer, Floor), BoardCells - 1);
    ASSERT_EQ(Game->TrapLinkList.count, 2);
    const TrapLink& t = Game->TrapLinkList[1];
    // Comparing the five values as one vector shows the whole link when any of them is wrong.
    EXPECT_EQ((std::vector<int>{t.buttonCellX, t.buttonCellY, t.trapCellX, t.trapCellY, t.HoldFlag}),
              (std::vector<int>{5, 6, 7, 8, 0}));
    // The two links differ in HoldFlag, so giving every link the same value would fail.
    EXPECT_EQ(Game->TrapLinkList[0].HoldFlag, 1);
    ASSERT_EQ(Game->ClonerLinkList.count, 1);
    EXPECT_EQ(Game->ClonerLinkList[0].clonerCellY, 12);
    ASSERT_EQ(Game->ListedCreatureCount, 2);
    // Column 5 in the low byte and row 6 in the high byte, which makes 0x0605.
    EXPECT_EQ(Game->ListedCreatures[1], 5 | (6 << 8));

    // The last record, then one whose top layer is a single run of walls.
    ASSERT_EQ(Load("set3", 3), 1);
    EXPECT_EQ(Game->TimeLimit, 300);
    EXPECT_STREQ(Game->LevelPassword, "GAMMA1234");
    EXPECT_EQ(Game->ListedCreatureCount, 100);
    // Going back from level 3 to level 2 shows that a load does not depend on where the one before
    // it stopped.
    ASSERT_EQ(Load("set3", 2), 1);
    EXPECT_STREQ(Game->LevelPassword, "beta");
    EXPECT_EQ(Count(Game->TopLayer, Wall), BoardCells);
}

TEST_F(LevelSet, RefusesMalformedFiles)
{
    struct Case {
        const char* fixture;
        int16_t level;
        uint16_t levelCount;  // what GameState holds afterwards (999: untouched, never opened)
    } cases[] = {
        {"badmagic", 1, 0},   {"variant4", 1, 0},       {"count0", 1, 0},    {"shortheader", 1, 0},
        {"layermode2", 1, 1}, {"numbermismatch", 2, 2}, {"truncated", 1, 1}, {"badsize", 2, 2},
        {"set3", 4, 3},       {"set3", 0, 3},           {"set3", -1, 3},     {"missing", 1, 999},
        {"timeonly", 1, 1},
    };
    // The count is reset to 999 before each load, which tells a stored 0 from a value never
    // written. A bad header leaves 0; a sound header leaves its count even when the level is
    // refused, so set3 keeps 3 for level 4, 0 and -1.
    for (const Case& c : cases) {
        Game->LevelCount = 999;
        EXPECT_EQ(Load(c.fixture, c.level), 0) << c.fixture << " level " << c.level;
        EXPECT_EQ(Game->LevelCount, c.levelCount) << c.fixture;
    }
    // Values read before the failing step stay.
    Load("layermode2", 1);
    EXPECT_EQ(Game->TimeLimit, 77);
    EXPECT_EQ(Game->QuibsRequired, 3);
    Load("truncated", 1);
    EXPECT_EQ(Game->TimeLimit, 10);
    // A record that ends after its time limit: the time limit is stored, QuibsRequired not.
    Game->QuibsRequired = 5;
    Load("timeonly", 1);
    EXPECT_EQ(Game->TimeLimit, 42);
    EXPECT_EQ(Game->QuibsRequired, 5);
}

TEST_F(LevelSet, AcceptsTheFormatVariantsOfThisForm)
{
    EXPECT_EQ(Load("variant0", 1), 1);
    EXPECT_EQ(Load("set3", 1), 1);  // variant 3
    EXPECT_EQ(Load("variant4", 1), 0);
}

// Each level of the "fields" fixture holds its own special case, so a failing level number points
// to one rule of the field parser.
TEST_F(LevelSet, FieldAreaCases)
{
    ASSERT_EQ(Load("fields", 1), 1);
    EXPECT_STREQ(Game->LevelTitle, "Second");
    ASSERT_EQ(Load("fields", 2), 1);
    // This record has two password fields, SCRAM and then PLAIN, as
    // FieldAreasForThePasswordRoutines reads them; the later one stays in Game.
    EXPECT_STREQ(Game->LevelPassword, "PLAIN");

    ASSERT_EQ(Load("fields", 3), 1);  // 25 bytes: two links, the rest ignored
    ASSERT_EQ(Game->TrapLinkList.count, 2);
    EXPECT_EQ(Game->TrapLinkList[1].buttonCellX, 5);
    EXPECT_EQ(Game->TrapLinkList[1].HoldFlag, 0);

    ASSERT_EQ(Load("fields", 4), 1);  // a time field of length 1 takes the next entry's type too
    // The value is read as two bytes, low byte first: 0x2C from the field and 0x03 from the type
    // of the next entry give 0x032C, or 812. The parser still moves on by the stated length of 1,
    // so that next entry is read properly and sets the title "X".
    EXPECT_EQ(Game->TimeLimit, 0x032C);
    EXPECT_STREQ(Game->LevelTitle, "X");

    ASSERT_EQ(Load("fields", 5), 1);
    EXPECT_EQ(std::strlen(Game->LevelTitle), 63u);
    // Characters 60 to 62 are the last three of the 63 kept, which pins down where the title is
    // cut.
    EXPECT_EQ(std::string(Game->LevelTitle).substr(60), "012");

    ASSERT_EQ(Load("fields", 6), 1);
    EXPECT_STREQ(Game->LevelHint, "after the unknown ones");

    // Entries whose data runs past the area are clipped at its end.
    ASSERT_EQ(Load("fields", 7), 1);
    EXPECT_STREQ(Game->LevelTitle, "ABC");
    ASSERT_EQ(Load("fields", 8), 1);
    EXPECT_EQ(Game->QuibsRequired, 5);

    ASSERT_EQ(Load("fields", 9), 1);  // links off the board are dropped
    // The links that remain close up, so indexes 0 and 1 are both valid. Row 31 is the last one
    // still on the board.
    ASSERT_EQ(Game->TrapLinkList.count, 2);
    EXPECT_EQ(Game->TrapLinkList[0].trapCellX, 2);
    EXPECT_EQ(Game->TrapLinkList[1].trapCellY, 31);

    ASSERT_EQ(Load("fields", 10), 1);
    ASSERT_EQ(Game->ListedCreatureCount, 2);
    EXPECT_EQ(Game->ListedCreatures[0], 1 | (2 << 8));
    EXPECT_EQ(Game->ListedCreatures[1], 6 | (7 << 8));

    ASSERT_EQ(Load("fields", 11), 1);
    // Nine characters is the longest password kept.
    EXPECT_STREQ(Game->LevelPassword, "ABCDEFGHI");

    ASSERT_EQ(Load("fields", 14), 1);
    EXPECT_EQ(Game->ClonerLinkList.count, 1);

    // A later field of a type replaces the earlier one; an empty creature list empties it.
    ASSERT_EQ(Load("fields", 20), 1);
    ASSERT_EQ(Game->TrapLinkList.count, 2);
    EXPECT_EQ(Game->TrapLinkList[0].buttonCellX, 3);
    EXPECT_EQ(Game->ListedCreatureCount, 0);
}

TEST_F(LevelSet, LinkListThatCannotGrowIsEmpty)
{
    // Every attempt to grow a list now fails as if memory had run out. The load still succeeds
    // with empty link lists, and the creature list is filled as usual.
    SetListResize([](void*, size_t) -> void* { return nullptr; });
    ASSERT_EQ(Load("set3", 1), 1);
    EXPECT_EQ(Game->TrapLinkList.count, 0);
    EXPECT_EQ(Game->ClonerLinkList.count, 0);
    EXPECT_EQ(Game->ListedCreatureCount, 2);
}

// Each row names a stretch of the top layer and the code all its cells must hold. Cells count
// along the rows, 32 to a row, so the 1024 cells run from 0 to 1023. Where several rows share a
// level they check neighbouring stretches: in level 15, cells 0 to 255 are QuibItem, 256 to 511
// Water and 512 to 1023 Floor.
TEST_F(LevelSet, LayerRleCases)
{
    struct Case {
        int16_t level;
        int index;
        int cells;  // cells from index on that hold code
        TileCode code;
    } cases[] = {
        {12, 0, 4, Wall},  // codes above 0x6F load as Wall, in runs too
        {12, 4, 1, MaskedWall}, {12, 5, 1019, Floor},  // a short layer leaves the remaining cells Floor
        {13, 0, 3, Wall},       {15, 0, 256, QuibItem},  // count 0 is 256
        {15, 256, 256, Water},  {15, 512, 512, Floor},
        {16, 0, 1000, Floor},   {16, 1000, 24, Wall},  // a run beyond the last cell is cut there
        {17, 20, 40, Wall},  // runs continue across rows: column 20 of row 0 to column 27 of row 1
        {17, 60, 964, Floor},   {18, 0, 30, Wall},  // surplus bytes after the 1024th cell are ignored
        {18, 30, 994, Floor},   {19, 0, 4, MaskedWall},  // a run without its code ends the layer
        {19, 4, 1020, Floor},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load("fields", c.level), 1) << c.level;
        // Fatal, so that a wrong stretch reports its first bad cell and not hundreds of them.
        for (int i = c.index; i < c.index + c.cells; ++i)
            ASSERT_EQ(Game->TopLayer[i], c.code) << "level " << c.level << " cell " << i;
    }
    ASSERT_EQ(Load("fields", 13), 1);  // an empty bottom block: all Floor
    EXPECT_EQ(Count(Game->BottomLayer, Floor), BoardCells);
    ASSERT_EQ(Load("fields", 17), 1);
    // The run of 40 from cell 20 ends at cell 59, which is 32 + 27: column 27 of row 1 is Wall and
    // column 28 is Floor again.
    EXPECT_EQ(Top(27, 1), Wall);
    EXPECT_EQ(Top(28, 1), Floor);
}

TEST_F(LevelSet, DescramblesWithTheFixedByte)
{
    // XOR with the same byte undoes itself: 'A' is 0x41 and is stored as 0xD8, and 0xD8 ^ 0x99 is
    // 0x41 again. The zero in the middle ends the text, with one more scrambled letter behind it.
    char text[] = {char('A' ^ 0x99), char('B' ^ 0x99), char('c' ^ 0x99), 0, char('D' ^ 0x99), 0};
    DescramblePassword(text);
    EXPECT_STREQ(text, "ABc");
    EXPECT_EQ(text[4], char('D' ^ 0x99));  // nothing after the first zero byte
}

TEST_F(LevelSet, CountsLevelsOfTheBoundFile)
{
    // No file has been bound yet, and a missing file counts as no levels.
    EXPECT_EQ(GetLevelCount(), 0);
    BindDataFile("count0");
    EXPECT_EQ(GetLevelCount(), 0);
    // copy_file refuses to overwrite an existing file, so the old one has to go before the next is
    // bound.
    std::filesystem::remove(DataFileName());
    BindDataFile("set3");
    EXPECT_EQ(GetLevelCount(), 3);
}

TEST_F(LevelSet, LoadLevelOrQuitReportsOnceAndClearsTheBoard)
{
    BindDataFile("set3");
    EXPECT_EQ(LoadLevelOrQuit(2), 1);
    EXPECT_EQ(Game->Level, 2);
    EXPECT_TRUE(Calls.log.empty());
    // The board is full of walls here, and the next load fills the link lists, so the clearing
    // checked further down has something to clear.
    ASSERT_EQ(Count(Game->TopLayer, Wall), BoardCells);

    ASSERT_EQ(LoadLevelOrQuit(1), 1);
    ASSERT_GT(Game->TrapLinkList.count, 0);
    EXPECT_EQ(LoadLevelOrQuit(9), 0);
    // The requested number is stored even though the file has only 3 levels and the load fails.
    EXPECT_EQ(Game->Level, 9);
    // Comparing the whole log checks the order and also that nothing was reported twice.
    EXPECT_EQ(Calls.log,
              (std::vector<std::string>{"message " + std::string(CorruptFileMessage()),
                                        "post " + std::to_string(WM_COMMAND) + " " + std::to_string(CmdExit)}))
        << "the bound message, then the Exit command";
    EXPECT_EQ(Count(Game->TopLayer, Floor), BoardCells);
    EXPECT_EQ(Count(Game->BottomLayer, Floor), BoardCells);
    EXPECT_EQ(Game->TrapLinkList.count, 0);
    EXPECT_EQ(Game->ClonerLinkList.count, 0);
    EXPECT_EQ(Game->ListedCreatureCount, 0);
    EXPECT_NE(Game->TrapLinkList.block, nullptr);  // cleared, not freed
}

TEST_F(LevelSet, FieldAreasForThePasswordRoutines)
{
    FileHandle f = OpenSearchedFile(Fixture("set3").c_str(), FileOpenRead);
    ASSERT_NE(f, NoFile);
    ASSERT_EQ(ReadDataFileHeader(f), 3);
    std::vector<uint8_t> area(FieldAreaMaxLength);
    const char* expected[] = {"ALPH", "beta", "GAMMA1234"};
    for (uint16_t level = 1; level <= 3; ++level) {
        // Goes in as the capacity and comes back as the length of the area, so it must be set
        // again for each record. The records are read one after another through the same handle,
        // which the header read has left at the first.
        uint16_t length = FieldAreaMaxLength;
        ASSERT_EQ(ReadLevelFieldArea(f, level, area.data(), &length), 1) << level;
        char password[10] = "untouched";
        ASSERT_EQ(FindPasswordField(area.data(), length, 0, password), 1);
        EXPECT_STREQ(password, expected[level - 1]);
        // Each of these records has one password, so index 1 finds none and must leave the buffer
        // as it was.
        EXPECT_EQ(FindPasswordField(area.data(), length, 1, password), 0);
        EXPECT_STREQ(password, expected[level - 1]);
        if (level == 3) {
            // Makes sure that the capacity of 400 used below really is too small for this record.
            EXPECT_GT(length, 400);
        }
    }
    CloseFile(f);

    // The area must fit the capacity; the record must be the one asked for.
    f = OpenSearchedFile(Fixture("set3").c_str(), FileOpenRead);
    ReadDataFileHeader(f);
    // After this call record 3 is the next to be read, so the refusal below is due to the capacity
    // alone.
    ASSERT_EQ(SkipLevelRecords(f, 3), 1);
    uint16_t small = 400;
    EXPECT_EQ(ReadLevelFieldArea(f, 3, area.data(), &small), 0);
    CloseFile(f);
    f = OpenSearchedFile(Fixture("set3").c_str(), FileOpenRead);
    ReadDataFileHeader(f);
    uint16_t length = FieldAreaMaxLength;
    // Right after the header record 1 is next, so asking for 2 is refused; the routine does not
    // search ahead.
    EXPECT_EQ(ReadLevelFieldArea(f, 2, area.data(), &length), 0);
    CloseFile(f);

    // Passwords in field order, each cut to nine characters.
    f = OpenSearchedFile(Fixture("fields").c_str(), FileOpenRead);
    ReadDataFileHeader(f);
    ASSERT_EQ(SkipLevelRecords(f, 2), 1);
    length = FieldAreaMaxLength;
    ASSERT_EQ(ReadLevelFieldArea(f, 2, area.data(), &length), 1);
    char password[10];
    ASSERT_EQ(FindPasswordField(area.data(), length, 0, password), 1);
    EXPECT_STREQ(password, "SCRAM");
    ASSERT_EQ(FindPasswordField(area.data(), length, 1, password), 1);
    EXPECT_STREQ(password, "PLAIN");
    CloseFile(f);
}

TEST_F(LevelSet, ShippedSetIsPlayableShape)
{
    std::string drx = std::string(QX_BIN_DIR) + "/DRX.dat";
    FileHandle f = OpenSearchedFile(drx.c_str(), FileOpenRead);
    ASSERT_NE(f, NoFile);
    uint16_t count = ReadDataFileHeader(f);
    CloseFile(f);
    ASSERT_GE(count, 4);
    std::vector<std::string> passwords;
    for (int16_t level = 1; level <= count; ++level) {
        ASSERT_EQ(LoadLevelRecord(level, drx.c_str()), 1) << level;
        int heroes = 0;
        // The hero codes are consecutive, so the loop adds up the hero in every direction; exactly
        // one may stand on the board.
        for (TileCode c = HeroNorth; c <= HeroEast; ++c) heroes += Count(Game->TopLayer, c);
        EXPECT_EQ(heroes, 1) << level;
        EXPECT_GE(Count(Game->TopLayer, Exit), 1) << level;
        // Counts the top layer only, and exactly: neither a missing nor a surplus item passes.
        EXPECT_EQ(Count(Game->TopLayer, QuibItem), Game->QuibsRequired) << level;
        EXPECT_GE(std::strlen(Game->LevelPassword), 4u) << level;
        EXPECT_GT(std::strlen(Game->LevelTitle), 0u) << level;
        passwords.emplace_back(Game->LevelPassword);
        // x serves as the column for the top and bottom edges and as the row for the left and
        // right ones, so one loop covers all four.
        for (int x = 0; x < BoardSize; ++x) {  // closed on every side
            EXPECT_TRUE(Top(x, 0) == Wall && Top(x, 31) == Wall && Top(0, x) == Wall && Top(31, x) == Wall)
                << "level " << level;
        }
    }
    // Sorting puts equal passwords next to each other, so adjacent_find reaches the end only when
    // all of them differ.
    std::sort(passwords.begin(), passwords.end());
    EXPECT_EQ(std::adjacent_find(passwords.begin(), passwords.end()), passwords.end());
}

}  // namespace
