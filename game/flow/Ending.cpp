// The ending: the zoom onto the hero at the exit, the dance, the closing messages and the ending
// picture, which then stays on the board.
#include <cstdio>

#include "board/GameState.h"
#include "flow/Flow.h"
#include "form/BindingPlaces.h"
#include "play/Mechanisms.h"
#include "settings/Settings.h"
#include "windows/Shell.h"
#include "windows/View.h"

namespace {

constexpr int16_t ViewPixels = 288;

const char ClosingCongratulation[] =
    "Congratulations, Quib!\nYou have come through every level and finished the game!";

const char EndingStory[] =
    "With the last gate behind him, Quib climbs out into the sunshine with his pockets full of quibs. "
    "The whole valley turns out to cheer, and there is cake for everyone.";

const char ClosingAdvice[] =
    "You can still raise your score: go back and complete any levels you skipped, and try to beat your "
    "old times. When a replayed level scores better than before, your total grows by the difference. "
    "Best Times on the Game menu shows the score of each level.";

// Source cells come from View.MemoryDC, which must have the tile sheet selected. The destination
// may be that same DC, which is how StretchTile builds its scratch cell.
void CopyCellTo(HDC dst, int x, int y, TileCode code, DWORD rop)
{
    const TileSheetPoint cell = TileSheetPosition(code);
    BitBlt(dst, x, y, TileSize, TileSize, View.MemoryDC, cell.x, cell.y, rop);
}

void DrawEndingPicture(HDC dc)
{
    HBITMAP picture = LoadBitmap(ProgramInstance, "quibend");
    if (!picture)
        return;
    // The picture borrows the DC that normally holds the tile sheet. The previous bitmap must go
    // back before the delete, both because later tile drawing reads from it and because a bitmap
    // still selected into a DC cannot be deleted.
    HGDIOBJ previous = SelectObject(View.MemoryDC, picture);
    BitBlt(dc, 0, 0, ViewPixels, ViewPixels, View.MemoryDC, 0, 0, SRCCOPY);
    SelectObject(View.MemoryDC, previous);
    DeleteObject(picture);
}

// The levels up to the last level that hold a completed record. The bound is compared as a
// signed 16-bit number after each level, so 0, 1 and values above 32767 examine level 1 alone;
// the count stops at 32767 instead of wrapping around to negative level numbers.
int16_t CountCompletedLevels()
{
    const int16_t last = int16_t(LastLevel(2));
    int16_t count = 0;
    for (int32_t level = 1;; ++level) {
        int32_t score = -1;
        if (ReadLevelProgress(int16_t(level), nullptr, 0, nullptr, &score) && score != -1)
            ++count;
        if (level >= last)
            break;
    }
    return count;
}

// Each message box waits for the player, so the order is what is seen: the congratulation over the
// last dance frame, then the picture, with the story and the score in front of it.
void ShowClosingMessages(HDC dc)
{
    ShowGameMessage(Windows.MainWindow, ClosingCongratulation, MB_OK);
    DrawEndingPicture(dc);
    ShowGameMessage(Windows.MainWindow, EndingStory, MB_OK);
    char text[512];
    const int completed = CountCompletedLevels();
    std::snprintf(text, sizeof text, "You completed %d level%s with a total score of %ld points.\n\n%s", completed,
                  completed == 1 ? "" : "s", long(CurrentScore), ClosingAdvice);
    ShowGameMessage(Windows.MainWindow, text, MB_OK);
}

}  // namespace

void StretchTile(HDC dc, int16_t x, int16_t y, int16_t width, int16_t height, TileCode top, TileCode bottom)
{
    TileCode source = top;
    // A mover over another tile is composed in the sheet's scratch cell first. The mask is ORed in
    // to whiten the figure's shape, then the sprite is ANDed into that shape while the ground
    // around it stays. For HeroSouth, 0x6E, the mask is cell 0xCE and the sprite 0x9E. A bottom of
    // 0 skips this and draws top's own cell.
    if (bottom != 0 && IsMoverCode(top)) {
        const TileSheetPoint scratch = TileSheetPosition(ScratchCell);
        CopyCellTo(View.MemoryDC, scratch.x, scratch.y, bottom, SRCCOPY);
        CopyCellTo(View.MemoryDC, scratch.x, scratch.y, MoverMaskCell(top), SRCPAINT);
        CopyCellTo(View.MemoryDC, scratch.x, scratch.y, MoverSpriteCell(top), SRCAND);
        source = ScratchCell;
    }
    const TileSheetPoint cell = TileSheetPosition(source);
    StretchBlt(dc, x, y, width, height, View.MemoryDC, cell.x, cell.y, TileSize, TileSize, SRCCOPY);
}

// The step k selects the phase: zoom, dance, closing messages, then the picture that stays. With
// repaint set, the current phase is drawn again without advancing anything.
void ShowEndingStep(int16_t k, int16_t repaint)
{
    HDC dc = GetDC(Windows.BoardWindow);
    if (k < EndingDanceStep) {
        static const TileCode frames[3] = {Exit, ExitFrame2, ExitFrame3};
        // The tile grows by 8 pixels a step and moves 4 up and left, which keeps it centred on the
        // hero: at step 3 it is 24 pixels larger and shifted by 12. Once it reaches the left or
        // top edge it is held there and grows only to the right or down.
        const int16_t size = int16_t(TileSize + 8 * k);
        int16_t x = int16_t((Game->HeroX - Game->ViewOriginX) * TileSize - 4 * k);
        int16_t y = int16_t((Game->HeroY - Game->ViewOriginY) * TileSize - 4 * k);
        if (x < 0)
            x = 0;
        if (y < 0)
            y = 0;
        StretchTile(dc, x, y, size, size, HeroSouth, frames[k % 3]);
    } else if (k < EndingClosingStep) {
        // A new pose is drawn at random on even steps and held through the odd ones. A repaint
        // draws at once and may pick the other pose.
        if (k % 2 == 0 || repaint) {
            if (RandomBelow(2) == 0)
                StretchTile(dc, 0, 0, ViewPixels, ViewPixels, HeroSouth, Exit);
            else
                StretchTile(dc, 0, 0, ViewPixels, ViewPixels, HeroAtExit, 0);
        }
    } else if (k == EndingClosingStep && !repaint) {
        // A repaint at this step takes the last branch instead, so it draws the picture and does
        // not show the messages a second time.
        ShowClosingMessages(dc);
    } else if (repaint) {
        DrawEndingPicture(dc);
    }
    ReleaseDC(Windows.BoardWindow, dc);
}
