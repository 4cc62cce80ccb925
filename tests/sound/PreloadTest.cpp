// A program's start with the multimedia library named for preloading: the library is opened and
// set up on a thread of the layer's while the toolkit starts, and the program's own load finds it
// ready. Its own program, as it runs the layer's entry point.
#include <gtest/gtest.h>

#include <thread>

#include "FakeMultimedia.h"
#include "win16.h"

namespace {

std::thread::id g_mainThread;
int g_startupsSeenByLoad = -1;
bool g_entryFound = false;

int ProbeMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    HINSTANCE library = LoadLibrary("MMSYSTEM.DLL");
    if (library <= 32)
        return 1;
    g_startupsSeenByLoad = FakeMultimediaState()->startups;
    g_entryFound = GetProcAddress(library, "waveOutGetNumDevs") != nullptr;
    FreeLibrary(library);
    return 0;
}

TEST(Preload, TheLibraryIsSetUpOnceOffTheMainThreadBeforeTheProgramLoadsIt)
{
    g_mainThread = std::this_thread::get_id();
    char name[] = "preload_tests";
    char* argv[] = {name, nullptr};
    ASSERT_EQ(RunWinMain(1, argv, ProbeMain, {"MMSYSTEM.DLL"}), 0);
    EXPECT_EQ(g_startupsSeenByLoad, 1) << "LoadLibrary returns only once the set-up is over";
    EXPECT_TRUE(g_entryFound);
    EXPECT_EQ(FakeMultimediaState()->startups, 1);
    EXPECT_NE(FakeMultimediaState()->startupThread, g_mainThread);
    EXPECT_NE(FakeMultimediaState()->startupThread, std::thread::id{});
}

}  // namespace
