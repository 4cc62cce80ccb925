/*
 * Sets up and takes down the windows, game state and bitmaps that each view test runs on, and
 * reads back what was painted. SetUp fills the program's own globals, such as Windows,
 * PanelWindows, View and Game, so the game's drawing code runs unchanged against them. The bitmap
 * makers give each cell and digit its own colours, which lets CellShows and DecodeDigit tell from
 * pixels alone what was drawn. The BitBlt at the end passes every call on and, while recording is
 * on, adds tile draws to a list that tests read through RecordedCellDraws.
 */
#include "ViewWorld.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "Resources.h"
#include "ScratchFolder.h"
#include "Scripted.h"
#include "board/Inventory.h"
#include "play/Tick.h"
#include "windows/InfoPanel.h"
#include "windows/Shell.h"
#include "windows/View.h"

namespace viewtest {

// Red is the code itself, so codes 0 to 255 all differ: code 5 gives RGB(5, 0x35, 0x91). Green
// stays within 0x30 to 0x6F.
COLORREF CellColor(int code) { return RGB(BYTE(code), BYTE(0x30 + (code & 0x3F)), BYTE(0x90 + (code >> 2))); }
// Green 0x11 lies below the range CellColor uses, so a figure can't be mistaken for a cell.
COLORREF FigureColor(int mover) { return RGB(BYTE(0xF0 - (mover & 0x3F)), 0x11, BYTE(mover)); }

std::vector<uint8_t> SheetBmp(int tint)
{
    return MakeBmp24(TileSheetWidth, TileSheetHeight, [tint](int x, int y) -> COLORREF {
        // The sheet is numbered down its columns, 16 cells to each: pixel (40, 70) is in column 1,
        // row 2, which is code 18.
        const int code = (x / 32) * 16 + (y / 32);
        const int cx = x % 32, cy = y % 32;
        const bool inFigure = cx >= FigureLow && cx < FigureHigh && cy >= FigureLow && cy < FigureHigh;
        // Tested before the sprite range, because a mask code would pass that test too.
        if (code >= MoverMaskCells)
            return inFigure ? RGB(255, 255, 255) : RGB(0, 0, 0);
        if (code >= MoverSpriteCells)
            return inFigure ? FigureColor(code - MoverSpriteOffset) : RGB(255, 255, 255);
        const COLORREF c = CellColor(code);
        // The tint touches blue alone, so red still tells the code, and tint 0 leaves CellColor as
        // it is.
        return RGB(GetRValue(c), GetGValue(c), BYTE(GetBValue(c) ^ tint));
    });
}

namespace {

// For i from 0 to 15 red runs from 8 to 248 in steps of 16, so each index has a colour of its own
// and DecodeDigit can turn it back.
COLORREF PaletteColor(int i) { return RGB(BYTE(16 * i + 8), BYTE(255 - 16 * i), 0x55); }

// BeginPaint also validates the update region; without it WM_PAINT would keep coming back and the
// queue would not empty.
LRESULT BoardProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT)
        return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    BeginPaint(hwnd, &ps);
    PaintBoard(hwnd, &ps);
    EndPaint(hwnd, &ps);
    return 0;
}

// extra is the number of bytes kept with each window, where a counter stores the words that
// SetWindowWord and GetWindowWord reach.
void Register(const char* name, WNDPROC proc, int16_t extra)
{
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hInstance = ProgramInstance;
    wc.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = name;
    RegisterClass(&wc);  // a class kept from an earlier test is fine
}

// For a child window the menu argument carries the control id.
HWND Child(const char* cls, HWND parent, int id, int x, int y, int w, int h)
{
    return CreateWindow(cls, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, x, y, w, h, parent, HMENU(id),
                        ProgramInstance, nullptr);
}

}  // namespace

std::vector<uint8_t> DigitBmp(int images)
{
    // 17 pixels of 4 bits need 9 bytes, and BMP rows are padded to a multiple of 4, which makes
    // 12.
    const int width = 17, height = 23 * images, rowBytes = 12;
    std::vector<uint8_t> out(14 + 40 + 64 + size_t(rowBytes) * height, 0);
    auto put16 = [&](size_t at, uint16_t v) {
        out[at] = uint8_t(v);
        out[at + 1] = uint8_t(v >> 8);
    };
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, uint16_t(v));
        put16(at + 2, uint16_t(v >> 16));
    };
    out[0] = 'B';
    out[1] = 'M';
    put32(2, uint32_t(out.size()));
    // Pixels start after the file header, the info header and 16 palette entries of 4 bytes, at
    // 118.
    put32(10, 14 + 40 + 64);
    put32(14, 40);
    put32(18, width);
    put32(22, uint32_t(height));
    put16(26, 1);
    put16(28, 4);
    put32(34, uint32_t(rowBytes * height));
    put32(46, 16);
    for (int i = 0; i < 16; ++i) {
        const COLORREF c = PaletteColor(i);
        out[54 + 4 * i] = GetBValue(c);
        out[54 + 4 * i + 1] = GetGValue(c);
        out[54 + 4 * i + 2] = GetRValue(c);
    }
    // Two pixels share a byte, the even column in the high half, so the other half has to be kept.
    // Rows count from the start of the pixel data, which in a BMP is the bottom of the picture.
    auto setPixel = [&](int storedRow, int x, int index) {
        uint8_t& b = out[118 + size_t(storedRow) * rowBytes + x / 2];
        b = (x & 1) ? uint8_t((b & 0xF0) | index) : uint8_t((b & 0x0F) | (index << 4));
    };
    for (int k = 0; k < images; ++k) {
        for (int r = 0; r < 23; ++r) {
            setPixel(23 * k + r, 0, k % 16);
            // The added 1 keeps this column apart from background index 0. Image 19 gets indices 3
            // and 2. Both must fit in 4 bits, which limits images to 240.
            setPixel(23 * k + r, 1, k / 16 + 1);
        }
        setPixel(23 * k + 22, 2, 15);  // the last stored row of a band is its top row on screen
    }
    return out;
}

// Undoes the column code of DigitBmp: indices 3 and 2 give 3 + 16 * (2 - 1) = 19. The caller must
// keep (x + 1, y + 1) inside the pixels, as nothing is checked here.
int DecodeDigit(const std::vector<uint32_t>& pixels, int width, int x, int y)
{
    auto index = [&](int px, int py) {
        const COLORREF c = pixels[size_t(py) * width + px];
        for (int i = 0; i < 16; ++i)
            if (c == PaletteColor(i))
                return i;
        return -1;
    };
    const int low = index(x, y + 1), high = index(x + 1, y + 1);
    if (low < 0 || high < 1)
        return -1;
    return low + 16 * (high - 1);
}

namespace {

bool recordingDraws = false;
std::vector<CellDraw> cellDraws;

}  // namespace

void RecordCellDraws(bool on)
{
    // Switching off keeps the list, so a test can stop first and read afterwards.
    recordingDraws = on;
    if (on)
        cellDraws.clear();
}

const std::vector<CellDraw>& RecordedCellDraws() { return cellDraws; }

void ViewWorld::SetUp()
{
    // Settings files live in a folder of this test run, removed when the test program ends.
    static const ScratchFolder windir("viewtest-");
    setenv("WINDIR", windir.string().c_str(), 1);
    scripted::Enable();
    ProgramInstance = scripted::Start();
    scripted::SetDisplay(scripted::Display{});
    Register("ViewTestMain", DefWindowProc, 0);
    Register("BoardClass", BoardProc, 0);
    Register("InfoClass", DefWindowProc, 0);
    Register("CounterClass", COUNTERWNDPROC, CounterExtraBytes);
    Register("InventoryClass", INVENTORYWNDPROC, 0);
    Register("HintClass", HINTWNDPROC, 0);

    main_ = CreateWindow("ViewTestMain", "Quibbix", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 512, 352, 0, 0,
                         ProgramInstance, nullptr);
    ASSERT_NE(main_, 0);
    Windows.MainWindow = main_;
    // 288 pixels are 9 cells of 32, in step with the 9 x 9 view set below and the row width in
    // CellShows.
    Windows.BoardWindow = Child("BoardClass", main_, 1, 32, 32, 288, 288);
    PanelWindows.InfoWindow = Child("InfoClass", main_, 7, 32 + 307, 32 - 6, 154, 300);
    PanelWindows.LevelCounterWindow = Child("CounterClass", PanelWindows.InfoWindow, 2, 45, 34, 55, 29);
    PanelWindows.TimeCounterWindow = Child("CounterClass", PanelWindows.InfoWindow, 3, 45, 96, 55, 29);
    PanelWindows.QuibsCounterWindow = Child("CounterClass", PanelWindows.InfoWindow, 4, 45, 186, 55, 29);
    PanelWindows.InventoryWindow = Child("InventoryClass", PanelWindows.InfoWindow, 5, 13, 221, 128, 64);
    ASSERT_TRUE(Windows.BoardWindow && PanelWindows.InfoWindow && PanelWindows.LevelCounterWindow &&
                PanelWindows.TimeCounterWindow && PanelWindows.QuibsCounterWindow && PanelWindows.InventoryWindow);
    // Static, so that the pointers given to RegisterResources stay valid after SetUp returns.
    static const MenuItemDef menuItems[] = {{MF_POPUP | MF_END, 0, "&Options"}, {MF_END, 122, "&Color"}};
    static const ResourceDef menuDef{4, "ViewTestMenu", menuItems, 2};
    RegisterResources(&menuDef, 1);
    MainMenu = LoadMenu(ProgramInstance, "ViewTestMenu");
    ASSERT_NE(MainMenu, 0);
    SetMenu(main_, MainMenu);
    ShowWindow(main_, SW_SHOW);

    // Must come before anything that goes through Game.
    ASSERT_EQ(AllocGameState(), 1);
    Game->ViewWidth = Game->ViewHeight = 9;
    Game->HeroX = Game->HeroY = 4;
    // These globals outlive a test, so what the last one left in them is cleared here.
    Inventory = InventoryRecord{};
    LevelCounters = LevelCountersRecord{};
    PauseCount = 0;
    BusyCount = 0;
    HintWindow = 0;
    View.ColorMode = PaletteMode;
    View.IsWindows31 = 1;

    static const std::vector<uint8_t> sheet = SheetBmp(0);
    static const ResourceDef sheetDef{2, "OBJ32_4", sheet.data(), sheet.size()};
    RegisterResources(&sheetDef, 1);
    HDC screen = GetDC(0);
    View.MemoryDC = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    View.TileSheet = LoadBitmap(ProgramInstance, "obj32_4");
    ASSERT_NE(View.TileSheet, 0);
    // The sheet stays selected, which makes MemoryDC the source of tile transfers and the mark by
    // which BitBlt knows them.
    SelectObject(View.MemoryDC, View.TileSheet);
}

void ViewWorld::TearDown()
{
    FreeDigitImages();
    // Handles can be 0 here, since TearDown also runs after a failed assertion in SetUp. The
    // context goes first, because a bitmap can't be deleted while it is selected into one.
    if (View.MemoryDC)
        DeleteDC(View.MemoryDC);
    if (View.TileSheet)
        DeleteObject(View.TileSheet);
    View.MemoryDC = 0;
    View.TileSheet = 0;
    HintWindow = 0;
    FreeGameState();
    scripted::Reset();
}

std::vector<uint32_t> ViewWorld::Pixels(HWND hwnd, int* width, int* height)
{
    int w = 0, h = 0;
    std::vector<uint32_t> p = scripted::WindowPixels(hwnd, &w, &h);
    // The layer's pixels have red in the high byte and a COLORREF has it in the low one:
    // 0x00FF1104 becomes 0x000411FF.
    for (uint32_t& v : p) v = RGB(BYTE(v >> 16), BYTE(v >> 8), BYTE(v));
    if (width)
        *width = w;
    if (height)
        *height = h;
    return p;
}

COLORREF ViewWorld::Pixel(HWND hwnd, int x, int y)
{
    int w = 0, h = 0;
    const std::vector<uint32_t> p = Pixels(hwnd, &w, &h);
    // 0xFFFFFFFF marks a point outside the window; no RGB value equals it, as their top byte is 0.
    return (x >= 0 && y >= 0 && x < w && y < h) ? p[size_t(y) * w + x] : 0xFFFFFFFF;
}

void ViewWorld::Pump() { scripted::Pump(); }

void ViewWorld::PatternBoard()
{
    for (int y = 0; y < BoardSize; ++y)
        for (int x = 0; x < BoardSize; ++x) {
            // Neighbours differ by 7 across and 13 down, so a tile drawn one cell off shows up.
            // Cell (3, 5) gets 86 % 64 = 22.
            int code = (x * 7 + y * 13) % 0x40;
            if (code == ScratchCell)
                code = Floor;
            Top(x, y) = TileCode(code);
            Bottom(x, y) = Floor;
        }
}

std::vector<uint32_t> ViewWorld::FullRepaint()
{
    InvalidateRect(Windows.BoardWindow, nullptr, FALSE);
    Pump();
    return Pixels(Windows.BoardWindow);
}

// px and py are the pixels of the cell's top left corner. The row width is fixed at 288, so this
// suits pixels of the board window only.
bool ViewWorld::CellShows(const std::vector<uint32_t>& pixels, int px, int py, COLORREF color)
{
    for (int y = py; y < py + 32; ++y)
        for (int x = px; x < px + 32; ++x)
            if (pixels[size_t(y) * 288 + x] != color)
                return false;
    return true;
}

}  // namespace viewtest

// The game's block transfers reach the windowing layer through this one, which notes every tile
// drawn out of MemoryDC. The layer is a shared library, so the program's own definition comes first.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop)
{
    using Real = BOOL (*)(HDC, int, int, int, int, HDC, int, int, DWORD);
    static_assert(std::is_same_v<decltype(&::BitBlt), Real>);
    static_assert(std::is_same_v<HDC, unsigned short> && std::is_same_v<DWORD, unsigned int>,
                  "the symbol name below spells these parameter types");
    // Looked up once, on the first call. RTLD_NEXT skips this definition; calling BitBlt by name
    // would recurse without end.
    static const Real real = [] {
        auto found = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_Z6BitBlttiiiitiij"));
        if (!found) {
            std::fprintf(stderr, "the windowing layer's BitBlt was not found\n");
            std::abort();
        }
        return found;
    }();
    // Copies within MemoryDC are not counted, and Game is tested because the cell is worked out
    // from it. With view origin 3 and shift 0, a tile at x = 70 is in view column 70 >> 5 = 2, so
    // board column 5.
    if (viewtest::recordingDraws && src == View.MemoryDC && dst != View.MemoryDC && Game)
        viewtest::cellDraws.push_back(
            {Game->ViewOriginX + Game->ViewShiftX + (x >> 5), Game->ViewOriginY + Game->ViewShiftY + (y >> 5)});
    return real(dst, x, y, width, height, src, sx, sy, rop);
}
