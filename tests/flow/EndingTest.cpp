/*
 * Plays the ending and compares the board window's pixels with pictures drawn separately.
 * EndingCounter is the state that ties it together: PlayEnding acts on the step it holds and adds
 * one, through a zoom, a dance and the closing messages, and the count then rests at 105. Three
 * tests set the counter and call PlayEnding themselves; one lets the timer carry it all the way
 * from CompleteLevel.
 */
#include <algorithm>

#include "FlowWorld.h"
#include "board/GameState.h"
#include "board/TileCode.h"
#include "flow/Flow.h"
#include "form/BindingPlaces.h"
#include "play/LevelStart.h"
#include "play/Tick.h"
#include "windows/Shell.h"
#include "windows/View.h"

namespace {

// Nine tiles of 32 pixels a side. A single tile stretched over the whole view turns each of its
// pixels into a 9 by 9 block.
constexpr int ViewPixels = 288;

class Ending : public FlowWorld {
protected:
    // The board window's pixels as COLORREFs.
    std::vector<COLORREF> Board()
    {
        int w = 0, h = 0;
        std::vector<uint32_t> raw = scripted::WindowPixels(Windows.BoardWindow, &w, &h);
        EXPECT_EQ(w, ViewPixels);
        EXPECT_EQ(h, ViewPixels);
        std::vector<COLORREF> out;
        // The window's pixels hold red in the high byte, while a COLORREF holds it in the low one:
        // 0xFF0000 becomes 0x0000FF. Without this they could not be compared with what GetPixel
        // returns.
        for (uint32_t v : raw) out.push_back(RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v)));
        return out;
    }
    // Gives a known background, so that a step that draws nothing, or draws outside its square,
    // shows up in the comparison.
    void BlackBoard()
    {
        HDC dc = GetDC(Windows.BoardWindow);
        RECT all = {0, 0, ViewPixels, ViewPixels};
        FillRect(dc, &all, GetStockObject(BLACK_BRUSH));
        ReleaseDC(Windows.BoardWindow, dc);
    }
    // A picture of width x height drawn by draw on a memory context, read back pixel by pixel.
    template <class F>
    static std::vector<COLORREF> Picture(int width, int height, F draw)
    {
        HDC screen = GetDC(0);
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's context because a new memory context holds a monochrome bitmap,
        // and a bitmap compatible with that would lose the colours.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(0, screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        draw(dc);
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out.push_back(GetPixel(dc, x, y));
        // The bitmap has to leave the context before it can be deleted.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return out;
    }
    // The board's own drawing of one cell (the view's, not the ending's).
    static std::vector<COLORREF> Tile(TileCode top, TileCode bottom)
    {
        return Picture(TileSize, TileSize, [&](HDC dc) { DrawTile(dc, 0, 0, top, bottom); });
    }
    static std::vector<COLORREF> EndingPicture()
    {
        return Picture(ViewPixels, ViewPixels, [](HDC dc) {
            HBITMAP picture = LoadBitmap(ProgramInstance, "QUIBEND");
            // A failed ASSERT returns from this lambda only, so Picture still reads its pixels and
            // frees its objects.
            ASSERT_NE(picture, 0);
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, picture);
            BitBlt(dc, 0, 0, ViewPixels, ViewPixels, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
            DeleteObject(picture);
        });
    }
    // Whether the square (x, y, size) of the board shows tile enlarged, and the board outside it
    // is still black.
    static ::testing::AssertionResult ShowsEnlarged(const std::vector<COLORREF>& board,
                                                    const std::vector<COLORREF>& tile, int x, int y, int size)
    {
        for (int py = 0; py < ViewPixels; ++py)
            for (int px = 0; px < ViewPixels; ++px) {
                const bool inside = px >= x && px < x + size && py >= y && py < y + size;
                // Maps a board pixel back to the tile pixel it was stretched from, rounding down:
                // in a square of size 40, offset 39 gives 39 * 32 / 40 = 31. Only pixels on the
                // board are visited, so a square that runs past the right edge is compared in its
                // visible part.
                const COLORREF want =
                    inside ? tile[size_t((py - y) * TileSize / size) * TileSize + (px - x) * TileSize / size]
                           : RGB(0, 0, 0);
                if (board[size_t(py) * ViewPixels + px] != want)
                    return ::testing::AssertionFailure()
                           << "pixel " << px << "," << py << (inside ? " inside" : " outside");
            }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(Ending, TheZoomGrowsTheHeroOnTheExitAroundHisCellClampedAtTheTopAndLeft)
{
    struct Case {
        int16_t heroX, heroY, originX, originY, step;
        int x, y;
        TileCode frame;
    };
    // The square is 32 + 8 * step wide and starts 4 * step up and left of the hero's cell. Hero 10
    // with origin 6 is at pixel 128, so step 5 starts at 108 and is 72 wide. Hero 1 at step 20
    // would start at 32 - 80 = -48, which becomes 0. The frames in the table follow the step
    // modulo 3: 0 is Exit, 1 ExitFrame2, 2 ExitFrame3.
    const Case cases[] = {
        {4, 4, 0, 0, 1, 124, 124, ExitFrame2},   {4, 4, 0, 0, 3, 116, 116, Exit},
        {10, 12, 6, 8, 5, 108, 108, ExitFrame3}, {1, 1, 0, 0, 20, 0, 0, ExitFrame3},
        {8, 2, 0, 0, 10, 216, 24, ExitFrame2},  // runs past the right edge: only top and left clamp
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Game->HeroX = c.heroX;
        Game->HeroY = c.heroY;
        Game->ViewOriginX = c.originX;
        Game->ViewOriginY = c.originY;
        Game->EndingCounter = c.step;
        BlackBoard();
        PlayEnding(0);
        EXPECT_TRUE(ShowsEnlarged(Board(), Tile(HeroSouth, c.frame), c.x, c.y, 32 + 8 * c.step));
        EXPECT_EQ(Game->EndingCounter, c.step + 1);
    }
}

TEST_F(Ending, TheDanceShowsOneOfTwoPicturesOnEvenStepsAndOnEveryRepaint)
{
    const auto onExit = Tile(HeroSouth, Exit);
    const auto atExit = Tile(HeroAtExit, 0);
    // A fixed state makes the sequence of pictures the same on each run, so the check below that
    // both have appeared cannot fail by chance.
    RandomState = 12345;
    bool sawOnExit = false, sawAtExit = false;
    for (int16_t step = EndingDanceStep; step < EndingClosingStep; step = int16_t(step + 1)) {
        SCOPED_TRACE(step);
        BlackBoard();
        Game->EndingCounter = step;
        PlayEnding(0);
        const auto board = Board();
        if (step % 2 == 1) {
            // A black tile stretched over the whole view matches only if the board is still
            // entirely black.
            EXPECT_TRUE(ShowsEnlarged(board, std::vector<COLORREF>(TileSize * TileSize, RGB(0, 0, 0)), 0, 0, 288))
                << "odd steps from the timer draw nothing";
        } else {
            const bool a = ShowsEnlarged(board, onExit, 0, 0, ViewPixels);
            const bool b = ShowsEnlarged(board, atExit, 0, 0, ViewPixels);
            EXPECT_TRUE(a || b);
            sawOnExit |= a;
            sawAtExit |= b;
        }
        EXPECT_EQ(Game->EndingCounter, step + 1);
    }
    EXPECT_TRUE(sawOnExit && sawAtExit);

    BlackBoard();
    // An odd step, at which a call from the timer would draw nothing; the argument 1 marks a
    // repaint, which must draw all the same.
    Game->EndingCounter = 41;
    PlayEnding(1);
    const auto board = Board();
    EXPECT_TRUE(ShowsEnlarged(board, onExit, 0, 0, ViewPixels) || ShowsEnlarged(board, atExit, 0, 0, ViewPixels));
    EXPECT_EQ(Game->EndingCounter, 42) << "a repaint advances the ending too";
}

TEST_F(Ending, RunsFromTheLastLevelOnTheTimerToTheClosingMessagesAndThePicture)
{
    // Levels 1 and 3 count as completed, level 3 even with 0 seconds, while level 2 is only
    // visited. Level 40 makes the third, and its 20000 points bring the total from 2400 to 22400.
    Record(1, "ONE,10,900");
    Record(2, "ALPHA");
    Record(3, "bravo,0,1500");
    StartLevel(40, 0);
    ASSERT_EQ(BusyAfterBanner(), 0);
    CurrentScore = 2400;
    starts.clear();
    scripted::ClearModalLog();
    CompleteLevel(Windows.BoardWindow);  // level 40 scores 20000 on the first try
    ASSERT_EQ(Game->EndingCounter, 1);

    std::vector<std::string> beforeClosing;
    // The limit of 200 ticks ends the loop if the counter should stop short, and the check after
    // it then reports the failure.
    for (int tick = 0; tick < 200 && Game->EndingCounter < 105; ++tick) {
        // Taken before the tick that plays the closing step, so it holds what had been shown up to
        // then.
        if (Game->EndingCounter == EndingClosingStep)
            beforeClosing = Modals();
        scripted::AdvanceTime(110);
        Pump();
    }
    EXPECT_EQ(Game->EndingCounter, 105);
    EXPECT_EQ(beforeClosing, (std::vector<std::string>{"dialog: DLG_COMPLETE"})) << "nothing until step 104";
    const auto& log = scripted::ModalLog();
    ASSERT_EQ(log.size(), 4u);
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(log[i].type, MB_OK);
        EXPECT_EQ(log[i].owner, Windows.MainWindow);
    }
    EXPECT_NE(log[1].text.find("Quib"), std::string::npos) << "the congratulation names the hero";
    EXPECT_EQ(std::count(log[1].text.begin(), log[1].text.end(), '\n'), 1) << "two lines";
    // rfind with position 0 can only match at the start of the text, so a result of 0 means that
    // the text begins with this sentence.
    EXPECT_EQ(log[3].text.rfind("You completed 3 levels with a total score of 22400 points.\n\n", 0), 0u)
        << log[3].text;
    EXPECT_NE(log[3].text.find("Best Times"), std::string::npos);
    EXPECT_EQ(Game->Level, 40);
    EXPECT_TRUE(starts.empty());

    const auto picture = EndingPicture();
    EXPECT_EQ(Board(), picture);

    // For good now: the timer changes nothing, a repaint draws the picture again.
    for (int tick = 0; tick < 5; ++tick) {
        scripted::AdvanceTime(110);
        Pump();
    }
    EXPECT_EQ(Game->EndingCounter, 105);
    EXPECT_EQ(scripted::ModalLog().size(), 4u);
    // The picture is wiped first, so that only a real repaint can bring it back.
    BlackBoard();
    InvalidateRect(Windows.BoardWindow, nullptr, FALSE);
    Pump();
    EXPECT_EQ(Board(), picture);
    EXPECT_EQ(Game->EndingCounter, 105);

    // Any level start ends the ending.
    StartLevel(1, 0);
    EXPECT_EQ(Game->EndingCounter, 0);
}

TEST_F(Ending, TheClosingCountRunsToTheLastLevelComparedAsSigned16Bits)
{
    Record(1, "ONE,10,900");
    Record(2, "ALPHA,5,1500");
    Record(3, "bravo");
    Record(4, ",0,700");
    struct Case {
        uint16_t last;
        int counted;
    };
    // The count reads LastLevelValue[1], one of the places CompleteLevel does not use. As signed
    // values 40000 is -25536 and 65535 is -1, yet level 1 is still counted, as it is for 0. Level
    // 3 is only visited and adds nothing; level 4 counts although its password is empty, so 40
    // gives 3.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{40, 3}, Case{40000, 1},
                         Case{65535, 1}, Case{32767, 3}}) {
        SCOPED_TRACE(c.last);
        uint8_t saved[2] = {BindingPlaces.LastLevelValue[1][0], BindingPlaces.LastLevelValue[1][1]};
        BindingPlaces.LastLevelValue[1][0] = uint8_t(c.last);
        BindingPlaces.LastLevelValue[1][1] = uint8_t(c.last >> 8);
        CurrentScore = -5;
        Game->EndingCounter = EndingClosingStep;
        scripted::ClearModalLog();
        PlayEnding(0);
        // Put back before the ASSERT below, which would leave the test early and let the changed
        // bytes reach later tests.
        BindingPlaces.LastLevelValue[1][0] = saved[0];
        BindingPlaces.LastLevelValue[1][1] = saved[1];
        ASSERT_EQ(scripted::ModalLog().size(), 3u);
        const std::string expected = "You completed " + std::to_string(c.counted) +
                                     (c.counted == 1 ? " level" : " levels") + " with a total score of -5 points.";
        EXPECT_EQ(scripted::ModalLog()[2].text.rfind(expected, 0), 0u) << scripted::ModalLog()[2].text;
        EXPECT_EQ(Game->EndingCounter, 105);
    }
}

}  // namespace
