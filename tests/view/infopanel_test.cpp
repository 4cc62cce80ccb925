// The info panel: counters and their digit images, the refresh bits, the inventory slots, the
// hint window and the death message.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Resources.h"
#include "Scripted.h"
#include "ViewWorld.h"
#include "board/GameState.h"
#include "board/Inventory.h"
#include "sound/Sound.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "windows/View.h"

using namespace viewtest;

namespace {

// Leading zeros turn blank but the last digit stays, so 0 shows as blank, blank, 0. Flag 1 leaves
// the images as they are, while flag 2 gives dashes whatever the value.
TEST(CounterImagesTest, DigitsBlanksAndDashes)
{
    struct Case {
        uint16_t value, flags;
        int16_t a, b, c;
    };
    constexpr int16_t B = BlankDigit, D = DashDigit;
    const Case cases[] = {
        {0, 0, B, B, 0},
        {7, 0, B, B, 7},
        {40, 0, B, 4, 0},
        {105, 0, 1, 0, 5},
        {100, 0, 1, 0, 0},
        {999, 0, 9, 9, 9},
        {10, 1, B, 1, 0},
        {0, 2, D, D, D},
        {123, 3, D, D, D},
        // Beyond three digits: the last three, zeros included.
        {1000, 0, 0, 0, 0},
        {1005, 0, 0, 0, 5},
        {1040, 0, 0, 4, 0},
        {65535, 0, 5, 3, 5},
    };
    for (const Case& c : cases) {
        // Starts at -1, which is no image, so a slot that was not written fails the comparison.
        int16_t images[3] = {-1, -1, -1};
        CounterImages(c.value, c.flags, images);
        EXPECT_EQ(images[0], c.a) << c.value << " flags " << c.flags;
        EXPECT_EQ(images[1], c.b) << c.value << " flags " << c.flags;
        EXPECT_EQ(images[2], c.c) << c.value << " flags " << c.flags;
    }
}

TEST(DeathMessageTextTest, EveryReason)
{
    const char* expected[] = {
        "Ooops!",
        "Ooops! Don't step in the fire without fire boots!",
        "Ooops! Quib can't swim without flippers!",
        "Ooops! Don't touch the bombs!",
        "Ooops! Watch out for moving blocks!",
        "Ooops! Look out for creatures!",
        "Ooops! Out of time!",
        "Ooops!",
    };
    // Runs over exactly the eight entries of expected. Reason 7 has no sentence of its own and
    // falls back to the plain one, as do numbers outside the range.
    for (int16_t r = 0; r <= 7; ++r) EXPECT_STREQ(DeathMessageText(r), expected[r]) << r;
    EXPECT_STREQ(DeathMessageText(-1), "Ooops!");
    EXPECT_STREQ(DeathMessageText(300), "Ooops!");
}

// ViewWorld with the digit images loaded, so counters can be read back as numbers. In the lists
// Shown returns, 0 to 9 are digits, 10 is a blank and 11 a dash; H is added when the image is the
// highlighted one.
class InfoPanel : public ViewWorld {
protected:
    void SetUp() override
    {
        // Comes first, because it starts the windowing layer and registers the window classes. The
        // images loaded below are released by ViewWorld::TearDown.
        ViewWorld::SetUp();
        static const std::vector<uint8_t> digits = DigitBmp(24);
        static const ResourceDef def{2, MAKEINTRESOURCE(200), digits.data(), digits.size()};
        RegisterResources(&def, 1);
        ASSERT_EQ(LoadDigitImages(), 1);
    }
    // The three images a counter window shows.
    std::vector<int> Shown(HWND counter)
    {
        // Lets pending paints happen before the pixels are read, so a test can call this right
        // after UpdateInfoPanel.
        Pump();
        int w = 0, h = 0;
        const std::vector<uint32_t> p = Pixels(counter, &w, &h);
        // The images stand side by side, 17 pixels apart, from (2, 3).
        return {DecodeDigit(p, w, 2, 3), DecodeDigit(p, w, 19, 3), DecodeDigit(p, w, 36, 3)};
    }
    static constexpr int H = HighlightedDigits;
};

TEST_F(InfoPanel, DigitImagesComeFromTheirBandsTopRowFirst)
{
    // Offsets count from the info header, without the file header: 40 bytes and a 64-byte palette
    // make 104. Each image then takes 23 rows of 12 bytes, 276 in all.
    EXPECT_EQ(DigitImageOffsets[0], 104);
    EXPECT_EQ(DigitImageOffsets[23], 104 + 276 * 23);
    HDC dc = GetDC(PanelWindows.InfoWindow);
    // Spaced 12 pixels apart though an image is 17 wide, so that all twelve fit the 154-pixel
    // window. Each one covers the right part of the one before but leaves the columns that carry
    // the code. Odd digits are drawn highlighted.
    for (int16_t d = 0; d <= 11; ++d) DrawDigit(dc, int16_t(d * 12), 0, d, d % 2);
    DrawDigit(dc, 0, 40, 57, 0);  // out of range: stays inside the images
    ReleaseDC(PanelWindows.InfoWindow, dc);
    int w = 0, h = 0;
    const std::vector<uint32_t> p = Pixels(PanelWindows.InfoWindow, &w, &h);
    for (int d = 0; d <= 11; ++d) {
        EXPECT_EQ(DecodeDigit(p, w, d * 12, 0), d + (d % 2 ? H : 0)) << d;
        // Column 2 carries colour 15 in the image's top row only: not drawn upside down.
        EXPECT_NE(p[size_t(w) * 0 + d * 12 + 2], p[size_t(w) * 22 + d * 12 + 2]) << d;
    }
    EXPECT_EQ(DecodeDigit(p, w, 0, 40), DashDigit);
}

TEST_F(InfoPanel, CountersShowValuesAndHighlight)
{
    LevelCounters.SecondsLeft = 105;
    LevelCounters.QuibsLeft = 40;
    Game->Level = 7;
    UpdateInfoPanel(InfoTime | InfoQuibs | InfoLevel);
    EXPECT_EQ(Shown(PanelWindows.TimeCounterWindow), (std::vector<int>{1, 0, 5}));
    EXPECT_EQ(Shown(PanelWindows.QuibsCounterWindow), (std::vector<int>{10, 4, 0}));
    EXPECT_EQ(Shown(PanelWindows.LevelCounterWindow), (std::vector<int>{10, 10, 7}));

    // 16 is the last value shown plain and 15 the first highlighted, so the two steps pin the
    // limit from both sides.
    LevelCounters.SecondsLeft = 16;
    UpdateInfoPanel(InfoTime);
    EXPECT_EQ(Shown(PanelWindows.TimeCounterWindow), (std::vector<int>{10, 1, 6}));
    LevelCounters.SecondsLeft = 15;
    UpdateInfoPanel(InfoTime);
    EXPECT_EQ(Shown(PanelWindows.TimeCounterWindow), (std::vector<int>{10 + H, 1 + H, 5 + H}))
        << "15 or less: highlighted";
    // Read as unsigned, -3 would be 65533 and far above the limit. Only the flag is checked, not
    // the digits of a negative value.
    LevelCounters.SecondsLeft = -3;
    UpdateInfoPanel(InfoTime);
    EXPECT_EQ(GetWindowWord(PanelWindows.TimeCounterWindow, CounterFlags) & CounterHighlight, CounterHighlight)
        << "signed compare";

    LevelCounters.QuibsLeft = 0;
    UpdateInfoPanel(InfoQuibs);
    EXPECT_EQ(Shown(PanelWindows.QuibsCounterWindow), (std::vector<int>{10 + H, 10 + H, 0 + H}))
        << "no quibs left";

    // No UpdateInfoPanel call here: the repaint alone must bring the highlight, so the colour mode
    // has to be looked at while painting.
    View.ColorMode = MonochromeMode;
    InvalidateRect(PanelWindows.LevelCounterWindow, nullptr, FALSE);
    EXPECT_EQ(Shown(PanelWindows.LevelCounterWindow), (std::vector<int>{10 + H, 10 + H, 7 + H}))
        << "monochrome: always highlighted";
}

TEST_F(InfoPanel, UntimedLevelShowsHighlightedDashesKeptByTheTimePart)
{
    // The time part has to add its highlight, due because 0 is not above 15, without losing the
    // dashes bit already in the word.
    SetWindowWord(PanelWindows.TimeCounterWindow, CounterFlags, CounterDashes);  // as the level start sets it
    LevelCounters.SecondsLeft = 0;
    UpdateInfoPanel(InfoAll);
    EXPECT_EQ(GetWindowWord(PanelWindows.TimeCounterWindow, CounterFlags), CounterDashes | CounterHighlight);
    EXPECT_EQ(Shown(PanelWindows.TimeCounterWindow), (std::vector<int>{11 + H, 11 + H, 11 + H}));

    // Unlike the time part, this one drops the dashes: with 3 quibs left no highlight is due, and
    // the word ends at 0.
    SetWindowWord(PanelWindows.QuibsCounterWindow, CounterFlags, CounterDashes);
    LevelCounters.QuibsLeft = 3;
    UpdateInfoPanel(InfoQuibs);
    EXPECT_EQ(GetWindowWord(PanelWindows.QuibsCounterWindow, CounterFlags), 0)
        << "the quibs part replaces the whole word";
}

TEST_F(InfoPanel, OnlyTheGivenPartsAreRefreshedAndInventoryChangedIsCleared)
{
    // Clears the paints left from creating the windows; otherwise GetUpdateRect below would report
    // areas that UpdateInfoPanel did not invalidate.
    Pump();
    LevelCounters.SecondsLeft = 50;
    LevelCounters.QuibsLeft = 9;
    Game->Level = 3;
    InventoryChanged = 1;
    UpdateInfoPanel(0x10);  // a bit without a part
    // The flag is cleared even though no part was refreshed, and the counter words keep the 0 they
    // were created with.
    EXPECT_EQ(InventoryChanged, 0);
    EXPECT_EQ(GetWindowWord(PanelWindows.TimeCounterWindow, CounterValue), 0);
    EXPECT_EQ(GetWindowWord(PanelWindows.QuibsCounterWindow, CounterValue), 0);
    EXPECT_EQ(GetWindowWord(PanelWindows.LevelCounterWindow, CounterValue), 0);

    RECT update;
    // No Pump follows, so the invalidated area is still pending and can be queried.
    UpdateInfoPanel(InfoInventory);
    EXPECT_TRUE(GetUpdateRect(PanelWindows.InventoryWindow, &update, FALSE));
    EXPECT_FALSE(GetUpdateRect(PanelWindows.TimeCounterWindow, &update, FALSE));
    UpdateInfoPanel(InfoQuibs);
    EXPECT_EQ(GetWindowWord(PanelWindows.QuibsCounterWindow, CounterValue), 9);
    // SecondsLeft has been 50 all along, but the time bit was not given, so the window still holds
    // 0.
    EXPECT_EQ(GetWindowWord(PanelWindows.TimeCounterWindow, CounterValue), 0);
}

TEST_F(InfoPanel, InventorySlotsShowHeldItemsOrFloor)
{
    Inventory.KeyRedCount = 1;
    Inventory.KeyGreenCount = 2;
    Inventory.FireBootsCount = 1;
    Inventory.FlippersCount = -1;  // any non-zero count shows the item
    UpdateInfoPanel(InfoInventory);
    Pump();
    int w = 0, h = 0;
    const std::vector<uint32_t> p = Pixels(PanelWindows.InventoryWindow, &w, &h);
    ASSERT_EQ(w, 128);
    // Four slots to a row, keys above and gear below. A slot with a zero count shows Floor.
    const TileCode expected[8] = {KeyRed, Floor, Floor, KeyGreen, Floor, Floor, FireBoots, Flippers};
    for (int slot = 0; slot < 8; ++slot) {
        // One pixel inside the slot's corner: slot 5 is column 1, row 1, so (33, 33).
        const int x = 32 * (slot % 4) + 1, y = 32 * (slot / 4) + 1;
        EXPECT_EQ(p[size_t(y) * w + x], CellColor(expected[slot])) << "slot " << slot;
        // This point is pixel 15 of the cell both ways, inside the square from 8 to 23 that
        // figures fill, so a figure drawn over a floor would give another colour here.
        EXPECT_EQ(p[size_t(y + 14) * w + x + 14], CellColor(expected[slot])) << "drawn alone, not composed";
    }
}

TEST_F(InfoPanel, HintWindowFollowsTheHeroOnHintSpots)
{
    // Two hint spots side by side, for a step from one to the other with no plain cell between.
    Bottom(4, 4) = HintSpot;
    Bottom(5, 4) = HintSpot;
    Game->HeroX = 4;
    UpdateInfoPanel(InfoHint);
    const HWND hint = HintWindow;
    ASSERT_NE(hint, 0);
    EXPECT_TRUE(IsWindowVisible(hint));
    // SetUp gives the panel's children ids 2 to 5 and the panel itself 7, so 6 does not clash.
    EXPECT_EQ(GetDlgCtrlID(hint), 6);
    EXPECT_EQ(GetParent(hint), PanelWindows.InfoWindow);
    RECT r;
    GetClientRect(hint, &r);
    EXPECT_EQ(r.right, 128);
    EXPECT_EQ(r.bottom, 146);
    // The hint takes the room of these two windows, which are hidden and not destroyed, so they
    // can come back below.
    EXPECT_FALSE(IsWindowVisible(PanelWindows.QuibsCounterWindow));
    EXPECT_FALSE(IsWindowVisible(PanelWindows.InventoryWindow));
    EXPECT_TRUE(IsWindowVisible(PanelWindows.TimeCounterWindow));

    Game->HeroX = 5;  // straight onto the next hint spot
    UpdateInfoPanel(InfoHint);
    EXPECT_EQ(HintWindow, hint) << "the same window, not recreated";
    EXPECT_TRUE(IsWindow(hint));

    LevelCounters.QuibsLeft = 2;
    UpdateInfoPanel(InfoQuibs);
    EXPECT_EQ(GetWindowWord(PanelWindows.QuibsCounterWindow, CounterValue), 2)
        << "hidden counters still take values";

    // The cell at (6, 4) is no hint spot: the window must be gone, with the global back at 0, or
    // the next hint would use a dead handle.
    Game->HeroX = 6;
    UpdateInfoPanel(InfoHint);
    EXPECT_EQ(HintWindow, 0);
    EXPECT_FALSE(IsWindow(hint));
    EXPECT_TRUE(IsWindowVisible(PanelWindows.QuibsCounterWindow));
    EXPECT_TRUE(IsWindowVisible(PanelWindows.InventoryWindow));
}

// Adds a way to show any hint text at the hero's cell and read the painted window.
class HintPaint : public InfoPanel {
protected:
    std::vector<uint32_t> ShowHint(const char* hint, int* w)
    {
        // Cuts the text to the size of LevelHint and ends it with a zero.
        std::snprintf(Game->LevelHint, sizeof Game->LevelHint, "%s", hint);
        Bottom(Game->HeroX, Game->HeroY) = HintSpot;
        UpdateInfoPanel(InfoHint);
        EXPECT_NE(HintWindow, 0);
        // From the second call on the window already exists and is kept, so it takes this to get
        // the new text painted.
        InvalidateRect(HintWindow, nullptr, FALSE);
        Pump();
        int h = 0;
        return Pixels(HintWindow, w, &h);
    }
};

TEST_F(HintPaint, SunkenFrameBlackGroundCyanText)
{
    int w = 0;
    const std::vector<uint32_t> p = ShowHint("Collect the quibs and find the exit.", &w);
    ASSERT_EQ(w, 128);
    auto at = [&](int x, int y) { return p[size_t(y) * w + x]; };
    // One sample from the left edge and one from the right, clear of the corners. The checks at
    // (2, 10) and (3, 3) then show the frame to be three pixels wide with black inside.
    const COLORREF grey = at(0, 10), light = at(127, 10);
    EXPECT_EQ(light, RGB(255, 255, 255)) << "sunken: white at the bottom and right";
    EXPECT_NE(grey, light);
    EXPECT_EQ(at(2, 10), grey);
    EXPECT_EQ(at(10, 145), light);
    EXPECT_EQ(at(3, 3), RGB(0, 0, 0)) << "black inside the rings";
    int cyan = 0, lowestCyan = 0;
    // Rows are walked downwards, so the last hit leaves the lowest row with text. It has to stay
    // above row 142, clear of the bottom frame.
    for (int y = 0; y < 146; ++y)
        for (int x = 0; x < 128; ++x)
            if (at(x, y) == RGB(0, 255, 255))
                ++cyan, lowestCyan = y;
    EXPECT_GT(cyan, 50);
    EXPECT_LT(lowestCyan, 142);

    View.ColorMode = MonochromeMode;
    InvalidateRect(HintWindow, nullptr, FALSE);
    Pump();
    int white = 0;
    const std::vector<uint32_t> mono = Pixels(HintWindow);
    // Skips four pixels on each side, because the frame's light edge is white too and would count
    // as text.
    for (int y = 4; y < 142; ++y)
        for (int x = 4; x < 124; ++x)
            if (mono[size_t(y) * w + x] == RGB(255, 255, 255))
                ++white;
    EXPECT_GT(white, 50) << "white text in monochrome";
}

TEST_F(HintPaint, LongHintIsDrawnInFull)
{
    // The two long hints share 126 characters and differ in the last one alone. If drawing stopped
    // short of it, both pictures would be equal.
    std::string hint(126, 'W');
    int w = 0;
    const std::vector<uint32_t> endsInW = ShowHint((hint + "W").c_str(), &w);
    const std::vector<uint32_t> endsInI = ShowHint((hint + "i").c_str(), &w);
    EXPECT_NE(endsInW, endsInI) << "the 127th character of the hint is drawn";
    // A short text after a long one must replace the picture.
    const std::vector<uint32_t> shortHint = ShowHint("Go.", &w);
    EXPECT_NE(shortHint, endsInW);
}

TEST_F(InfoPanel, DeathMessageMakesNoBeepAndRestoresSoundEffects)
{
    // Sound is switched on first, as otherwise the check that it is on again afterwards would
    // prove nothing.
    Sound.SoundsOn = 1;
    Game->DeathReason = DeathByWater;
    scripted::ClearModalLog();
    const int beeps = scripted::BeepCount();
    // The answer has to be queued before the call, because the message box is modal and
    // ShowDeathMessage returns what it was answered.
    scripted::QueueAnswer(IDOK);
    EXPECT_EQ(ShowDeathMessage(), IDOK);
    // Stops the test when no box was logged, since the next line takes a reference to the first
    // entry.
    ASSERT_EQ(scripted::ModalLog().size(), 1u);
    const scripted::Modal& box = scripted::ModalLog()[0];
    EXPECT_EQ(box.text, "Ooops! Quib can't swim without flippers!");
    EXPECT_EQ(box.caption, "Quibbix");
    EXPECT_EQ(box.type, MB_OK);
    EXPECT_EQ(box.owner, Windows.MainWindow);
    EXPECT_EQ(scripted::BeepCount(), beeps);
    EXPECT_EQ(Sound.SoundsOn, 1);
    // SetUp does not reset Sound, so it is switched off here for the tests that follow.
    Sound.SoundsOn = 0;
}

}  // namespace
