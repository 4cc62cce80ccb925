/*
 * Paints the info panel's child windows and keeps them in step with the game. ShowInfoPanel stores
 * new numbers in the counters' window words and marks windows for repaint; the drawing happens
 * later, when WM_PAINT reaches the window procedures, which read the words, Inventory or the
 * level's hint afresh. Digits come from a bitmap resource that LoadDigitImages locks and
 * FreeDigitImages releases; outside that span DrawDigit draws nothing. The hint window exists only
 * while it is shown, and a non-zero HintWindow is the record of that.
 */
#include "windows/InfoPanel.h"

#include <cstdio>

#include "board/GameState.h"
#include "sound/Sound.h"
#include "windows/Shell.h"
#include "windows/View.h"

uint16_t DigitImageOffsets[DigitImageCount];
HWND HintWindow = 0;

// This is screen order only. PaintInventory subtracts KeyCyan from a code to index Inventory, so a
// code put here must lie within that array.
const TileCode InventorySlotItem[InventorySlots] = {
    KeyRed, KeyCyan, KeyYellow, KeyGreen, IceBoots, ForceFloorBoots, FireBoots, Flippers,
};

namespace {

// Set together with DigitBits once the whole load has succeeded; 0 means that there is nothing to
// draw from or to free.
HGLOBAL DigitHandle = 0;
const uint8_t* DigitBits = nullptr;  // the locked resource: header, colour table, pixels

constexpr int CounterDigitsWidth = 3 * DigitWidth;
constexpr int HintLargestPoints = 12;
constexpr int HintSmallestPoints = 6;

// Hint window: a child of the info panel covering the quibs counter and the inventory.
constexpr int HintLeft = 13, HintTop = 139, HintWidth = 128, HintHeight = 146;

void PaintCounter(HWND window, HDC dc)
{
    int16_t images[3];
    const uint16_t flags = GetWindowWord(window, CounterFlags);
    CounterImages(GetWindowWord(window, CounterValue), flags, images);
    RECT client;
    GetClientRect(window, &client);
    // Centres the 51 by 23 pixels of three digits: a client area of 55 by 29 gives x0 = 2 and y0 =
    // 3.
    const int x0 = (client.right - CounterDigitsWidth) / 2;
    const int y0 = (client.bottom - DigitHeight) / 2;
    const int16_t highlight = (flags & CounterHighlight) ? 1 : 0;
    for (int i = 0; i < 3; ++i) DrawDigit(dc, int16_t(x0 + i * DigitWidth), int16_t(y0), images[i], highlight);
}

void PaintInventory(HDC dc)
{
    for (int slot = 0; slot < InventorySlots; ++slot) {
        const TileCode item = InventorySlotItem[slot];
        // An item that is not held shows as plain floor, so every slot is painted and a lost item
        // disappears without an erase.
        const TileCode shown = Inventory[item - KeyCyan] != 0 ? item : Floor;
        // Four slots to a row: slot 5 goes to column 1 of row 1.
        DrawSingleTile(dc, int16_t(TileSize * (slot % 4)), int16_t(TileSize * (slot / 4)), shown);
    }
}

void PaintHint(HWND window, HDC dc)
{
    RECT r;
    GetClientRect(window, &r);
    // DrawBevelFrame draws its three rings outward from the rectangle, so the rectangle first
    // shrinks by 3 to keep them inside the window. The later shrink by 1 keeps the text off the
    // frame.
    InflateRect(&r, -3, -3);
    DrawBevelFrame(dc, &r, 3, 0);
    FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);

    const COLORREF oldText =
        SetTextColor(dc, View.ColorMode == MonochromeMode ? RGB(255, 255, 255) : RGB(0, 255, 255));
    const COLORREF oldBack = SetBkColor(dc, RGB(0, 0, 0));

    char text[6 + sizeof Game->LevelHint];  // "Hint: " and up to 127 characters
    std::snprintf(text, sizeof text, "Hint: %.127s", Game->LevelHint);

    // Tries 12 points, then 11 and so on until the wrapped text fits the height. At 6 points it is
    // drawn even when still too tall, which ends the loop for any hint.
    for (int points = HintLargestPoints;; --points) {
        SetGameFont(dc, int16_t(points), FW_BOLD, 1);
        HFONT font = CreateFontIndirect(&View.GameFont);
        // When no font could be made, the text is measured and drawn in whatever font the device
        // context already holds.
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
        // Measured with the flags it is drawn with, so that a '&' is counted as itself.
        RECT measure = r;
        DrawText(dc, text, -1, &measure, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        const bool done = measure.bottom <= r.bottom || points <= HintSmallestPoints;
        if (done)
            DrawText(dc, text, -1, &r, DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
        if (font) {
            // The old font goes back first, because a font must not be deleted while it is
            // selected.
            SelectObject(dc, oldFont);
            DeleteObject(font);
        }
        if (done)
            break;
    }
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
}

// No background erase, so the window does not flash black before its digits or tiles are drawn
// over the old ones.
void RepaintWindow(HWND window) { InvalidateRect(window, nullptr, FALSE); }

}  // namespace

// Leading zeros turn blank: 7 gives blank, blank, 7, while 105 gives 1, 0, 5 and 1005 gives 0, 0,
// 5.
void CounterImages(uint16_t value, uint16_t flags, int16_t images[3])
{
    if (flags & CounterDashes) {
        images[0] = images[1] = images[2] = DashDigit;
        return;
    }
    // Three digits only: a larger value shows its last three, with their zeros, so that it
    // cannot pass for a small one.
    const bool overflow = value > 999;
    const unsigned v = value % 1000;
    const unsigned units = v % 10;
    // For 345 the units are 5, so 340 % 100 / 10 gives 4 tens and 340 / 100 gives 3 hundreds.
    const unsigned tens = ((v - units) % 100) / 10;
    const unsigned hundreds = (v - units) / 100;
    images[0] = int16_t(hundreds == 0 && !overflow ? BlankDigit : hundreds);
    // A zero here is blanked only behind a blank hundreds place, so the 0 of 105 stays.
    images[1] = int16_t(tens == 0 && images[0] == BlankDigit ? BlankDigit : tens);
    images[2] = int16_t(units);
}

void ShowInfoPanel(uint16_t flags)
{
    if (flags & InfoTime) {
        const int16_t seconds = LevelCounters.SecondsLeft;
        SetWindowWord(PanelWindows.TimeCounterWindow, CounterValue, WORD(seconds));
        WORD word = GetWindowWord(PanelWindows.TimeCounterWindow, CounterFlags);
        // Changes the highlight bit alone, so dashes set by ShowTimeCounterDashes survive a
        // refresh. 16 seconds show plain, 15 highlighted.
        word = WORD((word & ~CounterHighlight) | (seconds <= 15 ? CounterHighlight : 0));
        SetWindowWord(PanelWindows.TimeCounterWindow, CounterFlags, word);
        RepaintWindow(PanelWindows.TimeCounterWindow);
    }
    if (flags & InfoQuibs) {
        const int16_t quibs = LevelCounters.QuibsLeft;
        SetWindowWord(PanelWindows.QuibsCounterWindow, CounterValue, WORD(quibs));
        // Replaces the whole flags word; the highlight marks that no quibs are left.
        SetWindowWord(PanelWindows.QuibsCounterWindow, CounterFlags, quibs == 0 ? CounterHighlight : 0);
        RepaintWindow(PanelWindows.QuibsCounterWindow);
    }
    if (flags & InfoLevel) {
        SetWindowWord(PanelWindows.LevelCounterWindow, CounterValue, WORD(Game ? Game->Level : 0));
        RepaintWindow(PanelWindows.LevelCounterWindow);
    }
    if (flags & InfoInventory)
        RepaintWindow(PanelWindows.InventoryWindow);
    if (flags & InfoHint) {
        // The order of the tests matters: the hero's position is checked against the board before
        // Bottom looks up the tile there.
        if (Game && IsOnBoard(Game->HeroX, Game->HeroY) && Bottom(Game->HeroX, Game->HeroY) == HintSpot)
            ShowHintWindow();
        else
            HideHintWindow();
    }
}

void ShowHintWindow()
{
    // Refreshes on the same hint tile come here again and must not create a second window.
    if (HintWindow)
        return;
    HintWindow = CreateWindow("HintClass", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, HintLeft, HintTop,
                              HintWidth, HintHeight, PanelWindows.InfoWindow, HMENU(HintWindowId), ProgramInstance,
                              nullptr);
    // The windows underneath are hidden only once the hint exists. After a failed creation they
    // stay visible, and the next refresh tries again.
    if (HintWindow) {
        ShowWindow(PanelWindows.QuibsCounterWindow, SW_HIDE);
        ShowWindow(PanelWindows.InventoryWindow, SW_HIDE);
    }
}

void HideHintWindow()
{
    if (!HintWindow)
        return;
    DestroyWindow(HintWindow);
    // Cleared at once, since ShowHintWindow and the colour switch take a non-zero handle for a
    // live window.
    HintWindow = 0;
    ShowWindow(PanelWindows.QuibsCounterWindow, SW_SHOW);
    ShowWindow(PanelWindows.InventoryWindow, SW_SHOW);
}

const char* DeathMessageText(int16_t reason)
{
    switch (reason) {
    case DeathByFire: return "Ooops! Don't step in the fire without fire boots!";
    case DeathByWater: return "Ooops! Quib can't swim without flippers!";
    case DeathByBomb: return "Ooops! Don't touch the bombs!";
    case DeathByBlock: return "Ooops! Watch out for moving blocks!";
    case DeathByCreature: return "Ooops! Look out for creatures!";
    case DeathByTimeOut: return "Ooops! Out of time!";
    default: return "Ooops!";
    }
}

int16_t ShowDeathMessage()
{
    // With the switch off the box makes no beep; the death sound has just played.
    const int16_t saved = Sound.SoundsOn;
    Sound.SoundsOn = 0;
    const int answer = ShowGameMessage(Windows.MainWindow, DeathMessageText(Game ? Game->DeathReason : 0), MB_OK);
    // Only the variable was changed for the length of the box; the stored setting is not written.
    Sound.SoundsOn = saved;
    return int16_t(answer);
}

int16_t LoadDigitImages()
{
    HRSRC found = FindResource(ProgramInstance, MAKEINTRESOURCE(DigitResource), RT_BITMAP);
    if (!found)
        return 0;
    // Every image is read straight from the resource, so it must hold all 24 of them.
    if (SizeofResource(ProgramInstance, found) < DWORD(DigitHeaderBytes) + DWORD(DibImageBytes) * DigitImageCount)
        return 0;
    HGLOBAL loaded = LoadResource(ProgramInstance, found);
    if (!loaded)
        return 0;
    const void* bits = LockResource(loaded);
    if (!bits) {
        // The globals are still unset here, so FreeDigitImages would not release this handle
        // later.
        FreeResource(loaded);
        return 0;
    }
    DigitHandle = loaded;
    DigitBits = static_cast<const uint8_t*>(bits);
    // Image 0 starts at byte 104, image 12 at 3416 and image 23 at 6452. The last one ends at
    // 6728, the smallest size accepted above.
    for (int k = 0; k < DigitImageCount; ++k)
        DigitImageOffsets[k] = uint16_t(DigitHeaderBytes + DibImageBytes * k);
    return 1;
}

void FreeDigitImages()
{
    if (!DigitHandle)
        return;
    UnlockResource(DigitHandle);
    FreeResource(DigitHandle);
    // Clearing both makes a second call return at once and stops DrawDigit from reading released
    // memory.
    DigitHandle = 0;
    DigitBits = nullptr;
}

void DrawDigit(HDC dc, int16_t x, int16_t y, int16_t digit, int16_t highlight)
{
    if (!DigitBits)
        return;
    if (digit < 0 || digit > DashDigit)
        digit = DashDigit;  // stays inside the images
    // Digit 7 from the highlighted set is image 19.
    const int image = digit + ((highlight || View.ColorMode == MonochromeMode) ? HighlightedDigits : 0);
    // The resource's header and colour table serve every image; only the pixel pointer selects
    // which one is drawn.
    SetDIBitsToDevice(dc, x, y, DigitWidth, DigitHeight, 0, 0, 0, DigitHeight,
                      DigitBits + DigitImageOffsets[image], reinterpret_cast<const BITMAPINFO*>(DigitBits),
                      DIB_RGB_COLORS);
}

LRESULT COUNTERWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    PaintCounter(window, dc);
    EndPaint(window, &ps);
    return 0;
}

LRESULT INVENTORYWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    PaintInventory(dc);
    EndPaint(window, &ps);
    return 0;
}

// BeginPaint and EndPaint run even without a game, because a window whose update region is not
// validated keeps receiving WM_PAINT.
LRESULT HINTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (Game)
        PaintHint(window, dc);
    EndPaint(window, &ps);
    return 0;
}
