// The program shell in scripted mode: start-up, layout, pausing, keys and clicks, the game's
// message box, frames, and the one shutdown path.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Scripted.h"
#include "UnloadableTileSheet.h"
#include "board/GameState.h"
#include "dialogs/Dialogs.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "plxaux.h"
#include "Profile.h"
#include "settings/Settings.h"
#include "sound/Sound.h"
#include "windows/MenuCommands.h"
#include "windows/Shell.h"
#include "windows/View.h"

namespace fs = std::filesystem;

namespace {
// Told of each quit of the help engine, while set.
std::function<void()> HelpQuitObserver;
}  // namespace

// Stands in front of the utility library's help call (the program links this one first), so that a
// test sees where the help engine's quit falls among the shutdown's steps; the call goes on to the
// library all the same.
void PlxHelp(HINSTANCE instance, HWND owner, WORD command, DWORD data)
{
    // Looked up once, at the first call, and kept. RTLD_NEXT starts the search after this object,
    // so it finds the library's function; a plain lookup would find this one again and recurse
    // without end.
    static const auto library =
        reinterpret_cast<void (*)(HINSTANCE, HWND, WORD, DWORD)>(dlsym(RTLD_NEXT, "PlxHelp"));
    // The observer runs before the call is passed on, so a step it notes stands ahead of whatever
    // the library does on the quit. Other help commands do not reach it.
    if (command == PlxHelpQuit && HelpQuitObserver)
        HelpQuitObserver();
    // dlsym gives null if no later object has the function; the call then ends here.
    if (library)
        library(instance, owner, command, data);
}

namespace {

// The tests of one process share these globals, so SetUp and TearDown both clear them. The
// observer has to go as well: a test may have left in it references to its own locals, which are
// gone by then. Of Sound only the two switches are reset.
void ResetShellGlobals()
{
    Windows = {};
    PanelWindows = {};
    BusyCount = PauseCount = 0;
    Shell = {};
    Sound.SoundsOn = Sound.MusicOn = 0;
    HelpQuitObserver = nullptr;
}

// Gives each test an empty Windows folder, the programs' folder as the current one and cleared
// globals. A test then either calls Start and pumps messages itself, or calls RunProgram for a
// whole run through WinMain. GoogleTest calls TearDown even when an assertion in SetUp has failed,
// so TearDown must cope with a setup that stopped halfway.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests of one process
        // share the path, so leftovers are removed before the folder is made.
        home = fs::temp_directory_path() / ("qx-shell-" + std::to_string(getpid()));
        fs::remove_all(home);
        fs::create_directories(home / "windows");
        setenv("WINDIR", (home / "windows").c_str(), 1);
        // The environment outlives a test: the zero set by the start-up gate test would otherwise
        // end the runs of the tests after it.
        unsetenv("PLXAUX_STARTUP");
        previousDir = fs::current_path();
        // The programs' folder: from the environment, else beside the tests' folder.
        const char* env = getenv("QX_BIN_DIR");
        // The link names the running test program. Going up two parents from /out/tests/shell
        // gives /out, hence /out/bin.
        fs::path bin = env ? fs::path(env)
                           : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
        ASSERT_TRUE(fs::exists(bin / "DRX.dat")) << bin;
        fs::current_path(bin);  // the level set is found in the current folder first
        scripted::Enable();
        instance = scripted::Start();
        scripted::Reset();
        ResetShellGlobals();
    }
    void TearDown() override
    {
        // A test that went through the shutdown has no window left. Where there is one, destroying
        // it runs the shutdown, which needs the game state, so this comes before the release.
        if (IsWindow(Windows.MainWindow))
            DestroyWindow(Windows.MainWindow);
        ReleaseAfterMessageLoop();
        // Frees the state only if the release above has left it standing, so that it is not freed
        // twice.
        if (Game)
            FreeGameState();
        scripted::Reset();
        ResetShellGlobals();
        // Has to come before the removal below: one test makes home its current folder, and once
        // that folder is gone the next SetUp could not read its current path. The path is empty if
        // SetUp failed before storing it.
        if (!previousDir.empty())
            fs::current_path(previousDir);
        fs::remove_all(home);
    }
    // Does the start-up without WinMain, so that the test regains control after each Pump. A
    // failed assertion in here leaves only this function, not the test that called it.
    void Start(int show = SW_SHOWNORMAL)
    {
        ASSERT_TRUE(RegisterWindowClasses(instance));
        ASSERT_TRUE(CreateGameWindows(instance, show));
        // No WinMain runs here to enter the loop, so the flag is set by hand before the first
        // messages are handled.
        Shell.MessageLoopStarted = 1;
        Pump();
    }
    // Takes the accelerators along, so that a scripted F3 arrives as the Pause command.
    void Pump() { scripted::Pump(Accelerators, Windows.MainWindow); }
    // A started level shows its banner, which itself counts once in BusyCount. Tests that compare
    // the counts call this first, so that both begin at 0.
    void TakeBannerDown()
    {
        scripted::Key(VK_SPACE);
        Pump();
        ASSERT_EQ(Game->BannerShown, 0);
        ASSERT_EQ(BusyCount, 0);
    }
    bool PauseChecked() { return GetMenuState(MainMenu, CmdPause, MF_BYCOMMAND) & MF_CHECKED; }
    // Records level 2 as visited, so that start-up may enter it without its password.
    void VisitLevel2()
    {
        // One more than the longest password, for the closing null.
        char password[PasswordMaxLength + 1];
        ASSERT_TRUE(GetLevelPassword(2, password));
        WritePrivateProfileString(SettingsSection(), "Level2", password, SettingsFileName());
    }
    // Returns only when the program has ended, so whatever is to happen during the run must be set
    // up beforehand, as with an idle handler.
    void RunProgram()
    {
        // A writable array, since argv holds pointers to non-const characters; the null entry ends
        // the list.
        char name[] = "Quibs.exe";
        char* argv[] = {name, nullptr};
        RunWinMain(1, argv, WinMain);
    }

    fs::path home, previousDir;
    HINSTANCE instance = 0;
};

TEST_F(ShellTest, ZeroFromTheStartupGateEndsTheProgramBeforeAnything)
{
    setenv("PLXAUX_STARTUP", "0", 1);
    // Compared as a difference, so that earlier calls do not matter.
    int before = PlxCalls().startup;
    RunProgram();
    EXPECT_EQ(PlxCalls().startup, before + 1);
    // With no class registered and the handle still 0 from the reset, the run has ended before it
    // came to make a window.
    EXPECT_FALSE(GetClassInfo(instance, "MainClass", nullptr));
    EXPECT_EQ(Windows.MainWindow, 0);
    EXPECT_TRUE(scripted::ModalLog().empty()) << "nothing is shown";
}

TEST_F(ShellTest, WindowsHaveTheirPlacesAndSizes)
{
    Start();
    RECT r;
    GetClientRect(Windows.MainWindow, &r);
    // The margin counts on both sides: a LeftMargin of 32 gives 2 * 32 + 448 = 512, the width the
    // painting test expects.
    EXPECT_EQ(r.right, 2 * View.LeftMargin + 448);
    EXPECT_EQ(r.bottom, 2 * View.TopMargin + 288);
    // Places are relative to the parent, so the two windows in the main window include its
    // margins, while the counters and the inventory are measured from the panel. The panel starts
    // 6 above the board and is 300 high, so it reaches 6 below the board's 288 too.
    struct Child {
        HWND hwnd;
        int id, x, y, w, h;
    } children[] = {
        {Windows.BoardWindow, 1, View.LeftMargin, View.TopMargin, 288, 288},
        {PanelWindows.InfoWindow, 7, View.LeftMargin + 307, View.TopMargin - 6, 154, 300},
        {PanelWindows.LevelCounterWindow, 2, 45, 34, 55, 29},
        {PanelWindows.TimeCounterWindow, 3, 45, 96, 55, 29},
        {PanelWindows.QuibsCounterWindow, 4, 45, 186, 55, 29},
        {PanelWindows.InventoryWindow, 5, 13, 221, 128, 64},
    };
    for (const Child& c : children) {
        // Stops at a dead handle, as the measurements below would mean nothing for it.
        ASSERT_TRUE(IsWindow(c.hwnd)) << c.id;
        EXPECT_EQ(GetDlgCtrlID(c.hwnd), c.id);
        GetClientRect(c.hwnd, &r);
        EXPECT_EQ(r.right, c.w) << c.id;
        EXPECT_EQ(r.bottom, c.h) << c.id;
        POINT at{0, 0};  // the child's origin, in its parent's client coordinates
        ClientToScreen(c.hwnd, &at);
        ScreenToClient(GetParent(c.hwnd), &at);
        EXPECT_EQ(at.x, c.x) << c.id;
        EXPECT_EQ(at.y, c.y) << c.id;
    }
    EXPECT_EQ(GetParent(Windows.BoardWindow), Windows.MainWindow);
    EXPECT_EQ(GetParent(PanelWindows.InfoWindow), Windows.MainWindow);
    for (HWND h : {PanelWindows.LevelCounterWindow, PanelWindows.TimeCounterWindow,
                   PanelWindows.QuibsCounterWindow, PanelWindows.InventoryWindow})
        EXPECT_EQ(GetParent(h), PanelWindows.InfoWindow);
    EXPECT_EQ(GetMenu(Windows.MainWindow), MainMenu);
    // Both positions count from 0: the fifth item of the first menu. The ampersand marks the
    // underlined letter.
    EXPECT_EQ(scripted::MenuItemText(MainMenu, 0, 4), "E&xit");
    WNDCLASS wc;
    ASSERT_TRUE(GetClassInfo(instance, "CounterClass", &wc));
    // The four extra bytes are storage that each counter window has for itself.
    EXPECT_EQ(wc.cbWndExtra, 4);
}

TEST_F(ShellTest, ClosingTheWindowTakesTheShutdownPathAndEndsWithZero)
{
    // Without the stored password the start-up would not enter level 2, and the first check in the
    // handler would fail.
    VisitLevel2();
    WriteSetting(SettingCurrentLevel, 2);
    int step = 0;
    // The first idle moment moves play to level 3 and closes the window; returning true lets the
    // run go on. A second idle moment would raise step to 2 and end the run from the script, so
    // step staying at 1 shows that the close was enough.
    scripted::SetIdleHandler([&] {
        if (step++ == 0) {
            EXPECT_EQ(Game->Level, 2);
            StartLevel(3, 0);
            scripted::Close(Windows.MainWindow);
            return true;
        }
        return false;  // the close must have ended the run before this
    });
    int quitsBefore = PlxCalls().helpQuit;
    RunProgram();
    EXPECT_EQ(scripted::QuitCode(), 0) << "ended by the shutdown, not by the script";
    EXPECT_EQ(step, 1);
    // The file held 2 before the run, so the 3 can only come from the level in play at the close.
    EXPECT_EQ(ReadSetting(SettingCurrentLevel), 3);
    EXPECT_EQ(Game, nullptr) << "released once the loop has ended";
    EXPECT_FALSE(IsWindow(Windows.BoardWindow));
    EXPECT_EQ(PlxCalls().helpQuit, quitsBefore) << "no help was used, so the help engine is not told to quit";
}

// Goes through the shutdown without WinMain, so that the time between the window's destruction and
// the release can be looked at; the release is then called by hand.
TEST_F(ShellTest, ShutdownKeepsGameStateUntilAfterTheMessageLoop)
{
    VisitLevel2();
    WriteSetting(SettingCurrentLevel, 2);
    Start();
    ASSERT_EQ(Game->Level, 2);
    WriteSetting(SettingCurrentLevel, 7);  // stale: the shutdown writes the level in play
    // The other half of the help rule: with this set the shutdown sends exactly one quit, whereas
    // the run above, which used no help, sends none.
    Shell.HelpUsed = 1;
    int quitsBefore = PlxCalls().helpQuit;
    PostMessage(Windows.MainWindow, WM_COMMAND, CmdExit, 0);
    Pump();
    EXPECT_TRUE(scripted::QuitPosted());
    EXPECT_EQ(scripted::QuitCode(), 0);
    EXPECT_FALSE(IsWindow(Windows.MainWindow));
    EXPECT_EQ(View.TileSheet, 0);
    EXPECT_EQ(View.MemoryDC, 0);
    EXPECT_EQ(PlxCalls().helpQuit, quitsBefore + 1);
    EXPECT_EQ(ReadSetting(SettingCurrentLevel), 2);
    // A message handled after the destruction (code still running below a nested loop) still
    // finds the game state.
    ASSERT_NE(Game, nullptr);
    EXPECT_EQ(Game->Level, 2);
    ReleaseAfterMessageLoop();
    EXPECT_EQ(Game, nullptr);
}

// The steps of the shutdown as the layer and the utility library see them. The object lists and
// GameState are released after the message loop, so they are not among them.
TEST_F(ShellTest, ShutdownTakesItsStepsInOrder)
{
    Start();
    TakeBannerDown();
    Shell.HelpUsed = 1;
    WriteSetting(SettingCurrentLevel, 9);  // stale, until the shutdown writes the level in play
    // Copied now because the shutdown sets the View fields to 0, and the observer below has to
    // recognise the handles after that.
    const HBITMAP sheet = View.TileSheet;
    const HDC memory = View.MemoryDC;
    // Whether the library could be loaded depends on the machine, so its unloading is expected
    // only when it is there.
    const bool multimedia = Sound.MultimediaLibrary != 0;
    ASSERT_NE(sheet, 0);
    ASSERT_NE(memory, 0);
    std::vector<std::string> steps;
    bool levelWritten = false;
    // Puts the settings write in front of the first step that finds it done. At the timer's stop
    // the file still holds 9, so only that step is noted; at the help quit it holds the level in
    // play, so the write goes in first. Game is read here, so it must still exist at each step
    // noted before the write has been seen.
    auto note = [&](const std::string& step) {
        // The settings write goes through no call of the layer: it shows in what the file holds
        // by the next step.
        if (!levelWritten && ReadSetting(SettingCurrentLevel) == Game->Level) {
            levelWritten = true;
            steps.push_back("write Current Level");
        }
        steps.push_back(step);
    };
    HelpQuitObserver = [&] { note("quit help"); };
    // Handles other than the two copied above get a general name, which is not in the expected
    // list, so an extra deletion fails the comparison.
    scripted::ObserveCalls([&](const scripted::Call& call) {
        if (call.name == "KillTimer")
            note("stop timer " + std::to_string(call.value));
        else if (call.name == "DeleteObject")
            note(call.handle == sheet ? "delete TileSheet" : "delete an object");
        else if (call.name == "FreeResource")
            note("free digit images");
        else if (call.name == "DeleteDC")
            note(call.handle == memory ? "delete MemoryDC" : "delete a context");
        else if (call.name == "FreeLibrary")
            note("unload multimedia");
        else if (call.name == "SetKeyboardDelay")
            note("keyboard delay " + std::to_string(call.value));
        else if (call.name == "PostQuitMessage")
            note("quit " + std::to_string(call.value) + (Game ? " with GameState" : " without GameState"));
    });
    PostMessage(Windows.MainWindow, WM_COMMAND, CmdExit, 0);
    Pump();
    // The observer refers to locals of this test, so it is taken off before they end.
    scripted::ObserveCalls(nullptr);
    std::vector<std::string> expected = {"stop timer 1",     "write Current Level",  "quit help",
                                         "delete TileSheet", "free digit images",    "delete MemoryDC",
                                         "keyboard delay 1", "quit 0 with GameState"};
    // Index 6 is the place of the keyboard delay, so the unloading falls between it and the
    // deletion of MemoryDC.
    if (multimedia)
        expected.insert(expected.begin() + 6, "unload multimedia");
    EXPECT_EQ(steps, expected);
}

// First a pause by deactivation alone, then one by the menu with a deactivation inside it. The
// inner pair must leave the count at 1 and the check mark on, and only the second F3 brings both
// counts back to 0.
TEST_F(ShellTest, DeactivationAndMenuPauseNestAndBalance)
{
    Start();
    TakeBannerDown();
    scripted::Activate(false);
    Pump();
    EXPECT_EQ(PauseCount, 1);
    EXPECT_EQ(BusyCount, 1);
    scripted::Activate(true);
    Pump();
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 0);

    scripted::Key(VK_F3);  // Pause through its accelerator
    Pump();
    EXPECT_EQ(PauseCount, 1);
    EXPECT_TRUE(PauseChecked());
    scripted::Activate(false);
    Pump();
    scripted::Activate(true);
    Pump();
    EXPECT_EQ(PauseCount, 1) << "still paused by the menu";
    EXPECT_TRUE(PauseChecked());
    scripted::Key(VK_F3);
    Pump();
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_FALSE(PauseChecked());
}

// Esc puts on one pause, and neither a second minimize nor a deactivation adds to it. The restore
// lifts that one, so the activation after it finds nothing to lift and must not take the count
// below 0.
TEST_F(ShellTest, EscMinimizesAndPausesOnceUntilRestored)
{
    Start();
    TakeBannerDown();
    scripted::Key(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(IsIconic(Windows.MainWindow));
    EXPECT_EQ(PauseCount, 1);
    scripted::Minimize(Windows.MainWindow);  // already an icon
    scripted::Activate(false);  // minimized: no further pause
    Pump();
    EXPECT_EQ(PauseCount, 1);
    scripted::Restore(Windows.MainWindow);
    Pump();
    EXPECT_FALSE(IsIconic(Windows.MainWindow));
    EXPECT_EQ(PauseCount, 0);
    scripted::Activate(true);
    Pump();
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 0);
}

// Each sequence of events, with PauseCount after each; BusyCount must follow it (the banner is
// down) and the Pause item's check mark must show it. P: the Pause command (F3); E: Esc; m and r:
// the title bar's minimize and restore; d and a: the program loses and regains the activation,
// posted as the desktop does, so that it may arrive on either side of a restore.
TEST_F(ShellTest, ActivationLiftsOnlyThePauseItsLossPutOn)
{
    Start();
    TakeBannerDown();
    // One digit for each event. In PEdraP the command gives 1, Esc 2, the deactivation of an icon
    // adds nothing, the restore gives 1, the activation leaves it, and the last command gives 0.
    // In dmar the deactivation and the minimize each put on a pause, and each is lifted by its own
    // opposite.
    struct Case {
        const char* events;
        const char* pauses;
    } cases[] = {
        {"PEdraP", "122110"},  // the player's own pause outlives the minimize and the restore
        {"PEdarP", "122210"},  // the activation comes before the restore
        {"Edra", "1100"},     {"dmar", "1210"},  // minimized while inactive, activated as an icon, then restored
        {"dmra", "1210"},     {"ddaa", "1100"},  // repeated changes count once
        {"dPaP", "1001"},  // the Pause command lifts any pause; the activation then lifts none
    };
    for (const Case& c : cases) {
        for (size_t i = 0; c.events[i]; ++i) {
            switch (c.events[i]) {
            case 'P': scripted::Key(VK_F3); break;
            case 'E': scripted::Key(VK_ESCAPE); break;
            case 'm': scripted::Minimize(Windows.MainWindow); break;
            case 'r': scripted::Restore(Windows.MainWindow); break;
            case 'd': PostMessage(Windows.MainWindow, WM_ACTIVATEAPP, 0, 0); break;
            case 'a': PostMessage(Windows.MainWindow, WM_ACTIVATEAPP, 1, 0); break;
            }
            Pump();
            // The digit's character less '0' is its value: '2' gives 2. The checks treat BusyCount
            // as equal to it, which holds only with the banner down.
            const int16_t expected = int16_t(c.pauses[i] - '0');
            EXPECT_EQ(PauseCount, expected) << c.events << " after event " << i;
            EXPECT_EQ(BusyCount, expected) << c.events << " after event " << i;
            EXPECT_EQ(PauseChecked(), expected > 0) << c.events << " after event " << i;
        }
        // Each sequence has to end with the window open, since the next one starts from there.
        EXPECT_FALSE(IsIconic(Windows.MainWindow)) << c.events;
        if (PauseCount > 0) {  // a case gone wrong: start the next one from a running game
            scripted::Key(VK_F3);
            Pump();
        }
        // Makes sure the next case starts active. If the program is active already this changes
        // nothing, as the ddaa case shows for a repeated activation.
        PostMessage(Windows.MainWindow, WM_ACTIVATEAPP, 1, 0);
        Pump();
    }
}

// The banner is left up on purpose: BusyCount is then one above PauseCount, and the restore takes
// one from each.
TEST_F(ShellTest, StartedMinimizedTheGameStartsPaused)
{
    Start(SW_SHOWMINNOACTIVE);
    EXPECT_TRUE(IsIconic(Windows.MainWindow));
    EXPECT_EQ(PauseCount, 1);
    EXPECT_EQ(BusyCount, 2) << "the pause and the start-of-level banner";
    scripted::Restore(Windows.MainWindow);
    Pump();
    EXPECT_EQ(PauseCount, 0);
    EXPECT_EQ(BusyCount, 1);
}

TEST_F(ShellTest, KeyboardDelayIsZeroWhileActiveAndRestoredOtherwise)
{
    Start();
    // The user's delay of 1 is saved at the start before 0 takes its place, so that there is
    // something to put back.
    EXPECT_EQ(Shell.SavedKeyboardDelay, 1);
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 0);
    scripted::Activate(false);
    Pump();
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 1);
    scripted::Activate(true);
    Pump();
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 0);
    // DestroyWindow has the destruction handled before it returns, so no Pump is needed before the
    // check.
    DestroyWindow(Windows.MainWindow);
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 1) << "the shutdown puts the user's delay back";
}

TEST_F(ShellTest, AChangedKeyboardSettingIsReadAgainForItsSectionOrForAll)
{
    Start();
    ASSERT_EQ(Shell.SavedKeyboardDelay, 1);
    // The cases build on each other. Under intl the user's delay becomes 2 but the saved one stays
    // 1; the keyboard's own section then brings it to 2, and a change with no section named brings
    // it to 3.
    const struct {
        const char* section;  // null: every section changed
        uint16_t userDelay;
        uint16_t saved;
    } cases[] = {
        {"intl", 2, 1},
        {"keyboarddelay", 2, 2},
        {nullptr, 3, 3},
    };
    for (const auto& c : cases) {
        SystemParametersInfo(SPI_SETKEYBOARDDELAY, c.userDelay, nullptr, 0);  // as the desktop's settings would
        // Sent, not posted: the message has been handled on return, so the saved delay can be
        // checked at once.
        SendMessage(Windows.MainWindow, WM_WININICHANGE, 0, c.section ? PtrParam(c.section) : 0);
        EXPECT_EQ(Shell.SavedKeyboardDelay, c.saved) << (c.section ? c.section : "(all)");
    }
    scripted::Activate(false);
    Pump();
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 3) << "the delay read last is the one put back";
}

TEST_F(ShellTest, BeforeVersion310TheKeyboardDelayIsLeftAlone)
{
    scripted::Display d;
    // The major number is in the low byte and the minor in the high one, so 3.10 would be 0x0A03.
    // The display has to be set before Start, which reads the version.
    d.version = 0x0003;  // 3.00
    scripted::SetDisplay(d);
    Start();
    EXPECT_EQ(View.IsWindows31, 0);
    scripted::Activate(false);
    Pump();
    scripted::Activate(true);
    Pump();
    // From 3.10 on this would hold the user's 1 after the start; here no delay has been read into
    // it.
    EXPECT_EQ(Shell.SavedKeyboardDelay, 0xFFFF);
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 1);
}

TEST_F(ShellTest, HiddenChordAppendsIgnorePasswordsOnce)
{
    Start();
    HMENU game = GetSubMenu(MainMenu, 0);
    // The count before the chord is also the position of the item to come, since positions start
    // at 0 and the item is appended.
    int items = GetMenuItemCount(game);
    scripted::Key('7');
    scripted::Key('8');
    scripted::Key('9');
    Pump();
    EXPECT_EQ(GetMenuItemCount(game), items) << "without Ctrl the chord keys do nothing";
    // Held down until the KeyUp below, so both the chord and its repetition are typed with Ctrl.
    scripted::KeyDown(VK_CONTROL);
    scripted::Key('7');
    scripted::Key(VK_NUMPAD8);  // the other code of the second key
    Pump();
    EXPECT_EQ(GetMenuItemCount(game), items);
    EXPECT_EQ(Shell.IgnorePasswords, 0);
    // The third key completes the chord: the item appears, already checked, and the setting is on.
    scripted::Key('9');
    Pump();
    ASSERT_EQ(GetMenuItemCount(game), items + 1);
    EXPECT_EQ(scripted::MenuItemText(MainMenu, 0, items), "&Ignore Passwords");
    EXPECT_EQ(GetMenuItemID(game, items), CmdIgnorePasswords);
    EXPECT_EQ(Shell.IgnorePasswords, 1);
    EXPECT_TRUE(GetMenuState(MainMenu, CmdIgnorePasswords, MF_BYCOMMAND) & MF_CHECKED);
    scripted::Key('7');
    scripted::Key('8');
    scripted::Key('9');
    scripted::KeyUp(VK_CONTROL);
    Pump();
    EXPECT_EQ(GetMenuItemCount(game), items + 1);
    EXPECT_EQ(Shell.IgnorePasswords, 1) << "later chord keys do nothing";
}

// The banner serves as the detector, since a key that gets to the handler, such as the space bar
// in TakeBannerDown, takes it down.
TEST_F(ShellTest, SystemKeysNeverReachTheKeyHandler)
{
    Start();
    ASSERT_EQ(Game->BannerShown, 1);
    int busy = BusyCount;
    scripted::Key(VK_MENU);
    scripted::Key(VK_F10);
    scripted::KeyDown(VK_MENU);
    scripted::Key(VK_ESCAPE);  // Alt+Esc: no minimize
    scripted::Key(VK_LEFT);
    scripted::KeyUp(VK_MENU);
    Pump();
    EXPECT_EQ(Game->BannerShown, 1) << "Alt alone, F10 and Alt+key leave the banner up";
    EXPECT_EQ(BusyCount, busy);
    EXPECT_FALSE(IsIconic(Windows.MainWindow));
}

TEST_F(ShellTest, ClickOnTheBoardTakesTheBannerDownAndSetsTheTarget)
{
    Start();
    ASSERT_EQ(Game->BannerShown, 1);
    // Set beforehand, so that the click's clearing of it can be seen.
    Game->QueuedMove = 1;
    scripted::Click(Windows.BoardWindow, 100, 40);
    Pump();
    EXPECT_EQ(Game->BannerShown, 0);
    EXPECT_EQ(BusyCount, 0);
    EXPECT_EQ(Game->MouseTargetOn, 1);
    // Pixels become tiles of 32 by whole division: 100 gives column 3 and 40 gives row 1, counted
    // from the view's origin.
    EXPECT_EQ(Game->MouseTargetX, 100 / 32 + Game->ViewOriginX);
    EXPECT_EQ(Game->MouseTargetY, 40 / 32 + Game->ViewOriginY);
    EXPECT_EQ(Game->QueuedMove, 0);
    // Cleared so that a target set by the second click would show.
    Game->MouseTargetOn = 0;
    PostMessage(Windows.BoardWindow, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELONG(10, 10));
    Pump();
    EXPECT_EQ(Game->MouseTargetOn, 0) << "the second click of a double click sets no target";
}

TEST_F(ShellTest, GameMessageHoldsPlayAndBeepsWithItsIcon)
{
    Start();
    TakeBannerDown();
    // The beep is the type without its button bits: a question with Yes and No beeps as the
    // question icon alone, and a plain OK box, having no icon, as 0. With sounds off there is no
    // beep at all.
    struct Case {
        UINT type;
        int16_t sounds;
        int beeps;
        UINT beep;
    } cases[] = {{MB_ICONQUESTION | MB_YESNO, 1, 1, MB_ICONQUESTION},
                 {MB_OK, 1, 1, 0},
                 {MB_ICONHAND | MB_OK, 0, 0, 0}};
    for (const Case& c : cases) {
        Sound.SoundsOn = c.sounds;
        int beeps = scripted::BeepCount();
        // A value the count does not take, so a handler that was not run fails the check.
        int16_t busyInside = -1;
        // Runs while the box is up, which is the only time BusyCount can be seen raised; what it
        // returns is the box's answer.
        scripted::QueueHandler([&](const scripted::Modal& m) {
            busyInside = BusyCount;
            EXPECT_EQ(m.caption, "Quibbix");
            EXPECT_EQ(m.text, "Hello");
            return IDNO;
        });
        EXPECT_EQ(ShowGameMessage(Windows.MainWindow, "Hello", c.type), IDNO);
        EXPECT_EQ(busyInside, 1);
        EXPECT_EQ(BusyCount, 0);
        EXPECT_EQ(scripted::BeepCount() - beeps, c.beeps) << c.type;
        // Without a beep in this case the last one would belong to an earlier case.
        if (c.beeps) {
            EXPECT_EQ(scripted::LastBeep(), c.beep);
        }
    }
}

TEST_F(ShellTest, AnUnreadableLevelSetShowsItsMessageAndExits)
{
    fs::current_path(home);  // no level set here, nor beside the test program
    // Ends the run at the first idle moment, so that a program failing to exit does not hang the
    // test.
    scripted::SetIdleHandler([] { return false; });
    RunProgram();
    EXPECT_EQ(scripted::QuitCode(), 0) << "ended by the Exit command, not by the script";
    // Asserted, because the entry is read by index next.
    ASSERT_EQ(scripted::ModalLog().size(), 1u);
    const scripted::Modal& box = scripted::ModalLog()[0];
    EXPECT_FALSE(box.isDialog);
    EXPECT_EQ(box.text, "Corrupt or inaccessible QUIBS.DAT file.");
    EXPECT_EQ(box.caption, "Quibbix");
    EXPECT_EQ(box.type, UINT(MB_ICONHAND | MB_OK));
    EXPECT_EQ(Game, nullptr);
}

TEST_F(ShellTest, AMainWindowThatCannotBeMadeShowsTheMemoryBoxAndKeepsTheStoredLevel)
{
    VisitLevel2();
    WriteSetting(SettingCurrentLevel, 2);
    // Keeps the tile sheet from loading for as long as this object lives, so it must outlast the
    // run.
    UnloadableTileSheet broken(instance, "obj32_4");
    ASSERT_TRUE(broken.Ready());
    scripted::SetIdleHandler([] { return false; });
    RunProgram();
    ASSERT_EQ(scripted::ModalLog().size(), 1u);
    const scripted::Modal& box = scripted::ModalLog()[0];
    EXPECT_EQ(box.text, "There is not enough memory to load Quibbix.");
    EXPECT_EQ(box.caption, "Quibbix");
    EXPECT_EQ(box.type, UINT(MB_ICONEXCLAMATION | MB_SYSTEMMODAL));
    EXPECT_FALSE(IsWindow(Windows.MainWindow));
    EXPECT_EQ(ReadSetting(SettingCurrentLevel), 2);
    EXPECT_EQ(Game, nullptr) << "released on the way out";
}

// Pixels of a ring frame drawn on a grey memory surface.
TEST_F(ShellTest, FramesLightTheTopLeftWhenRaised)
{
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    HBITMAP bm = CreateCompatibleBitmap(dc, 20, 20);
    HGDIOBJ old = SelectObject(dc, bm);
    const COLORREF white = RGB(255, 255, 255), grey = RGB(128, 128, 128), light = RGB(192, 192, 192);
    struct Case {
        int kind;  // 0 raised, 1 sunken, 2 flat
        COLORREF top, left, bottom, right;
    } cases[] = {{0, white, white, grey, grey}, {1, grey, grey, white, white}, {2, light, light, light, light}};
    for (const Case& c : cases) {
        // Black again for each case, so that a pixel the frame did not touch can be told from one
        // it drew.
        RECT all;
        SetRect(&all, 0, 0, 20, 20);
        FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
        RECT r;
        // The right and bottom edges lie outside the rectangle, so it covers 5 to 14. The first
        // ring is then at 4 and 15 and the second at 3 and 16, which leaves 2 black.
        SetRect(&r, 5, 5, 15, 15);
        if (c.kind == 2)
            DrawFlatFrame(dc, &r, 2);
        else
            DrawBevelFrame(dc, &r, 2, c.kind == 0 ? 1 : 0);
        EXPECT_EQ(GetPixel(dc, 9, 4), c.top) << c.kind;
        EXPECT_EQ(GetPixel(dc, 9, 3), c.top) << "second ring" << c.kind;
        EXPECT_EQ(GetPixel(dc, 4, 9), c.left) << c.kind;
        EXPECT_EQ(GetPixel(dc, 9, 15), c.bottom) << c.kind;
        EXPECT_EQ(GetPixel(dc, 15, 9), c.right) << c.kind;
        EXPECT_EQ(GetPixel(dc, 9, 9), RGB(0, 0, 0)) << "the inside is left alone";
        EXPECT_EQ(GetPixel(dc, 9, 2), RGB(0, 0, 0)) << "no third ring";
    }
    // A bitmap still selected into a context cannot be deleted properly, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

TEST_F(ShellTest, BackgroundAndInfoPanelArePainted)
{
    Start();
    int w, h;
    auto main = scripted::WindowPixels(Windows.MainWindow, &w, &h);
    ASSERT_EQ(w, 512);
    // The pixels lie row after row, so a point is y * w + x.
    auto at = [&](int x, int y) { return main[size_t(y) * size_t(w) + size_t(x)]; };
    // With a margin of 32 the board covers 32 to 319. The flat ring is checked at 31, and the
    // bevel at 29 and 322, the third pixel out on either side.
    EXPECT_EQ(at(View.LeftMargin - 1, View.TopMargin + 100), 0xC0C0C0u) << "flat ring next to the board";
    EXPECT_EQ(at(View.LeftMargin - 3, View.TopMargin + 100), 0xFFFFFFu) << "raised bevel, lit side";
    EXPECT_EQ(at(View.LeftMargin + 290, View.TopMargin + 100), 0x808080u) << "raised bevel, dark side";

    // The expected colours come from the panel's own bitmap, so the test holds no copy of them.
    // The points compared lie clear of the child windows: (30, 20), for one, is above and left of
    // the level counter at (45, 34).
    HBITMAP info = LoadBitmap(instance, "infownd");
    ASSERT_NE(info, 0);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, info);
    auto panel = scripted::WindowPixels(PanelWindows.InfoWindow, &w, &h);
    ASSERT_EQ(w, 154);
    for (auto [x, y] : {std::pair{0, 0}, std::pair{10, 5}, std::pair{150, 296}, std::pair{30, 20}})
        EXPECT_EQ(panel[size_t(y) * 154 + size_t(x)], GetPixel(mem, x, y)) << x << "," << y;
    SelectObject(mem, old);
    DeleteObject(info);
    DeleteDC(mem);
}

}  // namespace
