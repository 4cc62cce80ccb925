/*
 * Draws the part of the board that the view shows, from a tile sheet held in View.MemoryDC, and
 * scrolls that view to follow the hero. DetectDisplay has to run before LoadTileSheet, because the
 * colour mode it picks selects the bitmap, and the sheet must be in MemoryDC before a tile is
 * drawn. CenterViewOnHero and ScrollView draw at once, while InvalidateCell leaves the work to the
 * next PaintBoard. Both ways end in DrawCell, which places cells by the origin and shift kept in
 * Game.
 */
#include "windows/View.h"

#include <cstdio>
#include <cstring>

#include "board/GameState.h"
#include "form/FormData.h"
#include "play/Mechanisms.h"
#include "play/Tick.h"
#include "settings/Settings.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"

ViewState View;

namespace {

constexpr int BannerLargestPoints = 16;
constexpr int BannerSmallestPoints = 6;
constexpr int PausedPoints = 32;

RECT SharedCellRect;

// points x pixels-per-inch / 72, rounded to nearest.
int PointsToPixels(int points, int pixelsPerInch)
{
    const int scaled = points * pixelsPerInch;
    // Division truncates towards zero, so half of 72 is added with the sign of the value. 32
    // points at 96 pixels per inch give 3072 + 36 = 3108, and 3108 / 72 = 43.
    return (scaled + (scaled >= 0 ? 36 : -36)) / 72;
}

// The sheet cell that pictures code. A code outside the sheet would read beyond the bitmap;
// such codes never stand on a board (level loading turns them into Wall), so they are drawn as
// one. The picture of CoolingBlock depends on the form of the program, read at each use.
TileCode SheetCode(TileCode code)
{
    if (code > LastSheetCode)
        return Wall;
    if (code == CoolingBlock && CoolingBlockPictureOf() == CoolingBlockShowsFloor)
        return Floor;
    return code;
}

// Also used with MemoryDC as the target, when DrawTile composes a tile inside the sheet itself.
void CopyCell(HDC dc, int px, int py, TileCode code, DWORD rop)
{
    const TileSheetPoint cell = TileSheetPosition(code);
    BitBlt(dc, px, py, TileSize, TileSize, View.MemoryDC, cell.x, cell.y, rop);
}

// Arithmetic shift: pixel positions left of or above the window give negative cells.
int PixelToCell(int pixel) { return pixel >> 5; }

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// A run of cells along one axis of the board.
struct CellSpan {
    int first, count;
};

// The cells of a view's span that a scroll by `by` cells (not 0) along its axis brings into view:
// at the far end when it scrolls forwards, at the near end when back.
CellSpan UncoveredSpan(CellSpan view, int by)
{
    // For a view of 9 cells that now starts at 10, a scroll by 2 uncovers cells 17 and 18, and one
    // by -2 uncovers 10 and 11.
    return by > 0 ? CellSpan{view.first + view.count - by, by} : CellSpan{view.first, -by};
}

// Draws the cells xs by ys, row by row, and marks their pixels valid: drawn already, they need no
// repaint. (ox, oy) is the view's origin.
void RedrawStrip(HDC dc, CellSpan xs, CellSpan ys, int ox, int oy)
{
    for (int y = ys.first; y < ys.first + ys.count; ++y)
        for (int x = xs.first; x < xs.first + xs.count; ++x) DrawCell(dc, int16_t(x), int16_t(y));
    const int left = (xs.first - ox) * TileSize, top = (ys.first - oy) * TileSize;
    RECT strip;
    SetRect(&strip, left, top, left + xs.count * TileSize, top + ys.count * TileSize);
    // ScrollWindow has added this strip to the update region; without this call the next paint
    // would draw the same cells again.
    ValidateRect(Windows.BoardWindow, &strip);
}

void FillBlack(HDC dc, int left, int top, int right, int bottom)
{
    // PaintBoard passes an empty or reversed area when the cells already cover the whole update
    // rectangle.
    if (left >= right || top >= bottom)
        return;
    RECT r;
    SetRect(&r, left, top, right, bottom);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

void PaintPaused(HDC dc, HWND board)
{
    RECT client;
    GetClientRect(board, &client);
    // The fill hides the whole board during a pause, even if the font below cannot be created.
    FillRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
    SetGameFont(dc, PausedPoints, FW_NORMAL, 0);
    HFONT font = CreateFontIndirect(&View.GameFont);
    if (!font)
        return;
    HGDIOBJ oldFont = SelectObject(dc, font);
    COLORREF oldText = SetTextColor(dc, View.ColorMode == MonochromeMode ? RGB(255, 255, 255) : RGB(255, 0, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(0, 0, 0));
    int oldMode = SetBkMode(dc, OPAQUE);
    DrawText(dc, "PAUSED", -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    // The font must be out of the DC before it is deleted.
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

// Tries font sizes from the largest down and draws at the first one whose widest line fits the
// view, or at the smallest if none does.
void PaintBanner(HDC dc)
{
    // " %s " around at most 63 title characters, " Password: %s " around at most 9.
    char lines[2][80];
    int lineCount = 0;
    // Lines are packed from index 0, so a password without a title becomes the first line and
    // leaves no gap.
    if (Game->LevelTitle[0])
        std::snprintf(lines[lineCount++], sizeof lines[0], " %.63s ", Game->LevelTitle);
    if (Game->LevelPassword[0])
        std::snprintf(lines[lineCount++], sizeof lines[0], " Password: %.9s ", Game->LevelPassword);
    if (lineCount == 0)
        return;

    const int viewWidth = TileSize * Game->ViewWidth;
    const int viewHeight = TileSize * Game->ViewHeight;
    COLORREF oldText = SetTextColor(dc, View.ColorMode == MonochromeMode ? RGB(255, 255, 255) : RGB(255, 255, 0));
    COLORREF oldBack = SetBkColor(dc, RGB(0, 0, 0));
    int oldMode = SetBkMode(dc, OPAQUE);

    for (int points = BannerLargestPoints;; --points) {
        SetGameFont(dc, int16_t(points), FW_BOLD, 0);
        HFONT font = CreateFontIndirect(&View.GameFont);
        // If the font could not be created, the DC's current font is measured and drawn with
        // instead.
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
        TEXTMETRIC metrics{};
        GetTextMetrics(dc, &metrics);
        const int lineHeight = metrics.tmHeight;
        int textWidth = 0;
        int textHeight = 0;
        for (int i = 0; i < lineCount; ++i) {
            RECT measure;
            SetRect(&measure, 0, 0, 1000, 1000);
            // DT_CALCRECT only measures: it shrinks the rectangle to the text and draws nothing.
            DrawText(dc, lines[i], -1, &measure, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
            textWidth = Max(textWidth, measure.right - measure.left);
            textHeight += measure.bottom - measure.top;
        }
        // The 8 pixels leave room for the 4 rings of the frame on either side. A view of 9 cells
        // is 288 pixels wide and takes text up to 280.
        const bool fits = textWidth + 8 <= viewWidth;
        if (fits || points <= BannerSmallestPoints) {
            // Leaves one line height free below the text. With two lines of 20 pixels in a view
            // 288 high, top is 288 - 60 = 228 and the text ends at 268.
            const int top = viewHeight - (lineCount + 1) * lineHeight;
            const int left = (viewWidth - textWidth) / 2;
            RECT block;
            SetRect(&block, left, top, left + textWidth, top + textHeight);
            FillRect(dc, &block, HBRUSH(GetStockObject(BLACK_BRUSH)));
            for (int i = 0; i < lineCount; ++i) {
                RECT line;
                SetRect(&line, 0, top + i * lineHeight, viewWidth, top + (i + 1) * lineHeight);
                DrawText(dc, lines[i], -1, &line, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            DrawBevelFrame(dc, &block, 4, 1);
        }
        // Each pass creates its own font, so it is released here before a smaller one is tried.
        if (font) {
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
        if (fits || points <= BannerSmallestPoints)
            break;
    }
    SetBkMode(dc, oldMode);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

}  // namespace

// Changes only the shared description. The caller creates its font from it before another call
// overwrites the values.
void SetGameFont(HDC dc, int16_t points, int16_t weight, int16_t italic)
{
    View.GameFont.lfHeight = int16_t(-PointsToPixels(points, GetDeviceCaps(dc, LOGPIXELSY)));
    View.GameFont.lfWeight = weight;
    View.GameFont.lfItalic = BYTE(italic ? 1 : 0);
    std::snprintf(View.GameFont.lfFaceName, sizeof View.GameFont.lfFaceName, "%s",
                  View.IsWindows31 ? "Arial" : "Helv");
}

void DetectDisplay(int16_t honourSetting)
{
    HDC screen = GetDC(0);
    const int lines = GetDeviceCaps(screen, VERTRES);
    View.LeftMargin = 32;
    View.TopMargin = lines > 350 ? 32 : 8;
    // Order matters: monochrome wins over a palette device, and a palette device wins over the
    // line count. With honourSetting 0, neither the setting nor the number of colours can lead to
    // monochrome.
    if (honourSetting && (ReadSetting(SettingColor) == 0 || GetDeviceCaps(screen, NUMCOLORS) < 3))
        View.ColorMode = MonochromeMode;
    else if ((GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(screen, SIZEPALETTE) >= 256)
        View.ColorMode = PaletteMode;
    else if (lines > 350)
        View.ColorMode = SixteenColorMode;
    else
        View.ColorMode = EgaMode;
    ReleaseDC(0, screen);

    const WORD version = LOWORD(GetVersion());
    // GetVersion holds the major number in the low byte, so the bytes are swapped to compare in
    // order: 3.10 becomes 3 * 256 + 10 = 0x030A.
    View.IsWindows31 = (LOBYTE(version) * 256 + HIBYTE(version)) >= 0x030A ? 1 : 0;

    // The check mark follows the mode actually chosen, which can be monochrome even when the
    // setting asks for colour.
    CheckMenuItem(MainMenu, CmdColor,
                  MF_BYCOMMAND | (View.ColorMode != MonochromeMode ? MF_CHECKED : MF_UNCHECKED));
    DrawMenuBar(Windows.MainWindow);
}

int16_t LoadTileSheet(HINSTANCE instance, HBITMAP* where, int16_t skipDigits)
{
    const char* name = View.ColorMode == MonochromeMode ? "obj32_1"
                       : View.ColorMode == EgaMode      ? "obj32_4E"
                                                        : "obj32_4";
    HBITMAP sheet = LoadBitmap(instance, name);
    if (!sheet)
        return 0;
    *where = sheet;
    // When the digits fail, the sheet is already stored in *where, so the caller holds a bitmap
    // despite the result 0.
    if (!skipDigits && !LoadDigitImages())
        return 0;
    return 1;
}

// With a size of 9, position 10 gives origin 6 and cells 6 to 14. Position 3 would give -1 and is
// held at 0, so the hero leaves the middle near an edge.
int16_t ViewTargetOrigin(int16_t pos, int16_t size)
{
    int origin = pos - size / 2;
    if (origin < 0)
        origin = 0;
    if (origin > BoardSize - size)
        origin = BoardSize - size;
    return int16_t(origin);
}

int16_t IsCellInView(int16_t x, int16_t y)
{
    return x >= Game->ViewOriginX && x < Game->ViewOriginX + Game->ViewWidth && y >= Game->ViewOriginY &&
                   y < Game->ViewOriginY + Game->ViewHeight
               ? 1
               : 0;
}

// With origin 6 and no shift, cell 10 starts at pixel 128 and ends before 160. Cells outside the
// view are not refused; they give positions outside it.
RECT* CellRect(int16_t x, int16_t y)
{
    const int px = (x - Game->ViewOriginX - Game->ViewShiftX) * TileSize;
    const int py = (y - Game->ViewOriginY - Game->ViewShiftY) * TileSize;
    SetRect(&SharedCellRect, px, py, px + TileSize, py + TileSize);
    return &SharedCellRect;
}

void InvalidateCell(int16_t x, int16_t y)
{
    // FALSE skips erasing the background, since the tile covers its whole cell and erasing would
    // only flicker.
    if (IsCellInView(x, y))
        InvalidateRect(Windows.BoardWindow, CellRect(x, y), FALSE);
}

void DrawTile(HDC dc, int16_t px, int16_t py, TileCode top, TileCode bottom)
{
    // Codes are replaced before anything else, so that both the mover test and the sheet position
    // see a code inside the sheet.
    top = SheetCode(top);
    bottom = SheetCode(bottom);
    if (bottom != 0 && IsMoverCode(top)) {
        const TileSheetPoint scratch = TileSheetPosition(ScratchCell);
        CopyCell(View.MemoryDC, scratch.x, scratch.y, bottom, SRCCOPY);
        // OR with the mask turns the mover's shape white on the bottom tile. AND with the sprite
        // then puts the mover into that white and keeps the bottom tile wherever the sprite is
        // white, so the order of the two steps matters.
        CopyCell(View.MemoryDC, scratch.x, scratch.y, MoverMaskCell(top), SRCPAINT);
        CopyCell(View.MemoryDC, scratch.x, scratch.y, MoverSpriteCell(top), SRCAND);
        // The finished picture reaches the target in one copy, so no half-composed tile shows. The
        // scratch cell keeps nothing between calls.
        CopyCell(dc, px, py, ScratchCell, SRCCOPY);
    } else {
        CopyCell(dc, px, py, top, SRCCOPY);
    }
}

void DrawSingleTile(HDC dc, int16_t px, int16_t py, TileCode code) { DrawTile(dc, px, py, code, 0); }

void DrawCell(HDC dc, int16_t x, int16_t y)
{
    // In view implies on the board, so the layer index stays inside the layers.
    if (!IsCellInView(x, y) || !IsOnBoard(x, y))
        return;
    // This points at the shared rectangle, so it must be used up before CellRect is called again.
    const RECT* r = CellRect(x, y);
    DrawTile(dc, r->left, r->top, Top(x, y), Bottom(x, y));
}

// The board must already hold the move, since DrawCell reads both cells from the layers. While the
// view is held at a board edge the origin stays put, and redrawing the two cells is enough.
void CenterViewOnHero(HDC dc, int16_t newX, int16_t newY, int16_t oldX, int16_t oldY)
{
    const int16_t dX = int16_t(ViewTargetOrigin(newX, Game->ViewWidth) - Game->ViewOriginX);
    const int16_t dY = int16_t(ViewTargetOrigin(newY, Game->ViewHeight) - Game->ViewOriginY);
    if (dX == 0 && dY == 0) {
        DrawCell(dc, oldX, oldY);
        DrawCell(dc, newX, newY);
    } else {
        ScrollView(dc, dX, dY, newX, newY, oldX, oldY);
    }
}

void ScrollView(HDC dc, int16_t dX, int16_t dY, int16_t newX, int16_t newY, int16_t oldX, int16_t oldY)
{
    if (dX == 0 && dY == 0)
        return;
    // The old cell is drawn before the scroll, under the old origin, so that its new picture moves
    // along with the other pixels.
    DrawCell(dc, oldX, oldY);
    // The pixels move against the view: one cell to the right shifts them 32 to the left.
    ScrollWindow(Windows.BoardWindow, -TileSize * dX, -TileSize * dY, nullptr, nullptr);
    Game->ViewOriginX = int16_t(Game->ViewOriginX + dX);
    Game->ViewOriginY = int16_t(Game->ViewOriginY + dY);
    // Needs the new origin, as the cell may have been outside the view before the scroll.
    DrawCell(dc, newX, newY);

    // The strip that came into view along each axis that scrolled, across the whole view.
    const int ox = Game->ViewOriginX, oy = Game->ViewOriginY;
    const CellSpan acrossX{ox, Game->ViewWidth}, acrossY{oy, Game->ViewHeight};
    // A jump longer than the view gives a span that reaches past it, and DrawCell skips those
    // extra cells. In a diagonal scroll the shared corner is drawn twice.
    if (dX != 0)
        RedrawStrip(dc, UncoveredSpan(acrossX, dX), acrossY, ox, oy);
    if (dY != 0)
        RedrawStrip(dc, acrossX, UncoveredSpan(acrossY, dY), ox, oy);
}

void PaintBoard(HWND board, PAINTSTRUCT* paint)
{
    HDC dc = paint->hdc;
    if (!Game)
        return;
    // The pause is tested before the ending, so a paused ending shows the pause screen too.
    if (PauseCount != 0) {
        PaintPaused(dc, board);
        return;
    }
    if (Game->EndingCounter != 0) {
        PlayEnding(1);
        return;
    }
    if (Game->ViewWidth == 0 || Game->ViewHeight == 0)
        return;

    const RECT& update = paint->rcPaint;
    const int ox = Game->ViewOriginX, oy = Game->ViewOriginY;
    const int shiftX = Game->ViewShiftX, shiftY = Game->ViewShiftY;
    // Turns the update rectangle into board cells, held inside the view. Pixels 40 to 70 give
    // cells 1 to 3 from the origin, as the right end is rounded up.
    const int firstX = Max(ox, PixelToCell(update.left) + ox + shiftX);
    const int lastX = Min(ox + Game->ViewWidth - 1, PixelToCell(update.right + 31) + ox + shiftX);
    const int firstY = Max(oy, PixelToCell(update.top) + oy + shiftY);
    const int lastY = Min(oy + Game->ViewHeight - 1, PixelToCell(update.bottom + 31) + oy + shiftY);
    for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x) DrawCell(dc, int16_t(x), int16_t(y));

    // Pixels beyond the last drawn cell belong to no tile and are filled black, first on the right
    // and then below.
    const int drawnRight = (lastX - ox - shiftX + 1) * TileSize;
    const int drawnBottom = (lastY - oy - shiftY + 1) * TileSize;
    FillBlack(dc, Max(update.left, drawnRight), update.top, update.right, update.bottom);
    FillBlack(dc, update.left, Max(update.top, drawnBottom), update.right, update.bottom);

    // Comes last because the banner lies on top of the tiles.
    if (Game->BannerShown && (Game->LevelTitle[0] || Game->LevelPassword[0]))
        PaintBanner(dc);
}
