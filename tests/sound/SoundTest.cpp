// The game's sound and music module against a recording multimedia library: which calls it makes,
// in which order and with which flags; the MIDI rotation with its drops and errors; the switches;
// the end-of-play notification; the shutdown order.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "FakeMultimedia.h"
#include "Profile.h"
#include "Scripted.h"
#include "board/GameState.h"
#include "board/Observers.h"
#include "settings/Settings.h"
#include "sound/Sound.h"
#include "windows/Shell.h"

namespace fs = std::filesystem;

// What the shell provides to the sound module.
static GameState g_state{};
// These have external linkage, unlike g_state, because the sound module refers to them by name and
// the linker must find them here.
GameState* Game = &g_state;
GameWindows Windows;
HMENU MainMenu = 0;

namespace {

struct Shown {
    std::string text;
    UINT type;
};
std::vector<Shown> g_shown;
// Replies for the coming message boxes, used from the front; a test fills it before the call that
// asks.
std::deque<int> g_answers;
std::vector<std::string> g_commands;  // what reached the main window
}  // namespace

// Stands in for the game's message box, so no test waits for a user. The low four bits of type
// hold the button set and the icon sits above them: MB_ICONEXCLAMATION, 0x30, masks to 0 and gets
// IDOK, while MB_YESNO, 4, gets IDNO unless a test queued another answer.
int ShowGameMessage(HWND, LPCSTR text, UINT type)
{
    g_shown.push_back({text, type});
    if (g_answers.empty())
        return (type & 0x0F) == MB_YESNO ? IDNO : IDOK;
    int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

namespace {

// The parts of the main window that answer the sound module: command 117 and the notification.
LRESULT TestMainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == CmdBackgroundMusic) {
        g_commands.push_back("command 117");
        // The command is a toggle, so the sound module can use it to switch music off only while
        // MusicOn is still 1. Sent twice, it would switch music on again.
        Sound.MusicOn = Sound.MusicOn ? 0 : 1;
        if (!Sound.MusicOn)
            StopMusic();
        WriteSetting(SettingMidi, Sound.MusicOn);
        return 0;
    }
    if (message == MM_MCINOTIFY) {
        g_commands.push_back("notify " + std::to_string(wParam));
        // Closing a device or playing it again also notifies, with another code; a replay on those
        // would restart music that was just stopped.
        if (wParam == MCI_NOTIFY_SUCCESSFUL)
            ReplayMidi();
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Each test drives the sound module and reads the result from three records: the fake library's
// log, the messages in g_shown and the commands in g_commands. Most start with Bind, which stores
// tune names, loads the library and empties the log, so that index 0 is the first call the test
// itself caused. Window and menu live for the whole suite; settings, fake and switches are renewed
// in SetUp.
class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        scripted::Enable();
        HINSTANCE instance = scripted::Start();
        WNDCLASS wc{};
        wc.lpfnWndProc = TestMainProc;
        wc.hInstance = instance;
        wc.lpszClassName = "SoundTestMain";
        RegisterClass(&wc);
        Windows.MainWindow =
            CreateWindow("SoundTestMain", "Quibbix", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, 0, 0, instance, nullptr);
        MainMenu = LoadMenu(instance, "QuibsMenu");
    }

    void SetUp() override
    {
        ASSERT_TRUE(Windows.MainWindow);
        ASSERT_TRUE(MainMenu) << "the game's menu resource";
        home = fs::temp_directory_path() / ("qx-sound-" + std::to_string(getpid()));
        // Clears what an earlier run with the same process id may have left, so that the settings
        // file does not exist when a test starts.
        fs::remove_all(home);
        fs::create_directories(home);
        // DRX.ini is read and written in this folder, and the default path of canyon.mid is built
        // from it.
        setenv("WINDIR", home.c_str(), 1);
        fake().Reset();
        g_shown.clear();
        g_answers.clear();
        g_commands.clear();
        // Undoes the greying by the test in which no file is left; the menu is shared by the
        // suite.
        EnableMenuItem(MainMenu, CmdBackgroundMusic, MF_BYCOMMAND | MF_ENABLED);
        g_state.Level = 1;
        Sound.MusicOn = Sound.SoundsOn = 1;
    }
    void TearDown() override
    {
        // The module's shutdown order. Some tests have already done all or part of it, so these
        // calls must also work when nothing is open, held or loaded.
        StopMusic();
        ReleaseMedia();
        UnloadMultimedia();
        // Dispatches leftover messages while the music is already closed, so a late notification
        // cannot start it again in the next test.
        scripted::Pump();
        fs::remove_all(home);
    }

    static FakeMultimedia& fake() { return *FakeMultimediaState(); }
    std::string Setting(const char* key)
    {
        char buffer[300];
        GetPrivateProfileString("Quibbix", key, "<none>", buffer, sizeof buffer, "DRX.ini");
        return buffer;
    }
    void Set(const char* key, const char* value) { WritePrivateProfileString("Quibbix", key, value, "DRX.ini"); }
    static std::string MidiFileKey(int i)
    {
        char key[32];
        std::snprintf(key, sizeof key, MidiFileKeyFormat, i);
        return key;
    }
    // Binds the library and reads the paths, then forgets what that asked of the library.
    void Bind(int midiFiles = 3)
    {
        // The settings have to be stored before LoadMediaPaths, which reads them. The tunes are
        // names only: no such files are created, and the fake fails an open just for names listed
        // in openErrors.
        Set(NumberOfMidiFilesKey, std::to_string(midiFiles).c_str());
        for (int i = 0; i < midiFiles; ++i)
            Set(MidiFileKey(i).c_str(), ("tune" + std::to_string(i) + ".mid").c_str());
        // A failure here leaves Bind but not the test that called it, so the checks after it still
        // run.
        ASSERT_EQ(LoadMultimedia(), 1);
        LoadMediaPaths();
        fake().log.clear();
    }
    // The log is emptied as well, so a test that needs other lines of it must look at them first.
    std::string Opened()
    {  // the files opened since the last call, in order
        std::string out;
        for (auto& line : fake().log)
            if (line.rfind("open ", 0) == 0)
                out += line.substr(15, line.find(' ', 15) - 15) + " ";
        fake().log.clear();
        return out;
    }
    bool Greyed() { return GetMenuState(MainMenu, CmdBackgroundMusic, MF_BYCOMMAND) & MF_GRAYED; }

    fs::path home;
};

TEST_F(SoundTest, BindingReadsTheDevicesAndForcesSwitchesOffWithoutThem)
{
    struct Case {
        // The last case, 3 and 2 devices, shows that the presence fields hold 1 and not the count.
        UINT midi, wave;
    } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}, {3, 2}};
    for (const Case& c : cases) {
        fake().midiDevices = c.midi;
        fake().waveDevices = c.wave;
        Sound.MusicOn = Sound.SoundsOn = 1;
        Set(MidiKey, "1");
        Set(SoundsKey, "1");
        EXPECT_EQ(LoadMultimedia(), 1);
        // LoadLibrary reports failure with values up to 32, so a real handle is greater.
        EXPECT_GT(Sound.MultimediaLibrary, 32);
        EXPECT_EQ(Sound.MidiDevicePresent, c.midi ? 1 : 0) << c.midi;
        EXPECT_EQ(Sound.WaveDevicePresent, c.wave ? 1 : 0) << c.wave;
        EXPECT_EQ(Sound.MusicOn, c.midi ? 1 : 0);
        EXPECT_EQ(Sound.SoundsOn, c.wave ? 1 : 0);
        // The stored switches stay, for a machine that has the devices.
        EXPECT_EQ(Setting(MidiKey), "1");
        EXPECT_EQ(Setting(SoundsKey), "1");
        // Unloading lets the next case bind again and read the changed device counts.
        UnloadMultimedia();
        EXPECT_EQ(Sound.MultimediaLibrary, 0);
    }
}

TEST_F(SoundTest, FirstRunWritesTheDefaultMediaPaths)
{
    ASSERT_EQ(LoadMultimedia(), 1);
    LoadMediaPaths();
    EXPECT_STREQ(SoundPath(PickUpToolSound), "blip2.wav");
    EXPECT_STREQ(SoundPath(QuibDeathByTimeSound), "bell.wav");
    EXPECT_EQ(Setting(SoundKeyName(TickSound)), "click1.wav");
    EXPECT_EQ(Sound.MidiFileCount, 3);
    EXPECT_EQ(Setting(NumberOfMidiFilesKey), "3");
    EXPECT_STREQ(MidiPath(0), "quib01.mid");
    // This default lies in the folder named by WINDIR, joined with a backslash, while the first
    // default is a bare name.
    EXPECT_EQ(std::string(MidiPath(2)), home.string() + "\\canyon.mid");
    EXPECT_EQ(MidiPath(3), nullptr);
}

// A global, because the hook that counts in it captures nothing.
int g_saves = 0;

TEST_F(SoundTest, FirstRunWritesEveryDefaultInOneSaveInTheOrderOfTheWrites)
{
    ASSERT_EQ(LoadMultimedia(), 1);
    g_saves = 0;
    // Counts just the Linked step, so one save adds 1 whatever other steps it reports.
    SetProfileSaveHook([](ProfileSaveStep step) { g_saves += step == ProfileSaveStep::Linked; });
    LoadMediaPaths();
    // Takes the hook off again, or the settings written by later tests would go through it too.
    SetProfileSaveHook(nullptr);
    EXPECT_EQ(g_saves, 1);
    // The expected file is built in full: the section, the effects by number, then the MIDI count
    // and its files. The order is part of the check, and the binary read below keeps the \r\n line
    // ends as they are on disk.
    std::string expected = "[Quibbix]\r\n";
    for (int sound = 0; sound < SoundEffectCount; ++sound)
        expected += std::string(SoundKeyName(sound)) + "=" + DefaultSoundFile(sound) + "\r\n";
    expected += "Number of Midi Files=3\r\nMidiFile0=quib01.mid\r\nMidiFile1=quib02.mid\r\n";
    expected += "MidiFile2=" + home.string() + "\\canyon.mid\r\n";
    std::ifstream in(home / "DRX.ini", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
}

TEST_F(SoundTest, MidiFileCountIsClampedAndDollarBeyondTheDefaultsNamesNoFile)
{
    struct Case {
        const char* stored;
        int16_t count;
        // What the settings hold after the load: a stored 25 is cut to 20 and written back, while
        // values within the range stay as they were.
        const char* written;
    } cases[] = {{"25", 20, "20"}, {"20", 20, "20"}, {"4", 4, "4"}, {"0", 0, "0"}};
    for (const Case& c : cases) {
        Set(NumberOfMidiFilesKey, c.stored);
        // Index 3 is the first beyond the three default tunes, so "$" has no default to stand for:
        // the path stays null and the stored text is left alone. With a count of 4 the slot is
        // inside the list and still names no file.
        Set(MidiFileKey(3).c_str(), "$");
        LoadMediaPaths();
        EXPECT_EQ(Sound.MidiFileCount, c.count) << c.stored;
        EXPECT_EQ(Setting(NumberOfMidiFilesKey), c.written);
        EXPECT_EQ(MidiPath(3), nullptr);
        EXPECT_EQ(Setting(MidiFileKey(3).c_str()), "$");
        // Frees the paths of this case before the next one loads its own. The library is never
        // loaded here; reading the paths does not need it.
        ReleaseMedia();
    }
    Set(NumberOfMidiFilesKey, "-2");
    LoadMediaPaths();
    EXPECT_EQ(Sound.MidiFileCount, 0);
}

TEST_F(SoundTest, EffectsPlayAsyncWithoutDefaultAndNoStopOnlyWhenNotInterrupting)
{
    Bind();
    PlaySoundEffect(OpenDoorSound, 1);
    PlaySoundEffect(SwitchSound, 0);
    ASSERT_EQ(fake().log.size(), 2u);
    // 3 is SND_ASYNC (1) with SND_NODEFAULT (2). The second effect may not interrupt, which adds
    // SND_NOSTOP (16) and gives 19.
    EXPECT_EQ(fake().log[0], "snd door.wav 3");
    EXPECT_EQ(fake().log[1], "snd pop2.wav 19");  // refused by the library: door.wav still plays
    EXPECT_EQ(fake().lastSound, "door.wav");
    PlaySoundEffect(SplashSound, 1);
    EXPECT_EQ(fake().lastSound, "water2.wav");
}

TEST_F(SoundTest, SilentWhenSwitchedOffOrThePathIsEmptyButObserversStillHear)
{
    // An empty value is stored on purpose and must come through as an effect without sound, not be
    // replaced by the default file.
    Set(SoundKeyName(BombSound), "");
    Bind();
    int heard = 0;
    SetGameObservers({.SoundEffect = [&heard](int16_t, int16_t) { ++heard; }});
    PlaySoundEffect(BombSound, 1);
    Sound.SoundsOn = 0;
    PlaySoundEffect(TickSound, 1);
    PlaySoundEffect(99, 1);
    // The observer holds a reference to the local counter, so it has to go before the test
    // returns.
    SetGameObservers({});
    EXPECT_TRUE(fake().log.empty());
    // The effect with the empty path and the one with sounds switched off are reported; number 99
    // is no effect and reaches nobody.
    EXPECT_EQ(heard, 2);
}

TEST_F(SoundTest, EachLevelOpensItsFileThroughTheSequencerAndPlaysFromTheStartWithNotify)
{
    Bind();
    ASSERT_EQ(PlayLevelMusic(1), 1);
    const std::string window = std::to_string(Windows.MainWindow);
    ASSERT_EQ(fake().log.size(), 3u);
    EXPECT_EQ(fake().log[0], "open sequencer tune1.mid 8704");
    EXPECT_EQ(fake().log[1], "status 7 16387 256");
    EXPECT_EQ(fake().log[2], "play 7 5 0 " + window);
    EXPECT_EQ(Sound.MusicPlaying, 1);
    EXPECT_EQ(Sound.MidiDeviceId, 7);
    fake().log.clear();
    PlayLevelMusic(2);
    EXPECT_EQ(fake().log.front(), "close 7") << "the old file is closed first";
    EXPECT_EQ(Opened(), "tune2.mid ");
    EXPECT_EQ(GetCapture(), 0) << "the capture ends with the open";
}

TEST_F(SoundTest, LevelsRotateThroughTheFiles)
{
    Bind();
    std::string order;
    for (int16_t level : {1, 2, 3, 4, 5, 6}) {
        PlayLevelMusic(level);
        order += Opened();
    }
    // The index is the level modulo the number of files: with three files level 1 takes tune1,
    // level 3 takes tune0 and level 4 is back at tune1.
    EXPECT_EQ(order, "tune1.mid tune2.mid tune0.mid tune1.mid tune2.mid tune0.mid ");
}

TEST_F(SoundTest, NothingHappensWithMusicOffOrNoFiles)
{
    Bind();
    Sound.MusicOn = 0;
    EXPECT_EQ(PlayLevelMusic(1), 0);
    EXPECT_TRUE(fake().log.empty());
    Sound.MusicOn = 1;
    // An empty list from the start is quiet, unlike a list that runs empty because its files are
    // missing, which shows a message.
    Bind(0);
    EXPECT_EQ(PlayLevelMusic(1), 0);
    EXPECT_TRUE(fake().log.empty());
    EXPECT_TRUE(g_shown.empty());
}

TEST_F(SoundTest, AMissingFileDropsOutAndTheNextTakesItsPlace)
{
    Bind();
    fake().openErrors = {{"tune1.mid", MCIERR_FILE_NOT_FOUND}};
    EXPECT_EQ(PlayLevelMusic(1), 1);
    EXPECT_EQ(Opened(), "tune1.mid tune2.mid ");
    // With tune1 gone, tune2 moves to index 1 and is tried at once for the same level. Two files
    // remain, so level 2 then gives 2 modulo 2, index 0, which is tune0.
    EXPECT_EQ(Sound.MidiFileCount, 2);
    EXPECT_STREQ(MidiPath(1), "tune2.mid");
    PlayLevelMusic(2);
    EXPECT_EQ(Opened(), "tune0.mid ");
    EXPECT_TRUE(g_shown.empty()) << "dropped quietly";
    EXPECT_EQ(Setting(NumberOfMidiFilesKey), "3") << "drops are not stored";
}

TEST_F(SoundTest, WhenNoFileIsLeftMusicGoesOffOnceWithOneMessage)
{
    Set(MidiKey, "1");
    Bind();
    fake().openErrors = {{"tune0.mid", MCIERR_FILE_NOT_FOUND},
                         {"tune1.mid", MCIERR_FILE_NOT_FOUND},
                         {"tune2.mid", MCIERR_FILE_NOT_FOUND}};
    EXPECT_EQ(PlayLevelMusic(2), 0);
    // Level 2 starts at index 2, tune2. Once it is dropped, 2 modulo 2 gives tune0, and the one
    // file left after that is tune1; each is tried once and the search ends.
    EXPECT_EQ(Opened(), "tune2.mid tune0.mid tune1.mid ");
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, "None of the MIDI files specified in Plexova.ini were found.");
    EXPECT_EQ(g_shown[0].type, MB_ICONEXCLAMATION);
    // Music goes off through the main window's command, which also stores the switch; exactly one
    // may arrive, as a second would turn it on again.
    EXPECT_EQ(g_commands, std::vector<std::string>{"command 117"});
    EXPECT_EQ(Sound.MusicOn, 0);
    EXPECT_EQ(Setting(MidiKey), "0");
    EXPECT_TRUE(Greyed());
    EXPECT_EQ(Sound.MidiFileCount, 0);
}

TEST_F(SoundTest, OtherErrorsShowTheLibrarysTextAndSwitchMusicOffButKeepTheFile)
{
    struct Case {
        MCIERROR error;
        // Whether the error comes from the open or from the play. In the second case the file has
        // been opened already, and the module has to close it again.
        bool atOpen;
        const char* message;
    } cases[] = {
        {MCIERR_INVALID_FILE, true, "MIDI Error on file tune1.mid: Not a file for this device."},
        {MCIERR_HARDWARE, true, "Unknown Error"},
        {MCIERR_INVALID_FILE, false, "MIDI Error on file tune1.mid: Not a file for this device."},
    };
    for (const Case& c : cases) {
        Bind();
        // The pass before left music off, and PlayLevelMusic would return without calling the
        // library.
        Sound.MusicOn = 1;
        g_shown.clear();
        g_commands.clear();
        if (c.atOpen)
            fake().openErrors = {{"tune1.mid", c.error}};
        else
            fake().playError = c.error;
        EXPECT_EQ(PlayLevelMusic(1), 0);
        ASSERT_EQ(g_shown.size(), 1u) << c.error;
        EXPECT_EQ(g_shown[0].text, c.message);
        EXPECT_EQ(g_shown[0].type, MB_ICONEXCLAMATION);
        EXPECT_EQ(g_commands, std::vector<std::string>{"command 117"});
        EXPECT_EQ(Sound.MusicOn, 0);
        EXPECT_EQ(Sound.MusicPlaying, 0);
        EXPECT_EQ(fake().openId, 0) << "nothing stays open";
        EXPECT_EQ(Sound.MidiFileCount, 3);
        // The file is kept and the menu entry stays usable, so the player can switch music on
        // again; it is greyed only when no file is left.
        EXPECT_FALSE(Greyed());
        ReleaseMedia();
        UnloadMultimedia();
        // Removes this case's error, so that the next one fails just where it means to.
        fake().Reset();
    }
}

TEST_F(SoundTest, WithoutTheMapperTheGameAsksAndNoLeavesMusicOnButSilent)
{
    Bind();
    // A port other than MCI_SEQ_MAPPER is what makes the game ask.
    fake().port = 3;
    g_answers = {IDNO};
    EXPECT_EQ(PlayLevelMusic(1), 0);
    ASSERT_EQ(g_shown.size(), 1u);
    EXPECT_EQ(g_shown[0].text, "The MIDI Mapper is not available. Continue?");
    EXPECT_EQ(g_shown[0].type, MB_YESNO);
    EXPECT_EQ(fake().log.back(), "close 7");
    // No is an answer for this one start: the device is closed, but the switch stays on and no
    // command is sent, so the next start asks again.
    EXPECT_EQ(Sound.MusicOn, 1);
    EXPECT_EQ(Sound.MusicPlaying, 0);
    EXPECT_TRUE(g_commands.empty());
    g_answers = {IDYES};
    EXPECT_EQ(PlayLevelMusic(1), 1) << "asked again, and Yes plays";
    EXPECT_EQ(g_shown.size(), 2u);
    EXPECT_EQ(fake().log.back().substr(0, 5), "play ");
}

TEST_F(SoundTest, SuccessfulEndOfPlayStartsTheOpenFileAgainOtherNotificationsDoNothing)
{
    Bind();
    PlayLevelMusic(1);
    fake().log.clear();
    // Posted, not sent, so it travels through the queue like the library's own; Pump delivers it
    // to TestMainProc, which calls ReplayMidi.
    PostMessage(Windows.MainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 7);
    scripted::Pump();
    ASSERT_EQ(fake().log.size(), 1u) << "no new open";
    EXPECT_EQ(fake().log[0], "play 7 5 0 " + std::to_string(Windows.MainWindow));
    fake().log.clear();
    PostMessage(Windows.MainWindow, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, 7);
    scripted::Pump();
    EXPECT_TRUE(fake().log.empty());
    // A success already on its way when the music stopped finds nothing open.
    PostMessage(Windows.MainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 7);
    // The success is still in the queue while the device is closed. When Pump delivers it,
    // ReplayMidi must notice that nothing is open and not play a dead id.
    StopMusic();
    fake().log.clear();
    scripted::Pump();
    EXPECT_TRUE(fake().log.empty());
    EXPECT_EQ(Sound.MusicPlaying, 0);
}

TEST_F(SoundTest, SuspendClosesAndResumeStartsTheCurrentLevelsFileWhenMusicIsOn)
{
    Bind();
    // ResumeMusic takes no level; it follows the one in the game state, so that has to agree with
    // the level played.
    g_state.Level = 2;
    PlayLevelMusic(2);
    fake().log.clear();
    SuspendMusic();
    EXPECT_EQ(fake().log, std::vector<std::string>{"close 7"});
    EXPECT_EQ(Sound.MusicPlaying, 0);
    ResumeMusic();
    EXPECT_EQ(Opened(), "tune2.mid ");
    Sound.MusicOn = 0;
    // Closes what the resume above started, with music now off, so that the empty log below is
    // about ResumeMusic alone.
    SuspendMusic();
    fake().log.clear();
    ResumeMusic();
    EXPECT_TRUE(fake().log.empty());
}

TEST_F(SoundTest, ShutdownStopsTheSoundFreesThePathsAndNothingCallsTheLibraryAfter)
{
    Bind();
    PlayLevelMusic(1);
    fake().log.clear();
    StopMusic();
    ReleaseMedia();
    // The music is closed first; then a null sound name stops any effect still playing, before the
    // paths are freed.
    EXPECT_EQ(fake().log, (std::vector<std::string>{"close 7", "snd (null) 0"}));
    EXPECT_EQ(SoundPath(0), nullptr);
    EXPECT_EQ(MidiPath(0), nullptr);
    UnloadMultimedia();
    EXPECT_EQ(Sound.MultimediaLibrary, 0);
    fake().log.clear();
    // After the unload the library's functions may no longer be called, though both switches are
    // still on; the empty log shows that no call got through.
    PlaySoundEffect(PickUpQuibSound, 1);
    PlayLevelMusic(1);
    EXPECT_EQ(ReplayMidi(), 0);
    EXPECT_TRUE(fake().log.empty());
}

}  // namespace
