// Opening a level set: the signature check, the records, the score file, the info file, the
// level panels and the ".qxl" offer.
#include "Conversions.h"
#include "ManagerFixture.h"
#include "ui_MainUnit.h"

#include <QAccessible>
#include <QGroupBox>
#include <QListView>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <cerrno>

namespace {

// A record with empty layers and a time limit and quib count that are not zero, so a test that
// needs zeros passes them.
TestRecord Level(uint16_t n, std::vector<TestField> fields, uint16_t time = 100, uint16_t quibs = 3)
{
    TestRecord r;
    r.Number = n;
    r.Time = time;
    r.Quibs = quibs;
    r.Fields = std::move(fields);
    return r;
}

// Opens sets with the rename offer switched off, so Messages holds what the open itself reports.
// The option can be set only after Start, because it lives in the main window.
class OpenSet : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        Start();
        SetOption(&TManagerSettings::FShowRenameDlg, false);
    }
    // Gives an empty text when no message came, so a comparison fails normally instead of reading
    // the back of an empty vector.
    std::string LastMessage() const { return Messages.empty() ? "" : Messages.back().Text; }
};

TEST_F(OpenSet, AcceptsOnlyTheTwoSignaturesOfTheManagersCheck)
{
    // The low word must be 0xAAAC and the high word 0x0002 or 0x0102. The refused values each miss
    // one of these, such as 0x0003 in the high word or 0xAAAD in the low one.
    const std::pair<uint32_t, bool> cases[] = {{0x0002AAAC, true},  {0x0102AAAC, true},  {0x0000AAAC, false},
                                               {0x0001AAAC, false}, {0x0003AAAC, false}, {0x0002AAAD, false}};
    for (auto [signature, accepted] : cases) {
        // Messages collects over the whole test, so it is emptied before each open for the count
        // to belong to one case.
        Messages.clear();
        Open(MakeSet("s.qxl", {Level(1, {Title("One")})}, signature));
        EXPECT_EQ(Messages.size(), accepted ? 0u : 1u) << std::hex << signature;
        EXPECT_EQ(ListEntries().size(), accepted ? 1u : 0u) << std::hex << signature;
        if (!accepted) {
            EXPECT_EQ(LastMessage(), "Invalid levelset file!");
        }
    }
    // Fewer than six bytes: the signature counts as 0.
    WriteFile(Dir / "short.qxl", std::string("\xAC\xAA\x02\x00\x01", 5));
    Messages.clear();
    Open((Dir / "short.qxl").string());
    EXPECT_EQ(LastMessage(), "Invalid levelset file!");
    // The five bytes begin with the accepted 0x0002AAAC, so a value of 0 shows that the length of
    // the file decided, not its content.
    EXPECT_EQ(CurrentLevelSet.Signature, 0u);
}

TEST_F(OpenSet, BadSignatureKeepsTheButtonsAndTheLastSetsData)
{
    Open(MakeSet("good.qxl", {Level(1, {Title("One")})}));
    ASSERT_TRUE(MainForm->ui->Play->isEnabled());
    // The refused set empties the list, but the check comes before anything else of the old set is
    // touched: Play stays enabled and the level count is still the 1 of good.qxl.
    Open(MakeSet("bad.qxl", {Level(1, {Title("One")})}, 0x0003AAAC));
    EXPECT_TRUE(ListEntries().empty());
    EXPECT_TRUE(MainForm->ui->Play->isEnabled());
    EXPECT_EQ(CurrentLevelSet.LevelCount, 1);
}

TEST_F(OpenSet, ReadsTheFirstTitleHintAndPasswordOfEachRecord)
{
    // The title has 8 data bytes but claims 200. The reader has to stop at the end of the record,
    // or it would take the bytes of record 4 as title text.
    TestRecord cut = Level(3, {Title("Overrun")});
    cut.Fields[0].Length = 200;  // runs past RecordSize: cut there, the next record stays intact
    // Record 1 holds fields of types 8 and 9, which must leave title, hint and password alone, and
    // two each of title, hint and scrambled password, of which the first counts.
    Open(MakeSet("s.qxl", {
                              Level(1, {{8, std::string("PLAIN\0", 6)},
                                        {9, "xx"},
                                        Title("First"),
                                        Title("Second"),
                                        Hint("Go east"),
                                        Hint("no"),
                                        Scrambled("ABCD"),
                                        Scrambled("WXYZ")}),
                              Level(2, {Title(""), {6, std::string("\xD8\xDB\x00\xDA", 4)}}),  // "AB", zero, more
                              cut,
                              Level(4, {Title("Fourth")}, 0, 0),
                          }));
    // An empty title still gives an entry, "2 - ", with the separator and nothing after it.
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - First", "2 - ", "3 - Overrun", "4 - Fourth"}));
    const auto& L = CurrentLevelSet.Levels;
    ASSERT_EQ(L.size(), 4u);
    EXPECT_EQ(L[0].Hint, "Go east");
    EXPECT_EQ(L[0].Password, "ABCD");
    // 0xD8 and 0xDB descramble to "AB". The plain zero after them ends the password, so 0xDA,
    // which would give 'C', is not read as part of it.
    EXPECT_EQ(L[1].Password, "AB");
    EXPECT_EQ(L[1].Title, "");
    EXPECT_EQ(L[3].TimeLimit, 0);
    EXPECT_EQ(L[0].QuibsRequired, 3);
}

TEST_F(OpenSet, APasswordByteThatDescramblesToZeroEndsWhatThePasswordFieldShows)
{
    Open(MakeSet("z.qxl", {Level(1, {{6, std::string("\xD8\xDB\x99\xDA\xDD\x00", 6)}})}));  // "AB", zero, "CD"
    ASSERT_EQ(CurrentLevelSet.Levels.size(), 1u);
    // 0x99 ^ 0x99 is 0, but the stored byte is not zero, so reading goes on to "CD" and the
    // password keeps five characters. The edit field shows the text up to the zero.
    EXPECT_EQ(CurrentLevelSet.Levels[0].Password, std::string("AB\0CD", 5));
    EXPECT_EQ(MainForm->ui->Pass->text(), "AB");
}

TEST_F(OpenSet, StepsOverLayersByTheirByteCounts)
{
    TestRecord r = Level(1, {Title("Layers")});
    // The layers have different lengths, 12 and 1024 bytes, and stand before the field area. A
    // step of the wrong size would lose the title of this record.
    r.TopLayer = std::string("\xFF\x00\x01\xFF\x00\x01\xFF\x00\x01\xFF\x00\x01", 12);
    r.BottomLayer = std::string(1024, '\0');
    Open(MakeSet("s.qxl", {r, Level(2, {Title("After")})}));
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - Layers", "2 - After"}));
}

TEST_F(OpenSet, ARecordRunningPastTheFileEndsTheOpenWithTheFileError)
{
    std::string bytes = LevelSetBytes({Level(1, {Title("One")}), Level(2, {Title("Two")})});
    // Takes the last three bytes of the second title, so the second record claims more than the
    // file holds while the first is complete.
    bytes.resize(bytes.size() - 3);
    WriteFile(Dir / "cut.qxl", bytes);
    Open((Dir / "cut.qxl").string());
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(LastMessage(), "Read beyond end of file.");
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - One"}));  // entries added so far stay
    // Unlike a refused signature, an error in the middle of the records leaves Play disabled.
    EXPECT_FALSE(MainForm->ui->Play->isEnabled());
}

TEST_F(OpenSet, AMissingFileShowsFileNotFoundAndKeepsThePathForRefresh)
{
    Open((Dir / "gone.qxl").string());
    EXPECT_EQ(LastMessage(), "File not found.");
    // The path is kept although nothing was read, so a later Refresh has a file to try again.
    EXPECT_EQ(MainForm->CurrentFile(), (Dir / "gone.qxl").string());
}

// The reader takes the file whole, as it stands, or refuses it with the file error of the open.
TEST_F(OpenSet, TheReaderTakesEachFileWholeOrRefusesIt)
{
    std::string large(6 << 20, '\0');
    // i * 7 alone would repeat every 256 bytes. The added i / 4099 shifts the pattern as it goes,
    // so a block that is read twice or lands in the wrong place can be noticed in these 6 MiB.
    for (size_t i = 0; i < large.size(); ++i) large[i] = char(i * 7 + i / 4099);
    WriteFile(Dir / "large.qxl", large);
    WriteFile(Dir / "empty.qxl", "");
    WriteFile(Dir / "five.qxl", "\xAC\xAA\x02\x00\x01");
    // A folder under a set's name is expected to give access denied, where a name that does not
    // exist gives file not found.
    fs::create_directory(Dir / "folder.qxl");
    const struct {
        std::string Name;
        std::string Bytes;  // what the reader holds
        int Error;  // or the error it raises
    } cases[] = {
        {"large.qxl", large, 0},  {"empty.qxl", "", 0},       {"five.qxl", "\xAC\xAA\x02\x00\x01", 0},
        {"gone.qxl", "", ENOENT}, {"folder.qxl", "", EACCES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            // The constructor is what raises the error. The line after it is reached only if the
            // file was taken, so it fails the cases that expect an error, and the handler fails a
            // case that expects none.
            TDatReader file((Dir / c.Name).string());
            EXPECT_EQ(c.Error, 0) << "read without the file error";
            ASSERT_EQ(file.Size(), c.Bytes.size());
            // Compared inside EXPECT_TRUE, so a mismatch in the large file does not print
            // megabytes of text.
            EXPECT_TRUE(file.ReadBytes(file.Size()) == c.Bytes);
            EXPECT_THROW(file.ReadByte(), EInOutError) << "nothing beyond the end";
        } catch (const EInOutError& error) {
            EXPECT_EQ(error.Code, c.Error);
        }
    }
}

TEST_F(OpenSet, ShowsProgressValuesAsTheLevelPanelsDo)
{
    struct Case {
        const char* value;
        bool played, solved;
        const char* score;
        const char* time;
    };
    // A value is password, time, score. A text without commas counts as played but not solved. A
    // stored 0 is solved, yet shows as "Unsolved" and "---". The time wraps to 16 bits, -1 to
    // 65535, and the score to 32 bits, -2 to 4294967294. Both "$" and "0x" start a hexadecimal
    // number: $10 is 16 and 0x20 is 32.
    const Case cases[] = {
        {"", false, false, "Unsolved", "N/A"},
        {"ABC", true, false, "Unsolved", "N/A"},
        {"ABCD,120,4560", true, true, "4560", "120"},
        {"ABCD,0,0", true, true, "Unsolved", "---"},
        {"ABCD,-1,-2", true, true, "4294967294", "65535"},
        {"ABCD,$10,0x20", true, true, "32", "16"},
    };
    std::vector<TestRecord> records;
    std::vector<std::pair<std::string, std::string>> keys;
    // Case i becomes level i + 1 with its own key, so one open covers the whole table and row i
    // shows case i.
    for (size_t i = 0; i < std::size(cases); ++i) {
        records.push_back(Level(uint16_t(i + 1), {Title("L")}));
        keys.push_back({"Level" + std::to_string(i + 1), cases[i].value});
    }
    WriteScores("scores.qxl", keys);
    Open(MakeSet("scores.qxl", records));
    ASSERT_TRUE(Messages.empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        Select(int(i));
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(MainForm->ui->LvlPlayed->isChecked(), cases[i].played);
        EXPECT_EQ(MainForm->ui->LvlSolved->isChecked(), cases[i].solved);
        EXPECT_EQ(Field(MainForm->ui->LvlScore), cases[i].score);
        EXPECT_EQ(Field(MainForm->ui->LvlTime), cases[i].time);
    }
}

TEST_F(OpenSet, ReadsAtMost65535CharactersOfAValue)
{
    // The first cut drops the last digit of the score; the second value just fits.
    const std::string cut = std::string(65530, 'P') + ",5,700", whole = std::string(65529, 'P') + ",5,700";
    // The first value has 65530 + 6 = 65536 characters and loses the last one, so 700 becomes 70.
    // The second has 65529 + 6 = 65535 and stays whole. The total is 65535 zeros and a 9; the cut
    // drops the 9 and leaves 0.
    WriteScores("long.qxl",
                {{"Level1", cut}, {"Level2", whole}, {"Current Score", std::string(65535, '0') + "9"}});
    Open(MakeSet("long.qxl", {Level(1, {}), Level(2, {})}));
    ASSERT_TRUE(Messages.empty());
    EXPECT_EQ(CurrentLevelSet.Levels[0].Score, 70u);
    EXPECT_EQ(CurrentLevelSet.Levels[1].Score, 700u);
    EXPECT_EQ(TotalScore, 0u);
    EXPECT_EQ(ScoreValue("long.qxl", "Level1"), cut.substr(0, 65535));
}

TEST_F(OpenSet, AProgressValueThatDoesNotConvertEndsTheOpenInTheScorePass)
{
    // "ABCD,120" has no score part, so an empty text is converted and fails. The level before it
    // is complete, and Current Level would select row 0 if the open got that far.
    WriteScores("bad.qxl", {{"Level1", "ABCD,50,700"}, {"Level2", "ABCD,120"}, {"Current Level", "1"}});
    Open(MakeSet("bad.qxl", {Level(1, {Title("A")}), Level(2, {Title("B")})}));
    EXPECT_EQ(LastMessage(), "'' is not a valid integer value.");
    // Both entries are listed because the records are read in full before the scores.
    EXPECT_EQ(ListEntries().size(), 2u);
    EXPECT_EQ(CurrentLevelSet.Levels[0].Score, 700u);
    EXPECT_FALSE(CurrentLevelSet.Levels[1].Played);  // new to this open: keeps its zero data
    EXPECT_FALSE(MainForm->ui->Play->isEnabled());
    // The error comes before the selection is made, so no row is selected in spite of the Current
    // Level key.
    EXPECT_EQ(MainForm->SelectedIndex(), -1);
}

TEST_F(OpenSet, LevelKeysMatchAsTheProfileMatchesThem)
{
    // Any case and blanks match; "Level03" is no key of level 3; only the first section of the name counts.
    WriteFile(WinDir / "QXScore.ini",
              "[k.qxl]\n level1 = ABCD,50,700\nLEVEL2=X\nLevel03=ABCD,1,1\n[K.QXL]\nLevel3=ABCD,9,900\n");
    // The info file follows the same rules: "[bolds]" is the section that counts, and Level3=8 in
    // the second "[Bolds]" is ignored.
    WriteFile(Dir / "k.qxi", "[bolds]\nlevel2 = 7\n[Bolds]\nLevel3=8\n");
    Open(MakeSet("k.qxl", {Level(1, {}), Level(2, {}), Level(3, {})}));
    ASSERT_TRUE(Messages.empty());
    // A reference to the vector inside CurrentLevelSet, so the checks after the refresh see the
    // new data without fetching it again.
    const auto& levels = CurrentLevelSet.Levels;
    EXPECT_EQ(levels[0].Score, 700u);
    EXPECT_EQ(levels[0].TimeLeft, 50u);
    EXPECT_TRUE(levels[1].Played);
    // "X" has no comma: the level was played but carries no time or score.
    EXPECT_FALSE(levels[1].Solved);
    EXPECT_FALSE(levels[2].Played);
    EXPECT_EQ(levels[0].BoldTime, 0u);
    EXPECT_EQ(levels[1].BoldTime, 7u);
    EXPECT_EQ(levels[2].BoldTime, 0u);
    // A key that goes away between two opens clears what the first open read.
    WriteFile(WinDir / "QXScore.ini", "[k.qxl]\nLevel2=X\n");
    WriteFile(Dir / "k.qxi", "[Bolds]\n");
    // Refresh reads the same path again, now with Level1 gone from the scores and level2 gone from
    // the bold times.
    RunHandler([] { MainForm->RefreshClick(); });
    EXPECT_EQ(levels[0].Score, 0u);
    EXPECT_FALSE(levels[0].Played);
    EXPECT_EQ(levels[1].BoldTime, 0u);
}

TEST_F(OpenSet, TheLevelListIsAnAccessibleListOfItsEntries)
{
    // Current Level counts positions, not level numbers: 2 selects the second row, whose level is
    // numbered 7.
    WriteScores("a.qxl", {{"Current Level", "2"}});
    Open(MakeSet("a.qxl", {Level(1, {Title("First")}), Level(7, {Title("Seventh")}), Level(3, {})}));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(MainForm->ui->lsLevels);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    const char* const entries[] = {"1 - First", "7 - Seventh", "3 - "};
    ASSERT_EQ(list->childCount(), int(std::size(entries)));
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* item = list->child(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->role(), QAccessible::ListItem) << i;
        EXPECT_EQ(FromQ(item->text(QAccessible::Name)), entries[i]);
        // The row chosen by Current Level must be the one reported as selected, and the other two
        // must not be.
        EXPECT_EQ(item->state().selected, i == 1) << i;
        EXPECT_TRUE(item->state().selectable) << i;
    }
}

TEST_F(OpenSet, ShowsTheSelectedLevelsStatistics)
{
    // The password is stored as "quiz" and shown as "QUIZ". The time limit of 0 stands for no
    // limit and is shown as "---".
    Open(MakeSet("s.qxl", {Level(1, {Title("Start"), Hint("Push the block"), Scrambled("quiz")}, 0, 12)}));
    EXPECT_EQ(Field(MainForm->ui->Name), "Start");
    EXPECT_EQ(Field(MainForm->ui->LevelHint), "Push the block");
    EXPECT_EQ(Field(MainForm->ui->Pass), "QUIZ");
    EXPECT_EQ(Field(MainForm->ui->Quibs), "12");
    EXPECT_EQ(Field(MainForm->ui->TimeLimit), "---");
}

TEST_F(OpenSet, TheLevelThatAClickOrAnArrowKeySelectsIsShown)
{
    Open(MakeSet("s.qxl", {Level(1, {Title("First")}), Level(2, {Title("Second"), Hint("Two")}, 0, 7),
                           Level(3, {Title("Third")})}));
    ASSERT_EQ(Field(MainForm->ui->Name), "First");
    QListView* list = MainForm->ui->lsLevels;
    // The steps build on each other: Up moves from the third row to the second, and the last click
    // must leave the third row that End selected. Changing their order changes the expected
    // titles.
    const std::pair<std::function<void()>, const char*> steps[] = {
        {[&] { Select(2); }, "Third"},
        {[&] { QTest::keyClick(list, Qt::Key_Up); }, "Second"},
        {[&] { Select(0); }, "First"},
        {[&] { QTest::keyClick(list, Qt::Key_End); }, "Third"},
        {[&] {
             // Two pixels above the lower edge of the viewport, where the three short rows do not
             // reach.
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 2));
         },
         "Third"},  // below the last level: nothing changes
    };
    for (const auto& [act, title] : steps) {
        act();
        EXPECT_EQ(Field(MainForm->ui->Name), title);
        // Skips the four characters of number and separator, "3 - ", to leave the title. This
        // works for level numbers of one digit.
        EXPECT_EQ(FromQ(list->currentIndex().data().toString()).substr(4), title);
        EXPECT_TRUE(list->selectionModel()->isSelected(list->currentIndex())) << title;
    }
    // The second level differs from the others in hint, quibs and time limit, so these fields show
    // that the whole panel follows the selection and not just the title.
    Select(1);
    EXPECT_EQ(Field(MainForm->ui->LevelHint), "Two");
    EXPECT_EQ(Field(MainForm->ui->Quibs), "7");
    EXPECT_EQ(Field(MainForm->ui->TimeLimit), "---");
}

TEST_F(OpenSet, SelectsTheMostRecentLevel)
{
    // nullptr stands for a missing key. Missing and 0 both select the first row, 2 and 3 select
    // rows 1 and 2, and 4 lies past the three levels and selects none.
    const std::pair<const char*, int> cases[] = {{nullptr, 0}, {"0", 0}, {"2", 1}, {"3", 2}, {"4", -1}};
    for (auto [current, row] : cases) {
        // WriteScores appends, and the first section of a name is the one that counts, so without
        // this the second value written would hide those after it.
        fs::remove(WinDir / "QXScore.ini");
        if (current)
            WriteScores("s.qxl", {{"Current Level", current}});
        Open(MakeSet("s.qxl", {Level(1, {Title("A")}), Level(2, {Title("B")}), Level(3, {Title("C")})}));
        EXPECT_EQ(MainForm->SelectedIndex(), row) << (current ? current : "absent");
    }
}

TEST_F(OpenSet, ReadsTotalsLenientlyAndWrapsThemIntoTheirFields)
{
    // The total wraps to 32 bits, so -1 becomes 4294967295, and the highest level to 16 bits, so
    // 70000 becomes 4464. "junk" reads as 0, where a level value that does not convert would end
    // the open.
    WriteScores("s.qxl", {{"Current Score", "-1"}, {"Highest Level", "70000"}, {"Current Level", "junk"}});
    Open(MakeSet("s.qxl", {Level(1, {Title("A")})}));
    EXPECT_EQ(Field(MainForm->ui->TotScore), "4294967295");
    EXPECT_EQ(Field(MainForm->ui->HighLev), std::to_string(70000 % 65536));
    EXPECT_EQ(Field(MainForm->ui->LastLev), "0");
}

TEST_F(OpenSet, SetsSharingTheirFirstSixteenCharactersShareOneSection)
{
    // The section name is exactly sixteen characters long. The two file names have 17 and 19
    // before the extension, and differ only after the sixteenth, so both find this section.
    WriteScores("ABCDEFGHIJKLMNOP", {{"Level1", "PASS,10,600"}});
    Open(MakeSet("ABCDEFGHIJKLMNOPQ.qxl", {Level(1, {Title("A")})}));
    EXPECT_EQ(Field(MainForm->ui->LvlScore), "600");
    Open(MakeSet("ABCDEFGHIJKLMNOPXYZ.qxl", {Level(1, {Title("A")})}));
    EXPECT_EQ(Field(MainForm->ui->LvlScore), "600");
}

// Position 3 with LevelNumber 3 and bold time 95: bold score 2450.
TEST_F(OpenSet, MarksScoresAndTimesAgainstTheBoldTimes)
{
    struct Case {
        const char* value;
        bool scoreBold, scoreItalic, timeBold, timeItalic;
    };
    // The bold score is 3 * 500 + 95 * 10 = 2450. Reaching the bold value gives bold and passing
    // it adds italic: time 95 is bold, 100 is bold and italic, 90 is neither. In the last case the
    // score still reaches 2450, but a time of 0 gets no mark.
    const Case cases[] = {
        {"P,95,2450", true, false, true, false},
        {"P,100,2500", true, true, true, true},
        {"P,90,2400", false, false, false, false},
        {"P,0,2450", true, false, false, false},
    };
    WriteFile(Dir / "b.qxi", "[Bolds]\nLevel3=95\n");
    for (const Case& c : cases) {
        fs::remove(WinDir / "QXScore.ini");
        // Current Level 3 selects the third row during the open, so the panel shows the level
        // under test without a click.
        WriteScores("b.qxl", {{"Level3", c.value}, {"Current Level", "3"}});
        Open(MakeSet("b.qxl", {Level(1, {}), Level(2, {}), Level(3, {})}));
        SCOPED_TRACE(c.value);
        ASSERT_EQ(MainForm->SelectedIndex(), 2);
        EXPECT_EQ(Bold(MainForm->ui->LvlScore), c.scoreBold);
        EXPECT_EQ(Italic(MainForm->ui->LvlScore), c.scoreItalic);
        EXPECT_EQ(Bold(MainForm->ui->LvlTime), c.timeBold);
        EXPECT_EQ(Italic(MainForm->ui->LvlTime), c.timeItalic);
    }
}

TEST_F(OpenSet, MarksTheTotalAgainstTheBoldTotal)
{
    // Bold total: 1*500 + 10*10 + 2*500 + 0 = 1600.
    WriteFile(Dir / "t.qxi", "[Bolds]\nLevel1=10\nLevel2=0\n");
    // The inner pair is bold, then italic. A total equal to 1600 is bold, one point more is also
    // italic, one point less is plain.
    const std::pair<const char*, std::pair<bool, bool>> cases[] = {{"1600", {true, false}},
                                                                   {"1601", {true, true}},
                                                                   {"1599", {false, false}}};
    for (auto [total, style] : cases) {
        fs::remove(WinDir / "QXScore.ini");
        WriteScores("t.qxl", {{"Current Score", total}});
        Open(MakeSet("t.qxl", {Level(1, {}), Level(2, {})}));
        // Checked in each round: the bold total comes from the info file and must not depend on
        // the score that was written.
        EXPECT_EQ(MainForm->LevelSetInfo().FBoldTotal, 1600u);
        EXPECT_EQ(Bold(MainForm->ui->TotScore), style.first) << total;
        EXPECT_EQ(Italic(MainForm->ui->TotScore), style.second) << total;
    }
}

TEST_F(OpenSet, WithoutInfoAnUntimedSolvedLevelShowsItsScoreInBold)
{
    // Both scores are 500 times the level's position, the score without any time left. For the
    // untimed first level that is marked bold; for the second, which has a limit of 50, it is not.
    WriteScores("u.qxl", {{"Level1", "P,0,500"}, {"Level2", "P,0,1000"}});
    Open(MakeSet("u.qxl", {Level(1, {}, 0), Level(2, {}, 50)}));
    Select(0);
    EXPECT_TRUE(Bold(MainForm->ui->LvlScore));
    Select(1);
    EXPECT_FALSE(Bold(MainForm->ui->LvlScore));
}

TEST_F(OpenSet, PrefersTheQxiInfoFileAndReadsTheSectionItsExtensionNames)
{
    // In a .qxi file the author, version and comments come from [FileInfo] and the bold data from
    // [BoldInfo]. Its [Info] section must be ignored, as that is the one read from a .bold file.
    WriteFile(Dir / "i.qxi",
              "[FileInfo]\nAuthor=Ann\nVersion=2\nComments=Hard\n[BoldInfo]\nAuthor=Bo\nDate=May\n"
              "[Info]\nAuthor=Wrong\n");
    WriteFile(Dir / "i.bold", "[Info]\nAuthor=Cy\nDate=June\n");
    Open(MakeSet("i.qxl", {Level(1, {})}));
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoFile, "i.qxi");
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoAuthor, "Ann");
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoVersion, "2");
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoComments, "Hard");
    EXPECT_EQ(MainForm->LevelSetInfo().FBoldAuthor, "Bo");
    EXPECT_EQ(MainForm->LevelSetInfo().FBoldDate, "May");
    // With the .qxi gone the .bold file is used. It supplies bold data, so the author and version
    // of the set fall back to "Unknown" and "N/A".
    fs::remove(Dir / "i.qxi");
    Open((Dir / "i.qxl").string());
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoFile, "i.bold");
    EXPECT_EQ(MainForm->LevelSetInfo().FBoldAuthor, "Cy");
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoAuthor, "Unknown");
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoVersion, "N/A");
    // With neither file left, HasInfo is false and the file name shows "(None Found)".
    fs::remove(Dir / "i.bold");
    Open((Dir / "i.qxl").string());
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoFile, "(None Found)");
    EXPECT_FALSE(CurrentLevelSet.HasInfo);
    EXPECT_EQ(MainForm->LevelSetInfo().FBoldAuthor, "Cy");  // the texts keep their values without an info file
}

TEST_F(OpenSet, ASetWithoutExtensionLooksForItsFullPathPlusTheInfoExtension)
{
    // The set's name has no extension to replace, so the info extension is appended: plain becomes
    // plain.qxi.
    WriteFile(Dir / "plain.qxi", "[FileInfo]\nAuthor=Di\n");
    Open(MakeSet("plain", {Level(1, {})}));
    EXPECT_EQ(MainForm->LevelSetInfo().FInfoFile, "plain.qxi");
}

TEST_F(OpenSet, ReadsASetMadeByTheLevelCompiler)
{
    // QX_TINY_SET is the path of a compiled set. The test opens a copy in the scratch folder, so
    // the original is not touched.
    fs::copy_file(QX_TINY_SET, Dir / "Tiny.qxl");
    Open((Dir / "Tiny.qxl").string());
    ASSERT_TRUE(Messages.empty());
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - Tiny Start", "2 - Second"}));
    // This is the second accepted signature, here in a real set and not one built by
    // LevelSetBytes.
    EXPECT_EQ(CurrentLevelSet.Signature, 0x0102AAAC);
    EXPECT_EQ(CurrentLevelSet.Levels[0].Password, "QUIB");
    EXPECT_EQ(CurrentLevelSet.Levels[0].TimeLimit, 150);
    EXPECT_EQ(CurrentLevelSet.Levels[0].Hint, "Take both quibs.");
    EXPECT_EQ(CurrentLevelSet.Levels[1].Password, "ZAP");  // the plain password field does not count
}

// Leaves the rename option as the program starts with it, so opening a .dat file brings up the
// offer.
class QxlOffer : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        Start();
    }
};

TEST_F(QxlOffer, AsksWithTheSixLinesAndYesRenames)
{
    // The extension is in capitals to show that the offer ignores case. The new name still gets a
    // small ".qxl".
    std::string dat = MakeSet("Set.DAT", {TestRecord{}});
    Answers = {mrYes};
    Open(dat);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtInformation);
    EXPECT_EQ(Messages[0].Buttons, unsigned(mbYes | mbNo | mbCancel));
    // Five carriage returns separate the six lines.
    EXPECT_EQ(std::count(Messages[0].Text.begin(), Messages[0].Text.end(), '\r'), 5);
    // A search from the back that may only match at position 0 tests whether the text begins with
    // this line.
    EXPECT_EQ(Messages[0].Text.rfind("NOTE: You can rename this .dat file to .qxl.", 0), 0u);
    EXPECT_FALSE(fs::exists(dat));
    EXPECT_TRUE(fs::exists(Dir / "Set.qxl"));
    EXPECT_EQ(MainForm->CurrentFile(), (Dir / "Set.qxl").string());
    EXPECT_EQ(ListEntries().size(), 1u);
}

TEST_F(QxlOffer, NoCopiesAndCancelChangesNothing)
{
    std::string dat = MakeSet("c.dat", {TestRecord{}});
    // Cancel is tried before No, because No creates c.qxl and the first check needs it to be
    // absent. After Cancel the .dat file itself is opened.
    Answers = {mrCancel};
    Open(dat);
    EXPECT_FALSE(fs::exists(Dir / "c.qxl"));
    EXPECT_EQ(MainForm->CurrentFile(), dat);
    EXPECT_EQ(ListEntries().size(), 1u);
    Answers = {mrNo};
    Open(dat);
    EXPECT_TRUE(fs::exists(dat));
    // The copy has the same bytes, the .dat file stays, and the copy becomes the current file.
    EXPECT_EQ(ReadFile(Dir / "c.qxl"), ReadFile(dat));
    EXPECT_EQ(MainForm->CurrentFile(), (Dir / "c.qxl").string());
}

TEST_F(QxlOffer, NeverReplacesAnExistingQxlAndReadsIt)
{
    std::string dat = MakeSet("e.dat", {TestRecord{}});
    // Two levels with their own titles, so the list shows that the existing file was read and not
    // the single record of e.dat.
    std::string existing = LevelSetBytes({Level(1, {Title("Old")}), Level(2, {Title("Older")})});
    for (const char* name : {"e.qxl", "E.QXL"}) {  // names differing only in case are one name
        for (int answer : {mrYes, mrNo}) {
            // Written again for each answer, so both start from the same existing file.
            WriteFile(Dir / name, existing);
            Answers = {answer};
            Open(dat);
            EXPECT_TRUE(fs::exists(dat)) << name;
            EXPECT_EQ(ReadFile(Dir / name), existing) << name;
            EXPECT_EQ(MainForm->CurrentFile(), (Dir / name).string());
            EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - Old", "2 - Older"})) << name;
        }
        // Removes this spelling before the next one is tried, so the folder holds one .qxl file at
        // a time.
        fs::remove(Dir / name);
    }
    // In the last round the file was E.QXL. A small-letter e.qxl beside it would mean that the two
    // names were taken as different.
    EXPECT_FALSE(fs::exists(Dir / "e.qxl"));
}

TEST_F(QxlOffer, AFolderAtTheNewNameIsRefusedAsAccessDenied)
{
    std::string dat = MakeSet("d.dat", {TestRecord{}});
    fs::create_directory(Dir / "d.qxl");
    Answers = {mrYes};
    Open(dat);
    // The first message is the offer, the second the error from the rename.
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_EQ(Messages[1].Text, "File access denied.");
    EXPECT_TRUE(fs::exists(dat)) << "nothing renamed";
}

// Each half removes one condition: first the option is off for a .dat file, then it is on but the
// extension is another one. Neither open may leave a message.
TEST_F(QxlOffer, IsNotMadeWhenSwitchedOffOrForOtherExtensions)
{
    SetOption(&TManagerSettings::FShowRenameDlg, false);
    Open(MakeSet("off.dat", {TestRecord{}}));
    SetOption(&TManagerSettings::FShowRenameDlg, true);
    Open(MakeSet("other.lev", {TestRecord{}}));
    EXPECT_TRUE(Messages.empty());
}

// Does not call Start in its SetUp, so each test creates its files first and then starts the
// program with its own arguments.
class CommandLine : public ManagerTest {};

TEST_F(CommandLine, WithoutArgumentsOnlyTheAlwaysEnabledButtonsAreEnabled)
{
    Start();
    const auto* ui = MainForm->ui.get();
    // The casts give the list one element type, as the controls may be of different classes.
    for (QWidget* b : {(QWidget*)ui->Edit, (QWidget*)ui->Play, (QWidget*)ui->EditEtc, (QWidget*)ui->PlayEtc,
                       (QWidget*)ui->Refresh})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    for (QWidget* b : {(QWidget*)ui->MakeEXE, (QWidget*)ui->Help, (QWidget*)ui->OptionsButton,
                       (QWidget*)ui->PropertiesButton, (QWidget*)ui->ExitButton, (QWidget*)ui->Open})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(MainForm->windowTitle().toStdString(), "QX Level Manager");
    EXPECT_EQ(MainForm->size(), QSize(243, 392));
}

class Tabs : public ManagerTest {};

TEST_F(Tabs, ShowOneOfTheTwoBoxesInTheirSharedPlace)
{
    Start();
    auto* ui = MainForm->ui.get();
    const int statsTop = ui->LevelStats->y(), scoreTop = ui->ScoreData->y();
    // The box of the chosen tab stands at x 0 and the other is moved to -200, out of sight on the
    // left, while both keep the y they had at the start. Going to tab 1 and back to 0 covers both
    // directions.
    for (int tab : {1, 0}) {
        ui->InfoTabs->setCurrentIndex(tab);
        EXPECT_EQ(ui->LevelStats->pos(), QPoint(tab == 0 ? 0 : -200, statsTop)) << tab;
        EXPECT_EQ(ui->ScoreData->pos(), QPoint(tab == 1 ? 0 : -200, scoreTop)) << tab;
    }
}

TEST_F(Tabs, EachGroupBoxCaptionStandsInsideItsFrameOnItsTopLine)
{
    Start();
    auto* ui = MainForm->ui.get();
    for (QGroupBox* box : {ui->LevelStats, ui->ScoreData, ui->LevScoreData}) {
        SCOPED_TRACE(FromQ(box->title()));
        // The option is filled by hand, because the group box's own method for this is protected.
        // The style needs title, alignment and both parts to place the caption as it does when
        // painting.
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        option.lineWidth = 1;
        const QRect frame =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, box);
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The caption lies within the left and right edges of the frame, and the frame's top line
        // runs through it: its top is above that line and its bottom below.
        EXPECT_GT(label.left(), frame.left());
        EXPECT_LT(label.right(), frame.right());
        EXPECT_LT(label.top(), frame.top());
        EXPECT_GT(label.bottom(), frame.top());
        // The first row of controls stays below the caption.
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            EXPECT_GE(child->y(), label.bottom() - 1) << child->objectName().toStdString();
    }
}

TEST_F(CommandLine, OpensTheSetAndSelectsTheLevelNumber)
{
    std::string set = MakeSet("c.qxl", {Level(1, {Title("A")}), Level(2, {Title("B")}), Level(3, {Title("C")})});
    // The second argument counts from 1, so "2" selects row 1.
    Start({set, "2"});
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(MainForm->SelectedIndex(), 1);
    EXPECT_EQ(Field(MainForm->ui->Name), "B");
}

TEST_F(CommandLine, ReportsBadArgumentsAndGoesOn)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> messages;
        int selected;
    };
    std::string set = MakeSet("c.qxl", {Level(1, {}), Level(2, {})});
    std::string missing = (Dir / "missing.qxl").string();
    // A missing file gives one message and the level number after it is not used. "abc" is
    // reported and leaves the first row selected by the open. 0 and 9 are numbers without a level:
    // no message, no selection. "$2" is hexadecimal. In the last case the argument holds the
    // letter as the two bytes C3 AF, while the message holds it as the single byte EF.
    const Case cases[] = {
        {{missing, "3"}, {"Invalid filename: " + missing}, -1},
        {{set, "abc"}, {"Invalid level number: abc"}, 0},
        {{set, "0"}, {}, -1},
        {{set, "9"}, {}, -1},
        {{set, "$2"}, {}, 1},
        {{(Dir / "Na\xC3\xAFve.qxl").string()}, {"Invalid filename: " + (Dir / "Na\xEFve.qxl").string()}, -1},
    };
    for (const Case& c : cases) {
        Messages.clear();
        Start(c.args);
        std::vector<std::string> texts;
        for (auto& m : Messages) texts.push_back(m.Text);
        EXPECT_EQ(texts, c.messages) << c.args.back();
        EXPECT_EQ(MainForm->SelectedIndex(), c.selected) << c.args.back();
        // The next round calls Start again, which needs the forms of this round to be gone.
        DestroyApplicationForms();
    }
}

TEST_F(CommandLine, AnInfoFileOpensTheSetOfItsBaseNamePreferringQxl)
{
    // Both sets share the base name of the info file, and their titles tell which was opened: the
    // .qxl wins.
    MakeSet("pair.dat", {Level(1, {Title("dat")})});
    MakeSet("pair.qxl", {Level(1, {Title("qxl")})});
    WriteFile(Dir / "pair.qxi", "[FileInfo]\n");
    WriteFile(Dir / "lone.bold", "[Info]\n");
    Start({(Dir / "pair.qxi").string()});
    EXPECT_EQ(MainForm->CurrentFile(), (Dir / "pair.qxl").string());
    EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - qxl"}));
    DestroyApplicationForms();
    // lone.bold has no set of either extension beside it, so the start reports that and opens
    // nothing.
    Start({(Dir / "lone.bold").string()});
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Could not find a levelset to go with the info file!");
}

TEST_F(CommandLine, NamesMatchWithoutRegardToCase)
{
    MakeSet("Mixed.QXL", {Level(1, {Title("mixed")})});
    WriteFile(Dir / "MIXED.QXI", "[FileInfo]\n");
    for (const char* typed : {"mixed.qxl", "mixed.qxi"}) {
        Start({(Dir / typed).string()});
        EXPECT_TRUE(Messages.empty()) << typed;
        // The current file takes the spelling found on disk, not the one typed. The info file's
        // name is matched in the same way, from mixed.qxi to MIXED.QXI and on to Mixed.QXL.
        EXPECT_EQ(MainForm->CurrentFile(), (Dir / "Mixed.QXL").string()) << typed;
        EXPECT_EQ(ListEntries(), (std::vector<std::string>{"1 - mixed"})) << typed;
        DestroyApplicationForms();
    }
}

TEST_F(CommandLine, AnErrorWhileOpeningIsShownAndSkipsTheLevelNumber)
{
    std::string bytes = LevelSetBytes({Level(1, {Title("A")})});
    // One missing byte is enough: the record size now claims more than the file holds.
    bytes.resize(bytes.size() - 1);
    WriteFile(Dir / "cut.qxl", bytes);
    Start({(Dir / "cut.qxl").string(), "zz"});
    // "zz" would give a message of its own if it were looked at, so a single message shows that
    // the level number was skipped.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Read beyond end of file.");
    EXPECT_EQ(Messages[0].Caption, "QX Level Manager");
    ASSERT_NE(EXEStats, nullptr);  // start-up went on
}

TEST_F(CommandLine, SeedsTheScoreFileOnlyWhenItIsMissing)
{
    // With no QXScore.ini in the folder, the first start creates it with the content of this file.
    WriteFile(WinDir / "Plexova.plm", "[s.qxl]\nLevel1=SEED\n");
    Start();
    EXPECT_EQ(ReadFile(WinDir / "QXScore.ini"), "[s.qxl]\nLevel1=SEED\n");
    DestroyApplicationForms();
    // The seed file is still there for the second start, but a score file that exists must come
    // through unchanged.
    WriteFile(WinDir / "QXScore.ini", "[mine]\n");
    Start();
    EXPECT_EQ(ReadFile(WinDir / "QXScore.ini"), "[mine]\n");
}

}  // namespace
