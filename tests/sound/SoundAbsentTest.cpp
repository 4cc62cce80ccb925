// Without the multimedia library the game runs silently: no device, both switches off, and every
// sound and music call does nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "Scripted.h"
#include "board/GameState.h"
#include "sound/Sound.h"
#include "windows/Shell.h"

namespace fs = std::filesystem;

static GameState g_state{};
GameState* Game = &g_state;
GameWindows Windows;
HMENU MainMenu = 0;
static int g_shown = 0;
int ShowGameMessage(HWND, LPCSTR, UINT) { return ++g_shown, IDOK; }

TEST(SoundAbsent, NoLibraryMeansNoDevicesAndSilence)
{
    fs::path home = fs::temp_directory_path() / ("qx-sound-absent-" + std::to_string(getpid()));
    fs::create_directories(home);
    setenv("WINDIR", home.c_str(), 1);
    fs::path previous = fs::current_path();
    fs::current_path(home);  // nor in the current folder
    scripted::Enable();
    scripted::Start();
    Sound.MusicOn = Sound.SoundsOn = 1;
    EXPECT_EQ(LoadMultimedia(), 0);
    EXPECT_EQ(Sound.MultimediaLibrary, 0);
    EXPECT_EQ(Sound.MidiDevicePresent, 0);
    EXPECT_EQ(Sound.WaveDevicePresent, 0);
    EXPECT_EQ(Sound.MusicOn, 0);
    EXPECT_EQ(Sound.SoundsOn, 0);
    LoadMediaPaths();
    Sound.MusicOn = Sound.SoundsOn = 1;  // even switched on by hand nothing can play
    PlaySoundEffect(PickUpToolSound, 1);
    EXPECT_EQ(PlayLevelMusic(1), 0);
    EXPECT_EQ(ReplayMidi(), 0);
    StopMusic();
    ReleaseMedia();
    UnloadMultimedia();
    EXPECT_EQ(Sound.MusicPlaying, 0);
    EXPECT_EQ(g_shown, 0);
    fs::current_path(previous);
    fs::remove_all(home);
}
