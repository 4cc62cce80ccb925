// The queue's priorities, timers and modal loops, accelerators, activation and modules.
#include <cstring>
#include <cstdlib>

#include "Fixture.h"
#include "Resources.h"

namespace {

// Runs the layer on a scripted clock and keyboard and compares what the window procedure logged.
// Most tests set something up, move the clock or queue input, and then call Pump; delivery follows
// the queue's priorities, not the order of the calls. A test with a scripted message box queues
// its handler first, and the handler acts while the box is open and returns its answer. Menu
// states, window text, modules and string comparison are checked by direct calls, without a pump.
TEST_F(LayerTest, PostedAndInputComeBeforePaintAndPaintBeforeTimer)
{
    // The timer falls due and the child is invalidated before the post and the key press, yet both
    // are expected after them. Delivery in order of arrival would fail here.
    ASSERT_NE(SetTimer(window, 1, 110, nullptr), 0);
    scripted::AdvanceTime(110);
    InvalidateRect(child, nullptr, FALSE);
    PostMessage(window, WM_USER + 1, 7, 0);
    scripted::KeyDown(VK_LEFT);
    scripted::Pump();
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(LayerTest, MissedTimerPeriodsAreLostNotQueued)
{
    ASSERT_NE(SetTimer(window, 1, 110, nullptr), 0);
    scripted::AdvanceTime(1000);  // nine periods pass unserved
    scripted::Pump();
    EXPECT_EQ(Messages(), std::vector<UINT>{WM_TIMER});
    Log().clear();
    scripted::AdvanceTime(50);
    scripted::Pump();
    EXPECT_TRUE(Log().empty()) << "the timer restarted its period, it does not owe the missed ones";
    // 50 + 60 = 110, one full period since the timer was served at 1000, so one message is due.
    scripted::AdvanceTime(60);
    scripted::Pump();
    EXPECT_EQ(Messages(), std::vector<UINT>{WM_TIMER});
    EXPECT_TRUE(KillTimer(window, 1));
    scripted::AdvanceTime(1000);
    Log().clear();
    scripted::Pump();
    EXPECT_TRUE(Log().empty());
}

// The defaulted comparison lets whole lists of calls be checked at once, including the window, the
// id and the time passed to the procedure.
struct TimerCall {
    HWND hwnd;
    UINT message, id;
    DWORD time;
    bool operator==(const TimerCall&) const = default;
};
// A global, because a timer procedure has no parameter for the test's own data. It outlives a
// test, so each user clears it first.
std::vector<TimerCall> timerCalls;
void RecordTimer(HWND hwnd, UINT message, UINT id, DWORD time) { timerCalls.push_back({hwnd, message, id, time}); }

TEST_F(LayerTest, TimerProcedureIsCalledInPlaceOfTheWindowProcedure)
{
    timerCalls.clear();
    ASSERT_EQ(SetTimer(window, 3, 100, RecordTimer), 3u);
    ASSERT_EQ(SetTimer(window, 4, 100, nullptr), 4u);
    scripted::AdvanceTime(100);
    MSG msg{};
    // PM_NOREMOVE leaves the message in the queue, so the Pump below still delivers it to the
    // procedure.
    ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    ASSERT_EQ(msg.message, UINT(WM_TIMER));
    EXPECT_EQ(ParamPtr(msg.lParam), reinterpret_cast<const void*>(RecordTimer))
        << "the message names the procedure";
    scripted::Pump();
    EXPECT_EQ(timerCalls, (std::vector<TimerCall>{{window, WM_TIMER, 3, scripted::Now()}}));
    ASSERT_EQ(Log().size(), 1u) << "the window's own procedure gets only the plain timer";
    EXPECT_EQ(Log()[0].wParam, 4u);

    // Set again without a procedure, the timer goes to the window.
    timerCalls.clear();
    Log().clear();
    // The same window and id replace timer 3 instead of adding one, and the null procedure takes
    // RecordTimer out.
    ASSERT_EQ(SetTimer(window, 3, 100, nullptr), 3u);
    scripted::AdvanceTime(100);
    scripted::Pump();
    EXPECT_TRUE(timerCalls.empty());
    // One message is from timer 3, now a plain timer, and one from timer 4, which is still
    // running.
    EXPECT_EQ(Messages(), (std::vector<UINT>{WM_TIMER, WM_TIMER}));
}

TEST_F(LayerTest, TimersWithoutAWindowGetIdsOfTheirOwn)
{
    timerCalls.clear();
    UINT a = SetTimer(0, 7, 50, RecordTimer);
    UINT b = SetTimer(0, 7, 50, RecordTimer);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    ASSERT_NE(a, b) << "the id asked for is not used: each call makes a timer";
    scripted::AdvanceTime(50);
    scripted::Pump();
    EXPECT_EQ(timerCalls.size(), 2u);
    EXPECT_TRUE(KillTimer(0, a));
    timerCalls.clear();
    scripted::AdvanceTime(50);
    scripted::Pump();
    // With a killed, just b fires, and its call carries window 0 and the id that SetTimer
    // returned, not the 7 asked for.
    EXPECT_EQ(timerCalls, (std::vector<TimerCall>{{0, WM_TIMER, b, scripted::Now()}}));
}

TEST_F(LayerTest, MessageBoxLoopDeliversTimerAndPaintButNoInputToTheOwner)
{
    ASSERT_NE(SetTimer(window, 1, 110, nullptr), 0);
    // Queued before the box opens: the handler runs in place of a user, and the value it returns
    // becomes the answer of MessageBox, which the window procedure passes back through
    // SendMessage.
    scripted::QueueHandler([this](const scripted::Modal& box) {
        EXPECT_EQ(box.text, "box");
        EXPECT_EQ(box.owner, window);
        scripted::AdvanceTime(110);
        InvalidateRect(child, nullptr, FALSE);
        scripted::KeyDown(VK_UP);  // the owner is disabled: this must not arrive
        return IDNO;
    });
    LRESULT answer = SendMessage(window, WM_USER + 2, 0, 0);
    EXPECT_EQ(answer, IDNO);
    std::vector<Seen> inBox;
    for (auto& s : Log())
        if (s.modalDepth == 1)
            inBox.push_back(s);
    ASSERT_EQ(inBox.size(), 2u);
    EXPECT_EQ(inBox[0].message, UINT(WM_PAINT));
    EXPECT_EQ(inBox[1].message, UINT(WM_TIMER));
    // A pump after the box shows that the key was dropped. Had it been held back for the owner, it
    // would arrive now.
    scripted::Pump();
    for (auto& s : Log()) EXPECT_NE(s.message, UINT(WM_KEYDOWN));
    EXPECT_TRUE(IsWindowEnabled(window)) << "the owner is enabled again after the box";
}

TEST_F(LayerTest, UnansweredMessageBoxTakesItsDefaultButton)
{
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_YESNO, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, IDNO},
                 {MB_OKCANCEL | MB_ICONHAND, IDOK}};
    // No handler is queued, so each box answers itself: the first button by default, or the second
    // with MB_DEFBUTTON2, which is No for MB_YESNO.
    for (const Case& c : cases) EXPECT_EQ(MessageBox(window, "x", "y", c.type), c.answer) << c.type;
    ASSERT_EQ(scripted::ModalLog().size(), 4u);
    EXPECT_EQ(scripted::ModalLog()[3].type, UINT(MB_OKCANCEL | MB_ICONHAND));
}

// The menu is a flat list: the popup entry is followed by its items, and MF_END marks the last
// entry of each level. Here the bar holds one popup with three items.
const MenuItemDef TestMenu[] = {
    {MF_POPUP | MF_END, 0, "&Level"},
    {0, 113, "&Restart\tCtrl+R"},
    {MF_GRAYED, 110, "&Next\tCtrl+N"},
    {MF_END, 114, "&New\tF2"},
};
// Entries without FVIRTKEY match characters: R is the 18th letter, so Ctrl+R types 18, or 0x12,
// and Ctrl+N types 0x0E.
const AccelDef TestAccel[] = {{0, 0x12, 113}, {0, 0x0E, 110}, {FVIRTKEY, VK_F2, 114}};
const ResourceDef TestResources[] = {{4, "TestMenu", TestMenu, 4}, {9, "testmenu", TestAccel, 3}};

TEST_F(LayerTest, AcceleratorsSendCommandsExceptForGreyedItems)
{
    RegisterResources(TestResources, 2);
    HMENU menu = LoadMenu(instance, "TESTMENU");  // names compare without regard to case
    ASSERT_NE(menu, 0);
    ASSERT_TRUE(SetMenu(window, menu));
    HACCEL accel = LoadAccelerators(instance, "TestMenu");
    ASSERT_NE(accel, 0);
    SetFocus(window);

    scripted::KeyDown(VK_CONTROL);
    scripted::KeyDown('R');  // its character, Ctrl+R = 0x12, is the accelerator
    scripted::KeyDown('N');  // Next is greyed: no command
    // Ctrl has to be up before F2, whose entry asks for no modifier and would not match with Ctrl
    // held.
    scripted::KeyUp(VK_CONTROL);
    scripted::KeyDown(VK_F2);
    scripted::KeyDown('R');  // plain R: a character, no command
    scripted::Pump(accel, window);
    std::vector<WPARAM> commands;
    for (auto& s : Log())
        if (s.message == WM_COMMAND)
            commands.push_back(s.wParam);
    EXPECT_EQ(commands, (std::vector<WPARAM>{113, 114}));

    EnableMenuItem(menu, 110, MF_ENABLED);
    Log().clear();
    scripted::KeyDown(VK_CONTROL);
    scripted::KeyDown('N');
    scripted::KeyUp(VK_CONTROL);
    scripted::Pump(accel, window);
    ASSERT_FALSE(Log().empty());
    // The release of Ctrl comes later, but the recording procedure does not log key releases, so
    // the command stays last.
    EXPECT_EQ(Log().back().message, UINT(WM_COMMAND));
    EXPECT_EQ(Log().back().wParam, 110);
}

TEST_F(LayerTest, MenuStatesBelongToTheProgram)
{
    RegisterResources(TestResources, 2);
    HMENU menu = LoadMenu(instance, "TestMenu");
    ASSERT_TRUE(SetMenu(window, menu));
    // CheckMenuItem returns the state before the change, hence unchecked here and checked on the
    // next line.
    EXPECT_EQ(CheckMenuItem(menu, 113, MF_CHECKED), UINT(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(menu, 113, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 110, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED));
    // No item has the id 999, and 0xFFFF is the answer for an item that does not exist.
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), 0xFFFF);
    HMENU level = GetSubMenu(menu, 0);
    ASSERT_TRUE(AppendMenu(level, MF_STRING, 108, "&Ignore"));
    EXPECT_EQ(GetMenuItemCount(level), 4);
    // Positions count from 0, so the item appended to the three from the table is at 3.
    EXPECT_EQ(GetMenuItemID(level, 3), 108);
    EXPECT_EQ(scripted::MenuItemText(menu, 0, 3), "&Ignore");
}

TEST_F(LayerTest, ActivationReachesTopLevelWindowsOnlyOnChange)
{
    scripted::Activate(false);
    // Repeats the state already set, so it must add no message. The child shares the procedure and
    // would be logged too if activation reached it.
    scripted::Activate(false);
    scripted::Activate(true);
    scripted::Pump();
    std::vector<std::pair<HWND, WPARAM>> got;
    for (auto& s : Log())
        if (s.message == WM_ACTIVATEAPP)
            got.push_back({s.hwnd, s.wParam});
    EXPECT_EQ(got, (std::vector<std::pair<HWND, WPARAM>>{{window, 0}, {window, 1}}));
}

TEST_F(LayerTest, NoKeyStaysDownOnceAnotherProgramHasTheKeyboard)
{
    scripted::KeyDown(VK_CONTROL);
    scripted::KeyDown(VK_LEFT);
    scripted::Pump();
    ASSERT_LT(GetKeyState(VK_CONTROL), 0);
    ASSERT_LT(GetKeyState(VK_LEFT), 0);
    // Their releases go to the other program.
    scripted::Activate(false);
    scripted::Pump();
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_GE(GetKeyState(VK_LEFT), 0);
}

TEST_F(LayerTest, SystemCommandsMinimizeAndRestoreThroughTheDefaultProcedure)
{
    scripted::Minimize(window);
    scripted::Pump();
    EXPECT_TRUE(IsIconic(window));
    scripted::Restore(window);
    scripted::Pump();
    EXPECT_FALSE(IsIconic(window));
    // Closing ends in the default procedure, which destroys the window on WM_CLOSE.
    scripted::Close(window);
    scripted::Pump();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child)) << "children go with their parent";
}

TEST_F(LayerTest, KeyboardDelayIsKeptInsideTheProgram)
{
    // 9 lies outside the range 0 to 3, so a call that reports success without writing the value
    // would be noticed.
    WORD delay = 9;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &delay, 0));
    EXPECT_EQ(delay, 1);
    // Setting takes the value from the second argument, while reading writes through the pointer.
    ASSERT_TRUE(SystemParametersInfo(SPI_SETKEYBOARDDELAY, 0, nullptr, 0));
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 0);
    ASSERT_TRUE(SystemParametersInfo(SPI_SETKEYBOARDDELAY, 7, nullptr, SPIF_UPDATEINIFILE));
    EXPECT_EQ(scripted::EmulatedKeyboardDelay(), 3) << "clamped to the four steps";
}

TEST_F(LayerTest, WindowWordsAndPointerParameters)
{
    char text[] = "hello";
    LPARAM token = PtrParam(text);
    EXPECT_EQ(ParamPtr(token), text);
    EXPECT_EQ(ParamPtr(0), nullptr);
    EXPECT_EQ(ParamPtr(12345), nullptr) << "a plain number is no pointer";
    SetWindowText(window, "Quibbix - Level");
    char buf[8];
    // Eight bytes hold seven characters and the terminating null, so the title is cut after
    // Quibbix, and the count leaves out the null.
    EXPECT_EQ(GetWindowText(window, buf, sizeof buf), 7);
    EXPECT_STREQ(buf, "Quibbix");
}

TEST(Modules, LoadLibraryByNameAndSymbol)
{
    // LoadLibrary reports failure by a value up to 32 instead of null, so a usable handle is
    // greater than 32.
    EXPECT_LE(LoadLibrary("NOSUCHLIB.DLL"), 32);
    HINSTANCE m = LoadLibrary("/lib/x86_64-linux-gnu/libm.so.6");
    ASSERT_GT(m, 32);
    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(m, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(m, "no_such_symbol"), nullptr);
    FreeLibrary(m);
    // The handle itself must stop working, even if the process still has the math library loaded
    // for other reasons.
    EXPECT_EQ(GetProcAddress(m, "cos"), nullptr);
}

TEST(Text, CaseInsensitiveCompareFoldsWesternLetters)
{
    EXPECT_EQ(lstrcmpi("KeyboardDelay", "keyboarddelay"), 0);
    // In the Western code page 0xE9 and 0xC9 are the small and capital e with acute, which a
    // comparison folding just A to Z would keep apart.
    EXPECT_EQ(lstrcmpi("\xE9t\xE9", "\xC9T\xC9"), 0);
    EXPECT_LT(lstrcmpi("abc", "abd"), 0);
    EXPECT_GT(lstrcmpi("abc", "ab"), 0);
}

}  // namespace
