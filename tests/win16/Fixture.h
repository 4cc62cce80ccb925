// A scripted layer with one top-level test window whose procedure records what it receives.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripted.h"
#include "win16.h"

// Gives each layer test a top-level window with a child, both served by one procedure that writes
// chosen messages to a shared log. SetUp starts the scripted layer, creates the windows, pumps the
// creation traffic through and then empties the log, so a test reads just what it caused. A test
// posts or scripts input, pumps, and compares the log. The log and the count of open boxes are
// shared by the whole process, not held per test.
struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    int modalDepth;  // message boxes open when it arrived
};

inline std::vector<Seen>& Log()
{
    static std::vector<Seen> log;
    return log;
}
inline int& OpenBoxes()
{
    static int n = 0;
    return n;
}

inline LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT || message == WM_TIMER || message == WM_USER + 1 || message == WM_KEYDOWN ||
        message == WM_COMMAND || message == WM_CHAR || message == WM_ACTIVATEAPP)
        Log().push_back({hwnd, message, wParam, OpenBoxes()});
    if (message == WM_USER + 2) {  // opens a message box from inside a message
        // MessageBox runs its own loop before it returns, so what arrives meanwhile is logged with
        // depth 1.
        ++OpenBoxes();
        int answer = MessageBox(hwnd, "box", "Test", MB_YESNO);
        --OpenBoxes();
        return answer;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint validates the update region; without it the window would stay dirty and
        // WM_PAINT would come again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scripted::Enable();
        instance = scripted::Start();
        scripted::Reset();
        Log().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "TestClass";
        wc.hbrBackground = GetStockObject(BLACK_BRUSH);
        wc.style = CS_DBLCLKS;
        ASSERT_TRUE(RegisterClass(&wc));
        window = CreateWindow("TestClass", "Test", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, instance, nullptr);
        ASSERT_NE(window, 0);
        child = CreateWindow("TestClass", nullptr, WS_CHILD | WS_VISIBLE, 10, 10, 64, 64, window, HMENU(1),
                             instance, nullptr);
        ASSERT_NE(child, 0);
        ShowWindow(window, SW_SHOWNORMAL);
        scripted::Pump();
        Log().clear();
    }
    void TearDown() override { scripted::Reset(); }

    std::vector<UINT> Messages() const
    {
        std::vector<UINT> v;
        for (auto& s : Log()) v.push_back(s.message);
        return v;
    }

    HINSTANCE instance = 0;
    HWND window = 0;
    HWND child = 0;
};
