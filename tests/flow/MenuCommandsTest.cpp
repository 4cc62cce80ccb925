/*
 * Sends menu commands and accelerator keys to the main window and checks what they leave behind:
 * globals, stored settings, menu check marks, modal boxes, media calls and help requests. Command
 * clears the recorded level starts and the modal log, sends WM_COMMAND and pumps the queue, so
 * both lists afterwards belong to that one command. The media log and the help list are not
 * cleared there, so a test that counts entries over several commands has to clear them itself.
 * Answers to boxes have to be queued before the command, because the box runs while the command is
 * being handled.
 */
#include <algorithm>
#include <cstring>

#include "FakeMultimedia.h"
#include "FlowWorld.h"
#include "Profile.h"
#include "ResourceTable.h"
#include "UnloadableTileSheet.h"
#include "board/GameState.h"
#include "board/Observers.h"
#include "flow/Flow.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "plxaux.h"
#include "settings/Settings.h"
#include "sound/Sound.h"
#include "windows/MenuCommands.h"
#include "windows/Shell.h"
#include "windows/View.h"

// The help engine as the game sees it: each request is kept, nothing is shown. This program's own
// definition stands in for the collection library's.
namespace {
// One call of PlxHelp. The pause count is taken during the call, since a look after the command
// could not tell a pause that had already been lifted.
struct HelpRequest {
    HWND owner;
    WORD command;
    std::string keyword;  // empty for data 0
    int16_t pauseCount;
};
// Shared by all tests of this program, so SetUp empties it.
std::vector<HelpRequest> g_help;
}  // namespace

// The C linkage and the parameter list have to agree with the declaration the game calls, or the
// linker would not bind those calls to this definition.
extern "C" void PlxHelp(HINSTANCE, HWND owner, WORD command, DWORD data)
{
    // The keyword's address travels as an integer. Data 0 becomes a null pointer here and ""
    // below, because a std::string must not be built from null.
    const char* keyword = data ? static_cast<const char*>(ParamPtr(LPARAM(data))) : nullptr;
    // The keyword is copied into a string, so the entry stays readable whatever the caller does
    // with its text later.
    g_help.push_back({owner, command, keyword ? keyword : "", PauseCount});
}

namespace {

class Menu : public FlowWorld {
protected:
    void SetUp() override
    {
        // The media fake is reset before the base class builds its world, so the set-up does not
        // run on what an earlier test left in it.
        FakeMultimediaState()->Reset();
        FlowWorld::SetUp();
        g_help.clear();
        Shell.HelpUsed = 0;
    }
    void TearDown() override
    {
        // The scripted display outlives a test. Putting the default one back keeps the two-colour
        // display of one test from reaching the next.
        scripted::SetDisplay(scripted::Display{});
        FlowWorld::TearDown();
    }
    void Command(UINT id)
    {
        starts.clear();
        scripted::ClearModalLog();
        // The high word of the id parameter is 0, as for a choice from a menu. SendMessage returns
        // after the handler has run; Pump then delivers what the handler posted.
        SendMessage(Windows.MainWindow, WM_COMMAND, id, 0);
        Pump();
    }
    // The id has to be in the menu: GetMenuState answers -1 for an absent item, and that value has
    // the MF_CHECKED bit set too.
    static bool Checked(UINT id) { return (GetMenuState(MainMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    // Returned by reference, so a test can clear the log as well as read it.
    static std::vector<std::string>& MediaLog() { return FakeMultimediaState()->log; }
    static size_t Count(const std::string& prefix)
    {
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test. Prefixes that end in a space, such as "close ", match a whole word.
        return size_t(std::count_if(MediaLog().begin(), MediaLog().end(),
                                    [&](const std::string& line) { return line.rfind(prefix, 0) == 0; }));
    }
};

// The command runs three times: at level 1, at level 3 answered No, and at level 3 answered Yes.
// The first run has a score of 700 to show that a score alone raises no question.
TEST_F(Menu, NewGameAsksOnlyWhenPastLevelOneAndNoKeepsEverything)
{
    // The first game: nothing to lose, so no question.
    CurrentScore = 700;
    // The variable and the stored setting are both made non-zero, so the zeros checked below have
    // to come from the command.
    WriteLongSetting(SettingCurrentScore, 700);
    Command(CmdNewGame);
    EXPECT_TRUE(Modals().empty());
    EXPECT_EQ(starts, (std::vector<std::string>{"1"}));
    EXPECT_EQ(CurrentScore, 0);
    EXPECT_EQ(Setting(CurrentScoreKey), "0");

    StartLevel(3, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    // A record for level 2 gives the command something to forget: it has to survive No and be gone
    // after Yes.
    Record(2, "ALPHA,40,1400");
    CurrentScore = 1400;
    WriteLongSetting(SettingCurrentScore, 1400);
    scripted::QueueAnswer(IDNO);
    Command(CmdNewGame);
    ASSERT_EQ(scripted::ModalLog().size(), 1u);
    const scripted::Modal& box = scripted::ModalLog()[0];
    EXPECT_EQ(box.text,
              "Starting a new game will begin you back at level 1, reset your score to zero, and forget the "
              "passwords to any levels you have visited.\nIs this what you want?");
    EXPECT_EQ(box.type, UINT(MB_ICONQUESTION | MB_YESNO));
    EXPECT_EQ(box.owner, Windows.MainWindow);
    EXPECT_TRUE(starts.empty());
    EXPECT_EQ(Game->Level, 3);
    EXPECT_EQ(RecordOf(2), "ALPHA,40,1400");
    EXPECT_EQ(Setting(HighestLevelKey), "3");
    EXPECT_EQ(CurrentScore, 1400);
    EXPECT_EQ(Setting(CurrentScoreKey), "1400");
    // The question must leave neither a pause nor a busy count behind, or the game would stay
    // stopped after No.
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 0);

    scripted::QueueAnswer(IDYES);
    // A static can be used in the hook without a capture. It keeps its value between runs of the
    // test, hence the separate assignment of 0.
    static int saves;
    saves = 0;
    // The comparison adds 1 for a Linked step and 0 for other steps, so the sum is the number of
    // saves that got that far.
    SetProfileSaveHook([](ProfileSaveStep step) { saves += step == ProfileSaveStep::Linked; });
    Command(CmdNewGame);
    // Removed before the checks, so the hook does not count saves made by later tests.
    SetProfileSaveHook(nullptr);
    EXPECT_EQ(saves, 1) << "the progress forgotten and level 1's visit are one save";
    EXPECT_EQ(starts, (std::vector<std::string>{"1"}));
    EXPECT_EQ(RecordOf(2), "<none>");
    EXPECT_EQ(Setting(HighestLevelKey), "1");
    EXPECT_EQ(CurrentScore, 0);
    EXPECT_EQ(Setting(CurrentScoreKey), "0");
}

TEST_F(Menu, PreviousAtLevelOneDoesNothingByCommandOrByCtrlP)
{
    // The keys do not go through Command, so the lambda clears both logs itself. Control is held
    // down around the P, since the accelerator depends on its state.
    auto ctrlP = [this] {
        starts.clear();
        scripted::ClearModalLog();
        scripted::KeyDown(VK_CONTROL);
        scripted::Key('P');
        scripted::KeyUp(VK_CONTROL);
        Pump();
    };
    Command(CmdPrevious);
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(Modals().empty());
    ctrlP();
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(Modals().empty());
    EXPECT_EQ(Game->Level, 1);

    // The same keys one level further on do go back.
    StartLevel(2, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    ctrlP();
    EXPECT_EQ(starts, (std::vector<std::string>{"1"}));
}

// The cases run in order on one game and build on each other. Level 2 is restarted, paused and
// resumed, Ctrl+N moves it to level 3, and F2 then asks because level 1 is past. Reordering them
// changes the expected values.
TEST_F(Menu, EachAcceleratorKeyGivesItsCommand)
{
    StartLevel(2, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    Shell.IgnorePasswords = 1;  // Next goes on without a password prompt
    const struct {
        const char* name;
        int key;
        bool ctrl;
        int answer;  // to the box it may ask, 0 for none
        std::vector<std::string> starts;
        int16_t pauseCount;
        size_t boxes;
        std::vector<std::string> help;  // the help engine's keywords asked for
    } cases[] = {
        {"Ctrl+R restarts", 'R', true, 0, {"2 restart"}, 0, 0, {}},
        {"F3 pauses", VK_F3, false, 0, {}, 1, 0, {}},
        {"F3 again resumes", VK_F3, false, 0, {}, 0, 0, {}},
        {"Ctrl+N goes on", 'N', true, 0, {"3"}, 0, 0, {}},
        {"F1 opens the contents", VK_F1, false, 0, {}, 0, 0, {"Contents"}},
        {"F2 asks for a new game", VK_F2, false, IDNO, {}, 0, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        starts.clear();
        g_help.clear();
        scripted::ClearModalLog();
        // Queued only where a box is expected; an answer that nobody takes would wait for a later
        // box.
        if (c.answer)
            scripted::QueueAnswer(c.answer);
        if (c.ctrl)
            scripted::KeyDown(VK_CONTROL);
        scripted::Key(c.key);
        if (c.ctrl)
            scripted::KeyUp(VK_CONTROL);
        Pump();
        // A case that started a level lets its banner finish first, so that the checks and the
        // next key meet a running level.
        if (!starts.empty())
            (void)BusyAfterBanner();
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(PauseCount, c.pauseCount);
        // The check mark has to follow the pause count in each case, not just in the two F3 cases.
        EXPECT_EQ(Checked(CmdPause), c.pauseCount > 0);
        EXPECT_EQ(scripted::ModalLog().size(), c.boxes);
        std::vector<std::string> help;
        for (const HelpRequest& r : g_help) help.push_back(r.keyword);
        EXPECT_EQ(help, c.help);
    }
    // Ctrl+N led from 2 to 3, and the No given to F2 kept it there.
    EXPECT_EQ(Game->Level, 3);
}

// The level is read back from the stored settings, which still hold it after the window is
// destroyed.
TEST_F(Menu, ExitTakesTheShutdownPathAndStoresTheLevel)
{
    StartLevel(2, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    Command(CmdExit);
    EXPECT_FALSE(IsWindow(Windows.MainWindow));
    EXPECT_TRUE(scripted::QuitPosted());
    EXPECT_EQ(scripted::QuitCode(), 0);
    EXPECT_EQ(Setting(CurrentLevelKey), "2");
}

TEST_F(Menu, SoundEffectsSwitchedOnPlaysSoundOnSoundAtOnceAndOffPlaysNothing)
{
    ASSERT_EQ(Sound.SoundsOn, 0);
    std::vector<std::pair<int16_t, int16_t>> asked;  // sound, interrupt
    GameObservers observers = Observers();
    // Only this one observer is replaced in a copy of the installed set, so the others stay in
    // place.
    observers.SoundEffect = [&asked](int16_t sound, int16_t interrupt) { asked.push_back({sound, interrupt}); };
    SetGameObservers(observers);
    Command(CmdSoundEffects);
    EXPECT_EQ(Sound.SoundsOn, 1);
    EXPECT_EQ(Setting(SoundsKey), "1");
    EXPECT_TRUE(Checked(CmdSoundEffects));
    // The whole log is compared, so this one sound is also the only media call the command made.
    EXPECT_EQ(MediaLog(), (std::vector<std::string>{"snd " + std::string(SoundPath(SoundOnSound)) + " " +
                                                    std::to_string(SND_ASYNC | SND_NODEFAULT)}));

    EXPECT_EQ(asked, (std::vector<std::pair<int16_t, int16_t>>{{SoundOnSound, 1}}));

    // Command leaves these two lists alone, so without clearing them the silence of switching off
    // could not be seen.
    MediaLog().clear();
    asked.clear();
    Command(CmdSoundEffects);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Sound.SoundsOn, 0);
    EXPECT_EQ(Setting(SoundsKey), "0");
    EXPECT_FALSE(Checked(CmdSoundEffects));
    EXPECT_TRUE(MediaLog().empty());
}

TEST_F(Menu, ColorSwitchTogglesMonochromeAndWritesTheSetting)
{
    ASSERT_EQ(View.ColorMode, PaletteMode);
    const HBITMAP colourSheet = View.TileSheet;
    std::vector<HANDLE> deleted;
    // Observed only during the first switch, so the list holds that command's deletions and no
    // others.
    scripted::ObserveCalls([&deleted](const scripted::Call& call) {
        if (call.name == "DeleteObject")
            deleted.push_back(call.handle);
    });
    Command(CmdColor);
    scripted::ObserveCalls(nullptr);
    EXPECT_EQ(View.ColorMode, MonochromeMode);
    EXPECT_EQ(Setting(ColorKey), "0");
    EXPECT_FALSE(Checked(CmdColor));
    EXPECT_NE(View.TileSheet, colourSheet);
    EXPECT_EQ(deleted, (std::vector<HANDLE>{colourSheet})) << "the replaced sheet is deleted";

    Command(CmdColor);
    EXPECT_EQ(View.ColorMode, PaletteMode);
    EXPECT_EQ(Setting(ColorKey), "1");
    EXPECT_TRUE(Checked(CmdColor));
}

TEST_F(Menu, ColorFromMonochromeChoosesAColourModeEvenOnAMonochromeDisplay)
{
    scripted::Display mono;
    mono.colors = 2;
    mono.palette = false;
    mono.paletteSize = 0;
    // Set after the world has started in colour, so only the switches below see two colours. The
    // first goes to monochrome and the second has to pick a colour mode again.
    scripted::SetDisplay(mono);
    Command(CmdColor);
    ASSERT_EQ(View.ColorMode, MonochromeMode);
    Command(CmdColor);
    EXPECT_EQ(View.ColorMode, SixteenColorMode) << "chosen from the display's lines, its colours untested";
    EXPECT_EQ(Setting(ColorKey), "1");
    EXPECT_TRUE(Checked(CmdColor));
}

TEST_F(Menu, ColorSwitchThatCannotLoadTheSheetKeepsTheModeAndStillWritesColor)
{
    const HBITMAP sheet = View.TileSheet;
    int deletions = 0;
    {
        // The sheet cannot be loaded while this object lives. The inner block ends its life before
        // the last switch, which needs the sheet back.
        UnloadableTileSheet broken(ProgramInstance, "obj32_1");
        ASSERT_TRUE(broken.Ready());
        scripted::ObserveCalls(
            [&deletions](const scripted::Call& call) { deletions += call.name == "DeleteObject"; });
        Command(CmdColor);
        scripted::ObserveCalls(nullptr);
    }
    EXPECT_EQ(View.ColorMode, PaletteMode);
    EXPECT_EQ(View.TileSheet, sheet);
    EXPECT_EQ(deletions, 0) << "the old sheet stays";
    // The value written belongs to the mode that was kept: still in colour, so "1" and not the "0"
    // of a successful switch.
    EXPECT_EQ(Setting(ColorKey), "1");
    EXPECT_TRUE(Checked(CmdColor));
    EXPECT_TRUE(Modals().empty()) << "no message";
    // With the sheet back the switch works again.
    Command(CmdColor);
    EXPECT_EQ(View.ColorMode, MonochromeMode);
}

TEST_F(Menu, IgnorePasswordsChosenAgainTurnsOffAndOn)
{
    scripted::KeyDown(VK_CONTROL);
    // All three digits are typed during a single hold of Control; this sequence turns the option
    // on before the menu command is tried.
    for (int key : {'7', '8', '9'}) scripted::Key(key);
    scripted::KeyUp(VK_CONTROL);
    Pump();
    ASSERT_EQ(Shell.IgnorePasswords, 1);
    ASSERT_TRUE(Checked(CmdIgnorePasswords));
    Command(CmdIgnorePasswords);
    EXPECT_EQ(Shell.IgnorePasswords, 0);
    EXPECT_FALSE(Checked(CmdIgnorePasswords));
    Command(CmdIgnorePasswords);
    EXPECT_EQ(Shell.IgnorePasswords, 1);
    EXPECT_TRUE(Checked(CmdIgnorePasswords));
}

TEST_F(Menu, BackgroundMusicWritesWhatIsLeftAfterTryingToPlay)
{
    // Level 1 of three files plays file 1.
    Command(CmdBackgroundMusic);
    EXPECT_EQ(Sound.MusicOn, 1);
    EXPECT_EQ(Sound.MusicPlaying, 1);
    EXPECT_EQ(Setting(MidiKey), "1");
    EXPECT_TRUE(Checked(CmdBackgroundMusic));
    // The space after the path ends the file name, so a longer name that begins the same way is
    // not counted.
    EXPECT_EQ(Count("open sequencer " + std::string(MidiPath(1)) + " "), 1u);

    Command(CmdBackgroundMusic);
    EXPECT_EQ(Sound.MusicOn, 0);
    EXPECT_EQ(Sound.MusicPlaying, 0);
    EXPECT_EQ(Setting(MidiKey), "0");
    EXPECT_FALSE(Checked(CmdBackgroundMusic));
    // The log still holds the first command's lines, so a count of 1 also shows that switching on
    // closed nothing.
    EXPECT_EQ(Count("close "), 1u);

    // Not one file can be found: the music switches itself off while being switched on.
    for (int16_t i = 0; i < Sound.MidiFileCount; ++i)
        FakeMultimediaState()->openErrors.push_back({MidiPath(i), MCIERR_FILE_NOT_FOUND});
    Command(CmdBackgroundMusic);
    // The player asked for music, yet "0" is stored: the setting is written from the state after
    // the attempt.
    EXPECT_EQ(Sound.MusicOn, 0);
    EXPECT_EQ(Setting(MidiKey), "0");
    EXPECT_FALSE(Checked(CmdBackgroundMusic));
    EXPECT_EQ(Modals(),
              (std::vector<std::string>{"box: None of the MIDI files specified in Plexova.ini were found."}));
}

TEST_F(Menu, PauseStopsTheMusicAndResumingStartsItWhilePausedStill)
{
    Command(CmdBackgroundMusic);
    ASSERT_EQ(Sound.MusicPlaying, 1);
    // Drops the lines of the first start, so the one "open" counted at the end is the restart
    // after the pause.
    MediaLog().clear();

    Command(CmdPause);
    EXPECT_EQ(PauseCount, 1);
    EXPECT_EQ(Sound.MusicPlaying, 0);
    EXPECT_EQ(Count("close "), 1u);
    EXPECT_TRUE(Checked(CmdPause));

    // No pause count is negative here, so -1 would show that the observer was not called.
    int16_t pausesAtResume = -1;
    GameObservers observers = Observers();
    observers.LevelMusic = [&pausesAtResume](int16_t) { pausesAtResume = PauseCount; };
    SetGameObservers(observers);
    Command(CmdPause);
    EXPECT_EQ(pausesAtResume, 1) << "the music comes back before the game";
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_EQ(Sound.MusicPlaying, 1);
    EXPECT_EQ(Count("open sequencer " + std::string(MidiPath(1)) + " "), 1u);
    EXPECT_FALSE(Checked(CmdPause));
}

TEST_F(Menu, HelpCommandsMarkHelpUsedAndAskTheHelpEngineWithoutPausing)
{
    struct Case {
        UINT command;
        WORD helpCommand;
        const char* keyword;
    };
    const Case cases[] = {
        {CmdContents, PlxHelpKey, "Contents"},
        {CmdHowToPlay, PlxHelpKey, "How To Play"},
        {CmdCommands, PlxHelpKey, "Commands"},
        {CmdHowToUseHelp, PlxHelpHelpOnHelp, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Reset for each case, so each command has to set the mark itself.
        Shell.HelpUsed = 0;
        g_help.clear();
        Command(c.command);
        EXPECT_EQ(Shell.HelpUsed, 1);
        ASSERT_EQ(g_help.size(), 1u);
        EXPECT_EQ(g_help[0].owner, Windows.MainWindow);
        EXPECT_EQ(g_help[0].command, c.helpCommand);
        EXPECT_EQ(g_help[0].keyword, c.keyword);
        // Recorded inside PlxHelp: the game was running when help was asked for, unlike the About
        // box, which pauses it.
        EXPECT_EQ(g_help[0].pauseCount, 0);
        EXPECT_TRUE(starts.empty());
    }
}

TEST_F(Menu, AboutPausesTheGameAroundTheLibrarysBox)
{
    int16_t pausedDuring = 0;
    // Runs while the box is up, the only moment when the pause can be seen; the count is back at 0
    // once the command returns.
    OnNextModal([&pausedDuring](const scripted::Modal&) {
        pausedDuring = PauseCount;
        return 0;
    });
    Command(CmdAbout);
    EXPECT_EQ(pausedDuring, 1);
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_EQ(scripted::ModalLog().size(), 1u);
}

TEST_F(Menu, UnknownNumbersGoToTheDefaultProcedure)
{
    // A message that the default procedure answers shows whether it was handed on, with its
    // parameters; a known command would answer 0.
    char title[64] = "";
    const LRESULT titleLength = GetWindowText(Windows.MainWindow, title, sizeof title);
    ASSERT_GT(titleLength, 0);
    for (UINT id : {101u, 102u, 103u, 104u, 105u, 112u, 123u}) {
        SCOPED_TRACE(id);
        starts.clear();
        // The handler is called directly with a message other than WM_COMMAND. It chooses by the
        // id, so an unknown id passes the message on and the title's length comes back.
        EXPECT_EQ(OnMenuCommand(Windows.MainWindow, WM_GETTEXTLENGTH, id, 0), titleLength);
        Command(id);
        EXPECT_TRUE(starts.empty());
        EXPECT_TRUE(Modals().empty());
        EXPECT_EQ(PauseCount, 0);
    }
    // The counter-check: a known id with the same message answers 0, so the two results can be
    // told apart. This is why the title must not be empty.
    EXPECT_EQ(OnMenuCommand(Windows.MainWindow, WM_GETTEXTLENGTH, CmdRestart, 0), 0);
}

}  // namespace
