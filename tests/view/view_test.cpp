// The board view: view placement, tile composition, cell drawing, scrolling, the board's paint
// with its pause screen and banner, display detection and tile sheet loading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "Resources.h"
#include "Scripted.h"
#include "ViewWorld.h"
#include "board/GameState.h"
#include "play/Tick.h"
#include "settings/Settings.h"
#include "windows/Shell.h"
#include "windows/View.h"

using namespace viewtest;

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Red = RGB(255, 0, 0);

TEST(ViewPlacement, TargetOriginKeepsHeroCentredInsideTheBoard)
{
    struct Case {
        int16_t pos;
        int16_t origin;
    };
    // The origin is the position minus 4, held between 0 and 23, the last origin at which nine
    // cells fit on 32. Position 15 gives 11, position 3 would give -1 and becomes 0, and 28 would
    // give 24 and becomes 23.
    const Case cases[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {15, 11}, {20, 16}, {27, 23}, {28, 23}, {31, 23}};
    for (const Case& c : cases) EXPECT_EQ(ViewTargetOrigin(c.pos, 9), c.origin) << "position " << c.pos;
}

class BoardView : public ViewWorld {};

TEST_F(BoardView, CellInViewAndItsRectangleFollowOriginAndShift)
{
    Game->ViewOriginX = 10;
    Game->ViewOriginY = 20;
    struct Case {
        int16_t x, y;
        int16_t in;
    };
    // The view holds nine cells from its origin, so with origin (10, 20) columns 10 to 18 and rows
    // 20 to 28 are in view. Column 19 and row 29 are the first ones out.
    const Case cases[] = {{10, 20, 1}, {18, 28, 1}, {9, 20, 0}, {19, 20, 0},
                          {10, 19, 0}, {10, 29, 0}, {-1, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(IsCellInView(c.x, c.y), c.in) << c.x << "," << c.y;

    const RECT* r = CellRect(12, 21);
    EXPECT_EQ(r->left, 64);
    EXPECT_EQ(r->top, 32);
    EXPECT_EQ(r->right, 96);
    EXPECT_EQ(r->bottom, 64);
    Game->ViewShiftX = 1;
    Game->ViewShiftY = -1;
    // The second call overwrites the rectangle that r points at, so a caller has to use or copy
    // the result before asking for another cell. The shift is subtracted: (12 - 10 - 1) * 32 = 32
    // across and (21 - 20 + 1) * 32 = 64 down.
    EXPECT_EQ(CellRect(12, 21), r) << "one shared rectangle";
    EXPECT_EQ(r->left, 32);
    EXPECT_EQ(r->top, 64);
}

TEST_F(BoardView, MoverOverAnotherTileIsComposedOverIt)
{
    struct Case {
        TileCode top, bottom;
        bool composed;
    };
    const Case cases[] = {
        {0x40, Ice, true},  // a creature on ice
        {KeyRed, 0x23, true},  // a key lying on a button
        {HeroSouth, Water, true},  // the hero over water
        {0x40, Floor, false},  // the creature on floor: its own cell
        {Wall, Ice, false},  // not a mover: the top tile only
    };
    HDC dc = GetDC(Windows.BoardWindow);
    for (const Case& c : cases) {
        DrawTile(dc, 32, 64, c.top, c.bottom);
        const std::vector<uint32_t> p = Pixels(Windows.BoardWindow);
        // Takes coordinates within the drawn cell, whose corner is at (32, 64), and finds them in
        // the row-by-row image, 288 pixels to a row.
        auto at = [&](int x, int y) { return p[size_t(64 + y) * 288 + 32 + x]; };
        if (c.composed) {
            EXPECT_EQ(at(FigureLow, FigureLow), FigureColor(c.top)) << int(c.top);
            EXPECT_EQ(at(FigureHigh - 1, FigureHigh - 1), FigureColor(c.top));
            EXPECT_EQ(at(0, 0), CellColor(c.bottom)) << "the bottom shows around the figure";
            EXPECT_EQ(at(31, 31), CellColor(c.bottom));
        } else {
            EXPECT_TRUE(CellShows(p, 32, 64, CellColor(c.top))) << int(c.top) << " over " << int(c.bottom);
        }
    }
    ReleaseDC(Windows.BoardWindow, dc);
}

TEST_F(BoardView, CodeBeyondTheSheetDrawsAsWall)
{
    HDC dc = GetDC(Windows.BoardWindow);
    // Codes 0xE7 and 0xFF are 231 and 255, more than the 208 cells of a 416 by 512 sheet. The
    // second one has ice below it to show that such a code is not composed as a mover.
    DrawSingleTile(dc, 0, 0, TileCode(0xE7));
    DrawTile(dc, 32, 0, TileCode(0xFF), Ice);
    ReleaseDC(Windows.BoardWindow, dc);
    const std::vector<uint32_t> p = Pixels(Windows.BoardWindow);
    EXPECT_TRUE(CellShows(p, 0, 0, CellColor(Wall)));
    EXPECT_TRUE(CellShows(p, 32, 0, CellColor(Wall)));
}

TEST_F(BoardView, DrawCellDrawsOnlyCellsInView)
{
    PatternBoard();
    Game->ViewOriginX = 5;
    Game->ViewOriginY = 5;
    HDC dc = GetDC(Windows.BoardWindow);
    // White marks the view's first cell, so a stray draw into it would show. The final DrawCell
    // proves that the same context does draw a cell that is in view.
    FillRect(dc, CellRect(5, 5), HBRUSH(GetStockObject(WHITE_BRUSH)));
    DrawCell(dc, 4, 5);  // left of the view: would land at (-32, 0)
    DrawCell(dc, 40, 5);  // off the board
    std::vector<uint32_t> p = Pixels(Windows.BoardWindow);
    EXPECT_TRUE(CellShows(p, 0, 0, White));
    DrawCell(dc, 5, 5);
    ReleaseDC(Windows.BoardWindow, dc);
    p = Pixels(Windows.BoardWindow);
    EXPECT_TRUE(CellShows(p, 0, 0, CellColor(Top(5, 5))));
}

TEST_F(BoardView, InvalidateCellMarksOnlyCellsInView)
{
    Game->ViewOriginX = 5;
    Game->ViewOriginY = 5;
    // Clears what is already waiting to be painted, so the update rectangle below can come only
    // from InvalidateCell.
    Pump();
    RECT update;
    InvalidateCell(3, 3);
    EXPECT_FALSE(GetUpdateRect(Windows.BoardWindow, &update, FALSE));
    InvalidateCell(7, 6);
    ASSERT_TRUE(GetUpdateRect(Windows.BoardWindow, &update, FALSE));
    EXPECT_EQ(update.left, 64);
    EXPECT_EQ(update.top, 32);
    EXPECT_EQ(update.right, 96);
    EXPECT_EQ(update.bottom, 64);
}

// After each hero move the view must look exactly as a full repaint of the new origin draws it,
// and nothing may be left for a later paint. A step draws the hero's two cells and, when the view
// scrolls by one cell, the one column or row that the scroll uncovered: no other cell is drawn.
TEST_F(BoardView, ScrolledViewEqualsFullRepaint)
{
    constexpr int None = -1, Unchecked = -2;
    struct Case {
        int16_t fromX, fromY, toX, toY, originX, originY;
        int stripColumn, stripRow;  // in view cells; None: no strip, Unchecked: draws not counted
        const char* what;
    };
    // Position 14 gives origin 10, so a step to 15 moves the view by one. The second teleport
    // moves it from 10 to 23, 13 cells, so nothing of the old nine-cell view can be reused. At (3,
    // 3) the origin stays held at 0 and only the two hero cells change.
    const Case cases[] = {
        {14, 14, 15, 14, 11, 10, 8, None, "one step east"},
        {14, 14, 13, 14, 9, 10, 0, None, "one step west"},
        {14, 14, 14, 15, 10, 11, None, 8, "one step south"},
        {14, 14, 14, 13, 10, 9, None, 0, "one step north"},
        {14, 14, 21, 9, 17, 5, Unchecked, Unchecked, "teleport in both directions"},
        {14, 14, 27, 28, 23, 23, Unchecked, Unchecked, "teleport of nine cells and more"},
        {14, 14, 2, 1, 0, 0, Unchecked, Unchecked, "into the top-left corner"},
        {2, 2, 3, 3, 0, 0, None, None, "inside the corner: no scroll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatternBoard();
        Game->ViewOriginX = ViewTargetOrigin(c.fromX, 9);
        Game->ViewOriginY = ViewTargetOrigin(c.fromY, 9);
        Top(c.fromX, c.fromY) = HeroSouth;
        // This also puts the old view on the window, which gives the scroll its starting pixels.
        const std::vector<uint32_t> before = FullRepaint();

        Top(c.fromX, c.fromY) = Floor;
        Top(c.toX, c.toY) = HeroEast;
        HDC dc = GetDC(Windows.BoardWindow);
        // Recording covers this one call, so the cells drawn by the full repaints are not counted.
        RecordCellDraws(true);
        CenterViewOnHero(dc, c.toX, c.toY, c.fromX, c.fromY);
        RecordCellDraws(false);
        ReleaseDC(Windows.BoardWindow, dc);
        EXPECT_EQ(Game->ViewOriginX, c.originX);
        EXPECT_EQ(Game->ViewOriginY, c.originY);
        RECT update;
        EXPECT_FALSE(GetUpdateRect(Windows.BoardWindow, &update, FALSE))
            << "the uncovered strip is drawn and valid";
        // Read before the next FullRepaint replaces the window's content. Comparing with the
        // earlier picture shows that the move changed something at all.
        const std::vector<uint32_t> scrolled = Pixels(Windows.BoardWindow);
        EXPECT_NE(scrolled, before);
        EXPECT_EQ(scrolled, FullRepaint());

        if (c.stripColumn == Unchecked)
            continue;
        // One step east ends with origin (11, 10), so the strip is board column 11 + 8 = 19, rows
        // 10 to 18. With the hero's two cells that makes 11 draws.
        std::vector<CellDraw> expected = {{c.fromX, c.fromY}, {c.toX, c.toY}};
        for (int i = 0; i < 9; ++i) {
            if (c.stripColumn != None)
                expected.push_back({c.originX + c.stripColumn, c.originY + i});
            if (c.stripRow != None)
                expected.push_back({c.originX + i, c.originY + c.stripRow});
        }
        std::vector<CellDraw> drawn = RecordedCellDraws();
        // Sorting makes the drawing order irrelevant but keeps duplicates, so a cell drawn twice
        // fails the comparison.
        std::sort(expected.begin(), expected.end());
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, expected) << drawn.size() << " cells drawn";
    }
}

TEST_F(BoardView, PaintDrawsOnlyCellsMeetingTheUpdateRectangle)
{
    PatternBoard();
    Game->ViewOriginX = 3;
    Game->ViewOriginY = 7;
    FullRepaint();
    HDC dc = GetDC(Windows.BoardWindow);
    RECT all;
    SetRect(&all, 0, 0, 288, 288);
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    ReleaseDC(Windows.BoardWindow, dc);

    RECT part;
    SetRect(&part, 70, 40, 100, 60);  // meets columns 2-3 and row 1 of the view
    InvalidateRect(Windows.BoardWindow, &part, FALSE);
    Pump();
    // x = 70 lies in view column 70 / 32 = 2 and y = 40 in row 1, which is board cell (3 + 2, 7 +
    // 1). The right edge 100 is excluded, so x = 99 is the last pixel asked for.
    EXPECT_EQ(Pixel(Windows.BoardWindow, 70, 40), CellColor(Top(5, 8)));
    EXPECT_EQ(Pixel(Windows.BoardWindow, 99, 59), CellColor(Top(6, 8)));
    EXPECT_EQ(Pixel(Windows.BoardWindow, 60, 50), White) << "the column to the left is not painted";
    EXPECT_EQ(Pixel(Windows.BoardWindow, 80, 30), White) << "the row above is not painted";
}

TEST_F(BoardView, PausedBoardShowsOnlyThePausedText)
{
    PatternBoard();
    Game->BannerShown = 1;
    std::strcpy(Game->LevelTitle, "Any Title");
    for (int mode : {int(PaletteMode), int(MonochromeMode)}) {
        for (int16_t ending : {int16_t(0), int16_t(40)}) {
            SCOPED_TRACE(mode);
            View.ColorMode = int16_t(mode);
            Game->EndingCounter = ending;
            PauseCount = 1;
            const std::vector<uint32_t> p = FullRepaint();
            const COLORREF text = mode == MonochromeMode ? White : Red;
            int textPixels = 0, minX = 288, maxX = 0, minY = 288, maxY = 0;
            for (int y = 0; y < 288; ++y)
                for (int x = 0; x < 288; ++x) {
                    const COLORREF c = p[size_t(y) * 288 + x];
                    if (c == text) {
                        ++textPixels;
                        minX = std::min(minX, x), maxX = std::max(maxX, x);
                        minY = std::min(minY, y), maxY = std::max(maxY, y);
                    } else if (c != Black) {
                        // anti-aliased edges of the text mix only the text colour with black
                        ASSERT_TRUE(GetBValue(c) == 0 && (mode == MonochromeMode || GetGValue(c) == 0))
                            << "a tile or the banner shows through at " << x << "," << y;
                    }
                }
            ASSERT_GT(textPixels, 100);
            EXPECT_NEAR((minX + maxX) / 2, 144, 4) << "centred horizontally";
            EXPECT_NEAR((minY + maxY) / 2, 144, 6) << "centred vertically";
            EXPECT_GT(maxX - minX, 100) << "32 points";
        }
    }
    // Put back so that the pause does not reach a test that runs later in this program.
    Game->EndingCounter = 0;
    PauseCount = 0;
}

// The inclusive bounds of a set of pixels. The start values are inverted, so the first pixel sets
// all four sides, and right stays -1 when there is none. A width is right - left + 1.
struct Box {
    int left = 288, top = 288, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

// Matches the colour exactly, so the blended edge pixels of smoothed text fall outside the box;
// comparisons between boxes therefore allow a few pixels.
Box BoxOf(const std::vector<uint32_t>& p, COLORREF color)
{
    Box b;
    for (int y = 0; y < 288; ++y)
        for (int x = 0; x < 288; ++x)
            if (p[size_t(y) * 288 + x] == color) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

class Banner : public ViewWorld {
protected:
    std::vector<uint32_t> Show(const char* title, const char* password)
    {
        // Both fields are written on each call, so no line is left from an earlier Show. Text
        // longer than a field is cut to fit it with its terminator.
        std::snprintf(Game->LevelTitle, sizeof Game->LevelTitle, "%s", title);
        std::snprintf(Game->LevelPassword, sizeof Game->LevelPassword, "%s", password);
        Game->BannerShown = 1;
        return FullRepaint();
    }
    void SetUp() override
    {
        ViewWorld::SetUp();
        PatternBoard();
        Game->ViewOriginX = 5;
        Game->ViewOriginY = 5;
    }
};

TEST_F(Banner, LinesFollowTitleAndPassword)
{
    const Box none = BoxOf(Show("", ""), Yellow);
    EXPECT_TRUE(none.empty()) << "neither title nor password: no banner";

    const Box one = BoxOf(Show("Lesson 1", ""), Yellow);
    const Box two = BoxOf(Show("Lesson 1", "BDHP"), Yellow);
    const Box pass = BoxOf(Show("", "BDHP"), Yellow);
    ASSERT_FALSE(one.empty());
    ASSERT_FALSE(two.empty());
    ASSERT_FALSE(pass.empty());
    // The bottoms nearly coincide, so the tops differ by the added password line. With tops at 200
    // and 220, say, the line is 20 high.
    const int lineHeight = one.top - two.top;
    EXPECT_GT(lineHeight, 12) << "the block grows upwards by one line";
    EXPECT_NEAR(two.bottom, one.bottom, 2) << "the last line keeps its place above the view's bottom";
    EXPECT_NEAR(pass.bottom, one.bottom, 2) << "a lone password line sits where a lone title sits";
    EXPECT_LT(one.bottom, 288 - lineHeight) << "one blank line remains below";

    // The title and password stay set, so only the flag can remove the banner.
    Game->BannerShown = 0;
    EXPECT_TRUE(BoxOf(FullRepaint(), Yellow).empty()) << "gone once BannerShown is cleared";
}

TEST_F(Banner, BlockIsCentredBlackAndFramedOverTheCells)
{
    const std::vector<uint32_t> p = Show("Lesson 1", "BDHP");
    const Box text = BoxOf(p, Yellow);
    ASSERT_FALSE(text.empty());
    EXPECT_NEAR((text.left + text.right) / 2, 144, 3);
    // The raised bevel: white rings above the block, grey rings below it.
    int whiteTop = -1;
    // Going up the centre column from the text, the first white pixel belongs to the innermost
    // ring of the frame. The four rings take whiteTop down to whiteTop - 3, so whiteTop - 4 is the
    // first pixel outside.
    for (int y = text.top - 1; y >= 0; --y)
        if (p[size_t(y) * 288 + 144] == White) {
            whiteTop = y;
            break;
        }
    ASSERT_GE(whiteTop, 0);
    EXPECT_EQ(p[size_t(whiteTop + 1) * 288 + 144], Black) << "black block inside the frame";
    // Pixel column 144 is view column 4, hence board column 9; a pixel row of 200 would be view
    // row 6, hence board row 11.
    EXPECT_EQ(p[size_t(whiteTop - 4) * 288 + 144], CellColor(Top(5 + 4, 5 + (whiteTop - 4) / 32)))
        << "the cells show above the four rings";
    EXPECT_EQ(p[size_t(287) * 288 + 144], CellColor(Top(9, 13))) << "the view's last row shows cells";
}

TEST_F(Banner, LongTitleShrinksUntilItFitsAndStopsAtSixPoints)
{
    const Box shortTitle = BoxOf(Show("Lesson 1", ""), Yellow);
    const Box longTitle = BoxOf(Show("A Rather Long Title That Cannot Fit At Sixteen Points", ""), Yellow);
    const Box huge = BoxOf(Show("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", ""), Yellow);
    ASSERT_FALSE(longTitle.empty());
    // The box is inclusive, hence the + 1; the + 8 asks for eight more pixels of room. Columns 10
    // to 277 would count as 268 + 8 = 276, which fits.
    EXPECT_LE(longTitle.right - longTitle.left + 1 + 8, 288) << "the long title fits once shrunk";
    EXPECT_LT(longTitle.bottom - longTitle.top, shortTitle.bottom - shortTitle.top) << "drawn smaller";
    ASSERT_FALSE(huge.empty());
    EXPECT_LE(huge.left, 1) << "at 6 points it is drawn although it does not fit";
    EXPECT_GE(huge.right, 286);
    EXPECT_LE(huge.bottom - huge.top, longTitle.bottom - longTitle.top);
}

TEST_F(Banner, MonochromeBannerIsWhite)
{
    View.ColorMode = MonochromeMode;
    const std::vector<uint32_t> p = Show("Lesson 1", "BDHP");
    EXPECT_TRUE(BoxOf(p, Yellow).empty());
    const Box white = BoxOf(p, White);
    EXPECT_FALSE(white.empty());
    EXPECT_GT(white.top, 144) << "text and raised frame in the lower half";
}

class Display : public ViewWorld {};

TEST_F(Display, ColourModeMarginsAndVersion)
{
    struct Case {
        int lines, colors;
        bool palette;
        int paletteSize;
        WORD version;
        int16_t honour, colorSetting;
        int16_t mode, top, win31;
    };
    // The version word holds the major number in its low byte: 0x0A03 is 3.10 and counts as
    // Windows 3.1, 0x0903 is 3.9 and does not, and 0x0004 is 4.0 and does. With honour 0, neither
    // a saved 0 nor a two-colour screen leads to monochrome. A palette of 128 falls back to
    // sixteen colours, and 350 lines select the EGA mode while 351 do not.
    const Case cases[] = {
        {768, 256, true, 256, 0x0A03, 1, 1, PaletteMode, 32, 1},
        {768, 256, true, 256, 0x0A03, 1, 0, MonochromeMode, 32, 1},
        {768, 256, true, 256, 0x0A03, 0, 0, PaletteMode, 32, 1},  // the Color command asks for colour
        {768, 2, false, 0, 0x0A03, 1, 1, MonochromeMode, 32, 1},
        {768, 2, false, 0, 0x0A03, 0, 1, SixteenColorMode, 32, 1},
        {768, 16, false, 0, 0x0003, 1, 1, SixteenColorMode, 32, 0},
        {768, 256, true, 128, 0x0A03, 1, 1, SixteenColorMode, 32, 1},
        {350, 16, false, 0, 0x0003, 1, 1, EgaMode, 8, 0},
        {351, 16, false, 0, 0x0903, 1, 1, SixteenColorMode, 32, 0},
        {480, 16, false, 0, 0x0004, 1, 1, SixteenColorMode, 32, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, " << c.colors << " colours, honour " << c.honour
                                        << ", setting " << c.colorSetting);
        scripted::Display d;
        d.lines = c.lines;
        d.colors = c.colors;
        d.palette = c.palette;
        d.paletteSize = c.paletteSize;
        d.version = c.version;
        scripted::SetDisplay(d);
        WriteSetting(SettingColor, c.colorSetting);
        DetectDisplay(c.honour);
        EXPECT_EQ(View.ColorMode, c.mode);
        EXPECT_EQ(View.LeftMargin, 32);
        EXPECT_EQ(View.TopMargin, c.top);
        EXPECT_EQ(View.IsWindows31, c.win31);
        // Item 122 is checked in each mode except monochrome, so the menu follows the detected
        // mode and not the saved setting. In the third row the setting is 0 and the item is still
        // checked.
        EXPECT_EQ(int(GetMenuState(MainMenu, 122, MF_BYCOMMAND) & MF_CHECKED),
                  c.mode == MonochromeMode ? 0 : int(MF_CHECKED));
    }
}

}  // namespace
