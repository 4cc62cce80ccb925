// Raster operations, scrolling, painting and text on the backing images.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Fixture.h"

namespace w16 {
bool DisplayFromEnvironment();  // the layer's reading of QX_DISPLAY
}

namespace {

// A memory context holding a fresh w x h bitmap filled with one colour.
struct Surface {
    HDC dc = 0;
    HBITMAP bitmap = 0;
    HGDIOBJ previous = 0;
    Surface(int w, int h, COLORREF fill)
    {
        HDC screen = GetDC(0);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(0, screen);
        bitmap = CreateCompatibleBitmap(dc, w, h);
        previous = SelectObject(dc, bitmap);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r;
        SetRect(&r, 0, 0, w, h);
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    ~Surface()
    {
        // The order matters: a selected bitmap cannot be deleted, so the old object goes back
        // first, then the bitmap and the context go.
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST_F(LayerTest, RasterOperationsCombinePixelsBitwise)
{
    // The values can be checked by hand, byte by byte: SRCPAINT gives 0x0F | 0xF0 = 0xFF and 0x30
    // | 0x03 = 0x33, SRCINVERT gives 0x0F ^ 0x0F = 0.
    struct Case {
        DWORD rop;
        COLORREF src, dst, expect;
    } cases[] = {
        {SRCCOPY, RGB(0x12, 0x34, 0x56), RGB(0xFF, 0x00, 0xFF), RGB(0x12, 0x34, 0x56)},
        {SRCPAINT, RGB(0x0F, 0x30, 0x00), RGB(0xF0, 0x03, 0x81), RGB(0xFF, 0x33, 0x81)},
        {SRCAND, RGB(0x0F, 0x33, 0xFF), RGB(0xF3, 0x31, 0x81), RGB(0x03, 0x31, 0x81)},
        {SRCINVERT, RGB(0xFF, 0x0F, 0x00), RGB(0x0F, 0x0F, 0x12), RGB(0xF0, 0x00, 0x12)},
    };
    for (const Case& c : cases) {
        Surface src(4, 4, c.src), dst(4, 4, c.dst);
        ASSERT_TRUE(BitBlt(dst.dc, 1, 1, 2, 2, src.dc, 0, 0, c.rop));
        EXPECT_EQ(GetPixel(dst.dc, 1, 1), c.expect) << std::hex << c.rop;
        EXPECT_EQ(GetPixel(dst.dc, 2, 2), c.expect) << std::hex << c.rop;
        EXPECT_EQ(GetPixel(dst.dc, 0, 0), c.dst) << "outside the transfer";
        EXPECT_EQ(GetPixel(dst.dc, 3, 3), c.dst) << "outside the transfer";
    }
}

// Fills the whole 64 x 64 window with a stock brush and leaves nothing to paint.
void FillAndValidate(HWND hwnd, int stockBrush)
{
    HDC dc = GetDC(hwnd);
    RECT all;
    SetRect(&all, 0, 0, 64, 64);
    FillRect(dc, &all, GetStockObject(stockBrush));
    ReleaseDC(hwnd, dc);
    // Without this, areas already waiting would join the update region a test sets up next.
    ValidateRect(hwnd, nullptr);
}

// A pixel value for (x, y) that tells every pixel of a small surface apart.
COLORREF Marked(int x, int y, int salt)
{
    // Apart from the salt, red depends on x alone and green on y alone, and the odd factors keep
    // 256 neighbouring values distinct even after the cut to a byte. With salt 1, (2, 1) gives 47,
    // 40 and 40. Another salt makes a source differ from its target.
    return RGB(BYTE(x * 23 + salt), BYTE(y * 37 + salt * 3), BYTE((x ^ y) * 11 + salt * 7));
}
void Mark(HDC dc, int w, int h, int salt)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(dc, x, y, Marked(x, y, salt));
}
std::vector<COLORREF> Read(HDC dc, int w, int h)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
    return out;
}
// The bitwise meaning of the operations, one pixel at a time.
COLORREF Combined(DWORD rop, COLORREF s, COLORREF d)
{
    switch (rop) {
    case SRCCOPY: return s;
    case SRCPAINT: return s | d;
    case SRCAND: return s & d;
    case SRCINVERT: return s ^ d;
    default: ADD_FAILURE() << std::hex << rop; return 0;
    }
}
// What a transfer must leave: each target pixel that lies on both surfaces takes the operation
// on its source pixel, read as the source was before the transfer; every other pixel keeps its value.
std::vector<COLORREF> Expected(std::vector<COLORREF> dst, int dw, int dh, const std::vector<COLORREF>& src, int sw,
                               int sh, DWORD rop, int x, int y, int w, int h, int sx, int sy)
{
    // dst is a copy that is changed in place, while src is only read. A caller can therefore pass
    // one picture for both, as for transfers within one surface.
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px) {
            // A target pixel and its source pixel have the same offset in their rectangles. With x
            // = 3 and sx = -2, target columns 3 and 4 would read source columns -2 and -1 and are
            // skipped; column 5 reads column 0.
            const int qx = px - x + sx, qy = py - y + sy;
            if (px < 0 || py < 0 || px >= dw || py >= dh || qx < 0 || qy < 0 || qx >= sw || qy >= sh)
                continue;
            COLORREF& d = dst[size_t(py) * dw + px];
            d = Combined(rop, src[size_t(qy) * sw + qx], d);
        }
    return dst;
}

TEST_F(LayerTest, TransfersAreClippedAtEveryEdgeOfBothSurfaces)
{
    constexpr int DW = 12, DH = 10, SW = 9, SH = 7;
    // Clipping on one side has to move the other side along: with x = -3 and width 7, target
    // columns 0 to 3 take source columns 3 to 6. The last two rows miss one of the surfaces
    // entirely and must change nothing.
    struct Case {
        const char* what;
        int x, y, w, h, sx, sy;
    } cases[] = {
        {"inside both", 2, 2, 5, 4, 1, 1},
        {"one pixel", 11, 9, 1, 1, 8, 6},
        {"off the destination's left", -3, 2, 7, 3, 0, 1},
        {"off the destination's right", 9, 1, 6, 3, 0, 0},
        {"off the destination's top", 1, -2, 3, 5, 2, 0},
        {"off the destination's bottom", 4, 8, 5, 5, 0, 0},
        {"over every destination edge", -1, -1, 14, 12, 0, 0},
        {"off the source's left", 3, 3, 5, 2, -2, 1},
        {"off the source's right", 0, 0, 7, 3, 5, 2},
        {"off the source's top", 2, 1, 3, 5, 4, -3},
        {"off the source's bottom", 6, 0, 3, 9, 1, 4},
        {"beyond the destination", 20, 1, 4, 4, 0, 0},
        {"beyond the source", 1, 1, 4, 4, 9, 0},
    };
    for (DWORD rop : {SRCCOPY, SRCPAINT, SRCAND, SRCINVERT})
        for (const Case& c : cases) {
            // New surfaces for each case, so an earlier transfer cannot hide a missing one. The
            // different salts keep an uncopied pixel from passing for a copied one.
            Surface src(SW, SH, 0), dst(DW, DH, 0);
            Mark(src.dc, SW, SH, 1);
            Mark(dst.dc, DW, DH, 2);
            const auto before = Read(dst.dc, DW, DH);
            ASSERT_TRUE(BitBlt(dst.dc, c.x, c.y, c.w, c.h, src.dc, c.sx, c.sy, rop));
            EXPECT_EQ(Read(dst.dc, DW, DH),
                      Expected(before, DW, DH, Read(src.dc, SW, SH), SW, SH, rop, c.x, c.y, c.w, c.h, c.sx, c.sy))
                << c.what << ", rop " << std::hex << rop;
        }
}

TEST_F(LayerTest, OverlappingTransfersWithinOneSurfaceReadTheSourceAsItWas)
{
    constexpr int W = 12, H = 10;
    // The shifts point in several directions because a copy loop that runs the wrong way rereads
    // pixels it has just written. For (1, 0), going left to right would spread the first column
    // over the row.
    const int shifts[][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {2, 1}, {-3, -2}, {1, -1}, {0, 0}};
    for (DWORD rop : {SRCCOPY, SRCPAINT, SRCINVERT})
        for (const auto& shift : shifts) {
            Surface s(W, H, 0);
            Mark(s.dc, W, H, 5);
            const auto before = Read(s.dc, W, H);
            // The 6 by 5 block stays inside the 12 by 10 surface for each shift, so clipping plays
            // no part. With shift (2, 1) it reaches column 10 and row 8.
            const int sx = 3, sy = 3, x = sx + shift[0], y = sy + shift[1];
            ASSERT_TRUE(BitBlt(s.dc, x, y, 6, 5, s.dc, sx, sy, rop));
            EXPECT_EQ(Read(s.dc, W, H), Expected(before, W, H, before, W, H, rop, x, y, 6, 5, sx, sy))
                << "shift " << shift[0] << "," << shift[1] << ", rop " << std::hex << rop;
        }
}

TEST_F(LayerTest, OperationsWithoutASourceFillOrInvertTheClippedTarget)
{
    struct Case {
        DWORD rop;
        COLORREF brush;
        // Lambdas without a capture convert to this plain function pointer. DSTINVERT masks its
        // result because ~ also sets the unused top byte of a COLORREF.
        COLORREF (*expect)(COLORREF before, COLORREF brush);
    } cases[] = {
        {PATCOPY, RGB(0x12, 0x34, 0x56), [](COLORREF, COLORREF b) { return b; }},
        {PATINVERT, RGB(0xF0, 0x0F, 0x55), [](COLORREF d, COLORREF b) { return d ^ b; }},
        {DSTINVERT, 0, [](COLORREF d, COLORREF) { return ~d & 0xFFFFFFu; }},
        {BLACKNESS, 0, [](COLORREF, COLORREF) { return COLORREF(0); }},
        {WHITENESS, 0, [](COLORREF, COLORREF) { return COLORREF(0xFFFFFF); }},
    };
    constexpr int W = 9, H = 6;
    for (const Case& c : cases)
        for (bool pat : {true, false}) {
            Surface s(W, H, 0);
            Mark(s.dc, W, H, 3);
            const auto before = Read(s.dc, W, H);
            HBRUSH brush = CreateSolidBrush(c.brush);
            HGDIOBJ old = SelectObject(s.dc, brush);
            // Seven wide from x = 3: clipped at the right edge, with a part that is no whole word.
            if (pat)
                PatBlt(s.dc, 3, -1, 7, 4, c.rop);
            else
                BitBlt(s.dc, 3, -1, 7, 4, 0, 0, 0, c.rop);
            SelectObject(s.dc, old);
            DeleteObject(brush);
            const auto after = Read(s.dc, W, H);
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    const size_t i = size_t(y) * W + x;
                    // The block asks for columns 3 to 9 and rows -1 to 2; on a 9 by 6 surface
                    // columns 3 to 8 and rows 0 to 2 remain.
                    const bool inside = x >= 3 && y < 3;
                    EXPECT_EQ(after[i], inside ? c.expect(before[i], c.brush) : before[i])
                        << std::hex << c.rop << " at " << std::dec << x << "," << y
                        << (pat ? " PatBlt" : " BitBlt");
                }
        }
}

TEST_F(LayerTest, PaintTransfersLandOnlyInTheUpdateRegion)
{
    FillAndValidate(child, BLACK_BRUSH);
    // The two areas lie apart, so the region is smaller than the box around both. Pixel (12, 6) is
    // in that box but in neither area and has to stay black.
    RECT a, b;
    SetRect(&a, 0, 0, 8, 8);
    SetRect(&b, 20, 4, 27, 13);
    InvalidateRect(child, &a, FALSE);
    InvalidateRect(child, &b, FALSE);
    Surface src(40, 20, 0);
    Mark(src.dc, 40, 20, 4);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(child, &ps);
    BitBlt(dc, 0, 0, 32, 16, src.dc, 2, 1, SRCCOPY);
    EndPaint(child, &ps);
    // Reads through a new context after EndPaint. The source started at (2, 1), so target (x, y)
    // holds the mark of (x + 2, y + 1).
    dc = GetDC(child);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 36; ++x) {
            const bool inA = x < 8 && y < 8, inB = x >= 20 && x < 27 && y >= 4 && y < 13;
            EXPECT_EQ(GetPixel(dc, x, y), inA || inB ? Marked(x + 2, y + 1, 4) : COLORREF(0)) << x << "," << y;
        }
    ReleaseDC(child, dc);
}

TEST_F(LayerTest, AMonochromeBitmapMasksLikeAnyOther)
{
    // Rows of 16 bits, two bytes each: a checkerboard of single pixels.
    const uint8_t bits[] = {0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA};
    // A set bit is white and a clear bit black, and the high bit is the left pixel: 0xAA makes the
    // even columns white. SRCAND keeps the colour under white and clears it under black. The last
    // three bits of each row lie past the 13 columns.
    HBITMAP mono = CreateBitmap(13, 3, 1, 1, bits);
    HDC screen = GetDC(0);
    HDC monoDc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    HGDIOBJ old = SelectObject(monoDc, mono);
    const COLORREF colour = RGB(0x35, 0x9A, 0xC6);
    Surface dst(13, 3, colour);
    BitBlt(dst.dc, 0, 0, 13, 3, monoDc, 0, 0, SRCAND);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(GetPixel(dst.dc, x, y), ((x + y) % 2 == 0) ? colour : COLORREF(0)) << x << "," << y;
    SelectObject(monoDc, old);
    DeleteDC(monoDc);
    DeleteObject(mono);
}

TEST_F(LayerTest, MaskAndSpriteComposeAFigureOverATile)
{
    // The mover drawing: tile, then OR the mask (white outline, black ground), then AND the
    // sprite (figure on white): the tile shows around the figure.
    const COLORREF tile = RGB(0, 0, 200), figure = RGB(200, 50, 0);
    Surface scratch(2, 1, tile), mask(2, 1, RGB(0, 0, 0)), sprite(2, 1, RGB(255, 255, 255));
    SetPixel(mask.dc, 1, 0, RGB(255, 255, 255));
    SetPixel(sprite.dc, 1, 0, figure);
    // Pixel 0: tile | black = tile, then tile & white = tile. Pixel 1: tile | white = white, then
    // white & figure = figure. With the two steps swapped, pixel 1 would end white.
    BitBlt(scratch.dc, 0, 0, 2, 1, mask.dc, 0, 0, SRCPAINT);
    BitBlt(scratch.dc, 0, 0, 2, 1, sprite.dc, 0, 0, SRCAND);
    EXPECT_EQ(GetPixel(scratch.dc, 0, 0), tile);
    EXPECT_EQ(GetPixel(scratch.dc, 1, 0), figure);
}

TEST_F(LayerTest, DrawingOnAWindowContextLandsInItsImageAtOnce)
{
    HDC dc = GetDC(child);
    RECT r;
    SetRect(&r, 0, 0, 8, 8);
    FillRect(dc, &r, GetStockObject(WHITE_BRUSH));
    Surface src(32, 32, RGB(10, 20, 30));
    BitBlt(dc, 32, 32, 32, 32, src.dc, 0, 0, SRCCOPY);
    ReleaseDC(child, dc);
    int w = 0, h = 0;
    auto px = scripted::WindowPixels(child, &w, &h);
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    // The index is row * 64 + column. The values are 0xRRGGBB, the reverse of a COLORREF's byte
    // order, so RGB(10, 20, 30) appears as 0x0A141E. Pixel (8, 8) lies just outside the filled
    // square.
    EXPECT_EQ(px[0], 0xFFFFFFu);
    EXPECT_EQ(px[7 * 64 + 7], 0xFFFFFFu);
    EXPECT_EQ(px[8 * 64 + 8], 0x000000u);
    EXPECT_EQ(px[40 * 64 + 40], 0x0A141Eu);
    EXPECT_EQ(px[63 * 64 + 63], 0x0A141Eu) << "a transfer past the edge is clipped, not wrapped";
}

TEST_F(LayerTest, ScrollWindowMovesPixelsAndInvalidatesOnlyTheUncoveredStrip)
{
    HDC dc = GetDC(child);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y) SetPixel(dc, x, y, RGB(BYTE(x), BYTE(y), 0));
    ReleaseDC(child, dc);
    ValidateRect(child, nullptr);
    RECT pending;
    SetRect(&pending, 40, 0, 48, 8);
    InvalidateRect(child, &pending, FALSE);

    ScrollWindow(child, -32, 0, nullptr, nullptr);
    dc = GetDC(child);
    EXPECT_EQ(GetPixel(dc, 0, 5), RGB(32, 5, 0)) << "pixels moved 32 to the left";
    EXPECT_EQ(GetPixel(dc, 31, 63), RGB(63, 63, 0));
    ReleaseDC(child, dc);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(child, &u, FALSE));
    // The uncovered right half, and the old pending cell moved with its pixels to (8, 0).
    EXPECT_EQ(u.left, 8);
    EXPECT_EQ(u.right, 64);
    EXPECT_EQ(u.bottom, 64);
    RECT strip;
    SetRect(&strip, 32, 0, 64, 64);
    // Taking the uncovered half out of the region leaves the moved cell alone: columns 40 to 47
    // went to 8 to 15, hence left 8 and right 16.
    ValidateRect(child, &strip);
    ASSERT_TRUE(GetUpdateRect(child, &u, FALSE));
    EXPECT_EQ(u.left, 8);
    EXPECT_EQ(u.right, 16);
    EXPECT_EQ(u.bottom, 8);
}

TEST_F(LayerTest, PaintingIsClippedToTheUpdateRegionAndValidatesIt)
{
    RECT r;
    SetRect(&r, 0, 0, 16, 16);
    ValidateRect(child, nullptr);
    InvalidateRect(child, &r, FALSE);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(child, &ps);
    EXPECT_EQ(ps.rcPaint.right, 16);
    EXPECT_EQ(ps.rcPaint.bottom, 16);
    RECT all;
    SetRect(&all, 0, 0, 64, 64);
    // Asks for the whole window although only 16 by 16 pixels are due; the clipping of the paint
    // context has to limit it.
    FillRect(dc, &all, GetStockObject(WHITE_BRUSH));
    EndPaint(child, &ps);
    dc = GetDC(child);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 16, 16), RGB(0, 0, 0)) << "outside the update region";
    ReleaseDC(child, dc);
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

TEST_F(LayerTest, InvalidatingWithEraseFillsWithTheClassBrushBeforePaint)
{
    FillAndValidate(child, WHITE_BRUSH);
    // No rectangle means the whole client area, and TRUE asks for the background to be erased. The
    // erase has to be done by the time Pump returns.
    InvalidateRect(child, nullptr, TRUE);
    scripted::Pump();
    int w, h;
    auto px = scripted::WindowPixels(child, &w, &h);
    EXPECT_EQ(px[10 * 64 + 10], 0x000000u) << "the black class brush erased the white";
}

TEST_F(LayerTest, DibBandsAreReadBottomUpFromTheGivenScanLines)
{
    // A 2 x 4 four-bit picture of two bands of two rows; band 0 is the bottom band in storage.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[16];
    } info{};
    info.h.biSize = 40;
    info.h.biWidth = 2;
    info.h.biHeight = 4;
    info.h.biPlanes = 1;
    info.h.biBitCount = 4;
    // RGBQUAD lists blue, green, red, so {0, 0, 255, 0} is red.
    info.colors[1] = {0, 0, 255, 0};  // red
    info.colors[2] = {0, 255, 0, 0};  // green
    info.colors[3] = {255, 0, 0, 0};  // blue
    info.colors[4] = {255, 255, 255, 0};
    // Two 4-bit pixels fill one byte, and rows are padded to four bytes, so 0x11 starts a row of
    // two pixels with colour 1 and the second band starts at byte 8.
    const uint8_t pixels[16] = {0x11, 0, 0, 0, 0x22, 0, 0, 0, 0x33, 0, 0, 0, 0x44, 0, 0, 0};
    Surface s(2, 2, RGB(9, 9, 9));
    // Band 1 (storage rows 2 and 3): row 3 is the top of the band.
    EXPECT_EQ(SetDIBitsToDevice(s.dc, 0, 0, 2, 2, 0, 0, 0, 2, pixels + 8, reinterpret_cast<BITMAPINFO*>(&info),
                                DIB_RGB_COLORS),
              2);
    // The band's later row is drawn on top: 0x44 (white) above 0x33 (blue).
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(s.dc, 1, 1), RGB(0, 0, 255));
    SetDIBitsToDevice(s.dc, 0, 0, 2, 2, 0, 0, 0, 2, pixels, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    EXPECT_EQ(GetPixel(s.dc, 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(s.dc, 0, 1), RGB(255, 0, 0));
}

TEST_F(LayerTest, DrawTextMeasuresAndCentresOneLine)
{
    Surface s(200, 40, RGB(0, 0, 0));
    LOGFONT lf{};
    // A negative height asks for the character height without the internal leading, so the full
    // line height may be larger than 21 but not smaller.
    lf.lfHeight = -21;
    lf.lfWeight = FW_BOLD;
    strcpy(lf.lfFaceName, "Arial");
    HFONT f = CreateFontIndirect(&lf);
    ASSERT_NE(f, 0);
    HGDIOBJ old = SelectObject(s.dc, f);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(s.dc, &tm));
    EXPECT_GE(tm.tmHeight, 21);
    EXPECT_LE(tm.tmHeight, 28);
    RECT m;
    SetRect(&m, 0, 0, 1000, 1000);
    int height = DrawText(s.dc, "PAUSED", -1, &m, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(height, tm.tmHeight);
    int width = m.right;
    EXPECT_GT(width, 40);
    EXPECT_LT(width, 160);
    EXPECT_EQ(GetPixel(s.dc, 5, 5), RGB(0, 0, 0)) << "measuring draws nothing";

    SetTextColor(s.dc, RGB(255, 0, 0));
    SetBkColor(s.dc, RGB(0, 0, 255));
    SetBkMode(s.dc, OPAQUE);
    RECT r;
    SetRect(&r, 0, 0, 200, 40);
    DrawText(s.dc, "PAUSED", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The opaque ground covers exactly the measured text, centred.
    int left = (200 - width) / 2;
    int top = (40 - tm.tmHeight) / 2;
    // For a text 80 pixels wide, left is 60: column 60 has the ground, columns 59 and 140 do not.
    EXPECT_EQ(GetPixel(s.dc, left, top), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(s.dc, left - 1, top), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(s.dc, left + width, top), RGB(0, 0, 0));
    bool red = false;
    for (int x = left; x < left + width; ++x)
        for (int y = top; y < top + tm.tmHeight; ++y) red |= GetPixel(s.dc, x, y) == RGB(255, 0, 0);
    EXPECT_TRUE(red) << "the letters are drawn in the text colour";
    SelectObject(s.dc, old);
    EXPECT_TRUE(DeleteObject(f));
}

TEST_F(LayerTest, WordBreakWrapsAndReportsTheHeight)
{
    Surface s(10, 10, 0);
    RECT one, wrapped;
    // The height starts at 0 because the call sets bottom itself. The width is what decides: 1000
    // leaves the text on one line, 60 forces breaks, and more than twice the height means three
    // lines or more.
    SetRect(&one, 0, 0, 1000, 0);
    SetRect(&wrapped, 0, 0, 60, 0);
    const char* text = "Hint: push the block into the water";
    int h1 = DrawText(s.dc, text, -1, &one, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    int h2 = DrawText(s.dc, text, -1, &wrapped, DT_CALCRECT | DT_WORDBREAK | DT_CENTER | DT_NOPREFIX);
    EXPECT_GT(h2, 2 * h1);
    EXPECT_EQ(wrapped.bottom, h2);
}

TEST_F(LayerTest, BitmapsStaySelectedInOneContextAndStockObjectsSurviveDeletion)
{
    Surface a(4, 4, 0);
    HDC other = CreateCompatibleDC(a.dc);
    // The bitmap remains selected in a.dc for this whole test. The refused deletion must leave it
    // intact, because Surface still deletes it at the end.
    EXPECT_EQ(SelectObject(other, a.bitmap), 0) << "already selected into another context";
    EXPECT_FALSE(DeleteObject(a.bitmap)) << "a selected bitmap cannot be deleted";
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    DeleteDC(other);
    EXPECT_FALSE(BitBlt(0, 0, 0, 4, 4, a.dc, 0, 0, SRCCOPY)) << "no context: nothing, no crash";
}

TEST_F(LayerTest, DisplayFactsAreScriptable)
{
    scripted::Display d;
    d.lines = 350;
    d.colors = 16;
    d.palette = false;
    scripted::SetDisplay(d);
    HDC screen = GetDC(0);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 350);
    EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), 16);
    EXPECT_EQ(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    ReleaseDC(0, screen);
    // Back to the default facts, which the checks below describe; this also keeps the changed
    // display out of later tests.
    scripted::SetDisplay(scripted::Display{});
    screen = GetDC(0);
    EXPECT_GT(GetDeviceCaps(screen, VERTRES), 350);
    EXPECT_NE(GetDeviceCaps(screen, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_GE(GetDeviceCaps(screen, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(0, screen);
    // The major version is in the low byte and the minor one in the high byte, so 3.10 reads as 3
    // and 10.
    EXPECT_EQ(LOBYTE(LOWORD(GetVersion())), 3);
    EXPECT_EQ(HIBYTE(LOWORD(GetVersion())), 10);
}

TEST_F(LayerTest, DisplayFactsOfARealRunComeFromTheEnvironment)
{
    struct Case {
        const char* setting;
        bool parses;
        int lines, colors;
        bool palette;
    };
    // A setting changes just the facts it names: "lines=350,colors=16" leaves the palette on. An
    // unknown name, a value that is no number or a missing value fails, and the facts stay at
    // their defaults of 768 lines and 256 colours.
    const Case cases[] = {
        {"lines=350,colors=16", true, 350, 16, true},
        {"colors=16,palette=0", true, 768, 16, false},
        {"colors=2,version=0x0300", true, 768, 2, true},
        {"colours=16", false, 768, 256, true},
        {"lines=abc", false, 768, 256, true},
        {"lines", false, 768, 256, true},
    };
    for (const Case& c : cases) {
        scripted::SetDisplay(scripted::Display{});
        setenv("QX_DISPLAY", c.setting, 1);
        EXPECT_EQ(w16::DisplayFromEnvironment(), c.parses) << c.setting;
        scripted::Display d = scripted::GetDisplayFacts();
        EXPECT_EQ(d.lines, c.lines) << c.setting;
        EXPECT_EQ(d.colors, c.colors) << c.setting;
        EXPECT_EQ(d.palette, c.palette) << c.setting;
    }
    unsetenv("QX_DISPLAY");
    scripted::SetDisplay(scripted::Display{});
    EXPECT_TRUE(w16::DisplayFromEnvironment());
    EXPECT_EQ(scripted::GetDisplayFacts().lines, scripted::Display{}.lines);
}

}  // namespace
