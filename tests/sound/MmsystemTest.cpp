// The real multimedia library on SDL's silent driver: device counts, wave sounds with their
// flags, the sequencer's commands and errors, and the end of play posted to the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Tune.h"
#include "mmsystem.h"
#include "Scripted.h"

namespace fs = std::filesystem;

namespace {

// Notifications in the order the window received them; SetUp empties the list so one test never
// sees another's.
std::vector<MSG> g_notes;
LRESULT NotifyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == MM_MCINOTIFY)
        g_notes.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The tests call the real library through Open and Play, and Play names the suite's window as the
// receiver of the end of play. A notification waits in the message queue until Drain dispatches
// it; NotifyProc then puts it in g_notes, where WaitForNote finds it. The window is shared by the
// whole suite, while the work folder and the current folder are set up afresh for each test.
class MmsystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // SDL reads this variable when its audio starts, so it has to be set before the first call
        // that reaches the library.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        WNDCLASS wc{};
        wc.lpfnWndProc = NotifyProc;
        wc.lpszClassName = "MmsystemTestWindow";
        RegisterClass(&wc);
        window = CreateWindow("MmsystemTestWindow", "", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, 0, 0, 0, nullptr);
    }
    void SetUp() override
    {
        // A failed window creation shows up here, since SetUpTestSuite checks nothing itself.
        ASSERT_TRUE(window);
        // The programs' folder: from the environment, else beside the tests' folder.
        const char* bin = getenv("QX_BIN_DIR");
        binDir = bin ? fs::path(bin) : fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin";
        ASSERT_TRUE(fs::exists(binDir / "bell.wav")) << binDir;
        work = fs::temp_directory_path() / ("qx-mm-" + std::to_string(getpid()));
        fs::create_directories(work);
        previous = fs::current_path();
        // Plain names such as "bell.wav" in the tests are found through the current folder.
        fs::current_path(binDir);
        g_notes.clear();
    }
    void TearDown() override
    {
        // Closes whatever a test left open, also after a failed assertion. This comes before
        // Drain, so notifications caused by the close are taken off the queue here and not in the
        // next test.
        mciSendCommand(MCI_ALL_DEVICE_ID, MCI_CLOSE, 0, nullptr);
        sndPlaySound(nullptr, 0);
        Drain();
        // TearDown also runs when SetUp stopped at an assertion, and then previous may still be
        // empty, which is no folder to return to.
        if (!previous.empty())
            fs::current_path(previous);
        // Comes after the return to the previous folder, because a test may have made work the
        // current one.
        fs::remove_all(work);
    }
    // Dispatches what is pending, toolkit events included.
    static void Drain()
    {
        // Window 0 with no message range takes messages for any window of this thread, until the
        // queue is empty.
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    // Waits (bounded, so a fault cannot hang the run) until a notification arrives.
    static bool WaitForNote()
    {
        // The longest tune here, 16 beats of a quarter second, lasts 4 seconds, so 20 leaves ample
        // room for a slow machine.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (g_notes.empty() && std::chrono::steady_clock::now() < until) {
            Drain();
            usleep(5000);
        }
        return !g_notes.empty();
    }
    // A MIDI file of a few notes, `beats` quarter notes long at 240 beats a minute.
    fs::path ShortTune(int beats)
    {
        // At 240 beats a minute a quarter note lasts 0.25 seconds: ShortTune(2) sounds for about
        // half a second, ShortTune(16) for about 4. The name has capitals on purpose,
        // "Short2.MID", so that a test can ask for it in lower case.
        soundgen::Tune tune;
        std::string error, text = "tempo 240\nvoice v program=1\n";
        for (int i = 0; i < beats; ++i) text += "C5:q ";
        EXPECT_TRUE(soundgen::ParseTune(text, tune, error)) << error;
        auto bytes = soundgen::WriteMidiFile(tune);
        fs::path path = work / ("Short" + std::to_string(beats) + ".MID");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }
    // Returns 0 on failure, which no test takes for a device; the error code goes to the caller if
    // it passed a place for it.
    MCIDEVICEID Open(const std::string& path, MCIERROR* error = nullptr)
    {
        MCI_OPEN_PARMS open{};
        open.lpstrDeviceType = "sequencer";
        open.lpstrElementName = path.c_str();
        MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open);
        if (error)
            *error = e;
        return e ? 0 : open.wDeviceID;
    }
    MCIERROR Play(MCIDEVICEID id)
    {
        // The zeroed structure gives a start position of 0, and MCI_FROM makes it count, so a tune
        // that has ended plays from its beginning again.
        MCI_PLAY_PARMS play{};
        play.dwCallback = window;
        return mciSendCommand(id, MCI_PLAY, MCI_NOTIFY | MCI_FROM, &play);
    }
    bool Midi() { return midiOutGetNumDevs() > 0; }

    static inline HWND window = 0;
    fs::path binDir, work, previous;
};

TEST_F(MmsystemTest, TheSilentDriverCountsAsOneDeviceOfEachKind)
{
    EXPECT_EQ(waveOutGetNumDevs(), 1);
    // The MIDI count depends on a soundfont, so without this one only the wave count is checked.
    if (!fs::exists("/usr/share/sounds/sf2/TimGM6mb.sf2"))
        GTEST_SKIP() << "no soundfont installed";
    EXPECT_EQ(midiOutGetNumDevs(), 1);
}

TEST_F(MmsystemTest, SoundsFollowTheirFlagsAndNamesAsThePlatformTakesThem)
{
    // The order matters from here to the stop: the bell must still be sounding when the next line
    // asks with SND_NOSTOP, and the line after that replaces it.
    EXPECT_TRUE(sndPlaySound("bell.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound("click1.wav", SND_ASYNC | SND_NODEFAULT | SND_NOSTOP)) << "the bell still rings";
    EXPECT_TRUE(sndPlaySound("click1.wav", SND_ASYNC | SND_NODEFAULT)) << "cuts the bell off";
    EXPECT_TRUE(sndPlaySound(nullptr, 0));
    EXPECT_TRUE(sndPlaySound("bell.wav", SND_ASYNC | SND_NODEFAULT | SND_NOSTOP)) << "nothing plays after a stop";
    EXPECT_FALSE(sndPlaySound("no-such.wav", SND_ASYNC | SND_NODEFAULT));
    EXPECT_FALSE(sndPlaySound("", SND_ASYNC | SND_NODEFAULT));
    // From the parent folder the name becomes, for a folder called bin, "bin\BELL.WAV": the
    // separator and the case both differ from the file on disk.
    fs::current_path(binDir.parent_path());
    std::string dotted = binDir.filename().string() + "\\BELL.WAV";
    EXPECT_TRUE(sndPlaySound(dotted.c_str(), SND_ASYNC | SND_NODEFAULT)) << "\\ and case-blind names";
    // A file that is no wave plays nothing.
    std::ofstream(work / "text.wav") << "not a sound";
    EXPECT_FALSE(sndPlaySound((work / "text.wav").c_str(), SND_ASYNC | SND_NODEFAULT));
}

TEST_F(MmsystemTest, OpenReportsMissingAndUnplayableFilesWithTheirTexts)
{
    if (!Midi())
        GTEST_SKIP() << "no MIDI";
    MCIERROR error = 0;
    EXPECT_EQ(Open((work / "gone.mid").string(), &error), 0);
    EXPECT_EQ(error, MCIERR_FILE_NOT_FOUND);
    // A wave under a MIDI name: the file is found, so the error has to come from its content.
    fs::copy_file(binDir / "bell.wav", work / "bell.mid");
    EXPECT_EQ(Open((work / "bell.mid").string(), &error), 0);
    EXPECT_EQ(error, MCIERR_INVALID_FILE) << "a sequencer plays MIDI files only";
    char text[128] = "x";
    EXPECT_TRUE(mciGetErrorString(MCIERR_INVALID_FILE, text, sizeof text));
    EXPECT_GT(std::strlen(text), 5u);
    // An unknown code must also empty the buffer, which still holds the text of the call before.
    EXPECT_FALSE(mciGetErrorString(12345, text, sizeof text));
    EXPECT_STREQ(text, "");
    MCI_OPEN_PARMS open{};
    open.lpstrDeviceType = "waveaudio";
    open.lpstrElementName = "quib01.mid";
    EXPECT_EQ(mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_ELEMENT, &open), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(mciSendCommand(99, MCI_PLAY, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(MmsystemTest, OpenStatusPlayAndTheEndOfPlayIsPostedToTheWindow)
{
    if (!Midi())
        GTEST_SKIP() << "no MIDI";
    fs::path tune = ShortTune(2);
    fs::current_path(work);
    MCIDEVICEID id = Open("short2.mid");  // case-blind
    ASSERT_NE(id, 0);
    // The refused second open must leave the first device usable, as the calls below go on with
    // id.
    EXPECT_EQ(Open("short2.mid"), 0) << "one sequencer at a time";
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_SEQ_STATUS_PORT;
    ASSERT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, &status), 0u);
    EXPECT_EQ(status.dwReturn, MCI_SEQ_MAPPER);
    ASSERT_EQ(Play(id), 0u);
    ASSERT_TRUE(WaitForNote());
    EXPECT_EQ(g_notes[0].hwnd, window);
    EXPECT_EQ(g_notes[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(g_notes[0].lParam, LPARAM(id));
    // Played again from the start, it ends again.
    g_notes.clear();
    ASSERT_EQ(Play(id), 0u);
    ASSERT_TRUE(WaitForNote());
    EXPECT_EQ(g_notes[0].wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
    // The id is dead after the first close, so a second close is an error and not a silent
    // success.
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), MCIERR_INVALID_DEVICE_ID);
}

TEST_F(MmsystemTest, ClosingOrReplayingCancelsThePendingSuccess)
{
    if (!Midi())
        GTEST_SKIP() << "no MIDI";
    // Four seconds of music, so the first play is still running when the second replaces it, and
    // the second when the device is closed.
    MCIDEVICEID id = Open(ShortTune(16).string());
    ASSERT_NE(id, 0);
    ASSERT_EQ(Play(id), 0u);
    ASSERT_EQ(Play(id), 0u);
    ASSERT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
    Drain();
    // One notification for each play: the first was superseded by the second, the second aborted
    // by the close. Neither may report success.
    ASSERT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(g_notes[0].wParam, MCI_NOTIFY_SUPERSEDED);
    EXPECT_EQ(g_notes[1].wParam, MCI_NOTIFY_ABORTED);
    // Nothing more comes for the closed device, even once its tune would have ended.
    MCIDEVICEID next = Open(ShortTune(1).string());
    ASSERT_NE(next, 0);
    // A fresh id lets the last check tell a notification of the new device from one of the closed
    // device.
    ASSERT_NE(next, id);
    ASSERT_EQ(Play(next), 0u);
    g_notes.clear();
    ASSERT_TRUE(WaitForNote());
    EXPECT_EQ(g_notes[0].lParam, LPARAM(next));
}

}  // namespace
