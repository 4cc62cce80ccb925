// Starting players and editors, the play copy and bound copies of the game program.
#include "EXEStatsUnit.h"
#include "ManagerFixture.h"
#include "Programs.h"
#include "ui_EXEStatsUnit.h"
#include "ui_MainUnit.h"

#include <qx_program_layout.h>

#include <QMenu>

namespace {

namespace layout = qx_program_layout;

// substr shortens a count that runs past the end and throws for an offset beyond it, so a file
// that is too short cannot pass a comparison.
std::string Bytes(const std::string& file, uint32_t offset, size_t count) { return file.substr(offset, count); }
// Reads two bytes with the low one first. The casts to uint8_t keep bytes from 0x80 up from
// turning negative: 00 80 gives 32768 and FF FF gives 65535.
uint16_t Word(const std::string& file, uint32_t offset)
{
    return uint16_t(uint8_t(file[offset]) | (uint8_t(file[offset + 1]) << 8));
}

// A stand-in game program: a shell script whose first lines do the work and whose binding places
// lie in the padding after them. It notes its folder and arguments, one per line.
std::string ScriptProgram()
{
    // The notes go beside the script, found through $0, whatever folder it is started in. cwd.txt
    // is written first and args.txt appears by a rename, so once args.txt exists both are
    // complete. The closing "exit 0" stops the shell before it reaches the padding.
    std::string text =
        "#!/bin/sh\nexec 2>/dev/null\nd=$(dirname \"$0\")\npwd > \"$d/cwd.txt\"\n"
        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$d/args.tmp\"\n"
        "mv \"$d/args.tmp\" \"$d/args.txt\"\nexit 0\n";
    // The text is brought to exactly the size of the game file, so that the binding offsets lie
    // inside it.
    text.resize(layout::GameFileSize, '#');
    // Recognisable bytes in every place, so that a test can tell which bytes were left alone.
    for (uint32_t at = layout::BindingBlockOffset; at < layout::BindingBlockOffset + 112; ++at) text[at] = 'S';
    return text;
}

// Splits at line feeds. A final line feed adds no empty line, so "a\nb\n" gives two entries and an
// empty text gives none, but an empty line between others is kept.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        // Without a further line feed nl is npos, and the huge count makes substr take the rest of
        // the text.
        out.push_back(text.substr(start, nl - start));
        start = nl == std::string::npos ? text.size() : nl + 1;
    }
    return out;
}

TEST(ProgramArgumentsTest, EachPartOfTheCommandLinesIsOneArgument)
{
    struct Case {
        int program;
        StartRequest request;
        std::vector<std::string> args;
    };
    // The space shows that the path stays one argument and is not split.
    const std::string S = "/my sets/DRX.dat";
    // The first flag asks for the level in a player, the second in an editor, and the last number
    // is the selected position, -1 for none. Pavo gets position plus one after "-p", so 4 gives 5
    // and -1 gives 0. QXEdit gets a bare number, 2 giving 3, and no number at -1. The play copy
    // gets no set path, since the set's name is bound into the program.
    const Case cases[] = {
        {progPV,
         {"/pv/Pavo.exe", S, true, false, 4},
         {"/pv/Pavo.exe", "-D", "/pv", "-L", "/pv", "-R", "/pv/res", "-S", "/pv", S, "-p", "5"}},
        {progPV,
         {"/pv/Pavo.exe", S, true, false, -1},
         {"/pv/Pavo.exe", "-D", "/pv", "-L", "/pv", "-R", "/pv/res", "-S", "/pv", S, "-p", "0"}},
        {progPV,
         {"/pv/Pavo.exe", S, false, true, 4},
         {"/pv/Pavo.exe", "-D", "/pv", "-L", "/pv", "-R", "/pv/res", "-S", "/pv", S}},
        {progQXEdit, {"/e/QXEdit.exe", S, false, true, 2}, {"/e/QXEdit.exe", S, "3"}},
        {progQXEdit, {"/e/QXEdit.exe", S, false, true, -1}, {"/e/QXEdit.exe", S}},
        {progQXEdit, {"/e/QXEdit.exe", S, true, false, 2}, {"/e/QXEdit.exe", S}},
        {progQuibEdit, {"/e/QuibEdit.exe", S, true, true, 2}, {"/e/QuibEdit.exe", S}},
        {progQuibW, {"/w w/QuibW.exe", S, true, true, 2}, {"/w w/QuibW.exe", S}},
        {progNQ, {"/g/QXTemp.exe", S, true, true, 2}, {"/g/QXTemp.exe"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgramArguments(c.program, c.request), c.args) << c.program;
}

// Sets up a runnable game script in a folder with a space in its name and an open set of three
// levels. The script leaves args.txt beside itself, so a test can tell from that file whether the
// program was started.
class StartTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        GameDir = Root / "game dir";
        fs::create_directories(GameDir);
        Game = GameDir / "Quibs.exe";
        WriteFile(Game, ScriptProgram());
        fs::permissions(Game, fs::perms::owner_all);
        Start();
        SetOption(&TManagerSettings::FShowRenameDlg, false);
        SetProgramPath(progNQ, Game.string());
        TestRecord a, b, c;
        a.Number = 1;
        b.Number = 2;
        c.Number = 7;  // stored numbers need not match positions
        a.Fields = {Title("A"), Scrambled("APASS")};
        b.Fields = {Title("B"), Scrambled("BPASS")};
        c.Fields = {Title("C"), Scrambled("CPASS")};
        // The name without its ending has 16 characters, exactly the width of the section field in
        // the program.
        Set = MakeSet("A Level Set Name.dat", {a, b, c});
        Open(Set);
    }
    void Play()
    {
        RunHandler([] { MainForm->PlayClick(); });
    }
    fs::path GameDir, Game;
    std::string Set;
};

TEST_F(StartTest, PlayCopyHoldsTheSetAndTheBindingBytesAndStartsInTheGamesFolder)
{
    Play();
    ASSERT_TRUE(Messages.empty()) << Messages[0].Text;
    EXPECT_EQ(ReadFile(GameDir / "QXT_Data"), ReadFile(Set));
    std::string copy = ReadFile(GameDir / "QXTemp.exe");
    ASSERT_EQ(copy.size(), layout::GameFileSize);
    // The name takes 8 bytes and its zero one more, so the tenth byte keeps its old value. The
    // length is given because a literal with a zero inside would otherwise be cut there.
    EXPECT_EQ(Bytes(copy, layout::DataFileNameFieldOffset, 10), std::string("QXT_Data\0S", 10));
    // The 11 characters are written without a closing zero, unlike the names in a bound copy.
    EXPECT_EQ(Bytes(copy, layout::SettingsFileNameFieldOffset, 12), "QXScore.iniS");  // 12th byte kept
    // The section is the first 16 characters of the file name, which here drops ".dat". They fill
    // the field without a closing zero, and the byte after it is kept.
    EXPECT_EQ(Bytes(copy, layout::SettingsSectionFieldOffset, 17),
              "A Level Set Name"
              "S");
    EXPECT_EQ(Bytes(copy, layout::MessageFileNamePlaceOffset, 9), std::string("QXT_Data\0", 9));
    // The last level is the number of records in the set, 3 here, and must be the same at all
    // three places.
    for (uint32_t at :
         {layout::LastLevelValue1Offset, layout::LastLevelValue2Offset, layout::LastLevelValue3Offset})
        EXPECT_EQ(Word(copy, at), 3);
    // A play copy leaves the transition level as the source program has it.
    for (uint32_t at : {layout::TransitionLevelValue1Offset, layout::TransitionLevelValue2Offset})
        EXPECT_EQ(Bytes(copy, at, 2), "SS");
    // Outside the places the copy is the game program byte for byte.
    std::string game = ReadFile(Game);
    // The binding block is 112 bytes long. Comparing the parts before and after it catches a write
    // at a wrong offset.
    EXPECT_EQ(copy.substr(0, layout::BindingBlockOffset), game.substr(0, layout::BindingBlockOffset));
    EXPECT_EQ(copy.substr(layout::BindingBlockOffset + 112), game.substr(layout::BindingBlockOffset + 112));
    ASSERT_TRUE(WaitForFile(GameDir / "args.txt"));
    // The play copy is started with no arguments, as it finds its set through the bound name.
    EXPECT_EQ(Lines(ReadFile(GameDir / "args.txt")), std::vector<std::string>{});
    EXPECT_EQ(Lines(ReadFile(GameDir / "cwd.txt")), std::vector<std::string>{fs::canonical(GameDir).string()});
    EXPECT_EQ(MainForm->CurrentFile(), Set);
    EXPECT_EQ(ScoreValue("A Level Set Name", "Current Level"), "<absent>");  // start at selected is off
}

TEST_F(StartTest, ShortSectionNamesAreFilledWithZeroBytes)
{
    std::string set = MakeSet("ab.qxl", {TestRecord{}});
    Open(set);
    Play();
    std::string copy = ReadFile(GameDir / "QXTemp.exe");
    // Six characters and ten zeros make up the 16 bytes of the field, so the whole field is
    // overwritten and no old byte remains. The ending ".qxl" stays, because the name is cut by
    // length and not at the dot.
    EXPECT_EQ(Bytes(copy, layout::SettingsSectionFieldOffset, 17), std::string("ab.qxl\0\0\0\0\0\0\0\0\0\0S", 17));
    EXPECT_EQ(Word(copy, layout::LastLevelValue1Offset), 1);
}

TEST_F(StartTest, StartAtSelectedLevelWritesTheVisitAndCurrentLevelByPosition)
{
    // Level 2 already has a completed record with further values after the password, which a new
    // visit must not shorten to the password alone.
    WriteScores("A Level Set Name", {{"Level2", "BPASS,100,1500"}});
    SetOption(&TManagerSettings::FStartSel, true);
    // Position 2 is played before position 1, so the current level has to go down from 3 to 2.
    // Code that only ever raised it would fail.
    for (int row : {2, 1}) {
        Select(row);
        Play();
        ASSERT_TRUE(Messages.empty());
        EXPECT_EQ(ScoreValue("A Level Set Name", "Current Level"), std::to_string(row + 1));
        EXPECT_EQ(CurrentLevel, row + 1);
        EXPECT_EQ(Field(MainForm->ui->LastLev), std::to_string(row + 1));
        EXPECT_TRUE(MainForm->ui->LvlPlayed->isChecked());
        EXPECT_TRUE(CurrentLevelSet.Levels[size_t(row)].Played);
    }
    // A first visit writes the unscrambled password by itself.
    EXPECT_EQ(ScoreValue("A Level Set Name", "Level3"), "CPASS");
    EXPECT_EQ(ScoreValue("A Level Set Name", "Level2"), "BPASS,100,1500");  // a completed record stays
    // The third record carries the number 7, but its key is Level3: keys follow the position in
    // the set, not the stored number.
    EXPECT_EQ(ScoreValue("A Level Set Name", "Level7"), "<absent>");
}

TEST_F(StartTest, StartAtSelectedLevelWithNothingSelectedWritesNothing)
{
    SetOption(&TManagerSettings::FStartSel, true);
    SelectNoLevel();
    Play();
    // With nothing selected the option writes no score file, yet the program still starts.
    EXPECT_FALSE(fs::exists(WinDir / "QXScore.ini"));
    EXPECT_TRUE(WaitForFile(GameDir / "args.txt"));
}

TEST_F(StartTest, AFailedCopyIsReportedAndNothingIsStarted)
{
    // A folder where the play copy's data file should go: the copy cannot be made.
    fs::create_directories(GameDir / "QXT_Data");
    Play();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Type, TMsgDlgType::mtError);
    // When the data file cannot be written, no program copy may remain beside it.
    EXPECT_FALSE(fs::exists(GameDir / "QXTemp.exe"));
    // The folder must go, or the play would fail at the data file again and not get as far as the
    // score file.
    fs::remove(GameDir / "QXT_Data");
    // A score file that cannot take the keys: nothing is started either.
    SetOption(&TManagerSettings::FStartSel, true);
    Select(0);
    // A folder under this name blocks writing whatever rights the tests run with, which permission
    // bits would not do for root.
    fs::create_directories(WinDir / "QXScore.ini");
    Messages.clear();
    Play();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].Text.find("QXScore.ini"), std::string::npos);
    EXPECT_FALSE(fs::exists(GameDir / "args.txt"));
}

TEST_F(StartTest, ScoreFileValuesNeverCarryLineBreaksAndUnwritableSectionsStartNothing)
{
    TestRecord r;
    // Written unchanged, the line break would end the Level1 entry and make the rest a Level9
    // entry of its own.
    r.Fields = {Scrambled("AB\r\nLevel9=X")};
    Open(MakeSet("breaks.qxl", {r}));
    SetOption(&TManagerSettings::FStartSel, true);
    Select(0);
    Play();
    ASSERT_TRUE(Messages.empty());
    // Just the two line break characters are dropped; the text around them is joined.
    EXPECT_EQ(ScoreValue("breaks.qxl", "Level1"), "ABLevel9=X");
    EXPECT_EQ(ScoreValue("breaks.qxl", "Level9"), "<absent>");
    ASSERT_TRUE(WaitForFile(GameDir / "args.txt"));
    // The file is removed after the wait, when the first program has finished writing it, so that
    // finding none below speaks for the second play.
    fs::remove(GameDir / "args.txt");
    // A file name that cannot be a section: the keys cannot be written, so nothing is started.
    Open(MakeSet("odd]name.qxl", {TestRecord{}}));
    Select(0);
    Play();
    ASSERT_EQ(Messages.size(), 1u);
    // rfind from position 0 tests for a beginning, leaving the rest of the message open.
    EXPECT_EQ(Messages[0].Text.rfind("Unable to write to ", 0), 0u);
    EXPECT_FALSE(fs::exists(GameDir / "args.txt"));
}

TEST_F(StartTest, PlayingTheCopysOwnDataFileDoesNotCopyItOntoItself)
{
    // The opened set and the data file of the play copy are now one file. Copying it in the usual
    // way could empty it, and the untouched Set serves for comparison.
    fs::copy_file(Set, GameDir / "QXT_Data");
    Open((GameDir / "QXT_Data").string());
    Play();
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(ReadFile(GameDir / "QXT_Data"), ReadFile(Set));
}

TEST_F(StartTest, AMissingProgramFallsBackToTheManagersFolderThenAsks)
{
    // The stored folder does not exist, but the manager's own folder holds a program of the same
    // name, which is tried before the user is asked.
    SetProgramPath(progNQ, (Root / "nowhere" / "Quibs.exe").string());
    WriteFile(ExeDir / "Quibs.exe", ScriptProgram());
    fs::permissions(ExeDir / "Quibs.exe", fs::perms::owner_all);
    Play();
    EXPECT_TRUE(Messages.empty());
    // The place where the program was found replaces the stored path, and the play copy is made
    // beside it.
    EXPECT_EQ(MainForm->Settings().FProgPaths[progNQ], (ExeDir / "Quibs.exe").string());
    EXPECT_TRUE(fs::exists(ExeDir / "QXTemp.exe"));

    // One menu action with no usable path, the answer given to the question, its expected text and
    // how many dialogs follow.
    struct Case {
        QAction* action;
        int answer;
        const char* message;
        size_t optionsShown;
    };
    // OK leads to one showing of the Options dialog, Cancel to none.
    const Case cases[] = {
        {MainForm->ui->PV, mrCancel, "Pavo path is invalid. Click OK to go tooptions and set your Pavo path", 0},
        {MainForm->ui->QXEdit, mrOk, "QXEdit path is invalid. Click OK to go tooptions and set your QXEdit path",
         1},
        {MainForm->ui->QuibEdit, mrCancel,
         "QuibEdit path is invalid. Click OK to go tooptions and set your QuibEdit path", 0},
        {MainForm->ui->Wkshp, mrCancel,
         "Quibs Workshop path is invalid. Click OK to go tooptions and set your Quibs Workshop path", 0},
    };
    for (const Case& c : cases) {
        Messages.clear();
        ModalForms.clear();
        // Messages, forms and answers are set anew for each action because the checks below count
        // from zero.
        Answers = {c.answer};
        c.action->trigger();
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, c.message);
        EXPECT_EQ(Messages[0].Buttons, unsigned(mbOK | mbCancel));
        EXPECT_EQ(ModalForms.size(), c.optionsShown);
    }
    // Both the file in the manager's folder and the stored path must go, since the first part of
    // the test stored the fallback as the new path.
    fs::remove(ExeDir / "Quibs.exe");
    SetProgramPath(progNQ, "");
    Messages.clear();
    Play();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Quibs.exe path is invalid. Click OK to go tooptions and set your Quibs.exe path");
}

TEST_F(StartTest, OutsideProgramsGetTheSetPathAsOneArgument)
{
    // Both the program's folder and the set name contain spaces, so a command line split at spaces
    // would give more lines than expected.
    fs::path pavo = Root / "pavo dir" / "Pavo.exe";
    fs::create_directories(pavo.parent_path());
    WriteFile(pavo, ScriptProgram());
    fs::permissions(pavo, fs::perms::owner_all);
    SetProgramPath(progPV, pavo.string());
    // Player 1 is Pavo, so the double click starts it and not the game.
    SetOption(&TManagerSettings::FDefPlayer, 1);
    SetOption(&TManagerSettings::FDblClickSel, true);
    DoubleClick(1);  // plays at the clicked level, whatever StartSel says
    EXPECT_EQ(Field(MainForm->ui->Name), "B");  // its first click showed it
    ASSERT_TRUE(WaitForFile(pavo.parent_path() / "args.txt"));
    std::string folder = pavo.parent_path().string();
    // The clicked position 1 becomes level 2. The folder options are built from the program's own
    // folder, and the set path arrives as a single line.
    EXPECT_EQ(Lines(ReadFile(pavo.parent_path() / "args.txt")),
              (std::vector<std::string>{"-D", folder, "-L", folder, "-R", folder + "/res", "-S", folder, Set, "-p",
                                        "2"}));
    // The double click asks for the level for this one start; the stored option stays off.
    EXPECT_FALSE(MainForm->Settings().FStartSel);
}

TEST_F(StartTest, DoubleClickDoesNothingWhenSwitchedOffOrWithoutSelection)
{
    // Each half breaks one condition alone: first a selected level with the option off, then the
    // option on with no level selected.
    SetOption(&TManagerSettings::FDblClickSel, false);
    Select(0);
    RunHandler([] { MainForm->lsLevelsDblClick(); });
    SetOption(&TManagerSettings::FDblClickSel, true);
    SelectNoLevel();
    RunHandler([] { MainForm->lsLevelsDblClick(); });
    EXPECT_FALSE(fs::exists(GameDir / "QXTemp.exe"));
}

class BoundCopy : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        Source = Root / "Quibs.exe";
        // The source gets no execute permission, as bound copies are written and compared here but
        // not started.
        WriteFile(Source, ScriptProgram());
        Target = Root / "out" / "Bound.exe";
        fs::create_directories(Target.parent_path());
        Start();
    }
    // Runs "Make &EXE..." with the two file answers and the details typed into the dialog.
    void Make(std::optional<std::string> source, std::optional<std::string> target, const std::string& ini,
              const std::string& dat, const std::string& maxLvl, const std::string& tranLvl, bool ok = true)
    {
        // The answers are used in this order: the source to open, then the target to create. An
        // empty optional stands for a cancelled file dialog.
        FileAnswers = {source, target};
        // The hook types the details and clicks Button1 to confirm or Button2 to cancel. The texts
        // go through the change handlers of the fields, so a level out of range would be corrected
        // here.
        OnModal = [=](QWidget* form) {
            auto* stats = static_cast<TEXEStats*>(form);
            stats->ui->INIFile->setText(QString::fromStdString(ini));
            stats->ui->DATFile->setText(QString::fromStdString(dat));
            stats->ui->MaxLvl->setText(QString::fromStdString(maxLvl));
            stats->ui->TranLvl->setText(QString::fromStdString(tranLvl));
            (ok ? stats->ui->Button1 : stats->ui->Button2)->click();
            return ok ? 1 : 0;
        };
        RunHandler([] { MainForm->MakeEXEClick(); });
        OnModal = nullptr;
    }
    fs::path Source, Target;
};

TEST_F(BoundCopy, WritesTheNamesAndLevelsAtEachPlace)
{
    Make(Source.string(), Target.string(), "MySet.ini", "MySet.dat", "65535", "32768");
    ASSERT_TRUE(Messages.empty()) << Messages[0].Text;
    std::string copy = ReadFile(Target);
    // Nine characters and a zero take 10 of the 12 bytes, and the last two keep their old values.
    EXPECT_EQ(Bytes(copy, layout::SettingsFileNameFieldOffset, 12), std::string("MySet.ini\0SS", 12));
    EXPECT_EQ(Bytes(copy, layout::DataFileNameFieldOffset, 10), std::string("MySet.dat\0", 10));
    // A bound copy leaves the section and the message file name alone, while a play copy writes
    // both.
    EXPECT_EQ(Bytes(copy, layout::SettingsSectionFieldOffset, 17), std::string(17, 'S'));
    EXPECT_EQ(Bytes(copy, layout::MessageFileNamePlaceOffset, 9), std::string(9, 'S'));
    // 32768 does not fit a signed 16-bit number and 65535 is the largest unsigned one, so these
    // values show that the levels are stored unsigned and in full.
    EXPECT_EQ(Word(copy, layout::TransitionLevelValue1Offset), 32768);
    EXPECT_EQ(Word(copy, layout::TransitionLevelValue2Offset), 32768);
    for (uint32_t at :
         {layout::LastLevelValue1Offset, layout::LastLevelValue2Offset, layout::LastLevelValue3Offset})
        EXPECT_EQ(Word(copy, at), 65535);
    EXPECT_EQ(copy.size(), ReadFile(Source).size());
    EXPECT_EQ(FileRequests[0].Title, "Open source Quibs.exe");
    EXPECT_EQ(FileRequests[0].FileName, "Quibs.exe");
    EXPECT_EQ(FileRequests[1].Title, "Create Quibs.exe");
    // The second file dialog starts in the folder of the chosen source.
    EXPECT_EQ(FileRequests[1].Folder, Root.string() + "/");
    EXPECT_TRUE(FileRequests[1].ConfirmOverwrite);
}

TEST_F(BoundCopy, NameLengthsFromEmptyToTheFieldWidth)
{
    // An empty name writes just a zero at the front. The longest names, 11 and 9 characters, fill
    // their fields of 12 and 10 bytes exactly with the zero, so nothing spills into what follows.
    const std::tuple<const char*, const char*, std::string, std::string> cases[] = {
        {"", "", std::string("\0SSSSSSSSSSS", 12), std::string("\0SSSSSSSSS", 10)},
        {"ABCDEFGHIJK", "ABCDEFGHI", std::string("ABCDEFGHIJK\0", 12), std::string("ABCDEFGHI\0", 10)},
    };
    for (auto& [ini, dat, iniBytes, datBytes] : cases) {
        Make(Source.string(), Target.string(), ini, dat, "10", "5");
        std::string copy = ReadFile(Target);
        EXPECT_EQ(Bytes(copy, layout::SettingsFileNameFieldOffset, 12), iniBytes) << ini;
        EXPECT_EQ(Bytes(copy, layout::DataFileNameFieldOffset, 10), datBytes) << dat;
    }
}

TEST_F(BoundCopy, ACopyOfACopyKeepsTheFirstCopysSectionAndMessage)
{
    std::string source = ReadFile(Source);
    // Gives the first source a recognisable section name, which has to survive two bindings in a
    // row.
    source.replace(layout::SettingsSectionFieldOffset, 7, "Special");
    WriteFile(Source, source);
    Make(Source.string(), Target.string(), "a.ini", "a.dat", "10", "5");
    fs::path second = Root / "out" / "Second.exe";
    Make(Target.string(), second.string(), "b.ini", "b.dat", "20", "6");
    std::string copy = ReadFile(second);
    EXPECT_EQ(Bytes(copy, layout::SettingsSectionFieldOffset, 7), "Special");
    EXPECT_EQ(Bytes(copy, layout::DataFileNameFieldOffset, 6), std::string("b.dat\0", 6));
}

TEST_F(BoundCopy, CancellingAnyStepTouchesNoFile)
{
    Make(std::nullopt, Target.string(), "a", "b", "10", "5");
    // Cancelling the first question means that the second file is not asked for.
    EXPECT_EQ(FileRequests.size(), 1u);
    Make(Source.string(), std::nullopt, "a", "b", "10", "5");
    // Both files are chosen here and the details dialog is cancelled, the last point before
    // anything would be written.
    Make(Source.string(), Target.string(), "a", "b", "10", "5", false);
    EXPECT_FALSE(fs::exists(Target));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(BoundCopy, FailuresAreReportedAndLeaveTheTargetAsItWas)
{
    WriteFile(Target, "old contents");
    Make((Root / "missing.exe").string(), Target.string(), "a", "b", "10", "5");
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "File not found.");
    EXPECT_EQ(ReadFile(Target), "old contents");
    // A number that does not convert at OK: nothing is written.
    Messages.clear();
    // Set up by hand, because Make types through the change handler, which would react to the
    // wrong number at once.
    FileAnswers = {Source.string(), Target.string()};
    OnModal = [](QWidget* form) {
        auto* stats = static_cast<TEXEStats*>(form);
        // The blocker stops the change signal until the hook returns, so the text is still wrong
        // when Button1 is clicked and the conversion there has to fail.
        QSignalBlocker quiet(stats->ui->MaxLvl);  // as if typed past the change handler
        stats->ui->MaxLvl->setText("x1");
        stats->ui->Button1->click();
        return 1;
    };
    RunHandler([] { MainForm->MakeEXEClick(); });
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "'x1' is not a valid integer value.");
    EXPECT_EQ(ReadFile(Target), "old contents");
    EXPECT_TRUE(fs::is_empty(Target.parent_path()) == false);
    // One entry means that just the old target is there, with no temporary file left by either
    // failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(Target.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(BoundCopy, BindingTheSourceItselfReplacesItWhole)
{
    Make(Source.string(), Source.string(), "self.ini", "self.dat", "40", "38");
    EXPECT_TRUE(Messages.empty());
    std::string copy = ReadFile(Source);
    // Source and target are one file, so emptying the target before reading the source would show
    // as a wrong size.
    EXPECT_EQ(copy.size(), layout::GameFileSize);
    EXPECT_EQ(Bytes(copy, layout::DataFileNameFieldOffset, 9), std::string("self.dat\0", 9));
}

TEST_F(BoundCopy, TheLevelFieldsStayWithinOneTo65535)
{
    TEXEStats& stats = *EXEStats;
    // Typed text, text left in the field and expected message. Too small becomes 1, too large
    // 65535, and an empty field stays empty so that a new number can be typed. The valid 65535
    // follows a case that leaves 1, so setting it is a real change and fires the handler.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"0", "1", "Values must be between 1 and 65535"},
        {"70000", "65535", "Values must be between 1 and 65535"},
        {"-3", "1", "Values must be between 1 and 65535"},
        {"65535", "65535", nullptr},
        {"", "", "'' is not a valid integer value."},
    };
    for (QLineEdit* edit : {stats.ui->MaxLvl, stats.ui->TranLvl}) {
        for (auto [typed, left, message] : cases) {
            Messages.clear();
            edit->setText(typed);
            EXPECT_EQ(edit->text().toStdString(), left) << typed;
            // Correcting the field changes its text once more, but the corrected value is in range
            // and must not raise a second message.
            ASSERT_EQ(Messages.size(), message ? 1u : 0u) << typed;
            if (message) {
                EXPECT_EQ(Messages[0].Text, message);
            }
        }
    }
}

TEST_F(BoundCopy, TheDialogKeepsItsContentsFromOneUseToTheNext)
{
    // These are the values before the first use; the rest of the test shows that later values
    // replace them for good.
    EXPECT_EQ(EXEStats->ui->MaxLvl->text().toStdString(), "149");
    EXPECT_EQ(EXEStats->ui->TranLvl->text().toStdString(), "144");
    Make(Source.string(), Target.string(), "keep.ini", "keep.dat", "77", "66");
    EXPECT_EQ(EXEStats->SettingsFileName(), "keep.ini");
    EXPECT_EQ(EXEStats->MaxLevelText(), "77");
    // The limits are one less than the field widths of 12 and 10 bytes in the program, which
    // leaves room for the closing zero.
    EXPECT_EQ(EXEStats->ui->INIFile->maxLength(), 11);
    EXPECT_EQ(EXEStats->ui->DATFile->maxLength(), 9);
}

}  // namespace
