// The board view: the tile sheet, drawing cells, placing and scrolling the 9 x 9 view, the board
// window's paint (pause screen, visible cells, start-of-level banner) and the display detection
// that picks margins, colour mode and tile sheet.
#pragma once

#include <cstdint>

#include "board/Screen.h"
#include "board/TileCode.h"
#include "win16.h"

// Tile sheet layout: 13 columns by 16 rows of 32 x 32 cells, codes running down a column first.
inline constexpr int16_t TileSize = 32;
inline constexpr int16_t TileSheetWidth = 416;
inline constexpr int16_t TileSheetHeight = 512;
inline constexpr int LastSheetCode = 0xCF;

// Colour modes of the display.
enum ColorModeValue : int16_t {
    MonochromeMode = 1,
    EgaMode = 2,  // 16 colours, at most 350 screen lines
    SixteenColorMode = 3,
    PaletteMode = 4,  // a palette device of 256 colours or more
};

// The view's state for the whole run. Plain values: `View = {}` puts back the state of a fresh
// start.
struct ViewState {
    // The tile sheet, kept selected in MemoryDC for the whole run.
    HBITMAP TileSheet = 0;
    HDC MemoryDC = 0;
    int16_t ColorMode = 0;
    // Where the board window lies in the main window's client area.
    int16_t LeftMargin = 0;
    int16_t TopMargin = 0;
    // The platform is version 3.10 or later.
    int16_t IsWindows31 = 0;
    // One font description shared by the board's texts and the hint window; height, weight,
    // italic and face are set before each use.
    LOGFONT GameFont = {
        0,
        0,
        0,
        0,
        FW_NORMAL,
        0,
        0,
        0,
        ANSI_CHARSET,
        OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS,
        PROOF_QUALITY,
        VARIABLE_PITCH | FF_SWISS,
        "",
    };
};
extern ViewState View;

// Sets GameFont's height from a size in points for `dc` (a character height: negative), its
// weight, italic flag and face ("Arial" on 3.10 or later, else "Helv").
void SetGameFont(HDC dc, int16_t points, int16_t weight, int16_t italic);

// Sets the margins, ColorMode and IsWindows31, and the check of the Color menu item.
// honourSetting 1 lets the "Color" setting ask for monochrome.
void DetectDisplay(int16_t honourSetting);
// Loads the tile sheet of ColorMode into *where and, unless skipDigits, the digit images.
// 1 on success, 0 on failure.
int16_t LoadTileSheet(HINSTANCE instance, HBITMAP* where, int16_t skipDigits);

// The view origin that keeps board position `pos` in the middle of a view `size` cells wide,
// held inside the board.
int16_t ViewTargetOrigin(int16_t pos, int16_t size);

int16_t IsCellInView(int16_t x, int16_t y);
// The board-window rectangle of cell (x, y). One shared rectangle, overwritten by the next call.
RECT* CellRect(int16_t x, int16_t y);

// Draws one 32 x 32 tile at (px, py): a mover over a non-zero bottom code is composed in the
// scratch cell first, anything else is its top code's own cell.
void DrawTile(HDC dc, int16_t px, int16_t py, TileCode top, TileCode bottom);
void DrawSingleTile(HDC dc, int16_t px, int16_t py, TileCode code);

// Moves the view by whole cells, drawing only the uncovered strip.
void ScrollView(HDC dc, int16_t dX, int16_t dY, int16_t newX, int16_t newY, int16_t oldX, int16_t oldY);

// The board window's paint, between BeginPaint and EndPaint.
void PaintBoard(HWND board, PAINTSTRUCT* paint);
