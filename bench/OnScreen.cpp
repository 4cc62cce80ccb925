// The tick benchmarks with drawing: the game's own windows, view and info panel on the windowing
// layer, with the toolkit's offscreen platform. The windows are made as the program makes them;
// the level is the crowded one, not one from a level set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "CrowdedLevel.h"
#include "ScratchFolder.h"
#include "board/GameState.h"
#include "windows/Shell.h"
#include "windows/View.h"
#include "win16.h"

namespace {

int benchArgc = 0;
char** benchArgv = nullptr;

HWND Child(LPCSTR cls, DWORD style, int x, int y, int w, int h, HWND parent, int id)
{
    return CreateWindow(cls, nullptr, style, x, y, w, h, parent, HMENU(id), ProgramInstance, nullptr);
}

bool CreateWindows(HINSTANCE instance)
{
    constexpr DWORD counter = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    ProgramInstance = instance;
    MainMenu = LoadMenu(instance, "QuibsMenu");
    if (!AllocGameState() || !RegisterWindowClasses(instance))
        return false;
    DetectDisplay(1);
    constexpr DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    GameWindows& w = Windows;
    InfoPanelWindows& panel = PanelWindows;
    RECT r;
    SetRect(&r, 0, 0, 2 * View.LeftMargin + 448, 2 * View.TopMargin + 288);
    AdjustWindowRect(&r, style, MainMenu != 0);
    w.MainWindow = CreateWindow("MainClass", "Quibbix", style, 0, 0, r.right - r.left, r.bottom - r.top, 0,
                                MainMenu, instance, nullptr);
    if (!w.MainWindow)
        return false;
    w.BoardWindow = Child("BoardClass", WS_CHILD | WS_VISIBLE, View.LeftMargin, View.TopMargin, 288, 288,
                          w.MainWindow, BoardWindowId);
    panel.InfoWindow = Child("InfoClass", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, View.LeftMargin + 307,
                             View.TopMargin - 6, 154, 300, w.MainWindow, InfoWindowId);
    panel.LevelCounterWindow = Child("CounterClass", counter, 45, 34, 55, 29, panel.InfoWindow, LevelCounterId);
    panel.TimeCounterWindow = Child("CounterClass", counter, 45, 96, 55, 29, panel.InfoWindow, TimeCounterId);
    panel.QuibsCounterWindow = Child("CounterClass", counter, 45, 186, 55, 29, panel.InfoWindow, QuibsCounterId);
    panel.InventoryWindow =
        Child("InventoryClass", counter, 13, 221, 128, 64, panel.InfoWindow, InventoryWindowId);
    if (!w.BoardWindow || !panel.InfoWindow || !panel.LevelCounterWindow || !panel.TimeCounterWindow ||
        !panel.QuibsCounterWindow || !panel.InventoryWindow)
        return false;
    ShowWindow(w.MainWindow, SW_SHOWNORMAL);
    UpdateWindow(w.MainWindow);
    return true;
}

int BenchMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (!CreateWindows(instance))
        return 1;
    BuildCrowdedLevel();
    InvalidateRect(Windows.BoardWindow, nullptr, FALSE);
    UpdateWindow(Windows.BoardWindow);
    benchmark::Initialize(&benchArgc, benchArgv);
    RegisterTickBenchmarks("drawn");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // A settings folder of its own, removed at the end, so that no real settings file is read or
    // written.
    const ScratchFolder folder("qx-bench-");
    setenv("WINDIR", folder.string().c_str(), 1);
    KeepToolkitRuntimeIn(folder);
    benchArgc = argc;
    benchArgv = argv;
    char* programArgs[] = {argv[0], nullptr};
    return RunWinMain(1, programArgs, BenchMain);
}
